// The stored settings as one value: loading from the store and storing back in order.

#include "prefs/PrefContainer.h"
#include "prefs/PrefDefaults.h"
#include "prefs/PrefKeys.h"
#include "prefs/PreferenceValuesTestSupport.h"
#include "prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace K = PrefKeys;

// Gives gtest a quoted, readable form for QString in the failure messages of the EXPECT_EQ calls
// on stored strings.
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

// The defaults without key: a store that never held it.
PrefContainer defaultsWithout(const QString& key) {
    // Copies each other entry's name and value by position, in order, into an empty store; the
    // match against key is an exact QString comparison, so a name differing only in case would be
    // kept.
    const PrefContainer all = defaults();
    PrefContainer prefs;
    for (int i = 0; i < all.NumPrefs(); ++i) {
        if (all.GetNthName(i) != key) {
            prefs.PutString(all.GetNthName(i), all.GetNthValue(i));
        }
    }
    return prefs;
}

// Every name in store order, so a test can see where a store put new keys.
QStringList names(const PrefContainer& prefs) {
    QStringList out;
    for (int i = 0; i < prefs.NumPrefs(); ++i) {
        out << prefs.GetNthName(i);
    }
    return out;
}

} // namespace

TEST(PreferenceValuesTest, StoresEveryValueUnderItsKeyAndLoadsItBack) {
    PrefContainer prefs = defaults();
    const PreferenceValues v = distinctValues();
    v.store(prefs);

    // Booleans are stored as "1" or "0", and each flag array as one character per flag in order:
    // Directions {1,0,0,1,1,0,1,0} becomes "10011010". LCase and MCase read "0" because
    // distinctValues sets only UCase.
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
    // The round trip: loading what store wrote gives back values equal to the ones stored.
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
    // Load reads a position as on only when it holds '1', takes missing positions as off and drops
    // any past eight directions or sixteen lengths; store then always writes the full count. "x1y1
    // 1-1" has '1' at positions 1, 3, 5 and 7, giving "01010101".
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
    // defaults() holds none of the four code keys, and load reads each missing one as an empty
    // string.
    const PreferenceValues loaded = PreferenceValues::load(prefs);
    EXPECT_TRUE(loaded.plainMacType.isEmpty() && loaded.plainMacCreator.isEmpty() &&
                loaded.styledMacType.isEmpty() && loaded.styledMacCreator.isEmpty());

    // Even with empty values, the four are appended after every existing name, in the order
    // checked below.
    loaded.store(prefs);
    EXPECT_EQ(names(prefs), before + QStringList({K::plainMacType, K::plainMacCreator,
                                                  K::styledMacType, K::styledMacCreator}));
    for (const QString& key :
         {K::plainMacType, K::plainMacCreator, K::styledMacType, K::styledMacCreator}) {
        // holdsName is needed because GetString reads an empty value and a missing name alike.
        EXPECT_TRUE(holdsName(prefs, key));
        EXPECT_EQ(prefs.GetString(key), QString());
    }

    PreferenceValues changed = loaded;
    changed.styledMacCreator = QStringLiteral("ab");
    // A second store finds the keys and overwrites them in place: the count stays four above the
    // start, and the last entry, styledMacCreator, now reads "ab".
    changed.store(prefs);
    EXPECT_EQ(prefs.NumPrefs(), before.size() + 4) << "stored again in place";
    EXPECT_EQ(prefs.GetNthValue(prefs.NumPrefs() - 1), QStringLiteral("ab"));
}

