#include "framework/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(Random, BitsMapIntoHalfOpenUnitInterval) {
    EXPECT_EQ(framework::unitFromBits(0), 0.0);
    const double top = framework::unitFromBits(std::numeric_limits<std::uint64_t>::max());
    EXPECT_LT(top, 1.0);
    EXPECT_DOUBLE_EQ(top, 1.0 - 0x1.0p-53);
    EXPECT_EQ(framework::unitFromBits(std::uint64_t{1} << 63), 0.5);
}

TEST(Random, DefaultSourceStaysInRangeAndSeedRepeats) {
    framework::seedRandom(42);
    double first[5];
    for (double& v : first) {
        v = framework::random();
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
    framework::seedRandom(42);
    for (double v : first) {
        EXPECT_EQ(framework::random(), v);
    }
}

TEST(Random, ScriptReplaysValuesThenRestoresDefault) {
    {
        framework::ScopedRandomScript script({0.25, 0.5, 0.75});
        EXPECT_EQ(framework::random(), 0.25);
        EXPECT_EQ(framework::random(), 0.5);
        EXPECT_EQ(framework::random(), 0.75);
        EXPECT_EQ(framework::random(), 0.25); // wraps
        EXPECT_EQ(script.drawn(), 4u);
    }
    framework::seedRandom(7);
    const double a = framework::random();
    framework::seedRandom(7);
    EXPECT_EQ(framework::random(), a);
}

TEST(Random, SourceHookIsCalled) {
    int calls = 0;
    framework::ScopedRandomSource src([&] { return ++calls * 0.1; });
    EXPECT_DOUBLE_EQ(framework::random(), 0.1);
    EXPECT_DOUBLE_EQ(framework::random(), 0.2);
    EXPECT_EQ(calls, 2);
}
