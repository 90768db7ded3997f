#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include <functional>

class QMenu;
class QAction;

// Small controls of the document window that Qt has no ready-made equivalent for.

// A one-pixel black line between two points given in its parent's coordinates. The widget
// covers the line's bounding box and takes no mouse input.
class LineControl : public QWidget {
    Q_OBJECT
public:
    explicit LineControl(QWidget* parent = nullptr);

    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    void setPoints(int x1, int y1, int x2, int y2);
    void setX1(int x) { setPoints(x, y1_, x2_, y2_); }
    void setX2(int x) { setPoints(x1_, y1_, x, y2_); }
    void setY2(int y) { setPoints(x1_, y1_, x2_, y); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int x1_ = 0;
    int y1_ = 0;
    int x2_ = 0;
    int y2_ = 0;
};

// A square bevel button showing a picture and no caption. Checkable buttons flip their
// pressed state on every click by themselves and show it sunken.
class BevelButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit BevelButton(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return picture_; }
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// A small turning wheel shown while work goes on in the background. Turns only while shown.
class ProgressWheel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer turn_;
    int step_ = 0;
};

// A vertical bar the user drags sideways. It keeps at least minimumBefore pixels of its
// parent to its left and minimumAfter to its right, moves live and reports each move the
// user makes with the distance moved. It holds no controls: its owner moves them.
class WindowSplitter : public QWidget {
    Q_OBJECT
public:
    explicit WindowSplitter(QWidget* parent = nullptr);

    void setMinimumBefore(int pixels) { minimumBefore_ = pixels; }
    void setMinimumAfter(int pixels) { minimumAfter_ = pixels; }
    int minimumBefore() const { return minimumBefore_; }
    int minimumAfter() const { return minimumAfter_; }
    // The highest left edge the user can drag it to in its parent now; the lowest is
    // minimumBefore.
    int highestLeft() const;

signals:
    void splitterMoved(int dx, int dy);
    void mouseEntered();
    void mouseExited();
    void mousePressed(int x, int y);
    void mouseReleased(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int minimumBefore_ = 0;
    int minimumAfter_ = 0;
    bool dragging_ = false;
    int grabOffset_ = 0; // where in the bar the press happened
};

// A plain drawing surface whose painting, mouse presses, drags, keys and contextual menu are
// handled by its owner. The background is erased before each paint. It takes no focus unless
// its owner gives it a focus policy, and then shows a frame while it has the focus; the arrow
// keys then stay with it, and the Menu key or Shift+F10 opens its contextual menu for its middle.
class Canvas : public QWidget {
    Q_OBJECT
public:
    using PaintHandler = std::function<void(QPainter&)>;
    // Answers true to keep the mouse: drags are then reported until the button goes up.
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
    // Shows the contextual menu at a global position and answers the item chosen (none when
    // dismissed): the menu's own popup unless replaced.
    using MenuRunner = std::function<QAction*(QMenu& menu, QPoint globalPos)>;
    void setMenuRunner(MenuRunner runner) { menuRunner_ = std::move(runner); }

    // The last press: its modifier keys and whether it asked for the contextual menu.
    Qt::KeyboardModifiers pressModifiers() const { return pressModifiers_; }
    bool pressIsContextual() const { return pressIsContextual_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Builds the contextual menu for a point of the canvas and runs what is chosen.
    void showContextMenu(QPoint pos, QPoint globalPos);

    PaintHandler paint_;
    MouseDownHandler mouseDown_;
    MouseDragHandler mouseDrag_;
    ContextMenuHandler contextMenu_;
    ContextMenuActionHandler contextMenuAction_;
    MenuRunner menuRunner_;
    WheelHandler wheel_;
    KeyHandler key_;
    Qt::KeyboardModifiers pressModifiers_;
    bool pressIsContextual_ = false;
    bool tracking_ = false;
};

// A list of rows and columns with a heading row; the last column takes the width the others
// leave. The rows are a view of the owner's list, not a copy of it: each cell's text is read
// from the owner when the view needs it. Each cell is plain or editable; the owner may paint a
// cell's background, and hears of every finished edit once the editor has gone, so it may
// show other rows then.
class ListBox : public QTableView {
    Q_OBJECT
public:
    enum CellType { TypeDefault = 0, TypeEditable = 3 };
    // Paints the background of a cell (rect in the painter's coordinates); answers true when
    // it did, false to leave the default background.
    using BackgroundPainter = std::function<bool(QPainter&, const QRect&, int row, int column)>;
    // The text of a cell, for showRows.
    using CellSource = std::function<QString(int row, int column)>;
    // The most characters of a cell the view lays out; a longer text is shown cut, ending in
    // an ellipsis (cell() and the editor still have all of it).
    static constexpr qsizetype kShownChars = 200;

    explicit ListBox(QWidget* parent = nullptr);

    void setColumnCount(int columns);
    int columnCount() const;
    void setHorizontalHeaderLabels(const QStringList& labels);
    int rowCount() const;

    void setBackgroundPainter(BackgroundPainter painter);
    void setCellType(int row, int column, CellType type);
    CellType cellType(int row, int column) const;
    QString cell(int row, int column) const;
    // Shows text in the cell in place of its source's until the rows are shown afresh.
    void setCell(int row, int column, const QString& text);
    // Opens the editor on the cell once the current event is over, if it is still editable.
    void editCellLater(int row, int column);
    // The rows selected now, in ascending order.
    QList<int> selectedRowNumbers() const;
    // Shows rows rows of plain cells, each cell's text read from source whenever it is
    // needed, until the next showRows: source must answer for every row until then.
    void showRows(int rows, CellSource source);
    // The texts of a column's cells changed in their source (the rows did not).
    void columnChanged(int column);
    // The modifier keys of the last mouse press or key press that reached the list.
    Qt::KeyboardModifiers inputModifiers() const { return inputModifiers_; }

signals:
    // The user finished editing a cell and the editor has closed.
    void cellAction(int row, int column);
    void cellDoubleClicked(int row, int column);
    void itemSelectionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The columns keep their shares of the width as the list grows or shrinks.
    void resizeEvent(QResizeEvent* event) override;

private:
    class Delegate;
    class Rows;

    Delegate* delegate_;
    Rows* rows_;
    Qt::KeyboardModifiers inputModifiers_;
};

// The document window's own control classes: the elements of its two control groups, which
// know their index in the group, and its timers, which know the window that holds them.

// One of the sixteen word-length boxes.
class CBLength1Element : public QCheckBox {
    Q_OBJECT
public:
    CBLength1Element(int index, QWidget* parent);
    int Index() const { return index_; }

private:
    int index_;
};

// One of the eight direction toggles: a two-state bevel button, starting with the up arrow.
class dirCheckElement : public BevelButton {
    Q_OBJECT
public:
    dirCheckElement(int index, QWidget* parent);
    int Index() const { return index_; }

private:
    int index_;
};

// A timer of a window: off at first, 50 ms.
class WindowTimer : public QTimer {
    Q_OBJECT
public:
    explicit WindowTimer(QObject* parent = nullptr);

    void _SetWindow(QWidget* window) { ownerWindow_ = window; }
    QWidget* Window() const { return ownerWindow_; }

private:
    QPointer<QWidget> ownerWindow_;
};
