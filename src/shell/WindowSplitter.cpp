/*
 * Draws a grip and moves itself within its parent while the left button drags it, keeping its left
 * edge between minimumBefore and highestLeft(). Press, release, enter and leave are passed on as
 * signals for the owner.
 */
#include "WindowSplitter.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

WindowSplitter::WindowSplitter(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SplitHCursor);
    setFocusPolicy(Qt::NoFocus);
}

int WindowSplitter::highestLeft() const {
    const int parentWidth = parentWidget() != nullptr ? parentWidget()->width() : 0;
    // When the parent is narrower than both minimums together, this is minimumBefore, so the clamp
    // below always has a valid range. A width of 500 and minimumAfter of 100 give 400.
    return std::max(minimumBefore_, parentWidth - minimumAfter_);
}

void WindowSplitter::paintEvent(QPaintEvent* /*event*/) {
    // A small grip in the middle; the bar itself shows the window's background.
    QPainter g(this);
    const int cx = width() / 2;
    const int cy = height() / 2;
    g.setPen(palette().color(QPalette::Mid));
    for (int dy = -6; dy <= 6; dy += 4) {
        g.drawPoint(cx - 1, cy + dy);
        g.drawPoint(cx + 1, cy + dy);
    }
}

void WindowSplitter::enterEvent(QEnterEvent* event) {
    emit mouseEntered();
    QWidget::enterEvent(event);
}

void WindowSplitter::leaveEvent(QEvent* event) {
    emit mouseExited();
    QWidget::leaveEvent(event);
}

void WindowSplitter::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        // The bar stays under the same spot of the pointer: pressed at x 3, pointer at parent x
        // 203 puts the left edge at 200.
        grabOffset_ = p.x();
    }
    emit mousePressed(p.x(), p.y());
}

void WindowSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        return;
    }
    const int wanted = mapToParent(event->position().toPoint()).x() - grabOffset_;
    const int left = std::clamp(wanted, minimumBefore(), highestLeft());
    // Moves and signals only when the clamped edge changed, with dx taken from the old edge.
    if (left != x()) {
        const int dx = left - x();
        move(left, y());
        emit splitterMoved(dx, 0);
    }
}

void WindowSplitter::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    const QPoint p = event->position().toPoint();
    emit mouseReleased(p.x(), p.y());
}