TEST(PreferenceValuesTest, TheTwoFillKeysLoadAndStoreEachItsOwn) {
    // The allowed-characters sheet writes "OnlyFillLetters" alone, so the two may differ.
    for (const auto& [onlyFill, useAsFill] :
         {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        SCOPED_TRACE(testing::Message() << onlyFill << useAsFill);
        PrefContainer prefs = defaults();
        prefs.PutBoolean(K::OnlyFillLetters, onlyFill);
        prefs.PutBoolean(K::UseAsFill, useAsFill);
        const PreferenceValues v = PreferenceValues::load(prefs);
        EXPECT_EQ(v.OnlyFillLetters, onlyFill);
        EXPECT_EQ(v.UseAsFill, useAsFill);
        // Storing into a separate store of defaults checks that store writes both keys itself
        // rather than leaving what prefs already held.
        PrefContainer other = defaults();
        v.store(other);
        EXPECT_EQ(other.GetBoolean(K::OnlyFillLetters), onlyFill);
        EXPECT_EQ(other.GetBoolean(K::UseAsFill), useAsFill);
    }
}

TEST(PreferenceValuesTest, OfSeveralCaseKeysOnTheLastWinsAndNoneOnStaysNone) {
    struct Case {
        bool u, l, m;
        bool shownU, shownL, shownM;
    };
    // The case flags are exclusive: after load only the last one on, in the order U, L, M, stays
    // on, so U with L shows L and any set with M shows M; with none on, none is switched on. Store
    // writes the result back, leaving at most one on.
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

// The eight numbers the preferences dialog steps: a stored value its arrows could not have
// reached, or one that is not a whole number, loads as the key's default; every value in the
// range loads as stored.
TEST(PreferenceValuesTest, ANumberOutsideItsRangeOrNotANumberLoadsAsTheDefault) {
    struct Range {
        const QString& key;
        // A pointer to member lets one table cover eight different int fields, read below as
        // load(prefs).*r.member.
        int PreferenceValues::*member;
        int defaultValue;
        int floor;
        int ceiling;
    };
    // ESBWords is the one key whose default equals its floor, so for it a rejected value and the
    // floor both load as 0.
    const Range ranges[] = {
        {K::Height, &PreferenceValues::Height, 10, 1, 999},
        {K::Width, &PreferenceValues::Width, 12, 1, 999},
        {K::FontSize, &PreferenceValues::FontSize, 12, 8, 999},
        {K::FontSpacing, &PreferenceValues::FontSpacing, 12, 8, 999},
        {K::TitleFontSize, &PreferenceValues::TitleFontSize, 24, 8, 999},
        {K::WordFontSize, &PreferenceValues::WordFontSize, 10, 8, 999},
        {K::InstructionFontSize, &PreferenceValues::InstructionFontSize, 10, 8, 999},
        {K::ESBWords, &PreferenceValues::ESBWords, 0, 0, 999},
    };
    for (const Range& r : ranges) {
        // The bounds and one step inside load as stored; one past either bound, far out, negative,
        // partly numeric, fractional, overflowing or empty all load the default. For Height, "0"
        // and "1000" both give 10.
        const std::pair<QString, int> cases[] = {
            {QString::number(r.floor), r.floor},
            {QString::number(r.floor + 1), r.floor + 1},
            {QString::number(r.ceiling), r.ceiling},
            {QString::number(r.floor - 1), r.defaultValue},
            {QString::number(r.ceiling + 1), r.defaultValue},
            {QStringLiteral("99999"), r.defaultValue},
            {QStringLiteral("-5"), r.defaultValue},
            {QStringLiteral("abc"), r.defaultValue},
            {QStringLiteral("12abc"), r.defaultValue},
            {QStringLiteral("9.5"), r.defaultValue},
            {QStringLiteral("4294967305"), r.defaultValue}, // 2^32 + 9
            {QString(), r.defaultValue},
        };
        // 4294967305 exceeds 2^32 by 9: a parse wrapping modulo 2^32 would read 9, which lies
        // inside every range here, so this case catches a wrapped value passing as in range.
        for (const auto& [stored, loaded] : cases) {
            SCOPED_TRACE(r.key.toStdString() + " = \"" + stored.toStdString() + "\"");
            PrefContainer prefs = defaults();
            prefs.PutString(r.key, stored);
            EXPECT_EQ(PreferenceValues::load(prefs).*r.member, loaded);
        }
        // A key the store lacks is no number either.
        const PrefContainer prefs = defaultsWithout(r.key);
        // The empty-string case above still leaves the name present; here it must be absent, and
        // ASSERT ends the test if defaultsWithout left it in.
        ASSERT_FALSE(holdsName(prefs, r.key));
        EXPECT_EQ(PreferenceValues::load(prefs).*r.member, r.defaultValue) << r.key.toStdString();
        // The defaults the store starts with are the same ones.
        EXPECT_EQ(defaults().GetInteger(r.key), r.defaultValue) << r.key.toStdString();
    }
}
