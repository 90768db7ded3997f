#include "CoShuffle.h"

#include "framework/Random.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <utility>

namespace {

// framework::randomPosition(r, n) with its bounds worked out once per axis instead of once
// per draw: the same position for every r.
class Positions {
public:
    explicit Positions(std::size_t n)
        : n_(static_cast<std::uint32_t>(n)), scale_(static_cast<double>(n)),
          last_(static_cast<double>(n - 1)) {}

    std::uint32_t of(double r) const {
        const double x = r * scale_;
        if (!(x >= 0.0)) { // also NaN
            return 1;
        }
        if (x >= last_) {
            return n_;
        }
        return static_cast<std::uint32_t>(x) + 1; // 0 <= x < n - 1
    }

private:
    std::uint32_t n_;
    double scale_;
    double last_;
};

// A chunk's draws come first, then its swaps: the draws do not wait on the memory the swaps
// write, and each swap finds its partner already known. Draws and swaps keep their order, so
// the orders are those of one draw and one swap at a time.
template <typename Draw> void shuffleAxis(std::span<int> order, const Draw& draw) {
    const std::size_t n = order.size();
    std::iota(order.begin(), order.end(), 0);
    if (n == 1) {
        (void)draw(); // no partner: the draw is spent and the order stays
        return;
    }
    // The partner is a position 1..n-1 among the other cells, never cell 0.
    const Positions partner(n - 1);
    constexpr std::size_t kChunk = 128;
    std::array<std::uint32_t, kChunk> partners; // each written before it is read
    for (std::size_t from = 0; from < n; from += kChunk) {
        const std::size_t count = std::min(kChunk, n - from);
#pragma GCC unroll 4
        for (std::size_t k = 0; k < count; ++k) {
            partners[k] = partner.of(draw());
        }
#pragma GCC unroll 4
        for (std::size_t k = 0; k < count; ++k) {
            std::swap(order[from + k], order[partners[k]]);
        }
    }
}

} // namespace

CoShuffle::CoShuffle(int width, int height, int offset, std::span<int> room)
    : CoShuffle(width, height, room) {
    Offset_ = offset;
    const auto draw = [] { return framework::random(); };
    shuffle(draw);
}

CoShuffle::CoShuffle(int width, int height, std::span<int> room)
    : room_(room.first(static_cast<std::size_t>(std::max(width, 0) + std::max(height, 0)))),
      width_(std::max(width, 0)), height_(std::max(height, 0)) {}

void CoShuffle::shuffle(int offset, framework::detail::Xoshiro256& draws) {
    Offset_ = offset;
    const auto draw = [&draws] { return framework::unitFromBits(draws()); };
    shuffle(draw);
}

template <typename Draw> void CoShuffle::shuffle(const Draw& draw) {
    const std::span<int> all(room_.data(), room_.size());
    shuffleAxis(all.first(static_cast<std::size_t>(width_)), draw); // the columns draw first
    shuffleAxis(all.subspan(static_cast<std::size_t>(width_)), draw);
}
