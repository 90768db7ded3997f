// The older puzzle document: documents built byte by byte in either byte order, with and
// without a resource fork, cut short, damaged and hostile; what the resource counts decide;
// where the fork is found beside a file; and the document saved again as a current one.

#include "DocumentTestSupport.h"
#include "LegacyDocumentBuilder.h"

#include "files/Inflate.h"
#include "files/LegacyDocument.h"
#include "files/PuzzleDatabase.h"
#include "files/ResourceFork.h"
#include "support/BoundedRun.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace docs;
using legacy::Order;

namespace {

// The fill alphabet handed to every read in this file. The saved-and-reopened check therefore
// reads both document kinds under the same letter set.
const std::u32string kAllowedFill = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// A path that never exists on disk, used for in-memory reads. Only its file name reaches a refusal
// notice, which is why the too-large message at the end names "old puzzle.zovi".
const QString kPath = QStringLiteral("/nowhere/old puzzle.zovi");
// Each test that loops over this array builds the same fields in big-endian, then little-endian,
// and expects the same outcome from both.
constexpr std::array<Order, 2> kOrders{Order::Big, Order::Little};

// A read as a new window makes it: onto base, then the common tail.
LoadedDocument open(const QByteArray& data, const std::optional<QByteArray>& fork,
                    PuzzleDocument base = PuzzleDocument()) {
    // std::nullopt means no resource fork at all, which differs from an empty one. The view points
    // into *fork, and the caller keeps that array alive for the whole parse.
    return LegacyDocument::parse(data, fork ? std::optional<QByteArrayView>(*fork) : std::nullopt,
                                 kPath, std::move(base), kAllowedFill);
}

// Reads the data fork from disk and lets LegacyDocument::read look for the resource fork beside
// it. The later test on where the fork lies covers that search.
LoadedDocument openFile(const QString& path, PuzzleDocument base = PuzzleDocument()) {
    return LegacyDocument::read(path, std::move(base), kAllowedFill);
}

// Refused, with the notice naming the file and the reason.
void expectUnreadable(const LoadedDocument& loaded, const QString& reason) {
    // Checks every mark of a refusal, so each test that expects one needs a single call.
    EXPECT_EQ(loaded.outcome, LoadOutcome::Unreadable);
    EXPECT_TRUE(loaded.refused());
    // The notice carries only the file name, never the folder, together with the reason the caller
    // expects.
    EXPECT_EQ(loaded.message(),
              OpenTexts::kCannotOpen.arg(QFileInfo(loaded.path).fileName(), reason));
    // A refusal is a notice, not a modal message. That separates it from the out-of-bounds case,
    // whose message is modal.
    EXPECT_FALSE(loaded.messageIsModal());
    // A refused document has no grid, so the checks that follow must not dereference z.
    EXPECT_EQ(loaded.document.z, nullptr);
    EXPECT_FALSE(loaded.document.puzzleValid());
    // An empty save target means a refused document has nowhere to be written back.
    EXPECT_TRUE(loaded.document.saveTo.isEmpty());
}

// Builds the expected words and texts that hold letters outside ASCII from their UTF-8 bytes.
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Writes big-endian, high byte first, whatever kOrders says, because the resource fork has a
// single byte order. For example, 0xFFF0 at offset 24 leaves byte 24 = 0xFF and byte 25 = 0xF0.
// The caller must keep at + 1 inside the array.
void put16(QByteArray& bytes, qsizetype at, std::uint16_t v) {
    bytes[at] = static_cast<char>(v >> 8);
    bytes[at + 1] = static_cast<char>(v & 0xff);
}

// Writes two big-endian halves, high half first. For example, 0x00FFFFFF becomes 00 FF FF FF.
void put32(QByteArray& bytes, qsizetype at, std::uint32_t v) {
    put16(bytes, at, static_cast<std::uint16_t>(v >> 16));
    put16(bytes, at + 2, static_cast<std::uint16_t>(v & 0xffff));
}

// Reads four bytes big-endian. The cast to unsigned char stops bytes of 0x80 and above from
// sign-extending, which would spread ones into the high bits. For example, 00 00 01 00 reads as
// 256.
std::uint32_t get32(const QByteArray& bytes, qsizetype at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return v;
}

// Gives each test a fresh temporary folder, which is deleted together with everything written into
// it. Files from one test therefore never reach another.
class LegacyDocumentTest : public ::testing::Test {
protected:
    // Every path below lies inside this folder, so a test must not run without it.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // Joins a bare file name onto the test folder. Names such as ".AppleDouble/doc.zovi" keep
    // their subfolder.
    QString path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    QTemporaryDir folder_;
};

} // namespace

