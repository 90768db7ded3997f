#include "AppTestSupport.h"

#include "files/DocumentTestSupport.h"
#include "framework/Errors.h"
#include "framework/FileIO.h"
#include "framework/MacFileInfo.h"
#include "framework/Messages.h"
#include "prefs/PrefKeys.h"
#include "shell/DialogFolder.h"
#include "shell/MenuNames.h"
#include "support/Waits.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Once its time is up, lets whatever waits on the FIFO go on (a writer opens it, then closes
// it) and tells: a test that would wait there for ever fails instead.
class FifoWatchdog {
public:
    FifoWatchdog(const QString& fifo, std::chrono::seconds patience)
        : thread_([this, path = QFile::encodeName(fifo), patience](const std::stop_token& stop) {
              const auto deadline = std::chrono::steady_clock::now() + patience;
              while (!stop.stop_requested()) {
                  if (std::chrono::steady_clock::now() >= deadline) {
                      const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                      if (fd >= 0) {
                          fired_ = true;
                          ::close(fd);
                      }
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}

    bool fired() const { return fired_; }

private:
    std::atomic<bool> fired_{false};
    std::jthread thread_;
};

QString shortcutText(const QAction* a) {
    return a->shortcut().toString(QKeySequence::PortableText);
}

void writeBytes(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST_F(AppTest, StartupWritesDefaultsThenLetsTheFileWinAndKeepsUnknownKeys) {
    EXPECT_EQ(app_->mPref, nullptr);

    writePrefs("Height = 33\n# a comment\nZebra = striped\nfontname = Gamma Mono\n");
    app_->Event_Open();

    EXPECT_EQ(app_->NewWindowNumber(), 0);
    const PrefContainer& prefs = *app_->mPref;
    EXPECT_EQ(prefs.GetPrefFileName(), QStringLiteral("Kestrane Prefs"));
    EXPECT_EQ(prefs.GetInteger(PrefKeys::Height), 33); // the file wins
    EXPECT_EQ(prefs.GetInteger(PrefKeys::Width), 12);  // absent from the file: the default
    EXPECT_EQ(prefs.GetString(PrefKeys::FontName), QStringLiteral("Gamma Mono"));
    EXPECT_EQ(prefs.GetString(PrefKeys::WordFontName), QStringLiteral("Alpha Sans"));
    // Defaults keep their places; a key only the file holds comes after them.
    EXPECT_EQ(prefs.GetNthName(0), QStringLiteral("ESBWords"));
    EXPECT_EQ(prefs.GetNthName(prefs.NumPrefs() - 1), QStringLiteral("Zebra"));

    app_->Event_Close();
    const QByteArray written = readPrefs();
    EXPECT_TRUE(written.contains("\nHeight = 33\n"));
    EXPECT_TRUE(written.contains("\nWidth = 12\n"));
    EXPECT_TRUE(written.endsWith("Zebra = striped\n"));
    EXPECT_FALSE(written.contains("comment"));
}

TEST_F(AppTest, PreferencesAreWrittenOncePerRun) {
    app_->Event_Open();
    app_->mPref->PutInteger(PrefKeys::Height, 20);
    app_->quit(0);
    EXPECT_TRUE(readPrefs().contains("Height = 20"));
    ASSERT_TRUE(QFile::remove(prefsPath()));
    app_->quit(0);
    app_->Event_Close();
    EXPECT_FALSE(QFile::exists(prefsPath()));
}

// A preferences file that is there but cannot be read is reported at start and left as it is;
// the run goes on with the defaults.
TEST_F(AppTest, AnUnreadablePreferencesFileIsReportedAndKept) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        QString startMessage;
    };
    const QString kept = QStringLiteral(" The defaults are used, and the file is left as it is.");
    const std::vector<Case> cases = {
        {"FIFO",
         [](const QString& p) { ASSERT_EQ(::mkfifo(p.toLocal8Bit().constData(), 0600), 0); },
         QStringLiteral("The preferences file could not be read.") + kept},
        {"folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); },
         QStringLiteral("The preferences file could not be read.") + kept},
        {"too large",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(PrefContainer::kMaxFileSize + 1));
         },
         QStringLiteral("The preferences file is larger than 16 MB and was not read.") + kept},
    };
    for (const Case& c : cases) {
        c.make(prefsPath());
        const QFileInfo before(prefsPath());
        app_.reset();
        app_ = std::make_unique<App>();
        app_->setFontSource([this] { return fonts_; });
        {
            framework::ScopedMessageCapture messages;
            app_->Event_Open();
            EXPECT_EQ(messages.alerts(), QStringList{c.startMessage}) << c.name;
            EXPECT_EQ(app_->mPref->GetInteger(PrefKeys::Height), 10) << c.name;
            app_->mPref->PutInteger(PrefKeys::Height, 20);
            app_->Event_Close();
            EXPECT_EQ(messages.alerts(), QStringList{c.startMessage})
                << c.name << ": quitting says nothing more of a file left alone on purpose";
        }
        const QFileInfo after(prefsPath());
        EXPECT_EQ(after.isFile(), before.isFile()) << c.name;
        EXPECT_EQ(after.size(), before.size()) << c.name;
        EXPECT_EQ(after.lastModified(), before.lastModified()) << c.name;
        QFile::remove(prefsPath());
        QDir().rmdir(prefsPath());
    }
}

// A write that fails at quit names the file and the system's reason.
TEST_F(AppTest, APreferencesWriteFailingAtQuitNamesTheFileAndTheReason) {
    app_->Event_Open();
    const QString file = QStringLiteral("no such folder/Kestrane Prefs");
    app_->mPref->SetPrefFileName(file);
    framework::ScopedMessageCapture messages;
    app_->Event_Close();
    ASSERT_EQ(messages.alerts(), QStringList{PrefContainer::kNotSaved});
    const QString detail = messages.alertDetails().value(0);
    EXPECT_TRUE(detail.contains(path(file))) << detail.toStdString();
    EXPECT_TRUE(detail.contains(framework::errorText(ENOENT))) << detail.toStdString();
}

