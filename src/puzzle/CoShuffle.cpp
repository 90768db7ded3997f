#include "CoShuffle.h"

#include "framework/Random.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

void shuffleAxis(std::span<int> order) {
    const int n = static_cast<int>(order.size());
    std::iota(order.begin(), order.end(), 0);
    for (int k = 0; k < n; ++k) {
        const double r = framework::random();
        // A one-cell axis has no partner: the draw is spent and the order stays.
        if (n > 1) {
            // The partner is a position 1..n-1 among the other cells, never cell 0.
            const std::size_t j = framework::randomPosition(r, static_cast<std::size_t>(n - 1));
            std::swap(order[static_cast<std::size_t>(k)], order[j]);
        }
    }
}

} // namespace

CoShuffle::CoShuffle(int width, int height, int offset, std::span<int> room)
    : room_(room.first(static_cast<std::size_t>(std::max(width, 0) + std::max(height, 0)))),
      width_(std::max(width, 0)), height_(std::max(height, 0)), Offset_(offset) {
    shuffle();
}

void CoShuffle::shuffle() {
    const std::span<int> all(room_.data(), room_.size());
    shuffleAxis(all.first(static_cast<std::size_t>(width_))); // the columns draw first
    shuffleAxis(all.subspan(static_cast<std::size_t>(width_)));
}
