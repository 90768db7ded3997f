// Large arrays mapped for themselves: a block made on one thread and let go on another is no
// longer mapped at all, so none of it stays with the process; small arrays work as before.
#include "framework/MappedBlocks.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Where a block is handed, so that making it cannot be left out.
const unsigned char* volatile seen = nullptr;

// Whether the page holding address is mapped in this process.
bool mapped(const void* address) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    void* start = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) / page * page);
    errno = 0;
    return ::mincore(start, 1, &resident) == 0 || errno != ENOMEM;
}

} // namespace

TEST(MappedBlocks, LargeBlockMadeOnAWorkerIsGoneOnceFreedElsewhere) {
    struct Case {
        std::size_t bytes;
        bool mappedAlone;
    };
    const Case cases[] = {
        {framework::kMappedBlockBytes - 1, false},
        {framework::kMappedBlockBytes, true},
        {8 * framework::kMappedBlockBytes, true},
        {40 * framework::kMappedBlockBytes + 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        framework::MappedVector<unsigned char> block;
        std::thread([&block, &c] {
            // A large block freed first makes the allocator keep blocks of this size in its
            // own pools from then on, as it does in a program that has run a while.
            const std::vector<unsigned char> large(30 * framework::kMappedBlockBytes, 1);
            seen = large.data();
            block.assign(c.bytes, 0xA5);
        }).join();
        ASSERT_EQ(block.size(), c.bytes);
        EXPECT_EQ(block.back(), 0xA5);
        const unsigned char* first = block.data();
        const unsigned char* last = block.data() + block.size() - 1;
        framework::MappedVector<unsigned char>().swap(block);
        if (c.mappedAlone) {
            EXPECT_FALSE(mapped(first));
            EXPECT_FALSE(mapped(last));
        }
    }
}

TEST(MappedBlocks, GrowsAcrossTheThresholdKeepingItsElements) {
    framework::MappedVector<std::uint32_t> v;
    const std::size_t n = 3 * framework::kMappedBlockBytes / sizeof(std::uint32_t);
    for (std::uint32_t i = 0; i < n; ++i) {
        v.push_back(i * 7u);
    }
    for (std::uint32_t i = 0; i < n; i += 4099) {
        ASSERT_EQ(v[i], i * 7u);
    }
    EXPECT_EQ(v.back(), static_cast<std::uint32_t>(n - 1) * 7u);
}
