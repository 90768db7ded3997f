// The puzzle database document: what a save writes, what a read makes of good, damaged and
// hostile files, and saves that fail.

#include "DocumentTestSupport.h"

#include "files/FileTypes.h"
#include "files/PuzzleDatabase.h"
#include "files/PuzzleDatabaseColumns.h"
#include "framework/FileIO.h"
#include "framework/MacFileInfo.h"
#include "puzzle/WordRules.h"
#include "support/BoundedRun.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

using namespace docs;

namespace {

// The letters every read in this file is given as the allowed fill: the open helper passes them on
// each call, so every test reads with the same 26 capitals.
const std::u32string kAllowedFill = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The file's name in a fresh folder.
class PuzzleDatabaseTest : public ::testing::Test {
protected:
    // Every path() lands in this folder, so a folder that could not be made stops the test before
    // any file is written. Each test gets a fresh folder, so folderEntries sees only what that
    // test made.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // Joins a name to the fixture's folder. The default name is the one whose title and whose
    // "could not be written" details most tests expect, such as "\"sample.RezI\" could not be
    // written: …".
    QString path(const QString& name = QStringLiteral("sample.RezI")) const {
        return QDir(folder_.path()).filePath(name);
    }

    // A read as a new window makes it: onto a new document, then the common tail.
    static LoadedDocument open(const QString& file) {
        // Reads onto a default PuzzleDocument, as a new window would, rather than onto a document
        // that already holds words. Being static, it can be called from the lambda in the
        // generated-column test, which captures only the fixture path.
        LoadedDocument loaded = PuzzleDatabase::read(file, PuzzleDocument(), kAllowedFill);
        return loaded;
    }

    // Removed with its contents when the fixture ends. Tests that change its mode set it back to
    // 0700 before they return.
    QTemporaryDir folder_;
};

// Lowercase hexadecimal text of the bytes, spliced between x' and ' to make blob literals for the
// SQL the cases run.
QString hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex());
}

// How a read ends; a file that cannot be read, with why.
struct Outcome {
    Outcome(LoadOutcome o) : outcome(o) {}                                   // NOLINT
    Outcome(ReadFailure f) : outcome(LoadOutcome::Unreadable), failure(f) {} // NOLINT
    LoadOutcome outcome;
    // Empty for Loaded and NewerVersion. The loops compare failure and message only when it is
    // set.
    std::optional<ReadFailure> failure;
};

// The notice for a file that cannot be read.
QString refusal(const char* name, ReadFailure why) {
    // Builds the expected notice from the same template and reason text the reader uses, with the
    // bare file name, so a test compares loaded.message() against it word for word.
    return OpenTexts::kCannotOpen.arg(QString::fromUtf8(name), OpenTexts::reason(why));
}

} // namespace

TEST_F(PuzzleDatabaseTest, ADocumentSavedAndReopenedIsTheSameDocument) {
    const PuzzleDocument doc = sampleDocument();
    // A save that works reports saved with an empty message. The folder check below shows that no
    // temporary or journal is left beside the file.
    const PuzzleDatabase::SaveResult result = PuzzleDatabase::write(doc, path());
    ASSERT_TRUE(result.saved) << result.message.toStdString();
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(folderEntries(folder_.path()), QStringList{"sample.RezI"}) << "nothing left beside";

    const LoadedDocument loaded = open(path());
    // The loaded message is printed on failure, so a refusal names its reason in the test output.
    ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded) << loaded.message().toStdString();
    EXPECT_TRUE(loaded.message().isEmpty());
    // The title is the file name alone, while saveTo keeps the whole path.
    EXPECT_EQ(loaded.title, QStringLiteral("sample.RezI"));
    const PuzzleDocument& back = loaded.document;
    expectSameStoredDocument(doc, back);
    EXPECT_EQ(back.saveTo, path());
    EXPECT_TRUE(back.puzzleValid());
    EXPECT_FALSE(back.saved) << "Save waits for a Save As";
    EXPECT_FALSE(back.modified());
    EXPECT_EQ(back.EditField4, QStringLiteral("6"));
    EXPECT_EQ(back.EditField3, QStringLiteral("3"));

    // Saved again over itself, with fewer words: one document, each word once.
    PuzzleDocument fewer = back;
    // Removes the one non-ASCII word from the full list only. The second write goes over an
    // existing file, so the exact equality below shows the old rows were replaced, not kept or
    // added to.
    fewer.fullWordList.DelWord(QStringLiteral("naïve"));
    ASSERT_TRUE(PuzzleDatabase::write(fewer, path()).saved);
    const LoadedDocument again = open(path());
    ASSERT_EQ(again.outcome, LoadOutcome::Loaded);
    EXPECT_EQ(entriesOf(again.document.fullWordList), entriesOf(fewer.fullWordList));
    // Only the full list lost a word. The placed list still reads as its five words.
    EXPECT_EQ(again.document.wordList.GetNumber(), 5);
    EXPECT_EQ(folderEntries(folder_.path()), QStringList{"sample.RezI"});
}

// A document whose two lists hold the same rows is read with one text for both; lists that
// part somewhere read as saved all the same, and a change to one read list after the read
// leaves the other as it was.
TEST_F(PuzzleDatabaseTest, ListsThatRepeatEachOtherReadAsSavedAndChangeApart) {
    struct Case {
        const char* what;
        // partAt is 2 for a row in the middle and 4 for the last of the five rows; -1 leaves the
        // two lists equal.
        int partAt; // the first row where the lists differ; -1 for none
    };
    for (const Case& c : {Case{"the same rows", -1}, Case{"a clue differs in the middle", 2},
                          Case{"the last word's clue differs", 4}}) {
        SCOPED_TRACE(c.what);
        PuzzleDocument doc = sampleDocument();
        // Both lists start from the same rows, so a reader that shares one text for both is used.
        doc.fullWordList = doc.wordList;
        if (c.partAt >= 0) {
            // AddClue only sets a clue; the assert below shows the row count stays at 5.
            doc.fullWordList.AddClue(c.partAt, QStringLiteral("a clue of the full list"));
        }
        ASSERT_EQ(doc.fullWordList.GetNumber(), 5);
        ASSERT_TRUE(PuzzleDatabase::write(doc, path()).saved);
        LoadedDocument loaded = open(path());
        ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded) << loaded.message().toStdString();
        PuzzleDocument& back = loaded.document;
        expectSameStoredDocument(doc, back);
        EXPECT_EQ(entriesOf(back.fullWordList), entriesOf(doc.fullWordList));
        EXPECT_EQ(entriesOf(back.wordList), entriesOf(doc.wordList));

        // Changing the read full list in four ways (a clue, a removal, an addition, CleanAlpha)
        // must leave the read word list as saved. This holds even when the reader built both lists
        // from one text.
        back.fullWordList.AddClue(0, QStringLiteral("changed"));
        back.fullWordList.DelWord(1);
        back.fullWordList.Add(QStringLiteral("added"), QStringLiteral("new"));
        back.fullWordList.CleanAlpha();
        EXPECT_EQ(entriesOf(back.wordList), entriesOf(doc.wordList));
        // The full list is taken once it has changed. Changes to the word list are then checked
        // the other way round, so the lists are shown to be apart in both directions.
        const auto full = entriesOf(back.fullWordList);
        back.wordList.AddClue(1, QStringLiteral("changed too"));
        back.wordList.Add(QStringLiteral("another"), QString());
        EXPECT_EQ(entriesOf(back.fullWordList), full);
    }
}

