/*
 * Custom widgets for the program's windows: a line between two points, a gradient bevel button, a
 * spinning progress wheel, a draggable vertical splitter, a canvas that hands its painting and
 * input to callbacks, and a table view whose cells are read on demand from a callback. Canvas and
 * ListBox take their behaviour from std::function members that the owner sets, and each one is
 * tested before it is called, so an unset callback leaves the default handling. ListBox pairs a
 * QTableView with a private Rows model and a Delegate. Rows holds the counts, the cell source, the
 * editable cells and the edited texts. The Delegate paints row backgrounds and remembers the last
 * committed edit, so that edit can be reported after its editor closes.
 */
#include "Controls.h"

#include "shell/BundlePictures.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QResizeEvent>
#include <QSet>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

// ---- LineControl

LineControl::LineControl(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through to whatever lies underneath, so a line drawn across other controls
    // never takes their clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::setPoints(int x1, int y1, int x2, int y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    // The geometry is the bounding box of the two points, plus one pixel each way so both end
    // pixels fall inside. For example, (10,5)-(3,20) gives x 3, y 5, 8 wide and 16 high.
    setGeometry(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
    update();
}

void LineControl::paintEvent(QPaintEvent* /*event*/) {
    QPainter g(this);
    g.setPen(QPen(Qt::black, 1));
    const QPoint origin = pos();
    // The points are kept in parent coordinates, so subtracting the widget's own position maps
    // them into the widget for drawing.
    g.drawLine(QPoint(x1_, y1_) - origin, QPoint(x2_, y2_) - origin);
}

// ---- BevelButton

BevelButton::BevelButton(QWidget* parent) : QAbstractButton(parent) {
    // The button gets focus by Tab only, so a click leaves focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void BevelButton::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void BevelButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter g(this);
    // One pixel is taken off the right and bottom so that drawRect's 1-pixel outline stays inside
    // the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // A checked button also draws sunken, so a checkable button such as dirCheckElement shows its
    // state.
    const bool sunken = isDown() || isChecked();
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    if (sunken) {
        face.setColorAt(0, QColor(150, 150, 150));
        face.setColorAt(1, QColor(185, 185, 185));
    } else {
        face.setColorAt(0, QColor(252, 252, 252));
        face.setColorAt(1, QColor(214, 214, 214));
    }
    g.fillRect(r, face);
    g.setPen(QColor(110, 110, 110));
    g.drawRect(r);
    // Light from the top left; a pressed button has it the other way round.
    g.setPen(sunken ? QColor(120, 120, 120) : QColor(255, 255, 255));
    g.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
    g.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
    if (!picture_.isNull()) {
        const QSize room = r.adjusted(2, 2, -2, -2).size();
        QPixmap shown = picture_;
        // The picture is only ever shrunk: one smaller than the room inside the 2-pixel border is
        // drawn at its own size.
        if (shown.width() > room.width() || shown.height() > room.height()) {
            shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        if (!isEnabled()) {
            g.setOpacity(0.4);
        }
        // Centred on the whole widget, not on the inner room.
        g.drawPixmap(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
        // Opacity is reset so the focus rectangle below is drawn fully opaque even on a disabled
        // button.
        g.setOpacity(1.0);
    }
    if (hasFocus()) {
        g.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        g.drawRect(r.adjusted(2, 2, -2, -2));
    }
}

// ---- ProgressWheel

namespace {
constexpr int kWheelSpokes = 8;
// With 8 spokes and one step every 100 ms, the bright spoke goes once round in 800 ms.
constexpr int kWheelStepMs = 100;
} // namespace

ProgressWheel::ProgressWheel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    turn_.setInterval(kWheelStepMs);
    connect(&turn_, &QTimer::timeout, this, [this] {
        // Wrapping keeps step_ in 0..7; it names the brightest spoke.
        step_ = (step_ + 1) % kWheelSpokes;
        update();
    });
}

void ProgressWheel::paintEvent(QPaintEvent* /*event*/) {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    // The radius leaves a pixel for the 2-pixel pen. Spokes run from half the radius to the full
    // radius, so the middle stays empty.
    const double outer = std::min(width(), height()) / 2.0 - 1.0;
    const double inner = outer / 2.0;
    for (int i = 0; i < kWheelSpokes; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kWheelSpokes;
        // Counts how many steps ago spoke i was the lead spoke. With step_ 2: spoke 2 is age 0,
        // spoke 1 is age 1, and spoke 3 is (2 - 3 + 8) % 8 = 7.
        const int age = (step_ - i + kWheelSpokes) % kWheelSpokes;
        QColor ink = palette().color(QPalette::WindowText);
        // Alpha falls linearly from 1.0 at age 0 to 0.2 at age 7 (1 - 0.8 * 7 / 7), so the spokes
        // behind the lead spoke fade out.
        ink.setAlphaF(1.0 - 0.8 * age / (kWheelSpokes - 1));
        g.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
        // Angle 0 points straight up, because in y-down coordinates (sin 0, -cos 0) is (0, -1).
        // Larger angles go clockwise.
        const QPointF dir(std::sin(angle), -std::cos(angle));
        g.drawLine(c + dir * inner, c + dir * outer);
    }
}

void ProgressWheel::showEvent(QShowEvent* event) {
    // The timer runs only while the wheel is shown; hideEvent stops it, so a hidden wheel causes
    // no repaints.
    turn_.start();
    QWidget::showEvent(event);
}

void ProgressWheel::hideEvent(QHideEvent* event) {
    turn_.stop();
    QWidget::hideEvent(event);
}

// ---- WindowSplitter

WindowSplitter::WindowSplitter(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SplitHCursor);
    setFocusPolicy(Qt::NoFocus);
}

int WindowSplitter::highestLeft() const {
    const int parentWidth = parentWidget() != nullptr ? parentWidget()->width() : 0;
    // This is the rightmost left edge the bar may have. With a parent 500 wide, minimumAfter_ 120
    // and minimumBefore_ 100 it is 380. With a parent 150 wide the max gives 100, so a narrow
    // parent never puts it below minimumBefore_.
    return std::max(minimumBefore_, parentWidth - minimumAfter_);
}

void WindowSplitter::paintEvent(QPaintEvent* /*event*/) {
    // A small grip in the middle; the bar itself shows the window's background.
    QPainter g(this);
    const int cx = width() / 2;
    const int cy = height() / 2;
    g.setPen(palette().color(QPalette::Mid));
    // Two columns of four dots, at -6, -2, 2 and 6 pixels from the centre.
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
        // Remembers where in the bar the press landed. During the drag that point stays under the
        // pointer, so the bar's left edge does not jump to the pointer.
        grabOffset_ = p.x();
    }
    // Emitted for every button, in the bar's own coordinates; only the left button starts a drag.
    emit mousePressed(p.x(), p.y());
}

void WindowSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        return;
    }
    // The pointer's x in parent coordinates, minus the grab offset, is the left edge that keeps
    // the grab point under the pointer. The clamp then holds the bar between the two minimums.
    const int wanted = mapToParent(event->position().toPoint()).x() - grabOffset_;
    const int left = std::clamp(wanted, minimumBefore(), highestLeft());
    if (left != x()) {
        const int dx = left - x();
        move(left, y());
        // The signal carries the change in position, not the position itself. There is no signal
        // when the clamp leaves the bar where it was.
        emit splitterMoved(dx, 0);
    }
}

void WindowSplitter::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing any button ends the drag.
    dragging_ = false;
    const QPoint p = event->position().toPoint();
    emit mouseReleased(p.x(), p.y());
}

// ---- Canvas

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    // The background is filled before paintEvent, so paint_ draws over the window's background
    // colour.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::paintEvent(QPaintEvent* /*event*/) {
    QPainter g(this);
    if (paint_) {
        // save and restore keep any pen, brush or transform the callback leaves from reaching the
        // focus frame drawn next.
        g.save();
        paint_(g);
        g.restore();
    }
    if (hasFocus()) {
        g.setPen(QPen(palette().color(QPalette::Highlight), 2));
        g.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void Canvas::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // A repaint on each focus change makes the focus frame appear and disappear.
    update();
}

