// The document's operations: what each changes, and what it answers it changed, which is all
// the window goes by for the changed mark, the puzzle's validity and the list.

#include "document/PuzzleDocument.h"
#include "framework/Messages.h"
#include "prefs/PreferenceValues.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SortedList.h"
#include "support/Growth.h"
#include "support/LetterGrid.h"

#include <QPoint>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const DocumentChange& c, std::ostream* os) {
    *os << "{contents " << c.contents << ", puzzleOutOfDate " << c.puzzleOutOfDate
        << ", wordsShown " << c.wordsShown << ", cluesShown " << c.cluesShown << ", settingsShown "
        << c.settingsShown << ", optionsShown " << c.optionsShown << ", picture " << c.picture
        << ", puzzle " << c.puzzle << ", marksShown " << c.marksShown << ", saved " << c.saved
        << ", refusal \"" << c.refusal.toStdString() << "\", refusalBeeps " << c.refusalBeeps
        << "}";
}

namespace {

QStringList wordsOf(const SortedList& list) {
    QStringList words;
    for (int i = 0; i < list.GetNumber(); ++i) {
        words << list.GetWord(i);
    }
    return words;
}

QStringList cluesOf(const SortedList& list) {
    QStringList clues;
    for (int i = 0; i < list.GetNumber(); ++i) {
        clues << list.GetClue(i);
    }
    return clues;
}

// A document holding these words, as typed in (lower case, every length allowed).
PuzzleDocument withWords(const QStringList& words) {
    PuzzleDocument doc;
    for (const QString& word : words) {
        doc.addWord(word);
    }
    return doc;
}

// A mask as the editor hands it back: cells 0..width by 0..height, the listed ones out.
PuzzleMask maskOf(int width, int height, std::vector<QPoint> out = {}) {
    PuzzleMask mask(width, height);
    for (const QPoint cell : out) {
        mask.setValue(cell.x(), cell.y(), 1);
    }
    return mask;
}

QImage pictureOf(QColor colour) {
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

} // namespace

// The mask editor hands back everything it shows, and OK without a change must not count as
// one: a value is compared by what it does, not field by field.
TEST(DocumentChangeTest, AMaskThatDoesWhatTheHeldOneDoesChangesNothing) {
    const QImage red = pictureOf(Qt::red);
    const MaskValue none{};
    struct Case {
        const char* what;
        MaskValue held;
        MaskValue given;
        bool changes;
    };
    const std::vector<Case> cases = {
        // A new document: no mask in force, never scaled; the editor gives every cell on, 100.
        {"OK on a new document", none, {maskOf(4, 3), true, {}, 100}, false},
        {"a cell taken out", none, {maskOf(4, 3, {{2, 2}}), true, {}, 100}, true},
        {"the same mask again",
         {maskOf(4, 3, {{1, 1}}), true, red, 40},
         {maskOf(4, 3, {{1, 1}}), true, red, 40},
         false},
        // A mask stored for a larger grid, taken over where it falls inside the smaller one.
        {"the same cells, a smaller array",
         {maskOf(6, 5, {{1, 1}}), true, {}, 100},
         {maskOf(4, 3, {{1, 1}}), true, {}, 100},
         false},
        {"a stored cell beyond the grid dropped",
         {maskOf(6, 5, {{5, 5}}), true, {}, 100},
         {maskOf(4, 3), true, {}, 100},
         true},
        {"a mask in force with no cell out, dropped", {maskOf(4, 3), true, {}, 100}, none, false},
        {"the scale moved, no picture",
         {maskOf(4, 3), true, {}, 40},
         {maskOf(4, 3), true, {}, 100},
         true},
        {"an unset scale shown as 100, no picture",
         {maskOf(4, 3), true, {}, 0},
         {maskOf(4, 3), true, {}, 100},
         false},
        // With a picture, 0 draws it at no size at all: 100 draws it whole.
        {"an unset scale, with a picture",
         {maskOf(4, 3), true, red, 0},
         {maskOf(4, 3), true, red, 100},
         true},
        // The picture is drawn only under a mask in force.
        {"a picture put in force",
         {maskOf(4, 3), false, red, 100},
         {maskOf(4, 3), true, red, 100},
         true},
        {"a picture added", none, {maskOf(4, 3), true, red, 100}, true},
        {"another picture",
         {maskOf(4, 3), true, red, 100},
         {maskOf(4, 3), true, pictureOf(Qt::blue), 100},
         true},
        {"the picture cleared",
         {maskOf(4, 3), true, red, 100},
         {maskOf(4, 3), true, {}, 100},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzleDocument doc;
        doc.mask = c.held.mask;
        doc.maskValid = c.held.maskValid;
        doc.maskBD = c.held.maskBD;
        doc.picScale = c.held.picScale;

        const DocumentChange change = doc.setMask(c.given);

        EXPECT_EQ(change, DocumentChange{.contents = c.changes});
        EXPECT_EQ(doc.maskValue(), c.given) << "stored as given";
    }
}

// The clue sheet's clues reach the words as the lists hold them when it closes, whatever
// happened to the lists meanwhile.
TEST(DocumentChangeTest, CluesGoToTheirWordsAsTheListsAreNow) {
    framework::ScopedMessageCapture quiet;
    PuzzleDocument doc = withWords({"cat", "dog", "emu"});
    doc.wordList.AddClue(0, QStringLiteral("meows"));
    doc.fullWordList.AddClue(0, QStringLiteral("meows"));

    // While the sheet was open: a list imported, a word removed.
    SortedList imported;
    imported.Add(QStringLiteral("fox"), QString());
    imported.Add(QStringLiteral("gnu"), QString());
    imported.CleanAlpha();
    doc.addImportedWords(imported, imported, doc.wordRules());
    doc.removeWord(QStringLiteral("emu"));

    const DocumentChange change = doc.setClues({{QStringLiteral("dog"), QStringLiteral("barks")},
                                                {QStringLiteral("emu"), QStringLiteral("gone")}});

    EXPECT_EQ(change, (DocumentChange{.contents = true, .cluesShown = true}));
    EXPECT_EQ(wordsOf(doc.fullWordList), (QStringList{"cat", "dog", "fox", "gnu"}))
        << "the import stays; the removed word does not come back";
    EXPECT_EQ(cluesOf(doc.fullWordList), (QStringList{"meows", "barks", "", ""}));
    EXPECT_EQ(wordsOf(doc.wordList), (QStringList{"cat", "dog", "fox", "gnu"}));
    EXPECT_EQ(cluesOf(doc.wordList), (QStringList{"meows", "barks", "", ""}));

    // Clues as the words already hold them, or for words no longer there: nothing changed.
    EXPECT_EQ(doc.setClues({{QStringLiteral("dog"), QStringLiteral("barks")},
                            {QStringLiteral("emu"), QStringLiteral("gone")}}),
              DocumentChange{});
    EXPECT_EQ(doc.setClues({}), DocumentChange{});
}

// A clue longer than kMaxClueLength is refused with its reason, for the window to say; the
// others are given.
TEST(DocumentChangeTest, AClueTooLongIsRefusedAndTheOthersGiven) {
    framework::ScopedMessageCapture messages;
    PuzzleDocument doc = withWords({"cat", "dog"});
    const QString longest(kMaxClueLength, QLatin1Char('m'));
    const DocumentChange change = doc.setClues(
        {{QStringLiteral("cat"), longest + QLatin1Char('m')}, {QStringLiteral("dog"), longest}});
    EXPECT_EQ(change, (DocumentChange{.contents = true,
                                      .cluesShown = true,
                                      .refusal = "Clues may be at most 4096 characters long.",
                                      .refusalBeeps = true}));
    EXPECT_EQ(cluesOf(doc.wordList), (QStringList{"", longest}));
    EXPECT_EQ(cluesOf(doc.fullWordList), (QStringList{"", longest}));
    EXPECT_TRUE(messages.notices().isEmpty()) << "the document shows nothing itself";
    EXPECT_EQ(messages.beeps(), 0);
}

// The full list holds each word as it was entered; the display list shows it in the
// document's case. A clue goes to the word's own entry, which keeps its case, and no second
// entry appears.
TEST(DocumentChangeTest, AClueReachesTheFullListEntryInItsOwnCase) {
    struct Case {
        const char* entered;
        int caseButton; // 1 UPPER, 2 lower, 3 MiXeD
        const char* shown;
    };
    const Case cases[] = {
        {"McGuffin", 3, "McGuffin"},
        {"McGuffin", 1, "MCGUFFIN"},
        {"McGuffin", 2, "mcguffin"},
        {"bee", 1, "BEE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        PuzzleDocument doc;
        doc.RadioButton2 = false;
        doc.RadioButton3 = true;
        doc.addWord(QStringLiteral("ant"));
        doc.addWord(QString::fromUtf8(c.entered));
        doc.RadioButton1 = c.caseButton == 1;
        doc.RadioButton2 = c.caseButton == 2;
        doc.RadioButton3 = c.caseButton == 3;
        doc.followCase();
        const QString shown = QString::fromUtf8(c.shown);
        ASSERT_GE(doc.wordList.indexOfKey(shown), 0);

        doc.setClues({{shown, QStringLiteral("the clue")}});

        ASSERT_EQ(doc.fullWordList.GetNumber(), 2);
        const int i = doc.fullWordList.indexOfKey(QString::fromUtf8(c.entered));
        ASSERT_GE(i, 0);
        EXPECT_EQ(doc.fullWordList.GetWord(i), QString::fromUtf8(c.entered));
        EXPECT_EQ(doc.fullWordList.GetClue(i), QStringLiteral("the clue"));
        EXPECT_EQ(doc.fullWordList.GetClue(1 - i), QString()) << "the other word keeps its clue";
        EXPECT_EQ(doc.wordList.GetClue(doc.wordList.indexOfKey(shown)), QStringLiteral("the clue"));
    }
}

TEST(DocumentChangeTest, ARefusedWordChangesNothing) {
    framework::ScopedMessageCapture messages;
    PuzzleDocument doc = withWords({"cat"});
    const PuzzleDocument before = doc;
    const QString lengthOne = QStringLiteral("Words of length 1 are not allowed in this puzzle.");
    const std::pair<const char*, QString> refusals[] = {
        {"x", lengthOne},
        {"Dog", "The lowercase option is selected. Enter words in lowercase."},
        {"", "Words of length 0 are not allowed in this puzzle."},
    };
    for (const auto& [word, why] : refusals) {
        SCOPED_TRACE(word);
        EXPECT_EQ(doc.addWord(QString::fromUtf8(word)),
                  (DocumentChange{.refusal = why, .refusalBeeps = true}))
            << "each refusal says why";
        EXPECT_EQ(doc, before);
    }

    // A refused in-place edit only shows the old word again.
    EXPECT_EQ(doc.editWord(QStringLiteral("cat"), QStringLiteral("x"), QString()),
              (DocumentChange{.wordsShown = true, .refusal = lengthOne, .refusalBeeps = true}));
    EXPECT_EQ(doc, before);
    EXPECT_TRUE(messages.notices().isEmpty()) << "the window says it, not the document";
    EXPECT_EQ(messages.beeps(), 0);

    EXPECT_EQ(doc.addWord(QStringLiteral("dog")),
              (DocumentChange{.contents = true, .puzzleOutOfDate = true, .wordsShown = true}));
    EXPECT_EQ(wordsOf(doc.wordList), (QStringList{"cat", "dog"}));
}

TEST(DocumentChangeTest, LetterSetsRebuildTheListOnlyWhenItsWordsChange) {
    PuzzleDocument doc = withWords({"bad", "cab", "dog"});
    doc.wordList.MarkWord(QStringLiteral("cab"), 1, 2, 3);
    LetterSets sets = doc.letterSets();
    EXPECT_EQ(doc.setLetterSets(sets), DocumentChange{});

    // Other fill letters: the words stay, and so does the hand-placed mark.
    sets.FillLetters = QStringLiteral("xyz");
    EXPECT_EQ(doc.setLetterSets(sets), DocumentChange{.contents = true});
    EXPECT_TRUE(doc.wordList.IsWordMarked(QStringLiteral("cab")));

    // Words restricted to a set "dog" leaves: the list loses it, the puzzle is out of date.
    sets.WordLetters = QStringLiteral("abcd");
    sets.OnlyWordLetters = true;
    EXPECT_EQ(doc.setLetterSets(sets),
              (DocumentChange{.contents = true, .puzzleOutOfDate = true, .wordsShown = true}));
    EXPECT_EQ(doc.letterSets(), sets);
    EXPECT_EQ(wordsOf(doc.wordList), (QStringList{"bad", "cab"}));
    EXPECT_EQ(doc.fullWordList.GetNumber(), 3) << "the full list keeps every word";
}

// Each text editor turns its "use" box on: a change also when only the box was off.
TEST(DocumentChangeTest, TheTextEditorsTurnTheirUseBoxOn) {
    struct Case {
        const char* what;
        std::function<DocumentChange(PuzzleDocument&, const QString&)> set;
        bool PuzzleDocument::*use;
    };
    const std::vector<Case> cases = {
        {"phrase",
         [](PuzzleDocument& d, const QString& t) {
             return d.setPhrase({t, true, false});
         },
         &PuzzleDocument::UsePhraseCheckBox},
        {"locked",
         [](PuzzleDocument& d, const QString& t) {
             return d.setLocked({t, false, true});
         },
         &PuzzleDocument::theUseLockedCheckbox},
        {"instructions", [](PuzzleDocument& d, const QString& t) { return d.setInstructions(t); },
         &PuzzleDocument::useInstructionsCheckBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzleDocument doc;
        EXPECT_EQ(c.set(doc, QString()), (DocumentChange{.contents = true, .optionsShown = true}))
            << "the same empty text, the box turned on";
        EXPECT_TRUE(doc.*c.use);
        EXPECT_EQ(c.set(doc, QString()), DocumentChange{});
        EXPECT_EQ(c.set(doc, QStringLiteral("Hidden")), DocumentChange{.contents = true});
    }
    PuzzleDocument doc;
    doc.setPhrase({QStringLiteral("Abc"), true, false});
    EXPECT_EQ(doc.phrase(), (PhraseText{QStringLiteral("Abc"), true, false}));
    EXPECT_EQ(doc.locked(), PhraseText{}) << "the other text is left alone";
    EXPECT_EQ(doc.setPhrase({QStringLiteral("Abc"), true, true}), DocumentChange{.contents = true})
        << "the reading order alone";
}

// Apply's two steps: the list follows a new case or new lengths under the old letter rules,
// and only then do the letter sets change.
TEST(DocumentChangeTest, PreferencesChangeTheListUnderTheOldLetterRules) {
    PuzzleDocument doc = withWords({"cab", "dog"});
    PreferenceValues values;
    values.FontName = QStringLiteral("Alpha Sans");
    values.FontSize = 12;
    values.FontSpacing = 12;
    values.LCase = true;
    values.Directions.fill(true);
    values.Lengths.fill(true);
    values.WordLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    doc.applyPreferences(values);
    EXPECT_EQ(doc.applyPreferences(values),
              (DocumentChange{.settingsShown = true, .picture = true}))
        << "the values the document holds already: shown again, no change";

    values.LCase = false;
    values.UCase = true;
    values.WordLetters = QStringLiteral("abc");
    values.OnlyWordLetters = true;
    const DocumentChange change = doc.applyPreferences(values);
    EXPECT_EQ(change, (DocumentChange{.contents = true,
                                      .puzzleOutOfDate = true,
                                      .wordsShown = true,
                                      .settingsShown = true,
                                      .picture = true}));
    EXPECT_EQ(wordsOf(doc.wordList), (QStringList{"CAB", "DOG"}));
    EXPECT_TRUE(doc.OnlyWordLetters);

    // Only a letter set: nothing of the list, but the document changed.
    values.FillLetters = QStringLiteral("q");
    EXPECT_EQ(doc.applyPreferences(values),
              (DocumentChange{.contents = true, .settingsShown = true, .picture = true}));
}

TEST(DocumentChangeTest, GridSizeIsTheLeadingNumberOfEachField) {
    struct Case {
        const char* text;
        int size;
    };
    const Case cases[] = {{"12", 12}, {"07", 7}, {"", 0}, {"9x", 9}, {"abc", 0}, {" 5", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PuzzleDocument doc;
        doc.EditField4 = QString::fromUtf8(c.text);
        doc.EditField3 = QStringLiteral("3");
        EXPECT_EQ(doc.gridWidth(), c.size);
        EXPECT_EQ(doc.gridHeight(), 3);
        EXPECT_EQ(doc.puzzleSettings({}).width, c.size);
        std::swap(doc.EditField3, doc.EditField4);
        EXPECT_EQ(doc.gridHeight(), c.size);
    }
}

TEST(DocumentChangeTest, CreateIsRefusedForNoWordsFirstThenForAGridTooLargeToShow) {
    const QString noWords =
        QStringLiteral("You must enter some words before trying to create a puzzle.");
    PuzzleDocument doc;
    doc.theFontSize = 24;
    doc.theFontSpacing = 24;
    doc.EditField4 = QStringLiteral("999");
    doc.EditField3 = QStringLiteral("999");
    EXPECT_EQ(doc.createRefusal(), noWords) << "no words is said first";

    doc = withWords({"cat"});
    doc.theFontSize = 24;
    doc.theFontSpacing = 24;
    doc.EditField4 = QStringLiteral("999");
    doc.EditField3 = QStringLiteral("999");
    const std::optional<QString> tooLarge = doc.createRefusal();
    ASSERT_TRUE(tooLarge.has_value());
    EXPECT_TRUE(tooLarge->startsWith(
        QStringLiteral("A grid of 999 \u00D7 999 is too large to show at letter size 24.")))
        << tooLarge->toStdString();

    doc.EditField4 = QStringLiteral("12");
    doc.EditField3 = QStringLiteral("10");
    EXPECT_EQ(doc.createRefusal(), std::nullopt);
}

// A size below 1 is named, width before height, whatever else the grid would be.
TEST(DocumentChangeTest, ASizeBelowOneIsRefusedNamingTheField) {
    const QString width = QStringLiteral("The width must be at least 1.");
    const QString height = QStringLiteral("The height must be at least 1.");
    struct Case {
        const char* width;
        const char* height;
        std::optional<QString> refusal;
    };
    const Case cases[] = {
        {"0", "10", width},  {"", "10", width},   {"abc", "10", width},
        {"-3", "10", width}, {"12", "0", height}, {"12", "", height},
        {"0", "", width},    {"0", "999", width}, {"1", "1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        PuzzleDocument doc = withWords({"cat"});
        doc.theFontSize = 12;
        doc.theFontSpacing = 12;
        doc.EditField4 = QString::fromUtf8(c.width);
        doc.EditField3 = QString::fromUtf8(c.height);
        EXPECT_EQ(doc.gridSizeRefusal(), c.refusal);
        EXPECT_EQ(doc.createRefusal(), c.refusal);
    }
}

TEST(DocumentChangeTest, ImportedWordsAreTakenWholeOnlyIntoAnEmptyDocumentUnderTheSameRules) {
    SortedList read;
    read.Add(QStringLiteral("owl"), QString());
    read.Add(QStringLiteral("ant"), QString());
    read.CleanAlpha();
    // The display list as the reader made it, with a mark the document would not make itself:
    // taken as it is.
    SortedList display = read;
    display.MarkWord(QStringLiteral("owl"), 0, 0, 0);

    PuzzleDocument empty;
    EXPECT_EQ(empty.addImportedWords(read, display, empty.wordRules()),
              (DocumentChange{.contents = true, .puzzleOutOfDate = true, .wordsShown = true}));
    EXPECT_EQ(wordsOf(empty.fullWordList), (QStringList{"ant", "owl"}));
    EXPECT_TRUE(empty.wordList.IsWordMarked(QStringLiteral("owl")));

    // Rules changed since the read: the display list is made again.
    PuzzleDocument upper;
    WordRules then = upper.wordRules();
    upper.RadioButton1 = true;
    upper.RadioButton2 = false;
    upper.addImportedWords(read, display, then);
    EXPECT_EQ(wordsOf(upper.wordList), (QStringList{"ANT", "OWL"}));

    // Words there before: the new ones join them.
    PuzzleDocument held = withWords({"cat"});
    held.addImportedWords(read, display, held.wordRules());
    EXPECT_EQ(wordsOf(held.fullWordList), (QStringList{"ant", "cat", "owl"}));
    EXPECT_FALSE(held.wordList.IsWordMarked(QStringLiteral("owl")));

    // An empty file: the list is shown again, nothing changed.
    EXPECT_EQ(held.addImportedWords({}, {}, held.wordRules()), DocumentChange{.wordsShown = true});
}

// A run's end makes valid only a puzzle that matches the list as it is then: the run's own
// unless the words or their rules changed during the run, the one it replaced only when that
// was valid at Create and nothing changed since.
TEST(DocumentChangeTest, ARunsEndKeepsAPuzzleOnlyAsValidAsTheListAllows) {
    enum class Kept { None, Previous, Built, Other };
    struct Case {
        const char* name;
        bool previousValid;
        bool changedDuringRun;
        Kept kept;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"its own puzzle", true, false, Kept::Built, true},
        {"its own puzzle, the previous one out of date", false, false, Kept::Built, true},
        {"its own puzzle after a change", true, true, Kept::Built, false},
        {"the previous valid puzzle back", true, false, Kept::Previous, true},
        {"the previous valid puzzle back after a change", true, true, Kept::Previous, false},
        {"the previous out-of-date puzzle back", false, false, Kept::Previous, false},
        {"no puzzle", true, false, Kept::None, false},
        {"a puzzle the run never saw", true, false, Kept::Other, false},
    };
    const auto puzzle = [] {
        PuzzleSettings size;
        size.width = 2;
        size.height = 2;
        return std::shared_ptr<Puzzle>(Puzzle::create(size, true));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleDocument doc = withWords({"cat", "dog"});
        const std::shared_ptr<Puzzle> previous = puzzle();
        doc.buildPuzzle(previous);
        doc.keepPuzzle(previous);
        ASSERT_TRUE(doc.puzzleValid());
        if (!c.previousValid) {
            doc.followCase(); // the list made again under the rules: out of date
        }
        const std::shared_ptr<Puzzle> built = puzzle();
        EXPECT_EQ(doc.buildPuzzle(built), DocumentChange{.puzzle = true});
        EXPECT_EQ(doc.z, built);
        EXPECT_FALSE(doc.puzzleValid()) << "nothing takes a puzzle being built";
        if (c.changedDuringRun) {
            doc.removeWord(QStringLiteral("dog"));
        }
        const std::shared_ptr<Puzzle> other = puzzle();
        const std::shared_ptr<Puzzle> kept = c.kept == Kept::Built      ? built
                                             : c.kept == Kept::Previous ? previous
                                             : c.kept == Kept::Other    ? other
                                                                        : nullptr;
        EXPECT_EQ(doc.keepPuzzle(kept), DocumentChange{.puzzle = true});
        EXPECT_EQ(doc.z, kept);
        EXPECT_EQ(doc.puzzleValid(), c.valid);
        // Stop puts the previous puzzle back at once; a success already on its way then
        // replaces it, by the same rule.
        doc.keepPuzzle(previous);
        doc.keepPuzzle(kept);
        EXPECT_EQ(doc.puzzleValid(), c.valid) << "kept again";
        // Over, the run's end is a change only with another puzzle than the one it replaced.
        EXPECT_EQ(doc.endRun(), DocumentChange{.contents = kept != previous});
    }
}

// ---- The marks the document keeps itself

namespace {

// A document as a finished run and a save leave it: words, a valid puzzle, nothing unsaved.
PuzzleDocument savedWithValidPuzzle() {
    PuzzleDocument doc = withWords({"cat", "cow", "owl"});
    doc.EditField3 = QStringLiteral("3");
    doc.EditField4 = QStringLiteral("4");
    doc.theFontSize = 12;
    doc.theFontSpacing = 12;
    const std::shared_ptr<Puzzle> z = testsupport::letterPuzzle({"catq", "owlq", "wqqq"});
    doc.buildPuzzle(z);
    doc.keepPuzzle(z);
    doc.savedAs(QStringLiteral("/a/b.RezI"));
    return doc;
}

} // namespace

// Each operation marks the document from what it answers: modified when what a file holds
// changed, the puzzle no longer valid when it no longer matches the words or their rules. A
// refusal changes nothing and comes back in the answer; the document shows nothing itself.
TEST(DocumentChangeTest, EachOperationMarksTheDocumentFromWhatItChanged) {
    const QString lengthOne = QStringLiteral("Words of length 1 are not allowed in this puzzle.");
    const QString lowerCase =
        QStringLiteral("The lowercase option is selected. Enter words in lowercase.");
    const QString clueTooLong = QStringLiteral("Clues may be at most 4096 characters long.");
    using Check = PuzzleDocument::Check;
    using Side = PuzzleDocument::GridSide;
    using Operation = std::function<DocumentChange(PuzzleDocument&)>;
    struct Case {
        const char* name;
        bool modified;
        bool valid;
        QString refusal;
        Operation operation;
    };
    const Operation importEmu = [](PuzzleDocument& d) {
        SortedList read;
        read.Add(QStringLiteral("emu"), QString());
        read.CleanAlpha();
        return d.addImportedWords(read, read, d.wordRules());
    };
    const Operation upperCasePreferences = [](PuzzleDocument& d) {
        PreferenceValues values;
        values.FontSize = 12;
        values.FontSpacing = 12;
        values.UCase = true;
        values.Directions.fill(true);
        values.Lengths.fill(true);
        return d.applyPreferences(values);
    };
    const Operation runKeepingThePuzzle = [](PuzzleDocument& d) {
        const std::shared_ptr<Puzzle> held = d.z;
        d.buildPuzzle(testsupport::letterPuzzle({"cat"}));
        d.keepPuzzle(held);
        return d.endRun();
    };
    const Operation runMakingAPuzzle = [](PuzzleDocument& d) {
        const std::shared_ptr<Puzzle> made = testsupport::letterPuzzle({"cat"});
        d.buildPuzzle(made);
        d.keepPuzzle(made);
        return d.endRun();
    };
    const QString tooLong(kMaxClueLength + 1, QLatin1Char('m'));
    // clang-format off
    const std::vector<Case> cases = {
        // Words and their rules
        {"a word added", true, false, {}, [](auto& d) { return d.addWord("emu"); }},
        {"a word refused", false, true, lengthOne, [](auto& d) { return d.addWord("x"); }},
        {"a word edited", true, false, {}, [](auto& d) { return d.editWord("cat", "cab", {}); }},
        {"an edit refused", false, true, lowerCase,
         [](auto& d) { return d.editWord("cat", "Cat", {}); }},
        {"a word removed", true, false, {}, [](auto& d) { return d.removeWord("owl"); }},
        {"words imported", true, false, {}, importEmu},
        {"the case followed", false, false, {}, [](auto& d) { return d.followCase(); }},
        {"the lengths followed", false, false, {}, [](auto& d) { return d.followLengths(); }},
        {"word letters leaving a word out", true, false, {},
         [](auto& d) { return d.setLetterSets({"acotw", d.FillLetters, true, false}); }},
        {"other fill letters", true, true, {},
         [](auto& d) { return d.setLetterSets({d.WordLetters, "xyz", false, true}); }},
        {"preferences with another case", true, false, {}, upperCasePreferences},
        // Clues, texts and settings
        {"a clue given", true, true, {}, [](auto& d) { return d.setClues({{"cat", "meows"}}); }},
        {"a clue too long", false, true, clueTooLong,
         [&tooLong](auto& d) { return d.setClues({{"cat", tooLong}}); }},
        {"a phrase", true, true, {}, [](auto& d) { return d.setPhrase({"Abc", false, false}); }},
        {"a cell masked", true, true, {},
         [](auto& d) { return d.setMask({maskOf(4, 3, {{1, 1}}), true, {}, 100}); }},
        {"the font held", false, true, {}, [](auto& d) { return d.setFont(d.theFont); }},
        {"another colour", true, true, {}, [](auto& d) { return d.setTextColour(Qt::red); }},
        {"Draw Border", false, true, {},
         [](auto& d) { return d.setCheck(Check::drawBorder, true); }},
        {"a box turned off", true, true, {},
         [](auto& d) { return d.setCheck(Check::CBFillUsed, false); }},
        {"a direction", true, true, {}, [](auto& d) { return d.setDirection(0, false); }},
        {"the header typed", true, true, {},
         [](auto& d) { return d.setText(PuzzleDocument::Text::EditHeader, "Animals"); }},
        {"a wider grid", true, true, {}, [](auto& d) { return d.stepGridSize(Side::Width, 1); }},
        {"a narrower grid", true, false, {},
         [](auto& d) { return d.stepGridSize(Side::Width, -1); }},
        {"larger letters", true, true, {}, [](auto& d) { return d.stepLetterSize(1); }},
        // The puzzle
        {"the fill re-rolled", true, true, {}, [](auto& d) { return d.reRollFill(); }},
        {"a word placed by hand", false, true, {},
         [](auto& d) { return d.placeWordByHand("cow", 0, 0); }},
        {"a run that kept the puzzle there was", false, true, {}, runKeepingThePuzzle},
        {"a run that made a puzzle", true, true, {}, runMakingAPuzzle},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleDocument doc = savedWithValidPuzzle();
        ASSERT_FALSE(doc.modified());
        ASSERT_TRUE(doc.puzzleValid());
        const PuzzleDocument before = doc;
        const framework::ScopedMessageCapture messages;

        const DocumentChange change = c.operation(doc);

        EXPECT_EQ(doc.modified(), c.modified);
        EXPECT_EQ(doc.puzzleValid(), c.valid);
        EXPECT_EQ(change.contents, c.modified) << "marked from what it answers";
        EXPECT_EQ(change.puzzleOutOfDate, !c.valid);
        EXPECT_EQ(change.refusal, c.refusal);
        EXPECT_EQ(change.refusalBeeps, !c.refusal.isEmpty());
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(doc, before) << "a refusal changes nothing";
        }
        EXPECT_TRUE(messages.notices().isEmpty());
        EXPECT_TRUE(messages.alerts().isEmpty());
        EXPECT_EQ(messages.beeps(), 0);
    }
}

// Once modified or out of date, an operation that changes neither leaves the marks as they
// are: only a save or a read clears them.
TEST(DocumentChangeTest, OnlyASaveOrAReadClearsTheMarks) {
    PuzzleDocument doc = savedWithValidPuzzle();
    doc.removeWord(QStringLiteral("owl"));
    ASSERT_TRUE(doc.modified());
    ASSERT_FALSE(doc.puzzleValid());
    doc.setFont(doc.theFont);
    doc.addWord(QStringLiteral("x"));
    doc.setCheck(PuzzleDocument::Check::drawBorder, true);
    EXPECT_TRUE(doc.modified());
    EXPECT_FALSE(doc.puzzleValid());

    doc.savedAs(QStringLiteral("/a/c.RezI"));
    EXPECT_FALSE(doc.modified());
    EXPECT_FALSE(doc.puzzleValid()) << "a save makes no puzzle valid";
    doc.setText(PuzzleDocument::Text::EditHeader, QStringLiteral("Animals"));
    ASSERT_TRUE(doc.modified());
    doc.endRead(QStringLiteral("/a/c.RezI"));
    EXPECT_FALSE(doc.modified());
    EXPECT_TRUE(doc.puzzleValid());
}

// ---- The controls' settings and the arrows' steps

TEST(DocumentChangeTest, AControlsSettingIsAChangeOnlyWhenItChangesWhatAFileHolds) {
    using Check = PuzzleDocument::Check;
    using Text = PuzzleDocument::Text;
    struct Case {
        const char* name;
        std::function<DocumentChange(PuzzleDocument&)> set;
        std::function<bool(const PuzzleDocument&)> holds;
        bool change;
    };
    const DocumentChange stored{.contents = true};
    const std::vector<Case> cases = {
        {"a box turned off", [](PuzzleDocument& d) { return d.setCheck(Check::CBFillUsed, false); },
         [](const PuzzleDocument& d) { return !d.CBFillUsed; }, true},
        {"a box left on", [](PuzzleDocument& d) { return d.setCheck(Check::CBPrintWords, true); },
         [](const PuzzleDocument& d) { return d.CBPrintWords; }, false},
        {"a case button", [](PuzzleDocument& d) { return d.setCheck(Check::RadioButton3, true); },
         [](const PuzzleDocument& d) { return d.RadioButton3 && d.RadioButton2; }, true},
        {"Draw Border, which no file holds",
         [](PuzzleDocument& d) { return d.setCheck(Check::drawBorder, true); },
         [](const PuzzleDocument& d) { return d.drawBorder; }, false},
        {"a direction", [](PuzzleDocument& d) { return d.setDirection(7, false); },
         [](const PuzzleDocument& d) { return !d.dirCheck.at(7) && d.dirCheck.at(6); }, true},
        {"a direction beyond the eight", [](PuzzleDocument& d) { return d.setDirection(8, false); },
         [](const PuzzleDocument& d) { return d.dirCheck == PuzzleDocument().dirCheck; }, false},
        {"a length", [](PuzzleDocument& d) { return d.setLength(15, false); },
         [](const PuzzleDocument& d) { return !d.CBLength1.at(15); }, true},
        {"a length before the first", [](PuzzleDocument& d) { return d.setLength(-1, false); },
         [](const PuzzleDocument& d) { return d.CBLength1 == PuzzleDocument().CBLength1; }, false},
        {"the width typed", [](PuzzleDocument& d) { return d.setText(Text::EditField4, "7"); },
         [](const PuzzleDocument& d) { return d.EditField4 == "7" && d.EditField3.isEmpty(); },
         true},
        {"the header as it was", [](PuzzleDocument& d) { return d.setText(Text::EditHeader, ""); },
         [](const PuzzleDocument& d) { return d.EditHeader.isEmpty(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleDocument doc;
        EXPECT_EQ(c.set(doc), c.change ? stored : DocumentChange{});
        EXPECT_TRUE(c.holds(doc));
    }
    PuzzleDocument doc;
    doc.dirCheck.at(2) = false;
    EXPECT_EQ(doc.flipDirections(), (DocumentChange{.contents = true, .optionsShown = true}));
    for (std::size_t i = 0; i < doc.dirCheck.size(); ++i) {
        EXPECT_EQ(doc.dirCheck.at(i), i == 2) << i;
    }
}

// A font or colour chosen is drawn in even when it is the one held; only another is a change.
TEST(DocumentChangeTest, AFontOrColourIsDrawnAgainButChangesOnlyWhenAnother) {
    PuzzleDocument doc;
    doc.theFont = QStringLiteral("Alpha Sans");
    EXPECT_EQ(doc.setFont(QStringLiteral("Alpha Sans")), DocumentChange{.picture = true});
    EXPECT_EQ(doc.setFont(QStringLiteral("Beta Serif")),
              (DocumentChange{.contents = true, .picture = true}));
    EXPECT_EQ(doc.theFont, QStringLiteral("Beta Serif"));
    EXPECT_EQ(doc.setTextColour(Qt::black), DocumentChange{.picture = true});
    EXPECT_EQ(doc.setTextColour(Qt::red), (DocumentChange{.contents = true, .picture = true}));
    EXPECT_EQ(doc.theTextColour, QColor(Qt::red));
}

// The grid steps within the height's and width's range (1 to 999) and the letter steps within
// the letter size's (8 to 999), by the numbers the fields begin with; a refused step changes
// nothing.
TEST(DocumentChangeTest, StepsKeepTheirNumbersInRangeAndOnlyASmallerGridIsOutOfDate) {
    using Side = PuzzleDocument::GridSide;
    struct Case {
        const char* text;
        int step;
        const char* grid; // what the size field then holds; none when refused
        std::optional<int> letter;
    };
    const Case cases[] = {
        {"", 1, "1", 1},     {"", -1, nullptr, {}},   {"07", 1, "8", 8},
        {"07", -1, "6", {}}, {"1", -1, nullptr, {}},  {"8", -1, "7", {}},
        {"9", -1, "8", 8},   {"999", 1, nullptr, {}}, {"999", -1, "998", 998},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.step > 0 ? " up" : " down"));
        for (const Side side : {Side::Height, Side::Width}) {
            PuzzleDocument doc;
            QString& field = side == Side::Height ? doc.EditField3 : doc.EditField4;
            field = QString::fromUtf8(c.text);
            const DocumentChange change = doc.stepGridSize(side, c.step);
            if (c.grid == nullptr) {
                EXPECT_EQ(change, DocumentChange{});
                EXPECT_EQ(field, QString::fromUtf8(c.text));
            } else {
                EXPECT_EQ(change, (DocumentChange{.contents = true,
                                                  .puzzleOutOfDate = c.step < 0,
                                                  .settingsShown = true}));
                EXPECT_EQ(field, QString::fromUtf8(c.grid));
            }
        }
        const int number = framework::ValInt(QString::fromUtf8(c.text));
        PuzzleDocument letters;
        letters.theFontSize = number;
        letters.theFontSpacing = 30;
        const DocumentChange sized = letters.stepLetterSize(c.step);
        EXPECT_EQ(letters.theFontSize, c.letter.value_or(number));
        EXPECT_EQ(letters.theFontSpacing, c.letter.value_or(30)) << "the spacing follows";
        EXPECT_EQ(sized.settingsShown && sized.picture && sized.contents, c.letter.has_value());
        PuzzleDocument spacing;
        spacing.theFontSize = 30;
        spacing.theFontSpacing = number;
        spacing.stepSpacing(c.step);
        EXPECT_EQ(spacing.theFontSpacing, c.letter.value_or(number));
        EXPECT_EQ(spacing.theFontSize, 30);
    }
}

TEST(DocumentChangeTest, ALetterStepUpThatWouldHideThePuzzleIsRefusedWithTheReason) {
    PuzzleDocument doc;
    doc.theFontSize = 24;
    doc.theFontSpacing = 24;
    PuzzleSettings size;
    size.width = 999;
    size.height = 3;
    doc.z = Puzzle::create(size, true);
    framework::ScopedMessageCapture messages;
    int steps = 0;
    QStringList refusals;
    while (refusals.isEmpty() && steps < 100) {
        const DocumentChange change = (steps % 2 == 0) ? doc.stepLetterSize(1) : doc.stepSpacing(1);
        if (!change.refusal.isEmpty()) {
            refusals << change.refusal;
            EXPECT_FALSE(change.refusalBeeps) << "said without a beep";
        }
        EXPECT_EQ(change.any(), change.refusal.isEmpty()) << steps;
        ++steps;
    }
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_TRUE(refusals.first().startsWith(
        QStringLiteral("A grid of 999 × 3 is too large to show at letter size ")));
    const int refusedAt = doc.theFontSize;
    const DocumentChange smaller = doc.stepLetterSize(-1);
    EXPECT_TRUE(smaller.contents) << "smaller is always allowed";
    EXPECT_TRUE(smaller.refusal.isEmpty());
    EXPECT_EQ(doc.theFontSize, refusedAt - 1);
    EXPECT_TRUE(messages.notices().isEmpty()) << "the document shows nothing itself";
}

// ---- The puzzle after its run: the re-roll and hand placement

TEST(DocumentChangeTest, AReRollFillsTheFreeCellsUnderTheFillSettingsOfNow) {
    PuzzleDocument doc;
    EXPECT_EQ(doc.reRollFill(), DocumentChange{}) << "no puzzle";
    using namespace std::string_literals;
    doc.z = testsupport::letterPuzzle(testsupport::textRows({U"a\0b\0"s}),
                                      testsupport::Grids::Solution);
    // A phrase of digits, which no fill letter is, takes the free cells in reading order.
    doc.UsePhraseCheckBox = true;
    doc.thePhrase = QStringLiteral("78");
    EXPECT_EQ(doc.reRollFill(), (DocumentChange{.contents = true, .picture = true}));
    EXPECT_EQ(doc.z->dgridCell(1, 0), U'7');
    EXPECT_EQ(doc.z->dgridCell(3, 0), U'8');
    EXPECT_EQ(doc.z->gridCell(1, 0), kEmptyCell) << "the solution stays";
}

TEST(DocumentChangeTest, AWordPlacedByHandIsMarkedWhereTheGridSpellsIt) {
    PuzzleDocument doc = withWords({"cat", "cow"});
    doc.savedAs(QStringLiteral("/a/b.RezI"));
    EXPECT_EQ(doc.placeWordByHand(QStringLiteral("cat"), 0, 0), DocumentChange{}) << "no puzzle";
    doc.z = testsupport::letterPuzzle({"catq", "owlq", "wqqq"});
    EXPECT_EQ(doc.placeWordByHand(QStringLiteral("cow"), 1, 0), DocumentChange{})
        << "not spelled from there";
    EXPECT_FALSE(doc.wordList.IsWordMarked(QStringLiteral("cow")));
    EXPECT_EQ(doc.placeWordByHand(QStringLiteral("cow"), 0, 0),
              (DocumentChange{.picture = true, .marksShown = true}));
    ASSERT_TRUE(doc.wordList.IsWordMarked(QStringLiteral("cow")));
    int x = -1;
    int y = -1;
    int direction = -1;
    doc.wordList.GetCoords(doc.wordList.indexOfKey(QStringLiteral("cow")), x, y, direction);
    EXPECT_EQ(QPoint(x, y), QPoint(0, 0));
    EXPECT_EQ(direction, 4) << "down";
    EXPECT_FALSE(doc.modified());
}

// ---- Files

TEST(DocumentChangeTest, ASaveAndAReadEachLeaveTheDocumentAsItsFileHoldsIt) {
    PuzzleDocument doc = withWords({"cat"});
    ASSERT_TRUE(doc.modified()) << "a word added";
    EXPECT_EQ(doc.savedAs(QStringLiteral("/a/b.RezI")), DocumentChange{.saved = true});
    EXPECT_EQ(doc.saveTo, QStringLiteral("/a/b.RezI"));
    EXPECT_TRUE(doc.saved);
    EXPECT_FALSE(doc.modified());

    // A whole read: bound to its file, its puzzle valid; a failed one keeps no puzzle.
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "failed");
        PuzzleDocument read = withWords({"cat"});
        read.z = testsupport::letterPuzzle({"cat"});
        ASSERT_TRUE(read.modified());
        read.endRead(whole ? QStringLiteral("/c.RezI") : QString());
        EXPECT_EQ(read.puzzleValid(), whole);
        EXPECT_EQ(read.z != nullptr, whole);
        EXPECT_EQ(read.saveTo, whole ? QStringLiteral("/c.RezI") : QString());
        EXPECT_FALSE(read.saved) << "Save waits for a Save As";
        EXPECT_FALSE(read.modified());
    }
}

// ---- Removing many words at once

namespace {

struct Removal {
    const char* name;
    CaseMode mode;
    // Full-list entries, word then clue.
    std::vector<std::pair<const char*, const char*>> entries;
    bool sorted;           // false: in the order a document read from elsewhere may hold them
    std::vector<int> rows; // the rows selected
    std::vector<const char*> alsoGone; // words named as well that the list no longer shows
};

// A saved document with a valid puzzle and a hand-placed word, holding the entries.
PuzzleDocument documentFor(const Removal& c) {
    PuzzleDocument doc;
    doc.RadioButton1 = c.mode == CaseMode::Upper;
    doc.RadioButton2 = c.mode == CaseMode::Lower;
    doc.RadioButton3 = c.mode == CaseMode::Mixed;
    for (const auto& [word, clue] : c.entries) {
        doc.fullWordList.Add(QString::fromUtf8(word), QString::fromUtf8(clue));
    }
    if (c.sorted) {
        doc.fullWordList.CleanAlpha();
    }
    doc.followCase();
    const std::shared_ptr<Puzzle> z = testsupport::letterPuzzle({"catq", "owlq", "wqqq"});
    doc.buildPuzzle(z);
    doc.keepPuzzle(z);
    doc.wordList.MarkWord(doc.wordList.GetWord(0), 0, 0, 2);
    doc.savedAs(QStringLiteral("/a/b.RezI"));
    return doc;
}

} // namespace

// Delete hands over the shown words of the selected rows, the last row first; removing them
// in one go must leave the document exactly as removing them one at a time does: both lists
// with their clues and order, the marks, the puzzle's validity and the changed mark.
TEST(DocumentChangeTest, RemovingWordsAtOnceLeavesWhatRemovingThemOneByOneLeaves) {
    // clang-format off
    const std::vector<Removal> cases = {
        {"words laid in the puzzle and others", CaseMode::Lower,
         {{"cat", ""}, {"owl", ""}, {"cow", ""}, {"emu", ""}, {"yak", ""}}, true, {0, 2, 3}, {}},
        {"words with clues", CaseMode::Lower,
         {{"cat", "meows"}, {"dog", "barks"}, {"emu", "runs"}}, true, {1}, {}},
        {"one of two same words", CaseMode::Lower,
         {{"cat", "first"}, {"cat", "second"}, {"dog", ""}}, true, {1}, {}},
        {"both of two same words", CaseMode::Lower,
         {{"cat", "first"}, {"dog", ""}, {"cat", "second"}}, true, {0, 1}, {}},
        {"every word", CaseMode::Lower,
         {{"ant", "a"}, {"bee", "b"}, {"cat", "c"}, {"dog", "d"}}, true, {0, 1, 2, 3}, {}},
        {"upper case shown, typed in mixed case", CaseMode::Upper,
         {{"Cat", "1"}, {"cAT", "2"}, {"CAT", "3"}, {"Dog", "4"}, {"owl", "5"}}, true,
         {0, 1, 3}, {}},
        {"mixed case, words apart only in case", CaseMode::Mixed,
         {{"Zebra", "z"}, {"zebra", "Z"}, {"apple", ""}, {"Apple", ""}}, true, {1, 2}, {}},
        {"lower case shown, typed in mixed case", CaseMode::Lower,
         {{"Cat", "first"}, {"cAT", "second"}, {"dog", ""}}, true, {0}, {}},
        {"a list not in order: the first word finds its entry there", CaseMode::Lower,
         {{"cAt", "first"}, {"Cat", "second"}, {"dog", ""}, {"CAT", "third"}}, false,
         {0, 2}, {}},
        {"letters beyond ASCII", CaseMode::Upper,
         {{"σοφία", "wise"}, {"Äpfel", ""}, {"straße", "road"}, {"ıslak", ""}}, true,
         {0, 1, 2, 3}, {}},
        {"a word no longer there", CaseMode::Lower,
         {{"cat", ""}, {"dog", ""}}, true, {1}, {"gnu", "dog"}},
    };
    // clang-format on
    for (const Removal& c : cases) {
        SCOPED_TRACE(c.name);
        const PuzzleDocument start = documentFor(c);
        ASSERT_TRUE(start.puzzleValid());
        QStringList words;
        for (auto row = c.rows.rbegin(); row != c.rows.rend(); ++row) {
            ASSERT_LT(*row, start.wordList.GetNumber());
            words << start.wordList.GetWord(*row);
        }
        for (const char* word : c.alsoGone) {
            words << QString::fromUtf8(word);
        }

        PuzzleDocument oneByOne = start;
        DocumentChange changes;
        for (const QString& word : words) {
            changes |= oneByOne.removeWord(word);
        }
        PuzzleDocument atOnce = start;
        const DocumentChange change = atOnce.removeWords(words);

        EXPECT_EQ(change, changes);
        EXPECT_EQ(wordsOf(atOnce.fullWordList), wordsOf(oneByOne.fullWordList));
        EXPECT_EQ(cluesOf(atOnce.fullWordList), cluesOf(oneByOne.fullWordList));
        EXPECT_EQ(wordsOf(atOnce.wordList), wordsOf(oneByOne.wordList));
        EXPECT_EQ(cluesOf(atOnce.wordList), cluesOf(oneByOne.wordList));
        EXPECT_FALSE(atOnce.puzzleValid());
        EXPECT_TRUE(atOnce.modified());
        EXPECT_EQ(atOnce, oneByOne) << "the longest-first views and everything else";
        EXPECT_LT(atOnce.fullWordList.GetNumber(), start.fullWordList.GetNumber());
    }

    PuzzleDocument doc = documentFor(cases.front());
    const PuzzleDocument before = doc;
    EXPECT_FALSE(doc.removeWords({}).any()) << "no rows selected";
    EXPECT_EQ(doc, before);
}

// Removing every word of a long list costs time in proportion to the words: a look-up by word
// over the whole list for each of them made it grow with their square.
TEST(DocumentChangeTest, RemovingManyWordsGrowsLinearlyWithTheirNumber) {
    const auto removeAll = [](int count) {
        PuzzleDocument doc;
        doc.RadioButton1 = true; // the shown words are not the words as filed
        for (int i = 0; i < count; ++i) {
            doc.fullWordList.Add(QStringLiteral("w%1x").arg(i), QString());
        }
        doc.fullWordList.CleanAlpha();
        doc.followCase();
        QStringList words;
        for (int i = doc.wordList.GetNumber(); i-- > 0;) {
            words << doc.wordList.GetWord(i);
        }
        doc.removeWords(words);
        EXPECT_EQ(doc.fullWordList.GetNumber(), 0);
    };
    // Sixteen times the words: about sixteen times the time, against 256 with a pass over the
    // list per word.
    EXPECT_LT(growth(removeAll, 1000, 16000), 64.0);
}