TEST_F(PuzzleDatabaseTest, TheFileHoldsTheSevenTablesByTheirExactTexts) {
    // The seven statements in their order, double blanks included: written out here rather than
    // taken from the writer, so that a changed text fails.
    const std::vector<std::pair<std::string, std::string>> tables{
        {"fullwordlist", "create table fullwordlist(fwlword VarChar not NULL, clue varchar)"},
        {"wordlist", "create table wordlist(wlword VarChar  not NULL, xpos integer, ypos integer, "
                     "direction integer, clue varchar)"},
        {"grid",
         "create table grid(theFont VarChar, theFontSize integer, theFontSpacing integer, "
         "theTitleFont varchar, theTitleFontSize integer, theWordFont varchar, theWordFontSize "
         "integer, dir0 boolean, dir1 boolean, dir2 Boolean, dir3 Boolean, dir4 Boolean, dir5 "
         "Boolean, dir6 Boolean, dir7 Boolean, len0 Boolean, len1 Boolean, len2 Boolean, len3 "
         "Boolean, len4 Boolean, len5 Boolean, len6 Boolean, len7 Boolean, len8 Boolean, len9 "
         "Boolean, len10 Boolean, len11 Boolean, len12 Boolean, len13 Boolean, len14 Boolean, "
         "len15 Boolean, fillUsed Boolean, allowDuplicates Boolean, showSolution Boolean, "
         "printHeader Boolean, printWords Boolean, editHeader varchar,  maskValid Boolean, "
         "isPicture Boolean, picScale integer, puzWidth integer, puzHeight integer, thePhrase "
         "varchar, theLocked varchar, theInstructions varchar)"},
        {"theBlobs", "create table theBlobs(thePicture blob, theGrid varchar, theDisplayGrid "
                     "varchar, theMask varchar, thePictureLength integer)"},
        {"otherFlags",
         "create table otherFlags(useInstructions Boolean, usePhrase Boolean, useLocked Boolean, "
         "listBelow Boolean, printWords Boolean, useClues Boolean, lockBT Boolean, lockRL "
         "Boolean, phraseBT Boolean, phraseRL Boolean, tUPPER Boolean, tlower Boolean, tMiXeD "
         "Boolean)"},
        {"fillStuff", "create table fillStuff(onlyWordLetters Boolean, onlyFillLetters Boolean, "
                      "wordLetters varchar, fillLetters varchar)"},
        {"versions", "create table versions(fileVersion integer, numPics integer)"},
    };
    ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), path()).saved);
    // Opens the saved file with the engine to look at its schema directly, not through the reader.
    sqlite::Db db = sqlite::Db::create(path());
    sqlite::Statement schema =
        db.prepare("select name, sql from sqlite_master where type = 'table' order by rowid");
    for (const auto& [name, sql] : tables) {
        ASSERT_TRUE(schema.step()) << name;
        // The engine keeps the text as given, its first two words in capitals.
        EXPECT_EQ(schema.columnBytes(0).toStdString(), name);
        // substr(12) drops "create table", which is 12 characters: 6 for "create", 1 space, 5 for
        // "table". The expected text for the first table is therefore "CREATE TABLE
        // fullwordlist(fwlword VarChar not NULL, clue varchar)".
        EXPECT_EQ(schema.columnBytes(1).toStdString(), "CREATE TABLE" + sql.substr(12));
    }
    // One row for each of the seven tables, and no further table after them.
    EXPECT_FALSE(schema.step()) << "nothing else in the file";
    // The engine reports "delete" as the journal mode, so the file is left in rollback-journal
    // mode rather than write-ahead-log mode.
    sqlite::Statement journal = db.prepare("pragma journal_mode");
    ASSERT_TRUE(journal.step());
    EXPECT_EQ(journal.columnBytes(0), QByteArray("delete"));
}

TEST_F(PuzzleDatabaseTest, RowsPairAlphabeticalWordsWithPlacementsLongestFirst) {
    // Placed as elephant, cat, dog in an 8 x 3 grid: elephant across row 0, cat from column 2
    // of row 1, dog leftwards from the last cell; no mask, no picture.
    PuzzleDocument doc;
    // Added out of order. The rows expected below list cat, dog and elephant in that order after
    // CleanAlpha.
    for (const char* word : {"dog", "elephant", "cat"}) {
        doc.wordList.Add(QString::fromLatin1(word), QString());
    }
    doc.wordList.CleanAlpha();
    using namespace std::string_literals;
    // One string a grid row, eight cells each, with NUL for an empty cell. In the last row, dog
    // runs leftwards from column 7, so read left to right it spells god.
    const std::vector<std::u32string> solution{U"elephant"s, U"\0\0cat\0\0\0"s, U"\0\0\0\0\0god"s};
    // The PopLetters give letter, column, row and direction: elephant at (0,0) and cat at (2,1)
    // with direction 2 to the right, and d at (7,2) with direction 6 to the left.
    doc.z =
        placedPuzzle(solution, {U"elephant"s, U"xycatxyz"s, U"xyzxygod"s}, doc.wordList,
                     {PopLetter(U'e', 0, 0, 2), PopLetter(U'c', 2, 1, 2), PopLetter(U'd', 7, 2, 6)},
                     doc.dirCheck);
    // The puzzle keeps its placements longest word first, so elephant's comes before cat's and
    // dog's.
    ASSERT_EQ(placementsOf(*doc.z).front().word, QStringLiteral("elephant"));
    doc.maskValid = false;
    // A mask is set while maskValid is false. The empty theMask read below shows the writer leaves
    // it out.
    doc.mask = PuzzleMask(3, 2); // not in force: not written
    ASSERT_TRUE(PuzzleDatabase::write(doc, path()).saved);

    sqlite::Db db = sqlite::Db::create(path());
    sqlite::Statement rows =
        db.prepare("select wlword, xpos, ypos, direction from wordlist order by rowid");
    // Words are alphabetical but placements keep the puzzle's order, so rows pair them by
    // position: cat carries elephant's (0,0,2), dog carries cat's (2,1,2), and elephant carries
    // dog's (7,2,6).
    const std::vector<Placement> expected{
        {"cat", 0, 0, 2}, {"dog", 2, 1, 2}, {"elephant", 7, 2, 6}};
    for (const Placement& p : expected) {
        ASSERT_TRUE(rows.step());
        EXPECT_EQ((Placement{QString::fromUtf8(rows.columnBytes(0)), int(rows.columnInt(1)),
                             int(rows.columnInt(2)), int(rows.columnInt(3))}),
                  p);
    }
    sqlite::Statement blobs = db.prepare("select theGrid, theMask, thePicture, "
                                         "typeof(thePicture) from theBlobs");
    ASSERT_TRUE(blobs.step());
    // 8 x 3 = 24 bytes, rows end to end with NUL for empty cells: "elephant", then
    // "\0\0cat\0\0\0", then "\0\0\0\0\0god".
    EXPECT_EQ(blobs.columnBytes(0), QByteArray("elephant\0\0cat\0\0\0\0\0\0\0\0god", 24))
        << "row by row";
    // No mask text, and the picture is empty but still stored with the blob type, not as NULL or
    // text.
    EXPECT_TRUE(blobs.columnBytes(1).isEmpty());
    EXPECT_TRUE(blobs.columnBytes(2).isEmpty());
    EXPECT_EQ(blobs.columnBytes(3), QByteArray("blob"));
    sqlite::Statement counts =
        db.prepare("select isPicture, maskValid, numPics, fileVersion from grid, versions");
    ASSERT_TRUE(counts.step());
    EXPECT_EQ(counts.columnInt(0), 0);
    EXPECT_EQ(counts.columnInt(1), 0);
    EXPECT_EQ(counts.columnInt(2), 0);
    // The file version is 1; the fixture cases show a file with version 2 refused as newer.
    EXPECT_EQ(counts.columnInt(3), 1);

    const LoadedDocument loaded = open(path());
    ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded);
    EXPECT_EQ(placementsOf(*loaded.document.z), placementsOf(*doc.z));
}

