#pragma once

#include "document/DocumentChange.h"
#include "document/DocumentParts.h"
#include "drawing/PuzzlePicture.h"
#include "puzzle/PuzzleSettings.h"
#include "puzzle/PuzzleTypes.h"
#include "puzzle/SortedList.h"
#include "puzzle/WordRules.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class Puzzle;
struct PreferenceValues;

// Everything one puzzle document holds: what a document window shows and a document file
// stores. Members carry the names of the window fields and controls that show them; a
// control's member holds what the control shows (a check box its state, a field its text).
//
// A value: copying a document copies its word lists; the current puzzle is shared, as a
// puzzle is never changed once its run has ended except by the fill re-roll.
//
// What editors, dialogs and handlers change goes through the operations below. Each marks the
// document from what it changed (modified, the current puzzle out of date) and answers what
// it changed, and what it refused and why, for the window to show (DocumentChange). The
// document shows nothing itself.
class PuzzleDocument {
public:
    // ---- Words
    SortedList fullWordList; // every word entered or imported, with its clue
    SortedList wordList;     // display list: the legal words in the current case

    // ---- The current puzzle; none before the first run or load
    std::shared_ptr<Puzzle> z;

    // ---- Size, as typed into the height (EditField3) and width (EditField4) fields
    QString EditField3;
    QString EditField4;
    // The grid size the fields give: the number each text begins with, 0 when none. The one
    // place the texts are read as numbers.
    int gridWidth() const;
    int gridHeight() const;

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
    // z matches the words and settings, and no run is building it. Decided by the document
    // alone: the run's operations, the words and rules marking it out of date, and endRead.
    bool puzzleValid() const { return puzzleValid_; }

    // The document holds changes that are not in its file: set by the operations that change
    // what a file holds, cleared by savedAs and endRead.
    bool modified() const { return modified_; }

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

    // Why a Create would be refused now, as the notice to show; none when it may go ahead.
    // In this order: no words to place, then gridSizeRefusal.
    std::optional<QString> createRefusal() const;
    // Why the grid the fields give cannot be made or shown, as the notice to show: a width,
    // then a height, below 1; then a grid too large to show at the letter size, or too large
    // for alsoFits when given (a test that only gets harder as the grid grows).
    std::optional<QString>
    gridSizeRefusal(const std::function<bool(int width, int height)>& alsoFits = {}) const;

    // ---- The parts the editors edit, as they stand
    LetterSets letterSets() const;
    PhraseText phrase() const;
    PhraseText locked() const;
    MaskValue maskValue() const;

    // ---- Operations, each answering what it changed
    // The letter sets; the display list follows them when its words change.
    DocumentChange setLetterSets(const LetterSets& sets);
    // The hidden phrase, the locked text and the instructions, each with its "use" box turned
    // on: a change also when only the box was off.
    DocumentChange setPhrase(const PhraseText& phrase);
    DocumentChange setLocked(const PhraseText& locked);
    DocumentChange setInstructions(const QString& instructions);
    // The mask, its backdrop and its scale, as given. A value that does what the one held did
    // (the same cells taken out, the same picture drawn at the same scale) is no change to
    // the document, whatever the array's size or an unused scale.
    DocumentChange setMask(const MaskValue& value);
    // Clues given to words of the display list, each written to the word as the lists hold it
    // now: its display-list entry and its full-list entry (found by key, so in any case). A
    // word no longer in a list is skipped there. A clue longer than kMaxClueLength is refused,
    // the answer saying why, with a beep; the others are given.
    DocumentChange setClues(const QList<WordClue>& clues);
    // The letter font and the text colour: the puzzle is drawn again in them even when they
    // were the ones held (a change to the document only then).
    DocumentChange setFont(const QString& family);
    DocumentChange setTextColour(const QColor& colour);
    // The letter size and spacing.
    DocumentChange setLetterSize(int size, int spacing);

    // ---- The settings the window's controls show, one control at a time
    // The check boxes and case buttons, by the member each sets. Draw Border is no part of
    // what a file holds: setting it is no change.
    enum class Check {
        CBFillUsed,
        CBDuplicates,
        CBShowSolution,
        CBPrintHeader,
        CBPrintWords,
        UseCluesCheckBox,
        UsePhraseCheckBox,
        ListBelowCheckBox,
        theUseLockedCheckbox,
        useInstructionsCheckBox,
        RadioButton1,
        RadioButton2,
        RadioButton3,
        drawBorder,
    };
    DocumentChange setCheck(Check box, bool on);
    // Direction toggle index (0..7) and length box index (0..15); an index outside is no
    // change.
    DocumentChange setDirection(int index, bool on);
    DocumentChange setLength(int index, bool on);
    // Every direction turned round: on becomes off and off on.
    DocumentChange flipDirections();
    // The typed texts: height (EditField3), width (EditField4) and the header line.
    enum class Text { EditField3, EditField4, EditHeader };
    DocumentChange setText(Text field, const QString& text);

