// Documents among the logs other programs' database engines keep beside a file: a save leaves
// none that would play into the new file, and a read sees what an engine opening the file sees.

#include "DocumentTestSupport.h"
#include "EngineFileCalls.h"

#include "files/PuzzleDatabase.h"
#include "framework/FileIO.h"
#include "support/SmallDisk.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace docs;

namespace {

const std::u32string kAllowedFill = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const QStringList kLogSuffixes{"-wal", "-shm", "-journal"};

// A connection of the engine itself, as another program holds one.
class Engine {
public:
    explicit Engine(const QString& path) {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        EXPECT_EQ(rc, SQLITE_OK) << path.toStdString();
    }
    ~Engine() { close(); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void exec(const std::string& sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
        const std::string why = message != nullptr ? message : "";
        sqlite3_free(message);
        ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << why;
    }
    // The first column of each row of a query, as text.
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            return {"prepare failed: " + std::string(sqlite3_errmsg(db_))};
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            out.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
        if (rc != SQLITE_DONE) {
            out.push_back("step failed: " + std::string(sqlite3_errmsg(db_)));
        }
        sqlite3_finalize(stmt);
        return out;
    }
    // Closed as a program leaves it: its write-ahead log not taken into the file.
    void leaveLog() {
        int on = 0;
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &on);
    }
    void close() {
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// The sample document with a full list long enough to take many pages of the file.
PuzzleDocument longDocument(int words = 1500) {
    PuzzleDocument doc = sampleDocument();
    for (int i = 0; i < words; ++i) {
        doc.fullWordList.Add(QStringLiteral("word%1").arg(i, 4, 10, QLatin1Char('0')),
                             QStringLiteral("clue number %1").arg(i));
    }
    doc.fullWordList.CleanAlpha();
    return doc;
}

// The journal with a record at its end naming file as its transaction's super-journal.
QByteArray namingSuperJournal(QByteArray journal, const QString& file) {
    const QByteArray name = QFile::encodeName(file);
    journal.append(QByteArray((512 - journal.size() % 512) % 512, '\0'));
    const auto be32 = [&journal](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            journal.append(static_cast<char>((v >> shift) & 0xFF));
        }
    };
    std::uint32_t sum = 0;
    for (const char c : name) {
        sum += static_cast<unsigned char>(c);
    }
    be32((0x40000000U / 4096U) + 1U); // the page number the record stands in for
    journal.append(name);
    be32(static_cast<std::uint32_t>(name.size()));
    be32(sum);
    journal.append(QByteArray::fromHex("d9d505f920a163d7"));
    return journal;
}

struct EarlierDocument;

class DatabaseLogsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    static LoadedDocument open(const QString& file) {
        return PuzzleDatabase::read(file, PuzzleDocument(), kAllowedFill);
    }

    // A database of another program at path, as that program left it when it stopped: with
    // its engine's log (suffix) beside it, holding changes the file itself does not.
    void otherProgramsFile(const QString& at, const QString& suffix) {
        const QString work = path(QStringLiteral("work.db"));
        Engine engine(work);
        if (suffix == QStringLiteral("-wal")) {
            engine.exec("pragma journal_mode = wal");
            engine.exec("pragma wal_autocheckpoint = 0");
        }
        engine.exec("create table t(x)");
        engine.exec("begin");
        for (int i = 0; i < 300; ++i) {
            engine.exec("insert into t values (randomblob(1000))");
        }
        engine.exec("commit");
        if (suffix == QStringLiteral("-journal")) {
            // A transaction under way, part of it already in the file: a hot journal.
            engine.exec("pragma cache_size = 5");
            engine.exec("begin");
            engine.exec("update t set x = randomblob(1000)");
        }
        // Copied while the engine holds them, as a crash leaves them.
        writeBytes(at, fileBytes(work));
        writeBytes(at + suffix, fileBytes(work + suffix));
        if (suffix == QStringLiteral("-wal")) {
            writeBytes(at + QStringLiteral("-shm"), fileBytes(work + QStringLiteral("-shm")));
        }
        engine.close();
        for (const QString& s : QStringList{QString()} + kLogSuffixes) {
            QFile::remove(work + s);
        }
        ASSERT_GT(QFileInfo(at + suffix).size(), 0);
    }