TEST_F(PuzzleDatabaseTest, FixtureFilesGiveTheirDocumentedOutcomes) {
    // Sample cells: 6 x 3 = 18 characters, some of several bytes.
    const QByteArray sixteenLetters = QByteArray("abcdefghijklmnop");

    using Check = std::function<void(const PuzzleDocument&)>;
    // The read stopped before the word lists, so nothing of the document is kept.
    const Check readNothing = [](const PuzzleDocument& d) {
        EXPECT_EQ(d.fullWordList.GetNumber(), 0);
        EXPECT_EQ(d.z, nullptr);
    };
    // Read up to the failure: the word list stays, no puzzle, no file, not valid.
    const Check readTheWords = [](const PuzzleDocument& d) {
        // The sample's five words survive because the full list is read before the table that
        // fails.
        EXPECT_EQ(d.fullWordList.GetNumber(), 5);
        EXPECT_EQ(d.z, nullptr);
        EXPECT_TRUE(d.saveTo.isEmpty());
        EXPECT_FALSE(d.puzzleValid());
        EXPECT_FALSE(d.modified());
    };
    struct Case {
        const char* name;
        std::vector<std::string> sql;    // run on the saved sample
        // Set only for files that are no saved sample. The loop writes these bytes as the whole
        // file and runs no SQL.
        std::optional<QByteArray> bytes; // or the file's whole content
        Outcome outcome;
        Check check;
    };
    // Builds "update <table> set <assignments>" as a std::string for runSql. Some cases add a
    // where clause after it.
    const auto update = [](const char* table, const QString& set) {
        return QStringLiteral("update %1 set %2").arg(QLatin1String(table), set).toStdString();
    };
    const std::vector<Case> cases = {
        {"fileVersion 2",
         {"update versions set fileVersion = 2"},
         {},
         LoadOutcome::NewerVersion,
         readNothing},
        // The version is read before the other tables are asked for.
        {"fileVersion 2 without the other tables",
         {"update versions set fileVersion = 2", "drop table fillStuff", "drop table wordlist"},
         {},
         LoadOutcome::NewerVersion,
         readNothing},
        {"no versions row", {"delete from versions"}, {}, ReadFailure::Damaged, readNothing},
        {"no versions table", {"drop table versions"}, {}, ReadFailure::NotADocument, readNothing},
        {"a missing table", {"drop table fillStuff"}, {}, ReadFailure::Damaged, readNothing},
        {"a missing column",
         {"drop table otherFlags", "create table otherFlags(tUPPER Boolean, tMiXeD Boolean)",
          "insert into otherFlags values (1, 0)"},
         {},
         ReadFailure::Damaged,
         readTheWords},
        {"a plain text file",
         {},
         QByteArray("cat\ndog\nelephant\n"),
         ReadFailure::NotADocument,
         readNothing},
        {"an empty file", {}, QByteArray(), ReadFailure::NotADocument, readNothing},
        {"the mask not in force, picture bytes present",
         {"update grid set maskValid = 0"},
         {},
         LoadOutcome::Loaded,
         [](const PuzzleDocument& d) {
             EXPECT_FALSE(d.maskValid);
             // Out of force, the mask reads as a default PuzzleMask and no picture is built, even
             // though the blob still holds picture bytes.
             EXPECT_EQ(d.mask, PuzzleMask());
             EXPECT_TRUE(d.maskBD.isNull());
         }},
        {"a mask without a picture",
         {"update grid set isPicture = 0"},
         {},
         LoadOutcome::Loaded,
         [](const PuzzleDocument& d) {
             EXPECT_TRUE(d.maskValid);
             // The sample mask's cells keep their values without a picture: (4,2) holds 1 and
             // (1,1) holds 0.
             EXPECT_EQ(d.mask.value(4, 2), 1);
             EXPECT_EQ(d.mask.value(1, 1), 0);
             EXPECT_TRUE(d.maskBD.isNull());
         }},
        {"width 0", {"update grid set puzWidth = 0"}, {}, ReadFailure::Damaged, readTheWords},
        {"width 1000", {"update grid set puzWidth = 1000"}, {}, ReadFailure::Damaged, readTheWords},
        {"height beyond 32 bits",
         {"update grid set puzHeight = 1099511627779"},
         {},
         ReadFailure::Damaged,
         readTheWords},
        {"a grid text one cell short",
         {update("theBlobs", "theGrid = cast(x'" + hex(sixteenLetters + "q") + "' as text)")},
         {},
         ReadFailure::Damaged,
         readTheWords},
        {"a display grid one cell long",
         {update("theBlobs",
                 "theDisplayGrid = cast(x'" + hex(sixteenLetters + "qrs") + "' as text)")},
         {},
         ReadFailure::Damaged,
         readTheWords},
        {"a grid text of 18 bytes that are no UTF-8",
         {update("theBlobs",
                 "theGrid = cast(x'" + hex(sixteenLetters + "\xC3\x28") + "' as text)")},
         {},
         ReadFailure::Damaged,
         readTheWords},
        {"a mask text one cell short",
         {update("theBlobs", "theMask = '" + QString(17, QLatin1Char('0')) + "'")},
         {},
         ReadFailure::Damaged,
         readTheWords},
        {"a start column outside the grid",
         {"update wordlist set xpos = 6 where rowid = 2"},
         {},
         ReadFailure::Damaged,
         readTheWords},
        {"a start row above the grid",
         {"update wordlist set ypos = -1 where rowid = 1"},
         {},
         ReadFailure::Damaged,
         readTheWords},
        {"direction 8",
         {"update wordlist set direction = 8 where rowid = 5"},
         {},
         ReadFailure::Damaged,
         readTheWords},
        // Rows pair words with placements by position: with one taken out, or a placement
        // changed, the boxes would sit on the wrong letters.
        {"a wordlist row deleted",
         {"delete from wordlist where rowid = 3"},
         {},
         ReadFailure::Damaged,
         readTheWords},
        {"a placement turned",
         {"update wordlist set direction = 3 where rowid = 1"},
         {},
         ReadFailure::Damaged,
         readTheWords},
        {"a placement moved by one cell",
         {"update wordlist set xpos = 1 where rowid = 3"},
         {},
         ReadFailure::Damaged,
         readTheWords},
        {"a view named like a table",
         {"alter table grid rename to gridData", "create view grid as select * from gridData"},
         {},
         ReadFailure::Damaged,
         readNothing},
        {"a trigger",
         {"create trigger wipe after insert on wordlist begin delete from fullwordlist; end"},
         {},
         ReadFailure::Damaged,
         readNothing},
        // A table is read only when its columns are the format's: a generated one would be
        // computed for every row read.
        {"a generated column",
         {"alter table fullwordlist add column slow as (length(fwlword)) virtual"},
         {},
         ReadFailure::Damaged,
         readNothing},
        {"a stored generated column",
         {"drop table versions",
          "create table versions(fileVersion integer, numPics integer, one as (1) stored)",
          "insert into versions (fileVersion, numPics) values (1, 0)"},
         {},
         ReadFailure::NotADocument,
         readNothing},
        {"a column more",
         {"alter table grid add column extra integer"},
         {},
         ReadFailure::Damaged,
         readTheWords},
        {"two columns swapped",
         {"drop table fillStuff",
          "create table fillStuff(onlyFillLetters Boolean, onlyWordLetters Boolean, "
          "wordLetters varchar, fillLetters varchar)",
          "insert into fillStuff values (0, 0, 'ABC', 'ABC')"},
         {},
         ReadFailure::Damaged,
         [](const PuzzleDocument& d) {
             // Only the full list and the puzzle's state are checked here, not the whole of
             // readTheWords.
             EXPECT_EQ(d.fullWordList.GetNumber(), 5) << "read up to the table";
             EXPECT_FALSE(d.puzzleValid());
         }},
        {"a column renamed",
         {"alter table wordlist rename column clue to hint"},
         {},
         ReadFailure::Damaged,
         readTheWords},
        // Longer than any word or clue the program takes: no window could show or use them.
        {"a word longer than any grid",
         {update("fullwordlist", "fwlword = '" + QString(kMaxWordLength + 1, u'a') + "'") +
          " where rowid = 1"},
         {},
         ReadFailure::WordTooLong,
         readNothing},
        {"a clue longer than any paragraph",
         {update("wordlist", "clue = '" + QString(kMaxClueLength + 1, u'c') + "'") +
          " where rowid = 2"},
         {},
         ReadFailure::ClueTooLong,
         readTheWords},
        {"written in write-ahead-log mode",
         {"pragma journal_mode = wal", "update grid set editHeader = 'logged'"},
         {},
         LoadOutcome::Loaded,
         [](const PuzzleDocument& d) { EXPECT_EQ(d.EditHeader, QStringLiteral("logged")); }},
        {"the format's columns in other capitals",
         {"drop table versions", "create table versions(FILEVERSION integer, NumPics integer)",
          "insert into versions values (1, 0)"},
         {},
         LoadOutcome::Loaded,
         [](const PuzzleDocument& d) { EXPECT_EQ(d.fullWordList.GetNumber(), 5); }},
        {"Booleans stored as text",
         {"update grid set dir0 = 'true', dir1 = 'True', dir2 = 'false', dir3 = 'yes', "
          "dir4 = '1'",
          "update otherFlags set useClues = 'TRUE'"},
         {},
         LoadOutcome::Loaded,
         [](const PuzzleDocument& d) {
             // dir0 'true', dir1 'True' and dir4 '1' read as true; dir2 'false' and dir3 'yes'
             // read as false; dir5 to dir7 keep the sample's values. The text 'TRUE' in useClues
             // reads as false.
             EXPECT_EQ(d.dirCheck,
                       (std::array<bool, 8>{true, true, false, false, true, false, true, false}));
             EXPECT_TRUE(d.z->getDirection(1)) << "the puzzle takes the toggles' directions";
             EXPECT_FALSE(d.UseCluesCheckBox) << "only these two spellings read as true";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("fixture.RezI"));
        // Each case starts from a new file, so no earlier case's change carries over.
        QFile::remove(file);
        if (c.bytes) {
            writeBytes(file, *c.bytes);
        } else {
            ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), file).saved);
            runSql(file, c.sql);
        }
        // Taken before the read, so the checks below prove that reading left no journal or
        // temporary and changed no byte.
        const QStringList before = folderEntries(folder_.path());
        const QByteArray content = fileBytes(file);

        const LoadedDocument loaded = open(file);
        EXPECT_EQ(loaded.outcome, c.outcome.outcome);
        EXPECT_EQ(loaded.title, QStringLiteral("fixture.RezI"));
        if (c.outcome.failure) {
            EXPECT_EQ(loaded.failure, *c.outcome.failure);
            EXPECT_EQ(loaded.message(), refusal("fixture.RezI", *c.outcome.failure));
            EXPECT_TRUE(loaded.refused());
        }
        c.check(loaded.document);
        EXPECT_EQ(folderEntries(folder_.path()), before) << "nothing beside the file";
        EXPECT_EQ(fileBytes(file), content) << "the file is only read";
    }
    // The last case's file still opens after all the checks, so reading it left it usable.
    EXPECT_EQ(open(path(QStringLiteral("fixture.RezI"))).outcome, LoadOutcome::Loaded);

    // Files that hold no document of this kind, however large, and files that are not read.
    const QString other = path(QStringLiteral("other.RezI"));
    // A valid database whose only table is none of the format's.
    runSql(other, {"create table notes(body text)", "insert into notes values ('hello')"});
    const QString zeros = path(QStringLiteral("zeros.RezI")); // 300 MB, none of it stored
    const QString huge = path(QStringLiteral("huge.RezI"));   // a database beyond any document
    {
        QFile z(zeros);
        // qint64{300} << 20 is 314,572,800 bytes. That is under the 320 MB named below, so this
        // file is judged by its content and refused as no document.
        ASSERT_TRUE(z.open(QIODevice::WriteOnly) && z.resize(qint64{300} << 20));
        QFile h(huge);
        ASSERT_TRUE(h.open(QIODevice::WriteOnly));
        // A real database header of 16 bytes, then the file is grown to 400 << 20 = 419,430,400
        // bytes. That is over 320 MB, so it is refused for size before its content is looked at.
        h.write(QByteArray("SQLite format 3\0", 16));
        ASSERT_TRUE(h.resize(qint64{400} << 20));
    }
    struct Refused {
        QString file;
        ReadFailure why;
        QString reason;
    };
    const std::vector<Refused> notRead = {
        {other, ReadFailure::NotADocument, OpenTexts::kNotAPuzzle},
        {zeros, ReadFailure::NotADocument, OpenTexts::kNotAPuzzle},
        {huge, ReadFailure::TooLarge, QStringLiteral("It is too large: it is larger than 320 MB.")},
        {folder_.path(), ReadFailure::Folder, OpenTexts::kFolder},
        {path(QStringLiteral("gone.RezI")), ReadFailure::System,
         QStringLiteral("No such file or directory.")},
    };
    for (const Refused& r : notRead) {
        SCOPED_TRACE(r.file.toStdString());
        const LoadedDocument loaded = open(r.file);
        EXPECT_EQ(loaded.outcome, LoadOutcome::Unreadable);
        EXPECT_EQ(loaded.failure, r.why);
        EXPECT_EQ(loaded.message(),
                  OpenTexts::kCannotOpen.arg(QFileInfo(r.file).fileName(), r.reason));
        EXPECT_EQ(loaded.document.fullWordList.GetNumber(), 0);
    }
    // A LoadedDocument made by hand with only the outcome set: the newer-version notice comes from
    // the outcome alone, without a file name.
    LoadedDocument refused;
    refused.outcome = LoadOutcome::NewerVersion;
    EXPECT_EQ(refused.message(),
              QStringLiteral("The file was created with a newer version of KTR and cannot be "
                             "opened by this version."));
}

