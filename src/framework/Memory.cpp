#include "Memory.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace framework {

namespace {

// This thread's innermost PrefaultStop; none outside one.
thread_local const PrefaultStop* tPrefaultStop = nullptr;

} // namespace

PrefaultStop::PrefaultStop(std::stop_token stop) noexcept
    : stop_(std::move(stop)), outer_(tPrefaultStop) {
    tPrefaultStop = this;
}

PrefaultStop::~PrefaultStop() {
    tPrefaultStop = outer_;
}

bool PrefaultStop::stopped() noexcept {
    for (const PrefaultStop* at = tPrefaultStop; at != nullptr; at = at->outer_) {
        if (at->stop_.stop_requested()) {
            return true;
        }
    }
    return false;
}

void giveBackFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void prefault(void* start, std::size_t bytes) noexcept {
#if defined(MADV_POPULATE_WRITE)
    // Below a few pages the faults cost less than the call.
    constexpr std::size_t kWorthIt = std::size_t{1} << 16;
    if (bytes < kWorthIt) {
        return;
    }
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page;
    const auto to = (reinterpret_cast<std::uintptr_t>(start) + bytes) / page * page;
    if (from >= to) {
        return;
    }
#if defined(MADV_HUGEPAGE) && defined(MADV_NOHUGEPAGE)
    // The whole huge pages inside the range are asked for as such: one page where there would
    // be 512, each of which costs more to fault in than to fill. The hint is taken back once
    // they are there, so that memory later reused in smaller pieces is backed in small pages.
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const std::uintptr_t hugeFrom = (from + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t hugeTo = to / kHugePage * kHugePage;
    const bool huge = hugeFrom < hugeTo && ::madvise(reinterpret_cast<void*>(hugeFrom),
                                                     hugeTo - hugeFrom, MADV_HUGEPAGE) == 0;
#endif
    // Older systems refuse the request: the pages are then backed as they are written. A
    // piece takes a few milliseconds; a stop is looked at between two.
    constexpr std::uintptr_t kPiece = std::uintptr_t{16} << 20;
    for (std::uintptr_t at = from; at < to && !PrefaultStop::stopped(); at += kPiece) {
        const std::uintptr_t end = to - at > kPiece ? at + kPiece : to;
        if (::madvise(reinterpret_cast<void*>(at), end - at, MADV_POPULATE_WRITE) != 0) {
            break;
        }
    }
#if defined(MADV_HUGEPAGE) && defined(MADV_NOHUGEPAGE)
    if (huge) {
        ::madvise(reinterpret_cast<void*>(hugeFrom), hugeTo - hugeFrom, MADV_NOHUGEPAGE);
    }
#endif
#else
    (void)start;
    (void)bytes;
#endif
}

void* allocateLargeBlock(std::size_t bytes) noexcept {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    constexpr std::size_t kMappedAfresh = std::size_t{32} << 20;
    if (bytes < kMappedAfresh || bytes > SIZE_MAX - kHugePage) {
        return nullptr;
    }
    void* block = std::aligned_alloc(kHugePage, (bytes + kHugePage - 1) / kHugePage * kHugePage);
    if (block == nullptr) {
        return nullptr;
    }
#ifdef MADV_HUGEPAGE
    ::madvise(block, bytes, MADV_HUGEPAGE); // a hint: without it the pages are small
#endif
    return block;
}

void freeLargeBlock(void* block) noexcept {
    std::free(block);
}

} // namespace framework
