#pragma once

#include "puzzle/PuzzleTypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The document's mask: values addressed from 1, like the window's, cell (c, r) for c in
// 1..upperColumn and r in 1..upperRow; row and column 0 exist but carry no cell. Value 1
// masks the cell out. A mask made for a smaller grid simply has smaller bounds.
class PuzzleMask {
public:
    PuzzleMask() = default;
    PuzzleMask(int upperColumn, int upperRow);

    int upperColumn() const { return upperColumn_; }
    int upperRow() const { return upperRow_; }

    // 0 for any cell outside the bounds.
    int value(int column, int row) const;
    // Ignored outside the bounds.
    void setValue(int column, int row, int value);

    friend bool operator==(const PuzzleMask&, const PuzzleMask&) = default;

private:
    int upperColumn_ = 0;
    int upperRow_ = 0;
    std::vector<std::int32_t> values_{0};
};

// Everything a new puzzle reads from its document when a run starts, taken on the main
// thread so the generator never looks at the window.
struct PuzzleSettings {
    int width = 0;  // the width field's number
    int height = 0; // the height field's number
    std::array<bool, kDirectionCount> directions{};
    CaseMode caseMode = CaseMode::Mixed;

    bool maskValid = false;
    PuzzleMask mask;

    bool useLocked = false; // "Use Locked"
    QString locked;
    bool lockedRightToLeft = false;
    bool lockedBottomToTop = false;

    // The display list's words, longest first.
    std::vector<QString> words;

    // The allowed fill characters of the preferences (allowedFillCharacters) and the
    // document's own fill letters, which stand in when the preferences allow nothing.
    std::u32string allowedFill;
    QString fillLetters;
};

// What the fill reads from the document at the moment it runs.
struct FillSettings {
    CaseMode caseMode = CaseMode::Mixed;
    bool fillUsed = true; // "Fill with letters used"
    bool usePhrase = false;
    QString phrase;
    bool phraseRightToLeft = false;
    bool phraseBottomToTop = false;
};
