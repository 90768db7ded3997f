#pragma once

#include "document/PuzzleDocument.h"
#include "puzzle/Puzzle.h"
#include "support/LetterGrid.h"

#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace exporttest {

// A display grid, row by row: "~" a cell the fill has not reached, " " a masked cell.
inline std::shared_ptr<Puzzle> displayGrid(const std::vector<std::u32string>& rows) {
    return testsupport::letterPuzzle(testsupport::textRows(rows), testsupport::Grids::Display);
}

// The display list as a window builds it: entered in any order, then sorted.
inline SortedList displayList(const std::vector<std::pair<QString, QString>>& wordsAndClues) {
    SortedList list;
    for (const auto& [word, clue] : wordsAndClues) {
        list.Add(word, clue);
    }
    list.CleanAlpha();
    return list;
}

// Words that a reader of either format must not take for markup, and a grid with a letter
// beyond the first plane, a masked cell and a cell not filled yet.
inline PuzzleDocument smallPuzzle(bool withClues) {
    PuzzleDocument doc;
    const auto clue = [withClues](const char* text) {
        return withClues ? QString::fromUtf8(text) : QString();
    };
    doc.wordList = displayList({{QStringLiteral("br{ace"), clue("a {curly} clue")},
                                {QStringLiteral("\u00c4rger"), clue("anger")},
                                {QStringLiteral("back\\slash"), clue("\\par")}});
    doc.z = displayGrid({U"X\u00dc ~", U"\U0001D538{\\\u00e9"});
    doc.theWordFont = QStringLiteral("Word Sans");
    doc.theWordFontSize = 12;
    doc.theFont = QStringLiteral("Grid Mono");
    doc.theFontSize = 18;
    return doc;
}

} // namespace exporttest
