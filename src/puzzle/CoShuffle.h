#pragma once

#include <span>
#include <vector>

// The order in which one word tries columns and rows, and the first direction it tries.
// Each axis takes one random draw per cell, columns first; the partner of position k is
// floor(r * (n - 1)) + 1, so on an axis of two or more cells position 0 never keeps 0.
class CoShuffle {
public:
    CoShuffle() = default;
    CoShuffle(int width, int height, int offset);

    int get_X(int i) const { return X_[static_cast<std::size_t>(i)]; }
    int get_Y(int i) const { return Y_[static_cast<std::size_t>(i)]; }
    int get_Offset() const { return Offset_; }

    std::span<const int> X() const { return X_; }
    std::span<const int> Y() const { return Y_; }

private:
    std::vector<int> X_;
    std::vector<int> Y_;
    int Offset_ = 0;
};