// Words and clues as long as the program takes them are saved and read back; a document
// holding anything its reader would refuse is not written at all, and says why.
TEST_F(PuzzleDatabaseTest, WhatTheWriterTakesTheReaderReadsAndNothingElseIsWritten) {
    // Words and clues at the longest the program takes. Saving and reading them back shows the
    // writer and reader share the same limits.
    const PuzzleDocument atTheCaps = documentAtTheCaps();
    const PuzzleDatabase::SaveResult saved = PuzzleDatabase::write(atTheCaps, path());
    ASSERT_TRUE(saved.saved) << saved.detail.toStdString();
    const LoadedDocument loaded = open(path());
    ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded) << loaded.message().toStdString();
    EXPECT_EQ(loaded.document.wordList.GetNumber(), 3);
    EXPECT_EQ(entriesOf(loaded.document.wordList), entriesOf(atTheCaps.wordList));
    EXPECT_EQ(placementsOf(*loaded.document.z), placementsOf(*atTheCaps.z));

    struct Case {
        const char* name;
        std::function<void(PuzzleDocument&)> change;
        QString reason;
    };
    const std::vector<Case> cases = {
        {"a word of the full list one character too long",
         [](PuzzleDocument& d) { d.fullWordList.Add(QString(kMaxWordLength + 1, u'z'), {}); },
         QStringLiteral("A word is longer than 999 characters.")},
        {"a clue one character too long",
         [](PuzzleDocument& d) { d.wordList.AddClue(0, QString(kMaxClueLength + 1, u'c')); },
         QStringLiteral("A clue is longer than 4096 characters.")},
        {"instructions longer than a row of the file may be",
         [](PuzzleDocument& d) { d.theInstructions = QString(64 << 20, u'i'); },
         QStringLiteral("The document holds more text than a file can hold.")},
    };
    // The bytes of the saved document at the caps. Each refused save must leave them as they are.
    const QByteArray before = fileBytes(path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleDocument doc = documentAtTheCaps();
        c.change(doc);
        // The save is tried over the existing file and under a new name. For the new name, the
        // folder check below shows that no file is made.
        for (const QString& file : {path(), path(QStringLiteral("new.RezI"))}) {
            const PuzzleDatabase::SaveResult refused = PuzzleDatabase::write(doc, file);
            EXPECT_FALSE(refused.saved);
            EXPECT_EQ(refused.message, PuzzleDatabase::SaveTexts::kSaveFailed);
            // The detail quotes the bare file name, then the reason the document was refused.
            EXPECT_EQ(refused.detail, QStringLiteral("\"%1\" could not be written: %2")
                                          .arg(QFileInfo(file).fileName(), c.reason));
        }
        EXPECT_EQ(fileBytes(path()), before) << "the earlier file stays";
        EXPECT_EQ(folderEntries(folder_.path()), QStringList{"sample.RezI"}) << "nothing new";
    }
}

