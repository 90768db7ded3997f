#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <functional>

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
    // Return or Enter on a selected row, where Qt activates it (not while a cell is edited).
    void cellActivated(int row, int column);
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
    // Inside a key press: an activation then comes from the keyboard.
    bool inKeyPress_ = false;
};
