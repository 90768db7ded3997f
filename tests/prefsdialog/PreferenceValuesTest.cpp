// The preferences dialog's values without widgets: loading from the store, storing back in
// order, what Apply writes into a document, font matching and the steppers.

#include "prefsdialog/PreferenceValues.h"
#include "document/PuzzleDocument.h"
#include "prefs/PrefContainer.h"
#include "prefs/PrefKeys.h"

#include <gtest/gtest.h>

#include <ostream>

namespace K = PrefKeys;

// Gives gtest a quoted, readable form for QString in EXPECT_EQ failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A store as the program has it before its file is read: the defaults only.
PrefContainer defaults() {
    PrefContainer prefs;
    SetDefaultPrefs(prefs, QStringLiteral("Alpha Sans"));
    return prefs;
}

// Every name in store order, for checking where a store appends keys.
QStringList names(const PrefContainer& prefs) {
    QStringList out;
    for (int i = 0; i < prefs.NumPrefs(); ++i) {
        out << prefs.GetNthName(i);
    }
    return out;
}

// Values with every member different from its default and from the others of its kind.
PreferenceValues distinctValues() {
    PreferenceValues v;
    v.plainMacType = QStringLiteral("TEXT");
    v.plainMacCreator = QStringLiteral("ttxt");
    v.styledMacType = QStringLiteral("RTF ");
    v.styledMacCreator = QStringLiteral("MSWD");
    v.FontName = QStringLiteral("Letters");
    v.Height = 21;
    v.Width = 22;
    v.FontSize = 23;
    v.FontSpacing = 24;
    // Only UCase of the three case flags is set; the others keep their constructed values.
    v.UCase = true;
    v.Directions = {true, false, false, true, true, false, true, false};
    v.Lengths = {false, true, true, false, true, true, true, true,
                 true,  true, true, true,  true, true, true, false};
    v.Duplicates = false;
    v.ShowSolution = true;
    v.TitleFontName = QStringLiteral("Titles");
    v.TitleFontSize = 31;
    v.PrintTitle = true;
    v.WordFontName = QStringLiteral("Words");
    v.WordFontSize = 32;
    v.PrintWords = false;
    v.InstructionFontName = QStringLiteral("Guide");
    v.InstructionFontSize = 33;
    v.PrintInstructions = true;
    v.ESBWords = 3;
    v.WordLetters = QStringLiteral("abc");
    v.OnlyWordLetters = true;
    v.FillLetters = QStringLiteral("xyz");
    // UseForFill is the single fill flag here; store writes it into both OnlyFillLetters and
    // UseAsFill, as the expected table below shows.
    v.UseForFill = true;
    return v;
}

} // namespace

TEST(PreferenceValuesTest, StoresEveryValueUnderItsKeyAndLoadsItBack) {
    PrefContainer prefs = defaults();
    const PreferenceValues v = distinctValues();
    v.store(prefs);

    // Both fill keys read "1" from the one UseForFill flag. Booleans are "1" or "0" and the flag
    // arrays one character each: the sixteen lengths {0,1,1,0,1,1,1,1,1,1,1,1,1,1,1,0} give
    // "0110111111111110".
    const std::pair<QString, QString> expected[] = {
        {K::plainMacType, QStringLiteral("TEXT")},
        {K::plainMacCreator, QStringLiteral("ttxt")},
        {K::styledMacType, QStringLiteral("RTF ")},
        {K::styledMacCreator, QStringLiteral("MSWD")},
        {K::FontName, QStringLiteral("Letters")},
        {K::Height, QStringLiteral("21")},
        {K::Width, QStringLiteral("22")},
        {K::FontSize, QStringLiteral("23")},
        {K::FontSpacing, QStringLiteral("24")},
        {K::UCase, QStringLiteral("1")},
        {K::LCase, QStringLiteral("0")},
        {K::MCase, QStringLiteral("0")},
        {K::Directions, QStringLiteral("10011010")},
        {K::Lengths, QStringLiteral("0110111111111110")},
        {K::Duplicates, QStringLiteral("0")},
        {K::ShowSolution, QStringLiteral("1")},
        {K::TitleFontName, QStringLiteral("Titles")},
        {K::TitleFontSize, QStringLiteral("31")},
        {K::PrintTitle, QStringLiteral("1")},
        {K::WordFontName, QStringLiteral("Words")},
        {K::WordFontSize, QStringLiteral("32")},
        {K::PrintWords, QStringLiteral("0")},
        {K::InstructionFontName, QStringLiteral("Guide")},
        {K::InstructionFontSize, QStringLiteral("33")},
        {K::PrintInstructions, QStringLiteral("1")},
        {K::ESBWords, QStringLiteral("3")},
        {K::WordLetters, QStringLiteral("abc")},
        {K::OnlyWordLetters, QStringLiteral("1")},
        {K::FillLetters, QStringLiteral("xyz")},
        {K::OnlyFillLetters, QStringLiteral("1")},
        {K::UseAsFill, QStringLiteral("1")},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(prefs.GetString(key), value) << key.toStdString();
    }
    // Loading what store wrote gives back equal values, UseForFill included.
    EXPECT_EQ(PreferenceValues::load(prefs), v);
    EXPECT_EQ(prefs.GetString(K::PrinterSettings), QString()) << "no other key is touched";
}