    void cutOffAnywhere(const EarlierDocument& earlier);

    QTemporaryDir folder_;
};

} // namespace

// Another program's engine, opening a file with a log beside it, plays the log into the file:
// a saved document that kept a stale log beside it would be ruined the next time it is opened.
TEST_F(DatabaseLogsTest, ASaveRemovesTheLogsOfTheFileItReplaces) {
    const PuzzleDocument doc = longDocument();
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-journal")}) {
        SCOPED_TRACE(suffix.toStdString());
        const QString file = path(QStringLiteral("doc") + suffix + QStringLiteral(".RezI"));
        otherProgramsFile(file, suffix);

        const PuzzleDatabase::SaveResult saved = PuzzleDatabase::write(doc, file);
        ASSERT_TRUE(saved.saved) << saved.detail.toStdString();
        for (const QString& s : kLogSuffixes) {
            EXPECT_FALSE(QFileInfo::exists(file + s)) << s.toStdString();
        }

        // What any engine makes of the file now.
        {
            Engine engine(file);
            EXPECT_EQ(engine.column("pragma integrity_check"), std::vector<std::string>{"ok"});
            EXPECT_EQ(engine.column("select count(*) from fullwordlist"),
                      std::vector<std::string>{std::to_string(doc.fullWordList.GetNumber())});
        }
        const LoadedDocument loaded = open(file);
        EXPECT_EQ(loaded.outcome, LoadOutcome::Loaded) << loaded.message().toStdString();
        if (loaded.outcome == LoadOutcome::Loaded) {
            expectSameStoredDocument(doc, loaded.document);
        }
    }
}

// A document another program changed in write-ahead-log mode: the changes it committed are in
// the log, not yet in the file, and they are part of the document.
TEST_F(DatabaseLogsTest, AWriteAheadLogsCommittedChangesAreRead) {
    const QString file = path(QStringLiteral("logged.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), file).saved);
    {
        Engine engine(file);
        engine.exec("pragma journal_mode = wal");
        engine.exec("pragma wal_autocheckpoint = 0");
        engine.exec("update grid set editHeader = 'newer'");
        engine.exec("insert into fullwordlist values ('zebra', 'striped')");
        engine.leaveLog();
    }
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
    const QStringList before = folderEntries(folder_.path());
    std::vector<QByteArray> contents;
    for (const QString& name : before) {
        contents.push_back(fileBytes(path(name)));
    }

    const LoadedDocument loaded = open(file);
    ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded) << loaded.message().toStdString();
    EXPECT_EQ(loaded.document.EditHeader, QStringLiteral("newer"));
    const int zebra = loaded.document.fullWordList.indexOfKey(QStringLiteral("zebra"));
    ASSERT_GE(zebra, 0);
    EXPECT_EQ(loaded.document.fullWordList.GetClue(zebra), QStringLiteral("striped"));
    EXPECT_TRUE(loaded.document.puzzleValid());

    // The file and its logs are only read.
    EXPECT_EQ(folderEntries(folder_.path()), before);
    for (qsizetype i = 0; i < before.size(); ++i) {
        EXPECT_EQ(fileBytes(path(before.at(i))), contents.at(static_cast<std::size_t>(i)))
            << before.at(i).toStdString();
    }

    // Beside it, what is no log leaves the document as its file holds it; nothing waits on it.
    const QString plain = path(QStringLiteral("plain.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), plain).saved);
    const QString wal = plain + QStringLiteral("-wal");
    const std::vector<std::pair<const char*, std::function<void()>>> notLogs = {
        {"an empty log", [&] { writeBytes(wal, QByteArray()); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(wal).constData(), 0600), 0); }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(wal)); }},
        {"no log at all", [&] { writeBytes(wal, QByteArray(4096, '\x5A')); }},
    };
    for (const auto& [name, make] : notLogs) {
        SCOPED_TRACE(name);
        QFile::remove(wal);
        QDir().rmdir(wal);
        make();
        const LoadedDocument read = open(plain);
        ASSERT_EQ(read.outcome, LoadOutcome::Loaded) << read.message().toStdString();
        EXPECT_EQ(read.document.EditHeader, sampleDocument().EditHeader);
    }
}

