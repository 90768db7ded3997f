#pragma once

#include <array>
#include <cstddef>

// Small value types shared by the word list, the generator and the drawing code.

// Letter case modes, numbered as the generator reads the case buttons.
enum class CaseMode : int {
    Lower = 0, // "lower"
    Upper = 1, // "UPPER"
    Mixed = 2, // "MiXeD": letters as typed
};

// Directions 0..7 clockwise from up; x grows rightwards, y downwards.
inline constexpr int kDirectionCount = 8;
inline constexpr std::array<int, kDirectionCount> kDirX{0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr std::array<int, kDirectionCount> kDirY{-1, -1, 0, 1, 1, 1, 0, -1};

// Word length flags: flag k allows k + 2 letters; the last flag allows 17 and more.
inline constexpr int kLengthFlagCount = 16;

// One word's letters in a puzzle's letter block.
struct WordSpan {
    std::size_t start = 0;
    int length = 0;
};
