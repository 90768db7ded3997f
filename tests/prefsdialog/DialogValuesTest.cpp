// What the preferences dialog does with the stored values: the numbers its arrows step, each
// within its own range, and the font its menus select.

#include "prefsdialog/DialogValues.h"
#include "prefs/PreferenceValuesTestSupport.h"

#include <gtest/gtest.h>

TEST(DialogValuesTest, AFontMatchesTheFirstInstalledFontOfExactlyItsName) {
    const QStringList installed{QStringLiteral("Alpha Sans"), QStringLiteral("Beta Serif"),
                                QStringLiteral("Alpha Sans"), QStringLiteral("Gamma")};
    EXPECT_EQ(fontRow(installed, QStringLiteral("Alpha Sans")), 0) << "the lower index";
    EXPECT_EQ(fontRow(installed, QStringLiteral("Gamma")), 3);
    // Matching is case-sensitive: "gamma" finds nothing, as do an empty name and an empty list,
    // all giving -1.
    EXPECT_EQ(fontRow(installed, QStringLiteral("gamma")), -1);
    EXPECT_EQ(fontRow(installed, QStringLiteral("Delta")), -1);
    EXPECT_EQ(fontRow(installed, QString()), -1);
    EXPECT_EQ(fontRow({}, QStringLiteral("Alpha Sans")), -1);
}

TEST(DialogValuesTest, StepsStayWithinEachNumbersFloorAndCeiling) {
    using S = SteppedNumber;
    using P = PreferenceValues;
    struct Case {
        S number;
        int P::*member;
        int start;
        int direction;
        int result; // equal to start when refused
    };
    // FontSize has no case here: its step also changes FontSpacing, which the whole-value
    // comparison below would flag, and the last test covers it. From outside a range only a step
    // towards it moves, as WordFontSize 6 shows: down is refused, up gives 7.
    const Case cases[] = {
        {S::Height, &P::Height, 1, -1, 1},
        {S::Height, &P::Height, 1, 1, 2},
        {S::Height, &P::Height, 2, -1, 1},
        {S::Height, &P::Height, 0, -1, 0}, // below the floor from a hand-edited file
        {S::Height, &P::Height, -3, 1, -2},
        {S::Width, &P::Width, 1, -1, 1},
        {S::Width, &P::Width, 999, 1, 999},
        {S::Width, &P::Width, 1500, -1, 1499},
        {S::FontSpacing, &P::FontSpacing, 9, -1, 8},
        {S::FontSpacing, &P::FontSpacing, 8, -1, 8}, // the letter size's floor
        {S::FontSpacing, &P::FontSpacing, 1, -1, 1},
        {S::FontSpacing, &P::FontSpacing, 1, 1, 2},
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
        PreferenceValues v = distinctValues();
        // The start overrides one field of distinctValues; every other field keeps its distinct
        // value, so any stray change shows.
        v.*c.member = c.start;
        PreferenceValues expected = v;
        expected.*c.member = c.result;
        // stepValue reports whether the number moved, true exactly when result differs from start.
        EXPECT_EQ(stepValue(v, c.number, c.direction), c.result != c.start);
        EXPECT_EQ(steppedValue(v, c.number), c.result);
        EXPECT_EQ(v, expected) << "only that number changes";
    }
}

TEST(DialogValuesTest, ALetterSizeStepCarriesTheSpacingAlongUnlessRefused) {
    struct Case {
        int size, spacing, direction;
        int newSize, newSpacing;
    };
    // An accepted size step sets the spacing to the new size, whatever it was: 12 with spacing 15
    // up gives 13 and 13. A refused step, down from the floor 8, up from the ceiling 999 or down
    // from 6 below the floor, leaves both as they were.
    const Case cases[] = {
        {12, 15, 1, 13, 13}, {13, 13, -1, 12, 12}, {8, 14, -1, 8, 14},
        {8, 14, 1, 9, 9},    {999, 5, 1, 999, 5},  {6, 3, -1, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << ' ' << c.spacing << ' ' << c.direction);
        // Default-constructed values: only the two fields set here matter to the step.
        PreferenceValues v;
        v.FontSize = c.size;
        v.FontSpacing = c.spacing;
        stepValue(v, SteppedNumber::FontSize, c.direction);
        EXPECT_EQ(v.FontSize, c.newSize);
        EXPECT_EQ(v.FontSpacing, c.newSpacing);
    }
}
