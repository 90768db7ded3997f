#pragma once

#include "files/DocumentReader.h"
#include "prefs/PrefContainer.h"
#include "shell/MenuTarget.h"
#include "shell/Shell.h"
#include "version/UpdateWindows.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>

class DocumentWindow;
struct LoadReport;
class MenuItems;
class OpenQueue;
class QWidget;
class TextCommands;

// The application object: owns the preferences store, the direction tables and the menu
// items; numbers and lists the windows; handles the commands that need no document; shows
// notices. Exactly one exists, created in main after the QApplication. Main thread only,
// except smyMsg.
class App : public QObject, public MenuTarget, public Shell {
    Q_OBJECT
public:
    // Makes a document window (not yet opened) for this application and its preferences.
    using DocumentFactory = std::function<DocumentWindow*(Shell& shell, PrefContainer& prefs)>;
    // Asks for a file to open: dialog title, starting folder (empty: the usual one), filter.
    // Empty when cancelled.
    using FileChooser =
        std::function<QString(const QString& title, const QString& folder, const QString& filter)>;
    // Makes the reader of a document format from what its read starts with.
    using ReaderFactory = std::function<DocumentReader(DocumentFormat format, ReadStart start)>;
    // What the files a later launch hands over get now.
    enum class HandOverAnswer {
        Take,   // taken: they open here
        Refuse, // the program is quitting: the launch starts on its own
        Wait,   // the quit question is up: taken only if the quit is cancelled
    };

    App();
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The application object, or none before it is created.
    static App* instance();

    // The document window that an App command created last.
    QPointer<DocumentWindow> placeholder;
    // The preferences store; none until the Open event.
    std::unique_ptr<PrefContainer> mPref;

    int NewWindowNumber() const { return newWindowNumber_; }
    QString ShortVersion() const;
    MenuItems& menu() const { return *menu_; }

    // Start-up: binds the application's six menu items to its handlers.
    void ApplicationAddMenuHandlers();
    // The application's Open event: tables, preferences (defaults, then the file), Font menu.
    // A preferences file that is there but cannot be read is reported and left alone; a
    // quit request (see setQuitRequested) stops the reading.
    void Event_Open();
    // The application's Close event: writes the preferences, once per run; not after a quit
    // request stopped their reading.
    void Event_Close();
    // The application's share of the enabling pass: the window list and its own commands.
    void Event_EnableMenuItems();
    // Asks for a puzzle document, recognised by its Mac creator and type, to be opened in a
    // new window, or brings to the front the window that already shows that file; a file
    // already waiting or being read opens nothing more. Documents are read one at a time on a
    // worker, in the order asked for; the window is made and shown once its read is done, in
    // front of the others (while a modal dialog is up, once it has closed). Anything that
    // cannot be opened as a puzzle document (missing, no regular file, unreadable, another
    // kind of file, damaged) gets a notice naming it and the reason, and no window; nothing
    // waits on a FIFO or a device. What is plainly not a document is told at once; a damaged
    // one once its read is done, over a new window when no window is left by then. A file
    // asked for while its window's save question is up opens again once that window has
    // gone.
    void Event_OpenDocument(const QString& path);
    // The files of one request (a later launch's) opened as Event_OpenDocument opens each;
    // what cannot be opened is told once the request's reads are done, in one message when it
    // is more than one file (how many, and the first few names and reasons). A request of no
    // file (a launch given none) gets a new window, in front.
    void openFiles(const QStringList& paths);
    // Whether documents asked for are still waiting or being read.
    bool opening() const;
    // A system request; "aevt"/"quit" quits with exit code 0. Always answers false.
    bool Event_HandleAppleEvent(const QString& eventClass, const QString& eventID);

    bool MenuNew_Action();
    bool FileOpen_Action();
    bool MOpenList_Action();
    bool AppleAbout_Action();
    bool WindowopenWindows_Action(int index);
    bool _checkForUpdate_Action();

