#include "App.h"

#include "OpenQueue.h"
#include "QuitSignals.h"
#include "document/PreferenceSettings.h"
#include "files/FileTypes.h"
#include "files/LoadedDocument.h"
#include "framework/Errors.h"
#include "framework/FileIO.h"
#include "framework/Messages.h"
#include "framework/Random.h"
#include "prefs/PrefDefaults.h"
#include "prefs/PrefKeys.h"
#include "prefs/PreferenceValues.h"
#include "shell/DialogFolder.h"
#include "shell/DocumentWindow.h"
#include "shell/FontFamilies.h"
#include "shell/Menu.h"
#include "shell/MenuNames.h"
#include "shell/MessageBoxes.h"
#include "shell/MsgWindow.h"
#include "shell/OverrideCursor.h"
#include "shell/TextCommands.h"
#include "version/AboutWindow.h"
#include "version/VersionNumber.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoopLocker>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QSessionManager>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace {

App* gInstance = nullptr;

const QString kPrefsFileName = QStringLiteral("Kestrane Prefs");
constexpr int kShortcutWindows = 10; // Ctrl+0 .. Ctrl+9
// How far down and right of the front window a new one opens: about a title bar.
constexpr int kCascadeStep = 26;

// What one request could not open, when it is more than one file: how many, then the first
// kListedFailures of them, each with its reason.
const QString kFilesNotOpened = QStringLiteral("%1 files could not be opened.");
const QString kMoreNotOpened = QStringLiteral("And %1 more.");
constexpr qsizetype kListedFailures = 5;

// Windows the user sees as windows: not menus, tool tips or other popups.
bool isListedWindow(const QWidget* w) {
    if (!w->isWindow()) {
        return false;
    }
    const Qt::WindowType type = w->windowType();
    // A notice is a tool window, so that it stays above the window it stands over.
    return type == Qt::Window || type == Qt::Dialog || qobject_cast<const MsgWindow*>(w) != nullptr;
}

// The window a message box stands over: the front one, but never a notice, which closes by
// itself and would take the box (and its unanswered message) with it.
void showAlert(const QString& text, const QString& informative) {
    // On the heap and watched: the window it stands over may close while it is open.
    QPointer<QMessageBox> box =
        new QMessageBox(App::instance() != nullptr ? App::instance()->frontWindow() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setInformativeText(informative);
    // The informative text names files: a name is never read as markup.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
    }
    fitToTitle(*box);
    standOverItsWindow(*box);
    box->exec();
}

