// The program opening documents, run as a process with its reads slowed or held by a test
// hook: one read at a time in the order asked, a file being read counted as open, the program
// kept alive for a pending open, stopped reads at a quit, hand-overs during the quit question
// and during a window's close question, a launch with no file, preferences of two programs
// that cannot meet, a window opened under a modal dialog, and failures told where they are
// seen.

#include "ProgramRun.h"
#include "app/RunningInstance.h"
#include "files/DocumentTestSupport.h"
#include "files/PuzzleDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

class OpenDocumentsProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(config_.isValid()); }

    QString path(const QString& name) const { return QDir(config_.path()).filePath(name); }
    // While this file is there, every step of a read waits.
    QString hold() const { return path(QStringLiteral("hold")); }
    void holdReads() const {
        QFile f(hold());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void releaseReads() const { ASSERT_TRUE(QFile::remove(hold())); }

    // A small document named name.RezI (its window's title).
    QString document(const QString& name) const {
        const QString file = path(name + QStringLiteral(".RezI"));
        EXPECT_TRUE(PuzzleDatabase::write(docs::sampleDocument(), file).saved);
        return file;
    }

    // The program with probes; its reads held while hold() is there.
    std::unique_ptr<ProgramRun> start(const QStringList& files = {},
                                      QProcessEnvironment env = {}) const {
        env.insert(QStringLiteral("KESTRANE_TEST_HOLD"), hold());
        return std::make_unique<ProgramRun>(config_.path(), std::function<void()>{}, files,
                                            QStringLiteral(KESTRANE_TEST_PROGRAM), env);
    }

    // The program, started with files (none: "Untitled 1"), once it shows firstTitle and
    // serves later launches.
    std::unique_ptr<ProgramRun> startServing(const QStringList& files = {},
                                             const QByteArray& firstTitle = "Untitled 1") const {
        auto program = start(files);
        EXPECT_TRUE(program->started());
        EXPECT_TRUE(program->waitForError("shown " + firstTitle, hang::kLimitMs))
            << program->errors().data();
        const QDeadlineTimer deadline(hang::kLimitMs);
        while (socket().isEmpty() && !deadline.hasExpired()) {
            QThread::msleep(10);
        }
        EXPECT_FALSE(socket().isEmpty());
        return program;
    }

    // The running instance's socket; empty while there is none.
    QString socket() const {
        const QString runtime = ProgramRun::runtimeFolder(config_.path());
        for (const QFileInfo& entry : QDir(runtime).entryInfoList(QDir::System)) {
            struct stat info {};
            if (::stat(QFile::encodeName(entry.filePath()).constData(), &info) == 0 &&
                S_ISSOCK(info.st_mode)) {
                return entry.filePath();
            }
        }
        return {};
    }

    // A later launch with files, which the running program takes: it ends at once, code 0.
    void handOver(const QStringList& files) const {
        auto later = start(files);
        ASSERT_TRUE(later->started());
        EXPECT_TRUE(later->endsCleanly(hang::kLimitMs))
            << "the launch was not answered: " << later->errors().data();
        EXPECT_FALSE(later->errors().contains("shown")) << "the launch opened its own window";
    }

    // Asks for a report and waits for it: everything told before has been done.
    static void settle(ProgramRun& program) {
        const auto reports = [&program] { return program.errors().count("\nactive "); };
        const qsizetype before = reports();
        program.tell("front");
        const QDeadlineTimer deadline(hang::kLimitMs);
        while (reports() == before && !deadline.hasExpired() &&
               program.process().state() == QProcess::Running) {
            program.process().waitForReadyRead(100);
        }
    }

    // Reports until the active window is the one titled so (activation comes from the
    // platform, a little after the request); false when it never is.
    static bool settleUntilActive(ProgramRun& program, const QByteArray& title) {
        return settleUntilReported(program, "active", title);
    }
    // Reports until the last report of kind gives answer; false when it never does.
    static bool settleUntilReported(ProgramRun& program, const QByteArray& kind,
                                    const QByteArray& answer) {
        const QDeadlineTimer deadline(hang::kLimitMs);
        do {
            settle(program);
        } while (lastReport(program, kind) != answer && !deadline.hasExpired() &&
                 program.process().state() == QProcess::Running);
        return lastReport(program, kind) == answer;
    }

    // The lines the program reported.
    static QList<QByteArray> lines(ProgramRun& program) { return program.errors().split('\n'); }
    static int count(ProgramRun& program, const QByteArray& line) {
        return static_cast<int>(lines(program).count(line));
    }
    // How many document windows were shown.
    static qsizetype windowsShown(ProgramRun& program) {
        const QList<QByteArray> all = lines(program);
        return std::count_if(all.begin(), all.end(),
                             [](const QByteArray& line) { return line.startsWith("shown "); });
    }
    // The answer of the last "front" report of kind ("front" or "active").
    static QByteArray lastReport(ProgramRun& program, const QByteArray& kind) {
        QByteArray answer;
        for (const QByteArray& line : lines(program)) {
            if (line.startsWith(kind + ' ')) {
                answer = line.mid(kind.size() + 1);
            }
        }
        return answer;
    }

    QTemporaryDir config_;
};

} // namespace

