// Where the window hands its puzzle to the drawing and word-finding code.
// Placeholders until that code is in: nothing is drawn or highlighted yet.

#include "Window1.h"

void Window1::drawPuzzle() {}

void Window1::highlightWord(const QString& /*word*/) {}
