#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>

// The box around a word: a rounded outline along the word's cells, the same whichever end
// the word is read from.

// The two end cells a box is drawn between: the upper end first, or the left end of a
// horizontal word.
struct BoxEnds {
    int c1 = 0;
    int r1 = 0;
    int c2 = 0;
    int r2 = 0;

    friend bool operator==(const BoxEnds&, const BoxEnds&) = default;
};

// The ends of a word of `length` letters starting at (column, row) in direction 0..7. Throws
// framework::OutOfBoundsException for any other direction.
BoxEnds boxEnds(int column, int row, int direction, int length);

// The box between two end cells for cell size t and a grid drawn from y0. It is centred on the
// letters: letterCentre is where a letter's ink is centred within its cell (see
// letterCentre in PuzzleDrawing.h).
struct WordBox {
    double length = 0;     // along the word
    double thickness = 0;  // across it
    double cornerSize = 0; // full width and height of a corner's ellipse
    double penWidth = 0;
    double rotation = 0; // radians, clockwise on screen
    QPoint centre;
};

// Throws framework::OutOfBoundsException when the centre lies outside the Int32 range.
WordBox wordBox(int t, int c1, int r1, int c2, int r2, int y0, QPointF letterCentre);

namespace FindTexts {
inline const QString kNullWord = QStringLiteral("Null word in FindWords");
inline const QString kWordNotFound =
    QStringLiteral("Internal error: a word in the puzzle was not found: ");
// Followed by the word index, the upper bound of the placement stacks and that of the words.
inline const QString kNilInShowCorrectWords = QStringLiteral("Nil object showCorrectWords");
inline const QString kOutOfBoundsInShowCorrectWords =
    QStringLiteral("Out of bounds in showCorrectWords ");
} // namespace FindTexts
