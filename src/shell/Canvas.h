#pragma once

#include "shell/CellCursor.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QMimeData;

// A plain drawing surface whose painting, mouse presses, drags, wheel turns, keys, drops and
// contextual menu are handled by its owner: every scrolled picture of the program (the
// document window's puzzle, the mask editor's grid) and the colour swatch are one. The
// background is erased before each paint. It takes no focus unless its owner gives it a focus
// policy, and then shows a frame while it has the focus; the arrow keys then stay with it, and
// the Menu key or Shift+F10 opens its contextual menu for its middle, or for the cell cursor's
// cell when its owner gave it a grid (see setCellLayout).
class Canvas : public QWidget {
    Q_OBJECT
public:
    // Paints the canvas; only the exposed rectangle needs painting.
    using PaintHandler = std::function<void(QPainter&, const QRect& exposed)>;
    // Answers true to keep the mouse: drags with the left button held are then reported until
    // a button goes up. Any button's press is reported (see pressButton).
    using MouseDownHandler = std::function<bool(int x, int y)>;
    using MouseDragHandler = std::function<void(int x, int y)>;
    // Fills the menu; answers true to show it.
    using ContextMenuHandler = std::function<bool(QMenu& base, int x, int y)>;
    using ContextMenuActionHandler = std::function<bool(QAction* item)>;
    // The wheel or the trackpad turned over the canvas: a wheel's eighths of a degree, and a
    // trackpad's pixels when it reports them (else none). Answers true when it scrolled.
    using WheelHandler =
        std::function<bool(QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers modifiers)>;
    // A key pressed while the canvas has the focus; answers true when it used the key.
    using KeyHandler = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;
    // Whether what is dragged over the canvas may be dropped on it, and the drop.
    using DropTest = std::function<bool(const QMimeData& item)>;
    using DropHandler = std::function<void(const QMimeData& item)>;

    explicit Canvas(QWidget* parent = nullptr);

    void setPaintHandler(PaintHandler handler) { paint_ = std::move(handler); }
    void setMouseDownHandler(MouseDownHandler handler) { mouseDown_ = std::move(handler); }
    void setMouseDragHandler(MouseDragHandler handler) { mouseDrag_ = std::move(handler); }
    void setContextMenuHandlers(ContextMenuHandler build, ContextMenuActionHandler chosen) {
        contextMenu_ = std::move(build);
        contextMenuAction_ = std::move(chosen);
    }
    void setWheelHandler(WheelHandler handler) { wheel_ = std::move(handler); }
    void setKeyHandler(KeyHandler handler) { key_ = std::move(handler); }
    // The canvas takes drops from then on.
    void setDropHandlers(DropTest accepts, DropHandler dropped);
    // Shows the contextual menu at a global position and answers the item chosen (none when
    // dismissed): the menu's own popup unless replaced.
    using MenuRunner = std::function<QAction*(QMenu& menu, QPoint globalPos)>;
    void setMenuRunner(MenuRunner runner) { menuRunner_ = std::move(runner); }

    // ---- The cell cursor
    // A grid laid out in the picture (an empty one, the default, has no cursor) and how far
    // the picture is scrolled: the picture point shown at the canvas's top-left corner, and
    // how to scroll it (the owner holds the offset to its range). While the canvas has the
    // focus, a frame shows the cursor's cell; the keys CellCursor knows move it and scroll it
    // into view, a press puts it on the cell pressed, and the Menu key's menu is for its cell.
    // The wheel and the scroll bars leave it where it is.
    using ScrollGetter = std::function<QPoint()>;
    using ScrollSetter = std::function<void(QPoint)>;
    void setScrollAccess(ScrollGetter get, ScrollSetter set) {
        scroll_ = std::move(get);
        scrollTo_ = std::move(set);
    }
    void setCellLayout(const CellCursor::Layout& layout);
    const CellCursor& cellCursor() const { return cursor_; }
    // Puts the cursor on a cell (held to the grid) where the view shows it, as a press does:
    // the view stays.
    void placeCursor(QPoint cell);
    // The cursor moved by a key. A run is a series of Shift+arrow moves; it ends with another
    // key or when Shift goes up.
    struct CursorMove {
        QPoint from;
        QPoint to;
        bool inRun = false;     // by Shift+arrow
        bool startsRun = false; // the run's first move
    };
    using CursorHandler = std::function<void(const CursorMove& move)>;
    void setCursorHandler(CursorHandler handler) { cursorMoved_ = std::move(handler); }

    // The last press: its button, its modifier keys and whether it asked for the contextual
    // menu.
    Qt::MouseButton pressButton() const { return pressButton_; }
    Qt::KeyboardModifiers pressModifiers() const { return pressModifiers_; }
    bool pressIsContextual() const { return pressButton_ == Qt::RightButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Builds the contextual menu for a point of the canvas and runs what is chosen.
    void showContextMenu(QPoint pos, QPoint globalPos);
    // From the keyboard: for the cursor's cell, brought into view and the menu placed below
    // it; without a grid for the middle of the canvas.
    void showKeyboardContextMenu();
    QPoint scroll() const { return scroll_ ? scroll_() : QPoint(); }
    // Scrolls the cursor's cell into view.
    void showCursor();
    bool accepts(const QMimeData* item) const;

    PaintHandler paint_;
    MouseDownHandler mouseDown_;
    MouseDragHandler mouseDrag_;
    ContextMenuHandler contextMenu_;
    ContextMenuActionHandler contextMenuAction_;
    MenuRunner menuRunner_;
    WheelHandler wheel_;
    KeyHandler key_;
    ScrollGetter scroll_;
    ScrollSetter scrollTo_;
    CursorHandler cursorMoved_;
    CellCursor cursor_;
    bool inRun_ = false;
    DropTest dropTest_;
    DropHandler drop_;
    Qt::MouseButton pressButton_ = Qt::NoButton;
    Qt::KeyboardModifiers pressModifiers_;
    bool tracking_ = false;
};
