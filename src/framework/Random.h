#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace framework {

// The program's one uniform random source: r with 0 <= r < 1.
// Main thread only; the generator's worker never draws.
double random();

// Maps 64 random bits onto [0,1) with 53 bits of precision; never returns 1.0.
constexpr double unitFromBits(std::uint64_t bits) {
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

// A random position 1..n from a draw r in [0,1): the integer part of r * n, plus 1. The 1 is
// added after the integer part is taken, since adding it in floating point can round up to
// n + 1 for draws close to 1; the result is held to 1..n for any r. n must be 1 or more.
// Inline and without a call to floor: the search orders of every puzzle take one per cell.
inline std::size_t randomPosition(double r, std::size_t n) {
    const double x = r * static_cast<double>(n);
    if (!(x >= 0.0)) { // also NaN
        return 1;
    }
    if (x >= static_cast<double>(n - 1)) {
        return n;
    }
    return static_cast<std::size_t>(x) + 1; // x >= 0: truncation is the integer part
}
// The same draw as an index 0..n-1.
inline std::size_t randomIndex(double r, std::size_t n) {
    return randomPosition(r, n) - 1;
}

// Reseeds the default source; benchmarks use it for repeatable runs.
void seedRandom(std::uint64_t seed);

// Test hook: while alive, random() returns the given values in order. Running past
// the end repeats the sequence from the start. Not nestable.
class ScopedRandomScript {
public:
    explicit ScopedRandomScript(std::vector<double> values);
    ~ScopedRandomScript();
    ScopedRandomScript(const ScopedRandomScript&) = delete;
    ScopedRandomScript& operator=(const ScopedRandomScript&) = delete;

    // How many values were drawn while this script was installed.
    std::size_t drawn() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Test hook: while alive, random() calls the given function.
class ScopedRandomSource {
public:
    explicit ScopedRandomSource(std::function<double()> source);
    ~ScopedRandomSource();
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;
};

} // namespace framework