// A document whose last change was cut off part way: the journal beside it holds what the
// changed pages held before, and the document is what it was before that change.
TEST_F(DatabaseLogsTest, AHotJournalIsRolledBackAndNamesNoFileToRemove) {
    const PuzzleDocument doc = longDocument();
    const QString saved = path(QStringLiteral("saved.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(doc, saved).saved);
    const QString cut = path(QStringLiteral("cut.RezI"));
    const QString journal = cut + QStringLiteral("-journal");
    {
        Engine engine(saved);
        engine.exec("pragma cache_size = 5");
        engine.exec("begin");
        engine.exec("update fullwordlist set clue = 'changed'");
        writeBytes(cut, fileBytes(saved));
        writeBytes(journal, fileBytes(saved + QStringLiteral("-journal")));
        engine.exec("rollback");
    }
    ASSERT_NE(fileBytes(cut), fileBytes(saved)) << "part of the change is in the file";
    const QByteArray cutBytes = fileBytes(cut);
    const QByteArray journalBytes = fileBytes(journal);

    const LoadedDocument loaded = open(cut);
    ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded) << loaded.message().toStdString();
    expectSameStoredDocument(doc, loaded.document);
    EXPECT_EQ(fileBytes(cut), cutBytes) << "only read";
    EXPECT_EQ(fileBytes(journal), journalBytes) << "only read";

    // A journal may name another file as its transaction's super-journal, which an engine
    // rolling it back removes. The file it names here is left alone.
    const QString victim = path(QStringLiteral("victim.txt"));
    writeBytes(victim, QByteArray("precious\n"));
    const QByteArray super = namingSuperJournal(journalBytes, victim);
    writeBytes(journal, super);

    const LoadedDocument named = open(cut);
    EXPECT_TRUE(named.outcome == LoadOutcome::Loaded || named.outcome == LoadOutcome::Unreadable);
    EXPECT_EQ(fileBytes(victim), QByteArray("precious\n"));
    EXPECT_EQ(fileBytes(journal), super) << "only read";
}

namespace {

// The earlier document at a name, as another program's engine left it: its files (the name's
// own and what is beside it, by suffix), and what the name must open as.
struct EarlierDocument {
    const char* name;
    std::vector<std::pair<QString, QByteArray>> files;
    std::function<void(const PuzzleDocument&)> expectOpened;
    QString header; // the editHeader it opens with

    void putAt(const QString& file) const {
        for (const auto& [suffix, bytes] : files) {
            writeBytes(file + suffix, bytes);
        }
    }
};

// Changed in write-ahead-log mode, the committed changes still in the log beside it.
EarlierDocument withStaleLog(const QString& file, int words = 1500) {
    EarlierDocument earlier{"beside a stale write-ahead log", {}, {}, "changed in its log"};
    EXPECT_TRUE(PuzzleDatabase::write(longDocument(words), file).saved);
    {
        Engine engine(file);
        engine.exec("pragma journal_mode = wal");
        engine.exec("pragma wal_autocheckpoint = 0");
        engine.exec("update grid set editHeader = 'changed in its log'");
        engine.exec("insert into fullwordlist values ('zebra', 'striped')");
        engine.leaveLog();
    }
    EXPECT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        earlier.files.emplace_back(suffix, fileBytes(file + suffix));
    }
    earlier.expectOpened = [words](const PuzzleDocument& d) {
        EXPECT_EQ(d.EditHeader, QStringLiteral("changed in its log"));
        const int zebra = d.fullWordList.indexOfKey(QStringLiteral("zebra"));
        ASSERT_GE(zebra, 0) << "the log's changes are lost";
        EXPECT_EQ(d.fullWordList.GetClue(zebra), QStringLiteral("striped"));
        EXPECT_EQ(d.fullWordList.GetNumber(), longDocument(words).fullWordList.GetNumber() + 1);
    };
    return earlier;
}

// Cut off part way through a change: part of it in the file, a hot journal beside it.
EarlierDocument withHotJournal(const QString& file, int words = 1500) {
    const PuzzleDocument doc = longDocument(words);
    EarlierDocument earlier{"beside a hot journal", {}, {}, doc.EditHeader};
    const QString work = file + QStringLiteral(".work");
    EXPECT_TRUE(PuzzleDatabase::write(doc, work).saved);
    {
        Engine engine(work);
        engine.exec("pragma cache_size = 5");
        engine.exec("begin");
        engine.exec("update fullwordlist set clue = 'changed'");
        engine.exec("update grid set editHeader = 'never committed'");
        earlier.files.emplace_back(QString(), fileBytes(work));
        earlier.files.emplace_back(QStringLiteral("-journal"),
                                   fileBytes(work + QStringLiteral("-journal")));
        engine.exec("rollback");
    }
    EXPECT_NE(earlier.files.front().second, fileBytes(work)) << "part of the change is in it";
    QFile::remove(work);
    earlier.putAt(file);
    earlier.expectOpened = [doc](const PuzzleDocument& d) { expectSameStoredDocument(doc, d); };
    return earlier;
}

// Where a save is cut off: at the n-th call it makes that changes a file (the engine's, on the
// new file and on the earlier one, and the writer's own), the process is killed before the
// call, or the call fails.
enum class Cut { Kill, Fail };
enum class SaveEnd { Killed, Saved, Failed, PastTheLastCall };

SaveEnd saveCutAt(const PuzzleDocument& doc, const QString& file, int n, Cut cut) {
    const pid_t child = ::fork();
    if (child == 0) {
        int calls = 0;
        // Whether this call is the one to fail; the one to kill never returns.
        const auto cutHere = [&calls, n, cut] {
            if (++calls != n) {
                return false;
            }
            if (cut == Cut::Kill) {
                ::raise(SIGKILL);
            }
            return true;
        };
        const auto fail = [](int error) {
            errno = error;
            return -1;
        };
        framework::FileSystemCalls system;
        system.write = [&](int fd, const void* buffer, std::size_t count) -> ssize_t {
            return cutHere() ? fail(EIO) : ::write(fd, buffer, count);
        };
        system.fsync = [&](int fd) { return cutHere() ? fail(EIO) : ::fsync(fd); };
        system.close = [&](int fd) {
            const bool failed = cutHere();
            const int rc = ::close(fd);
            return failed ? fail(EIO) : rc;
        };
        system.rename = [&](const char* from, const char* to) {
            return cutHere() ? fail(EIO) : ::rename(from, to);
        };
        system.unlink = [&](const char* name) { return cutHere() ? fail(EACCES) : ::unlink(name); };
        system.syncFolder = [&](int fd) { return cutHere() ? fail(EIO) : ::fsync(fd); };
        const framework::ScopedFileSystemCalls calls1(system);
        const EngineFileCalls engine([&](EngineFileCalls::Call, const char*) {
            return cutHere() ? SQLITE_IOERR : SQLITE_OK;
        });
        const bool saved = PuzzleDatabase::write(doc, file).saved;
        ::_exit(calls < n ? 3 : saved ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "no child";
        return SaveEnd::Failed;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        return SaveEnd::Killed;
    }
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    switch (WEXITSTATUS(status)) {
    case 0:
        return SaveEnd::Saved;
    case 3:
        return SaveEnd::PastTheLastCall;
    default:
        return SaveEnd::Failed;
    }
}

} // namespace

// A save over a document beside another program's log, cut off at every call it makes that
// changes a file (killed, or the call failing): the name opens each time as the earlier
// document, with what its log holds, or as the new one, and any engine finds the file whole.
// A killed save opens as the new document only from some call on; a failed one only when it
// said it saved.
void DatabaseLogsTest::cutOffAnywhere(const EarlierDocument& earlier) {
    PuzzleDocument next = sampleDocument();
    next.EditHeader = QStringLiteral("the new document");
    const QString file = path(QStringLiteral("doc.RezI"));
    const QString scratch = path(QStringLiteral("scratch"));
    const auto clear = [this] {
        for (const QString& name : folderEntries(folder_.path())) {
            QFile::remove(path(name));
        }
    };
    for (const Cut cut : {Cut::Kill, Cut::Fail}) {
        const char* cutName = cut == Cut::Kill ? "killed" : "failed";
        int openedNew = 0;
        int calls = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(earlier.name) + ", " + cutName + " at call " +
                         std::to_string(n));
            clear();
            earlier.putAt(file);
            const SaveEnd end = saveCutAt(next, file, n, cut);
            const LoadedDocument loaded = open(file);
            ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded) << loaded.message().toStdString();
            const bool isNew = loaded.document.EditHeader == next.EditHeader;
            if (isNew) {
                expectSameStoredDocument(next, loaded.document);
            } else {
                earlier.expectOpened(loaded.document);
            }
            // What another program's engine makes of the name and what is beside it.
            QDir(scratch).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(scratch));
            for (const QString& suffix : QStringList{QString()} + kLogSuffixes) {
                if (QFileInfo::exists(file + suffix)) {
                    writeBytes(scratch + QStringLiteral("/doc") + suffix, fileBytes(file + suffix));
                }
            }
            {
                Engine engine(scratch + QStringLiteral("/doc"));
                EXPECT_EQ(engine.column("pragma integrity_check"), std::vector<std::string>{"ok"});
                EXPECT_EQ(engine.column("select editHeader from grid"),
                          std::vector<std::string>{
                              (isNew ? next.EditHeader : earlier.header).toStdString()});
            }
            if (end == SaveEnd::PastTheLastCall) {
                EXPECT_TRUE(isNew) << "saved whole";
                calls = n - 1;
                break;
            }
            if (cut == Cut::Kill) {
                EXPECT_EQ(end, SaveEnd::Killed);
                EXPECT_TRUE(isNew || openedNew == 0) << "back to the earlier document";
                openedNew += isNew ? 1 : 0;
            } else {
                EXPECT_EQ(isNew, end == SaveEnd::Saved)
                    << "said it saved: " << (end == SaveEnd::Saved);
                QStringList left = folderEntries(folder_.path());
                left.removeIf([](const QString& name) { return !name.startsWith(u'.'); });
                EXPECT_EQ(left, QStringList()) << "a failed save leaves no new file";
            }
        }
        SCOPED_TRACE(std::string(earlier.name) + ", " + cutName);
        // The earlier document's log takes calls of its own to take in.
        EXPECT_GT(calls, 20);
        if (cut == Cut::Kill) {
            EXPECT_GE(openedNew, 1) << "killed after the rename";
            EXPECT_LT(openedNew, calls - 10) << "killed before the rename";
        }
    }
    clear();
}