// Checks the whole sample document, once for each byte order, then saves it as a current document
// and compares the reopened copy field by field.
TEST_F(LegacyDocumentTest, AFullDocumentOpensWithEveryValueInPlaceAndSavesAsACurrentOne) {
    const QString file = path(QStringLiteral("old puzzle.zovi"));
    const QString sidecar = path(QStringLiteral("._old puzzle.zovi"));
    for (Order order : kOrders) {
        SCOPED_TRACE(legacy::name(order));
        // Removes the current document saved by the previous byte order. The folder listing at the
        // end then shows only what this pass made.
        QFile::remove(path(QStringLiteral("old puzzle.RezI")));
        // Only the data fork depends on the byte order. The resource fork bytes take no order and
        // are the same in both passes.
        const QByteArray data = legacy::sampleDataFork().bytes(order);
        const QByteArray fork = legacy::sampleResources().bytes();
        writeBytes(file, data);
        // Puts the fork in a "._" sidecar beside the file, the first place the fork search looks.
        writeBytes(sidecar, legacy::sidecar(fork));

        const LoadedDocument loaded = openFile(file);
        // An ASSERT rather than an EXPECT, so later lines never dereference the grid of a failed
        // load. The notice is printed to show why it failed.
        ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded) << loaded.message().toStdString();
        EXPECT_TRUE(loaded.message().isEmpty());
        EXPECT_EQ(loaded.title, QStringLiteral("old puzzle.zovi"));
        const PuzzleDocument& d = loaded.document;
        EXPECT_EQ(d.saveTo, file);
        EXPECT_TRUE(d.puzzleValid());
        EXPECT_FALSE(d.saved) << "Save waits for a Save As";
        EXPECT_FALSE(d.modified());

        // Words: the full list in stored order, the display list sorted, each with its clue
        // as stored by position before the sort.
        using Entries = std::vector<std::pair<QString, QString>>;
        // The same word can carry different clues in the two lists: "cat" has none here but "meow"
        // in the display list. Each list's clues are therefore read on their own, not matched by
        // spelling.
        EXPECT_EQ(entriesOf(d.fullWordList), (Entries{{u("naäve"), "innocent"},
                                                      {"Dog", "woof"},
                                                      {"zebra", "stripes"},
                                                      {"ant", "small"},
                                                      {"cat", ""},
                                                      {"bird", "tweet"}}));
        // "zebra" is only in the full list. "Dog" sorts ahead of "ant", so the sort compares
        // characters by value without folding case.
        EXPECT_EQ(entriesOf(d.wordList), (Entries{{"Dog", "woof"},
                                                  {"ant", "small"},
                                                  {"bird", "tweet"},
                                                  {"cat", "meow"},
                                                  {u("naäve"), u("naäive")}}));
        ASSERT_NE(d.z, nullptr);
        // Placements come in the grid's own order, neither list's. There is one for each displayed
        // word and none for "zebra".
        EXPECT_EQ(placementsOf(*d.z), (std::vector<Placement>{{u("naäve"), 4, 0, 6},
                                                              {"bird", 0, 2, 2},
                                                              {"Dog", 0, 1, 2},
                                                              {"ant", 3, 0, 2},
                                                              {"cat", 5, 2, 0}}));
        EXPECT_EQ(d.z->getnumberofwords(), 5);

        // Size, fonts (names byte for byte), toggles and options.
        EXPECT_EQ(d.EditField4, QStringLiteral("6"));
        EXPECT_EQ(d.EditField3, QStringLiteral("3"));
        EXPECT_EQ(d.theFont, QStringLiteral("Beta Serif"));
        EXPECT_EQ(d.theFontSize, 21);
        EXPECT_EQ(d.theFontSpacing, 25);
        EXPECT_EQ(d.theTitleFont, QStringLiteral("Delta"));
        EXPECT_EQ(d.theTitleFontSize, 30);
        // A font name maps each stored byte to the code point of the same value. The 'STR ' texts
        // are instead converted from Mac Roman.
        EXPECT_EQ(d.theWordFont, QString::fromLatin1("G\x8Amma"));
        EXPECT_EQ(d.theWordFontSize, 13);
        EXPECT_EQ(d.dirCheck,
                  (std::array<bool, 8>{true, false, true, true, false, false, true, false}));
        // The grid's direction switches must mirror the eight stored check boxes, one to one.
        for (int dir = 0; dir < kDirectionCount; ++dir) {
            EXPECT_EQ(d.z->getDirection(dir), d.dirCheck.at(static_cast<std::size_t>(dir)));
        }
        EXPECT_FALSE(d.RadioButton1);
        EXPECT_FALSE(d.RadioButton2);
        EXPECT_TRUE(d.RadioButton3);
        for (std::size_t i = 0; i < d.CBLength1.size(); ++i) {
            // The expected pattern turns off box 0 and every third box after it. For example,
            // boxes 0, 3 and 6 are off, while 1, 2, 4 and 5 are on.
            EXPECT_EQ(d.CBLength1.at(i), i % 3 != 0) << "length box " << i;
        }
        EXPECT_FALSE(d.CBFillUsed);
        EXPECT_TRUE(d.CBDuplicates);
        EXPECT_FALSE(d.CBShowSolution);
        EXPECT_FALSE(d.CBPrintHeader);
        EXPECT_FALSE(d.CBPrintWords) << "'STR ' 135 replaces the data fork's value";
        EXPECT_EQ(d.EditHeader, u("Tiere – Animals"));

        // Both grids cell by cell, row-major from row 0; the mask from row 1, column 1.
        using namespace std::string_literals;
        // The s suffix keeps the embedded \0 cells. Without it the literal would end at the first
        // one. In the solution grid, \0 marks a cell that no word covers.
        const std::u32string solution = U"ev\u00E4antDog \0abird\0c"s;
        // The display grid holds 'x' where the solution has \0. 'x' is not in kAllowedFill, so the
        // display grid is taken from the file, not filled again.
        const std::u32string display = U"ev\u00E4antDog Zabirdxc"s;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 6; ++c) {
                // Index r * 6 + c walks row by row. For example, column 0, row 1 gives index 6,
                // which is 'D' in both grids.
                const auto i = static_cast<std::size_t>(r * 6 + c);
                EXPECT_EQ(d.z->gridCell(c, r), solution.at(i)) << c << "," << r;
                EXPECT_EQ(d.z->dgridCell(c, r), display.at(i)) << c << "," << r;
            }
        }
        EXPECT_TRUE(d.maskValid);
        // The mask counts from 1, so (4, 2) and (6, 3) are the cells at zero-based (3, 1) and (5,
        // 2). (6, 3) is the last cell of the 6 by 3 grid.
        PuzzleMask mask(6, 3);
        mask.setValue(4, 2, 1);
        mask.setValue(6, 3, 1);
        EXPECT_TRUE(d.mask == mask);
        EXPECT_EQ(d.picScale, 55);
        // The backdrop is compared pixel by pixel with the picture the builder deflated into the
        // fork.
        expectSamePixels(d.maskBD, legacy::samplePicture());

        // The resource fork's texts and flags.
        EXPECT_EQ(d.thePhrase, QStringLiteral("hidden words"));
        EXPECT_EQ(d.theLocked, QStringLiteral("LOCK"));
        EXPECT_TRUE(d.UsePhraseCheckBox);
        EXPECT_TRUE(d.theUseLockedCheckbox);
        EXPECT_TRUE(d.ListBelowCheckBox);
        EXPECT_TRUE(d.UseCluesCheckBox);
        // Each of these four flags is read from its own 'STR ' resource. Only an exact "T" turns
        // one on, as the flag test below shows.
        EXPECT_TRUE(d.lockedBottomToTop);
        EXPECT_FALSE(d.lockedRightToLeft) << "an empty string";
        EXPECT_FALSE(d.phraseBottomToTop) << "\"t\" is not \"T\"";
        EXPECT_TRUE(d.phraseRightToLeft);
        EXPECT_EQ(d.theInstructions, QStringLiteral("Find them all.\rQuickly."))
            << "every byte after the length byte";
        EXPECT_TRUE(d.useInstructionsCheckBox);

        // Save As writes a current document, which reopens as the same document; the older
        // file and its sidecar stay as they were.
        const QString current = path(QStringLiteral("old puzzle.RezI"));
        ASSERT_TRUE(PuzzleDatabase::write(d, current).saved);
        LoadedDocument again = PuzzleDatabase::read(current, PuzzleDocument(), kAllowedFill);
        ASSERT_EQ(again.outcome, LoadOutcome::Loaded);
        // Compares the fields a current document stores. A failed round trip shows up as a single
        // field difference.
        expectSameStoredDocument(d, again.document);
        EXPECT_EQ(fileBytes(file), data);
        EXPECT_EQ(fileBytes(sidecar), legacy::sidecar(fork));
        // Exactly these three entries remain, so the save left no temporary or extra file in the
        // folder.
        EXPECT_EQ(folderEntries(folder_.path()),
                  (QStringList{"._old puzzle.zovi", "old puzzle.RezI", "old puzzle.zovi"}));
    }
}

