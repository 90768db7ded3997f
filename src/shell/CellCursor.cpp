/*
 * Keeps a cursor on one cell of a grid of square cells drawn in a scrolled picture. setLayout and
 * setCell hold the cursor inside the grid. cellRect and cellAt convert between cells and picture
 * points, and target turns a key into a new cell. scrollToShow, anchor and scrollFor compute
 * scroll positions. anchor is taken before setLayout and scrollFor after it, so a grid point stays
 * at its place in the view while the cells change size.
 */
#include "CellCursor.h"

#include <algorithm>
#include <cmath>

void CellCursor::setLayout(const Layout& layout) {
    layout_ = layout;
    // Holds the old cell to the new grid: a cursor at (7, 2) under a layout of 5 columns moves to
    // (4, 2).
    setCell(cell_);
}

void CellCursor::setCell(QPoint cell) {
    // The max with 0 keeps each upper bound no lower than the lower one, which std::clamp needs.
    // With an empty grid the cursor goes to (0, 0).
    cell_ = QPoint(std::clamp(cell.x(), 0, std::max(layout_.columns - 1, 0)),
                   std::clamp(cell.y(), 0, std::max(layout_.rows - 1, 0)));
}

QRect CellCursor::cellRect(QPoint cell) const {
    return QRect(layout_.origin + cell * layout_.pitch, QSize(layout_.pitch, layout_.pitch));
}

std::optional<QPoint> CellCursor::cellAt(QPoint picturePoint) const {
    if (isEmpty()) {
        return std::nullopt;
    }
    const QPoint p = picturePoint - layout_.origin;
    // Integer division truncates toward zero, so without this check a point 5 pixels left of the
    // origin would give -5 / 20 = 0 and land in column 0.
    if (p.x() < 0 || p.y() < 0) {
        return std::nullopt;
    }
    // With pitch 20 and p = (45, 19), this gives cell (2, 0).
    const QPoint cell(p.x() / layout_.pitch, p.y() / layout_.pitch);
    if (cell.x() >= layout_.columns || cell.y() >= layout_.rows) {
        return std::nullopt;
    }
    return cell;
}

std::optional<QPoint> CellCursor::target(int key, Qt::KeyboardModifiers modifiers,
                                         QSize view) const {
    // Any key with Alt held gives no cell.
    if (isEmpty() || modifiers.testFlag(Qt::AltModifier)) {
        return std::nullopt;
    }
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    // A page leaves one row or column of the last one in view.
    const int pageDown = std::max(view.height() / layout_.pitch - 1, 1);
    const int pageAcross = std::max(view.width() / layout_.pitch - 1, 1);
    const int lastColumn = layout_.columns - 1;
    const int lastRow = layout_.rows - 1;
    QPoint to = cell_;
    switch (key) {
    case Qt::Key_Up:
        to.ry() -= 1;
        break;
    case Qt::Key_Down:
        to.ry() += 1;
        break;
    case Qt::Key_Left:
        to.rx() -= 1;
        break;
    case Qt::Key_Right:
        to.rx() += 1;
        break;
    case Qt::Key_PageUp:
        shift ? to.rx() -= pageAcross : to.ry() -= pageDown;
        break;
    case Qt::Key_PageDown:
        shift ? to.rx() += pageAcross : to.ry() += pageDown;
        break;
    case Qt::Key_Home:
        // Ctrl+Home goes to (0, 0). Home alone keeps the row and goes to column 0.
        to = QPoint(0, ctrl ? 0 : to.y());
        break;
    case Qt::Key_End:
        to = QPoint(lastColumn, ctrl ? lastRow : to.y());
        break;
    default:
        return std::nullopt;
    }
    // A move past an edge stops at that edge. Up on row 0 gives the current cell, not none.
    return QPoint(std::clamp(to.x(), 0, lastColumn), std::clamp(to.y(), 0, lastRow));
}

QPoint CellCursor::scrollToShow(const QRect& area, QPoint scroll, QSize view) {
    // Works on one axis. It first scrolls so the area's far end is shown, then takes the min with
    // start so the near end wins. For start 300, length 50, at 0 and shown 200: 350 > 200 gives at
    // = 150, and min(150, 300) = 150. For an area longer than the view (start 100, length 300,
    // shown 200): at = 200, then min gives 100.
    const auto along = [](int start, int length, int at, int shown) {
        if (start + length > at + shown) {
            at = start + length - shown;
        }
        return std::min(at, start);
    };
    return QPoint(along(area.left(), area.width(), scroll.x(), view.width()),
                  along(area.top(), area.height(), scroll.y(), view.height()));
}

CellCursor::Anchor CellCursor::anchor(QPoint scroll, QSize view) const {
    const QRect shown(scroll, view);
    const QPoint cursorCentre = rect().center();
    const QPoint at = !isEmpty() && shown.contains(cursorCentre) ? cursorCentre : shown.center();
    // Using at least 1 avoids a division by zero for an empty layout. The cells are then
    // fractional picture offsets.
    const double pitch = std::max(layout_.pitch, 1);
    const QPointF cells = QPointF(at - layout_.origin) / pitch;
    return Anchor{cells, at - scroll};
}

QPoint CellCursor::scrollFor(const Anchor& anchor) const {
    const QPointF at = QPointF(layout_.origin) + anchor.cells * double(layout_.pitch);
    // Rounds to the nearest pixel. Anchor cells of (2.5, 1), origin (0, 0), a new pitch of 30 and
    // inView (40, 10) give a scroll of (75, 30) - (40, 10) = (35, 20).
    return QPoint(int(std::lround(at.x())), int(std::lround(at.y()))) - anchor.inView;
}