// A stored picture that cannot be decoded is left out: the document opens with its mask, and
// the reader says so, once, in a notice.
TEST_F(PuzzleDatabaseTest, APictureThatCannotBeReadIsLeftOutAndTheRestOpens) {
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The picture is encoded to PNG in memory, so its bytes can be damaged before they are
        // stored.
        ASSERT_TRUE(translucentPicture().save(&buffer, "PNG"));
    }
    // Its header still says 2 x 2, but the pixel data no longer checks out.
    QByteArray undecodable = png;
    // Finds the pixel-data chunk. Index pixels + 6 is two bytes past the four-byte tag, inside the
    // chunk's data, and flipping bits there spoils the data while the header still decodes.
    const qsizetype pixels = undecodable.indexOf("IDAT");
    ASSERT_GT(pixels, 0);
    undecodable[pixels + 6] = static_cast<char>(undecodable[pixels + 6] ^ 0x5A);
    // 20000 x 1 is a valid PNG, but wider than the reader will hold.
    QImage wide(20000, 1, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    QByteArray widePng;
    {
        QBuffer buffer(&widePng);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(wide.save(&buffer, "PNG"));
    }
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"no PNG at all", QByteArray("\x00\x11\x22\x33", 4)},
        {"pixel data that does not decode", undecodable},
        {"a PNG cut short", png.left(png.size() / 2)},
        {"a picture too wide to hold", widePng},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        QFile::remove(path());
        ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), path()).saved);
        // Only the picture blob is replaced. The mask, scale and everything else stay the
        // sample's.
        runSql(path(), {"update theBlobs set thePicture = x'" + bytes.toHex().toStdString() + "'"});
        const LoadedDocument loaded = open(path());
        ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded);
        EXPECT_TRUE(loaded.pictureLeftOut);
        EXPECT_EQ(loaded.message(), LoadTexts::kPictureLeftOut);
        // The notice is not modal, so a picture left out does not stop the document opening.
        EXPECT_FALSE(loaded.messageIsModal());
        const PuzzleDocument& d = loaded.document;
        EXPECT_TRUE(d.maskBD.isNull());
        EXPECT_TRUE(d.maskValid);
        EXPECT_EQ(d.mask, sampleDocument().mask) << "the mask is kept";
        // The stored scale is kept, 55 for the sample, even though there is no picture to scale.
        EXPECT_EQ(d.picScale, 55);
        EXPECT_TRUE(d.puzzleValid());
        EXPECT_EQ(d.saveTo, path());
    }
    // The sample's own picture reads.
    QFile::remove(path());
    ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), path()).saved);
    const LoadedDocument whole = open(path());
    EXPECT_FALSE(whole.pictureLeftOut);
    EXPECT_FALSE(whole.document.maskBD.isNull());
}

// What an engine would take for a journal beside the file, but holds none, changes nothing.
TEST_F(PuzzleDatabaseTest, AJournalThatIsNoJournalLeavesTheDocumentAsItIsAndIsNotTouched) {
    ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), path()).saved);
    // The name the engine looks for beside a database as a rollback journal.
    const QString journal = path() + QStringLiteral("-journal");
    // 4096 bytes with no journal header. The read must neither apply them to the document nor
    // remove or change the file.
    writeBytes(journal, QByteArray(4096, '\x5A'));
    const LoadedDocument loaded = open(path());
    EXPECT_EQ(loaded.outcome, LoadOutcome::Loaded);
    EXPECT_EQ(fileBytes(journal), QByteArray(4096, '\x5A'));
}