// Three ways of having no resource fork must all load the data fork alone and leave the fork's
// fields as the window held them.
TEST_F(LegacyDocumentTest, WithoutAResourceForkTheDataForkLoadsAlone) {
    // What the resource fork would have set keeps the window's values.
    PuzzleDocument base;
    // The base values stand for what the window held before the load. Each one must survive,
    // because no fork overwrites it.
    base.thePhrase = QStringLiteral("before");
    base.UsePhraseCheckBox = true;
    base.theInstructions = QStringLiteral("keep these");
    base.phraseRightToLeft = true;

    const QString file = path(QStringLiteral("alone.zovi"));
    const QByteArray data = legacy::sampleDataFork().bytes(Order::Big);
    writeBytes(file, data);
    const struct {
        const char* name;
        std::optional<QByteArray> sidecar;
    } cases[] = {
        {"no sidecar", std::nullopt},
        {"a sidecar with the codes only", legacy::sidecar(std::nullopt)},
        {"a sidecar with an empty fork", legacy::sidecar(QByteArray())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's sidecar before this case writes its own, or writes none.
        QFile::remove(path(QStringLiteral("._alone.zovi")));
        if (c.sidecar) {
            writeBytes(path(QStringLiteral("._alone.zovi")), *c.sidecar);
        }
        // Snapshot taken after the sidecar is written, so any file the read creates shows up as a
        // difference.
        const QStringList before = folderEntries(folder_.path());

        const LoadedDocument loaded = openFile(file, base);
        ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded) << loaded.message().toStdString();
        const PuzzleDocument& d = loaded.document;
        EXPECT_EQ(d.wordList.GetNumber(), 5);
        // With no 'STR#' lists, every clue is empty, even where the sample fork would give one.
        EXPECT_EQ(d.fullWordList.GetClue(0), QString());
        EXPECT_EQ(d.thePhrase, QStringLiteral("before"));
        EXPECT_TRUE(d.UsePhraseCheckBox);
        EXPECT_TRUE(d.phraseRightToLeft);
        EXPECT_EQ(d.theInstructions, QStringLiteral("keep these"));
        EXPECT_TRUE(d.CBPrintWords) << "the data fork's value stands";
        EXPECT_TRUE(d.maskValid);
        EXPECT_EQ(d.picScale, 55);
        EXPECT_TRUE(d.maskBD.isNull()) << "no fork, no picture";
        // The data fork announces a picture that only the fork could hold. The load goes on, and
        // the loss is reported as a notice.
        EXPECT_TRUE(loaded.pictureLeftOut) << "the data fork announces one";
        EXPECT_EQ(loaded.message(), LoadTexts::kPictureLeftOut);
        EXPECT_TRUE(d.puzzleValid());
        EXPECT_EQ(fileBytes(file), data);
        EXPECT_EQ(folderEntries(folder_.path()), before) << "nothing made beside the file";
    }
}

// Cuts the document at the end of every field, and at nothing at all. Each prefix must be refused,
// and the reason depends on whether both word lists were complete.
TEST_F(LegacyDocumentTest, ADocumentCutShortAtAnyFieldIsUnreadable) {
    const QByteArray fork = legacy::sampleResources().bytes();
    for (Order order : kOrders) {
        SCOPED_TRACE(legacy::name(order));
        const legacy::DataForkBuilder built = legacy::sampleDataFork().build(order);
        const std::vector<qsizetype>& ends = built.fieldEnds();
        // The last field end must equal the whole length, so the cuts cover every field boundary.
        ASSERT_EQ(ends.back(), built.bytes().size());
        // The uncut bytes load, so each refusal below comes from the cut alone.
        EXPECT_EQ(open(built.bytes(), fork).outcome, LoadOutcome::Loaded);
        // Until both word lists are in, nothing tells it from a file of another kind.
        const legacy::DataFork sample = legacy::sampleDataFork();
        // The builder starts with the two lists, so the length of these bytes is where the lists
        // end in the full document.
        const qsizetype listsEnd = legacy::DataForkBuilder(order)
                                       .list(sample.fullList, sample.fullUpperIndex)
                                       .list(sample.displayList)
                                       .bytes()
                                       .size();
        // From nothing at all to everything but the last field.
        std::vector<qsizetype> cuts{0};
        // Every field end except the last, which is the full document and loads.
        cuts.insert(cuts.end(), ends.begin(), ends.end() - 1);
        for (qsizetype cut : cuts) {
            SCOPED_TRACE(cut);
            // The comparison is strict. A cut exactly at the end of the lists is already kDamaged,
            // while anything shorter is kNotAPuzzle.
            expectUnreadable(open(built.bytes().left(cut), fork),
                             cut < listsEnd ? OpenTexts::kNotAPuzzle : OpenTexts::kDamaged);
        }
    }
}

