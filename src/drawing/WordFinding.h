#pragma once

#include "framework/UserMessage.h"

#include <QColor>
#include <QString>

#include <vector>

class Puzzle;
class SortedList;
class WordStarts;

// Finding the words of a puzzle's display grid and the boxes a drawing shows around them. The
// boxes go to a sink, as the two end cells of each, in the order they are drawn over one
// another; what a box looks like is the painter's business (BoxPainter.h). Main thread.

// The two end cells a box is drawn between: the upper end first, or the left end of a
// horizontal word. A box is the same whichever end its word is read from.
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
    // The box between two end cells, the upper (or left) end first.
    virtual void draw(const BoxEnds& ends, const QColor& colour) = 0;

protected:
    BoxSink() = default;
    BoxSink(const BoxSink&) = default;
    BoxSink& operator=(const BoxSink&) = default;
    ~BoxSink() = default;
};

// The colour of duplicates, hand-placed words and the highlighted word.
inline const QColor kHiliteRed{255, 0, 0};

// A box found, in its colour.
struct FoundBox {
    BoxEnds ends;
    QColor colour;
};

// A sink that keeps the boxes, in order, to be drawn later.
class BoxList final : public BoxSink {
public:
    void draw(const BoxEnds& ends, const QColor& colour) override {
        boxes.push_back({ends, colour});
    }

    std::vector<FoundBox> boxes;
};

// Finding words says nothing to the user itself: what it has for the user (the duplicate
// check's beeps, an alert for what went wrong) is added to `said` in the order it comes upon
// it, and stays there when a failure is thrown later.

// Boxes the occurrences of word (all, or the first) in the colour; answers how many it boxed.
// Tries the word only where the starts say, when given. An empty word gives an alert.
int findWords(const Puzzle& z, const QString& word, bool findAll, BoxSink& boxes,
              const QColor& colour, WordStarts* starts, UserMessages& said);
// The duplicate check: every occurrence of every placed word in the colour, a beep for each
// word found more than once and an alert for one not found.
void findAllWords(const Puzzle& z, BoxSink& boxes, const QColor& colour, UserMessages& said);
// Boxes every placed word where it was placed, in the colour. Catches its own missing-record
// and out-of-bounds failures, which end in an alert.
void showCorrectWords(const Puzzle& z, BoxSink& boxes, const QColor& colour, UserMessages& said);
// The marked words of the display list that still read where they were marked, in the colour.
void showHandPlaced(const Puzzle& z, const SortedList& wordList, BoxSink& boxes,
                    const QColor& colour);

// Which boxes a drawing shows, in the order they are drawn: the duplicates, then the solution
// (over the red ones, so only extra occurrences stay red), then the hand-placed words.
struct BoxLayers {
    bool duplicates = false;                // every occurrence of every placed word, in red
    bool solution = false;                  // every placed word where it was placed, in text
    const SortedList* handPlaced = nullptr; // the display list's marked words, in red
    QColor text = Qt::black;
    QColor red = kHiliteRed;
};

// The boxes of a drawing's layers. The solution boxes end their own failures in an alert; a
// failure of the duplicate check or of the hand-placed boxes is thrown, after the boxes found
// and the messages added before it.
void findBoxes(const Puzzle& z, const BoxLayers& layers, BoxSink& boxes, UserMessages& said);

namespace FindTexts {
inline const QString kNullWord = QStringLiteral("Null word in FindWords");
inline const QString kWordNotFound =
    QStringLiteral("Internal error: a word in the puzzle was not found: ");
// Followed by the word index, the upper bound of the placement stacks and that of the words.
inline const QString kNilInShowCorrectWords = QStringLiteral("Nil object showCorrectWords");
inline const QString kOutOfBoundsInShowCorrectWords =
    QStringLiteral("Out of bounds in showCorrectWords ");
} // namespace FindTexts