// Shows a window in front of the others; a minimized one comes back as it was before
// (maximized or full screen included).
void showInFront(QWidget* window) {
    if (window->isMinimized()) {
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

// Why the file at path cannot be read as a document (one sentence), or nothing when it can.
// What is not a regular file is only looked at, never opened: opening a FIFO or a device
// could wait for ever or act on it.
std::optional<QString> openProblem(const QString& path) {
    const framework::FileCheck check = framework::checkRegularFile(path);
    switch (check.status) {
    case framework::ReadStatus::Read:
        return std::nullopt;
    case framework::ReadStatus::Folder:
        return OpenTexts::kFolder;
    case framework::ReadStatus::NotRegular:
        return OpenTexts::kNotAFile;
    case framework::ReadStatus::Missing:
    case framework::ReadStatus::TooLarge:
    case framework::ReadStatus::Stopped:
    case framework::ReadStatus::Failed:
        break;
    }
    return OpenTexts::systemReason(check.error);
}

} // namespace

App::App()
    : menu_(std::make_unique<MenuItems>()), textCommands_(std::make_unique<TextCommands>(*menu_)),
      fontSource_([] { return QFontDatabase::families(); }), quitRequested_(quitSignalPending) {
    Q_ASSERT(gInstance == nullptr);
    gInstance = this;

    connect(menu_.get(), &MenuItems::itemChosen, this, &App::menuItemChosen);
    connect(menu_.get(), &MenuItems::menuAboutToShow, this, &App::EnableMenuItems);
    qApp->installEventFilter(this);
    opens_ = std::make_unique<OpenQueue>(
        [this](const OpenQueue::Item& item) { return readerFor(item.format); },
        [this](const OpenQueue::Item& item, LoadedDocument* loaded,
               const std::exception_ptr& error) { readDone(item.request, loaded, error); });
    // Closing the last window (or the session ending) leaves the event loop without passing
    // through quit(): hidden notices still go, and the preferences are still written.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        quitting_ = true;
        opens_->stop();
        cancelUpdateChecks();
        closeEveryWindow();
        Event_Close();
    });
    // The desktop logging out: unsaved work is offered for saving, and Cancel stops the
    // log-out.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
        if (session.allowsInteraction()) {
            const bool goOn = askBeforeQuitting();
            session.release();
            if (!goOn) {
                session.cancel();
            }
            emit quitQuestionEnded();
        }
    });

    framework::setNoticeHandler([this](const QString& text) { smyMsg(text); });
    framework::setDetailedAlertHandler([this](const QString& text, const QString& informative) {
        if (QThread::currentThread() == thread()) {
            showAlert(text, informative);
        } else {
            QMetaObject::invokeMethod(
                this, [text, informative] { showAlert(text, informative); }, Qt::QueuedConnection);
        }
    });
    framework::setBeepHandler([] { QApplication::beep(); });
}

App::~App() {
    // The read under way stops while everything it reports to is still here.
    opens_.reset();
    framework::setNoticeHandler({});
    framework::setAlertHandler({});
    framework::setBeepHandler({});
    gInstance = nullptr;
}

App* App::instance() {
    return gInstance;
}

QString App::ShortVersion() const {
    return shortVersion();
}

void App::ApplicationAddMenuHandlers() {
    addMenuHandler(MenuNames::MenuNew, [this] { return MenuNew_Action(); });
    addMenuHandler(MenuNames::AppleAbout, [this] { return AppleAbout_Action(); });
    addMenuHandler(MenuNames::WindowopenWindows,
                   [this](int index) { return WindowopenWindows_Action(index); });
    addMenuHandler(MenuNames::MOpenList, [this] { return MOpenList_Action(); });
    addMenuHandler(MenuNames::FileOpen, [this] { return FileOpen_Action(); });
    addMenuHandler(MenuNames::checkForUpdate, [this] { return _checkForUpdate_Action(); });
}

void App::Event_Open() {
    newWindowNumber_ = 0;
    mPref = std::make_unique<PrefContainer>();
    mPref->Init(kPrefsFileName);
    // Defaults first, so that every value the file holds replaces its default.
    SetDefaultPrefs();
    prefsRead_ = mPref->Read(quitRequested_);
    reportPreferencesRead(prefsRead_);
    fillFontMenu();
}

void App::reportPreferencesRead(PrefContainer::ReadOutcome outcome) {
    QString text;
    switch (outcome) {
    case PrefContainer::ReadOutcome::Unreadable:
        text = QStringLiteral("The preferences file could not be read.");
        break;
    case PrefContainer::ReadOutcome::TooLarge:
        text = QStringLiteral("The preferences file is larger than %1 MB and was not read.")
                   .arg(PrefContainer::kMaxFileSize / (1024 * 1024));
        break;
    default:
        return;
    }
    text += QStringLiteral(" The defaults are used, and the file is left as it is.");
    qWarning("%s (%s)", qPrintable(text), qPrintable(mPref->filePath()));
    framework::alert(text);
}

QStringList App::fontFamilies() const {
    return fontMenuFamilies(fontSource_());
}

