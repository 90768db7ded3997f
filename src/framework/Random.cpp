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
