#include "App.h"

#include "QuitSignals.h"
#include "files/FileTypes.h"
#include "files/LoadedDocument.h"
#include "framework/Errors.h"
#include "framework/Messages.h"
#include "prefs/PrefDefaults.h"
#include "prefs/PrefKeys.h"
#include "shell/DialogFolder.h"
#include "shell/DocumentWindow.h"
#include "shell/FontFamilies.h"
#include "shell/Menu.h"
#include "shell/MenuNames.h"
#include "shell/MessageBoxes.h"
#include "shell/MsgWindow.h"
#include "shell/TextCommands.h"
#include "version/AboutWindow.h"
#include "version/VersionNumber.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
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
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

App* gInstance = nullptr;

const QString kPrefsFileName = QStringLiteral("Kestrane Prefs");
constexpr int kShortcutWindows = 10; // Ctrl+0 .. Ctrl+9
// How far down and right of the front window a new one opens: about a title bar.
constexpr int kCascadeStep = 26;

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
    box->exec();
}

// Shows a window in front of the others.
void showInFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

// Why the file at path cannot be read as a document (one sentence), or nothing when it can.
// What is not a regular file is only looked at, never opened: opening a FIFO or a device
// could wait for ever or act on it.
std::optional<QString> openProblem(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        return OpenTexts::systemReason(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        return OpenTexts::kFolder;
    }
    if (!S_ISREG(st.st_mode)) {
        return OpenTexts::kNotAFile;
    }
    // Readable? Without waiting, and still a regular file once open.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return OpenTexts::systemReason(errno);
    }
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) {
        return OpenTexts::kNotAFile;
    }
    return std::nullopt;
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
    // Closing the last window (or the session ending) leaves the event loop without passing
    // through quit(): hidden notices still go, and the preferences are still written.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        quitting_ = true;
        cancelUpdateChecks();
        closeEveryWindow();
        Event_Close();
    });
    // The desktop logging out: unsaved work is offered for saving, and Cancel stops the
    // log-out.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
        if (session.allowsInteraction()) {
            const bool goOn = reviewChanges();
            session.release();
            if (!goOn) {
                session.cancel();
            }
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

void App::_ApplicationAddMenuHandlers() {
    addMenuHandler(MenuNames::MenuNew, [this] { return _MenuNew_Action(); });
    addMenuHandler(MenuNames::AppleAbout, [this] { return _AppleAbout_Action(); });
    addMenuHandler(MenuNames::WindowopenWindows,
                   [this](int index) { return _WindowopenWindows_Action(index); });
    addMenuHandler(MenuNames::MOpenList, [this] { return _MOpenList_Action(); });
    addMenuHandler(MenuNames::FileOpen, [this] { return _FileOpen_Action(); });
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
    if (!mPref->Write()) {
        const QString& text = PrefContainer::kNotSaved;
        if (systemQuit_) {
            // Nobody is there to click a message away.
            qWarning("%s", qPrintable(text));
        } else {
            framework::alert(text);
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
    tell(openDocument(path));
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

LoadReport App::openDocument(const QString& path) {
    const auto refused = [&path](const QString& reason) {
        return LoadReport{false, OpenTexts::kCannotOpen.arg(OpenTexts::noticeName(path), reason)};
    };
    if (const std::optional<QString> problem = openProblem(path)) {
        return refused(*problem);
    }
    // Two windows on one file would each save over the other's work.
    if (DocumentWindow* shown = windowShowing(path)) {
        showInFront(shown);
        return {};
    }
    const auto codes = FileTypes::macCodesOf(path);
    if (codes && codes->creator == FileTypes::NewPuzzle().macCreator) {
        if (codes->type == FileTypes::NewPuzzle().macType) {
            return openInNewWindow(path, &DocumentWindow::loadAllDB);
        }
        if (codes->type == FileTypes::Puzzle().macType) {
            return openInNewWindow(path, &DocumentWindow::loadAll);
        }
    }
    return refused(OpenTexts::kNotAPuzzle);
}

LoadReport App::openInNewWindow(const QString& path,
                                LoadReport (DocumentWindow::*reader)(const QString&)) {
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
    LoadReport report;
    try {
        std::function<LoadedDocument()> away;
        if (reader == &DocumentWindow::loadAllDB) {
            away = window->databaseReader(path);
        }
        report = away ? readAway(window, std::move(away)) : (window->*reader)(path);
    } catch (...) {
        discard();
        throw;
    }
    if (!report.opened || !window) {
        discard();
        return report;
    }
    showInFront(window);
    return report;
}

LoadReport App::readAway(const QPointer<DocumentWindow>& window,
                         std::function<LoadedDocument()> read) {
    // The read runs on a worker; meanwhile the windows paint and the timers run, under a busy
    // cursor. The user's input waits until the document is in, so nothing can be asked of a
    // window in between.
    struct Outcome {
        std::optional<LoadedDocument> loaded;
        std::exception_ptr error;
    };
    Outcome outcome;
    QEventLoop wait;
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    {
        std::jthread worker([&outcome, &wait, read = std::move(read)] {
            try {
                outcome.loaded.emplace(read());
            } catch (...) {
                outcome.error = std::current_exception();
            }
            QMetaObject::invokeMethod(
                &wait, [&wait] { wait.quit(); }, Qt::QueuedConnection);
        });
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    } // joined: the outcome is whole
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    if (!window) {
        // Closed meanwhile (the program is quitting): nothing to show it in.
        return {false, {}};
    }
    return window->takeDocument(std::move(*outcome.loaded));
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

bool App::_MenuNew_Action() {
    newDocumentWindow();
    return false;
}

QString App::dialogFolder() const {
    const auto* document = qobject_cast<const DocumentWindow*>(frontWindow());
    return dialogStartFolder(document != nullptr ? document->documentFile() : QString());
}

bool App::_FileOpen_Action() {
    const QString folder = dialogFolder();
    const QString filter = FileTypes::dialogFilter({&FileTypes::NewPuzzle(), &FileTypes::Puzzle()});
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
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

bool App::_MOpenList_Action() {
    const QString filter = FileTypes::dialogFilter({FileTypes::named(QStringLiteral("any"))});
    const QString title = QStringLiteral("Select a word list file");
    const QString folder = dialogFolder();
    const QString path = fileChooser_
                             ? fileChooser_(title, folder, filter)
                             : QFileDialog::getOpenFileName(frontWindow(), title, folder, filter);
    if (!path.isEmpty()) {
        newDocumentWindow()->OpenList(path);
    }
    return false;
}

bool App::_AppleAbout_Action() {
    AboutWindow* about = AboutWindow::instance(ShortVersion());
    about->show();
    about->raise();
    about->activateWindow();
    return false;
}

bool App::_WindowopenWindows_Action(int index) {
    if (index > 0) {
        const QList<QWidget*> windows = windowList();
        if (index < windows.size()) {
            showInFront(windows.at(index));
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
    QList<LoadReport> reports;
    for (const QString& path : paths) {
        LoadReport report = openDocument(QFileInfo(path).absoluteFilePath());
        if (!report.message.isEmpty()) {
            reports << std::move(report);
        }
    }
    // Without a window there would be no menu bar: start with a new document instead.
    if (placeholder.isNull()) {
        _MenuNew_Action();
    }
    // A notice hides when another window comes to the front: shown before the windows, it
    // would go unseen.
    for (const LoadReport& report : reports) {
        tell(report);
    }
}

void App::quit(int exitCode) {
    if (quitting_) {
        return;
    }
    if (!systemQuit_ && !reviewChanges()) {
        return;
    }
    quitting_ = true;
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
