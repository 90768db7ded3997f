// The window's word operations and the handlers of the word-entry controls: the entry field,
// Add, Delete and the word list box.

#include "Window1.h"

#include "framework/Errors.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SortedList.h"
#include "shell/Canvas.h"
#include "shell/ListBox.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// A hand-placed word's row.
const QColor kMarkedRowColour(0xFE, 0xFF, 0x0F);

const QString kReturnKey = QStringLiteral("\r");
const QString kEnterKey = QString(QChar(3));

} // namespace

void Window1::caseChange() {
    documentChanged(doc_.followCase());
}

void Window1::addWord(const QString& word) {
    const DocumentChange change = doc_.addWord(word);
    wordEntered(change);
    // A refused word stays to be put right, selected: a word typed anew replaces it.
    if (!change.contents) {
        ui_.EditField1->selectAll();
    }
}

void Window1::fillListBox() {
    // The rows are a view of the display list: every change of it shows them afresh.
    const SortedList& shown = doc_.wordList;
    ui_.ListBox1->showRows(shown.GetNumber(), [&shown](int row, int column) {
        if (row >= shown.GetNumber()) {
            return QString();
        }
        return column == 0 ? shown.GetWord(row) : shown.GetClue(row);
    });
}

void Window1::showClues() {
    ui_.ListBox1->columnChanged(1);
}

void Window1::wordEntered(const DocumentChange& change) {
    // Only a word taken in stores anything.
    if (change.contents) {
        ui_.EditField1->clear();
    }
    documentChanged(change);
}

// ---- Handlers

bool Window1::EditField1_KeyDown(const QString& key) {
    if (key == kReturnKey || key == kEnterKey) {
        addWord(ui_.EditField1->text());
        return true;
    }
    return false;
}

void Window1::PushButton1_Action() {
    addWord(ui_.EditField1->text());
}

void Window1::PushButton2_Action() {
    // Every selected word goes in one change: the lists and the rows are rebuilt once.
    QStringList words;
    const QList<int> rows = ui_.ListBox1->selectedRowNumbers();
    words.reserve(rows.size());
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        words.append(ui_.ListBox1->cell(*row, 0));
    }
    if (!words.isEmpty()) {
        documentChanged(doc_.removeWords(words));
    }
}

bool Window1::ListBox1_KeyDown(int key) {
    if (key != Qt::Key_Delete && key != Qt::Key_Backspace) {
        return false;
    }
    // Only when the button could do it: not while a list is read in.
    if (!ui_.PushButton2->isEnabled() || ui_.ListBox1->selectedRowNumbers().isEmpty()) {
        return false;
    }
    PushButton2_Action();
    return true;
}

bool Window1::ListBox1_CellBackgroundPaint(QPainter& g, const QRect& cell, int row,
                                           int /*column*/) {
    if (doc_.wordList.IsWordMarked(row)) {
        g.fillRect(cell, kMarkedRowColour);
        return true;
    }
    return false;
}

void Window1::ListBox1_Change() {
    if (!(ui_.ListBox1->inputModifiers() & Qt::ControlModifier)) {
        return;
    }
    const QList<int> rows = ui_.ListBox1->selectedRowNumbers();
    if (rows.size() != 1) {
        return;
    }
    const int row = rows.first();
    oldEditedWord = ui_.ListBox1->cell(row, 0);
    for (int r = 0; r < ui_.ListBox1->rowCount(); ++r) {
        ui_.ListBox1->setCellType(r, 0, ListBox::TypeDefault);
    }
    ui_.ListBox1->setCellType(row, 0, ListBox::TypeEditable);
    ui_.ListBox1->editCellLater(row, 0);
}

void Window1::ListBox1_CellAction(int row, int column) {
    if (row < 0 || row >= ui_.ListBox1->rowCount()) {
        return;
    }
    const QString word = ui_.ListBox1->cell(row, 0);
    const QString clue = ui_.ListBox1->cell(row, 1);
    // A refused edit keeps the old word: the rows are refilled with it.
    wordEntered(doc_.editWord(oldEditedWord, word, clue));
    if (row < ui_.ListBox1->rowCount()) {
        ui_.ListBox1->setCellType(row, column, ListBox::TypeDefault);
    }
}

void Window1::ListBox1_DoubleClick() {
    // No highlight in a puzzle that a run is still building.
    if (ui_.ListBox1->rowCount() == 0 || !doc_.puzzleValid() || creating() || !doc_.z) {
        return;
    }
    const QList<int> rows = ui_.ListBox1->selectedRowNumbers();
    if (rows.isEmpty()) {
        return;
    }
    highlightWord(ui_.ListBox1->cell(rows.first(), 0));
    ui_.WordCanvas->update();
}

void Window1::ListBox1_Open() {
    // Headings that do not sort: row i stays entry i of the display list.
    ui_.ListBox1->setSortingEnabled(false);
    ui_.ListBox1->horizontalHeader()->setSortIndicatorShown(false);
    ui_.ListBox1->horizontalHeader()->setSectionsClickable(false);
}