void App::fillFontMenu() {
    const QStringList fonts = fontFamilies();
    while (menu_->groupCount(MenuNames::FontFontName) > 1) {
        menu_->removeLastGroupItem(MenuNames::FontFontName);
    }
    // With no font installed the first item names the family the defaults use.
    menu_->item(MenuNames::FontFontName)->setText(menuTextFor(::GetSFontname(fonts)));
    for (qsizetype i = 1; i < fonts.size(); ++i) {
        menu_->addGroupItem(MenuNames::FontFontName)->setText(menuTextFor(fonts.at(i)));
    }
}

void App::Event_Close() {
    if (prefsWritten_ || !mPref) {
        return;
    }
    prefsWritten_ = true;
    // Start-up ended before the file was read in full: nothing of this run is worth keeping,
    // and writing would cut the file short.
    if (prefsRead_ == PrefContainer::ReadOutcome::Interrupted) {
        return;
    }
    // A file kept on purpose was reported at start; it stays as it is without another word.
    const PrefContainer::WriteResult written = mPref->WriteFile();
    if (written.outcome == PrefContainer::WriteOutcome::Failed) {
        const QString& text = PrefContainer::kNotSaved;
        if (systemQuit_) {
            // Nobody is there to click a message away.
            qWarning("%s %s", qPrintable(text), qPrintable(written.why));
        } else {
            framework::alert(text, written.why);
        }
    }
}

void App::EnableMenuItems() {
    passPending_ = false;
    QWidget* front = frontWindow();
    MenuTarget* frontTarget = dynamic_cast<MenuTarget*>(front);
    for (QAction* item : menu_->items()) {
        if (item->isSeparator()) {
            continue;
        }
        const QString name = item->objectName();
        const bool handled = menu_->kind(item) == MenuItemKind::Quit || hasMenuHandler(name) ||
                             (frontTarget != nullptr && frontTarget->hasMenuHandler(name));
        item->setEnabled(menu_->autoEnable(item) && handled);
    }
    textCommands_->enable(front, frontTarget);
    // Runs from menu signals and timers: no exception may cross the event loop.
    try {
        Event_EnableMenuItems();
        if (frontTarget != nullptr) {
            frontTarget->enableMenuItems();
        }
    } catch (const framework::RuntimeException& e) {
        framework::alert(e.message());
    } catch (const std::exception& e) {
        framework::alert(QString::fromLocal8Bit(e.what()));
    }
}

void App::Event_EnableMenuItems() {
    // One snapshot: a window opening or closing meanwhile cannot tear the list.
    const QList<QWidget*> windows = windowList();
    const int count = static_cast<int>(windows.size());
    const int wanted = std::max(1, count);
    while (menu_->groupCount(MenuNames::WindowopenWindows) > wanted) {
        menu_->removeLastGroupItem(MenuNames::WindowopenWindows);
    }
    while (menu_->groupCount(MenuNames::WindowopenWindows) < wanted) {
        menu_->addGroupItem(MenuNames::WindowopenWindows);
    }

    QAction* first = menu_->item(MenuNames::WindowopenWindows, 0);
    if (count == 0) {
        first->setVisible(false);
        first->setEnabled(false);
    } else {
        first->setVisible(true);
        for (int k = 0; k < count; ++k) {
            QAction* item = menu_->item(MenuNames::WindowopenWindows, k);
            item->setText(menuTextFor(plainWindowTitle(windows.at(k))));
            item->setShortcut(k < kShortcutWindows
                                  ? QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + k))
                                  : QKeySequence());
            item->setEnabled(true);
        }
    }
    for (const QLatin1StringView name :
         {MenuNames::MenuNew, MenuNames::AppleAbout, MenuNames::MOpenList, MenuNames::FileOpen,
          MenuNames::checkForUpdate}) {
        menu_->item(name)->setEnabled(true);
    }
}

