#pragma once

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QString>

class BoxShapes;
class Puzzle;
class QImage;
class QPainter;
class WordStarts;
struct PuzzleLayout;
struct ViewState;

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

// Where the boxes of a drawing go, in the order they are drawn over one another.
class BoxSink {
public:
    // The box between two end cells, the upper (or left) end first, as Hilite draws it.
    virtual void draw(const BoxEnds& ends, const QColor& colour) = 0;

protected:
    BoxSink() = default;
    BoxSink(const BoxSink&) = default;
    BoxSink& operator=(const BoxSink&) = default;
    ~BoxSink() = default;
};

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

// ---- Boxing words of a puzzle's display grid (main thread).

// Boxes the occurrences of word (all, or the first) in the layout's text colour or in its red;
// answers how many it boxed.
int FindWords(const Puzzle& z, const QString& word, bool findAll, QPainter& g, bool textColour,
              const PuzzleLayout& layout);
// The duplicate check: every occurrence of every placed word in the layout's red, a beep for
// each word found more than once and an alert for one not found.
void FindAllWords(const Puzzle& z, QPainter& g, const PuzzleLayout& layout);
// Boxes every placed word where it was placed, in the layout's text colour. Shows its own
// missing-record and out-of-bounds failures.
void showCorrectWords(const Puzzle& z, QPainter& g, const PuzzleLayout& layout);
// Strokes the box between two end cells for cell size t and a grid drawn from offset.
void Hilite(QPainter& g, int t, int c1, int r1, int c2, int r2, const QColor& colour, int offset);
// Boxes every occurrence of word in the view's red in p, the view's picture, after boxing the
// occurrences of the view's previously highlighted word again in its text colour; the view
// then holds word as the highlighted one. The box shapes come from and go to kept when given.
void HiLiteSingleWord(const Puzzle& z, ViewState& view, const QString& word, QImage& p,
                      BoxShapes* kept = nullptr);

// The same within one drawing, into its boxes: findWords tries a word only where the starts
// say, when given.
int findWords(const Puzzle& z, const QString& word, bool findAll, BoxSink& boxes,
              const QColor& colour, WordStarts* starts);
void findAllWords(const Puzzle& z, BoxSink& boxes, const QColor& colour);
void showCorrectWords(const Puzzle& z, BoxSink& boxes, const QColor& colour);

namespace FindTexts {
inline const QString kNullWord = QStringLiteral("Null word in FindWords");
inline const QString kWordNotFound =
    QStringLiteral("Internal error: a word in the puzzle was not found: ");
// Followed by the word index, the upper bound of the placement stacks and that of the words.
inline const QString kNilInShowCorrectWords = QStringLiteral("Nil object showCorrectWords");
inline const QString kOutOfBoundsInShowCorrectWords =
    QStringLiteral("Out of bounds in showCorrectWords ");
} // namespace FindTexts
