// Where the window hands its puzzle to the drawing and word-finding code.

#include "Controls.h"
#include "Window1.h"

#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleDrawing.h"
#include "puzzle/SortedList.h"

#include <QCheckBox>

DrawSettings Window1::drawSettings() const {
    DrawSettings s = doc_.drawSettings();
    s.isLoading = isLoading;
    s.canvasWidth = WordCanvas()->width();
    s.canvasHeight = WordCanvas()->height();
    return s;
}

void Window1::drawPuzzle() {
    if (!doc_.z) {
        return;
    }
    DrawResult result = doc_.z->drawIt(drawSettings());
    if (!result.changed) {
        return;
    }
    p = std::move(result.p);
    GSIZE = result.GSIZE;
    hsbMax = result.hsbMax;
    vsbMax = result.vsbMax;
}

void Window1::highlightWord(const QString& word) {
    if (doc_.z) {
        doc_.z->HiLiteSingleWord(word, p);
    }
}
