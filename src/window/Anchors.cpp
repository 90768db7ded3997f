/*
 * Applies container size changes to anchored controls as deltas. resizeTo works out the difference
 * from the last size, stores the new size and then shifts or stretches each control that still
 * exists.
 */
#include "Anchors.h"

#include <algorithm>

void Anchors::add(QWidget* control, Qt::Edges edges) {
    entries_.push_back({control, edges});
}

void Anchors::resizeTo(QSize newSize) {
    const int dw = newSize.width() - size_.width();
    const int dh = newSize.height() - size_.height();
    size_ = newSize;
    if (dw == 0 && dh == 0) {
        return;
    }
    for (const Entry& e : entries_) {
        if (e.control.isNull()) {
            continue;
        }
        QRect g = e.control->geometry();
        if (e.edges.testFlag(Qt::RightEdge)) {
            if (e.edges.testFlag(Qt::LeftEdge)) {
                // The width is clamped at 0. A control 100 wide shrunk by 150 becomes 0 wide, and
                // growing back by 150 then makes it 150 wide.
                g.setWidth(std::max(0, g.width() + dw));
            } else {
                g.moveLeft(g.left() + dw);
            }
        }
        if (e.edges.testFlag(Qt::BottomEdge)) {
            if (e.edges.testFlag(Qt::TopEdge)) {
                g.setHeight(std::max(0, g.height() + dh));
            } else {
                g.moveTop(g.top() + dh);
            }
        }
        e.control->setGeometry(g);
    }
}
