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
    // A negative maximum (a canvas larger than the picture) would drag the minimum down too.
    ui_.hScrollBar->setMaximum(std::max(0, view_.hsbMax()));
    ui_.vScrollBar->setMaximum(std::max(0, view_.vsbMax()));
}

void Window1::highlightWord(const QString& word) {
    view_.highlight(doc_.z, word);
}