void App::menuItemChosen(const QString& itemName, int index) {
    try {
        QWidget* frontWidget = frontWindow();
        auto* front = dynamic_cast<MenuTarget*>(frontWidget);
        const bool handled = (front != nullptr && front->handleMenuItem(itemName, index)) ||
                             textCommands_->run(itemName, frontWidget) ||
                             handleMenuItem(itemName, index);
        const QAction* item = menu_->item(itemName, index);
        if (!handled && item != nullptr && menu_->kind(item) == MenuItemKind::Quit) {
            quit(0);
        }
    } catch (const framework::RuntimeException& e) {
        framework::alert(e.message());
    } catch (const std::exception& e) {
        framework::alert(QString::fromLocal8Bit(e.what()));
    }
    scheduleEnablingPass();
}

QList<QWidget*> App::windowList() const {
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& w : frontToBack_) {
        if (w && w->isVisible() && isListedWindow(w)) {
            windows.append(w.data());
        }
    }
    // Windows never shown through the filter (made before the application object) go last.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (isListedWindow(w) && w->isVisible() && !windows.contains(w)) {
            windows.append(w);
        }
    }
    return windows;
}

QWidget* App::frontWindow() const {
    // A notice stands over the front window without taking its place: commands, shortcuts
    // and message boxes stay with the window the user works in.
    for (QWidget* w : windowList()) {
        if (qobject_cast<MsgWindow*>(w) == nullptr) {
            return w;
        }
    }
    return nullptr;
}

bool App::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::WindowActivate || type == QEvent::Hide) &&
        watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isListedWindow(widget)) {
            if (type != QEvent::Hide) {
                bringToFront(widget);
            } else if (!waitingForFront_.isEmpty()) {
                // Perhaps the modal dialog they waited for.
                QTimer::singleShot(0, this, &App::frontWaitingWindows);
            }
            scheduleEnablingPass();
        }
    }
    return QObject::eventFilter(watched, event);
}

void App::bringToFront(QWidget* window) {
    frontToBack_.removeIf(
        [window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
    frontToBack_.prepend(window);
}

void App::scheduleEnablingPass() {
    if (passPending_) {
        return;
    }
    passPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (passPending_) {
            EnableMenuItems();
        }
    });
}

void App::Event_OpenDocument(const QString& path) {
    openRequest({path}, false);
}

void App::openFiles(const QStringList& paths) {
    if (paths.isEmpty()) {
        if (!quitting_) {
            bringForward(newDocumentWindow(false));
        }
        return;
    }
    openRequest(paths, false);
}

bool App::opening() const {
    return !opens_->idle();
}

void App::tell(const LoadReport& report) {
    if (report.message.isEmpty()) {
        return;
    }
    if (report.modal) {
        framework::alert(report.message);
    } else {
        framework::notice(report.message);
    }
}

void App::tellFailures(const QList<LoadReport>& failures) {
    if (failures.size() <= 1) {
        for (const LoadReport& report : failures) {
            tell(report);
        }
        return;
    }
    // One message for them all, however many: one window each would bury the program.
    QStringList listed;
    for (qsizetype i = 0; i < std::min(failures.size(), kListedFailures); ++i) {
        listed << failures.at(i).message;
    }
    if (failures.size() > kListedFailures) {
        listed << kMoreNotOpened.arg(failures.size() - kListedFailures);
    }
    framework::alert(kFilesNotOpened.arg(failures.size()), listed.join(QLatin1Char('\n')));
}

void App::openRequest(const QStringList& paths, bool startup, bool toBeSeen) {
    if (quitting_) {
        return;
    }
    const int request = ++lastRequest_;
    requests_[request].startup = startup;
    QStringList queued;
    requests_[request].toBeSeen = toBeSeen;
    for (const QString& path : paths) {
        const int reading = requests_[request].reading;
        LoadReport report = askToOpen(path, request);
        OpenRequest& asking = requests_[request];
        if (!report.message.isEmpty()) {
            asking.failed(asking.asked, std::move(report));
        }
        ++asking.asked;
        if (requests_[request].reading > reading) {
            queued << path;
        }
    }
    // A big document takes seconds to read: its window-to-be is on screen meanwhile, busy and
    // naming it. It shows nothing of the file before the read is whole.
    if (startup && !queued.isEmpty() && placeholder.isNull()) {
        startupRequest_ = request;
        startupReads_ = std::move(queued);
        startupWindow_ = newDocumentWindow();
        startupWindow_->showReading(OpenTexts::noticeName(startupReads_.constFirst()));
    }
    endRequestIfDone(request);
}

