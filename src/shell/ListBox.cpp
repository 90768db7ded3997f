/*
 * Shows a table whose cells are read on demand from a function the owner supplies, not stored in
 * the widget. Rows, a table model, answers the view from a row and column count, that source
 * function, a set of editable cells and a hash of texts edited in since the last reset. Every
 * reset, from showRows or setColumnCount, clears both the set and the hash. Delegate paints the
 * owner's background under each cell and remembers the cell whose edit was committed, which the
 * constructor's closeEditor handler turns into a queued cellAction. The key and mouse handlers
 * record modifiers and mark keyboard activations for cellActivated.
 */
#include "ListBox.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QResizeEvent>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <iterator>

class ListBox::Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Empty unless the owner sets one; when set it is called for every cell painted, before the
    // default painting.
    BackgroundPainter background;
    // The cell whose edit was committed and not yet reported.
    mutable QPersistentModelIndex committed;

    // The background goes first so the default pass (text, selection) lands over it; save and
    // restore keep the owner's pen, brush and clip out of that pass.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (background) {
            painter->save();
            background(*painter, option.rect, index.row(), index.column());
            painter->restore();
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

    // Runs only when an edit is committed: a cancelled edit never gets here, so committed stays
    // invalid and closeEditor reports nothing.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        QStyledItemDelegate::setModelData(editor, model, index);
        // A persistent index turns invalid on a model reset, so rows shown afresh before the
        // editor closes drop the report.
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
    // Cells marked editable, keyed by key(row, column); cleared on every reset.
    QSet<quint64> editable;
    // Texts from the editor or setCell, keyed the same way; they shadow the source until the next
    // reset or a columnChanged for their column.
    QHash<quint64, QString> edits;

    // Row in the high 32 bits, column in the low 32: row 3, column 2 gives (3 << 32) | 2, and
    // columnChanged reads the column back from the low half.
    static quint64 key(int row, int column) {
        return (static_cast<quint64>(static_cast<quint32>(row)) << 32) |
               static_cast<quint32>(column);
    }
    // Keeps out-of-range cells from being read, marked or edited.
    bool has(int row, int column) const {
        return row >= 0 && row < rows && column >= 0 && column < columns;
    }

    // An edited text wins over the source; an out-of-range cell or a missing source gives an empty
    // string.
    QString text(int row, int column) const {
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
        // With kShownChars at 200, a 250-character text keeps 200 characters, or 199 when the
        // 200th is the first half of a surrogate pair, then gets the ellipsis.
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

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : columns;
    }

    // The view gets the cut text, the editor the full one through EditRole, so an edit never loses
    // the hidden tail.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) {
            return shown(text(index.row(), index.column()));
        }
        if (role == Qt::EditRole) {
            return text(index.row(), index.column());
        }
        return {};
    }

    // Labels past the column count are ignored; a column without a label falls back to Qt's
    // numbered default.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < labels.size()) {
            return labels.at(section);
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // Only marked cells get ItemIsEditable, so the view opens no editor anywhere else.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!has(index.row(), index.column())) {
            return Qt::NoItemFlags;
        }
        const Qt::ItemFlags plain = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return editable.contains(key(index.row(), index.column())) ? plain | Qt::ItemIsEditable
                                                                   : plain;
    }

    // Stores the text as an edit instead of writing to the source, then repaints that one cell.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !has(index.row(), index.column())) {
            return false;
        }
        edits.insert(key(index.row(), index.column()), value.toString());
        emit dataChanged(index, index);
        return true;
    }

    // Negative counts read as zero; marks and edits are dropped because they belong to the old
    // rows.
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

// Both helpers take this list as their Qt parent, so they are deleted with it.
ListBox::ListBox(QWidget* parent)
    : QTableView(parent), delegate_(new Delegate(this)), rows_(new Rows(this)) {
    setModel(rows_);
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing starts only on a click on an already selected cell or on the platform's edit key; a
    // double-click opens no editor and stays free for cellDoubleClicked.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setShowGrid(false);
    setWordWrap(false);
    setDragEnabled(false);
    setSortingEnabled(false);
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
    // Qt also activates on a double-click, or a single one as the style has it: those are
    // heard as clicks.
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        // The flag separates a Return from the other activations; a row that is not selected
        // reports nothing.
        if (inKeyPress_ && selectionModel()->isRowSelected(index.row())) {
            emit cellActivated(index.row(), index.column());
        }
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit itemSelectionChanged(); });
    // Reported only after the editor has gone: the owner may show other rows then.
    connect(delegate_, &QAbstractItemDelegate::closeEditor, this, [this] {
        // No commit since the last report (a cancelled edit) means no cellAction.
        if (!delegate_->committed.isValid()) {
            return;
        }
        const int row = delegate_->committed.row();
        const int column = delegate_->committed.column();
        // Cleared before reporting, so one commit is reported once.
        delegate_->committed = QPersistentModelIndex();
        // Queued so it is emitted after the editor has finished closing; a handler may then call
        // showRows and reset the model.
        QMetaObject::invokeMethod(
            this, [this, row, column] { emit cellAction(row, column); }, Qt::QueuedConnection);
    });
}

