// Large blocks for pictures: only where a block is large enough to be mapped afresh, aligned
// for huge pages, and whole.
#include "framework/Memory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stop_token>
#include <vector>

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

namespace {

// How many of the pages of [start, start + bytes) the system backs now.
std::size_t residentPages(void* start, std::size_t bytes) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((bytes + page - 1) / page);
    if (::mincore(start, bytes, in.data()) != 0) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(in.begin(), in.end(), [](unsigned char c) { return (c & 1) != 0; }));
}

} // namespace

// Prefault backs every page of a fresh mapping, unless the stop of the thread's PrefaultStop is
// asked for: then it ends within its first piece, nested stops too, and one that has gone no
// longer counts.
TEST(Prefault, BacksEveryPageUnlessItsThreadIsToldToStop) {
    constexpr std::size_t kBytes = std::size_t{256} << 20;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    struct Mapping {
        Mapping()
            : at(::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1,
                        0)) {}
        ~Mapping() { ::munmap(at, kBytes); }
        void* at;
    };
    {
        const Mapping fresh;
        ASSERT_NE(fresh.at, MAP_FAILED);
        framework::prefault(fresh.at, kBytes);
        if (residentPages(fresh.at, kBytes) == 0) {
            GTEST_SKIP() << "the system backs no pages ahead of their first write";
        }
        EXPECT_EQ(residentPages(fresh.at, kBytes), kBytes / page);
    }
    std::stop_source stopped;
    stopped.request_stop();
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "inside another" : "alone");
        const Mapping fresh;
        ASSERT_NE(fresh.at, MAP_FAILED);
        const framework::PrefaultStop outer(nested ? std::stop_token() : stopped.get_token());
        {
            const framework::PrefaultStop inner(nested ? stopped.get_token() : std::stop_token());
            framework::prefault(fresh.at, kBytes);
        }
        EXPECT_LE(residentPages(fresh.at, kBytes), (std::size_t{16} << 20) / page * 2)
            << "at most the first piece";
        framework::prefault(fresh.at, kBytes);
        EXPECT_EQ(residentPages(fresh.at, kBytes) == kBytes / page, nested)
            << "the inner stop has gone; the outer one holds";
    }
}