// Handed over twice while it is being read (a second double-click on a file that has not
// appeared yet): read once, one window.
TEST_F(OpenDocumentsProgramTest, AFileHandedOverTwiceDuringItsReadOpensOneWindow) {
    const QString doc = document(QStringLiteral("Twice"));
    holdReads();
    auto program = startServing();
    handOver({doc});
    ASSERT_TRUE(program->waitForError("read begins " + doc.toUtf8(), hang::kLimitMs));
    handOver({doc});
    releaseReads();
    ASSERT_TRUE(program->waitForError("shown Twice.RezI", hang::kLimitMs))
        << program->errors().data();
    handOver({doc}); // and once more when its window is there
    settle(*program);
    EXPECT_EQ(count(*program, "read begins " + doc.toUtf8()), 1) << program->errors().data();
    EXPECT_EQ(count(*program, "shown Twice.RezI"), 1) << program->errors().data();
    EXPECT_EQ(lastReport(*program, "front"), "Twice.RezI");
    program->send(SIGTERM);
    EXPECT_TRUE(program->endsCleanly(hang::kLimitMs)) << program->errors().data();
}

// The last window closing while a document is read does not end the program: the document
// still opens, and the program runs on with it.
TEST_F(OpenDocumentsProgramTest, TheLastWindowClosingDuringAReadLeavesTheDocumentToOpen) {
    const QString doc = document(QStringLiteral("Kept"));
    holdReads();
    auto program = startServing();
    handOver({doc});
    ASSERT_TRUE(program->waitForError("read begins " + doc.toUtf8(), hang::kLimitMs));
    program->tell("close-all");
    settle(*program);
    ASSERT_EQ(lastReport(*program, "front"), "(none)") << program->errors().data();
    ASSERT_EQ(program->process().state(), QProcess::Running) << program->errors().data();
    releaseReads();
    ASSERT_TRUE(program->waitForError("shown Kept.RezI", hang::kLimitMs))
        << program->errors().data();
    settle(*program);
    EXPECT_EQ(program->process().state(), QProcess::Running);
    EXPECT_EQ(lastReport(*program, "front"), "Kept.RezI");
    program->send(SIGTERM);
    EXPECT_TRUE(program->endsCleanly(hang::kLimitMs)) << program->errors().data();
}

