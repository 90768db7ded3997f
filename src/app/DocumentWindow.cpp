/*
 * A main window for one document that deletes itself when closed, has its own menu bar, and keeps
 * its given title apart from Qt's modified-mark placeholder; Event_CancelClose may keep it open,
 * but not while the application quits.
 */
#include "DocumentWindow.h"

#include "App.h"
#include "Menu.h"

#include <QCloseEvent>

DocumentWindow::DocumentWindow(QWidget* parent) : QMainWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setMenuBar(Menu(this));
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::setTitle(const QString& title) {
    title_ = title;
    // "[*]" inside the title itself is escaped by doubling; the last one is the placeholder.
    QString qtTitle = title;
    // For example "a[*]" becomes "a[*][*][*]", which Qt shows as "a[*]" plus the modified mark.
    qtTitle.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(qtTitle + QStringLiteral("[*]"));
}

void DocumentWindow::Event_Open() {
    if (App* app = App::instance()) {
        app->RegisterWindow(this);
    }
}

bool DocumentWindow::Event_CancelClose(bool /*appQuitting*/) {
    return false;
}

void DocumentWindow::loadAllDB(const QString& /*path*/) {}
void DocumentWindow::loadAll(const QString& /*path*/) {}
void DocumentWindow::OpenList(const QString& /*path*/) {}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    const App* app = App::instance();
    const bool quitting = app != nullptr && app->isQuitting();
    // A cancel counts only when not quitting, so a quit never stops at one window.
    if (Event_CancelClose(quitting) && !quitting) {
        event->ignore();
        return;
    }
    event->accept();
}

QString plainWindowTitle(const QWidget* window) {
    // Document windows give back the stored title unchanged; other windows lose every placeholder.
    if (const auto* doc = qobject_cast<const DocumentWindow*>(window)) {
        return doc->Title();
    }
    QString title = window->windowTitle();
    title.remove(QStringLiteral("[*]"));
    return title;
}
