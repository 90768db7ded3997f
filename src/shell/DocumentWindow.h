#pragma once

#include "MenuTarget.h"

#include <QMainWindow>
#include <QString>

class QCloseEvent;
class Shell;
struct LoadedDocument;

// How a window's read of a file ended: whether it shows the file's document, and what the
// user is to be told (empty: nothing), as a notice or, when modal, a message box. The window
// tells nothing itself: a window that did not take its file goes, and a notice shown before
// the window would hide behind it.
struct LoadReport {
    bool opened = true;
    QString message;
    bool modal = false;
};

// What the application object needs of a document window. The window is the document: the
// application creates it through the installed factory, runs its Open event (which registers
// it and so gives it its "Untitled N" title) and may then ask it to load a file.
class DocumentWindow : public QMainWindow, public MenuTarget {
    Q_OBJECT
public:
    explicit DocumentWindow(Shell& shell, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    // The plain title ("Untitled 3", a file name). The Qt title also carries the
    // unsaved-changes placeholder; notices, the window list and printing use this one.
    QString Title() const { return title_; }
    void setTitle(const QString& title);

    // Runs once, right after construction. Registers the window with the application, which
    // titles and shows it; overrides call this first.
    virtual void Event_Open();
    // Asked before the window closes (appQuitting: the whole application is quitting). Stop
    // background work here. True keeps the window open, except while the application quits.
    virtual bool Event_CancelClose(bool appQuitting);
    // When the window holds changes its file does not, asks the user whether to save them and
    // does what the answer says. True when the window may go (nothing to lose, saved, or the
    // changes given up); false when the user keeps it (Cancel, or a save that did not happen).
    virtual bool askToSaveChanges();

    // Takes what a document reader read (see DocumentReader), in a window not yet shown; a
    // window that did not take its file is never shown.
    virtual LoadReport takeDocument(LoadedDocument loaded);
    // Reads a word list into the window.
    virtual void OpenList(const QString& path);
    // Shows that the file named fileName is being read for this window, which takes its
    // document once the read is done; an empty name: no read is (any more).
    virtual void showReading(const QString& fileName);
    // Whether the window holds nothing the user could lose: no file, no words, no puzzle and
    // no change. Here: no file and no change.
    virtual bool holdsNothing() const { return documentFile().isEmpty() && !isWindowModified(); }
    // The file whose document the window shows (read from it or saved to it), or none. A file
    // is shown in one window only.
    virtual QString documentFile() const { return {}; }

    Shell& shell() const { return shell_; }
    // Whether it has been asked to close and not yet said whether it goes (its save
    // question may be up).
    bool closing() const { return closing_; }

signals:
    // Asked to close, it has answered: goes tells whether it closes.
    void closeAnswered(bool goes);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showTitle();

    Shell& shell_;
    QString title_;
    QString reading_; // the name of the file being read for the window
    bool closing_ = false;
};

// The title a window is listed under: a document window's plain title, else the Qt title
// without its unsaved-changes placeholder.
QString plainWindowTitle(const QWidget* window);
