// Large blocks for pictures: only where a block is large enough to be mapped afresh, aligned
// for huge pages, and whole.
#include "framework/Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

TEST(LargeBlock, OnlyFrom32MiBOnAndAlignedForHugePages) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    struct Case {
        std::size_t bytes;
        bool given;
    };
    const Case cases[] = {
        {0, false},
        {kMiB, false},
        {32 * kMiB - 1, false},
        {32 * kMiB, true},
        {33 * kMiB + 5, true}, // not a whole number of huge pages
        {SIZE_MAX - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        void* block = framework::allocateLargeBlock(c.bytes);
        EXPECT_EQ(block != nullptr, c.given);
        if (block != nullptr) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (2 * kMiB), 0u);
            // Every byte asked for is there to write (the sanitizer checks the last).
            std::memset(block, 0xA5, c.bytes);
            EXPECT_EQ(static_cast<unsigned char*>(block)[c.bytes - 1], 0xA5);
        }
        framework::freeLargeBlock(block);
    }
}