// Files handed over while the quit's save question is up wait for its answer: refused when
// the quit goes on (the launch starts on its own; nothing is read by a program about to
// close), taken when it is cancelled.
TEST_F(OpenDocumentsProgramTest, AHandOverDuringTheQuitQuestionIsTakenOnlyIfTheQuitIsCancelled) {
    struct Case {
        QByteArray answer;
        bool taken;
    };
    for (const Case& c : {Case{"Don't Save", false}, Case{"Cancel", true}}) {
        SCOPED_TRACE(c.answer.toStdString());
        const QString doc = document(QStringLiteral("Late"));
        auto program = startServing();
        program->tell("modify");
        program->tell("quit");
        ASSERT_TRUE(program->waitForError("asked ", hang::kLimitMs)) << program->errors().data();

        QLocalSocket launch;
        launch.connectToServer(socket());
        ASSERT_TRUE(launch.waitForConnected(hang::kLimitMs));
        launch.write(openRequest({doc}));
        ASSERT_TRUE(launch.waitForBytesWritten(hang::kLimitMs));
        // The request is in before the answer is clicked.
        settle(*program);
        program->tell("answer " + c.answer);

        QByteArray answer;
        while (launch.waitForReadyRead(hang::kLimitMs) || launch.bytesAvailable() > 0) {
            answer += launch.readAll();
            if (launch.state() != QLocalSocket::ConnectedState) {
                break;
            }
        }
        answer += launch.readAll();
        EXPECT_EQ(answer, c.taken ? QByteArray("taken\n") : QByteArray());
        if (c.taken) {
            EXPECT_TRUE(program->waitForError("shown Late.RezI", hang::kLimitMs))
                << program->errors().data();
            program->send(SIGTERM);
        }
        EXPECT_TRUE(program->endsCleanly(hang::kLimitMs)) << program->errors().data();
        EXPECT_EQ(program->errors().contains("read begins"), c.taken) << program->errors().data();
    }
}

// A window that opens while a modal dialog is up waits under it, and comes to the front when
// the dialog closes.
TEST_F(OpenDocumentsProgramTest, AWindowOpenedUnderAModalDialogComesToTheFrontWhenItCloses) {
    const QString doc = document(QStringLiteral("Under"));
    auto program = startServing();
    program->tell("preferences");
    ASSERT_TRUE(program->waitForError("modal ", hang::kLimitMs)) << program->errors().data();
    handOver({doc});
    ASSERT_TRUE(program->waitForError("shown Under.RezI", hang::kLimitMs))
        << program->errors().data();
    settle(*program);
    EXPECT_NE(lastReport(*program, "active"), "Under.RezI") << "over the dialog";
    program->tell("close-modal");
    EXPECT_TRUE(settleUntilActive(*program, "Under.RezI")) << program->errors().data();
    EXPECT_EQ(lastReport(*program, "front"), "Under.RezI") << program->errors().data();
    program->send(SIGTERM);
    EXPECT_TRUE(program->endsCleanly(hang::kLimitMs)) << program->errors().data();
}

// A later launch with the file of a minimized window restores that window and makes it the
// active one; nothing is read again.
TEST_F(OpenDocumentsProgramTest, ALaunchWithTheFileOfAMinimizedWindowRestoresIt) {
    const QString doc = document(QStringLiteral("Small"));
    auto program = startServing();
    handOver({doc});
    ASSERT_TRUE(program->waitForError("shown Small.RezI", hang::kLimitMs))
        << program->errors().data();
    ASSERT_TRUE(settleUntilActive(*program, "Small.RezI")) << program->errors().data();
    program->tell("minimize");
    settle(*program);
    ASSERT_EQ(lastReport(*program, "minimized"), "Small.RezI") << program->errors().data();
    handOver({doc});
    EXPECT_TRUE(settleUntilActive(*program, "Small.RezI")) << program->errors().data();
    EXPECT_EQ(lastReport(*program, "minimized"), "(none)") << program->errors().data();
    EXPECT_EQ(lastReport(*program, "front"), "Small.RezI");
    EXPECT_EQ(count(*program, "read begins " + doc.toUtf8()), 1) << program->errors().data();
    program->send(SIGTERM);
    EXPECT_TRUE(program->endsCleanly(hang::kLimitMs)) << program->errors().data();
}

