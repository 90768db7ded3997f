/*
 * Keeps the mask's values column by column in one flat vector of (upperColumn + 1) x (upperRow +
 * 1) entries, negative bounds raised to 0, so reads outside the bounds answer 0 and writes there
 * do nothing.
 */
#include "PuzzleSettings.h"

#include <algorithm>

namespace {

// With upperRow 3, cell (2, 1) sits at 2 * 4 + 1 = 9.
std::size_t maskIndex(int column, int row, int upperRow) {
    return static_cast<std::size_t>(column) * static_cast<std::size_t>(upperRow + 1) +
           static_cast<std::size_t>(row);
}

} // namespace

PuzzleMask::PuzzleMask(int upperColumn, int upperRow)
    : upperColumn_(std::max(upperColumn, 0)), upperRow_(std::max(upperRow, 0)),
      values_(static_cast<std::size_t>(upperColumn_ + 1) * static_cast<std::size_t>(upperRow_ + 1),
              0) {}

int PuzzleMask::value(int column, int row) const {
    if (column < 0 || row < 0 || column > upperColumn_ || row > upperRow_) {
        return 0;
    }
    return values_[maskIndex(column, row, upperRow_)];
}

void PuzzleMask::setValue(int column, int row, int value) {
    if (column < 0 || row < 0 || column > upperColumn_ || row > upperRow_) {
        return;
    }
    values_[maskIndex(column, row, upperRow_)] = value;
}
