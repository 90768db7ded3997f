// Documents whose b-trees are DAGs (an interior page naming one child again and again, a few
// levels deep) and logs that are no regular files: every engine connection to such a file (the
// read, the recovery of its log, the take-in of its log before a save) ends within its budget
// or at a stop, inside a single long engine step too, and nothing opens a FIFO.

#include "BTreeDag.h"
#include "DocumentTestSupport.h"

#include "files/PuzzleDatabase.h"
#include "files/PuzzleDatabaseColumns.h"
#include "files/Sqlite.h"
#include "support/BoundedRun.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <stop_token>
#include <thread>
#include <vector>

using namespace docs;

namespace {

const std::u32string kAllowedFill = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::int64_t kNoStepLimit = std::int64_t{1} << 50;
constexpr std::chrono::hours kNoTimeLimit(24);

QString fixture(const char* name) {
    return QStringLiteral(KESTRANE_TEST_FIXTURES "/") + QString::fromLatin1(name);
}

// The root page of a table of the database file at path.
qsizetype rootPageOf(const QString& path, const char* table) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "select rootpage from sqlite_master where name = ?1", -1, &stmt,
                       nullptr);
    sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
    const qsizetype root = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return root;
}

class HostileBTreeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    // The three hostile documents, each made in the folder; their names.
    QString countDag() const {
        const QString file = path(QStringLiteral("count.RezI"));
        EXPECT_TRUE(QFile::copy(fixture("rezi-dag-count-fullwordlist.RezI"), file));
        return file;
    }
    QString schemaDagWithLog() const {
        const QString file = path(QStringLiteral("schema.RezI"));
        EXPECT_TRUE(QFile::copy(fixture("rezi-dag-schema-wal.RezI"), file));
        EXPECT_TRUE(QFile::copy(fixture("rezi-dag-schema-wal.RezI-wal"), file + "-wal"));
        return file;
    }
    QString wordlistDag() const {
        const QString file = path(QStringLiteral("wordlist.RezI"));
        EXPECT_TRUE(PuzzleDatabase::write(sampleDocument(), file).saved);
        const qsizetype root = rootPageOf(file, "wordlist");
        EXPECT_GT(root, 1);
        writeBytes(file, btree_dag::withTableDag(fileBytes(file), root, 4));
        return file;
    }

    QTemporaryDir folder_;
};

// How an engine call on a hostile file ended.
enum class Ended { Finished, WorkSpent, Interrupted, OtherFailure };

Ended endOf(const std::function<void()>& work) {
    try {
        work();
        return Ended::Finished;
    } catch (const sqlite::WorkSpent&) {
        return Ended::WorkSpent;
    } catch (const sqlite::SqliteError& e) {
        return (e.code() & 0xFF) == SQLITE_INTERRUPT ? Ended::Interrupted : Ended::OtherFailure;
    }
}

// A stop asked for from another thread a little after the work began (whenever it comes, the
// work must end with it).
class StopSoon {
public:
    StopSoon()
        : thread_([this] {
              std::this_thread::sleep_for(std::chrono::milliseconds(200));
              source_.request_stop();
          }) {}
    std::stop_token token() const { return source_.get_token(); }

private:
    std::stop_source source_;
    std::jthread thread_;
};

} // namespace

// The engine's own count(*) of a table whose b-tree repeats a page walks it inside one step
// that reports nothing: it ends once the processor time is spent, with WorkSpent, or at a stop,
// however many steps it may still take, whether the file is read in memory or in place. A child
// process bounds each run: a walk that nothing stops takes hours.
TEST_F(HostileBTreeTest, AWalkOfARepeatedTreeInsideOneStepEndsAtItsBudgetOrAStop) {
    const QString file = countDag();
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "read in place" : "read in memory");
        const auto countAll = [&file, inPlace](const sqlite::Limits& limits) {
            return static_cast<int>(endOf([&] {
                sqlite::Db db =
                    inPlace ? sqlite::Db::openUntrusted(framework::openRegularFile(file, 64 << 20),
                                                        64 << 20, limits)
                            : sqlite::Db::openUntrusted(fileBytes(file), 64 << 20, limits);
                sqlite::Statement count = db.prepare("select count(*) from fullwordlist");
                count.step();
            }));
        };
        const BoundedRun spent = runBounded([&countAll] {
            return countAll({kNoStepLimit, std::chrono::milliseconds(300), {}});
        });
        ASSERT_TRUE(spent.finished) << "HANG: the processor-time budget did not stop the walk";
        EXPECT_EQ(spent.answer, static_cast<int>(Ended::WorkSpent));

        const BoundedRun stopped = runBounded([&countAll] {
            const StopSoon stop;
            return countAll({kNoStepLimit, kNoTimeLimit, stop.token()});
        });
        ASSERT_TRUE(stopped.finished) << "HANG: the stop did not end the walk";
        EXPECT_EQ(stopped.answer, static_cast<int>(Ended::Interrupted));
    }
}

