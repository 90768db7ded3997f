// Where the window hands its puzzle to the drawing and word-finding code.

#include "Controls.h"
#include "Window1.h"

#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleDrawing.h"
#include "puzzle/SortedList.h"

#include <QCheckBox>

DrawSettings Window1::drawSettings() const {
    DrawSettings s;
    s.isLoading = isLoading;
    s.theFont = theFont;
    s.theFontSize = theFontSize;
    s.theFontSpacing = theFontSpacing;
    s.theTextColour = theTextColour;
    s.maskValid = maskValid;
    s.maskBD = maskBD;
    s.picScale = picScale;
    s.showSolution = CBShowSolution()->isChecked();
    s.checkDuplicates = CBDuplicates()->isChecked();
    s.wordList = wordList.get();
    s.canvasWidth = WordCanvas()->width();
    s.canvasHeight = WordCanvas()->height();
    return s;
}

void Window1::drawPuzzle() {
    if (!z) {
        return;
    }
    DrawResult result = z->drawIt(drawSettings());
    if (!result.changed) {
        return;
    }
    p = std::move(result.p);
    GSIZE = result.GSIZE;
    hsbMax = result.hsbMax;
    vsbMax = result.vsbMax;
}

void Window1::highlightWord(const QString& word) {
    if (z) {
        z->HiLiteSingleWord(word, p);
    }
}
