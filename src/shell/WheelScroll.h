#pragma once

#include <QPoint>
#include <Qt>

class QScrollBar;

// The wheel and the trackpad over a scrolled picture, alike in every window that shows one.

// How far a turn moves the view, in pixels: a trackpad's own pixels when it reports them,
// else the system's number of lines per wheel notch, a line being `line` pixels. Shift turns
// a vertical wheel sideways. Positive shows what lies left or above.
QPoint wheelScrollDistance(QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers modifiers,
                           int line);

// Moves the two bars by a turn; the bars keep their values within their ranges. True when the
// turn asked for any move, so the event is taken even at the end of a range.
bool scrollByWheel(QScrollBar* horizontal, QScrollBar* vertical, QPoint angleDelta,
                   QPoint pixelDelta, Qt::KeyboardModifiers modifiers, int line);
