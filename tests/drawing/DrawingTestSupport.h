#pragma once

#include "drawing/BoxPainter.h"
#include "drawing/DrawGeometry.h"
#include "drawing/PuzzlePicture.h"
#include "drawing/WordFinding.h"
#include "puzzle/Puzzle.h"
#include "support/LetterGrid.h"
#include "support/UserMessagePrint.h"

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <memory>

namespace testsupport {

// What drawing had for the user, gathered from its answers in the order they came, and read by
// kind as a user meets it.
struct Heard {
    UserMessages said;

    // Adds what an answer has for the user and hands the answer back.
    template <class Answer> Answer take(Answer answer) {
        add(answer.messages);
        return answer;
    }
    void add(const UserMessages& messages) {
        said.insert(said.end(), messages.begin(), messages.end());
    }
    void clear() { said.clear(); }

    QStringList notices() const { return texts(UserMessage::Kind::Notice); }
    QStringList alerts() const { return texts(UserMessage::Kind::Alert); }
    int beeps() const {
        int n = 0;
        for (const UserMessage& m : said) {
            n += m.kind == UserMessage::Kind::Beep ? 1 : 0;
        }
        return n;
    }

private:
    QStringList texts(UserMessage::Kind kind) const {
        QStringList list;
        for (const UserMessage& m : said) {
            if (m.kind == kind) {
                list << m.text;
            }
        }
        return list;
    }
};

// A finished puzzle built from its display rows, with its placements written as a reader
// writes them.
class FindingPuzzle : public Puzzle {
public:
    // One text per row, all of one width, in both grids (see letterPuzzle); a space is a
    // masked cell.
    static std::unique_ptr<FindingPuzzle> make(const QStringList& rows) {
        auto z = std::make_unique<FindingPuzzle>(sizeOf(rows));
        writeRows(*z, rows);
        return z;
    }

    // Records word as placed by the generator at the cell in the direction, as a document
    // reader does.
    void place(const QString& word, int column, int row, int direction) {
        std::vector<QString> words = wordList();
        words.push_back(word);
        setWordList(std::move(words));
        StackLetter stack(1);
        stack.push(PopLetter(U'x', column, row, direction));
        lettersPlaced().push_back(stack);
        setNumberOfWords(getnumberofwords() + 1);
    }

    explicit FindingPuzzle(const PuzzleSettings& s) : Puzzle(s, true) {}
};

// ---- Drawing by the old entry points, which the tests use as references, rebuilt on the
// drawing module's public parts.

// Strokes the box between two end cells for cell size t and a grid drawn from offset, in g's
// current font.
inline void Hilite(QPainter& g, int t, int c1, int r1, int c2, int r2, const QColor& colour,
                   int offset) {
    strokeWordBox(g, wordBox(t, c1, r1, c2, r2, offset, letterCentre(g.font(), g.device(), t)),
                  colour);
}

// Strokes every box it is given on its own, in turn, as Hilite does.
class StrokedBoxes final : public BoxSink {
public:
    StrokedBoxes(QPainter& g, const PuzzleLayout& layout)
        : g_(g), t_(layout.cellSize), y0_(layout.top),
          centre_(letterCentre(g.font(), g.device(), layout.cellSize)) {}

    void draw(const BoxEnds& ends, const QColor& colour) override {
        strokeWordBox(g_, wordBox(t_, ends.c1, ends.r1, ends.c2, ends.r2, y0_, centre_), colour);
    }

private:
    QPainter& g_;
    int t_;
    int y0_;
    QPointF centre_;
};

// Each of these adds what it has for the user to heard.

// Boxes the occurrences of word (all, or the first) in the layout's text colour or in its red;
// answers how many it boxed.
inline int FindWords(const Puzzle& z, const QString& word, bool findAll, QPainter& g,
                     bool textColour, const PuzzleLayout& layout, Heard& heard) {
    StrokedBoxes boxes(g, layout);
    return findWords(z, word, findAll, boxes, textColour ? layout.textColour : layout.cRed, nullptr,
                     heard.said);
}

// The duplicate check, in the layout's red.
inline void FindAllWords(const Puzzle& z, QPainter& g, const PuzzleLayout& layout, Heard& heard) {
    StrokedBoxes boxes(g, layout);
    findAllWords(z, boxes, layout.cRed, heard.said);
}

// Boxes every placed word where it was placed, in the layout's text colour.
inline void showCorrectWords(const Puzzle& z, QPainter& g, const PuzzleLayout& layout,
                             Heard& heard) {
    StrokedBoxes boxes(g, layout);
    ::showCorrectWords(z, boxes, layout.textColour, heard.said);
}

// Backdrop and letters into g from the vertical offset with cell size t, in g's current font:
// the page painter's bottom layer alone. Answers the position just below the puzzle; 0 after
// a failure, which ends in an alert.
inline int dodrawit(const Puzzle& z, QPainter& g, int offset, int t, const DrawSettings& s,
                    Heard& heard) {
    PuzzleContent letters;
    letters.maskValid = s.maskValid;
    letters.maskBD = s.maskBD;
    letters.picScale = s.picScale;
    return paintPuzzle(g, z, PuzzleLayout{t, offset, s.theTextColour}, letters, heard.said);
}

} // namespace testsupport