TEST(PreferenceValuesTest, FlagStringsReadOnlyOneAsOnAndAreStoredWhole) {
    struct Case {
        const char* directions;
        const char* lengths;
        const char* storedDirections;
        const char* storedLengths;
    };
    // '1' alone reads as on; a short string is padded with off, a long one cut to eight directions
    // or sixteen lengths, and store writes the full count. "101" becomes "10100000".
    const Case cases[] = {
        {"101", "1", "10100000", "1000000000000000"}, // short: the rest off
        {"11111111xx", "01010101010101011111", "11111111", "0101010101010101"}, // extra ignored
        {"x1y1 1-1", "2", "01010101", "0000000000000000"},                      // only "1" is on
        {"", "", "00000000", "0000000000000000"}, // a missing key: all off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directions);
        PrefContainer prefs = defaults();
        prefs.PutString(K::Directions, QString::fromLatin1(c.directions));
        prefs.PutString(K::Lengths, QString::fromLatin1(c.lengths));
        // Load and store share one store, so the written strings replace the ones just put.
        PreferenceValues::load(prefs).store(prefs);
        EXPECT_EQ(prefs.GetString(K::Directions), QString::fromLatin1(c.storedDirections));
        EXPECT_EQ(prefs.GetString(K::Lengths), QString::fromLatin1(c.storedLengths));
    }
}

TEST(PreferenceValuesTest, TheFirstStoreAppendsTheFourCodeKeysInOrderAndOnlyOnce) {
    PrefContainer prefs = defaults();
    const QStringList before = names(prefs);
    // The defaults lack the four code keys, which load reads as empty strings.
    const PreferenceValues loaded = PreferenceValues::load(prefs);
    EXPECT_TRUE(loaded.plainMacType.isEmpty() && loaded.plainMacCreator.isEmpty() &&
                loaded.styledMacType.isEmpty() && loaded.styledMacCreator.isEmpty());

    // The first store appends the four after all existing names, empty values included.
    loaded.store(prefs);
    EXPECT_EQ(names(prefs), before + QStringList({K::plainMacType, K::plainMacCreator,
                                                  K::styledMacType, K::styledMacCreator}));
    for (const QString& key :
         {K::plainMacType, K::plainMacCreator, K::styledMacType, K::styledMacCreator}) {
        // Exists tells an entry with an empty value from a missing one, which GetString cannot.
        EXPECT_TRUE(prefs.Exists(key));
        EXPECT_EQ(prefs.GetString(key), QString());
    }

    PreferenceValues changed = loaded;
    changed.styledMacCreator = QStringLiteral("ab");
    // The second store overwrites in place: the count stays four above the start and the last
    // entry now holds "ab".
    changed.store(prefs);
    EXPECT_EQ(prefs.NumPrefs(), before.size() + 4) << "stored again in place";
    EXPECT_EQ(prefs.GetNthValue(prefs.NumPrefs() - 1), QStringLiteral("ab"));
}

TEST(PreferenceValuesTest, UseForFillShowsOneKeyAndIsStoredIntoBoth) {
    struct Case {
        const char* onlyFill;
        const char* useAsFill;
        bool shown;
    };
    // The allowed-characters sheet writes "OnlyFillLetters" alone, so the two may differ.
    for (const Case& c : {Case{"1", "0", true}, Case{"0", "1", false}, Case{"1", "1", true}}) {
        SCOPED_TRACE(c.onlyFill);
        PrefContainer prefs = defaults();
        prefs.PutString(K::OnlyFillLetters, QString::fromLatin1(c.onlyFill));
        prefs.PutString(K::UseAsFill, QString::fromLatin1(c.useAsFill));
        const PreferenceValues v = PreferenceValues::load(prefs);
        EXPECT_EQ(v.UseForFill, c.shown);
        v.store(prefs);
        const QString stored = c.shown ? QStringLiteral("1") : QStringLiteral("0");
        EXPECT_EQ(prefs.GetString(K::OnlyFillLetters), stored);
        EXPECT_EQ(prefs.GetString(K::UseAsFill), stored);
    }
}

