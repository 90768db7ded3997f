/*
 * Base class for document windows. It builds the Qt title from the plain title, the
 * unsaved-changes mark and an optional "Reading" note. It turns a close request into one call of
 * Event_CancelClose, during which closing() is true, then reports the answer through
 * closeAnswered. The document hooks here do nothing: nothing is cancelled, nothing asks to save,
 * and a load report keeps its defaults.
 */
#include "DocumentWindow.h"

#include "Menu.h"
#include "Shell.h"
#include "files/LoadedDocument.h"

#include <QCloseEvent>
#include <QScopeGuard>

DocumentWindow::DocumentWindow(Shell& shell, QWidget* parent) : QMainWindow(parent), shell_(shell) {
    // Qt deletes the window once a close is accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    setMenuBar(Menu(this));
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::setTitle(const QString& title) {
    title_ = title;
    showTitle();
}

void DocumentWindow::showReading(const QString& fileName) {
    reading_ = fileName;
    showTitle();
}

void DocumentWindow::showTitle() {
    // "[*]" inside a title is escaped by doubling; the single one is the changed mark's place.
    const auto escaped = [](QString text) {
        return text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    };
    // Qt shows the changed mark in place of the one unescaped "[*]". For example, the title
    // "a[*]b" becomes "a[*][*]b[*]".
    QString qtTitle = escaped(title_) + QStringLiteral("[*]");
    // The title bar names the file being read; the window is listed under its own title.
    if (!reading_.isEmpty()) {
        // For example, "Untitled 1[*] – Reading “x.txt”…"; the reading name is escaped as well.
        qtTitle += QStringLiteral(" \u2013 Reading \u201C%1\u201D\u2026").arg(escaped(reading_));
    }
    setWindowTitle(qtTitle);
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
        // The guard resets closing_ however the block is left, so closing() is true only during
        // the call.
        const auto asked = qScopeGuard([this] { closing_ = false; });
        // While the application quits, a true answer is ignored and the window goes.
        kept = Event_CancelClose(quitting) && !quitting;
    }
    event->setAccepted(!kept);
    // The signal carries the same answer as the event's acceptance.
    emit closeAnswered(!kept);
}

QString plainWindowTitle(const QWidget* window) {
    if (const auto* doc = qobject_cast<const DocumentWindow*>(window)) {
        // A document window's plain title comes straight from title_, so a "[*]" typed in it
        // stays. For other windows every "[*]" is removed.
        return doc->Title();
    }
    QString title = window->windowTitle();
    title.remove(QStringLiteral("[*]"));
    return title;
}
