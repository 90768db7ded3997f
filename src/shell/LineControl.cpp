/*
 * Draws a one-pixel black line inside a widget sized to the line's bounding box. setPoints stores
 * the end points in parent coordinates and moves the widget over them, and paintEvent converts
 * them to local coordinates.
 */
#include "LineControl.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

LineControl::LineControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::setPoints(int x1, int y1, int x2, int y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    // The +1 keeps a horizontal or vertical line one pixel thick instead of zero wide. The points
    // (5, 3) and (5, 9) give a 1 x 7 widget at (5, 3).
    setGeometry(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
    update();
}

void LineControl::paintEvent(QPaintEvent* /*event*/) {
    QPainter g(this);
    g.setPen(QPen(Qt::black, 1));
    // The end points are in the parent's coordinates, so subtracting the widget's position makes
    // them local.
    const QPoint origin = pos();
    g.drawLine(QPoint(x1_, y1_) - origin, QPoint(x2_, y2_) - origin);
}
