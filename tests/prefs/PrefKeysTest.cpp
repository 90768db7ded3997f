/*
 * Tests the default preferences and the helpers around them. SetDefaultPrefs lays down 28 keys in
 * a fixed order, and Read over them lets file values win while unknown keys follow in file order.
 * readFlags and writeFlags convert between '1' text and flag vectors, one flag per code point.
 * allowedFillCharacters builds characters from the CharsAllowed_ blocks, and GetSFontname picks a
 * font name from a list.
 */
#include "prefs/PrefKeys.h"
#include "prefs/PrefDefaults.h"

#include "PrefsTestSupport.h"

namespace {

const QString kFile = QStringLiteral("Kestrane Prefs");
// Default font passed to SetDefaultPrefs; every default font name below is this, with its space
// escaped.
const QString kFont = QStringLiteral("DejaVu Sans");

// The exact first write after defaults: 28 lines in SetDefaultPrefs order, Directions 8 flags and
// Lengths 16, PrinterSettings empty.
const char* const kDefaultFile = "ESBWords = 0\n"
                                 "Height = 10\n"
                                 "Width = 12\n"
                                 "FontSize = 12\n"
                                 "FontSpacing = 12\n"
                                 "UCase = 0\n"
                                 "LCase = 0\n"
                                 "MCase = 1\n"
                                 "FontName = DejaVu%20Sans\n"
                                 "Duplicates = 1\n"
                                 "ShowSolution = 1\n"
                                 "PrintTitle = 1\n"
                                 "PrintWords = 1\n"
                                 "PrintInstructions = 1\n"
                                 "WordFontSize = 10\n"
                                 "WordFontName = DejaVu%20Sans\n"
                                 "TitleFontSize = 24\n"
                                 "TitleFontName = DejaVu%20Sans\n"
                                 "InstructionFontSize = 10\n"
                                 "InstructionFontName = DejaVu%20Sans\n"
                                 "Directions = 11111111\n"
                                 "Lengths = 1111111111111111\n"
                                 "WordLetters = "
                                 "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\n"
                                 "FillLetters = "
                                 "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\n"
                                 "UseAsFill = 0\n"
                                 "OnlyWordLetters = 0\n"
                                 "OnlyFillLetters = 0\n"
                                 "PrinterSettings = \n";

// Defaults go in before Read, so the file's values replace them and the defaults fix the order.
PrefContainer startUp() {
    PrefContainer p;
    p.Init(kFile);
    SetDefaultPrefs(p, kFont);
    p.Read();
    return p;
}

} // namespace

class PrefDefaults : public PrefsFolderTest {};

TEST_F(PrefDefaults, FirstRunWritesTheDefaultsInOrder) {
    // With no file, the store holds just the 28 defaults.
    PrefContainer p = startUp();
    EXPECT_EQ(p.NumPrefs(), 28);
    ASSERT_TRUE(p.Write());
    EXPECT_EQ(readFile(kFile), QByteArray(kDefaultFile));
}

TEST_F(PrefDefaults, FileValuesWinAndOtherKeysFollowInFileOrder) {
    // Known names appear in lowercase and two unknown names come in among them.
    writeFile(kFile, "zeta = 1\nwidth = 30\nalpha = 2\nfontname = My%20Font\n");
    PrefContainer p = startUp();
    // "width" from the file matches the default Width regardless of case.
    EXPECT_EQ(p.GetInteger(PrefKeys::Width), 30);
    EXPECT_EQ(p.GetInteger(PrefKeys::Height), 10);
    EXPECT_EQ(p.GetString(PrefKeys::FontName), QStringLiteral("My Font"));
    ASSERT_EQ(p.NumPrefs(), 30);
    // Width keeps its default position and spelling.
    EXPECT_EQ(p.GetNthName(2), QStringLiteral("Width"));
    // Unknown names follow the 28 defaults in file order, not sorted.
    EXPECT_EQ(p.GetNthName(28), QStringLiteral("zeta"));
    EXPECT_EQ(p.GetNthName(29), QStringLiteral("alpha"));
    // A key with no default and no line in the file reads as a null string.
    EXPECT_EQ(p.GetString(PrefKeys::plainMacType), QString());
}

