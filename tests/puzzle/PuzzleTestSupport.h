/*
 * Helpers shared by the puzzle tests. `settings` builds a PuzzleSettings from a size, a word list
 * and direction flags. `rowsOf` and `cellsOf` read a puzzle's grid, or its display grid, as text
 * or as raw cell codes so that whole grids can be compared in one check. `SeededRandom` installs a
 * repeatable random source, so the puzzle's own draws come out the same on every run.
 */
#pragma once

#include "framework/Random.h"
#include "puzzle/Puzzle.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

inline constexpr std::array<bool, kDirectionCount> kAllDirections{true, true, true, true,
                                                                  true, true, true, true};

inline PuzzleSettings settings(int width, int height, std::vector<QString> words = {},
                               std::array<bool, kDirectionCount> directions = kAllDirections) {
    PuzzleSettings s;
    s.width = width;
    s.height = height;
    s.directions = directions;
    s.words = std::move(words);
    return s;
}

// The two sentinel codes are tested before the fallback, so neither is ever rendered as its own
// code point; any other code becomes a one-character string, even one beyond the BMP.
inline QString cellChar(char32_t c) {
    if (c == kNoText) {
        return QStringLiteral("~");
    }
    if (c == kEmptyCell) {
        return QStringLiteral(".");
    }
    return QString::fromUcs4(&c, 1);
}

// A grid as rows joined by "/": "." an empty cell, "~" an empty text.
inline QString rowsOf(const Puzzle& z, bool display = false) {
    QStringList rows;
    for (int r = 0; r < z.getHeight(); ++r) {
        QString row;
        for (int c = 0; c < z.getWidth(); ++c) {
            row += cellChar(display ? z.dgridCell(c, r) : z.gridCell(c, r));
        }
        rows << row;
    }
    return rows.join(u'/');
}

// Every cell code, row by row.
inline std::u32string cellsOf(const Puzzle& z, bool display = false) {
    std::u32string cells;
    for (int r = 0; r < z.getHeight(); ++r) {
        for (int c = 0; c < z.getWidth(); ++c) {
            cells.push_back(display ? z.dgridCell(c, r) : z.gridCell(c, r));
        }
    }
    return cells;
}

// A repeatable random source for the puzzle's own draws.
class SeededRandom {
public:
    // Members are constructed in declaration order, so `engine_` exists before `source_` receives
    // a lambda that draws from it; swapping the two fields would hand the source a lambda reading
    // an unconstructed engine.
    explicit SeededRandom(std::uint64_t seed)
        : engine_(seed), source_([this] { return framework::unitFromBits(engine_()); }) {}

private:
    std::mt19937_64 engine_;
    framework::ScopedRandomSource source_;
};

} // namespace testsupport