void ListBox::setColumnCount(int columns) {
    // Keeps the row count and source, but the reset drops every mark and edit.
    rows_->reset(rows_->rows, columns, rows_->source);
}

int ListBox::columnCount() const {
    return rows_->columns;
}

void ListBox::setHorizontalHeaderLabels(const QStringList& labels) {
    rows_->labels = labels;
    // With no columns the range is 0 to 0.
    emit rows_->headerDataChanged(Qt::Horizontal, 0, std::max(rows_->columns - 1, 0));
}

int ListBox::rowCount() const {
    return rows_->rows;
}

void ListBox::setBackgroundPainter(BackgroundPainter painter) {
    delegate_->background = std::move(painter);
}

void ListBox::setCellType(int row, int column, CellType type) {
    // Out-of-range cells are ignored; a mark lasts until the next reset.
    if (!rows_->has(row, column)) {
        return;
    }
    if (type == TypeEditable) {
        rows_->editable.insert(Rows::key(row, column));
    } else {
        rows_->editable.remove(Rows::key(row, column));
    }
}

ListBox::CellType ListBox::cellType(int row, int column) const {
    // No bounds check: any unmarked cell, in range or not, is TypeDefault.
    return rows_->editable.contains(Rows::key(row, column)) ? TypeEditable : TypeDefault;
}

QString ListBox::cell(int row, int column) const {
    return rows_->text(row, column);
}

void ListBox::setCell(int row, int column, const QString& text) {
    // An out-of-range cell gives an invalid index, which setData rejects, so nothing changes.
    rows_->setData(rows_->index(row, column), text, Qt::EditRole);
}

void ListBox::editCellLater(int row, int column) {
    // By the time the timer fires the rows may have been shown afresh, which clears every mark, so
    // both the row and the mark are checked again.
    QTimer::singleShot(0, this, [this, row, column] {
        if (row < rowCount() && cellType(row, column) == TypeEditable) {
            const QModelIndex index = rows_->index(row, column);
            // Makes the cell current without changing which rows are selected.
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
    // Sorted ascending, as the header promises.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ListBox::showRows(int rows, CellSource source) {
    // Keeps the column count; the reset drops marks and edits.
    rows_->reset(rows, rows_->columns, std::move(source));
}

void ListBox::columnChanged(int column) {
    if (column < 0 || column >= rows_->columns) {
        return;
    }
    // Drops that column's edits so its cells read from the source again: key (5 << 32) | 2 is
    // erased by columnChanged(2).
    for (auto edited = rows_->edits.begin(); edited != rows_->edits.end();) {
        edited = static_cast<int>(edited.key() & 0xFFFFFFFFu) == column ? rows_->edits.erase(edited)
                                                                        : std::next(edited);
    }
    // With no rows there is nothing to repaint, and index(-1, column) would be invalid.
    if (rows_->rows > 0) {
        emit rows_->dataChanged(rows_->index(0, column), rows_->index(rows_->rows - 1, column));
    }
}

void ListBox::resizeEvent(QResizeEvent* event) {
    const int oldWidth = event->oldSize().width();
    const int newWidth = event->size().width();
    // Scales each column but the last by new/old width: a 100-pixel column in a list going from
    // 400 to 600 wide becomes 150. A zero old width has no share to keep. The last column
    // stretches over the rest, rounding included.
    if (oldWidth > 0 && newWidth > 0 && oldWidth != newWidth) {
        for (int c = 0; c + 1 < columnCount(); ++c) {
            setColumnWidth(c, columnWidth(c) * newWidth / oldWidth);
        }
    }
    QTableView::resizeEvent(event);
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    inputModifiers_ = event->modifiers();
    QTableView::mousePressEvent(event);
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    inputModifiers_ = event->modifiers();
    // Set only for the base call, so an activation raised inside it is known to come from the
    // keyboard.
    inKeyPress_ = true;
    QTableView::keyPressEvent(event);
    inKeyPress_ = false;
}