// Small documents: each save is cut off at each of some fifty calls, twice.
constexpr int kWordsToCut = 600;

TEST_F(DatabaseLogsTest, ASaveBesideAStaleLogCutOffAnywhereLeavesTheEarlierDocumentOrTheNew) {
    cutOffAnywhere(withStaleLog(path(QStringLiteral("made.RezI")), kWordsToCut));
}

TEST_F(DatabaseLogsTest, ASaveBesideAHotJournalCutOffAnywhereLeavesTheEarlierDocumentOrTheNew) {
    cutOffAnywhere(withHotJournal(path(QStringLiteral("made.RezI")), kWordsToCut));
}

// A log that cannot be taken into the earlier file, as while another program still holds the
// file: the save fails and says why, and the earlier document opens as it did. A journal
// naming another file as its super-journal takes nothing else with it.
TEST_F(DatabaseLogsTest, AnEarlierFileWhoseLogCannotBeTakenInStaysAsItOpened) {
    const QString file = path(QStringLiteral("held.RezI"));
    const EarlierDocument earlier = withStaleLog(file);
    PuzzleDocument next = sampleDocument();
    next.EditHeader = QStringLiteral("the new document");
    {
        Engine holder(file);
        holder.exec("begin immediate");
        const PuzzleDatabase::SaveResult result = PuzzleDatabase::write(next, file);
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.message, QStringLiteral("A file error ocurred"));
        EXPECT_EQ(result.detail,
                  QStringLiteral("\"held.RezI\" could not be written: The database log beside "
                                 "the earlier file could not be taken into it: database is "
                                 "locked"));
        const LoadedDocument loaded = open(file);
        ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded) << loaded.message().toStdString();
        earlier.expectOpened(loaded.document);
        holder.exec("rollback");
    }
    QStringList left = folderEntries(folder_.path());
    left.removeIf([](const QString& name) { return !name.startsWith(u'.'); });
    EXPECT_EQ(left, QStringList()) << "no new file left";

    const QString cut = path(QStringLiteral("cut.RezI"));
    const EarlierDocument journalled = withHotJournal(cut);
    const QString victim = path(QStringLiteral("victim.txt"));
    writeBytes(victim, QByteArray("precious\n"));
    writeBytes(cut + QStringLiteral("-journal"),
               namingSuperJournal(fileBytes(cut + QStringLiteral("-journal")), victim));
    const PuzzleDatabase::SaveResult saved = PuzzleDatabase::write(next, cut);
    ASSERT_TRUE(saved.saved) << saved.detail.toStdString();
    EXPECT_EQ(fileBytes(victim), QByteArray("precious\n"));
    expectSameStoredDocument(next, open(cut).document);
}

