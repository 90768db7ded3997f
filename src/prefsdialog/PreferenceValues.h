#pragma once

#include "puzzle/PuzzleTypes.h"

#include <QString>
#include <QStringList>

#include <array>

class PrefContainer;
class PuzzleDocument;

// The eight numbers the preferences dialog steps with its arrows.
enum class SteppedNumber {
    Height,
    Width,
    FontSize,
    FontSpacing,
    TitleFontSize,
    WordFontSize,
    ESBWords,
    InstructionFontSize,
};

// The program's stored default settings, as the preferences dialog shows and edits them. Members
// are named after their preference keys. Loaded from the store, stored back into it, and
// applied to the document the dialog was opened from; no widget involved.
struct PreferenceValues {
    // ---- "File": Mac codes stamped on exported text files
    QString plainMacType;
    QString plainMacCreator;
    QString styledMacType;
    QString styledMacCreator;

    // ---- "Puzzle"
    QString FontName;
    int Height = 0;
    int Width = 0;
    int FontSize = 0;
    int FontSpacing = 0;
    // The case buttons: one on, or none when the store had none on.
    bool UCase = false;
    bool LCase = false;
    bool MCase = false;
    std::array<bool, kDirectionCount> Directions{};
    std::array<bool, kLengthFlagCount> Lengths{};
    bool Duplicates = false;
    bool ShowSolution = false;

    // ---- "Print"
    QString TitleFontName;
    int TitleFontSize = 0;
    bool PrintTitle = false;
    QString WordFontName;
    int WordFontSize = 0;
    bool PrintWords = false;
    QString InstructionFontName;
    int InstructionFontSize = 0;
    bool PrintInstructions = false;
    int ESBWords = 0; // extra lines below the printed word list

    // ---- "Chars"
    QString WordLetters;
    bool OnlyWordLetters = false; // "Restrict Words"
    QString FillLetters;
    bool UseForFill = false; // "Use for fill": shown from "OnlyFillLetters", kept in both keys

    // What the store holds; a key it lacks reads as empty, 0 or off. Of several case keys on,
    // the last of UCase, LCase, MCase wins.
    static PreferenceValues load(const PrefContainer& prefs);
    // Puts every value into the store in a fixed order; a key the store lacks is appended, so
    // the four Mac codes, which have no default, come last, in the order of this struct.
    void store(PrefContainer& prefs) const;

    // What Apply writes into a document, in two steps: the window's handlers react to the
    // settings, then the letter sets follow, so a word list rebuilt between the two still
    // uses the document's old letter rules. Grid size and the three print flags are defaults
    // for new documents only and are left alone.
    void applySettings(PuzzleDocument& document) const;
    void applyLetterSets(PuzzleDocument& document) const;

    int number(SteppedNumber which) const;
    // One step up (+1) or down (-1). False, and nothing changed, when the step would leave
    // the number's range: at most 999, at least 1 (height, width, spacing), 8 (letter and
    // print font sizes) or 0 (extra lines). A letter-size step sets the spacing to the new
    // size.
    bool step(SteppedNumber which, int direction);

    friend bool operator==(const PreferenceValues&, const PreferenceValues&) = default;
};

// The row of the first installed font of this name (compared exactly), or -1.
int fontRow(const QStringList& installedFonts, const QString& name);
