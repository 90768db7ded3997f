#pragma once

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>

// How work grows with its size, measured in the processor time of the calling thread: unlike
// the wall clock, that time does not run on while other programs have the processor, so two
// sizes measured in one run compare alike on a quiet machine and on a loaded one.

// The processor time the calling thread has used, in nanoseconds.
inline std::int64_t threadCpuNanos() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// How many times the processor time of work(large) is that of work(small), each the least of
// `runs` runs (what else the machine does can only add to a run, never take from it).
template <typename Work> double growth(const Work& work, int small, int large, int runs = 3) {
    const auto least = [&](int size) {
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        for (int r = 0; r < runs; ++r) {
            const std::int64_t start = threadCpuNanos();
            work(size);
            best = std::min(best, threadCpuNanos() - start);
        }
        return std::max<std::int64_t>(best, 1);
    };
    const std::int64_t smallTime = least(small);
    return static_cast<double>(least(large)) / static_cast<double>(smallTime);
}