void App::OpenRequest::failed(int place, LoadReport report) {
    const auto at = std::upper_bound(failedAt.begin(), failedAt.end(), place) - failedAt.begin();
    failedAt.insert(at, place);
    failures.insert(at, std::move(report));
}

LoadReport App::askToOpen(const QString& path, int request) {
    const auto refused = [&path](const QString& reason) {
        return LoadReport{false, OpenTexts::kCannotOpen.arg(OpenTexts::noticeName(path), reason)};
    };
    if (const std::optional<QString> problem = openProblem(path)) {
        return refused(*problem);
    }
    // Two windows on one file would each save over the other's work.
    if (DocumentWindow* shown = windowShowing(path)) {
        if (shown->closing()) {
            openAfterClose(shown, path);
        } else {
            bringForward(shown);
        }
        return {};
    }
    // Asked for again before its window is there: that window comes to the front when it is.
    const QString file = QFileInfo(path).canonicalFilePath();
    if (opens_->holds(file)) {
        return {};
    }
    const std::optional<DocumentFormat> format = documentFormatOf(path);
    if (!format) {
        return refused(OpenTexts::kNotAPuzzle);
    }
    OpenRequest& asking = requests_[request];
    ++asking.reading;
    asking.readAt.push_back(asking.asked);
    asking.toBeSeen = true;
    opens_->add({path, file, *format, request});
    return {};
}

DocumentReader App::readerFor(DocumentFormat format) {
    if (!mPref) {
        throw framework::NilObjectException(QStringLiteral("Nil object: no preferences store"));
    }
    // Taken here, on the main thread: the document a new window opens with, and the puzzle's
    // one draw.
    ReadStart start;
    applyNewWindowPreferences(start.base, PreferenceValues::load(*mPref));
    start.allowedFill = allowedFillCharacters(*mPref);
    start.startDraw = framework::random();
    return readers_(format, std::move(start));
}

void App::readDone(int request, LoadedDocument* loaded, const std::exception_ptr& error) {
    LoadReport report;
    DocumentWindow* window = nullptr;
    try {
        if (error) {
            std::rethrow_exception(error);
        }
        if (loaded != nullptr && !quitting_) {
            window = windowFor(std::move(*loaded), report, request);
        }
    } catch (const framework::RuntimeException& e) {
        report = {false, e.message(), true};
    } catch (const std::exception& e) {
        report = {false, QString::fromLocal8Bit(e.what()), true};
    }
    if (const auto it = requests_.find(request); it != requests_.end()) {
        --it->second.reading;
        // The queue reads in the order asked, so this is the first of the request's reads.
        int place = it->second.asked;
        if (!it->second.readAt.empty()) {
            place = it->second.readAt.front();
            it->second.readAt.pop_front();
        }
        if (window == nullptr && !report.message.isEmpty()) {
            it->second.failed(place, report);
        }
    }
    if (request == startupRequest_) {
        startupReadDone(window);
    }
    // What the reader had to say of a document it read is told over its window.
    if (window != nullptr) {
        tell(report);
    }
    endRequestIfDone(request);
}

void App::startupReadDone(const DocumentWindow* window) {
    if (!startupReads_.isEmpty()) {
        startupReads_.removeFirst();
    }
    // Once it shows a document, or something the user put in it, it takes no other.
    if (!startupWindow_ || startupReads_.isEmpty() || window == startupWindow_ ||
        !startupWindow_->holdsNothing()) {
        if (startupWindow_) {
            startupWindow_->showReading({});
        }
        startupWindow_ = nullptr;
        startupRequest_ = 0;
        startupReads_.clear();
        return;
    }
    startupWindow_->showReading(OpenTexts::noticeName(startupReads_.constFirst()));
}