TEST_F(PuzzleDatabaseTest, AFailedSaveLeavesTheEarlierFileAsItWas) {
    ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), path()).saved);
    const QByteArray earlier = fileBytes(path());
    PuzzleDocument other = sampleDocument();
    // The full list gains zebra, so a save that went through would differ from the earlier file.
    other.fullWordList.Add(QStringLiteral("zebra"), QString());

    struct Case {
        const char* name;
        PuzzleDocument doc;
        PuzzleDatabase::TableHook hook;
        QString message;
        QString detail;
    };
    PuzzleDocument unplaced = other;
    // zebra is also added to the placed list: 6 words for 5 placements, as the detail states.
    unplaced.wordList.Add(QStringLiteral("zebra"), QString()); // one word more than placements
    unplaced.wordList.CleanAlpha();
    // The list no longer holds the puzzle's words: cat's placement now belongs to cow.
    PuzzleDocument unspelled = sampleDocument();
    // After CleanAlpha, cow takes cat's position, so cat's placement is paired with cow and its
    // letters spell cat, not cow.
    unspelled.wordList.DelWord(QStringLiteral("cat"));
    unspelled.wordList.Add(QStringLiteral("cow"), QString());
    unspelled.wordList.CleanAlpha();
    // Only the order of the words in the list and of the placements disagree.
    PuzzleDocument swapped = sampleDocument();
    // The first two placements trade places. Pairs are checked in list order, and the first that
    // fails names naïve.
    std::swap(swapped.z->lettersPlaced().at(0), swapped.z->lettersPlaced().at(1));
    PuzzleDocument noPuzzle = other;
    // With no puzzle at all the save fails with no detail.
    noPuzzle.z.reset();
    const std::vector<Case> cases = {
        {"a failure after half the tables", other,
         [](std::string_view table) {
             if (table == "grid") {
                 throw framework::IOException(QStringLiteral("disk full"));
             }
         },
         QStringLiteral("A file error ocurred"), QString()},
        {"a word without a placement",
         unplaced,
         {},
         QStringLiteral("Internal out of bounds error"),
         QStringLiteral("\"sample.RezI\" could not be written: The puzzle places 5 words, the "
                        "list holds 6.")},
        {"a placement that spells another word",
         unspelled,
         {},
         QStringLiteral("A file error ocurred"),
         QStringLiteral("\"sample.RezI\" could not be written: The puzzle does not hold "
                        "\u201Ccow\u201D where it was placed.")},
        {"placements in another order",
         swapped,
         {},
         QStringLiteral("A file error ocurred"),
         QStringLiteral("\"sample.RezI\" could not be written: The puzzle does not hold "
                        "\u201Cna\u00EFve\u201D where it was placed.")},
        {"no puzzle", noPuzzle, {}, QStringLiteral("A file error ocurred"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PuzzleDatabase::SaveResult result = PuzzleDatabase::write(c.doc, path(), c.hook);
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.detail, c.detail);
        // Each failure leaves the earlier bytes, and no temporary beside them.
        EXPECT_EQ(fileBytes(path()), earlier);
        EXPECT_EQ(folderEntries(folder_.path()), QStringList{"sample.RezI"}) << "no stray file";
    }
    // Refused before anything is written: no new file either.
    EXPECT_FALSE(PuzzleDatabase::write(unspelled, path(QStringLiteral("new.RezI"))).saved);
    EXPECT_EQ(folderEntries(folder_.path()), QStringList{"sample.RezI"});

    // A folder that takes no new file (the file itself may be written).
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder_.path()).constData(), 0555), 0);
    {
        const WithoutWriteRights user;
        // When the folder still takes writes under WithoutWriteRights, no refusal can be shown, so
        // the mode is restored and the test skips.
        if (!WithoutWriteRights::refused(folder_.path())) {
            ::chmod(QFile::encodeName(folder_.path()).constData(), 0700);
            GTEST_SKIP() << "this user may write into any folder";
        }
        const PuzzleDatabase::SaveResult result = PuzzleDatabase::write(other, path());
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.message, QStringLiteral("A file error occurred"));
        EXPECT_EQ(result.detail,
                  QStringLiteral("\"sample.RezI\" could not be written: Permission denied"));
        EXPECT_EQ(fileBytes(path()), earlier);
    }
    ::chmod(QFile::encodeName(folder_.path()).constData(), 0700);
    EXPECT_EQ(folderEntries(folder_.path()), QStringList{"sample.RezI"});
}

// The database, once written, still has to reach the disk and take the file's place: a step
// that fails there fails the save with the system's reason and keeps the earlier file.
TEST_F(PuzzleDatabaseTest, ASaveThatCannotReachTheDiskKeepsTheEarlierFile) {
    ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), path()).saved);
    const QByteArray earlier = fileBytes(path());
    PuzzleDocument other = sampleDocument();
    other.EditHeader = QStringLiteral("second save");
    // Returns a callable that takes any arguments, sets errno and returns -1, as a failing system
    // call does.
    const auto failWith = [](int error) {
        return [error](auto&&...) {
            errno = error;
            return -1;
        };
    };
    struct Case {
        const char* name;
        framework::FileSystemCalls calls;
        int error;
    };
    std::vector<Case> cases(3);
    cases[0] = {"sync fails", {}, EIO};
    cases[0].calls.fsync = failWith(EIO);
    cases[1] = {"close reports a late write error", {}, ENOSPC};
    // The descriptor is really closed first, then the call reports a late write error, so only the
    // reported result fails.
    cases[1].calls.close = [](int fd) {
        ::close(fd);
        errno = ENOSPC;
        return -1;
    };
    // EXDEV is the error a rename across file systems gives.
    cases[2] = {"rename fails", {}, EXDEV};
    cases[2].calls.rename = failWith(EXDEV);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleDatabase::SaveResult result;
        {
            // The replaced calls are in force only for this write. The scope ends before any check
            // runs.
            const framework::ScopedFileSystemCalls device(c.calls);
            result = PuzzleDatabase::write(other, path());
        }
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.message, QStringLiteral("A file error ocurred"));
        // The detail ends with the system's text for the errno that each call set.
        EXPECT_EQ(result.detail, QStringLiteral("\"sample.RezI\" could not be written: ") +
                                     framework::errorText(c.error));
        EXPECT_EQ(fileBytes(path()), earlier);
        EXPECT_EQ(folderEntries(folder_.path()), QStringList{"sample.RezI"});
    }
}

TEST_F(PuzzleDatabaseTest, ASaveKeepsTheFilesPermissionsItsLinkAndItsCodes) {
    const QString real = path(QStringLiteral("real.RezI"));
    const QString link = path(QStringLiteral("link.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), real).saved);
    // A mode other than the default, so a save that made a new file with default rights would
    // show.
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, link));

    PuzzleDocument other = sampleDocument();
    other.EditHeader = QStringLiteral("second save");
    // The save goes through the link. The link stays a link, and the file it points to gets the
    // new content with mode 0640.
    ASSERT_TRUE(PuzzleDatabase::write(other, link).saved);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(open(real).document.EditHeader, QStringLiteral("second save"));

    // Codes are stamped on the real file first. A file system that takes no user extended
    // attributes skips the rest.
    if (!framework::writeMacFileCodes(path(QStringLiteral("real.RezI")), {"ZovI", "Yvet"})) {
        GTEST_SKIP() << "file system refuses user extended attributes";
    }
    // Every save makes a new file: the codes are stamped on it each time.
    ASSERT_TRUE(PuzzleDatabase::write(other, real).saved);
    const auto codes = framework::readMacFileCodes(real);
    ASSERT_TRUE(codes.has_value());
    EXPECT_EQ(codes->type, QStringLiteral("ZovI"));
    EXPECT_EQ(codes->creator, QStringLiteral("Yvet"));
}

// The 48 KB document whose word table computes a 60 MB text for each of its 1,005 rows: refused
// before the engine computes a single one, which the read's peak memory shows.
TEST_F(PuzzleDatabaseTest, TheGeneratedColumnDocumentIsRefusedBeforeAnyRowIsComputed) {
    const QString fixture = QStringLiteral(KESTRANE_TEST_FIXTURES "/generated-column.RezI");
    ASSERT_TRUE(QFileInfo(fixture).isFile());
    // runBounded runs the read under a time limit and reports whether it finished, the lambda's
    // answer and the peak memory growth. The answer is 1 only for a Damaged refusal with no words
    // read.
    const BoundedRun run = runBounded(
        [&fixture] {
            const LoadedDocument loaded = open(fixture);
            return loaded.outcome == LoadOutcome::Unreadable &&
                           loaded.failure == ReadFailure::Damaged &&
                           loaded.document.fullWordList.GetNumber() == 0
                       ? 1
                       : 0;
        },
        hang::kLimit);
    ASSERT_TRUE(run.finished) << "HANG: still reading the document";
    EXPECT_EQ(run.answer, 1) << "refused as damaged, nothing read";
    ASSERT_GE(run.peakGrowth, 0) << "the system does not tell the peak";
    // 32 << 20 is 33,554,432 bytes, about half of a single row's 60 MB text, so computing even one
    // row would pass it.
    EXPECT_LT(run.peakGrowth, std::int64_t{32} << 20) << "bytes more at the peak";
}