TEST(PreferenceValuesTest, OfSeveralCaseKeysOnTheLastWinsAndNoneOnStaysNone) {
    struct Case {
        bool u, l, m;
        bool shownU, shownL, shownM;
    };
    const Case cases[] = {
        {false, false, false, false, false, false}, {true, false, false, true, false, false},
        {false, true, false, false, true, false},   {false, false, true, false, false, true},
        {true, true, false, false, true, false},    {true, false, true, false, false, true},
        {false, true, true, false, false, true},    {true, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << c.l << c.m);
        PrefContainer prefs = defaults();
        prefs.PutBoolean(K::UCase, c.u);
        prefs.PutBoolean(K::LCase, c.l);
        prefs.PutBoolean(K::MCase, c.m);
        const PreferenceValues v = PreferenceValues::load(prefs);
        EXPECT_EQ(v.UCase, c.shownU);
        EXPECT_EQ(v.LCase, c.shownL);
        EXPECT_EQ(v.MCase, c.shownM);
        v.store(prefs);
        EXPECT_EQ(prefs.GetBoolean(K::UCase), c.shownU);
        EXPECT_EQ(prefs.GetBoolean(K::LCase), c.shownL);
        EXPECT_EQ(prefs.GetBoolean(K::MCase), c.shownM);
    }
}

TEST(PreferenceValuesTest, AFontMatchesTheFirstInstalledFontOfExactlyItsName) {
    const QStringList installed{QStringLiteral("Alpha Sans"), QStringLiteral("Beta Serif"),
                                QStringLiteral("Alpha Sans"), QStringLiteral("Gamma")};
    EXPECT_EQ(fontRow(installed, QStringLiteral("Alpha Sans")), 0) << "the lower index";
    EXPECT_EQ(fontRow(installed, QStringLiteral("Gamma")), 3);
    // Case-sensitive exact match: "gamma", an empty name and an empty list all give -1.
    EXPECT_EQ(fontRow(installed, QStringLiteral("gamma")), -1);
    EXPECT_EQ(fontRow(installed, QStringLiteral("Delta")), -1);
    EXPECT_EQ(fontRow(installed, QString()), -1);
    EXPECT_EQ(fontRow({}, QStringLiteral("Alpha Sans")), -1);
}

TEST(PreferenceValuesTest, ApplyWritesItsFieldsAndLeavesSizeAndPrintFlagsAlone) {
    PuzzleDocument doc;
    // EditField3, EditField4, the three print flags, the header text and the colour are set so a
    // write by either apply call would show; none of them may change.
    doc.EditField3 = QStringLiteral("12");
    doc.EditField4 = QStringLiteral("7");
    doc.CBPrintHeader = false;
    doc.CBPrintWords = false;
    doc.useInstructionsCheckBox = false;
    doc.EditHeader = QStringLiteral("Header");
    doc.theTextColour = Qt::red;
    // theFontSpacing starts at 40 so the 24 written by applySettings shows as a change.
    doc.theFontSpacing = 40;
    // expected starts as a copy and gets only the fields applySettings should write.
    PuzzleDocument expected = doc;

    const PreferenceValues v = distinctValues();
    v.applySettings(doc);
    expected.styledMacCreator = QStringLiteral("MSWD");
    expected.styledMacType = QStringLiteral("RTF ");
    expected.plainMacCreator = QStringLiteral("ttxt");
    expected.plainMacType = QStringLiteral("TEXT");
    // ESBWords 3 lands in eSpaceUnderList.
    expected.eSpaceUnderList = 3;
    expected.theFont = QStringLiteral("Letters");
    expected.theFontSize = 23;
    expected.theFontSpacing = 24;
    expected.theWordFont = QStringLiteral("Words");
    expected.theWordFontSize = 32;
    expected.theTitleFont = QStringLiteral("Titles");
    expected.theTitleFontSize = 31;
    expected.theInstructionFont = QStringLiteral("Guide");
    expected.theInstructionFontSize = 33;
    expected.CBFillUsed = false; // "Use for fill" on
    // UCase on selects RadioButton1 and clears the other two.
    expected.RadioButton1 = true;
    expected.RadioButton2 = false;
    expected.RadioButton3 = false;
    expected.CBDuplicates = false;
    expected.CBShowSolution = true;
    expected.dirCheck = v.Directions;
    expected.CBLength1 = v.Lengths;
    EXPECT_TRUE(doc == expected) << "the letter sets wait for the second step";

    // applyLetterSets writes only the two letter strings and the two only-these-letters flags;
    // OnlyFillLetters comes out on with UseForFill the one fill flag set.
    v.applyLetterSets(doc);
    expected.WordLetters = QStringLiteral("abc");
    expected.FillLetters = QStringLiteral("xyz");
    expected.OnlyWordLetters = true;
    expected.OnlyFillLetters = true;
    EXPECT_TRUE(doc == expected);
    // Height 21 and Width 22 went into neither field after both calls.
    EXPECT_EQ(doc.EditField3, QStringLiteral("12"));
    EXPECT_EQ(doc.EditField4, QStringLiteral("7"));
}

