#pragma once

#include "document/PuzzleDocument.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"

#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace exporttest {

// A display grid, row by row: "~" a cell the fill has not reached, " " a masked cell.
inline std::shared_ptr<Puzzle> displayGrid(const std::vector<std::u32string>& rows) {
    PuzzleSettings s;
    s.width = static_cast<int>(rows.front().size());
    s.height = static_cast<int>(rows.size());
    std::shared_ptr<Puzzle> z = Puzzle::create(s, true);
    for (int r = 0; r < s.height; ++r) {
        for (int c = 0; c < s.width; ++c) {
            const char32_t cell = rows[r][c];
            if (cell != U'~') {
                z->setdGrid(c, r, framework::Chr(cell));
            }
        }
    }
    return z;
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