    void SetDefaultPrefs();
    QString GetSFontname() const;
    // Shows a notice. Any thread: from another thread it is posted and the call returns at once.
    void smyMsg(const QString& text);
    // Numbers, titles ("Untitled N") and shows a new document window, a step down and right
    // of the front one and on its screen.
    void RegisterWindow(DocumentWindow* window) override;

    // The whole menu-enabling pass: every item reset by its automatic-enabling flag, the Edit
    // items by the focused text field, then the application's share, then the front
    // window's. Runs before a menu opens, when the active window changes and after every
    // command.
    void EnableMenuItems() override;
    // Runs the chosen item's handler: the front window's, else the focused text field's Edit
    // command, else the application's.
    void menuItemChosen(const QString& itemName, int index);
    // The open windows, front to back, as one snapshot.
    QList<QWidget*> windowList() const;
    // The front window that is not a notice.
    QWidget* frontWindow() const override;

    // Desktop open requests at start: opens the paths as one request (openFiles); with no
    // window open once their reads are done, does what New does. What could not be opened is
    // told last, over the windows, where it is seen.
    void openStartupDocuments(const QStringList& paths);
    // Asks every window holding unsaved changes, front to back, whether to save them, until
    // one is kept (Cancel, or a save that did not happen); then stops the reads of documents
    // and waits for them, closes every window (so background work stops), writes the
    // preferences and leaves the event loop with the exit code. A kept window stops the quit.
    // A system quit request cannot ask.
    void quit(int exitCode);
    // What a later launch's files get: nothing once a quit goes on; while the quit question is
    // up, the answer waits for it (quitQuestionEnded).
    HandOverAnswer handOverAnswer() const;
    // Asks every window holding unsaved changes, front to back, whether to save them. False
    // as soon as the user keeps one open; nothing closes either way.
    bool reviewChanges();
    bool isQuitting() const override { return quitting_; }

    void setDocumentFactory(DocumentFactory factory) { documentFactory_ = std::move(factory); }
    // The document readers; documentReader unless replaced (tests).
    void setDocumentReaders(ReaderFactory readers) { readers_ = std::move(readers); }
    void setFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }
    // The installed-font list; QFontDatabase's families unless replaced (tests). The Font
    // menu lists each family once, untagged and sorted, whatever order and tags it comes in.
    void setFontSource(std::function<QStringList()> source) { fontSource_ = std::move(source); }
    QStringList installedFonts() const override { return fontSource_(); }
    // Where Check for Update asks (tests: a server of their own) and how "Go to web site"
    // opens a page (tests: a recorder instead of the browser).
    void setUpdateServer(const QUrl& server) { updateServer_ = server; }
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
    // Whether a quit request waits; the quit signals unless replaced (tests).
    void setQuitRequested(std::function<bool()> check) { quitRequested_ = std::move(check); }

