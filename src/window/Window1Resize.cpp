// Resizing the window and moving the splitter. The anchored controls have followed a resize
// already; what is left is the splitter, the controls on its right, the frame lines and the
// scroll ranges.

#include "Window1.h"

#include "shell/Canvas.h"
#include "shell/LineControl.h"
#include "shell/ListBox.h"
#include "shell/WindowSplitter.h"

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
    const int highest = ui_.content->width() - ui_.WindowSplitter1->minimumAfter();
    const int left = ui_.WindowSplitter1->x();
    if (highest < left) {
        ui_.WindowSplitter1->move(highest, ui_.WindowSplitter1->y());
        theSplitterMoved(highest - left, ui_.content->height());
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
    ui_.Line1->setX1(ui_.Line1->X1() + dx);
    ui_.Line2->setPoints(ui_.Line2->X1() + dx, ui_.Line2->Y1(), ui_.Line2->X2() + dx,
                         ui_.Line2->Y2());
    ui_.ListBox1->resize(ui_.ListBox1->width() + dx, ui_.ListBox1->height());
    moveLeftEdge(ui_.WordCanvas, dx);
    moveLeftEdge(ui_.hScrollBar, dx);
    handleResize();
}

void Window1::handleResize() {
    // Nothing to scroll when the picture fits; a negative maximum would drag the minimum down.
    if (const QSize p = view_.pictureSize(); !p.isEmpty()) {
        ui_.hScrollBar->setMaximum(std::max(0, p.width() - ui_.WordCanvas->width()));
        ui_.vScrollBar->setMaximum(std::max(0, p.height() - ui_.WordCanvas->height()));
    }
    ui_.WordCanvas->update();
    ui_.Line1->setX2(ui_.Line1->X1() + ui_.WordCanvas->width());
    ui_.Line2->setY2(ui_.Line2->Y1() + ui_.WordCanvas->height());
    // The bands below the canvas and right of it, where the lines and bars were.
    QWidget* area = ui_.content;
    const int barTop = ui_.hScrollBar->y();
    const int barLeft = ui_.vScrollBar->x();
    area->update(0, barTop, area->width(), area->height() - barTop);
    area->update(barLeft, 0, area->width() - barLeft, area->height());
}