// A schema whose b-tree repeats a page is cut off within the small share of steps a schema may
// take, however large the budget, by each of the three connections (the read of the main file
// alone, the recovery of its log, the take-in of its log): parsing its entries at the rate the
// whole budget allows would take hours.
TEST_F(HostileBTreeTest, ARepeatedSchemaIsCutOffWithinItsShareOfTheSteps) {
    const QString schema = schemaDagWithLog();
    const QByteArray bytes = fileBytes(schema);
    const QString copy = path(QStringLiteral("copy.RezI"));
    // The file and its log, copied afresh for each run.
    const auto freshCopy = [&] {
        QFile::remove(copy);
        QFile::remove(copy + "-wal");
        QFile::copy(schema, copy);
        QFile::copy(schema + "-wal", copy + "-wal");
        return copy;
    };
    const sqlite::Limits unlimited{kNoStepLimit, kNoTimeLimit, {}};
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Case> cases{
        {"read", [&] { sqlite::Db::openUntrusted(bytes, 64 << 20, unlimited); }},
        {"recovery", [&] { sqlite::Db::recoverInFolder(freshCopy(), unlimited); }},
        {"take-in", [&] { sqlite::Db::takeLogsIn(freshCopy(), unlimited); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoundedRun run = runBounded([&c] { return static_cast<int>(endOf(c.run)); });
        ASSERT_TRUE(run.finished) << "HANG: the whole schema is parsed";
        EXPECT_EQ(run.answer, static_cast<int>(Ended::WorkSpent));
    }
}

// Read as documents, the three are refused as too large or too complex by the read's own budget
// of engine steps alone: no statement of the read walks a whole table in one step.
TEST_F(HostileBTreeTest, DocumentsWithRepeatedTreesAreRefusedAsTooComplex) {
    for (const QString& file : {countDag(), schemaDagWithLog(), wordlistDag()}) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray before = fileBytes(file);
        const BoundedRun run = runBounded([&file] {
            const PuzzleDatabase::ScopedReadBudget budget(PuzzleDatabase::kWorkBudget,
                                                          kNoTimeLimit);
            const LoadedDocument loaded =
                PuzzleDatabase::read(file, PuzzleDocument(), kAllowedFill);
            const QString expected = OpenTexts::kCannotOpen.arg(
                QFileInfo(file).fileName(), OpenTexts::reason(ReadFailure::TooComplex));
            return loaded.outcome == LoadOutcome::Unreadable &&
                           loaded.failure == ReadFailure::TooComplex && loaded.message() == expected
                       ? 1
                       : 0;
        });
        ASSERT_TRUE(run.finished) << "HANG: still reading";
        EXPECT_EQ(run.answer, 1) << "refused as too complex";
        EXPECT_EQ(fileBytes(file), before) << "the file is only read";
    }
}

// Save As over the document whose schema repeats a page, with its log beside it: taking the log
// in first spends its budget, so the save fails with the reason and the earlier file and its
// log stay as they were.
TEST_F(HostileBTreeTest, ASaveOverADocumentWithARepeatedSchemaFailsWithItsReason) {
    const QString file = schemaDagWithLog();
    const QByteArray before = fileBytes(file);
    const QByteArray log = fileBytes(file + "-wal");
    const BoundedRun run = runBounded([&file] {
        const PuzzleDatabase::ScopedReadBudget budget(PuzzleDatabase::kWorkBudget, kNoTimeLimit);
        const PuzzleDatabase::SaveResult result = PuzzleDatabase::write(sampleDocument(), file);
        return !result.saved && result.message == QStringLiteral("A file error ocurred") &&
                       result.detail ==
                           QStringLiteral("\"schema.RezI\" could not be written: The earlier "
                                          "file and its database log are too large or too "
                                          "complex to read.")
                   ? 1
                   : 0;
    });
    ASSERT_TRUE(run.finished) << "HANG: still taking the log in";
    EXPECT_EQ(run.answer, 1);
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(fileBytes(file + "-wal"), log);
    QStringList left = folderEntries(folder_.path());
    left.removeAll(QStringLiteral("schema.RezI-shm")); // the engine's, as any engine leaves it
    EXPECT_EQ(left, (QStringList{"schema.RezI", "schema.RezI-wal"})) << "no new file left";
}

// A log beside the earlier document that is a FIFO (opening it would wait for a writer that
// never comes): the save fails at once with the reason, and the document and the FIFO stay.
TEST_F(HostileBTreeTest, ASaveBesideALogThatIsAFifoFailsWithTheReason) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        const QString file = path(QStringLiteral("doc.RezI"));
        QFile::remove(file);
        ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), file).saved);
        const QByteArray before = fileBytes(file);
        const QString log = file + QString::fromLatin1(suffix);
        ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
        PuzzleDocument next = sampleDocument();
        next.EditHeader = QStringLiteral("the new document");
        const BoundedRun run = runBounded([&] {
            const PuzzleDatabase::SaveResult result = PuzzleDatabase::write(next, file);
            return !result.saved &&
                           result.detail ==
                               QStringLiteral("\"doc.RezI\" could not be written: The database "
                                              "log \"doc.RezI%1\" beside the earlier file is not "
                                              "a regular file.")
                                   .arg(QString::fromLatin1(suffix))
                       ? 1
                       : 0;
        });
        ASSERT_TRUE(run.finished) << "HANG: the save opened the FIFO";
        EXPECT_EQ(run.answer, 1);
        EXPECT_EQ(fileBytes(file), before);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
        ASSERT_TRUE(QFile::remove(log));
    }
}