TEST(PrefFlags, OnlyOneTurnsAFlagOn) {
    // Only '1' turns a flag on. Text shorter than count leaves the rest false, and text longer
    // than count is cut.
    EXPECT_EQ(readFlags(QStringLiteral("1010"), 8),
              (std::vector<bool>{true, false, true, false, false, false, false, false}));
    // 'x' and the space both count as off.
    EXPECT_EQ(readFlags(QStringLiteral("1x1 1"), 5),
              (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(readFlags(QString(20, QLatin1Char('1')), 16), std::vector<bool>(16, true));
    EXPECT_EQ(readFlags(QString(), 3), std::vector<bool>(3, false));
    EXPECT_EQ(writeFlags({true, false, true}), QStringLiteral("101"));
}

// A flag is one character, also when the character takes two UTF-16 units; only the
// first count characters are read.
TEST(PrefFlags, EachCharacterIsOneFlag) {
    const QString astral = QStringLiteral("\U0001D538"); // a letter outside the 16-bit range
    const QString ones14(14, QLatin1Char('1'));
    struct Case {
        const char* name;
        QString text;
        // 8 or 16 is the count its comment names for these keys.
        int count; // 8 for "Directions", 16 for "Lengths" and "CharsAllowed_"
        std::vector<bool> flags;
    };
    const std::vector<bool> allButFirst8{false, true, true, true, true, true, true, true};
    std::vector<bool> lengths(16, true);
    lengths[1] = false;
    // Worked: astral plus seven ones with count 8 gives false then seven true. In the long-text
    // case the astral letter is flag 14, the next '1' is flag 15, and the last two ones lie past
    // 16.
    const std::vector<Case> cases = {
        {"directions after an astral character", astral + QStringLiteral("1111111"), 8,
         allButFirst8},
        {"lengths with an astral character second", QStringLiteral("1") + astral + ones14, 16,
         lengths},
        {"astral characters only", astral + astral, 3, {false, false, false}},
        {"short text",
         astral + QStringLiteral("1"),
         8,
         {false, true, false, false, false, false, false, false}},
        {"long text: the rest is not read", ones14 + astral + QStringLiteral("111"), 16,
         [] {
             std::vector<bool> f(16, true);
             f[14] = false;
             return f;
         }()},
        {"a lone surrogate is one character",
         QString(QChar(0xD835)) + QStringLiteral("1"),
         2,
         {false, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readFlags(c.text, c.count), c.flags) << c.name;
    }
}

TEST(PrefFlags, AllowedFillCharactersCountCharacters) {
    const QString astral = QStringLiteral("\U0001D538");
    struct Case {
        const char* name;
        int block;
        QString flags;
        std::u32string allowed;
    };
    // The character is block times 16 plus the flag's position. Block 4 with flag 1 on gives 65,
    // 'A'; block 3 with flags 0 and 3 gives '0' and '3'. A '1' at position 16 lies past the block
    // and adds nothing, while block 6 position 15 gives 111, 'o'.
    const std::vector<Case> cases = {
        {"astral first", 4, astral + QStringLiteral("1"), U"A"},
        {"astral between", 3, QStringLiteral("1") + astral + astral + QStringLiteral("1"), U"03"},
        {"past sixteen characters", 6, QString(15, QLatin1Char('0')) + astral + QStringLiteral("1"),
         U""},
        {"sixteenth character", 6, astral + QString(14, QLatin1Char('0')) + QStringLiteral("1"),
         U"o"},
    };
    for (const Case& c : cases) {
        PrefContainer p;
        // An unnamed store is enough; these tests never touch a file.
        p.Init(QString());
        p.PutString(PrefKeys::charsAllowedKey(c.block), c.flags);
        EXPECT_EQ(allowedFillCharacters(p), c.allowed) << c.name;
    }
}

TEST(PrefFlags, AllowedFillCharacters) {
    PrefContainer p;
    p.Init(QString());
    // With no CharsAllowed_ keys there are no characters.
    EXPECT_TRUE(allowedFillCharacters(p).empty());
    p.PutString(QStringLiteral("CharsAllowed_4"), QStringLiteral("0100000000000000"));
    EXPECT_EQ(allowedFillCharacters(p), U"A");
    // The lowercase name still counts; flag 14 of block 15 is 254.
    p.PutString(QStringLiteral("charsallowed_15"), QStringLiteral("000000000000001"));
    p.PutString(QStringLiteral("CharsAllowed_3"), QStringLiteral("1"));
    // Characters come out by block number, 3 before 4 before 15, not in the order the keys were
    // added.
    EXPECT_EQ(allowedFillCharacters(p), std::u32string(U"0A") + char32_t(254));
    EXPECT_EQ(PrefKeys::charsAllowedKey(7), QStringLiteral("CharsAllowed_7"));
}

TEST(PrefFonts, FirstInstalledFontOrGuiDefault) {
    // The first name given is returned.
    EXPECT_EQ(GetSFontname({QStringLiteral("B"), QStringLiteral("A")}), QStringLiteral("B"));
    // An empty list still gives a usable, non-empty name.
    EXPECT_FALSE(GetSFontname({}).isEmpty());
}
