/*
 * Forwards each widget event to the handler its owner installed and does nothing where none is
 * set. The canvas itself keeps only the cell cursor, the Shift+arrow run flag, the tracking flag
 * and the last press. Picture and canvas coordinates differ by scroll(): a picture point minus
 * scroll() is where it appears on the canvas. A key goes first to the cursor, then to the owner's
 * key handler, and a leftover arrow is swallowed. A run ends on focus loss, a press, any key other
 * than Shift, or Shift's release.
 */
#include "Canvas.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::setDropHandlers(DropTest accepts, DropHandler dropped) {
    dropTest_ = std::move(accepts);
    drop_ = std::move(dropped);
    setAcceptDrops(true);
}

void Canvas::paintEvent(QPaintEvent* event) {
    QPainter g(this);
    if (paint_) {
        // Saved and restored so that the handler's pen, brush or transform cannot leak into the
        // focus frame drawn after it.
        g.save();
        paint_(g, event->rect());
        g.restore();
    }
    if (hasFocus()) {
        g.setPen(QPen(palette().color(QPalette::Highlight), 2));
        g.drawRect(rect().adjusted(1, 1, -1, -1));
        if (!cursor_.isEmpty()) {
            // On the cell's edges, so a small cell's letter stays readable, with a light line
            // inside that shows on a cell filled in the highlight colour too.
            const QRect cell = cursor_.rect().translated(-scroll());
            // Shifted by half a pixel so that the middle of the 3-pixel pen lies on the cell's
            // edge lines.
            const QRectF edges(QPointF(cell.topLeft()) - QPointF(0.5, 0.5), QSizeF(cell.size()));
            g.setPen(QPen(palette().color(QPalette::Highlight), 3));
            g.drawRect(edges);
            // Only cells at least 8 pixels wide get the light inner line, drawn 2 pixels inside
            // the edges.
            if (cell.width() >= 8) {
                g.setPen(QPen(palette().color(QPalette::HighlightedText), 1));
                g.drawRect(edges.adjusted(2, 2, -2, -2));
            }
        }
    }
}

void Canvas::setCellLayout(const CellCursor::Layout& layout) {
    // An unchanged layout skips the repaint.
    if (layout == cursor_.layout()) {
        return;
    }
    cursor_.setLayout(layout);
    update();
}

void Canvas::showCursor() {
    // Without a scroll setter nothing can scroll, so the cursor's cell may stay out of view.
    if (cursor_.isEmpty() || !scrollTo_) {
        return;
    }
    // The frame too, which lies on the cell's edges.
    const QPoint from = scroll();
    const QPoint to = CellCursor::scrollToShow(cursor_.rect().adjusted(-2, -2, 2, 2), from, size());
    // scrollToShow answers the scroll position that shows the grown rectangle; only a change is
    // passed to the owner.
    if (to != from) {
        scrollTo_(to);
    }
}

void Canvas::placeCursor(QPoint cell) {
    cursor_.setCell(cell);
    update();
}

void Canvas::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void Canvas::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Losing the focus ends any run, so the next Shift+arrow starts a new one.
    inRun_ = false;
    update();
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    pressButton_ = event->button();
    pressModifiers_ = event->modifiers();
    const QPoint p = event->position().toPoint();
    inRun_ = false;
    // The cursor moves to the pressed cell before the owner's handler runs, so the handler sees it
    // already moved. A press outside the grid leaves the cursor where it is.
    if (const std::optional<QPoint> cell = cursor_.cellAt(p + scroll())) {
        placeCursor(*cell);
    }
    // With no mouse-down handler nothing is tracked, and drags go unreported.
    tracking_ = mouseDown_ && mouseDown_(p.x(), p.y());
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    // Drags are reported only while the left button is held, whichever button started the
    // tracking.
    if (tracking_ && (event->buttons() & Qt::LeftButton) && mouseDrag_) {
        const QPoint p = event->position().toPoint();
        mouseDrag_(p.x(), p.y());
    }
}

void Canvas::mouseReleaseEvent(QMouseEvent* /*event*/) {
    // The release of any button ends tracking.
    tracking_ = false;
}

