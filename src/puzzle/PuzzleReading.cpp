// Whether a word reads in a puzzle's grids, from a cell in a direction.
#include "Puzzle.h"

#include "framework/Text.h"
#include "puzzle/CodePoints.h"

#include <cstdint>
#include <string>

bool Puzzle::foundCodes(std::u32string_view word, int column, int row, int direction) const {
    return readsIn(dgrid_, word, column, row, direction);
}

// Tests against the solution grid, not the display grid, and walks the QStringView itself, so no
// string of code points is made for each word.
bool Puzzle::placedAt(QStringView word, int column, int row, int direction) const {
    // Read in place: a document's check asks this of every word it holds.
    if (direction < 0 || direction >= kDirectionCount || column < 0 || column >= width_ ||
        row < 0 || row >= height_) {
        return false;
    }
    // Counts code points, not UTF-16 units, so a letter outside the basic plane takes one cell.
    std::int64_t length = 0;
    allCodePoints(word, [&length](char32_t) {
        ++length;
        return true;
    });
    const auto d = static_cast<std::size_t>(direction);
    const int dx = kDirX[d];
    const int dy = kDirY[d];
    // 64-bit sums keep dx * (length - 1) from overflowing; e.g. column 2, dx 1, four letters ends
    // at column 5, so the width must be at least 6.
    const std::int64_t ce = column + dx * (length - 1);
    const std::int64_t re = row + dy * (length - 1);
    if (length == 0 || ce < 0 || ce >= width_ || re < 0 || re >= height_) {
        return false;
    }
    int c = column;
    int r = row;
    // The callback answers false at the first cell whose letter differs, and that answer of
    // allCodePoints is the result.
    return allCodePoints(word, [&](char32_t letter) {
        if (letter != grid_[cellIndex(c, r)]) {
            return false;
        }
        c += dx;
        r += dy;
        return true;
    });
}

// The common test behind foundCodes; every cell from start to end is checked to lie inside the
// grid before any is read.
bool Puzzle::readsIn(const std::vector<char32_t>& cells, std::u32string_view word, int column,
                     int row, int direction) const {
    if (word.empty() || direction < 0 || direction >= kDirectionCount) {
        return false;
    }
    if (column < 0 || column >= width_ || row < 0 || row >= height_) {
        return false;
    }
    const auto d = static_cast<std::size_t>(direction);
    const int dx = kDirX[d];
    const int dy = kDirY[d];
    const auto last = static_cast<std::int64_t>(word.size()) - 1;
    const std::int64_t ce = column + dx * last;
    const std::int64_t re = row + dy * last;
    if (ce < 0 || ce >= width_ || re < 0 || re >= height_) {
        return false;
    }
    // The end cell first: most candidates fail there without walking the word.
    if (word.back() != cells[cellIndex(static_cast<int>(ce), static_cast<int>(re))]) {
        return false;
    }
    int c = column;
    int r = row;
    // Stops one short of the last letter, which the end-cell test has already matched.
    for (std::size_t k = 0; k + 1 < word.size(); ++k) {
        if (word[k] != cells[cellIndex(c, r)]) {
            return false;
        }
        c += dx;
        r += dy;
    }
    return true;
}

bool Puzzle::foundWord(const QString& word, int column, int row, int direction) const {
    return foundCodes(framework::toCodePoints(word), column, row, direction);
}

// Converts the word once and tries directions 0 to 7 in turn; direction is left untouched when
// none reads.
bool Puzzle::checkWordForCMM(int column, int row, const QString& word, int& direction) const {
    const std::u32string codes = framework::toCodePoints(word);
    for (int d = 0; d < kDirectionCount; ++d) {
        if (foundCodes(codes, column, row, d)) {
            direction = d;
            return true;
        }
    }
    return false;
}