// A document with a log is recovered in the temporary folder: a folder without the room for
// its copies, or for the engine's work on them, says so, and never that the document is
// damaged. On a real small disk when this process may mount one, else on a device and an
// engine that run out of room at the same points.
TEST_F(DatabaseLogsTest, AFullTemporaryFolderSaysSoAndNeverThatTheDocumentIsDamaged) {
    const QString file = path(QStringLiteral("logged.RezI"));
    const EarlierDocument logged = withStaleLog(file);
    const qint64 image = QFileInfo(file).size();
    const qint64 log = QFileInfo(file + QStringLiteral("-wal")).size();
    const auto pages = [](qint64 bytes) { return (bytes + 4095) / 4096 * 4096; };
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    struct Room {
        const char* name;
        qint64 bytes;
    };
    const std::vector<Room> rooms = {
        {"no room at all", 0},
        {"room for the document, not its log", pages(image)},
        {"room for both copies, not for the engine's work", pages(image) + pages(log)},
    };
    for (const Room& room : rooms) {
        SCOPED_TRACE(room.name);
        QTemporaryDir mountPoint;
        ASSERT_TRUE(mountPoint.isValid());
        const QString tmp = QDir(mountPoint.path()).filePath(QStringLiteral("tmp"));
        SmallTmpfs disk(tmp, 128);
        qputenv("TMPDIR", QFile::encodeName(tmp));
        std::optional<framework::ScopedFileSystemCalls> device;
        std::optional<EngineFileCalls> engine;
        if (disk.mounted()) {
            ASSERT_TRUE(disk.fillLeaving(QStringLiteral("filler"), room.bytes));
        } else {
            const qint64 copies = pages(image) + pages(log);
            device.emplace(deviceWithRoom(static_cast<std::size_t>(room.bytes), ENOSPC));
            if (room.bytes >= copies) {
                const QByteArray inTmp = QFile::encodeName(tmp);
                engine.emplace([inTmp](EngineFileCalls::Call call, const char* name) {
                    const bool there = name != nullptr && QByteArray(name).startsWith(inTmp);
                    return there && call == EngineFileCalls::Call::Write ? SQLITE_FULL : SQLITE_OK;
                });
            }
        }
        const LoadedDocument loaded = open(file);
        engine.reset();
        device.reset();
        EXPECT_EQ(loaded.outcome, LoadOutcome::Unreadable)
            << (disk.mounted() ? "tmpfs" : "injected device");
        EXPECT_EQ(loaded.failure, ReadFailure::NoRoomForLog) << loaded.message().toStdString();
        EXPECT_EQ(loaded.message(),
                  OpenTexts::kCannotOpen.arg(
                      QStringLiteral("logged.RezI"),
                      QStringLiteral("Its database log could not be recovered in the temporary "
                                     "folder \u201C%1\u201D. No space left on device.")
                          .arg(tmp)));
        QStringList left =
            QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        left.removeAll(QStringLiteral("filler"));
        EXPECT_EQ(left, QStringList()) << "the private copies go";
    }
    qputenv("TMPDIR", tmpBefore);
    if (tmpBefore.isNull()) {
        qunsetenv("TMPDIR");
    }
    const LoadedDocument roomy = open(file);
    ASSERT_EQ(roomy.outcome, LoadOutcome::Loaded) << roomy.message().toStdString();
    logged.expectOpened(roomy.document);
}