    // ---- The arrows' steps (step +1 or -1), each within its number preference's range. They
    // compare numbers, so "07", an empty text or a number already below the floor steps
    // sensibly; a step that would leave the range changes nothing.
    // The height or the width. A smaller grid makes the current puzzle out of date.
    enum class GridSide { Height, Width };
    DocumentChange stepGridSize(GridSide side, int step);
    // The letter size, with the spacing following it; the spacing alone, in the letter size's
    // range. A step up that would make the current puzzle too large to show is refused, the
    // answer saying why, so the puzzle stays in view.
    DocumentChange stepLetterSize(int step);
    DocumentChange stepSpacing(int step);
    // What the preferences dialog's Apply maps onto a document, in two steps: the settings,
    // after which the display list follows a new case or new lengths (still under the old
    // letter rules), then the letter sets. With the other preference mappings, in
    // PreferenceSettings.cpp.
    DocumentChange applyPreferences(const PreferenceValues& values);

    // ---- Words. A refused word changes nothing; the answer says why (the rules' notice), with
    // a beep.
    DocumentChange addWord(const QString& word, const QString& clue = QString());
    // An in-place edit of a shown word; a refused edit shows the old word again.
    DocumentChange editWord(const QString& oldWord, const QString& newWord, const QString& clue);
    DocumentChange removeWord(const QString& word);
    // The words as removeWord for each in turn leaves them, in one change.
    DocumentChange removeWords(const QStringList& words);
    // Words read from a word-list file join the full list. full (sorted) and display are what
    // the reader made of them alone, under rulesAtRead: taken as they are when the document held
    // no word and its rules are still those.
    DocumentChange addImportedWords(SortedList full, SortedList display,
                                    const WordRules& rulesAtRead);
    // After the case buttons or the length boxes changed: the display list follows.
    DocumentChange followCase();
    DocumentChange followLengths();

    // ---- The current puzzle
    // A run starts building this puzzle: nothing may save, print or search it meanwhile. The
    // puzzle it replaces, and whether that one was valid, are remembered for the run's end.
    DocumentChange buildPuzzle(std::shared_ptr<Puzzle> building);
    // The run's end makes puzzle current (again after Stop, when a success was already on its
    // way): the one the run built, or the one it replaced, or none. The built puzzle is valid,
    // the replaced one as valid as it was when the run began; either only while nothing has
    // been marked out of date since. Any other puzzle is not valid.
    DocumentChange keepPuzzle(std::shared_ptr<Puzzle> puzzle);
    // The run that buildPuzzle began is over, its outcome kept: another puzzle than the one it
    // replaced is a change the file does not hold.
    DocumentChange endRun();
    // The fill re-roll: the current puzzle's fill letters drawn again under the fill settings
    // of now. No puzzle, no change.
    DocumentChange reRollFill();
    // A word of the display list placed by hand where the current puzzle's grid spells it
    // from (column, row), in the first direction that does; marked there. No change when no
    // direction spells it.
    DocumentChange placeWordByHand(const QString& word, int column, int row);

    // ---- Files
    // The document was written as file: bound to it, saved, holding no change its file does
    // not.
    DocumentChange savedAs(const QString& file);
    // A reader's end: what was read is what file holds, bound to it and not modified, its
    // puzzle valid. Given no file (a read that failed part way), the document is bound to none
    // and keeps no puzzle.
    void endRead(const QString& file);

    friend bool operator==(const PuzzleDocument& a, const PuzzleDocument& b);

private:
    template <std::size_t N> static constexpr std::array<bool, N> allOn() {
        std::array<bool, N> flags{};
        flags.fill(true);
        return flags;
    }

    // What every operation that changes the document ends in: modified when what a file
    // holds changed, the current puzzle out of date when the words or their rules did; the
    // answer passed on.
    DocumentChange noted(DocumentChange change);
    // The display list rebuilt from the full list under the rules now.
    void makeDisplayList();
    // The display list following the case or the lengths, the document not yet marked.
    DocumentChange caseFollowed();
    DocumentChange lengthsFollowed();
    // A step of the letter size or spacing to these numbers, unless the current puzzle would
    // then be too large to show (refused, saying why).
    DocumentChange stepLetters(int step, int size, int spacing);

    bool puzzleValid_ = false;
    bool modified_ = false;
    // The last run's puzzles, as buildPuzzle saw them, and whether the words or their rules
    // changed since it began. Not part of what the document holds.
    std::weak_ptr<Puzzle> built_;
    std::weak_ptr<Puzzle> replaced_;
    bool replacedValid_ = false;
    bool outOfDateSinceBuild_ = false;
};
