#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <Qt>

#include <optional>

// A cursor on one cell of a grid drawn in a scrolled picture: where each cell lies, the keys
// that move the cursor, and the scroll that keeps a cell in view. Cells count from 0; the
// cursor always stays on the grid.
class CellCursor {
public:
    // Cell (c, r) is the pitch x pitch square at origin + (c, r) x pitch of the picture.
    struct Layout {
        int columns = 0;
        int rows = 0;
        QPoint origin;
        int pitch = 0;
        bool operator==(const Layout&) const = default;
        bool isEmpty() const { return columns < 1 || rows < 1 || pitch < 1; }
    };

    // A point of the grid, in cells from the grid's origin, held at a place of the view while
    // the cells change size.
    struct Anchor {
        QPointF cells;
        QPoint inView;
    };

    // A new layout keeps the cursor's cell, held to the grid.
    void setLayout(const Layout& layout);
    const Layout& layout() const { return layout_; }
    // No grid: nothing to show or move.
    bool isEmpty() const { return layout_.isEmpty(); }

    QPoint cell() const { return cell_; }
    // Held to the grid.
    void setCell(QPoint cell);
    // Where a cell, or the cursor's, lies in the picture.
    QRect cellRect(QPoint cell) const;
    QRect rect() const { return cellRect(cell_); }
    // The cell at a picture point; none outside the grid.
    std::optional<QPoint> cellAt(QPoint picturePoint) const;

    // The cell a key moves the cursor to in a view of this size: an arrow a cell, Page Up and
    // Page Down the rows of a view less one (sideways with Shift), Home and End the row's ends,
    // Ctrl+Home and Ctrl+End the grid's corners. None for another key or without a grid.
    std::optional<QPoint> target(int key, Qt::KeyboardModifiers modifiers, QSize view) const;

    // The scroll nearest to scroll at which a view of this size shows all of area (its top
    // left when it is larger than the view).
    static QPoint scrollToShow(const QRect& area, QPoint scroll, QSize view);

    // What a view scrolled to scroll shows where: the cursor's centre when the view shows its
    // cell, else the view's centre.
    Anchor anchor(QPoint scroll, QSize view) const;
    // The scroll at which the anchor's grid point is again at its place in the view, in this
    // layout.
    QPoint scrollFor(const Anchor& anchor) const;

private:
    Layout layout_;
    QPoint cell_;
};