// A temporary folder that cannot be used for the recovery is named, with the system's reason,
// and the document, in a folder of its own that may be written, is not blamed.
TEST_F(DatabaseLogsTest, ATemporaryFolderThatCannotBeUsedIsNamedWithTheSystemsReason) {
    // Readable by the user the unwritable case reads as.
    ASSERT_EQ(::chmod(QFile::encodeName(folder_.path()).constData(), 0755), 0);
    const QString file = path(QStringLiteral("logged.RezI"));
    const EarlierDocument logged = withStaleLog(file, 10);
    ASSERT_TRUE(QFile::exists(file + QStringLiteral("-wal")));
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    QTemporaryDir places;
    ASSERT_TRUE(places.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(places.path()).constData(), 0755), 0);

    struct Case {
        const char* name;
        QString tmp;
        QString reason;
        std::function<bool(const QString&)> make; // false: not possible here
        bool asAnotherUser = false;
    };
    const std::vector<Case> cases = {
        {"a read-only file system", places.filePath(QStringLiteral("readonly")),
         QStringLiteral("Read-only file system."),
         [](const QString& tmp) {
             return QDir().mkpath(tmp) &&
                    ::mount("tmpfs", QFile::encodeName(tmp).constData(), "tmpfs",
                            MS_RDONLY | MS_NOSUID | MS_NODEV, "size=64k") == 0;
         }},
        {"a folder this user may not write", places.filePath(QStringLiteral("locked")),
         QStringLiteral("Permission denied."),
         [](const QString& tmp) {
             return QDir().mkpath(tmp) && ::chmod(QFile::encodeName(tmp).constData(), 0555) == 0;
         },
         true},
        {"a folder that is not there", places.filePath(QStringLiteral("gone")),
         QStringLiteral("No such file or directory."), [](const QString&) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.make(c.tmp)) {
            std::printf("[ NOTE ] %s: not possible here\n", c.name);
            continue;
        }
        qputenv("TMPDIR", QFile::encodeName(c.tmp));
        LoadedDocument loaded;
        {
            std::optional<WithoutWriteRights> user;
            if (c.asAnotherUser) {
                user.emplace();
                ASSERT_TRUE(WithoutWriteRights::refused(c.tmp));
            }
            loaded = open(file);
        }
        ::umount2(QFile::encodeName(c.tmp).constData(), MNT_DETACH);
        EXPECT_EQ(loaded.outcome, LoadOutcome::Unreadable);
        EXPECT_EQ(loaded.failure, ReadFailure::TempFolder);
        EXPECT_EQ(loaded.message(),
                  OpenTexts::kCannotOpen.arg(
                      QStringLiteral("logged.RezI"),
                      QStringLiteral("Its database log could not be recovered in the temporary "
                                     "folder \u201C%1\u201D. %2")
                          .arg(c.tmp, c.reason)));
    }
    qputenv("TMPDIR", tmpBefore);
    if (tmpBefore.isNull()) {
        qunsetenv("TMPDIR");
    }
    const LoadedDocument read = open(file);
    ASSERT_EQ(read.outcome, LoadOutcome::Loaded) << read.message().toStdString();
    logged.expectOpened(read.document);
}