// A quit request while the preferences are read stops the reading, and the quit then leaves
// the file alone: writing what was read so far would cut it short.
TEST_F(AppTest, AQuitDuringThePreferencesReadLeavesTheFileAlone) {
    QByteArray text;
    for (int i = 0; i < 3000; ++i) {
        text += "key" + QByteArray::number(i) + " = " + QByteArray::number(i) + '\n';
    }
    writePrefs(text);
    framework::ScopedMessageCapture messages;
    int asked = 0;
    app_->setQuitRequested([&] { return ++asked > 1; });
    app_->Event_Open();
    EXPECT_EQ(asked, 2) << "asked until it said yes, then no more";
    EXPECT_LT(app_->mPref->NumPrefs(), 3000);
    app_->quit(0);
    EXPECT_EQ(readPrefs(), text);
    EXPECT_TRUE(messages.alerts().isEmpty());
}

// Each family once, without the foundry tags the font system adds, sorted.
TEST_F(AppTest, FontMenuListsTheInstalledFamiliesSortedAndOnce) {
    struct Case {
        QStringList fonts;
        QStringList texts; // as shown, "&" doubled
    };
    const std::vector<Case> cases = {
        {{}, {QStringLiteral("Sans Serif")}}, // none installed: the family the defaults use
        {{QStringLiteral("Solo")}, {QStringLiteral("Solo")}},
        {{QStringLiteral("C059 [UKWN]"), QStringLiteral("Nimbus Sans [URW ]"),
          QStringLiteral("C059 [urw]"), QStringLiteral("Beta"), QStringLiteral("Beta")},
         {QStringLiteral("Beta"), QStringLiteral("C059"), QStringLiteral("Nimbus Sans")}},
        {{QStringLiteral("Zeta"), QStringLiteral("B&H Lucida"), QStringLiteral("Alpha")},
         {QStringLiteral("Alpha"), QStringLiteral("B&&H Lucida"), QStringLiteral("Zeta")}},
    };
    for (const Case& c : cases) {
        fonts_ = c.fonts;
        app_->Event_Open();
        QStringList shown;
        for (int i = 0; FontFontName(i) != nullptr; ++i) {
            EXPECT_EQ(app_->menu().index(FontFontName(i)), i);
            shown << FontFontName(i)->text();
        }
        EXPECT_EQ(shown, c.texts);
        EXPECT_EQ(app_->mPref->GetString(PrefKeys::FontName), plainMenuText(FontFontName(0)));
    }
    EXPECT_EQ(plainMenuText(FontFontName(1)), QStringLiteral("B&H Lucida"));
}

TEST_F(AppTest, WindowsAreNumberedFromOneAndNumbersAreNeverReused) {
    app_->Event_Open();
    QTemporaryDir dir;
    const QString doc = QDir(dir.path()).filePath(QStringLiteral("spring.RezI"));
    writeBytes(doc, "not really a database");

    app_->MenuNew_Action();
    ASSERT_NE(lastCreated(), nullptr);
    EXPECT_EQ(lastCreated()->Title(), QStringLiteral("Untitled 1"));
    EXPECT_TRUE(lastCreated()->isVisible());
    EXPECT_TRUE(lastCreated()->windowTitle().endsWith(QStringLiteral("[*]")));
    lastCreated()->close();
    flushDeletes();

    app_->MenuNew_Action();
    EXPECT_EQ(lastCreated()->Title(), QStringLiteral("Untitled 2"));
    app_->Event_OpenDocument(doc);
    ASSERT_TRUE(waitForOpens());
    EXPECT_EQ(lastCreated()->Title(), QStringLiteral("Untitled 3"));
    EXPECT_EQ(lastCreated()->loads, QStringList{QStringLiteral("loadAllDB ") + doc});
    EXPECT_EQ(app_->placeholder.data(), lastCreated());
    app_->MenuNew_Action();
    EXPECT_EQ(lastCreated()->Title(), QStringLiteral("Untitled 4"));
    EXPECT_EQ(app_->NewWindowNumber(), 4);
}

TEST_F(AppTest, OpensPuzzleDocumentsByCreatorThenCaseSensitiveType) {
    app_->Event_Open();
    QTemporaryDir dir;
    struct Case {
        const char* type;
        const char* creator;
        std::optional<QString> loader;
    };
    const std::vector<Case> cases = {
        {"ZovI", "Yvet", QStringLiteral("loadAllDB")},
        {"Zovi", "Yvet", QStringLiteral("loadAll")},
        {"ZOVI", "Yvet", std::nullopt},
        {"zovi", "Yvet", std::nullopt},
        {"ZovI", "yvet", std::nullopt},
        {"ZovI", "R*ch", std::nullopt},
        {"TEXT", "Yvet", std::nullopt},
    };
    framework::ScopedMessageCapture messages;
    int n = 0;
    for (const Case& c : cases) {
        // A database extension too: the stamped codes decide.
        const QString name = QStringLiteral("doc%1.RezI").arg(++n);
        const QString path = QDir(dir.path()).filePath(name);
        writeBytes(path, "x");
        if (!framework::writeMacFileCodes(
                path, {QString::fromLatin1(c.type), QString::fromLatin1(c.creator)})) {
            GTEST_SKIP() << "file system refuses user extended attributes";
        }
        const qsizetype before = created_.size();
        messages.clear();
        app_->Event_OpenDocument(path);
        ASSERT_TRUE(waitForOpens());
        if (c.loader) {
            ASSERT_EQ(created_.size(), before + 1) << c.type << c.creator;
            EXPECT_EQ(lastCreated()->loads, QStringList{*c.loader + QLatin1Char(' ') + path});
            EXPECT_TRUE(messages.notices().isEmpty());
        } else {
            EXPECT_EQ(created_.size(), before) << c.type << c.creator;
            EXPECT_EQ(messages.notices(),
                      QStringList{OpenTexts::kCannotOpen.arg(name, OpenTexts::kNotAPuzzle)})
                << c.type << c.creator;
        }
    }
    EXPECT_TRUE(messages.alerts().isEmpty());
}