// A document given at start-up: while its read is held at its first step, a window is on
// screen, "Untitled 1" naming the file in its title bar; the document shows in that same
// window once the read is whole. A file that turns out not to be a document leaves
// "Untitled 1" as it was, with the reason told over it.
TEST_F(OpenDocumentsProgramTest, AWindowIsShownAtOnceForADocumentGivenAtStartUp) {
    const QString doc = document(QStringLiteral("Heavy"));
    holdReads();
    auto program = start({doc});
    ASSERT_TRUE(program->started());
    ASSERT_TRUE(program->waitForError("step 1\n", hang::kLimitMs)) << program->errors().data();
    ASSERT_TRUE(program->waitForError("shown Untitled 1", hang::kLimitMs))
        << program->errors().data();
    settle(*program);
    EXPECT_EQ(lastReport(*program, "front"), "Untitled 1");
    EXPECT_EQ(lastReport(*program, "caption"),
              "Untitled 1 \u2013 Reading \u201CHeavy.RezI\u201D\u2026");
    EXPECT_FALSE(program->errors().contains("read ends")) << program->errors().data();
    releaseReads();
    EXPECT_TRUE(settleUntilReported(*program, "front", "Heavy.RezI")) << program->errors().data();
    EXPECT_EQ(lastReport(*program, "caption"), "Heavy.RezI");
    EXPECT_EQ(windowsShown(*program), 1) << program->errors().data();
    program->send(SIGTERM);
    EXPECT_TRUE(program->endsCleanly(hang::kLimitMs)) << program->errors().data();

    const QString broken = path(QStringLiteral("Broken.RezI"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database\n");
    }
    auto failing = start({broken});
    ASSERT_TRUE(failing->started());
    ASSERT_TRUE(failing->waitForError("window MsgWindow", hang::kLimitMs))
        << failing->errors().data();
    settle(*failing);
    EXPECT_EQ(lastReport(*failing, "front"), "Untitled 1");
    EXPECT_EQ(lastReport(*failing, "caption"), "Untitled 1");
    EXPECT_EQ(windowsShown(*failing), 1) << failing->errors().data();
    const qsizetype shownAt = failing->errors().indexOf("shown Untitled 1");
    EXPECT_LT(shownAt, failing->errors().indexOf("window MsgWindow")) << "told over the window";
    failing->send(SIGTERM);
    EXPECT_TRUE(failing->endsCleanly(hang::kLimitMs)) << failing->errors().data();
}

// A quit signal during a read stops it at its next step, and the program ends cleanly: the
// read held at a step goes no further.
TEST_F(OpenDocumentsProgramTest, AQuitSignalStopsTheReadAtItsStep) {
    const QString doc = document(QStringLiteral("Stopped"));
    holdReads();
    auto program = start({doc});
    ASSERT_TRUE(program->started());
    ASSERT_TRUE(program->waitForError("step 1\n", hang::kLimitMs)) << program->errors().data();
    ASSERT_TRUE(program->waitUntilCatching(SIGTERM, hang::kLimitMs));
    program->send(SIGTERM);
    EXPECT_TRUE(program->endsCleanly(hang::kLimitMs)) << program->errors().data();
    EXPECT_TRUE(program->errors().contains("read stopped " + doc.toUtf8()))
        << program->errors().data();
    EXPECT_FALSE(program->errors().contains("step 2\n")) << program->errors().data();
    EXPECT_FALSE(program->errors().contains("shown Damaged")) << program->errors().data();
}

// A quit signal while the engine takes a document's large log in, each of its file reads and
// writes slowed: the recovery stops, and the program ends long before the recovery would.
TEST_F(OpenDocumentsProgramTest, AQuitSignalStopsTheRecoveryOfADocumentsLog) {
    const QString doc = document(QStringLiteral("Logged"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(doc).constData(), &db), SQLITE_OK);
        int on = 0;
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &on);
        // About 3,000 pages in the log: each write of them into the file takes 30 ms below, a
        // minute and a half in all.
        for (const char* sql :
             {"pragma journal_mode = wal", "pragma wal_autocheckpoint = 0", "create table t(x)",
              "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
              "insert into t select randomblob(3500) from n"}) {
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
                << sql << sqlite3_errmsg(db);
        }
        sqlite3_close(db);
    }
    ASSERT_GT(QFileInfo(doc + QStringLiteral("-wal")).size(), 3000 * 3500);
    QProcessEnvironment env;
    env.insert(QStringLiteral("KESTRANE_TEST_IO_MS"), QStringLiteral("30"));
    auto program = start({doc}, env);
    ASSERT_TRUE(program->started());
    ASSERT_TRUE(program->waitForError("recovery writes", hang::kLimitMs))
        << program->errors().data();
    program->send(SIGTERM);
    EXPECT_TRUE(program->endsCleanly(hang::kLimitMs)) << program->errors().data();
    EXPECT_TRUE(program->errors().contains("read stopped " + doc.toUtf8()))
        << program->errors().data();
    EXPECT_FALSE(program->errors().contains("shown Damaged")) << program->errors().data();
}

