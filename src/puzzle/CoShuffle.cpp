#include "CoShuffle.h"

#include "framework/Random.h"

#include <numeric>
#include <utility>

namespace {

std::vector<int> shuffledAxis(int n) {
    std::vector<int> order(static_cast<std::size_t>(n > 0 ? n : 0));
    std::iota(order.begin(), order.end(), 0);
    for (int k = 0; k < n; ++k) {
        const int j = static_cast<int>(framework::random() * (n - 1)) + 1;
        // A one-cell axis has no partner: the draw is spent and the order stays.
        if (j < n) {
            std::swap(order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(j)]);
        }
    }
    return order;
}

} // namespace

CoShuffle::CoShuffle(int width, int height, int offset) : Offset_(offset) {
    X_ = shuffledAxis(width); // the columns draw first
    Y_ = shuffledAxis(height);
}
