// The program, run as a process, on documents whose engine work never ends by itself (b-trees
// that repeat a page, with the engine's budget lifted by a test hook): a quit signal ends it
// while a read, a log's recovery or a Save As's take-in of the earlier file's log is deep in
// the engine, inside one long engine step.

#include "ProgramRun.h"
#include "files/BTreeDag.h"
#include "files/DocumentTestSupport.h"
#include "files/PuzzleDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <memory>

namespace {

QString fixture(const char* name) {
    return QStringLiteral(KESTRANE_TEST_FIXTURES "/") + QString::fromLatin1(name);
}

// The processor time the process has used so far, in clock ticks.
long long processorTicks(ProgramRun& program) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(program.process().processId()));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.readAll();
    // The fields after the name, which ends at the last ')': utime and stime are 14 and 15.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

class HostileDocumentsProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(config_.isValid()); }

    QString path(const QString& name) const { return QDir(config_.path()).filePath(name); }

    // The program with probes, the engine's budget lifted.
    std::unique_ptr<ProgramRun> start(const QStringList& files,
                                      QProcessEnvironment env = {}) const {
        env.insert(QStringLiteral("KESTRANE_TEST_UNBOUNDED"), QStringLiteral("1"));
        return std::make_unique<ProgramRun>(config_.path(), std::function<void()>{}, files,
                                            QStringLiteral(KESTRANE_TEST_PROGRAM), env);
    }

    // Asks for the front window until it is the one titled so; false when it never is.
    static bool frontBecomes(ProgramRun& program, const QByteArray& title) {
        const QDeadlineTimer deadline(hang::kLimitMs);
        while (!deadline.hasExpired() && program.process().state() == QProcess::Running) {
            const qsizetype before = program.errors().count("\nfront ");
            program.tell("front");
            while (program.errors().count("\nfront ") == before && !deadline.hasExpired()) {
                program.process().waitForReadyRead(100);
            }
            if (program.errors().contains("\nfront " + title + "\n")) {
                return true;
            }
        }
        return false;
    }

    // Waits until the program has spent a second of processor time since now: busy in the
    // engine's endless walk, whatever the machine's load.
    static bool busyForASecond(ProgramRun& program) {
        const long long from = processorTicks(program);
        const long long second = ::sysconf(_SC_CLK_TCK);
        const QDeadlineTimer deadline(hang::kLimitMs);
        while (processorTicks(program) - from < second) {
            if (deadline.hasExpired() || program.process().state() != QProcess::Running) {
                return false;
            }
            QThread::msleep(20);
        }
        return true;
    }

    QTemporaryDir config_;
};

} // namespace

// SIGTERM while each of the two endless reads walks its repeated table (the count of the
// table, the table's rows): the read stops and the program ends. (A repeated schema is cut off
// within its small share of the steps, whatever the budget: its read ends on its own.)
TEST_F(HostileDocumentsProgramTest, AQuitSignalEndsTheProgramDuringAnEndlessRead) {
    const QString count = path(QStringLiteral("count.RezI"));
    ASSERT_TRUE(QFile::copy(fixture("rezi-dag-count-fullwordlist.RezI"), count));
    const QString words = path(QStringLiteral("words.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(docs::sampleDocument(), words).saved);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(words).constData(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "select rootpage from sqlite_master where name = 'wordlist'", -1,
                           &stmt, nullptr);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        const int root = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        docs::writeBytes(words, btree_dag::withTableDag(docs::fileBytes(words), root, 4));
    }
    for (const QString& file : {count, words}) {
        SCOPED_TRACE(file.toStdString());
        auto program = start({file});
        ASSERT_TRUE(program->started());
        ASSERT_TRUE(program->waitForError("read begins", hang::kLimitMs))
            << program->errors().data();
        ASSERT_TRUE(busyForASecond(*program)) << program->errors().data();
        ASSERT_TRUE(program->waitUntilCatching(SIGTERM, hang::kLimitMs));
        program->send(SIGTERM);
        EXPECT_TRUE(program->endsCleanly(hang::kLimitMs)) << program->errors().data();
        EXPECT_TRUE(program->errors().contains("read stopped " + file.toUtf8()))
            << program->errors().data();
        EXPECT_FALSE(program->errors().contains("read ends")) << program->errors().data();
    }
}

// SIGTERM while Save As over a document with a large write-ahead log takes the log into it, on
// the main thread, each write of the engine slowed (the whole take-in would take longer than
// the hang limit): the take-in stops, no failure is shown, the program ends, and the earlier
// document keeps its log.
TEST_F(HostileDocumentsProgramTest, AQuitSignalEndsTheProgramDuringASavesTakeIn) {
    const QString ready = path(QStringLiteral("ready.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(docs::sampleDocument(), ready).saved);
    const QString logged = path(QStringLiteral("logged.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(docs::sampleDocument(), logged).saved);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(logged).constData(), &db), SQLITE_OK);
        int on = 0;
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &on);
        // About 5,000 pages in the log: each write of them into the file takes 30 ms below,
        // two and a half minutes in all.
        for (const char* sql :
             {"pragma journal_mode = wal", "pragma wal_autocheckpoint = 0", "create table t(x)",
              "with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
              "insert into t select randomblob(3500) from n"}) {
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
                << sql << sqlite3_errmsg(db);
        }
        sqlite3_close(db);
    }
    const QByteArray log = docs::fileBytes(logged + "-wal");
    ASSERT_GT(log.size(), 5000 * 3500);
    QProcessEnvironment env;
    env.insert(QStringLiteral("KESTRANE_TEST_SAVE_AS"), logged);
    env.insert(QStringLiteral("KESTRANE_TEST_IO_MS"), QStringLiteral("30"));
    auto program = start({ready}, env);
    ASSERT_TRUE(program->started());
    // A start-up's document takes the window shown while it is read.
    ASSERT_TRUE(frontBecomes(*program, "ready.RezI")) << program->errors().data();
    program->tell("save-as");
    // The first write into a database file: the new file's, then the take-in's, each slowed.
    ASSERT_TRUE(program->waitForError("recovery writes", hang::kLimitMs))
        << program->errors().data();
    ASSERT_TRUE(program->waitUntilCatching(SIGTERM, hang::kLimitMs));
    program->send(SIGTERM);
    EXPECT_TRUE(program->endsCleanly(hang::kLimitMs)) << program->errors().data();
    EXPECT_FALSE(program->errors().contains("asked")) << program->errors().data();
    EXPECT_EQ(docs::fileBytes(logged + "-wal"), log) << "the log was not taken in";
}
