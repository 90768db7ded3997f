#pragma once

#include "puzzle/Puzzle.h"
#include "support/LetterGrid.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace testsupport {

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

} // namespace testsupport
