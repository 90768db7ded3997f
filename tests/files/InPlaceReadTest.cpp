// A database file the engine reads in place, through the descriptor it was opened by, against
// the same file's bytes read in memory.
#include "DocumentTestSupport.h"

#include "files/PuzzleDatabase.h"
#include "files/Sqlite.h"
#include "framework/FileIO.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace docs;

namespace {

constexpr int kMaxValue = 64 << 20;
constexpr qint64 kMaxFile = qint64{64} << 20;

sqlite::Limits unlimited() {
    return {std::int64_t{1} << 40, std::chrono::hours(1), {}};
}

sqlite::Db inPlace(const QString& file) {
    framework::OpenedFile opened = framework::openRegularFile(file, kMaxFile);
    EXPECT_EQ(opened.status, framework::ReadStatus::Read);
    return sqlite::Db::openUntrusted(std::move(opened), kMaxValue, unlimited());
}

// Every row of every table, each value with its type, tables by name.
std::vector<QByteArray> everyRow(sqlite::Db& db) {
    std::vector<std::string> tables;
    {
        sqlite::Statement names =
            db.prepare("select name from sqlite_master where type = 'table' order by name");
        while (names.step()) {
            tables.push_back(names.columnBytes(0).toStdString());
        }
    }
    std::vector<QByteArray> rows;
    for (const std::string& table : tables) {
        sqlite::Statement all = db.prepare("select * from " + table);
        while (all.step()) {
            QByteArray row = QByteArray::fromStdString(table);
            for (int c = 0; c < all.columnCount(); ++c) {
                row += '|' + QByteArray::number(all.columnType(c)) + ':' + all.columnBytes(c);
            }
            rows.push_back(row);
        }
    }
    return rows;
}

} // namespace

// The pages the engine reads through the descriptor are those of the bytes, the header of a
// file written with a write-ahead log (its log gone) told to be a plain one's as the bytes' is,
// and values spread over overflow pages whole.
TEST(InPlaceRead, AFileReadInPlaceReadsAsItsBytesReadInMemory) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto saved = [&dir](const char* name, const PuzzleDocument& doc) {
        const QString file = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(PuzzleDatabase::write(doc, file).saved);
        return file;
    };
    const QString plain = saved("plain.RezI", sampleDocument());
    const QString atCaps = saved("caps.RezI", documentAtTheCaps());
    const QString logMode = saved("wal.RezI", sampleDocument());
    QByteArray header = fileBytes(logMode);
    header[18] = 2;
    header[19] = 2;
    writeBytes(logMode, header);

    for (const QString& file : {plain, atCaps, logMode}) {
        SCOPED_TRACE(file.toStdString());
        sqlite::Db fromMemory = sqlite::Db::openUntrusted(fileBytes(file), kMaxValue, unlimited());
        const std::vector<QByteArray> expected = everyRow(fromMemory);
        ASSERT_GT(expected.size(), 7U);
        sqlite::Db fromFile = inPlace(file);
        EXPECT_EQ(everyRow(fromFile), expected);
    }
}

// The file is read as it was opened, whatever happens to its name meanwhile; the connection
// holds no lock that would keep another program from the file while a read is under way; and
// it writes nothing, nor makes any file beside it.
TEST(InPlaceRead, TheFileIsReadAsOpenedWithoutLocksAndNothingIsWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("doc.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), file).saved);
    const QByteArray before = fileBytes(file);

    sqlite::Db db = inPlace(file);
    sqlite::Statement words = db.prepare("select fwlword from fullwordlist");
    ASSERT_TRUE(words.step()); // a read under way
    EXPECT_THROW(db.exec("create table more (a)"), sqlite::SqliteError);
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("doc.RezI")});

    // Another program may take the file for itself at once: nothing is locked.
    runSql(file, {"pragma busy_timeout = 0", "begin exclusive", "rollback"});
    // Replaced under its name: what was opened is still what is read.
    PuzzleDocument other = sampleDocument();
    other.fullWordList.Empty();
    ASSERT_TRUE(PuzzleDatabase::write(other, file).saved);
    int rows = 1;
    while (words.step()) {
        ++rows;
    }
    EXPECT_EQ(rows, sampleDocument().fullWordList.GetNumber());
}