DocumentWindow* App::windowFor(LoadedDocument loaded, LoadReport& report, int request) {
    if (request == startupRequest_ && startupWindow_ && startupWindow_->holdsNothing()) {
        const QPointer<DocumentWindow> window = startupWindow_.data();
        report = window->takeDocument(std::move(loaded));
        // One that did not take it stays as it was, for the start-up's next file.
        if (!report.opened || !window) {
            return nullptr;
        }
        bringForward(window);
        return window;
    }
    const QPointer<DocumentWindow> before = placeholder;
    const int number = newWindowNumber_;
    QPointer<DocumentWindow> window = newDocumentWindow(false);
    // Never shown: nothing of the file was seen, and the number is not used up.
    const auto discard = [&] {
        delete window.data();
        placeholder = before;
        if (newWindowNumber_ == number + 1) {
            newWindowNumber_ = number;
        }
    };
    try {
        report = window->takeDocument(std::move(loaded));
    } catch (...) {
        discard();
        throw;
    }
    if (!report.opened || !window) {
        discard();
        return nullptr;
    }
    bringForward(window);
    return window;
}

void App::endRequestIfDone(int request) {
    const auto it = requests_.find(request);
    if (it == requests_.end() || it->second.reading > 0) {
        return;
    }
    const OpenRequest done = std::move(it->second);
    requests_.erase(it);
    if (quitting_) {
        return;
    }
    // Without a window there would be no menu bar: start with a new document instead.
    if (done.startup && placeholder.isNull()) {
        MenuNew_Action();
    }
    if (done.toBeSeen && !done.failures.isEmpty() && frontWindow() == nullptr) {
        MenuNew_Action();
    }
    // A notice hides when another window comes to the front: told after the windows, it is
    // seen.
    tellFailures(done.failures);
}

void App::bringForward(QWidget* window) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == window) {
        showInFront(window);
        return;
    }
    // Over the dialog it would hide the one window that answers; it comes forward once the
    // dialog has closed.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    modal->raise();
    modal->activateWindow();
    waitingForFront_.removeAll(window);
    waitingForFront_.append(window);
}

void App::frontWaitingWindows() {
    if (QApplication::activeModalWidget() != nullptr) {
        return;
    }
    // In the order they came: the last is in front.
    for (const QPointer<QWidget>& window : std::exchange(waitingForFront_, {})) {
        if (window && window->isVisible()) {
            showInFront(window);
        }
    }
}

DocumentWindow* App::windowShowing(const QString& path) const {
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty()) {
        return nullptr;
    }
    for (QWidget* w : windowList()) {
        auto* document = qobject_cast<DocumentWindow*>(w);
        if (document == nullptr || document->documentFile().isEmpty()) {
            continue;
        }
        if (QFileInfo(document->documentFile()).canonicalFilePath() == file) {
            return document;
        }
    }
    return nullptr;
}

void App::openAfterClose(DocumentWindow* window, const QString& path) {
    askedWhileClosing_.removeAll(nullptr);
    if (askedWhileClosing_.contains(window)) {
        return; // asked again: one answer serves both
    }
    askedWhileClosing_.append(window);
    // Were the last window to go, the program would end before the file opens.
    auto keepRunning = std::make_shared<QEventLoopLocker>();
    const QPointer<DocumentWindow> watched = window;
    connect(
        window, &DocumentWindow::closeAnswered, this,
        [this, watched, path, keepRunning](bool goes) {
            askedWhileClosing_.removeAll(watched);
            if (!goes) {
                bringForward(watched);
                return;
            }
            // Gone, it no longer shows the file: that opens now as asked.
            connect(watched.data(), &QObject::destroyed, this, [this, path, keepRunning] {
                QMetaObject::invokeMethod(
                    this, [this, path, keepRunning] { openRequest({path}, false, true); },
                    Qt::QueuedConnection);
            });
        },
        Qt::SingleShotConnection);
}

