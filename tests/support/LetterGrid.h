#pragma once

// Finished puzzles built from rows of letters, as a document reader leaves them, for the tests
// of whatever reads one: drawing, word finding, printing, export, saving and the window.

#include "framework/Text.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Which of a puzzle's two grids the rows go into.
enum class Grids { Both, Solution, Display };

// Rows given as code points, for rows that hold code 0 (an empty cell) or letters beyond the
// first plane.
inline QStringList textRows(const std::vector<std::u32string>& rows) {
    QStringList texts;
    for (const std::u32string& row : rows) {
        texts << QString::fromUcs4(row.data(), static_cast<qsizetype>(row.size()));
    }
    return texts;
}

// The settings of a puzzle as large as the rows: a column per letter of the first row.
inline PuzzleSettings sizeOf(const QStringList& rows) {
    PuzzleSettings s;
    s.width = rows.isEmpty() ? 0 : static_cast<int>(rows.front().toUcs4().size());
    s.height = static_cast<int>(rows.size());
    return s;
}

// Writes the rows into the grids from the top left, a cell per letter (code point). "~" leaves
// its cell as it is: in a puzzle made for a reader, a cell without a text.
inline void writeRows(Puzzle& z, const QStringList& rows, Grids grids = Grids::Both) {
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<uint> letters = rows[r].toUcs4();
        for (qsizetype c = 0; c < letters.size(); ++c) {
            if (letters[c] == U'~') {
                continue;
            }
            const QString cell = framework::Chr(letters[c]);
            const int column = static_cast<int>(c);
            const int row = static_cast<int>(r);
            if (grids != Grids::Display) {
                z.setGrid(column, row, cell);
            }
            if (grids != Grids::Solution) {
                z.setdGrid(column, row, cell);
            }
        }
    }
}

// A finished puzzle as large as the rows (all of one width), its grids holding them.
inline std::unique_ptr<Puzzle> letterPuzzle(const QStringList& rows, Grids grids = Grids::Both) {
    std::unique_ptr<Puzzle> z = Puzzle::create(sizeOf(rows), true);
    writeRows(*z, rows, grids);
    return z;
}

} // namespace testsupport
