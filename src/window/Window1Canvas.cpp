// The puzzle canvas: painting, scrolling, the mouse and the contextual menu.
// Placeholders: the canvas work fills these in.

#include "Window1.h"

void Window1::WordCanvas_Paint(QPainter& /*g*/) {}

void Window1::hScrollBar_ValueChanged() {}

void Window1::vScrollBar_ValueChanged() {}

bool Window1::WordCanvas_MouseDown(int /*x*/, int /*y*/) {
    return false;
}

void Window1::WordCanvas_MouseDrag(int /*x*/, int /*y*/) {}

bool Window1::WordCanvas_ConstructContextualMenu(QMenu& /*base*/, int /*x*/, int /*y*/) {
    return false;
}

bool Window1::WordCanvas_ContextualMenuAction(QAction* /*item*/) {
    return false;
}
