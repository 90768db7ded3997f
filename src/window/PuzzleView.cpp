// Highlighting a word in the canvas's picture.
#include "PuzzleView.h"

#include "puzzle/WordFinding.h"

void PuzzleView::highlight(const std::shared_ptr<const Puzzle>& z, const QString& word) {
    if (!z) {
        return;
    }
    // A highlight belongs to its puzzle: a new one starts with none to undo.
    if (highlighted_.owner_before(z) || z.owner_before(highlighted_)) {
        look_.lastHiliteWord.clear();
        highlighted_ = z;
    }
    HiLiteSingleWord(*z, look_, word, p_);
}