namespace {

// Threads that keep every core of the machine busy while they live.
class BusyMachine {
public:
    BusyMachine() {
        // hardware_concurrency may return 0, so at least one core is assumed. Twice as many
        // threads as cores keeps more work ready than the cores can run.
        const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < 2 * cores; ++i) {
            threads_.emplace_back([this] {
                std::uint64_t spins = 0;
                while (!stop_.load(std::memory_order_relaxed)) {
                    // A multiply and add on each turn keeps the loop doing arithmetic until stop_
                    // is set. A relaxed load is enough, since only the flag passes between
                    // threads.
                    spins = spins * 6364136223846793005ULL + 1;
                }
                // The count is added to spun_, so the loop's result is used.
                spun_.fetch_add(spins, std::memory_order_relaxed);
            });
        }
    }
    // threads_ is declared last, so it is destroyed first: each jthread joins after stop_ is set,
    // while stop_ and spun_ still exist.
    ~BusyMachine() { stop_ = true; }
    // The threads hold this, so a copy would point them at the wrong object.
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> spun_{0};
    std::vector<std::jthread> threads_; // joined first, once stop_ is set
};

} // namespace

// The budget counts the engine's work, never the time it takes: a statement is stopped, or
// not, at the same count of steps on an idle machine and on one whose every core is busy.
// Work that takes the engine few steps but much processor time (a few steps a row, a
// fraction of a millisecond each) is stopped by the processor time its thread spends, on
// either machine.
TEST(UntrustedDatabase, AStatementStopsOnceItsWorkIsSpentOnABusyMachineAsOnAnIdleOne) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = QDir(folder.path()).filePath(QStringLiteral("any.db"));
    // A table of 500 rows holding 0 to 499.
    runSql(file, {"create table t(a)",
                  "insert into t with recursive n(i) as (select 0 union all select i + 1 "
                  "from n where i < 499) select i from n"});
    const QByteArray bytes = fileBytes(file);
    // The self-join walks 500 x 500 = 250,000 pairs. 500 of them sum to 499, and count(*) returns
    // one row.
    const char* counted = "select count(*) from t as x, t as y where x.a + y.a = 499";
    // 100,000 rows, each turning a 50,000-byte zero blob into 100,000 hex characters and replacing
    // them: few engine steps a row, but much processor time each.
    const char* slow = "with recursive n(i) as (select 1 union all select i + 1 from n "
                       "where i < 100000) select length(replace(hex(zeroblob(50000 + 0 * i)), "
                       "'0', 'x')) from n";
    // 2^40 steps and one hour stand for no limit on either budget.
    constexpr std::int64_t kNoStepLimit = std::int64_t{1} << 40;
    constexpr std::chrono::hours kNoTimeLimit(1);

    struct Verdict {
        bool finished = false;
        std::int64_t spent = 0; // steps
        int rows = 0;
    };
    const auto run = [&bytes](const char* sql, std::int64_t steps, std::chrono::milliseconds cpu) {
        Verdict verdict;
        // The database is opened from the bytes with a 64 MB memory cap and the given step and
        // processor-time budgets.
        sqlite::Db db = sqlite::Db::openUntrusted(bytes, 64 << 20, {steps, cpu, {}});
        // Spending a budget throws WorkSpent, which leaves finished false. The steps spent are
        // read in either case.
        try {
            sqlite::Statement statement = db.prepare(sql);
            while (statement.step()) {
                ++verdict.rows;
            }
            verdict.finished = true;
        } catch (const sqlite::WorkSpent&) {
        }
        verdict.spent = db.stepsSpent();
        return verdict;
    };
    const Verdict whole = run(counted, kNoStepLimit, kNoTimeLimit);
    ASSERT_TRUE(whole.finished);
    // The exact count of steps the counted statement takes with no limit; every budget below is
    // set from it.
    const std::int64_t needed = whole.spent;
    ASSERT_GT(needed, 100'000) << "the statement takes work to count";

    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy machine" : "idle machine");
        std::optional<BusyMachine> load;
        if (busy) {
            load.emplace();
        }
        // A budget of exactly the needed steps finishes with its one row.
        const Verdict enough = run(counted, needed, kNoTimeLimit);
        EXPECT_TRUE(enough.finished);
        EXPECT_EQ(enough.rows, 1);
        EXPECT_EQ(enough.spent, needed);
        // One step less stops it, yet the steps spent still read as needed, the count at which it
        // was stopped, on the idle and on the busy machine.
        const Verdict tooLittle = run(counted, needed - 1, kNoTimeLimit);
        EXPECT_FALSE(tooLittle.finished);
        EXPECT_EQ(tooLittle.spent, needed) << "stopped at the same step";

        // 200 ms of processor time stops the slow statement before its 100,000 rows. Fewer than 20
        // steps a row shows the time budget stopped it, not the step budget.
        const Verdict costly = run(slow, kNoStepLimit, std::chrono::milliseconds(200));
        EXPECT_FALSE(costly.finished);
        EXPECT_LT(costly.rows, 100000);
        EXPECT_LT(costly.spent, 100000 * std::int64_t{20}) << "few steps a row";
    }
}

// A document that takes more work to read than a read may spend is refused as too large or
// too complex, never as damaged, by the same count of steps on an idle and on a busy machine;
// and so is one that takes more processor time.
TEST_F(PuzzleDatabaseTest, ADocumentTakingMoreWorkThanAReadMaySpendIsTooComplex) {
    // The engine reports its work a thousand steps of a statement at a time: a list of many
    // words takes it several thousand.
    PuzzleDocument doc = sampleDocument();
    // 2000 more words, word0 to word1999, so the read takes several thousand steps.
    for (int i = 0; i < 2000; ++i) {
        doc.fullWordList.Add(QStringLiteral("word%1").arg(i), QString());
    }
    doc.fullWordList.CleanAlpha();
    ASSERT_TRUE(PuzzleDatabase::write(doc, path()).saved);
    const auto readWith = [this](std::int64_t steps, std::chrono::milliseconds cpu) {
        const PuzzleDatabase::ScopedReadBudget budget(steps, cpu);
        return open(path());
    };
    // The least budget, in the thousands the engine reports by, that reads it.
    std::int64_t low = 0; // refused
    std::int64_t high = 1000;
    // Doubling from 1000 (1000, 2000, 4000 and so on) until a read works. low holds the last
    // budget refused, and the assert keeps the search under the read's own budget.
    while (readWith(high, PuzzleDatabase::kCpuBudget).outcome != LoadOutcome::Loaded) {
        low = high;
        high *= 2;
        ASSERT_LE(high, PuzzleDatabase::kWorkBudget);
    }
    while (high - low > 1000) {
        // The midpoint rounded down to a thousand: with low 4000 and high 8000, (12000 / 2000) *
        // 1000 = 6000. The loop ends when the gap is 1000, with high the least budget that reads.
        const std::int64_t middle = (low + high) / 2000 * 1000;
        (readWith(middle, PuzzleDatabase::kCpuBudget).outcome == LoadOutcome::Loaded ? high : low) =
            middle;
    }
    const std::int64_t needed = high;

    const QString tooComplex = OpenTexts::kCannotOpen.arg(
        QStringLiteral("sample.RezI"), QStringLiteral("It is too large or too complex to read."));
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy machine" : "idle machine");
        std::optional<BusyMachine> load;
        if (busy) {
            load.emplace();
        }
        // One step under the least budget that reads is refused as too complex, not damaged, on
        // both machines.
        const LoadedDocument refused = readWith(needed - 1, PuzzleDatabase::kCpuBudget);
        EXPECT_EQ(refused.outcome, LoadOutcome::Unreadable);
        EXPECT_EQ(refused.failure, ReadFailure::TooComplex);
        EXPECT_EQ(refused.message(), tooComplex);
        const LoadedDocument read = readWith(needed, PuzzleDatabase::kCpuBudget);
        ASSERT_EQ(read.outcome, LoadOutcome::Loaded) << read.message().toStdString();
        expectSameStoredDocument(doc, read.document);

        // With the full step budget but no processor time, the read is still refused as too
        // complex.
        const LoadedDocument noTime =
            readWith(PuzzleDatabase::kWorkBudget, std::chrono::milliseconds(0));
        EXPECT_EQ(noTime.failure, ReadFailure::TooComplex);
        EXPECT_EQ(noTime.message(), tooComplex);
    }
}