// Each case changes one field of the sample, then reads it in both byte orders. The outcome, the
// reason and any extra checks are compared.
TEST_F(LegacyDocumentTest, DataForkFieldsAreCheckedBeforeUse) {
    using Mutate = std::function<void(legacy::DataFork&)>;
    using Check = std::function<void(const PuzzleDocument&)>;
    struct Case {
        const char* name;
        Mutate mutate;
        LoadOutcome outcome;
        Check check;
        // Used only by cases whose outcome is Unreadable. Only the cases where no word list can be
        // read override it.
        QString reason = OpenTexts::kDamaged; // of a file that cannot be read
    };
    PuzzleDocument base;
    // A scale the file never gives. Where it survives, the document's own scale was not read.
    base.picScale = 77;
    // A backdrop is there to be read; no clues, which would need the words.
    const QByteArray fork =
        legacy::ResourceForkBuilder()
            .add("text", 127, legacy::deflated(legacy::pngOf(legacy::samplePicture())))
            .bytes();
    const std::vector<Case> cases = {
        {"empty lists and no placements",
         [](legacy::DataFork& d) {
             d.fullList.clear();
             d.displayList.clear();
             d.placements.clear();
         },
         LoadOutcome::Loaded,
         [](const PuzzleDocument& d) {
             EXPECT_EQ(d.fullWordList.GetNumber(), 0);
             EXPECT_EQ(d.z->getnumberofwords(), 0);
             EXPECT_TRUE(d.z->lettersPlaced().empty());
             // The picture is still read with no words at all, so the backdrop does not depend on
             // the lists.
             EXPECT_FALSE(d.maskBD.isNull());
         }},
        {"a mask flag of 0 ends the data; what follows is not read",
         [](legacy::DataFork& d) {
             d.maskFlag = 0;
             // The trailing bytes would fail any parse, so loading proves nothing after the zero
             // flag is read.
             d.trailing = "garbage that is never read";
         },
         LoadOutcome::Loaded,
         [](const PuzzleDocument& d) {
             EXPECT_FALSE(d.maskValid);
             EXPECT_TRUE(d.mask == PuzzleMask());
             // The base's 77 stands, so the stored scale was skipped along with the mask.
             EXPECT_EQ(d.picScale, 77);
             EXPECT_TRUE(d.maskBD.isNull()) << "no picture without the flag";
         }},
        {"a picture flag of 2 means no picture and no scale",
         [](legacy::DataFork& d) { d.pictureFlag = 2; }, LoadOutcome::Loaded,
         [](const PuzzleDocument& d) {
             EXPECT_TRUE(d.maskValid);
             EXPECT_EQ(d.picScale, 77);
             EXPECT_TRUE(d.maskBD.isNull());
         }},
        {"font sizes and scale out of range are brought into range",
         [](legacy::DataFork& d) {
             // The expected results give the bounds. Font size 1,000,000 becomes 999, spacing -5
             // becomes 0, and scale 1000 becomes 100. Each value is clamped, not refused.
             d.fontSize = 1'000'000;
             d.spacing = -5;
             d.scale = 1000;
         },
         LoadOutcome::Loaded,
         [](const PuzzleDocument& d) {
             EXPECT_EQ(d.theFontSize, 999);
             EXPECT_EQ(d.theFontSpacing, 0);
             EXPECT_EQ(d.picScale, 100);
         }},
        {"width 0", [](legacy::DataFork& d) { d.width = 0; }, LoadOutcome::Unreadable, {}},
        {"width 1000", [](legacy::DataFork& d) { d.width = 1000; }, LoadOutcome::Unreadable, {}},
        {"height -1", [](legacy::DataFork& d) { d.height = -1; }, LoadOutcome::Unreadable, {}},
        {"a direction of 8",
         [](legacy::DataFork& d) { d.placements[1].direction = 8; },
         LoadOutcome::Unreadable,
         {}},
        {"a column outside the grid",
         [](legacy::DataFork& d) { d.placements[2].column = 6; },
         LoadOutcome::Unreadable,
         {}},
        {"a row outside the grid",
         [](legacy::DataFork& d) { d.placements[2].row = -1; },
         LoadOutcome::Unreadable,
         {}},
        // No word list: nothing tells it from a file of another kind.
        {"an upper index below -1",
         [](legacy::DataFork& d) { d.fullUpperIndex = -2; },
         LoadOutcome::Unreadable,
         {},
         OpenTexts::kNotAPuzzle},
        {"more words than the bytes hold",
         [](legacy::DataFork& d) { d.fullUpperIndex = 0x7FFFFFFF; },
         LoadOutcome::Unreadable,
         {},
         OpenTexts::kNotAPuzzle},
        {"more placements than the bytes hold",
         [](legacy::DataFork& d) { d.placementUpperIndex = 60; },
         LoadOutcome::Unreadable,
         {}},
        {"more placements than displayed words: the extra one is not used",
         [](legacy::DataFork& d) {
             // Adds a sixth placement for five displayed words. The extra one is ignored, and the
             // last placed word is still "cat".
             d.placements.push_back({1, 1, 1});
         },
         LoadOutcome::Loaded,
         [](const PuzzleDocument& d) {
             EXPECT_EQ(d.z->getnumberofwords(), 5);
             EXPECT_EQ(d.z->lettersPlaced().size(), 5u);
             EXPECT_EQ(placementsOf(*d.z).back(), (Placement{"cat", 5, 2, 0}));
             EXPECT_TRUE(d.puzzleValid());
         }},
        {"fewer placements than displayed words",
         [](legacy::DataFork& d) { d.placements.pop_back(); },
         LoadOutcome::OutOfBounds,
         {}},
        {"a placement that does not spell its word",
         [](legacy::DataFork& d) { d.placements[3].direction = 3; },
         LoadOutcome::Unreadable,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sample for each case, so no change carries into the next one.
        legacy::DataFork fields = legacy::sampleDataFork();
        c.mutate(fields);
        for (Order order : kOrders) {
            SCOPED_TRACE(legacy::name(order));
            // Passes the base so that a picScale left at 77 can be seen.
            const LoadedDocument loaded = open(fields.bytes(order), fork, base);
            ASSERT_EQ(loaded.outcome, c.outcome) << loaded.message().toStdString();
            if (c.outcome == LoadOutcome::Unreadable) {
                expectUnreadable(loaded, c.reason);
            } else if (c.outcome == LoadOutcome::OutOfBounds) {
                EXPECT_EQ(loaded.message(), LoadTexts::kOutOfBounds);
                EXPECT_TRUE(loaded.messageIsModal());
            }
            // Unreadable cases carry no check, since a refused document has no grid to look at.
            if (c.check) {
                c.check(loaded.document);
            }
        }
    }
}

// The number of 'STR ' and 'STR#' resources alone decides which fork fields are taken. Any other
// count leaves the window's values and the data fork's values in place.
TEST_F(LegacyDocumentTest, ResourceCountsDecideWhatIsRead) {
    // The window holds other values before the load.
    PuzzleDocument base;
    base.thePhrase = QStringLiteral("before");
    base.UsePhraseCheckBox = true;
    base.theInstructions = QStringLiteral("before");
    legacy::DataFork fields = legacy::sampleDataFork();
    // With the data fork's value off, only a 'STR ' 135 can turn CBPrintWords on.
    fields.options.back() = false; // "Print Guidance" off in the data fork
    const QByteArray data = fields.bytes(Order::Big);

    // The k-th resource added gets the k-th id here, so a count of n means exactly the first n
    // ids.
    const std::vector<int> stringIds{130, 131, 132, 133, 134, 135, 136,
                                     137, 138, 139, 140, 141, 142, 150};
    const std::vector<int> listIds{128, 129, 130};
    struct Case {
        const char* name;
        int strings;
        int lists;
        QString phrase;
        bool usePhrase;
        bool printWords;
        QString instructions;
        bool useInstructions;
        bool clues;
    };
    const QString before = QStringLiteral("before");
    const QString phrase = QStringLiteral("phrase");
    const QString steps = QStringLiteral("steps");
    // As the table shows, no fork text is taken with fewer than two 'STR '. Instructions are taken
    // only at exactly thirteen, and clues only at exactly two 'STR#'.
    const std::vector<Case> cases = {
        {"no 'STR '", 0, 0, before, true, false, before, false, false},
        {"one 'STR '", 1, 0, before, true, false, before, false, false},
        {"two 'STR ': the absent flags read off", 2, 0, phrase, false, false, before, false, false},
        {"twelve 'STR ': no instructions", 12, 0, phrase, true, true, before, false, false},
        {"thirteen 'STR ': everything", 13, 0, phrase, true, true, steps, true, false},
        {"fourteen 'STR ': no instructions", 14, 0, phrase, true, true, before, false, false},
        {"one 'STR#'", 0, 1, before, true, false, before, false, false},
        {"two 'STR#'", 0, 2, before, true, false, before, false, true},
        {"three 'STR#'", 0, 3, before, true, false, before, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        legacy::ResourceForkBuilder fork;
        for (int k = 0; k < c.strings; ++k) {
            const int id = stringIds.at(static_cast<std::size_t>(k));
            // 130 holds the phrase and 141 the instructions. Every other id holds "T", so each
            // flag present reads on.
            fork.add("STR ", id, legacy::str(id == 130 ? "phrase" : id == 141 ? "steps" : "T"));
        }
        for (int k = 0; k < c.lists; ++k) {
            // Both lists hold the same two clues, so the position of a word in the stored list
            // decides which clue it gets.
            fork.add("STR#", listIds.at(static_cast<std::size_t>(k)),
                     legacy::strList({"clue 0", "clue 1"}));
        }
        const LoadedDocument loaded = open(data, fork.bytes(), base);
        ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded) << loaded.message().toStdString();
        const PuzzleDocument& d = loaded.document;
        EXPECT_EQ(d.thePhrase, c.phrase);
        EXPECT_EQ(d.UsePhraseCheckBox, c.usePhrase);
        EXPECT_EQ(d.CBPrintWords, c.printWords);
        EXPECT_EQ(d.theInstructions, c.instructions);
        EXPECT_EQ(d.useInstructionsCheckBox, c.useInstructions);
        // Full list in stored order: naäve, Dog, ...; display list stored as cat, naäve, ...
        EXPECT_EQ(d.fullWordList.GetClue(1), c.clues ? QStringLiteral("clue 1") : QString());
        EXPECT_EQ(d.fullWordList.GetClue(2), QString());
        // "cat" is stored first in the display list, so it gets "clue 0" even though it sorts
        // fourth.
        EXPECT_EQ(d.wordList.GetClue(d.wordList.indexOfKey(QStringLiteral("cat"))),
                  c.clues ? QStringLiteral("clue 0") : QString());
    }
}

// One set of bytes is stored as both 'STR ' 130 and 132, which shows how the same resource reads
// as text and as a flag.
TEST_F(LegacyDocumentTest, FlagAndTextResourcesReadAsStored) {
    const QByteArray data = legacy::sampleDataFork().bytes(Order::Big);
    struct Case {
        const char* name;
        QByteArray resource;
        bool flag;    // as flag 132
        QString text; // as text 130
    };
    // From the rows: the flag is on only when the length byte is 1 and the next byte is 'T'. The
    // text takes every byte after the length byte, whatever that byte says, and converts them from
    // Mac Roman.
    const std::vector<Case> cases = {
        {"\"T\"", legacy::str("T"), true, QStringLiteral("T")},
        {"\"t\"", legacy::str("t"), false, QStringLiteral("t")},
        {"a longer text", legacy::str("TRUE"), false, QStringLiteral("TRUE")},
        {"an empty string", legacy::str(""), false, QString()},
        {"no bytes at all", QByteArray(), false, QString()},
        {"\"T\" with bytes beyond its length", QByteArray("\x01TX"), true, QStringLiteral("TX")},
        {"a length past the data", QByteArray("\x02T"), false, QStringLiteral("T")},
        {"Mac Roman", legacy::str("\x8A\xD0\xA5"), false, u("ä–•")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray fork = legacy::ResourceForkBuilder()
                                    .add("STR ", 130, c.resource)
                                    .add("STR ", 132, c.resource)
                                    .bytes();
        // No base is passed, so an absent or off flag reads as false.
        const LoadedDocument loaded = open(data, fork);
        ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded);
        EXPECT_EQ(loaded.document.UsePhraseCheckBox, c.flag);
        EXPECT_EQ(loaded.document.thePhrase, c.text);
    }
}

// A damaged resource fork counts as none: the data fork's document opens, with none of the
// fork's texts, flags, clues or picture.
TEST_F(LegacyDocumentTest, ADamagedResourceForkCountsAsNone) {
    // The data fork alone is enough for everything that expectWithoutFork checks.
    const QByteArray data = legacy::sampleDataFork().bytes(Order::Big);
    const QByteArray good = legacy::sampleResources().bytes();
    // The undamaged fork loads, so each damage below is what makes the fork count as none.
    ASSERT_EQ(open(data, good).outcome, LoadOutcome::Loaded);
    PuzzleDocument base;
    base.thePhrase = QStringLiteral("before");
    base.theInstructions = QStringLiteral("keep these");
    // Checks that the data fork loaded in full and that nothing of the fork arrived. The clues,
    // texts, flag and picture all stay as the base or the data fork left them.
    const auto expectWithoutFork = [&base](const LoadedDocument& loaded) {
        ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded) << loaded.message().toStdString();
        const PuzzleDocument& d = loaded.document;
        EXPECT_TRUE(d.puzzleValid());
        EXPECT_EQ(d.wordList.GetNumber(), 5);
        EXPECT_EQ(placementsOf(*d.z).front().word, u("naäve"));
        EXPECT_EQ(d.EditHeader, u("Tiere – Animals"));
        for (int i = 0; i < d.wordList.GetNumber(); ++i) {
            EXPECT_EQ(d.wordList.GetClue(i), QString()) << i;
        }
        EXPECT_EQ(d.thePhrase, base.thePhrase);
        EXPECT_EQ(d.theLocked, base.theLocked);
        EXPECT_EQ(d.theInstructions, base.theInstructions);
        EXPECT_EQ(d.UsePhraseCheckBox, base.UsePhraseCheckBox);
        EXPECT_TRUE(d.CBPrintWords) << "the data fork's value stands";
        EXPECT_TRUE(d.maskBD.isNull());
        EXPECT_EQ(loaded.message(), LoadTexts::kPictureLeftOut) << "the picture is missed";
    };
    // In the standard resource fork header, data offset, map offset, data length and map length
    // sit at bytes 0, 4, 8 and 12. This reads the map offset.
    const qsizetype map = get32(good, 4);
    // The builder places the type list 28 bytes into the map. The type-list offset field sits at
    // map + 24.
    const qsizetype typeList = map + 28;
    const qsizetype firstType = typeList + 2;              // 'text'
    // Each type entry is 8 bytes: type, count minus one, and the offset of its reference list. The
    // first reference list follows the three entries.
    const qsizetype firstReference = typeList + 2 + 3 * 8; // three types
    // Confirms the layout assumed above, so each damage hits the field its name gives.
    ASSERT_EQ(good.mid(firstType, 4), QByteArray("text"));

    using Damage = std::function<void(QByteArray&)>;
    const std::vector<std::pair<const char*, Damage>> cases = {
        {"no header", [](QByteArray& f) { f.truncate(15); }},
        {"cut short", [](QByteArray& f) { f.chop(1); }},
        {"data beyond the fork", [](QByteArray& f) { put32(f, 0, f.size()); }},
        {"data length beyond the fork", [](QByteArray& f) { put32(f, 8, 0xFFFFFFF0); }},
        {"map beyond the fork", [](QByteArray& f) { put32(f, 4, f.size() - 10); }},
        {"map too short", [](QByteArray& f) { put32(f, 12, 20); }},
        {"type list outside the map", [=](QByteArray& f) { put16(f, map + 24, 0xFFF0); }},
        {"more types than the map holds", [=](QByteArray& f) { put16(f, typeList, 0x7FFF); }},
        {"references outside the map", [=](QByteArray& f) { put16(f, firstType + 6, 0xFFF0); }},
        {"more references than the map holds",
         [=](QByteArray& f) { put16(f, firstType + 4, 0xFFFE); }},
        {"every type over one long list",
         [=](QByteArray& f) {
             // Points all three types at one list of sixteen references. The lists overlap, and
             // the reader must reject them.
             for (int t = 0; t < 3; ++t) {
                 put16(f, firstType + 8 * t + 4, 15);
                 put16(f, firstType + 8 * t + 6, 2 + 3 * 8);
             }
         }},
        {"data outside the data area",
         [=](QByteArray& f) { put32(f, firstReference + 4, 0x00FFFFFF); }},
        {"a length past the data area", [](QByteArray& f) { put32(f, 256, 0x7FFFFFFF); }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        QByteArray fork = good;
        damage(fork);
        // The resource map alone must throw Damaged. The fallback in the load below then comes
        // from that throw.
        EXPECT_THROW(ResourceFork::ResourceMap{fork}, ResourceFork::Damaged);
        expectWithoutFork(open(data, fork, base));
    }

    // Clue lists that do not fit their bytes: damaged too, so nothing of the fork is taken,
    // not even what was read before them.
    const std::vector<std::pair<const char*, QByteArray>> lists = {
        {"a count beyond the strings", QByteArray("\x00\x03\x01"
                                                  "a\x01"
                                                  "b",
                                                  6)},
        {"a string past the list", QByteArray("\x00\x01\x05"
                                              "ab",
                                              5)},
        {"a count and no more", QByteArray("\x00", 1)},
    };
    for (const auto& [name, list] : lists) {
        SCOPED_TRACE(name);
        const QByteArray fork = legacy::ResourceForkBuilder()
                                    .add("STR ", 130, legacy::str("phrase"))
                                    .add("STR ", 131, legacy::str("locked"))
                                    .add("STR#", 128, list)
                                    .add("STR#", 129, {})
                                    .bytes();
        expectWithoutFork(open(data, fork, base));
    }
    // A whole list for words the document does not have is no damage of the fork: a missing
    // entry, which ends the load.
    const QByteArray moreClues =
        legacy::ResourceForkBuilder()
            .add("STR#", 128, legacy::strList({"1", "2", "3", "4", "5", "6", "7"}))
            .add("STR#", 129, {})
            .bytes();
    // With no base, the full refusal is checked rather than a load.
    expectUnreadable(open(data, moreClues), OpenTexts::kDamaged);

    // Garbage where the fork should be, beside a good data fork, as a copy leaves them.
    const QString file = path(QStringLiteral("garbage fork.zovi"));
    writeBytes(file, data);
    writeBytes(path(QStringLiteral("._garbage fork.zovi")),
               legacy::sidecar(QByteArray(600, '\xA5')));
    const LoadedDocument fromFile = openFile(file, base);
    expectWithoutFork(fromFile);
    // The file still opens under its own path as the save target.
    EXPECT_EQ(fromFile.document.saveTo, file);
}

// The fork search looks in three places: the "._" sidecar, then the .AppleDouble sidecar, then a
// .rsrc file. The first place that yields a fork wins.
TEST_F(LegacyDocumentTest, TheResourceForkIsFoundBesideTheFileFirstPlaceFirst) {
    const QString file = path(QStringLiteral("doc.zovi"));
    writeBytes(file, QByteArray("data fork"));
    const QByteArray a("fork in the sidecar");
    const QByteArray b("fork in the netatalk folder");
    const QByteArray c("fork as a file of its own");
    const QString sidecar = path(QStringLiteral("._doc.zovi"));
    const QString netatalk = path(QStringLiteral(".AppleDouble/doc.zovi"));
    const QString rsrc = path(QStringLiteral("doc.zovi.rsrc"));
    // The folder must exist before a sidecar can be written into it.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral(".AppleDouble")));

    QByteArray cutShort = legacy::sidecar(a);
    cutShort.chop(5);
    struct Case {
        const char* name;
        std::optional<QByteArray> sidecar, netatalk, rsrc;
        std::optional<QByteArray> found;
    };
    const std::vector<Case> cases = {
        {"none", {}, {}, {}, {}},
        {"the sidecar", legacy::sidecar(a), legacy::sidecar(b), c, a},
        {"the netatalk sidecar", legacy::sidecar(std::nullopt), legacy::sidecar(b), c, b},
        {"a raw fork", QByteArray("no AppleDouble file"), {}, c, c},
        {"an empty raw fork", {}, {}, QByteArray(), {}},
        {"a sidecar cut short gives what it holds", cutShort, {}, c, a.left(a.size() - 5)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (const auto& [where, bytes] :
             {std::pair{sidecar, k.sidecar}, std::pair{netatalk, k.netatalk},
              std::pair{rsrc, k.rsrc}}) {
            // Clears all three places before each case, so no earlier file is found.
            QFile::remove(where);
            if (bytes) {
                writeBytes(where, *bytes);
            }
        }
        EXPECT_EQ(ResourceFork::find(file), k.found);
    }

    // A file that cannot be read is no document, whatever lies beside it.
    writeBytes(path(QStringLiteral("._missing.zovi")),
               legacy::sidecar(legacy::sampleResources().bytes()));
    expectUnreadable(openFile(path(QStringLiteral("missing.zovi"))),
                     QStringLiteral("No such file or directory."));
    expectUnreadable(openFile(path(QStringLiteral(".AppleDouble"))), OpenTexts::kFolder);
    // One byte over the reader's limit: too large, with the limit.
    const QString huge = path(QStringLiteral("huge.zovi"));
    {
        QFile f(huge);
        // The && resizes only an opened file. (64 << 20) + 1 is 67,108,865 bytes, one past the 64
        // MB limit, made sparse so no data is written.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize((qint64{64} << 20) + 1)); // sparse
    }
    expectUnreadable(openFile(huge), QStringLiteral("It is too large: it is larger than 64 MB."));
}

// The picture resource must inflate in memory to a picture that can be read. Any failure leaves it
// out with a notice and loads the rest.
TEST_F(LegacyDocumentTest, TheBackdropIsInflatedInMemoryOrLeftOut) {
    const QByteArray data = legacy::sampleDataFork().bytes(Order::Big);
    QByteArray pictLike(512, '\0'); // a header no reader here knows, then some drawing
    pictLike.append("\x00\x11\x02\xFF\x0C\x00", 6);
    struct Case {
        const char* name;
        std::optional<QByteArray> resource; // 'text' 127
        bool picture;
    };
    const QByteArray png = legacy::pngOf(legacy::samplePicture());
    const std::vector<Case> cases = {
        {"zlib", legacy::deflated(png, legacy::Framing::Zlib), true},
        {"gzip", legacy::deflated(png, legacy::Framing::Gzip), true},
        {"raw deflate", legacy::deflated(png, legacy::Framing::RawDeflate), true},
        {"a picture no reader here knows", legacy::deflated(pictLike), false},
        {"not compressed", png, false},
        {"a stream cut short", legacy::deflated(png).chopped(4), false},
        {"no picture resource", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        legacy::ResourceForkBuilder fork;
        // Two texts are added, so the fork is more than the picture, and the rest of the fork is
        // seen to load.
        fork.add("STR ", 130, legacy::str("phrase")).add("STR ", 131, legacy::str("locked"));
        if (c.resource) {
            fork.add("text", 127, *c.resource);
        }
        const LoadedDocument loaded = open(data, fork.bytes());
        ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded) << "the rest loads";
        EXPECT_EQ(loaded.document.thePhrase, QStringLiteral("phrase"));
        // The scale comes from the data fork, so it stands even when the picture is left out.
        EXPECT_EQ(loaded.document.picScale, 55);
        EXPECT_EQ(loaded.document.maskBD.isNull(), !c.picture);
        EXPECT_EQ(loaded.pictureLeftOut, !c.picture);
        EXPECT_EQ(loaded.message(), c.picture ? QString() : LoadTexts::kPictureLeftOut)
            << "said once, as a notice";
        EXPECT_FALSE(loaded.messageIsModal());
        if (c.picture) {
            expectSamePixels(loaded.document.maskBD, legacy::samplePicture());
        }
    }
}

namespace {

// The sample data fork with its full list replaced by `items` one-byte items (empty words) under
// the given upper-index bytes (as stored), the rest of the document after them.
QByteArray withOneByteWords(Order order, const QByteArray& upperIndex, qsizetype items) {
    legacy::DataFork fields = legacy::sampleDataFork();
    fields.fullList.clear();
    const QByteArray rest = fields.bytes(order).sliced(4); // after the empty list's -1
    return upperIndex + QByteArray(items, '\0') + rest;
}

// Encodes one 32-bit value in the given order, for use as a list's upper index.
QByteArray int32In(Order order, std::int32_t value) {
    return legacy::DataForkBuilder(order).int32(value).bytes();
}

// Reads the data fork in a child process, cut off at the hang limit: 1 when it was refused as
// too large for its words and left no word behind.
BoundedRun refusedLeavingNothing(const QByteArray& dataFork) {
    return runBounded([&dataFork] {
        const LoadedDocument loaded = open(dataFork, std::nullopt);
        // Answers 1 only when all four hold. A refusal for another reason, or one that kept words,
        // gives 0.
        return loaded.outcome == LoadOutcome::Unreadable &&
                       loaded.failure == ReadFailure::TooManyWords &&
                       loaded.document.fullWordList.GetNumber() == 0 &&
                       loaded.document.wordList.GetNumber() == 0
                   ? 1
                   : 0;
    });
}

} // namespace

// A list may hold a million items, however many the file has room for: a longer one is refused
// as too large at its count, at once and without memory to speak of, in either byte order, and
// nothing of it reaches the window. Neither is the first byte order's reading still held while the
// other is tried.
TEST_F(LegacyDocumentTest, ListsLongerThanAMillionAreRefusedAtOnce) {
    const auto fixture = [] {
        QFile packed(QStringLiteral(KESTRANE_TEST_FIXTURES "/one-byte-words-16m.zovi.gz"));
        // Inflates with a 32 MiB limit. A missing or failing fixture gives an empty array, which
        // the size check then catches.
        return packed.open(QIODevice::ReadOnly)
                   ? inflateStream(packed.readAll(), 32 << 20).value_or(QByteArray())
                   : QByteArray();
    }();
    // 16,777,220 is 16 MiB (16,777,216) plus 4.
    ASSERT_EQ(fixture.size(), 16'777'220) << "the 16 MB document of one-byte words";

    struct Case {
        std::string name;
        QByteArray dataFork;
    };
    std::vector<Case> cases{{"the 16 MB document of one-byte words", fixture}};
    for (Order order : kOrders) {
        // The rest is a whole document: only the count can refuse it.
        cases.push_back({std::string("1,200,000 words, then a document, ") + legacy::name(order),
                         withOneByteWords(order, int32In(order, 1'199'999), 1'200'000)});
    }
    // 0x00121200 reads alike in both orders: 1,184,256 words, then nothing more of a document.
    cases.push_back({"a count that reads alike in both byte orders",
                     QByteArray("\x00\x12\x12\x00", 4) + QByteArray(1'184'257, '\0')});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoundedRun run = refusedLeavingNothing(c.dataFork);
        EXPECT_TRUE(run.finished) << "HANG: still reading the document";
        if (!run.finished) {
            // A run that was cut off has no answer or peak to check.
            continue;
        }
        EXPECT_EQ(run.answer, 1) << "refused as too large, with no word left";
        // Allows 32 MiB of growth, a fraction of what 1,200,000 words read into lists would take.
        EXPECT_LT(run.peakGrowth, std::int64_t{32} << 20) << "bytes more at the peak";
    }

    // Told as too large, with the limit.
    EXPECT_EQ(open(cases.at(1).dataFork, std::nullopt).message(),
              OpenTexts::kCannotOpen.arg(
                  QStringLiteral("old puzzle.zovi"),
                  QStringLiteral("It is too large: it holds more than 1000000 words.")));

    // A list of a million is still a document.
    const LoadedDocument loaded =
        open(withOneByteWords(Order::Big, int32In(Order::Big, 999'999), 1'000'000), std::nullopt);
    EXPECT_EQ(loaded.outcome, LoadOutcome::Loaded) << loaded.message().toStdString();
    EXPECT_EQ(loaded.document.fullWordList.GetNumber(), 1'000'000);
}

TEST(InflateTest, AStreamIsInflatedUpToItsLimit) {
    const QByteArray plain(1000, 'k');
    for (legacy::Framing framing :
         {legacy::Framing::Zlib, legacy::Framing::Gzip, legacy::Framing::RawDeflate}) {
        SCOPED_TRACE(legacy::name(framing));
        const QByteArray packed = legacy::deflated(plain, framing);
        // The limit is inclusive: 1000 bytes fit a limit of 1000, and a limit of 999 refuses them.
        EXPECT_EQ(inflateStream(packed, 1000), plain);
        EXPECT_EQ(inflateStream(packed, 999), std::nullopt) << "one byte too many";
        // One byte lost from the end of the stream refuses it, even under a limit that would fit.
        EXPECT_EQ(inflateStream(packed.chopped(1), 1000), std::nullopt);
    }
    // Past the chunks it inflates in.
    const QByteArray large(300'000, 'z');
    // 300,000 bytes checks that output across many chunks is put together in full.
    EXPECT_EQ(inflateStream(legacy::deflated(large), large.size()), large);
    // Empty input is no stream, so it gives nullopt rather than an empty array.
    EXPECT_EQ(inflateStream(QByteArray(), 1000), std::nullopt);
}