// One request of thousands of paths that cannot be opened: one message, and the program
// answers the next launch while it is up.
TEST_F(OpenDocumentsProgramTest, ManyFailuresOfOneRequestAreToldInOneMessage) {
    auto program = startServing();
    QStringList missing;
    for (int i = 0; i < 3000; ++i) {
        missing << path(QStringLiteral("missing %1.RezI").arg(i));
    }
    handOver(missing);
    ASSERT_TRUE(program->waitForError("asked 3000 files could not be opened.", hang::kLimitMs))
        << program->errors().left(2000).data();
    const QString doc = document(QStringLiteral("After"));
    handOver({doc});
    ASSERT_TRUE(program->waitForError("shown After.RezI", hang::kLimitMs));
    settle(*program);
    EXPECT_EQ(program->errors().count("\nasked "), 1);
    EXPECT_FALSE(program->errors().contains("\nwindow ")) << "a notice of its own";
    program->send(SIGTERM);
    EXPECT_TRUE(program->endsCleanly(hang::kLimitMs)) << program->errors().left(2000).data();
}

// Files handed over one launch after another during a read are read one at a time, in the
// order they were asked for.
TEST_F(OpenDocumentsProgramTest, HandOversAreReadOneAtATimeInTheOrderAsked) {
    QStringList docs;
    for (int i = 1; i <= 5; ++i) {
        docs << document(QStringLiteral("Doc%1").arg(i));
    }
    holdReads();
    auto program = startServing();
    for (const QString& doc : docs) {
        handOver({doc});
    }
    releaseReads();
    ASSERT_TRUE(program->waitForError("shown Doc5", hang::kLimitMs)) << program->errors().data();
    settle(*program);
    QList<QByteArray> reads;
    QList<QByteArray> shown;
    for (const QByteArray& line : lines(*program)) {
        if (line.startsWith("read ")) {
            reads << line;
        } else if (line.startsWith("shown Doc")) {
            shown << line;
        }
    }
    QList<QByteArray> expectedReads;
    QList<QByteArray> expectedShown;
    for (int i = 0; i < docs.size(); ++i) {
        expectedReads << "read begins " + docs[i].toUtf8() << "read ends " + docs[i].toUtf8();
        expectedShown << "shown Doc" + QByteArray::number(i + 1) + ".RezI";
    }
    EXPECT_EQ(shown, expectedShown) << program->errors().data();
    EXPECT_EQ(reads, expectedReads) << program->errors().data();
    program->send(SIGTERM);
    EXPECT_TRUE(program->endsCleanly(hang::kLimitMs)) << program->errors().data();
}

// A launch with no file asks the running program for a new window, in front, and ends: one
// program, and one writer of the preferences.
TEST_F(OpenDocumentsProgramTest, ALaunchWithNoFileGetsANewWindowFromTheRunningProgram) {
    auto program = startServing();
    handOver({});
    ASSERT_TRUE(program->waitForError("shown Untitled 2", hang::kLimitMs))
        << program->errors().data();
    EXPECT_TRUE(settleUntilActive(*program, "Untitled 2")) << program->errors().data();
    EXPECT_EQ(lastReport(*program, "front"), "Untitled 2");
    EXPECT_EQ(program->process().state(), QProcess::Running);
    program->send(SIGTERM);
    EXPECT_TRUE(program->endsCleanly(hang::kLimitMs)) << program->errors().data();
}