bool App::Event_HandleAppleEvent(const QString& eventClass, const QString& eventID) {
    if (eventClass == QLatin1String("aevt") && eventID == QLatin1String("quit")) {
        systemQuit_ = true;
        quit(0);
    }
    return false;
}

DocumentWindow* App::newDocumentWindow(bool show) {
    if (!documentFactory_) {
        throw framework::NilObjectException(QStringLiteral("No document window factory"));
    }
    if (!mPref) {
        throw framework::NilObjectException(QStringLiteral("Nil object: no preferences store"));
    }
    DocumentWindow* window = documentFactory_(*this, *mPref);
    placeholder = window;
    holdShow_ = !show;
    const auto release = qScopeGuard([this] { holdShow_ = false; });
    window->Event_Open();
    return window;
}

bool App::MenuNew_Action() {
    newDocumentWindow();
    return false;
}

QString App::dialogFolder() const {
    const auto* document = qobject_cast<const DocumentWindow*>(frontWindow());
    return dialogStartFolder(document != nullptr ? document->documentFile() : QString());
}

bool App::FileOpen_Action() {
    const QString folder = dialogFolder();
    const QString filter = FileTypes::dialogFilter({&FileTypes::NewPuzzle(), &FileTypes::Puzzle()});
    const DialogCursor arrow;
    // Its folder becomes the usual one once the document has been read (see DialogFolder).
    const QString path =
        fileChooser_ ? fileChooser_(QStringLiteral("Open a Puzzle file"), folder, filter)
                     : QFileDialog::getOpenFileName(
                           frontWindow(), QStringLiteral("Open a Puzzle file"), folder, filter);
    if (!path.isEmpty()) {
        Event_OpenDocument(path);
    }
    return false;
}

bool App::MOpenList_Action() {
    const QString filter = FileTypes::dialogFilter({FileTypes::named(QStringLiteral("any"))});
    const QString title = QStringLiteral("Select a word list file");
    const QString folder = dialogFolder();
    const DialogCursor arrow;
    const QString path = fileChooser_
                             ? fileChooser_(title, folder, filter)
                             : QFileDialog::getOpenFileName(frontWindow(), title, folder, filter);
    if (!path.isEmpty()) {
        newDocumentWindow()->OpenList(path);
    }
    return false;
}

bool App::AppleAbout_Action() {
    AboutWindow* about = AboutWindow::instance(ShortVersion());
    about->show();
    about->raise();
    about->activateWindow();
    return false;
}

bool App::WindowopenWindows_Action(int index) {
    const QList<QWidget*> windows = windowList();
    if (index >= 0 && index < windows.size()) {
        // The front window itself needs bringing back only when it is minimized.
        QWidget* chosen = windows.at(index);
        if (index > 0 || chosen->isMinimized()) {
            showInFront(chosen);
        }
    }
    return false;
}

bool App::_checkForUpdate_Action() {
    if (updateServer_.isEmpty()) {
        framework::notice(QString::fromUtf8(kNoUpdateServerNotice));
        return true;
    }
    // One check per command, each ending in its own window; the program goes on meanwhile.
    auto* check = new UpdateCheck(updateServer_, ShortVersion(), this);
    connect(check, &UpdateCheck::finished, this, [this, check](UpdateCheck::Outcome outcome) {
        check->deleteLater();
        showUpdateCheckOutcome(outcome, check->homePage(), urlOpener_);
    });
    check->start();
    return true;
}

void App::cancelUpdateChecks() {
    for (UpdateCheck* check : findChildren<UpdateCheck*>(Qt::FindDirectChildrenOnly)) {
        check->cancel();
        check->deleteLater();
    }
}

void App::SetDefaultPrefs() {
    ::SetDefaultPrefs(*mPref, GetSFontname());
}

