#include "Random.h"

#include <cassert>
#include <cmath>
#include <memory>
#include <random>

namespace framework {

namespace {

std::mt19937_64& engine() {
    static std::mt19937_64 gen = [] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }();
    return gen;
}

std::function<double()>& override() {
    static std::function<double()> fn;
    return fn;
}

} // namespace

double random() {
    if (auto& fn = override()) {
        return fn();
    }
    return unitFromBits(engine()());
}

std::size_t randomPosition(double r, std::size_t n) {
    assert(n >= 1);
    const double below = std::floor(r * static_cast<double>(n));
    if (!(below >= 0.0)) { // also NaN
        return 1;
    }
    if (below >= static_cast<double>(n - 1)) {
        return n;
    }
    return static_cast<std::size_t>(below) + 1;
}

void seedRandom(std::uint64_t seed) {
    engine().seed(seed);
}

struct ScopedRandomScript::State {
    std::vector<double> values;
    std::size_t next = 0;
};

ScopedRandomScript::ScopedRandomScript(std::vector<double> values)
    : state_(std::make_unique<State>()) {
    assert(!override());
    state_->values = std::move(values);
    if (state_->values.empty()) {
        state_->values.push_back(0.0);
    }
    State* s = state_.get();
    override() = [s] { return s->values[s->next++ % s->values.size()]; };
}

ScopedRandomScript::~ScopedRandomScript() {
    override() = nullptr;
}

std::size_t ScopedRandomScript::drawn() const {
    return state_->next;
}

ScopedRandomSource::ScopedRandomSource(std::function<double()> source) {
    assert(!override());
    override() = std::move(source);
}

ScopedRandomSource::~ScopedRandomSource() {
    override() = nullptr;
}

} // namespace framework
