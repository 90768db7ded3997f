#pragma once

#include "puzzle/PuzzleDrawing.h"
#include "puzzle/PuzzleSettings.h"
#include "puzzle/PuzzleTypes.h"
#include "puzzle/SortedList.h"
#include "puzzle/WordRules.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <memory>
#include <string>

class Puzzle;

// Everything one puzzle document holds: what a document window shows and a document file
// stores. Members carry the names of the window fields and controls that show them; a
// control's member holds what the control shows (a check box its state, a field its text).
//
// A value: copying a document copies its word lists; the current puzzle is shared, as a
// puzzle is never changed once its run has ended except by the fill re-roll.
class PuzzleDocument {
public:
    // ---- Words
    SortedList fullWordList; // every word entered or imported, with its clue
    SortedList wordList;     // display list: the legal words in the current case

    // ---- The current puzzle; none before the first run or load
    std::shared_ptr<Puzzle> z;
    int pWidth = 0; // the size the current puzzle was asked for at Create
    int pHeight = 0;

    // ---- Size, as typed into the height (EditField3) and width (EditField4) fields
    QString EditField3;
    QString EditField4;

    // ---- Letters and their cells
    QString theFont; // letter font; its size and the cell spacing show in EditField5, EFSpacing
    int theFontSize = 0;
    int theFontSpacing = 0;
    QColor theTextColour = Qt::black; // ColourPick
    QString theWordFont;
    int theWordFontSize = 0;
    QString theTitleFont;
    int theTitleFontSize = 0;
    QString theInstructionFont;
    int theInstructionFontSize = 0;

    // ---- Directions (dirCheck 0..7), lengths (CBLength1 0..15) and case ("UPPER",
    // "lower", "MiXeD")
    std::array<bool, kDirectionCount> dirCheck = allOn<kDirectionCount>();
    std::array<bool, kLengthFlagCount> CBLength1 = allOn<kLengthFlagCount>();
    bool RadioButton1 = false;
    bool RadioButton2 = true;
    bool RadioButton3 = false;

    // ---- Options and print flags
    bool CBFillUsed = true;     // "Fill with letters used"
    bool CBDuplicates = true;   // "Check for duplicates"
    bool CBShowSolution = true; // "Show solution"
    bool CBPrintHeader = true;  // "Print Header"
    bool drawBorder = false;    // "Draw Border" (CheckBox1)
    QString EditHeader;         // the header line
    bool CBPrintWords = true;   // "Print Guidance"
    bool UseCluesCheckBox = false;
    bool UsePhraseCheckBox = false;
    bool ListBelowCheckBox = false;
    bool theUseLockedCheckbox = false;
    bool useInstructionsCheckBox = false;
    int eSpaceUnderList = 0; // lines left below the printed word list

    // ---- Grid shape and its backdrop picture
    PuzzleMask mask;
    bool maskValid = false;
    QImage maskBD; // null when there is none
    int picScale = 0;

    // ---- Hidden phrase, locked text and instructions
    QString thePhrase;
    bool phraseRightToLeft = false;
    bool phraseBottomToTop = false;
    QString theLocked;
    bool lockedRightToLeft = false;
    bool lockedBottomToTop = false;
    QString theInstructions;

    // ---- Letter sets
    bool OnlyWordLetters = false;
    bool OnlyFillLetters = false;
    QString WordLetters;
    QString FillLetters;

    // ---- Mac codes stamped on exported text files
    QString plainMacType;
    QString plainMacCreator;
    QString styledMacType;
    QString styledMacCreator;

    // ---- File state
    QString saveTo; // the document's file; empty when none
    bool saved = false;
    bool puzzleValid = false; // z matches the words and settings, and no run is building it

    // The document holds changes that are not in its file.
    bool modified() const { return modified_; }
    void markModified() { modified_ = true; }
    // What the document holds is what its file holds (after a save or a load).
    void clearModified() { modified_ = false; }

    // ---- What the puzzle core reads of the document, each derived here only.
    // UPPER, else lower, else MiXeD: the first case button that is on.
    CaseMode caseMode() const;
    // Word validation.
    WordRules wordRules() const;
    // A new puzzle, with the allowed fill characters of the preferences.
    PuzzleSettings puzzleSettings(const std::u32string& allowedFill) const;
    // The fill, at the moment it runs.
    FillSettings fillSettings() const;
    // Drawing; the caller adds what belongs to its view (canvas size, loading).
    DrawSettings drawSettings() const;

    friend bool operator==(const PuzzleDocument& a, const PuzzleDocument& b);

private:
    template <std::size_t N> static constexpr std::array<bool, N> allOn() {
        std::array<bool, N> flags{};
        flags.fill(true);
        return flags;
    }

    bool modified_ = false;
};
