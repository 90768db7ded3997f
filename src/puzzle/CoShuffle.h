#pragma once

#include "framework/Random.h"
#include "puzzle/Room.h"

#include <span>

// The order in which one word tries columns and rows, and the first direction it tries.
// Each axis takes one random draw per cell, columns first; the partner of position k is
// floor(r * (n - 1)) + 1, so on an axis of two or more cells position 0 never keeps 0.
class CoShuffle {
public:
    CoShuffle() = default;
    // The orders, kept in room (width + height elements, columns first), which the maker
    // keeps alive for the order's life.
    CoShuffle(int width, int height, int offset, std::span<int> room);
    // Room for orders not drawn yet: shuffle draws them.
    CoShuffle(int width, int height, std::span<int> room);

    // Draws the orders afresh for offset, taking the numbers from draws as they would have
    // come from the program's source, which is left alone.
    void shuffle(int offset, framework::detail::Xoshiro256& draws);

    int get_Offset() const { return Offset_; }

    std::span<const int> X() const { return {room_.data(), static_cast<std::size_t>(width_)}; }
    std::span<const int> Y() const {
        return {room_.data() + width_, static_cast<std::size_t>(height_)};
    }

private:
    template <typename Draw> void shuffle(const Draw& draw);

    Room<int> room_;
    int width_ = 0;
    int height_ = 0;
    int Offset_ = 0;
};
