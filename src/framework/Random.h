#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace framework {

// Maps 64 random bits onto [0,1) with 53 bits of precision; never returns 1.0.
constexpr double unitFromBits(std::uint64_t bits) {
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

namespace detail {

// What a test installs in place of the default source.
class RandomOverride {
public:
    virtual double next() = 0;

protected:
    ~RandomOverride() = default;
};

// The generator behind the default source: xoshiro256** (Blackman and Vigna), four words of
// state and a handful of operations per draw. The standard library has no generator of this
// quality that is as small and fast, and a puzzle takes a draw per cell per word.
class Xoshiro256 {
public:
    constexpr Xoshiro256() = default;

    std::uint64_t operator()() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        step();
        return result;
    }

    // The state from one number, spread by SplitMix64 as the generator's authors advise.
    void seed(std::uint64_t seed);
    // The state as it is; not all zero.
    void setState(const std::array<std::uint64_t, 4>& state) { s_ = state; }
    const std::array<std::uint64_t, 4>& state() const { return s_; }
    // Moves on by n numbers as n calls would, in time that grows with the logarithm of n.
    void discard(std::uint64_t n);

    friend bool operator==(const Xoshiro256&, const Xoshiro256&) = default;

private:
    static constexpr std::uint64_t rotl(std::uint64_t x, int k) {
        return (x << k) | (x >> (64 - k));
    }

    // The state's move to the next number, which is linear in its bits.
    void step() {
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
    }

    // Any state but all zero will do until the system's seed arrives.
    std::array<std::uint64_t, 4> s_{1, 2, 3, 4};
};

// None outside tests.
extern constinit RandomOverride* randomOverride;
// The default source: seeded once per run from the operating system, before main.
extern constinit Xoshiro256 randomEngine;

} // namespace detail

// The program's one uniform random source: r with 0 <= r < 1.
// Main thread only; the generator's worker never draws. Inline: a puzzle's search orders take
// one draw per cell per word.
inline double random() {
    if (detail::randomOverride != nullptr) [[unlikely]] {
        return detail::randomOverride->next();
    }
    return unitFromBits(detail::randomEngine());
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

// The default source's generator as it stands: a copy draws the numbers random() would draw
// next, for work that takes them later or on another thread (with skipRandom, so that the
// source goes on past them). None while a test's source is installed.
std::optional<detail::Xoshiro256> randomState();
// Moves the default source on by n numbers, as n calls to random() would, without drawing
// them. Does nothing while a test's source is installed.
void skipRandom(std::uint64_t n);

// Test hook: while alive, random() returns the given values in order. Running past
// the end repeats the sequence from the start. Not nestable.
class ScopedRandomScript final : private detail::RandomOverride {
public:
    explicit ScopedRandomScript(std::vector<double> values);
    ~ScopedRandomScript();
    ScopedRandomScript(const ScopedRandomScript&) = delete;
    ScopedRandomScript& operator=(const ScopedRandomScript&) = delete;

    // How many values were drawn while this script was installed.
    std::size_t drawn() const { return next_; }

private:
    double next() override;

    std::vector<double> values_;
    std::size_t next_ = 0;
};

// Test hook: while alive, random() calls the given function. Not nestable.
class ScopedRandomSource final : private detail::RandomOverride {
public:
    explicit ScopedRandomSource(std::function<double()> source);
    ~ScopedRandomSource();
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    double next() override { return source_(); }

    std::function<double()> source_;
};

} // namespace framework
