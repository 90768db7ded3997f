#pragma once

#include "puzzle/PuzzleSettings.h"

#include <QImage>
#include <QString>

// The parts of a document its editors edit, as the values they start from and hand back.

// A document's two letter sets and their flags.
struct LetterSets {
    QString WordLetters;
    QString FillLetters;
    bool OnlyWordLetters = false; // "Restrict Words"
    bool OnlyFillLetters = false; // "Use for Fill"

    friend bool operator==(const LetterSets&, const LetterSets&) = default;
};

// A text laid into the grid with its reading order: the hidden phrase or the locked text.
struct PhraseText {
    QString text; // line ends as carriage returns
    bool rightToLeft = false;
    bool bottomToTop = false;

    friend bool operator==(const PhraseText&, const PhraseText&) = default;
};

// The grid's shape and the picture under it.
struct MaskValue {
    PuzzleMask mask;
    bool maskValid = false;
    QImage maskBD;    // null when there is none
    int picScale = 0; // percent; 0 when never set

    friend bool operator==(const MaskValue&, const MaskValue&) = default;
};

// The clue given to a word of the display list.
struct WordClue {
    QString word;
    QString clue;

    friend bool operator==(const WordClue&, const WordClue&) = default;
};