signals:
    // The quit question has been answered, whichever way: a hand-over that waited for it can
    // be answered now (handOverAnswer).
    void quitQuestionEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What one request asked for and what became of it so far.
    struct OpenRequest {
        int reading = 0;            // its files waiting or being read
        QList<LoadReport> failures; // what could not be opened, to be told at its end
        bool startup = false;
        int asked = 0;          // its files asked for so far
        std::deque<int> readAt; // the place of each file being read, in the order they are read
        QList<int> failedAt;    // the place of each failure: they are told in the order asked

        void failed(int place, LoadReport report);
        // Its failures are told over a window, a new one when none is left: a file read (or
        // asked for again once its window went) may end after the last window, and told over
        // nothing, the failure would go unseen as the program ends.
        bool toBeSeen = false;
    };

    // A new document window, registered and titled; shown unless show is false.
    DocumentWindow* newDocumentWindow(bool show = true);
    // Starts a request of paths; startup: the command line's.
    void openRequest(const QStringList& paths, bool startup, bool toBeSeen = false);
    // Queues the read of path for the request, or answers why it cannot be opened.
    LoadReport askToOpen(const QString& path, int request);
    // The read of a document for a new window, made when the document is asked for.
    DocumentReader readerFor(DocumentFormat format);
    // A read is done: the window is made, takes the document and is shown, or goes unseen.
    void readDone(int request, LoadedDocument* loaded, const std::exception_ptr& error);
    // A window for what was read, shown in front; none when it did not take it (a new one's
    // number is then given out again). report: what to tell. The start-up's first window
    // takes the first of the start-up's documents, unless something was put in it meanwhile.
    DocumentWindow* windowFor(LoadedDocument loaded, LoadReport& report, int request);
    // One of the start-up's reads is done (window: the one that took its document, if any):
    // the start-up's first window names the next file, or shows no read any more.
    void startupReadDone(const DocumentWindow* window);
    // Tells what a request could not open once all its reads are done.
    void endRequestIfDone(int request);
    static void tell(const LoadReport& report);
    static void tellFailures(const QList<LoadReport>& failures);
    // The quit question, with hand-overs answered once it is.
    bool askBeforeQuitting();
    // The document window showing the file at path, compared by canonical path; none when no
    // window does or the file is not there.
    DocumentWindow* windowShowing(const QString& path) const;
    // The file at path, asked for while the window showing it is closing: opened again once
    // that window has gone, or that window brought forward when it stays. The program runs
    // on until then.
    void openAfterClose(DocumentWindow* window, const QString& path);
    // Shows a window in front of the others; while a modal dialog is up, once it has closed.
    void bringForward(QWidget* window);
    void frontWaitingWindows();
    void showNotice(const QString& text);
    void bringToFront(QWidget* window);
    void scheduleEnablingPass();
    void fillFontMenu();
    QStringList fontFamilies() const;
    // Where Open and Import List start: beside the front document's file, else as every file
    // dialog does.
    QString dialogFolder() const;
    // Where a new window goes: a step down and right of the front document window, back to
    // the top-left corner of the screen when it would leave it.
    void cascade(QWidget* window) const;
    void closeEveryWindow();
    void cancelUpdateChecks();
    void reportPreferencesRead(PrefContainer::ReadOutcome outcome);

    std::unique_ptr<MenuItems> menu_;
    std::unique_ptr<TextCommands> textCommands_;
    int newWindowNumber_ = 0;
    QList<QPointer<QWidget>> frontToBack_;
    DocumentFactory documentFactory_;
    ReaderFactory readers_ = documentReader;
    FileChooser fileChooser_;
    std::function<QStringList()> fontSource_;
    QUrl updateServer_ = UpdateCheck::updateServer();
    UrlOpener urlOpener_ = desktopUrlOpener();
    std::function<bool()> quitRequested_;
    PrefContainer::ReadOutcome prefsRead_ = PrefContainer::ReadOutcome::NoFile;
    bool passPending_ = false;
    bool holdShow_ = false; // RegisterWindow leaves the window hidden
    bool prefsWritten_ = false;
    bool quitting_ = false;
    bool quitAsking_ = false; // the quit question is up
    bool systemQuit_ = false;
    std::map<int, OpenRequest> requests_;
    int lastRequest_ = 0;
    // Shown at once while the files given at start-up are read, so that a long read never
    // looks like a launch that failed; none once it takes no more of them.
    QPointer<DocumentWindow> startupWindow_;
    int startupRequest_ = 0;
    QStringList startupReads_; // the start-up's files waiting or being read, in order
    // Windows shown while a modal dialog was up, to come to the front once it has closed.
    QList<QPointer<QWidget>> waitingForFront_;
    // Closing windows whose file was asked for again (openAfterClose).
    QList<QPointer<DocumentWindow>> askedWhileClosing_;
    // Declared last, so it goes first: its read is stopped and joined while all it calls into
    // is still there.
    std::unique_ptr<OpenQueue> opens_;
};
