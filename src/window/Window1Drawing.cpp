// Where the window hands its puzzle to the drawing and word-finding code.

#include "Window1.h"
#include "shell/Canvas.h"

#include "drawing/PuzzlePicture.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SortedList.h"

#include <QCheckBox>
#include <QScrollBar>

#include <algorithm>

DrawSettings Window1::drawSettings() const {
    DrawSettings s = doc_.drawSettings();
    s.isLoading = isLoading_;
    s.canvasWidth = ui_.WordCanvas->width();
    s.canvasHeight = ui_.WordCanvas->height();
    return s;
}

void Window1::drawPuzzle() {
    if (view_.redraw(doc_.z, drawSettings())) {
        applyScrollRanges();
    }
}

void Window1::reRender() {
    if (!creating() && doc_.z) {
        drawPuzzle();
    }
}

void Window1::showPicture(DrawResult drawn) {
    if (!drawn.changed) {
        return;
    }
    view_.show(std::move(drawn));
    applyScrollRanges();
}

void Window1::applyScrollRanges() {
    Canvas* canvas = ui_.WordCanvas;
    const QPoint scroll(ui_.hScrollBar->value(), ui_.vScrollBar->value());
    const CellCursor::Anchor anchor = canvas->cellCursor().anchor(scroll, canvas->size());
    const CellCursor::Layout before = canvas->cellCursor().layout();
    // The picture has a margin of one cell around the grid.
    const int t = view_.GSIZE();
    CellCursor::Layout grid;
    if (doc_.z && t > 0) {
        grid = {doc_.z->getWidth(), doc_.z->getHeight(), QPoint(t, t), t};
    }
    canvas->setCellLayout(grid);
    // A negative maximum (a canvas larger than the picture) would drag the minimum down too.
    ui_.hScrollBar->setMaximum(std::max(0, view_.hsbMax()));
    ui_.vScrollBar->setMaximum(std::max(0, view_.vsbMax()));
    // An offset in pixels means another place once the cells are another size.
    if (!canvas->cellCursor().isEmpty() && !before.isEmpty() &&
        (before.pitch != grid.pitch || before.origin != grid.origin)) {
        const QPoint kept = canvas->cellCursor().scrollFor(anchor);
        ui_.hScrollBar->setValue(kept.x());
        ui_.vScrollBar->setValue(kept.y());
    }
}

void Window1::highlightWord(const QString& word) {
    view_.highlight(doc_.z, word);
}
