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
        g.save();
        paint_(g, event->rect());
        g.restore();
    }
    if (hasFocus()) {
        g.setPen(QPen(palette().color(QPalette::Highlight), 2));
        g.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void Canvas::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void Canvas::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    pressButton_ = event->button();
    pressModifiers_ = event->modifiers();
    const QPoint p = event->position().toPoint();
    tracking_ = mouseDown_ && mouseDown_(p.x(), p.y());
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    if (tracking_ && (event->buttons() & Qt::LeftButton) && mouseDrag_) {
        const QPoint p = event->position().toPoint();
        mouseDrag_(p.x(), p.y());
    }
}

void Canvas::mouseReleaseEvent(QMouseEvent* /*event*/) {
    tracking_ = false;
}

void Canvas::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // From the Menu key: for the middle of the canvas, where no pointer says otherwise.
        const QPoint middle = rect().center();
        showContextMenu(middle, mapToGlobal(middle));
        return;
    }
    showContextMenu(event->pos(), event->globalPos());
}

void Canvas::showContextMenu(QPoint pos, QPoint globalPos) {
    if (!contextMenu_) {
        return;
    }
    QMenu menu(this);
    if (contextMenu_(menu, pos.x(), pos.y()) && !menu.isEmpty()) {
        QAction* chosen = menuRunner_ ? menuRunner_(menu, globalPos) : menu.exec(globalPos);
        if (chosen != nullptr && contextMenuAction_) {
            contextMenuAction_(chosen);
        }
    }
}

void Canvas::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The Menu key reaches contextMenuEvent by itself; Shift+F10 is its other name.
    if (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        event->accept();
        const QPoint middle = rect().center();
        showContextMenu(middle, mapToGlobal(middle));
        return;
    }
    if (key_ && key_(key, modifiers)) {
        event->accept();
        return;
    }
    // Passed on, an arrow key would move the focus to another control.
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Canvas::wheelEvent(QWheelEvent* event) {
    if (wheel_ && wheel_(event->angleDelta(), event->pixelDelta(), event->modifiers())) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool Canvas::accepts(const QMimeData* item) const {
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
    if (accepts(event->mimeData())) {
        event->acceptProposedAction();
        if (drop_) {
            drop_(*event->mimeData());
        }
    }
}