TEST(PreferenceValuesTest, StepsStayWithinEachNumbersFloorAndCeiling) {
    using S = SteppedNumber;
    using P = PreferenceValues;
    struct Case {
        S number;
        int P::*member;
        int start;
        int direction;
        int result; // equal to start when refused
    };
    // From below a floor, a step up moves by one and a step down is refused: Height 0 stays 0, -3
    // goes to -2. FontSpacing steps down from 8 to 7 and is refused only from 1, while the font
    // sizes stop at 8.
    const Case cases[] = {
        {S::Height, &P::Height, 1, -1, 1},
        {S::Height, &P::Height, 1, 1, 2},
        {S::Height, &P::Height, 2, -1, 1},
        {S::Height, &P::Height, 0, -1, 0}, // below the floor from a hand-edited file
        {S::Height, &P::Height, -3, 1, -2},
        {S::Width, &P::Width, 1, -1, 1},
        {S::Width, &P::Width, 999, 1, 999},
        {S::Width, &P::Width, 1500, -1, 1499},
        {S::FontSpacing, &P::FontSpacing, 8, -1, 7},
        {S::FontSpacing, &P::FontSpacing, 1, -1, 1},
        {S::FontSpacing, &P::FontSpacing, 99, 1, 100},
        {S::TitleFontSize, &P::TitleFontSize, 9, -1, 8},
        {S::TitleFontSize, &P::TitleFontSize, 8, -1, 8},
        {S::WordFontSize, &P::WordFontSize, 6, -1, 6},
        {S::WordFontSize, &P::WordFontSize, 6, 1, 7},
        {S::InstructionFontSize, &P::InstructionFontSize, 8, -1, 8},
        {S::InstructionFontSize, &P::InstructionFontSize, 998, 1, 999},
        {S::ESBWords, &P::ESBWords, 0, -1, 0},
        {S::ESBWords, &P::ESBWords, 0, 1, 1},
        {S::ESBWords, &P::ESBWords, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.number) << ' ' << c.start << ' ' << c.direction);
        // FontSize has no case here because its step also moves FontSpacing, which this comparison
        // of whole values would flag.
        PreferenceValues v = distinctValues();
        v.*c.member = c.start;
        PreferenceValues expected = v;
        expected.*c.member = c.result;
        // step returns whether the number moved, and number reads it back through the same enum.
        EXPECT_EQ(v.step(c.number, c.direction), c.result != c.start);
        EXPECT_EQ(v.number(c.number), c.result);
        EXPECT_EQ(v, expected) << "only that number changes";
    }
}

TEST(PreferenceValuesTest, ALetterSizeStepCarriesTheSpacingAlongUnlessRefused) {
    struct Case {
        int size, spacing, direction;
        int newSize, newSpacing;
    };
    // An accepted size step also sets the spacing to the new size: 8 with spacing 14 up gives 9
    // and 9. A refused one, down from the floor 8, up from the ceiling 999 or down from 6, changes
    // neither.
    const Case cases[] = {
        {12, 15, 1, 13, 13}, {13, 13, -1, 12, 12}, {8, 14, -1, 8, 14},
        {8, 14, 1, 9, 9},    {999, 5, 1, 999, 5},  {6, 3, -1, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << ' ' << c.spacing << ' ' << c.direction);
        PreferenceValues v;
        v.FontSize = c.size;
        v.FontSpacing = c.spacing;
        v.step(SteppedNumber::FontSize, c.direction);
        EXPECT_EQ(v.FontSize, c.newSize);
        EXPECT_EQ(v.FontSpacing, c.newSpacing);
    }
}