TEST_F(AppTest, OpenDialogOffersBothPuzzleKindsAndRefusesOtherFiles) {
    app_->Event_Open();
    QTemporaryDir dir;
    const QString older = QDir(dir.path()).filePath(QStringLiteral("old.zovi"));
    const QString text = QDir(dir.path()).filePath(QStringLiteral("words.txt"));
    writeBytes(older, "x");
    writeBytes(text, "x");

    QString answer;
    QStringList asked;
    app_->setFileChooser([&](const QString& title, const QString&, const QString& filter) {
        asked << title << filter;
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        return answer;
    });

    answer = older;
    EXPECT_FALSE(app_->FileOpen_Action());
    ASSERT_TRUE(waitForOpens());
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Open a Puzzle file"),
                                  QStringLiteral("Puzzle documents (*.RezI *.zovi)")}));
    ASSERT_EQ(created_.size(), 1);
    EXPECT_EQ(lastCreated()->Title(), QStringLiteral("Untitled 1"));
    EXPECT_EQ(lastCreated()->loads, QStringList{QStringLiteral("loadAll ") + older});

    framework::ScopedMessageCapture messages;
    for (const QString& refused : {text, QString()}) { // another kind of file; Cancel
        answer = refused;
        EXPECT_FALSE(app_->FileOpen_Action());
        EXPECT_EQ(created_.size(), 1);
    }
    EXPECT_EQ(messages.notices(), QStringList{OpenTexts::kCannotOpen.arg(
                                      QStringLiteral("words.txt"), OpenTexts::kNotAPuzzle)})
        << "said once, for the file; Cancel says nothing";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A file that cannot be opened as a puzzle document gets a notice naming it and the reason,