// A document over one of the reader's limits is refused as too large, naming the limit; it is
// not called damaged. What is within them opens.
TEST_F(PuzzleDatabaseTest, ADocumentOverAReadersLimitIsTooLargeAndSaysTheLimit) {
    // Inserts n rows of the given word with an empty clue into the full list, counted out by a
    // recursive query.
    const auto rows = [](int n, const std::string& word) {
        return "insert into fullwordlist(fwlword, clue) select " + word +
               ", '' from (with recursive n(i) as (select 1 union all select i + 1 from n "
               "where i < " +
               std::to_string(n) + ") select i from n)";
    };
    // 450 zero bytes give 900 hex zeros, each replaced by 'a': a 900-character word.
    const std::string word900 = "replace(hex(zeroblob(450)), '0', 'a')";
    struct Case {
        const char* name;
        std::string sql;
        std::int64_t textBytes; // the read's text budget
        Outcome outcome;
        QString reason; // of a refusal
    };
    const std::vector<Case> cases = {
        {"one word more than a list may hold", rows(PuzzleDatabase::kMaxRows - 4, "'w'"),
         PuzzleDatabase::kMaxTextBytes, ReadFailure::TooManyWords,
         QStringLiteral("It is too large: it holds more than 1000000 words.")},
        {"more text than a read takes", rows(2000, word900), std::int64_t{1} << 20,
         ReadFailure::TooMuchText,
         QStringLiteral("It is too large: it holds more than 1 MB of text.")},
        {"less text than a read takes", rows(2000, word900), std::int64_t{2} << 20,
         LoadOutcome::Loaded, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), path()).saved);
        runSql(path(), {c.sql});
        // The budget holds only for this read. The text limit is the one the case sets.
        const PuzzleDatabase::ScopedReadBudget budget(PuzzleDatabase::kWorkBudget,
                                                      PuzzleDatabase::kCpuBudget, c.textBytes);
        const LoadedDocument loaded = open(path());
        ASSERT_EQ(loaded.outcome, c.outcome.outcome) << loaded.message().toStdString();
        if (c.outcome.failure) {
            EXPECT_EQ(loaded.failure, *c.outcome.failure);
            EXPECT_EQ(loaded.message(),
                      OpenTexts::kCannotOpen.arg(QStringLiteral("sample.RezI"), c.reason));
        }
    }
}

// A document that may not be written is not replaced by a save beside it: the save fails with
// its message and the system's reason, and the file stays as it was.
TEST_F(PuzzleDatabaseTest, AReadOnlyDocumentIsRefused) {
    ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), path()).saved);
    const QByteArray earlier = fileBytes(path());
    // The file may not be written. The folder takes new files, so the refusal can come only from
    // the file's own mode.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0444), 0);
    // The folder takes new files from anyone: only the file's own mode refuses.
    ASSERT_EQ(::chmod(QFile::encodeName(folder_.path()).constData(), 0777), 0);
    PuzzleDocument other = sampleDocument();
    other.EditHeader = QStringLiteral("second save");
    PuzzleDatabase::SaveResult result;
    {
        const WithoutWriteRights user;
        result = PuzzleDatabase::write(other, path());
    }
    ::chmod(QFile::encodeName(folder_.path()).constData(), 0700);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.message, QStringLiteral("A file error ocurred"));
    EXPECT_EQ(result.detail, QStringLiteral("\"sample.RezI\" could not be written: ") +
                                 framework::errorText(EACCES));
    EXPECT_EQ(fileBytes(path()), earlier);
    EXPECT_EQ(folderEntries(folder_.path()), QStringList{"sample.RezI"});
}

// A save killed part way leaves only its temporary (no journal: the rename is the commit), and
// the next save of the same document removes it. What belongs to another document, or to a
// save under way (it holds a lock on its temporary), stays.
TEST_F(PuzzleDatabaseTest, ALaterSaveRemovesWhatKilledSavesLeft) {
    ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), path()).saved);
    // The child saves with a hook that kills it with SIGKILL at the grid table, so it dies part
    // way through the save. _exit keeps the child from running the test's teardown if it ever
    // returns.
    const pid_t child = ::fork();
    if (child == 0) {
        PuzzleDatabase::write(sampleDocument(), path(), [](std::string_view table) {
            if (table == "grid") {
                ::raise(SIGKILL);
            }
        });
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child ended by SIGKILL, not by a normal exit.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QStringList left = folderEntries(folder_.path());
    left.removeAll(QStringLiteral("sample.RezI"));
    // Exactly one file besides the document: the temporary, a dot, the file name, eight hex
    // digits, then .tmp, with no journal beside it.
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.sample\\.RezI\\.[0-9a-f]{8}\\.tmp$"))
                    .match(left.front())
                    .hasMatch())
        << left.front().toStdString();

    // Leftovers of older saves and files that are no save's.
    const QStringList stays{".other.RezI.0123abcd.tmp", ".sample.RezI.0123abcd.tmp.bak",
                            ".sample.RezI.notmine1.tmp", "sample.RezI.0123abcd.tmp"};
    // These go: a temporary of this document, its journal, and a journal whose temporary is gone.
    const QStringList goes{".sample.RezI.89abcdef.tmp", ".sample.RezI.89abcdef.tmp-journal",
                           ".sample.RezI.00000000.tmp-journal"};
    for (const QString& name : stays + goes) {
        writeBytes(path(name), "left");
    }
    // A save under way: its temporary is locked.
    const QString busy = QStringLiteral(".sample.RezI.fedcba98.tmp");
    writeBytes(path(busy), "busy");
    const int lock = ::open(QFile::encodeName(path(busy)).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    // An exclusive lock makes this temporary look like a save under way, so the next save must
    // leave it.
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), path()).saved);
    QStringList expected = stays;
    expected << busy << QStringLiteral("sample.RezI");
    expected.sort();
    // After the save, what stays, the locked temporary and the document are left, and nothing
    // else.
    EXPECT_EQ(folderEntries(folder_.path()), expected);

    ::close(lock);
    // With the lock released, the next save removes that temporary too.
    ASSERT_TRUE(PuzzleDatabase::write(sampleDocument(), path()).saved);
    expected.removeAll(busy);
    EXPECT_EQ(folderEntries(folder_.path()), expected);
    // After the cleanup the document still reads.
    EXPECT_EQ(open(path()).outcome, LoadOutcome::Loaded);
}
