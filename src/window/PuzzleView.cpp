// Redrawing the canvas's picture and highlighting a word in it.
#include "PuzzleView.h"

#include "framework/Messages.h"

namespace {

bool samePuzzle(const std::weak_ptr<const Puzzle>& a, const std::shared_ptr<const Puzzle>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

const QImage& PuzzleView::p() const {
    framework::say(bands_.drawAll(p_, &shapes_));
    return p_;
}

const QImage& PuzzleView::drawnPart(const QRect& area) {
    framework::say(bands_.draw(p_, area.top(), area.bottom() + 1, &shapes_));
    return p_;
}

bool PuzzleView::redraw(const std::shared_ptr<const Puzzle>& z, const DrawSettings& settings) {
    if (!z) {
        return false;
    }
    // Boxes are kept for one puzzle: another one (perhaps made where a freed one was) finds
    // its own.
    if (!samePuzzle(boxesOf_, z)) {
        boxes_.forget();
        boxesOf_ = z;
    }
    // The picture is handed over, not shared, so it can be drawn into again.
    PictureBands bands;
    DrawResult drawn = drawInBands(*z, settings, std::move(p_), bands, &shapes_, &boxes_);
    if (!drawn.changed) {
        p_ = std::move(drawn.p);
        return false;
    }
    const UserMessages said = std::move(drawn.messages);
    take(std::move(drawn), std::move(bands));
    framework::say(said);
    return true;
}

void PuzzleView::highlight(const std::shared_ptr<const Puzzle>& z, const QString& word) {
    if (!z) {
        return;
    }
    // A highlight belongs to its puzzle: a new one starts with none to undo.
    if (!samePuzzle(highlighted_, z)) {
        look_.lastHiliteWord.clear();
        highlighted_ = z;
    }
    // Boxes go over the whole picture as it was drawn.
    framework::say(bands_.drawAll(p_, &shapes_));
    framework::say(HiLiteSingleWord(*z, look_, word, p_, &shapes_));
}
