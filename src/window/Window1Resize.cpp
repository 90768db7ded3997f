// Resizing the window and moving the splitter. The anchored controls have followed a resize
// already; what is left is the splitter, the controls on its right, the frame lines and the
// scroll ranges.

#include "Window1.h"

#include "Controls.h"

#include <QScrollBar>

#include <algorithm>

namespace {

// A control moves its left edge by dx and keeps its right edge.
void moveLeftEdge(QWidget* control, int dx) {
    QRect g = control->geometry();
    g.setLeft(g.left() + dx);
    control->setGeometry(g);
}

} // namespace

void Window1::Event_Resized() {
    // The splitter keeps its room on the right: a narrower window pushes it left.
    const int highest = contents()->width() - WindowSplitter1()->minimumAfter();
    const int left = WindowSplitter1()->x();
    if (highest < left) {
        WindowSplitter1()->move(highest, WindowSplitter1()->y());
        theSplitterMoved(highest - left, contents()->height());
        return; // theSplitterMoved renewed everything
    }
    handleResize();
}

void Window1::WindowSplitter1_SplitterMoved(int dx, int dy) {
    theSplitterMoved(dx, dy);
}

void Window1::WindowSplitter1_MouseEnter() {}

void Window1::WindowSplitter1_MouseExit() {}

bool Window1::WindowSplitter1_MouseDown(int /*x*/, int /*y*/) {
    return true;
}

void Window1::WindowSplitter1_MouseUp(int /*x*/, int /*y*/) {}

void Window1::theSplitterMoved(int dx, int /*dy*/) {
    Line1()->setX1(Line1()->X1() + dx);
    Line2()->setPoints(Line2()->X1() + dx, Line2()->Y1(), Line2()->X2() + dx, Line2()->Y2());
    ListBox1()->resize(ListBox1()->width() + dx, ListBox1()->height());
    moveLeftEdge(WordCanvas(), dx);
    moveLeftEdge(hScrollBar(), dx);
    handleResize();
}

void Window1::handleResize() {
    // Nothing to scroll when the picture fits; a negative maximum would drag the minimum down.
    if (const QSize p = view_.pictureSize(); !p.isEmpty()) {
        hScrollBar()->setMaximum(std::max(0, p.width() - WordCanvas()->width()));
        vScrollBar()->setMaximum(std::max(0, p.height() - WordCanvas()->height()));
    }
    WordCanvas()->update();
    Line1()->setX2(Line1()->X1() + WordCanvas()->width());
    Line2()->setY2(Line2()->Y1() + WordCanvas()->height());
    // The bands below the canvas and right of it, where the lines and bars were.
    QWidget* area = contents();
    const int barTop = hScrollBar()->y();
    const int barLeft = vScrollBar()->x();
    area->update(0, barTop, area->width(), area->height() - barTop);
    area->update(barLeft, 0, area->width() - barLeft, area->height());
}
