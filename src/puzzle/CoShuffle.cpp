#include "CoShuffle.h"

#include "framework/Random.h"

#include <numeric>
#include <utility>

namespace {

std::vector<int> shuffledAxis(int n) {
    std::vector<int> order(static_cast<std::size_t>(n > 0 ? n : 0));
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
    return order;
}

} // namespace

CoShuffle::CoShuffle(int width, int height, int offset) : Offset_(offset) {
    X_ = shuffledAxis(width); // the columns draw first
    Y_ = shuffledAxis(height);
}
