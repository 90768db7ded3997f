#pragma once

#include "puzzle/PuzzleTypes.h"

#include <QString>

// How locked text and the hidden phrase enter a grid: converted by the case mode, then laid
// cell by cell along one of four reading orders.

QString convertCase(const QString& text, CaseMode mode);
char32_t convertCase(char32_t ch, CaseMode mode);

// Visits the cells of a width x height grid, rows as the outer loop: from the top row down
// (or the bottom row up), each row from its leftmost cell (or its rightmost). The visitor
// answers false to stop.
template <typename Visit>
void forEachCellInReadingOrder(int width, int height, bool rightToLeft, bool bottomToTop,
                               Visit&& visit) {
    for (int k = 0; k < height; ++k) {
        const int row = bottomToTop ? height - 1 - k : k;
        for (int m = 0; m < width; ++m) {
            const int column = rightToLeft ? width - 1 - m : m;
            if (!visit(column, row)) {
                return;
            }
        }
    }
}
