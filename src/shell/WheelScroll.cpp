#include "WheelScroll.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kWheelNotch = 120; // eighths of a degree

} // namespace

QPoint wheelScrollDistance(QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers modifiers,
                           int line) {
    QPoint move = pixelDelta;
    if (move.isNull()) {
        move = angleDelta * (QApplication::wheelScrollLines() * std::max(line, 1)) / kWheelNotch;
    }
    if ((modifiers & Qt::ShiftModifier) && move.x() == 0) {
        move = QPoint(move.y(), 0);
    }
    return move;
}

bool scrollByWheel(QScrollBar* horizontal, QScrollBar* vertical, QPoint angleDelta,
                   QPoint pixelDelta, Qt::KeyboardModifiers modifiers, int line) {
    const QPoint move = wheelScrollDistance(angleDelta, pixelDelta, modifiers, line);
    if (move.isNull()) {
        return false;
    }
    // Turning the wheel away from the user shows what lies above: the picture moves down.
    horizontal->setValue(horizontal->value() - move.x());
    vertical->setValue(vertical->value() - move.y());
    return true;
}
