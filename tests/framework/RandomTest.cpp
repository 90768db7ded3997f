#include "framework/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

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

// The generator's published sequence from the state 1, 2, 3, 4, and SplitMix64's from seed 0
// (the first word a seed of 0 gives), so a seeded run (benchmarks) keeps its puzzles.
TEST(Random, DefaultSourceIsXoshiro256StarStarSeededBySplitMix64) {
    framework::detail::Xoshiro256 engine;
    engine.setState({1, 2, 3, 4});
    EXPECT_EQ(engine(), 11520u);
    EXPECT_EQ(engine(), 0u);
    EXPECT_EQ(engine(), 1509978240u);
    EXPECT_EQ(engine(), 1215971899390074240u);

    framework::seedRandom(0);
    framework::detail::Xoshiro256 reference;
    reference.setState(
        {0xE220A8397B1DCDAFu, 0x6E789E6AA1B965F4u, 0x06C45D188009454Fu, 0xF88BB8A8724C81ECu});
    for (int k = 0; k < 100; ++k) {
        ASSERT_EQ(framework::random(), framework::unitFromBits(reference())) << k;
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

TEST(Random, PositionsStayWithinOneToN) {
    constexpr double top = 1.0 - 0x1.0p-53;
    struct Case {
        double r;
        std::size_t n;
        std::size_t position;
    };
    const std::vector<Case> cases = {
        {0.0, 1, 1},
        {top, 1, 1},
        {0.0, 2, 1},
        {0.5, 2, 2},
        {top, 2, 2},
        {top, 3, 3},
        {0.25, 4, 2},
        {top, 4, 4},
        {top, 8, 8},
        {0.0, 1024, 1},
        {top, 1024, 1024},
        // r * 5 is just below 4: position 4, though r * 5 + 1 rounds to 5 in floating point.
        {std::nextafter(0.8, 0.0), 5, 4},
        // Draws outside [0,1) are held to the ends.
        {-0.5, 4, 1},
        {1.0, 4, 4},
        {std::numeric_limits<double>::quiet_NaN(), 4, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framework::randomPosition(c.r, c.n), c.position) << c.r << " of " << c.n;
        EXPECT_EQ(framework::randomIndex(c.r, c.n), c.position - 1) << c.r << " of " << c.n;
    }
}

// A skip lands where stepping does, for skips below, at and far beyond the state's size.
TEST(Random, DiscardMovesOnAsDrawingDoes) {
    for (const std::uint64_t n :
         {0ull, 1ull, 255ull, 65535ull, 65536ull, 65537ull, 123457ull, 1000003ull}) {
        framework::detail::Xoshiro256 drawn;
        drawn.seed(n + 17);
        framework::detail::Xoshiro256 skipped = drawn;
        for (std::uint64_t k = 0; k < n; ++k) {
            drawn();
        }
        skipped.discard(n);
        EXPECT_EQ(skipped, drawn) << n;
        EXPECT_EQ(skipped(), drawn()) << n;
    }
}

// What randomState copies draws what random() would have; skipRandom then moves the source on
// past those draws. A test's source can be neither copied nor skipped.
TEST(Random, AStateCopyDrawsTheSourcesNextNumbers) {
    framework::seedRandom(99);
    std::optional<framework::detail::Xoshiro256> copy = framework::randomState();
    ASSERT_TRUE(copy);
    std::vector<double> later;
    for (int k = 0; k < 3000; ++k) {
        later.push_back(framework::unitFromBits((*copy)()));
    }
    const double next = framework::unitFromBits((*copy)());

    framework::seedRandom(99);
    for (int k = 0; k < 3000; ++k) {
        ASSERT_EQ(framework::random(), later[static_cast<std::size_t>(k)]) << k;
    }
    framework::seedRandom(99);
    framework::skipRandom(3000);
    EXPECT_EQ(framework::random(), next);

    const framework::ScopedRandomScript script({0.25});
    EXPECT_FALSE(framework::randomState());
    framework::skipRandom(5);
    EXPECT_EQ(framework::random(), 0.25);
    EXPECT_EQ(script.drawn(), 1u);
}
