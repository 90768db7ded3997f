// The number preferences' steps: within a range, and within the range of a key.

#include "prefs/PrefNumbers.h"
#include "prefs/PrefKeys.h"

#include "framework/Errors.h"

#include <gtest/gtest.h>

#include <optional>

TEST(BoundedStep, StepsWithinTheRangeAndOnlyBackTowardsItFromOutside) {
    // result holds the stepped value, or is empty when the step is refused: at the bound it would
    // cross, or from outside the range in the direction leading further away.
    struct Case {
        int value, direction, floor, ceiling;
        std::optional<int> result;
    };
    // Outside the range only a step back towards it moves, and by one, not to the bound: -3 upward
    // in 1..999 gives -2 and 1500 downward gives 1499, while 0 downward and 1500 upward are
    // refused.
    const Case cases[] = {
        {5, 1, 1, 999, 6},     {5, -1, 1, 999, 4},   {2, -1, 1, 999, 1},  {1, -1, 1, 999, {}},
        {998, 1, 1, 999, 999}, {999, 1, 1, 999, {}}, {9, -1, 8, 999, 8},  {8, -1, 8, 999, {}},
        {0, -1, 0, 999, {}},   {0, -1, 1, 999, {}},  {-3, 1, 1, 999, -2}, {1500, -1, 1, 999, 1499},
        {1500, 1, 1, 999, {}}, {3, 1, 8, 999, 4},    {3, -1, 8, 999, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.value << ' ' << c.direction << " in " << c.floor << ".." << c.ceiling);
        EXPECT_EQ(boundedStep(c.value, c.direction, c.floor, c.ceiling), c.result);
    }
}

TEST(SteppedNumber, KeepsEachKeyInItsOwnRange) {
    struct Case {
        const QString& key;
        int value;
        int direction;
        std::optional<int> result;
    };
    // Each key brings its own bounds: Height stops at 1, FontSize and FontSpacing at 8, ESBWords
    // at 0, Width and TitleFontSize at 999. FontSpacing 2 upward still moves, to 3, since it heads
    // back towards 8.
    const Case cases[] = {
        {PrefKeys::Height, 2, -1, 1},       {PrefKeys::Height, 1, -1, {}},
        {PrefKeys::Width, 999, 1, {}},      {PrefKeys::FontSize, 9, -1, 8},
        {PrefKeys::FontSize, 8, -1, {}},    {PrefKeys::FontSpacing, 9, -1, 8},
        {PrefKeys::FontSpacing, 8, -1, {}}, {PrefKeys::FontSpacing, 2, 1, 3},
        {PrefKeys::ESBWords, 0, -1, {}},    {PrefKeys::TitleFontSize, 998, 1, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.key.toStdString() << ' ' << c.value << ' ' << c.direction);
        EXPECT_EQ(steppedNumber(c.key, c.value, c.direction), c.result);
    }
    // A key with no range throws instead of yielding empty, which stays reserved for a refused
    // step.
    EXPECT_THROW(steppedNumber(QStringLiteral("NoSuchKey"), 1, 1), framework::OutOfBoundsException);
}