QString App::GetSFontname() const {
    return ::GetSFontname(fontFamilies());
}

void App::smyMsg(const QString& text) {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, text] { showNotice(text); }, Qt::QueuedConnection);
        return;
    }
    showNotice(text);
}

void App::showNotice(const QString& text) {
    const MyMsg notice(text, frontWindow());
    // Brings the menus (the window list among them) up to date once it has gone.
    connect(notice.window(), &MsgWindow::gone, this, &App::EnableMenuItems);
}

void App::RegisterWindow(DocumentWindow* window) {
    ++newWindowNumber_;
    window->setTitle(QStringLiteral("Untitled ") + QString::number(newWindowNumber_));
    cascade(window);
    if (!holdShow_) {
        window->show();
    }
}

void App::cascade(QWidget* window) const {
    const QWidget* front = nullptr;
    for (const QWidget* w : windowList()) {
        if (w != window && qobject_cast<const DocumentWindow*>(w) != nullptr) {
            front = w;
            break;
        }
    }
    // The first window goes where the window manager puts it.
    if (front == nullptr || front->screen() == nullptr) {
        return;
    }
    const QRect screen = front->screen()->availableGeometry();
    const QRect frame = front->frameGeometry();
    // Not shown yet, the new window has no frame: it will have the front one's.
    const QSize frameSize = window->size() + (frame.size() - front->size());
    QPoint at = frame.topLeft() + QPoint(kCascadeStep, kCascadeStep);
    if (at.x() + frameSize.width() > screen.right() + 1 || at.x() < screen.left()) {
        at.setX(screen.left());
    }
    if (at.y() + frameSize.height() > screen.bottom() + 1 || at.y() < screen.top()) {
        at.setY(screen.top());
    }
    window->move(at);
}

void App::openStartupDocuments(const QStringList& paths) {
    QStringList absolute;
    for (const QString& path : paths) {
        absolute << QFileInfo(path).absoluteFilePath();
    }
    openRequest(absolute, true);
}

App::HandOverAnswer App::handOverAnswer() const {
    if (quitting_) {
        return HandOverAnswer::Refuse;
    }
    return quitAsking_ ? HandOverAnswer::Wait : HandOverAnswer::Take;
}

bool App::askBeforeQuitting() {
    quitAsking_ = true;
    const auto asked = qScopeGuard([this] { quitAsking_ = false; });
    return reviewChanges();
}

void App::quit(int exitCode) {
    if (quitting_) {
        return;
    }
    if (!systemQuit_) {
        if (quitAsking_) {
            return; // its question is up already
        }
        const bool goOn = askBeforeQuitting();
        if (quitting_) {
            return; // a system quit came while the question was up, and did it all
        }
        if (!goOn) {
            emit quitQuestionEnded();
            return;
        }
    }
    quitting_ = true;
    // From here on nothing is handed over: a launch that waited starts on its own.
    emit quitQuestionEnded();
    // Nothing read from here on would be shown.
    opens_->stop();
    // A check still waiting for the server ends now, without a window.
    cancelUpdateChecks();
    closeEveryWindow();
    Event_Close();
    // Outside an event loop there is nothing to leave, and exit() would make the next loop
    // return at once.
    if (QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(exitCode);
    }
}

bool App::reviewChanges() {
    QList<QPointer<DocumentWindow>> documents;
    for (QWidget* w : windowList()) {
        if (auto* document = qobject_cast<DocumentWindow*>(w)) {
            documents.append(document);
        }
    }
    for (const QPointer<DocumentWindow>& document : documents) {
        // A window may go while another one's question is open.
        if (document && !document->askToSaveChanges()) {
            return false;
        }
    }
    return true;
}

void App::closeEveryWindow() {
    // Every window, hidden notices included, gets its close (and stops its work).
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (isListedWindow(w)) {
            windows.append(w);
        }
    }
    for (const QPointer<QWidget>& w : windows) {
        if (w) {
            w->close();
        }
    }
}
