#pragma once

#include "puzzle/Puzzle.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace testsupport {

// A finished puzzle built from its display rows, with the word finding methods open to tests.
class FindingPuzzle : public Puzzle {
public:
    // One text per row, all of one width; a space is a masked cell.
    static std::unique_ptr<FindingPuzzle> make(const QStringList& rows) {
        PuzzleSettings s;
        s.width = rows.isEmpty() ? 0 : static_cast<int>(rows.front().size());
        s.height = static_cast<int>(rows.size());
        auto z = std::make_unique<FindingPuzzle>(s);
        for (int r = 0; r < s.height; ++r) {
            for (int c = 0; c < s.width; ++c) {
                const QString cell = rows[r].mid(c, 1);
                z->setGrid(c, r, cell);
                z->setdGrid(c, r, cell);
            }
        }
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

    using Puzzle::FindAllWords;
    using Puzzle::FindWords;
    using Puzzle::foundWord;
    using Puzzle::Hilite;

    explicit FindingPuzzle(const PuzzleSettings& s) : Puzzle(s, true) {}
};

} // namespace testsupport
