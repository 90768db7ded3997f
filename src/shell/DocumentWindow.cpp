#include "DocumentWindow.h"

#include "Menu.h"
#include "Shell.h"
#include "files/LoadedDocument.h"

#include <QCloseEvent>
#include <QScopeGuard>

DocumentWindow::DocumentWindow(Shell& shell, QWidget* parent) : QMainWindow(parent), shell_(shell) {
    setAttribute(Qt::WA_DeleteOnClose);
    setMenuBar(Menu(this));
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::setTitle(const QString& title) {
    title_ = title;
    // "[*]" inside the title itself is escaped by doubling; the last one is the placeholder.
    QString qtTitle = title;
    qtTitle.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(qtTitle + QStringLiteral("[*]"));
}

void DocumentWindow::Event_Open() {
    shell_.RegisterWindow(this);
}

bool DocumentWindow::Event_CancelClose(bool /*appQuitting*/) {
    return false;
}

bool DocumentWindow::askToSaveChanges() {
    return true;
}

LoadReport DocumentWindow::takeDocument(LoadedDocument /*loaded*/) {
    return {};
}
void DocumentWindow::OpenList(const QString& /*path*/) {}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    const bool quitting = shell_.isQuitting();
    bool kept = false;
    {
        closing_ = true;
        const auto asked = qScopeGuard([this] { closing_ = false; });
        kept = Event_CancelClose(quitting) && !quitting;
    }
    event->setAccepted(!kept);
    emit closeAnswered(!kept);
}

QString plainWindowTitle(const QWidget* window) {
    if (const auto* doc = qobject_cast<const DocumentWindow*>(window)) {
        return doc->Title();
    }
    QString title = window->windowTitle();
    title.remove(QStringLiteral("[*]"));
    return title;
}