void Canvas::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    pressModifiers_ = event->modifiers();
    pressIsContextual_ = event->button() == Qt::RightButton;
    const QPoint p = event->position().toPoint();
    // Only a press that mouseDown_ claims, by returning true, sends later moves to mouseDrag_.
    // With no mouseDown_, nothing is tracked. The modifiers and whether the press was a right
    // press are stored for the owner.
    tracking_ = mouseDown_ && mouseDown_(p.x(), p.y());
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    // Drags are reported only while the left button is held, so a claimed right press never drags.
    if (tracking_ && (event->buttons() & Qt::LeftButton) && mouseDrag_) {
        const QPoint p = event->position().toPoint();
        mouseDrag_(p.x(), p.y());
    }
}

void Canvas::mouseReleaseEvent(QMouseEvent* /*event*/) {
    tracking_ = false;
}

void Canvas::contextMenuEvent(QContextMenuEvent* event) {
    // The event is accepted whether or not a menu appears, so it does not go on to the parent.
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
    // The owner fills the menu. A false return or an empty menu shows nothing. menuRunner_, when
    // set, runs the menu instead of QMenu::exec and returns the chosen action.
    if (contextMenu_(menu, pos.x(), pos.y()) && !menu.isEmpty()) {
        // The menu is local, so actions it owns are destroyed when this function returns. The
        // chosen action is usable only inside contextMenuAction_.
        QAction* chosen = menuRunner_ ? menuRunner_(menu, globalPos) : menu.exec(globalPos);
        if (chosen != nullptr && contextMenuAction_) {
            contextMenuAction_(chosen);
        }
    }
}

void Canvas::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Removing the keypad flag makes number-pad arrows reach key_ with the same modifiers as the
    // main arrows. The Shift+F10 test is exact, so Ctrl+Shift+F10 is not a menu key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The Menu key reaches contextMenuEvent by itself; Shift+F10 is its other name.
    if (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        event->accept();
        const QPoint middle = rect().center();
        showContextMenu(middle, mapToGlobal(middle));
        return;
    }
    // When key_ returns true, the key is consumed and goes no further.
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
    // An unhandled wheel event is ignored, so it propagates to the parent.
    if (wheel_ && wheel_(event->angleDelta(), event->pixelDelta(), event->modifiers())) {
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- ListBox

class ListBox::Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    BackgroundPainter background;
    // The cell whose edit was committed and not yet reported.
    mutable QPersistentModelIndex committed;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The background goes under the standard painting, so the selection highlight and the text
        // are drawn on top. save and restore keep the callback's painter changes out of that
        // painting.
        if (background) {
            painter->save();
            background(*painter, option.rect, index.row(), index.column());
            painter->restore();
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        QStyledItemDelegate::setModelData(editor, model, index);
        // Recorded after the model has taken the value; the closeEditor handler in the ListBox
        // constructor reads and clears it. The member is mutable because this override is const.
        committed = index;
    }
};

