#pragma once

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
#include <functional>
#include <memory>

class DocumentWindow;
struct LoadReport;
struct LoadedDocument;
class MenuItems;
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
    void _ApplicationAddMenuHandlers();
    // The application's Open event: tables, preferences (defaults, then the file), Font menu.
    // A preferences file that is there but cannot be read is reported and left alone; a
    // quit request (see setQuitRequested) stops the reading.
    void Event_Open();
    // The application's Close event: writes the preferences, once per run; not after a quit
    // request stopped their reading.
    void Event_Close();
    // The application's share of the enabling pass: the window list and its own commands.
    void Event_EnableMenuItems();
    // Opens a puzzle document, recognised by its Mac creator and type, in a new window, or
    // brings to the front the window that already shows that file. Anything that cannot be
    // opened as a puzzle document (missing, no regular file, unreadable, another kind of file,
    // damaged) gets a notice naming it and the reason, and no window; nothing waits on a FIFO
    // or a device.
    void Event_OpenDocument(const QString& path);
    // A system request; "aevt"/"quit" quits with exit code 0. Always answers false.
    bool Event_HandleAppleEvent(const QString& eventClass, const QString& eventID);

    bool _MenuNew_Action();
    bool _FileOpen_Action();
    bool _MOpenList_Action();
    bool _AppleAbout_Action();
    bool _WindowopenWindows_Action(int index);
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

    // Desktop open requests at start: opens each path; with no window open afterwards, does
    // what New does. The notices for files that could not be opened come last, over the
    // windows, where they are seen.
    void openStartupDocuments(const QStringList& paths);
    // Asks every window holding unsaved changes, front to back, whether to save them, until
    // one is kept (Cancel, or a save that did not happen); then closes every window (so
    // background work stops), writes the preferences and leaves the event loop with the exit
    // code. A kept window stops the quit. A system quit request cannot ask.
    void quit(int exitCode);
    // Asks every window holding unsaved changes, front to back, whether to save them. False
    // as soon as the user keeps one open; nothing closes either way.
    bool reviewChanges();
    bool isQuitting() const override { return quitting_; }

    void setDocumentFactory(DocumentFactory factory) { documentFactory_ = std::move(factory); }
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A new document window, registered and titled; shown unless show is false.
    DocumentWindow* newDocumentWindow(bool show = true);
    // Event_OpenDocument without telling the user, which is left to the caller.
    LoadReport openDocument(const QString& path);
    // Reads path into a new window, shown once it has taken the file; a window that did not
    // is never shown, and its number is given out again.
    // Reads a database document on a worker thread for window, which then takes it.
    LoadReport readAway(const QPointer<DocumentWindow>& window,
                        std::function<LoadedDocument()> read);
    LoadReport openInNewWindow(const QString& path,
                               LoadReport (DocumentWindow::*reader)(const QString&));
    static void tell(const LoadReport& report);
    // The document window showing the file at path, compared by canonical path; none when no
    // window does or the file is not there.
    DocumentWindow* windowShowing(const QString& path) const;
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
    bool systemQuit_ = false;
};