void Canvas::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // A keyboard request ignores the event's position and uses the cursor's cell, or the middle of
    // the canvas.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        showKeyboardContextMenu();
        return;
    }
    showContextMenu(event->pos(), event->globalPos());
}

void Canvas::showKeyboardContextMenu() {
    if (cursor_.isEmpty()) {
        // For the middle of the canvas, where no pointer says otherwise.
        const QPoint middle = rect().center();
        showContextMenu(middle, mapToGlobal(middle));
        return;
    }
    showCursor();
    const QRect cell = cursor_.rect().translated(-scroll());
    // Below the cell, so the menu leaves it in sight; within the canvas when the cell is not.
    const QPoint below(std::clamp(cell.left(), 0, std::max(width() - 1, 0)),
                       std::clamp(cell.bottom() + 1, 0, std::max(height() - 1, 0)));
    // The handler gets the cell's centre in canvas coordinates, while the menu itself opens below
    // the cell.
    showContextMenu(cell.center(), mapToGlobal(below));
}

void Canvas::showContextMenu(QPoint pos, QPoint globalPos) {
    if (!contextMenu_) {
        return;
    }
    QMenu menu(this);
    // A handler that answers false, or leaves the menu empty, shows nothing.
    if (contextMenu_(menu, pos.x(), pos.y()) && !menu.isEmpty()) {
        // A null answer means the menu was dismissed, and then no action is reported.
        QAction* chosen = menuRunner_ ? menuRunner_(menu, globalPos) : menu.exec(globalPos);
        if (chosen != nullptr && contextMenuAction_) {
            contextMenuAction_(chosen);
        }
    }
}

void Canvas::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keypad flag is dropped so that keypad arrows act like the main ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The Menu key reaches contextMenuEvent by itself; Shift+F10 is its other name.
    if (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        event->accept();
        inRun_ = false;
        showKeyboardContextMenu();
        return;
    }
    const bool arrow =
        key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    // A key the cursor moves on wins over the owner's key handler.
    if (const std::optional<QPoint> to = cursor_.target(key, modifiers, size())) {
        event->accept();
        CursorMove move;
        move.from = cursor_.cell();
        move.to = *to;
        move.inRun = arrow && modifiers.testFlag(Qt::ShiftModifier);
        // Example: three Shift+Right presses in a row set startsRun on the first move only; a
        // plain arrow ends the run.
        move.startsRun = move.inRun && !inRun_;
        inRun_ = move.inRun;
        // The state is updated before the handler is called, so the handler sees the cursor
        // already at move.to.
        cursor_.setCell(*to);
        showCursor();
        update();
        if (cursorMoved_) {
            cursorMoved_(move);
        }
        return;
    }
    // Shift alone keeps a run going, since it is pressed before each Shift+arrow.
    if (key != Qt::Key_Shift) {
        inRun_ = false;
    }
    if (key_ && key_(key, modifiers)) {
        event->accept();
        return;
    }
    // Passed on, an arrow key would move the focus to another control.
    if (arrow) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Canvas::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift) {
        inRun_ = false;
    }
    QWidget::keyReleaseEvent(event);
}

void Canvas::wheelEvent(QWheelEvent* event) {
    if (wheel_ && wheel_(event->angleDelta(), event->pixelDelta(), event->modifiers())) {
        event->accept();
    } else {
        // An ignored event goes on to the parent widget, such as an enclosing scroll area.
        event->ignore();
    }
}

bool Canvas::accepts(const QMimeData* item) const {
    // Without a drop test nothing is accepted, even after setDropHandlers.
    return item != nullptr && dropTest_ && dropTest_(*item);
}

void Canvas::dragEnterEvent(QDragEnterEvent* event) {
    if (accepts(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void Canvas::dragMoveEvent(QDragMoveEvent* event) {
    if (accepts(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void Canvas::dropEvent(QDropEvent* event) {
    // Checked again at drop time. An accepted drop with no drop handler does nothing more.
    if (accepts(event->mimeData())) {
        event->acceptProposedAction();
        if (drop_) {
            drop_(*event->mimeData());
        }
    }
}