// The rows as the view sees them: a count and a source to read each cell from, with the few
// cells made editable and the texts edited in since the rows were shown.
class ListBox::Rows : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rows = 0;
    int columns = 0;
    QStringList labels;
    CellSource source;
    QSet<quint64> editable;
    QHash<quint64, QString> edits;

    static quint64 key(int row, int column) {
        // The row goes into the high 32 bits and the column into the low 32, so (2, 5) becomes
        // 0x0000000200000005 and each in-range cell has its own key. columnChanged reads the
        // column back from the low half.
        return (static_cast<quint64>(static_cast<quint32>(row)) << 32) |
               static_cast<quint32>(column);
    }
    bool has(int row, int column) const {
        return row >= 0 && row < rows && column >= 0 && column < columns;
    }

    QString text(int row, int column) const {
        // Cells outside the counts are empty. Inside them, an edited text takes the place of the
        // source's text.
        if (!has(row, column)) {
            return {};
        }
        const auto edited = edits.constFind(key(row, column));
        if (edited != edits.constEnd()) {
            return *edited;
        }
        try {
            return source ? source(row, column) : QString();
        } catch (...) {
            // Read while the view paints: nothing may leave here.
            return {};
        }
    }

    // At most kShownChars characters of text, so the view never lays out more than a row
    // can show however long a word or clue is.
    static QString shown(QString text) {
        // Text longer than kShownChars UTF-16 units is cut and given an ellipsis (U+2026). If the
        // last kept unit is the first half of a surrogate pair, it is dropped too.
        if (text.size() <= kShownChars) {
            return text;
        }
        qsizetype keep = kShownChars;
        if (text.at(keep - 1).isHighSurrogate()) {
            --keep; // not half a character
        }
        text.truncate(keep);
        text += QChar(0x2026);
        return text;
    }

    // A flat table: child indexes have no rows or columns.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : columns;
    }

    // The view shows the shortened text, but an editor gets the full text through EditRole, so
    // editing never loses the part that was cut.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) {
            return shown(text(index.row(), index.column()));
        }
        if (role == Qt::EditRole) {
            return text(index.row(), index.column());
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < labels.size()) {
            return labels.at(section);
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // Cells outside the counts get no flags. Every other cell is enabled and selectable, and
    // editable only when setCellType has marked it.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!has(index.row(), index.column())) {
            return Qt::NoItemFlags;
        }
        const Qt::ItemFlags plain = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return editable.contains(key(index.row(), index.column())) ? plain | Qt::ItemIsEditable
                                                                   : plain;
    }

    // Stores the text as an edit over the source; the source is never written. The edit lasts
    // until reset or columnChanged clears it. Returns false for other roles and for out-of-range
    // cells.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !has(index.row(), index.column())) {
            return false;
        }
        edits.insert(key(index.row(), index.column()), value.toString());
        emit dataChanged(index, index);
        return true;
    }

    // Negative counts become 0. The editable marks and the edits are dropped as well, because
    // their keys refer to the old rows. beginResetModel and endResetModel make the view read
    // everything again.
    void reset(int rowCount, int columnCount, CellSource cells) {
        beginResetModel();
        rows = std::max(rowCount, 0);
        columns = std::max(columnCount, 0);
        source = std::move(cells);
        editable.clear();
        edits.clear();
        endResetModel();
    }
};

ListBox::ListBox(QWidget* parent)
    : QTableView(parent), delegate_(new Delegate(this)), rows_(new Rows(this)) {
    setModel(rows_);
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing starts only on a click on a cell that is already selected, or on the platform's edit
    // key, and only where flags() allows it.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setShowGrid(false);
    setWordWrap(false);
    setDragEnabled(false);
    setSortingEnabled(false);
    // No horizontal scroll bar: the last column stretches to fill, and resizeEvent scales the
    // others, so the columns follow the view's width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->hide();
    // Every row as high as the next: a long list is never measured row by row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        emit cellDoubleClicked(index.row(), index.column());
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit itemSelectionChanged(); });
    // Reported only after the editor has gone: the owner may show other rows then.
    connect(delegate_, &QAbstractItemDelegate::closeEditor, this, [this] {
        // A cancelled edit never reaches setModelData, so committed stays invalid and nothing is
        // reported.
        if (!delegate_->committed.isValid()) {
            return;
        }
        const int row = delegate_->committed.row();
        const int column = delegate_->committed.column();
        // Cleared before posting, so each commit is reported once.
        delegate_->committed = QPersistentModelIndex();
        // The row and column are copied now, because the persistent index may move or become
        // invalid before the queued call runs.
        QMetaObject::invokeMethod(
            this, [this, row, column] { emit cellAction(row, column); }, Qt::QueuedConnection);
    });
}

void ListBox::setColumnCount(int columns) {
    // Keeps the rows and the source, but the reset clears the editable marks and the edits.
    rows_->reset(rows_->rows, columns, rows_->source);
}

int ListBox::columnCount() const {
    return rows_->columns;
}

void ListBox::setHorizontalHeaderLabels(const QStringList& labels) {
    rows_->labels = labels;
    // Labels past the column count are kept but not shown. With no columns, the signal still names
    // section 0.
    emit rows_->headerDataChanged(Qt::Horizontal, 0, std::max(rows_->columns - 1, 0));
}

int ListBox::rowCount() const {
    return rows_->rows;
}

