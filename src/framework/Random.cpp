#include "Random.h"

#include <cassert>
#include <random>

namespace framework {

namespace detail {

constinit RandomOverride* randomOverride = nullptr;
constinit Xoshiro256 randomEngine;

namespace {

std::uint64_t splitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// 256 bits from the system's entropy source.
bool seedFromSystem() {
    std::random_device device;
    std::array<std::uint64_t, 4> state{};
    for (std::uint64_t& word : state) {
        word = (std::uint64_t{device()} << 32) | device();
    }
    if (state == std::array<std::uint64_t, 4>{}) {
        state[0] = 1; // the one state the generator cannot leave
    }
    randomEngine.setState(state);
    return true;
}

[[maybe_unused]] const bool seeded = seedFromSystem();

} // namespace

void Xoshiro256::seed(std::uint64_t seed) {
    for (std::uint64_t& word : s_) {
        word = splitMix64(seed);
    }
}

} // namespace detail

void seedRandom(std::uint64_t seed) {
    detail::randomEngine.seed(seed);
}

ScopedRandomScript::ScopedRandomScript(std::vector<double> values) : values_(std::move(values)) {
    assert(detail::randomOverride == nullptr);
    if (values_.empty()) {
        values_.push_back(0.0);
    }
    detail::randomOverride = this;
}

ScopedRandomScript::~ScopedRandomScript() {
    detail::randomOverride = nullptr;
}

double ScopedRandomScript::next() {
    return values_[next_++ % values_.size()];
}

ScopedRandomSource::ScopedRandomSource(std::function<double()> source)
    : source_(std::move(source)) {
    assert(detail::randomOverride == nullptr);
    detail::randomOverride = this;
}

ScopedRandomSource::~ScopedRandomSource() {
    detail::randomOverride = nullptr;
}

} // namespace framework