// whether the desktop, the Open dialog or the command line asks; none of them waits on a FIFO
// or opens a device, and no window is made for it.
TEST_F(AppTest, WhatCannotBeOpenedAsADocumentGetsANoticeNamingItAndWhy) {
    app_->Event_Open();
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString fifo = d.filePath(QStringLiteral("pipe.RezI"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const FifoWatchdog watchdog(fifo, hang::kLimit);
    ASSERT_TRUE(d.mkdir(QStringLiteral("folder.RezI")));
    const QString notes = d.filePath(QStringLiteral("notes.txt"));
    writeBytes(notes, "cat\ndog\n");

    struct Case {
        QString path;
        QString name;
        QString reason;
    };
    const std::vector<Case> cases = {
        {fifo, QStringLiteral("pipe.RezI"), OpenTexts::kNotAFile},
        {d.filePath(QStringLiteral("folder.RezI")), QStringLiteral("folder.RezI"),
         OpenTexts::kFolder},
        {d.filePath(QStringLiteral("folder.RezI/")), QStringLiteral("folder.RezI"),
         OpenTexts::kFolder},
        {d.filePath(QStringLiteral("gone.RezI")), QStringLiteral("gone.RezI"),
         QStringLiteral("No such file or directory.")},
        {notes, QStringLiteral("notes.txt"), OpenTexts::kNotAPuzzle},
        {QStringLiteral("/dev/zero"), QStringLiteral("zero"), OpenTexts::kNotAFile},
    };
    QString chosen;
    app_->setFileChooser(
        [&chosen](const QString&, const QString&, const QString&) { return chosen; });
    framework::ScopedMessageCapture messages;
    QStringList all;
    QStringList paths;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString expected = OpenTexts::kCannotOpen.arg(c.name, c.reason);
        messages.clear();
        app_->Event_OpenDocument(c.path);
        EXPECT_EQ(messages.notices(), QStringList{expected}) << "from the desktop";
        messages.clear();
        chosen = c.path;
        app_->FileOpen_Action();
        EXPECT_EQ(messages.notices(), QStringList{expected}) << "from the Open dialog";
        EXPECT_TRUE(created_.isEmpty());
        all << expected;
        paths << c.path;
    }

    // A file this user may not read, in a folder it may look into.
    const QString locked = d.filePath(QStringLiteral("locked.RezI"));
    writeBytes(locked, "SQLite format 3");
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    {
        const docs::WithoutWriteRights user;
        messages.clear();
        app_->Event_OpenDocument(locked);
        EXPECT_EQ(messages.notices(),
                  QStringList{OpenTexts::kCannotOpen.arg(QStringLiteral("locked.RezI"),
                                                         QStringLiteral("Permission denied."))});
        EXPECT_TRUE(created_.isEmpty());
    }

    // On the command line: the program still starts with its new window, then tells, in one
    // message: how many, and the first five names and reasons.
    messages.clear();
    app_->openStartupDocuments(paths);
    ASSERT_EQ(created_.size(), 1);
    EXPECT_EQ(lastCreated()->Title(), QStringLiteral("Untitled 1"));
    EXPECT_TRUE(lastCreated()->loads.isEmpty());
    ASSERT_EQ(all.size(), 6);
    EXPECT_TRUE(messages.notices().isEmpty());
    EXPECT_EQ(messages.alerts(), QStringList{QStringLiteral("6 files could not be opened.")});
    EXPECT_EQ(
        messages.alertDetails(),
        QStringList{(all.mid(0, 5) << QStringLiteral("And 1 more.")).join(QLatin1Char('\n'))});
    EXPECT_FALSE(watchdog.fired()) << "something waited on the FIFO";
}

// The files of one request that could not be opened are told in the order they were asked
// for, whether refused at once or failed in their read.
TEST_F(AppTest, FailuresAreToldInTheOrderTheFilesWereAskedFor) {
    app_->Event_Open();
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString first = d.filePath(QStringLiteral("first.RezI"));
    const QString third = d.filePath(QStringLiteral("third.RezI"));
    const QString notes = d.filePath(QStringLiteral("notes.txt"));
    writeBytes(first, "x");
    writeBytes(third, "x");
    writeBytes(notes, "cat\n");
    std::atomic<int> reads = 0;
    awayRead_ = [&reads](const ReadStop&) -> LoadedDocument {
        throw framework::IOException(QStringLiteral("Read %1 failed.").arg(++reads));
    };
    framework::ScopedMessageCapture messages;
    app_->openFiles({first, d.filePath(QStringLiteral("gone.RezI")), third, notes});
    ASSERT_TRUE(waitForOpens());
    EXPECT_EQ(messages.alerts(), QStringList{QStringLiteral("4 files could not be opened.")});
    const QStringList inOrder{
        QStringLiteral("Read 1 failed."),
        OpenTexts::kCannotOpen.arg(QStringLiteral("gone.RezI"),
                                   QStringLiteral("No such file or directory.")),
        QStringLiteral("Read 2 failed."),
        OpenTexts::kCannotOpen.arg(QStringLiteral("notes.txt"), OpenTexts::kNotAPuzzle)};
    EXPECT_EQ(messages.alertDetails(), QStringList{inOrder.join(QLatin1Char('\n'))});
    // No window was up: the failures are told over a new one, and none holds a failed file.
    ASSERT_EQ(created_.size(), 1);
    EXPECT_TRUE(lastCreated()->loads.isEmpty());
}

// Two windows on one file would each save over the other: a file a window already shows,
// however it is named, brings that window to the front, and nothing is read again.
TEST_F(AppTest, AFileAlreadyShownBringsItsWindowToTheFront) {
    app_->Event_Open();
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString doc = d.filePath(QStringLiteral("a.RezI"));
    writeBytes(doc, "x");
    const QString link = d.filePath(QStringLiteral("link.RezI"));
    ASSERT_TRUE(QFile::link(doc, link));
    ASSERT_TRUE(d.mkdir(QStringLiteral("sub")));

    app_->Event_OpenDocument(doc);
    ASSERT_TRUE(waitForOpens());
    ASSERT_EQ(created_.size(), 1);
    TestDocumentWindow* shown = lastCreated();
    shown->shownFile = doc; // as a reader that read it leaves it
    app_->MenuNew_Action();
    TestDocumentWindow* other = lastCreated();
    framework::ScopedMessageCapture messages;
    QString chosen;
    app_->setFileChooser(
        [&chosen](const QString&, const QString&, const QString&) { return chosen; });
    for (const QString& again :
         {doc, link, d.filePath(QStringLiteral("sub/../a.RezI")), link + QStringLiteral("/")}) {
        SCOPED_TRACE(again.toStdString());
        other->activateWindow();
        ASSERT_TRUE(waitActive(other));
        if (again.endsWith(QLatin1Char('/'))) {
            // A file named as a folder: refused with the system's reason; no window moves.
            app_->Event_OpenDocument(again);
            EXPECT_EQ(messages.notices(),
                      QStringList{OpenTexts::kCannotOpen.arg(QStringLiteral("link.RezI"),
                                                             QStringLiteral("Not a directory."))});
            EXPECT_TRUE(other->isActiveWindow());
            continue;
        }
        chosen = again;
        app_->FileOpen_Action();
        EXPECT_EQ(created_.size(), 2);
        EXPECT_EQ(shown->loads.size(), 1) << "read once";
        EXPECT_TRUE(waitActive(shown));
    }

    // Bound to another file (a Save As), the window no longer stands for this one.
    shown->shownFile = d.filePath(QStringLiteral("b.RezI"));
    app_->Event_OpenDocument(link);
    ASSERT_TRUE(waitForOpens());
    ASSERT_EQ(created_.size(), 3);
    EXPECT_EQ(lastCreated()->loads, QStringList{QStringLiteral("loadAllDB ") + link});
}

// A window is shown once it has read its file: one that did not take the file is never shown,
// gives its number back, and leaves the last window made as it was; what it says comes from
// the application, as a notice or a message box.
TEST_F(AppTest, AWindowThatDoesNotTakeItsFileIsNeverShown) {
    app_->Event_Open();
    QTemporaryDir dir;
    const QString doc = QDir(dir.path()).filePath(QStringLiteral("a.RezI"));
    writeBytes(doc, "x");
    app_->MenuNew_Action();
    TestDocumentWindow* first = lastCreated();
    ASSERT_EQ(shows_, 1);

    struct Case {
        const char* what;
        LoadReport report;
    };
    const std::vector<Case> cases = {
        {"a notice", {false, QStringLiteral("It is damaged."), false}},
        {"a message box", {false, QStringLiteral("Out of bounds"), true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        framework::ScopedMessageCapture messages;
        readerReport_ = c.report;
        app_->Event_OpenDocument(doc);
        ASSERT_TRUE(waitForOpens());
        flushDeletes();
        ASSERT_EQ(created_.size(), 2);
        EXPECT_TRUE(created_.last().isNull()) << "the window made for it is gone";
        created_.removeLast();
        EXPECT_EQ(shows_, 1) << "never shown";
        EXPECT_EQ(app_->placeholder.data(), first);
        EXPECT_EQ(app_->NewWindowNumber(), 1);
        EXPECT_EQ(messages.notices(),
                  c.report.modal ? QStringList() : QStringList{c.report.message});
        EXPECT_EQ(messages.alerts(),
                  c.report.modal ? QStringList{c.report.message} : QStringList());
    }

    // Taken: shown once read, then what the reader had to say.
    readerReport_ = {true, QStringLiteral("The picture was left out."), false};
    QList<bool> shownAtNotice;
    framework::setNoticeHandler(
        [&](const QString&) { shownAtNotice << lastCreated()->isVisible(); });
    app_->Event_OpenDocument(doc);
    ASSERT_TRUE(waitForOpens());
    framework::setNoticeHandler({});
    ASSERT_EQ(created_.size(), 2);
    EXPECT_FALSE(lastCreated()->visibleWhileRead);
    EXPECT_TRUE(lastCreated()->isVisible());
    EXPECT_EQ(lastCreated()->Title(), QStringLiteral("Untitled 2"));
    EXPECT_EQ(shownAtNotice, QList<bool>{true});
}

// A database document is read on a worker while the main thread goes on with its events under
// a busy cursor; the window is then made and takes what was read, on the main thread.
TEST_F(AppTest, ADatabaseDocumentIsReadWhileTheEventsGoOn) {
    app_->Event_Open();
    QTemporaryDir dir;
    const QString doc = QDir(dir.path()).filePath(QStringLiteral("large.RezI"));
    writeBytes(doc, "stands for a large document");
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> readOnMain = true;
    std::atomic<bool> eventRan = false;
    std::optional<Qt::CursorShape> cursorMeanwhile;
    awayRead_ = [&](const ReadStop&) {
        readOnMain = std::this_thread::get_id() == mainThread;
        // Ends only once the main thread has run an event posted before the open.
        const QDeadlineTimer deadline(hang::kLimitMs);
        while (!eventRan && !deadline.hasExpired()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        LoadedDocument loaded;
        loaded.path = doc;
        loaded.outcome = LoadOutcome::Loaded;
        return loaded;
    };
    QTimer::singleShot(0, [&] {
        if (const QCursor* cursor = QGuiApplication::overrideCursor()) {
            cursorMeanwhile = cursor->shape();
        }
        eventRan = true;
    });
    app_->Event_OpenDocument(doc);
    EXPECT_TRUE(created_.isEmpty()) << "no window before the read is done";
    ASSERT_TRUE(waitForOpens());
    EXPECT_FALSE(readOnMain);
    EXPECT_TRUE(eventRan);
    EXPECT_EQ(cursorMeanwhile, Qt::BusyCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor is back";
    ASSERT_NE(lastCreated(), nullptr);
    EXPECT_EQ(lastCreated()->loads, QStringList{QStringLiteral("loadAllDB ") + doc});
    EXPECT_TRUE(lastCreated()->isVisible());

    // A read that ends in an exception leaves no window behind and says what happened.
    awayRead_ = [](const ReadStop&) -> LoadedDocument { throw std::bad_alloc(); };
    const QString other = QDir(dir.path()).filePath(QStringLiteral("other.RezI"));
    writeBytes(other, "another");
    created_.clear();
    framework::ScopedMessageCapture messages;
    app_->Event_OpenDocument(other);
    ASSERT_TRUE(waitForOpens());
    flushDeletes();
    EXPECT_EQ(lastCreated(), nullptr) << "no window made for it";
    EXPECT_EQ(messages.alerts(), QStringList{QString::fromLatin1(std::bad_alloc().what())});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The busy cursor and a dialog's arrow each come and go with their own owner, whichever of
// the two ends first.
TEST_F(AppTest, TheBusyCursorShowsWhileAReadGoesOnAndADialogShowsTheArrowOverIt) {
    app_->Event_Open();
    QTemporaryDir dir;
    const QString first = QDir(dir.path()).filePath(QStringLiteral("first.RezI"));
    const QString second = QDir(dir.path()).filePath(QStringLiteral("second.RezI"));
    writeBytes(first, "held");
    writeBytes(second, "held");
    std::atomic<bool> release = false;
    awayRead_ = [&release](const ReadStop& stop) {
        while (!release && !stop.requested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        LoadedDocument loaded;
        loaded.outcome = LoadOutcome::Loaded;
        return loaded;
    };
    using Shape = std::optional<Qt::CursorShape>;
    const auto shown = []() -> Shape {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor != nullptr ? Shape(cursor->shape()) : std::nullopt;
    };
    QList<Shape> inDialog;

    // A read that ends while File > Open is up: the dialog keeps its arrow, and once it is
    // closed the windows' own cursor is back.
    app_->Event_OpenDocument(first);
    EXPECT_EQ(shown(), Qt::BusyCursor);
    app_->setFileChooser([&](const QString&, const QString&, const QString&) {
        inDialog << shown();
        release = true;
        EXPECT_TRUE(waitForOpens());
        inDialog << shown();
        return QString();
    });
    app_->FileOpen_Action();
    EXPECT_EQ(inDialog, (QList<Shape>{Qt::ArrowCursor, Qt::ArrowCursor}));
    EXPECT_EQ(shown(), std::nullopt);

    // A read started under the dialog: busy again once the dialog has gone, until its end.
    release = false;
    inDialog.clear();
    app_->setFileChooser([&](const QString&, const QString&, const QString&) {
        inDialog << shown();
        return second;
    });
    app_->FileOpen_Action();
    EXPECT_EQ(inDialog, QList<Shape>{Qt::ArrowCursor});
    EXPECT_EQ(shown(), Qt::BusyCursor);
    release = true;
    ASSERT_TRUE(waitForOpens());
    EXPECT_EQ(shown(), std::nullopt);
}

TEST_F(AppTest, ImportListAlwaysOpensANewWindowForTheChosenFile) {
    app_->Event_Open();
    QString answer;
    QStringList asked;
    app_->setFileChooser([&](const QString& title, const QString& folder, const QString& filter) {
        asked << title << folder << filter;
        return answer;
    });

    EXPECT_FALSE(app_->MOpenList_Action()); // cancelled
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Select a word list file"),
                                  dialogStartFolder(QString()), QStringLiteral("All files (*)")}));
    EXPECT_TRUE(created_.isEmpty());

    app_->MenuNew_Action();
    answer = QStringLiteral("/some/where/words.txt");
    EXPECT_FALSE(app_->MOpenList_Action());
    ASSERT_EQ(created_.size(), 2);
    EXPECT_TRUE(created_.first()->loads.isEmpty());
    EXPECT_EQ(lastCreated()->Title(), QStringLiteral("Untitled 2"));
    EXPECT_EQ(lastCreated()->loads, QStringList{QStringLiteral("OpenList ") + answer});
}

TEST_F(AppTest, StartupWithoutARecognisedDocumentOpensANewWindowThenTellsWhy) {
    app_->Event_Open();
    QTemporaryDir dir;
    const QString other = QDir(dir.path()).filePath(QStringLiteral("b.txt"));
    writeBytes(other, "x");
    // Each message, with the number of windows open when it came: both files in one.
    QStringList messages;
    QList<qsizetype> windowsBefore;
    framework::setNoticeHandler([&](const QString& text) {
        messages << text;
        windowsBefore << created_.size();
    });
    framework::setDetailedAlertHandler([&](const QString& text, const QString& informative) {
        messages << text + QLatin1Char('|') + informative;
        windowsBefore << created_.size();
    });
    app_->openStartupDocuments({other, QDir(dir.path()).filePath(QStringLiteral("gone.RezI"))});
    framework::setNoticeHandler({});
    framework::setDetailedAlertHandler({});
    ASSERT_EQ(created_.size(), 1);
    EXPECT_EQ(lastCreated()->Title(), QStringLiteral("Untitled 1"));
    EXPECT_TRUE(lastCreated()->loads.isEmpty());
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("2 files could not be opened.|") +
                          OpenTexts::kCannotOpen.arg("b.txt", OpenTexts::kNotAPuzzle) +
                          QLatin1Char('\n') +
                          OpenTexts::kCannotOpen.arg("gone.RezI", "No such file or directory.")});
    EXPECT_EQ(windowsBefore, QList<qsizetype>{1}) << "over the window, not before it";
}

TEST_F(AppTest, StartupOpensTheGivenDocumentsOnly) {
    app_->Event_Open();
    QTemporaryDir dir;
    const QString doc = QDir(dir.path()).filePath(QStringLiteral("a.RezI"));
    writeBytes(doc, "x");
    app_->openStartupDocuments({doc});
    ASSERT_TRUE(waitForOpens());
    ASSERT_EQ(created_.size(), 1);
    EXPECT_EQ(lastCreated()->loads, QStringList{QStringLiteral("loadAllDB ") + doc});
}

// Files given at start-up: their first window is on screen at once, its title bar naming the
// file being read, and shows nothing of a file before its read is whole. It takes the first
// document read, unless something was put in it meanwhile; when every file fails it stays
// "Untitled 1", and what failed is told over it.
TEST_F(AppTest, StartupShowsItsFirstWindowAtOnceNamingTheFileBeingRead) {
    QTemporaryDir dir;
    const auto file = [&dir](const QString& name) {
        const QString path = QDir(dir.path()).filePath(name);
        writeBytes(path, "x");
        return path;
    };
    const QString a = file(QStringLiteral("a.RezI"));
    const QString b = file(QStringLiteral("b.RezI"));
    const QString reading = QStringLiteral("Untitled 1[*] \u2013 Reading \u201C%1\u201D\u2026");
    const QString plain = QStringLiteral("Untitled 1[*]");
    const QString readA = QStringLiteral("loadAllDB ") + a;
    const QString readB = QStringLiteral("loadAllDB ") + b;
    struct Case {
        const char* what;
        QStringList files;
        int failing;              // the read that fails (from 1), or 0
        bool changedMeanwhile;    // the first window changed during the first read
        QStringList captions;     // the first window's title bar as each read begins
        QList<QStringList> taken; // by each window made
    };
    const std::vector<Case> cases = {
        {"read", {a}, 0, false, {reading.arg("a.RezI")}, {{readA}}},
        {"refused", {a}, 1, false, {reading.arg("a.RezI")}, {{}}},
        {"first refused",
         {a, b},
         1,
         false,
         {reading.arg("a.RezI"), reading.arg("b.RezI")},
         {{readB}}},
        {"both read", {a, b}, 0, false, {reading.arg("a.RezI"), plain}, {{readA}, {readB}}},
        {"changed meanwhile", {a}, 0, true, {reading.arg("a.RezI")}, {{}, {readA}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeAllWindows();
        created_.clear();
        app_->Event_Open();
        std::atomic<int> begun = 0;
        std::atomic<int> allowed = 0;
        awayRead_ = [&begun, &allowed, failing = c.failing](const ReadStop&) {
            const int n = ++begun;
            EXPECT_TRUE(waitOffTheLoop([&] { return allowed >= n; }));
            if (n == failing) {
                throw framework::RuntimeException(QStringLiteral("It is damaged."));
            }
            LoadedDocument loaded;
            loaded.outcome = LoadOutcome::Loaded;
            return loaded;
        };
        framework::ScopedMessageCapture messages;
        app_->openStartupDocuments(c.files);
        ASSERT_FALSE(created_.isEmpty()) << "nothing on screen";
        const QPointer<TestDocumentWindow> first = created_.first();
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(first->Title(), QStringLiteral("Untitled 1"));
        QStringList captions;
        for (int n = 1; n <= c.files.size(); ++n) {
            ASSERT_TRUE(waitUntil([&] { return begun >= n; }));
            // The end of the read before, posted before this one began.
            QCoreApplication::sendPostedEvents();
            captions << first->windowTitle();
            if (n == 1) {
                EXPECT_TRUE(first->loads.isEmpty()) << "nothing of a read before its end";
            }
            if (n == 1 && c.changedMeanwhile) {
                first->setWindowModified(true);
            }
            allowed = n;
        }
        ASSERT_TRUE(waitForOpens());
        EXPECT_EQ(captions, c.captions);
        QList<QStringList> taken;
        for (const QPointer<TestDocumentWindow>& w : created_) {
            ASSERT_FALSE(w.isNull());
            taken << w->loads;
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(first->windowTitle(), plain) << "reading no more";
        EXPECT_EQ(messages.alerts(),
                  c.failing > 0 ? QStringList{QStringLiteral("It is damaged.")} : QStringList());
        first->setWindowModified(false);
    }
}

TEST_F(AppTest, WindowListMenuFollowsTheOpenWindows) {
    app_->Event_Open();
    struct Case {
        const char* what;
        int open;
        int closeAfter; // how many of them close again before the pass
    };
    const std::vector<Case> cases = {
        {"none", 0, 0},    {"one", 1, 0},        {"three, two closed", 3, 2},
        {"eleven", 11, 0}, {"all closed", 2, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<QWidget>> windows;
        for (int i = 0; i < c.open; ++i) {
            windows.push_back(std::make_unique<QWidget>());
            windows.back()->setWindowTitle(QStringLiteral("W&%1").arg(i));
            windows.back()->show();
        }
        app_->EnableMenuItems(); // with more items than windows left from the case before
        for (int i = 0; i < c.closeAfter; ++i) {
            windows[static_cast<std::size_t>(i)]->close();
        }
        app_->EnableMenuItems();

        const int open = c.open - c.closeAfter;
        const int items = std::max(1, open);
        EXPECT_EQ(app_->menu().groupCount(MenuNames::WindowopenWindows), items) << c.what;
        EXPECT_EQ(WindowopenWindows(0)->isVisible(), open > 0) << c.what;
        EXPECT_EQ(WindowopenWindows(0)->isEnabled(), open > 0) << c.what;
        // Front to back: the window shown last is first.
        for (int k = 0; k < open; ++k) {
            QAction* item = WindowopenWindows(k);
            EXPECT_EQ(item->text(), QStringLiteral("W&&%1").arg(c.open - 1 - k)) << c.what;
            EXPECT_EQ(shortcutText(item), k < 10 ? QStringLiteral("Ctrl+%1").arg(k) : QString())
                << c.what << k;
            EXPECT_TRUE(item->isEnabled());
        }
        // The commands that need no document stay enabled whatever is open.
        for (QAction* always : {MenuNew(), FileOpen(), MOpenList(), AppleAbout(), checkForUpdate(),
                                menuItem(MenuNames::FileQuit)}) {
            EXPECT_TRUE(always->isEnabled()) << c.what << qPrintable(always->objectName());
        }
    }
}

TEST_F(AppTest, ChoosingAWindowListItemBringsThatWindowToTheFront) {
    app_->Event_Open();
    app_->MenuNew_Action();
    app_->MenuNew_Action();
    app_->MenuNew_Action();
    app_->EnableMenuItems();
    const auto titles = [this] {
        QStringList t;
        for (QWidget* w : app_->windowList()) {
            t << plainWindowTitle(w);
        }
        return t;
    };
    ASSERT_EQ(titles(), (QStringList{"Untitled 3", "Untitled 2", "Untitled 1"}));

    WindowopenWindows(0)->trigger(); // the front window itself: nothing happens
    ASSERT_TRUE(waitActive(created_.at(2)));
    EXPECT_EQ(titles(), (QStringList{"Untitled 3", "Untitled 2", "Untitled 1"}));

    WindowopenWindows(2)->trigger();
    ASSERT_TRUE(waitActive(created_.at(0)));
    EXPECT_EQ(titles(), (QStringList{"Untitled 1", "Untitled 3", "Untitled 2"}));
    QTest::qWait(0); // the pass after the command
    EXPECT_EQ(WindowopenWindows(0)->text(), QStringLiteral("Untitled 1"));
}

// A minimized window brought forward, by the window list or by opening its file again, is
// restored as it was before (maximized stays maximized) and becomes the active window; the
// front window of the list too, when it is the minimized one.
TEST_F(AppTest, BringingAMinimizedWindowForwardRestoresIt) {
    app_->Event_Open();
    QTemporaryDir dir;
    const QString doc = QDir(dir.path()).filePath(QStringLiteral("a.RezI"));
    writeBytes(doc, "x");
    app_->Event_OpenDocument(doc);
    ASSERT_TRUE(waitForOpens());
    const QPointer<TestDocumentWindow> shown = lastCreated();
    shown->shownFile = doc;
    app_->MenuNew_Action();
    const QPointer<TestDocumentWindow> other = lastCreated();
    app_->setFileChooser([&doc](const QString&, const QString&, const QString&) { return doc; });
    const auto listIndex = [this](const QWidget* w) {
        return static_cast<int>(app_->windowList().indexOf(w));
    };

    enum class Way { WindowList, WindowListFront, FileOpen, OpenRequest };
    struct Case {
        const char* what;
        Way way;
        bool maximized;
    };
    for (const Case& c : {Case{"window list", Way::WindowList, false},
                          Case{"window list, maximized", Way::WindowList, true},
                          Case{"window list, front of it", Way::WindowListFront, false},
                          Case{"File > Open", Way::FileOpen, true},
                          Case{"open request", Way::OpenRequest, false}}) {
        SCOPED_TRACE(c.what);
        shown->setWindowState(c.maximized ? Qt::WindowMaximized : Qt::WindowNoState);
        shown->showMinimized();
        if (c.way == Way::WindowListFront) {
            ASSERT_EQ(listIndex(shown), 0);
        } else {
            other->activateWindow();
            ASSERT_TRUE(waitActive(other));
            ASSERT_GT(listIndex(shown), 0);
        }
        ASSERT_TRUE(shown->isMinimized());
        switch (c.way) {
        case Way::WindowList:
        case Way::WindowListFront:
            app_->EnableMenuItems(); // the list as the menu shows it
            WindowopenWindows(listIndex(shown))->trigger();
            break;
        case Way::FileOpen:
            app_->FileOpen_Action();
            break;
        case Way::OpenRequest:
            app_->openFiles({doc});
            break;
        }
        EXPECT_FALSE(shown->isMinimized());
        EXPECT_EQ(shown->isMaximized(), c.maximized);
        EXPECT_TRUE(waitActive(shown));
        EXPECT_EQ(app_->frontWindow(), shown.data());
        ASSERT_TRUE(waitForOpens());
        EXPECT_EQ(created_.size(), 2) << "read once";
    }
}

TEST_F(AppTest, EnablingPassLeavesDocumentCommandsToTheFrontWindow) {
    app_->Event_Open();
    namespace N = MenuNames;
    app_->EnableMenuItems();
    for (const QLatin1StringView name :
         {N::FileClose, N::FileSave, N::FileSaveAs, N::FilePrint, N::EditMask, N::EditPaste,
          N::EditCharacters, N::FileSaveList, N::FileImportPicture}) {
        EXPECT_FALSE(menuItem(name)->isEnabled()) << name.data();
    }
    EXPECT_FALSE(FontFontName(0)->isEnabled());

    app_->MenuNew_Action();
    TestDocumentWindow* window = lastCreated();
    window->addMenuHandler(MenuNames::EditCharacters, [] { return false; });
    window->addMenuHandler(MenuNames::FileSave, [] { return false; });
    window->onEnable = [] { menuItem(MenuNames::FileClose)->setEnabled(true); };
    app_->EnableMenuItems();
    EXPECT_GT(window->enablingPasses, 0);
    EXPECT_TRUE(menuItem(MenuNames::FileClose)->isEnabled());      // its enabling handler
    EXPECT_TRUE(menuItem(MenuNames::EditCharacters)->isEnabled()); // automatic: handled
    EXPECT_FALSE(menuItem(MenuNames::FileSave)->isEnabled());      // handled, but not automatic
    EXPECT_TRUE(MenuNew()->isEnabled());

    window->close();
    flushDeletes();
    app_->EnableMenuItems();
    EXPECT_FALSE(menuItem(MenuNames::FileClose)->isEnabled());
    EXPECT_FALSE(menuItem(MenuNames::EditCharacters)->isEnabled());
}

TEST_F(AppTest, ChosenItemsGoToTheFrontWindowElseTheApplication) {
    app_->Event_Open();
    app_->MenuNew_Action();
    TestDocumentWindow* window = lastCreated();
    ASSERT_TRUE(waitActive(window));
    int saves = 0;
    int news = 0;
    window->addMenuHandler(MenuNames::FileSave, [&] {
        ++saves;
        return false;
    });
    window->onEnable = [] { menuItem(MenuNames::FileSave)->setEnabled(true); };
    app_->EnableMenuItems();

    // By the keyboard shortcut of the shared item in this window's own menu bar.
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    menuItem(MenuNames::FileSave)->trigger();
    EXPECT_EQ(saves, 2);

    // A notice in front does not take the window's commands away.
    app_->smyMsg(QStringLiteral("a refused word"));
    app_->EnableMenuItems();
    EXPECT_TRUE(menuItem(MenuNames::FileSave)->isEnabled());
    menuItem(MenuNames::FileSave)->trigger();
    EXPECT_EQ(saves, 3);

    // Not handled by the window: the application creates a new one.
    MenuNew()->trigger();
    ASSERT_EQ(created_.size(), 2);
    EXPECT_EQ(lastCreated()->Title(), QStringLiteral("Untitled 2"));

    // Handled by the front window: the application's handler does not run.
    TestDocumentWindow* second = lastCreated();
    second->addMenuHandler(MenuNames::MenuNew, [&] {
        ++news;
        return false;
    });
    ASSERT_TRUE(waitActive(second));
    MenuNew()->trigger();
    EXPECT_EQ(news, 1);
    EXPECT_EQ(created_.size(), 2);
    // The first window's handlers do not serve the second one.
    app_->EnableMenuItems();
    EXPECT_FALSE(menuItem(MenuNames::FileSave)->isEnabled());
}

TEST_F(AppTest, QuitByItsShortcutClosesEveryWindowAndWritesThePreferences) {
    app_->Event_Open();
    app_->MenuNew_Action();
    app_->MenuNew_Action();
    QPointer<TestDocumentWindow> first = created_.at(0);
    QPointer<TestDocumentWindow> second = created_.at(1);
    ASSERT_TRUE(waitActive(second));
    app_->EnableMenuItems();
    EXPECT_TRUE(menuItem(MenuNames::FileQuit)->isEnabled()) << "no handler needed";

    QTest::keyClick(second, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(app_->isQuitting());
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(readPrefs().startsWith("ESBWords = 0\n"));
}

TEST_F(AppTest, AFailingHandlerShowsItsMessageAndTheProgramGoesOn) {
    app_->Event_Open();
    app_->MenuNew_Action();
    lastCreated()->addMenuHandler(MenuNames::EditMask, []() -> bool {
        throw framework::NilObjectException(QStringLiteral("Nil object in EditMask"));
    });
    framework::ScopedMessageCapture messages;
    app_->menuItemChosen(MenuNames::EditMask, 0);
    EXPECT_EQ(messages.alerts(), QStringList{QStringLiteral("Nil object in EditMask")});
}

TEST_F(AppTest, SystemQuitRequestClosesEveryWindowAndWritesThePreferences) {
    app_->Event_Open();
    app_->MenuNew_Action();
    QPointer<TestDocumentWindow> window = lastCreated();
    app_->smyMsg(QStringLiteral("hidden notice"));
    QPointer<QWidget> notice = app_->windowList().first();
    notice->hide();

    EXPECT_FALSE(app_->Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("odoc")));
    EXPECT_FALSE(app_->isQuitting());
    EXPECT_FALSE(QFile::exists(prefsPath()));

    EXPECT_FALSE(app_->Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("quit")));
    EXPECT_TRUE(app_->isQuitting());
    flushDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(notice.isNull());
    EXPECT_TRUE(readPrefs().startsWith("ESBWords = 0\n"));
}

TEST_F(AppTest, ClosingTheLastWindowQuitsAndWritesThePreferences) {
    app_->Event_Open();
    app_->MenuNew_Action();
    app_->MenuNew_Action();
    QPointer<TestDocumentWindow> first = created_.at(0);
    QPointer<TestDocumentWindow> second = created_.at(1);
    app_->smyMsg(QStringLiteral("a notice does not keep the program running"));
    QPointer<QWidget> notice = app_->windowList().first();

    QTimer::singleShot(0, first, [first] { first->close(); });
    QTimer::singleShot(10, second, [second] { second->close(); });
    const QObject guard;
    QTimer::singleShot(hang::kLimitMs, &guard, [] { QCoreApplication::exit(1); }); // never quit
    EXPECT_EQ(QCoreApplication::exec(), 0);

    EXPECT_TRUE(notice.isNull());
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(app_->windowList().isEmpty());
    EXPECT_TRUE(readPrefs().startsWith("ESBWords = 0\n"));
}
