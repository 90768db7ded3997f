// Redrawing the canvas's picture and highlighting a word in it.
#include "PuzzleView.h"

bool PuzzleView::redraw(const Puzzle& z, const DrawSettings& settings) {
    // The picture is handed over, not shared, so it can be drawn into again.
    PictureBands bands;
    DrawResult drawn = drawInBands(z, settings, std::move(p_), bands, &shapes_);
    if (!drawn.changed) {
        p_ = std::move(drawn.p);
        return false;
    }
    show(std::move(drawn));
    bands_ = std::move(bands);
    return true;
}

void PuzzleView::highlight(const std::shared_ptr<const Puzzle>& z, const QString& word) {
    if (!z) {
        return;
    }
    // A highlight belongs to its puzzle: a new one starts with none to undo.
    if (highlighted_.owner_before(z) || z.owner_before(highlighted_)) {
        look_.lastHiliteWord.clear();
        highlighted_ = z;
    }
    // Boxes go over the whole picture as it was drawn.
    bands_.drawAll(p_, &shapes_);
    HiLiteSingleWord(*z, look_, word, p_, &shapes_);
}