void ListBox::setBackgroundPainter(BackgroundPainter painter) {
    delegate_->background = std::move(painter);
}

void ListBox::setCellType(int row, int column, CellType type) {
    if (!rows_->has(row, column)) {
        return;
    }
    // Out-of-range cells are ignored. The mark lasts until the next showRows or setColumnCount.
    if (type == TypeEditable) {
        rows_->editable.insert(Rows::key(row, column));
    } else {
        rows_->editable.remove(Rows::key(row, column));
    }
}

ListBox::CellType ListBox::cellType(int row, int column) const {
    return rows_->editable.contains(Rows::key(row, column)) ? TypeEditable : TypeDefault;
}

QString ListBox::cell(int row, int column) const {
    return rows_->text(row, column);
}

// Goes through setData, so the text becomes an edit shown instead of the source's text, and the
// view is told. An out-of-range cell gives an invalid index with row -1, so has() fails and
// nothing changes.
void ListBox::setCell(int row, int column, const QString& text) {
    rows_->setData(rows_->index(row, column), text, Qt::EditRole);
}

void ListBox::editCellLater(int row, int column) {
    // Runs after the current event is finished. The row and the cell type are checked only then,
    // because the rows may have been replaced in the meantime. NoUpdate moves the current cell
    // without changing the selection.
    QTimer::singleShot(0, this, [this, row, column] {
        if (row < rowCount() && cellType(row, column) == TypeEditable) {
            const QModelIndex index = rows_->index(row, column);
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            edit(index);
        }
    });
}

QList<int> ListBox::selectedRowNumbers() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.append(index.row());
    }
    // Sorted because selectedRows lists rows in the order of the selection ranges, not by number.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ListBox::showRows(int rows, CellSource source) {
    // Replaces the row count and the source. The reset drops the previous rows' edits and editable
    // marks.
    rows_->reset(rows, rows_->columns, std::move(source));
}

void ListBox::columnChanged(int column) {
    if (column < 0 || column >= rows_->columns) {
        return;
    }
    // Drops every edit in this column, so the source's text shows there again. The column is the
    // low 32 bits of each key.
    for (auto edited = rows_->edits.begin(); edited != rows_->edits.end();) {
        edited = static_cast<int>(edited.key() & 0xFFFFFFFFu) == column ? rows_->edits.erase(edited)
                                                                        : std::next(edited);
    }
    // Skipped when there are no rows, since index(-1, column) would be invalid. Otherwise the
    // whole column is repainted.
    if (rows_->rows > 0) {
        emit rows_->dataChanged(rows_->index(0, column), rows_->index(rows_->rows - 1, column));
    }
}

void ListBox::resizeEvent(QResizeEvent* event) {
    const int oldWidth = event->oldSize().width();
    const int newWidth = event->size().width();
    // Scales every column except the last by the ratio of new to old width; the last column
    // stretches. For example, a column 120 wide becomes 180 when the view grows from 400 to 600. A
    // zero old width is skipped, so there is no division by zero.
    if (oldWidth > 0 && newWidth > 0 && oldWidth != newWidth) {
        for (int c = 0; c + 1 < columnCount(); ++c) {
            setColumnWidth(c, columnWidth(c) * newWidth / oldWidth);
        }
    }
    QTableView::resizeEvent(event);
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    // Stored before the base class handles the event, so the value is already current when
    // selection signals emitted during that handling arrive.
    inputModifiers_ = event->modifiers();
    QTableView::mousePressEvent(event);
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    inputModifiers_ = event->modifiers();
    QTableView::keyPressEvent(event);
}

// ---- Element classes

CBLength1Element::CBLength1Element(int index, QWidget* parent) : QCheckBox(parent), index_(index) {}

dirCheckElement::dirCheckElement(int index, QWidget* parent) : BevelButton(parent), index_(index) {
    // Checkable and showing an up arrow. The checked state is drawn sunken by
    // BevelButton::paintEvent.
    setCheckable(true);
    setPicture(uparrow());
}

WindowTimer::WindowTimer(QObject* parent) : QTimer(parent) {
    // A 50 ms interval; the timer is not started here.
    setInterval(50);
}
