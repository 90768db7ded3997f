#include "prefs/PrefKeys.h"

#include "PrefsTestSupport.h"

namespace {

const QString kFile = QStringLiteral("Kestrane Prefs");
const QString kFont = QStringLiteral("DejaVu Sans");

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
    PrefContainer p = startUp();
    EXPECT_EQ(p.NumPrefs(), 28);
    ASSERT_TRUE(p.Write());
    EXPECT_EQ(readFile(kFile), QByteArray(kDefaultFile));
}

TEST_F(PrefDefaults, FileValuesWinAndOtherKeysFollowInFileOrder) {
    writeFile(kFile, "zeta = 1\nwidth = 30\nalpha = 2\nfontname = My%20Font\n");
    PrefContainer p = startUp();
    EXPECT_EQ(p.GetInteger(PrefKeys::Width), 30);
    EXPECT_EQ(p.GetInteger(PrefKeys::Height), 10);
    EXPECT_EQ(p.GetString(PrefKeys::FontName), QStringLiteral("My Font"));
    ASSERT_EQ(p.NumPrefs(), 30);
    EXPECT_EQ(p.GetNthName(2), QStringLiteral("Width"));
    EXPECT_EQ(p.GetNthName(28), QStringLiteral("zeta"));
    EXPECT_EQ(p.GetNthName(29), QStringLiteral("alpha"));
    EXPECT_EQ(p.GetString(PrefKeys::plainMacType), QString());
}

TEST(PrefFlags, OnlyOneTurnsAFlagOn) {
    EXPECT_EQ(readFlags(QStringLiteral("1010"), 8),
              (std::vector<bool>{true, false, true, false, false, false, false, false}));
    EXPECT_EQ(readFlags(QStringLiteral("1x1 1"), 5),
              (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(readFlags(QString(20, QLatin1Char('1')), 16), std::vector<bool>(16, true));
    EXPECT_EQ(readFlags(QString(), 3), std::vector<bool>(3, false));
    EXPECT_EQ(writeFlags({true, false, true}), QStringLiteral("101"));
}

TEST(PrefFlags, AllowedFillCharacters) {
    PrefContainer p;
    p.Init(QString());
    EXPECT_TRUE(allowedFillCharacters(p).empty());
    p.PutString(QStringLiteral("CharsAllowed_4"), QStringLiteral("0100000000000000"));
    EXPECT_EQ(allowedFillCharacters(p), U"A");
    p.PutString(QStringLiteral("charsallowed_15"), QStringLiteral("000000000000001"));
    p.PutString(QStringLiteral("CharsAllowed_3"), QStringLiteral("1"));
    EXPECT_EQ(allowedFillCharacters(p), std::u32string(U"0A") + char32_t(254));
    EXPECT_EQ(PrefKeys::charsAllowedKey(7), QStringLiteral("CharsAllowed_7"));
}

TEST(PrefFonts, FirstInstalledFontOrGuiDefault) {
    EXPECT_EQ(GetSFontname({QStringLiteral("B"), QStringLiteral("A")}), QStringLiteral("B"));
    EXPECT_FALSE(GetSFontname({}).isEmpty());
}