// Two programs that cannot meet (each its own runtime folder) share one preferences file:
// each one's quit writes what it changed, over what the other wrote.
TEST_F(OpenDocumentsProgramTest, PreferencesChangedInOneProgramSurviveAnothersQuit) {
    const auto runtime = [this](const QString& name) {
        const QString folder = path(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        return env;
    };
    auto first = start({}, runtime(QStringLiteral("run1")));
    auto second = start({}, runtime(QStringLiteral("run2")));
    for (ProgramRun* program : {first.get(), second.get()}) {
        ASSERT_TRUE(program->waitForError("shown Untitled 1", hang::kLimitMs))
            << program->errors().data();
    }
    first->tell("pref Height 15");
    second->tell("pref Width 20");
    settle(*first);
    settle(*second);
    first->send(SIGTERM);
    EXPECT_TRUE(first->endsCleanly(hang::kLimitMs)) << first->errors().data();
    second->send(SIGTERM);
    EXPECT_TRUE(second->endsCleanly(hang::kLimitMs)) << second->errors().data();

    QFile prefs(path(QStringLiteral("Kestrane Prefs")));
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    const QList<QByteArray> written = prefs.readAll().split('\n');
    EXPECT_TRUE(written.contains("Height = 15")) << "the first program's change was undone";
    EXPECT_TRUE(written.contains("Width = 20"));
}

// A file handed over while its window's save question is up (the window is closing): opened
// again once the window has gone (Don't Save; it was the last window, and the program stays
// for it), or that window is brought forward when it stays (Cancel).
TEST_F(OpenDocumentsProgramTest, AFileHandedOverDuringItsWindowsCloseQuestionIsNotLost) {
    struct Case {
        QByteArray answer;
        int shown; // times its window is shown in all
    };
    for (const Case& c : {Case{"Don't Save", 2}, Case{"Cancel", 1}}) {
        SCOPED_TRACE(c.answer.toStdString());
        const QString doc = document(QStringLiteral("Closing"));
        // Handed over, not given at start-up: a start-up's document takes the first window.
        auto program = startServing();
        handOver({doc});
        ASSERT_TRUE(program->waitForError("shown Closing.RezI", hang::kLimitMs))
            << program->errors().data();
        EXPECT_TRUE(settleUntilActive(*program, "Closing.RezI")) << program->errors().data();
        program->tell("modify");
        program->tell("close-all");
        ASSERT_TRUE(program->waitForError("asked Save changes", hang::kLimitMs))
            << program->errors().data();
        handOver({doc});
        program->tell("answer " + c.answer);
        if (c.shown > 1) {
            ASSERT_TRUE(program->waitForError("read begins " + doc.toUtf8(), hang::kLimitMs))
                << program->errors().data();
        }
        EXPECT_TRUE(settleUntilActive(*program, "Closing.RezI")) << program->errors().data();
        EXPECT_EQ(count(*program, "shown Closing.RezI"), c.shown) << program->errors().data();
        EXPECT_EQ(lastReport(*program, "front"), "Closing.RezI");
        EXPECT_EQ(program->process().state(), QProcess::Running);
        program->send(SIGTERM);
        EXPECT_TRUE(program->endsCleanly(hang::kLimitMs)) << program->errors().data();
    }
}

// A read that fails after the last window has closed: the failure is told over a new window,
// and the program runs on, rather than ending without a word.
TEST_F(OpenDocumentsProgramTest, AFailureOfAReadWhoseWindowHasGoneIsShown) {
    const QString doc = document(QStringLiteral("Damaged"));
    docs::runSql(doc, {"drop table fullwordlist"});
    holdReads();
    auto program = startServing();
    handOver({doc});
    ASSERT_TRUE(program->waitForError("read begins " + doc.toUtf8(), hang::kLimitMs));
    program->tell("close-all");
    settle(*program);
    ASSERT_EQ(lastReport(*program, "front"), "(none)") << program->errors().data();
    releaseReads();
    ASSERT_TRUE(program->waitForError("shown Untitled 2", hang::kLimitMs))
        << program->errors().data();
    ASSERT_TRUE(program->waitForError("window MsgWindow", hang::kLimitMs))
        << program->errors().data();
    EXPECT_FALSE(program->errors().contains("shown Damaged")) << program->errors().data();
    EXPECT_GT(program->errors().indexOf("window MsgWindow"),
              program->errors().indexOf("shown Untitled 2"))
        << "the notice came before its window";
    settle(*program);
    EXPECT_EQ(program->process().state(), QProcess::Running);
    program->send(SIGTERM);
    EXPECT_TRUE(program->endsCleanly(hang::kLimitMs)) << program->errors().data();
}
