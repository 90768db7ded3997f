/*
 * Carries out PuzzleDocument's operations. Most of them change members, describe the change in a
 * DocumentChange and pass it through noted. noted turns contents into modified_ and
 * puzzleOutOfDate into an invalid puzzle. Word operations build a fresh WordEntry over the full
 * list, the display list and the current wordRules, and changeOf translates its WordChange. A run
 * is expected to call buildPuzzle, then keepPuzzle, then endRun. buildPuzzle remembers the built
 * and the replaced puzzles through weak pointers, keepPuzzle judges validity from them, and endRun
 * compares the kept puzzle with the replaced one. The settings handed to the puzzle core, the fill
 * and the drawing are derived from the members here.
 */
#include "PuzzleDocument.h"

#include "drawing/DrawGeometry.h"
#include "framework/Errors.h"
#include "framework/Text.h"
#include "prefs/PrefKeys.h"
#include "prefs/PrefNumbers.h"
#include "puzzle/Puzzle.h"
#include "puzzle/WordEntry.h"

#include <algorithm>
#include <utility>

// A word longer than any grid's side can never be placed.
static_assert(kMaxWordLength == kLargestGridSide);

namespace {

const QString kEnterSomeWords =
    QStringLiteral("You must enter some words before trying to create a puzzle.");
const QString kWidthBelowOne = QStringLiteral("The width must be at least 1.");
const QString kHeightBelowOne = QStringLiteral("The height must be at least 1.");

// A word operation's answer; a refused word beeps and says why.
DocumentChange changeOf(const WordChange& change) {
    // cluesShown is never set here; word operations report only contents, puzzle validity, the
    // list and the picture.
    DocumentChange answer{.contents = change.contentsChanged,
                          .puzzleOutOfDate = change.puzzleInvalidated,
                          .wordsShown = change.refillListBox,
                          .picture = change.redrawPuzzle};
    // A refusal is added without clearing the other flags, so the answer carries whatever the
    // WordChange reported alongside the notice.
    if (!change.validity.isLegal()) {
        answer.refusal = noticeText(change.validity);
        answer.refusalBeeps = true;
    }
    return answer;
}

// The same words in the same rows.
bool sameWords(const SortedList& a, const SortedList& b) {
    // Only the count and each row's word are compared; clues and marks are not, so lists differing
    // only in clues count as the same.
    if (a.GetNumber() != b.GetNumber()) {
        return false;
    }
    for (int i = 0; i < a.GetNumber(); ++i) {
        if (a.GetWord(i) != b.GetWord(i)) {
            return false;
        }
    }
    return true;
}

// A cell the mask takes out of the puzzle; no mask in force takes out none.
bool maskedOut(const MaskValue& v, int column, int row) {
    // Only the value 1 takes a cell out; any other value leaves it in.
    return v.maskValid && v.mask.value(column, row) == 1;
}

// The scale the mask editor starts at: an unset scale is 100.
int editorScale(int picScale) {
    // Worked values: 0 gives 100, 150 gives 100, 40 stays 40, and -5 gives 1.
    return std::clamp(picScale != 0 ? picScale : 100, 1, 100);
}

// Two masks that do the same: the same cells taken out, wherever either array reaches, and
// the same picture drawn at the same scale. Without a picture the scale only says where the
// editor's slider starts.
bool sameInEffect(const MaskValue& a, const MaskValue& b) {
    // A different picture, or a picture on one side only, always counts as a difference.
    if (a.maskBD != b.maskBD) {
        return false;
    }
    // Without a picture, maskValid is not compared directly. A mask that is not in force takes out
    // no cell, which the cell loop below already sees. Scales 0 and 100 count as equal here.
    if (a.maskBD.isNull()) {
        if (editorScale(a.picScale) != editorScale(b.picScale)) {
            return false;
        }
    } else if (a.maskValid != b.maskValid || a.picScale != b.picScale) {
        return false; // the picture is drawn only under a mask in force
    }
    // The loops run up to and including each upper bound.
    const int columns = std::max(a.mask.upperColumn(), b.mask.upperColumn());
    const int rows = std::max(a.mask.upperRow(), b.mask.upperRow());
    for (int c = 0; c <= columns; ++c) {
        for (int r = 0; r <= rows; ++r) {
            if (maskedOut(a, c, r) != maskedOut(b, c, r)) {
                return false;
            }
        }
    }
    return true;
}

// A text with its reading order and its "use" box, which the text's editor turns on.
DocumentChange setUsedText(const PhraseText& value, QString& text, bool& rightToLeft,
                           bool& bottomToTop, bool& use) {
    // Read before use is set, so a call made while the box was off reports the box turning on.
    const bool boxTurnedOn = !use;
    // Example: the same text and order with the box off still gives contents true and optionsShown
    // true.
    const bool changed = value != PhraseText{text, rightToLeft, bottomToTop} || boxTurnedOn;
    text = value.text;
    rightToLeft = value.rightToLeft;
    bottomToTop = value.bottomToTop;
    use = true;
    return {.contents = changed, .optionsShown = boxTurnedOn};
}

} // namespace

int PuzzleDocument::gridWidth() const {
    return framework::ValInt(EditField4);
}

int PuzzleDocument::gridHeight() const {
    return framework::ValInt(EditField3);
}

CaseMode PuzzleDocument::caseMode() const {
    if (RadioButton1) {
        return CaseMode::Upper;
    }
    if (RadioButton2) {
        return CaseMode::Lower;
    }
    return CaseMode::Mixed;
}

// Built anew on each call from the members as they stand now, so a WordEntry sees the current
// case, lengths and letter rules.
WordRules PuzzleDocument::wordRules() const {
    WordRules rules;
    rules.lengthAllowed = CBLength1;
    rules.caseMode = caseMode();
    rules.OnlyWordLetters = OnlyWordLetters;
    rules.WordLetters = WordLetters;
    return rules;
}

PuzzleSettings PuzzleDocument::puzzleSettings(const std::u32string& allowedFill) const {
    PuzzleSettings s;
    s.width = gridWidth();
    s.height = gridHeight();
    s.directions = dirCheck;
    s.caseMode = caseMode();
    s.maskValid = maskValid;
    s.mask = mask;
    s.useLocked = theUseLockedCheckbox;
    s.locked = theLocked;
    s.lockedRightToLeft = lockedRightToLeft;
    s.lockedBottomToTop = lockedBottomToTop;
    // The new puzzle places the display list's words in row order; words the rules keep out of the
    // display list are not given.
    const int n = wordList.GetNumber();
    s.words.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        s.words.push_back(wordList.GetWordL(i));
    }
    s.allowedFill = allowedFill;
    s.fillLetters = FillLetters;
    return s;
}

// Read when the fill runs, so a re-roll uses the phrase and fill box as they are at that moment,
// not as they were when the puzzle was built.
FillSettings PuzzleDocument::fillSettings() const {
    FillSettings f;
    f.caseMode = caseMode();
    f.fillUsed = CBFillUsed;
    f.usePhrase = UsePhraseCheckBox;
    f.phrase = thePhrase;
    f.phraseRightToLeft = phraseRightToLeft;
    f.phraseBottomToTop = phraseBottomToTop;
    return f;
}

DrawSettings PuzzleDocument::drawSettings() const {
    DrawSettings s;
    s.theFont = theFont;
    s.theFontSize = theFontSize;
    s.theFontSpacing = theFontSpacing;
    s.theTextColour = theTextColour;
    s.maskValid = maskValid;
    s.maskBD = maskBD;
    s.picScale = picScale;
    s.showSolution = CBShowSolution;
    s.checkDuplicates = CBDuplicates;
    // The pointer refers to this document's member, so these settings must not outlive the
    // document.
    s.wordList = &wordList;
    return s;
}

std::optional<QString> PuzzleDocument::createRefusal() const {
    if (wordList.GetNumber() == 0) {
        return kEnterSomeWords;
    }
    return gridSizeRefusal();
}

std::optional<QString>
PuzzleDocument::gridSizeRefusal(const std::function<bool(int width, int height)>& alsoFits) const {
    const int width = gridWidth();
    const int height = gridHeight();
    // The width is checked before the height, so a grid with both below 1 is refused for its
    // width.
    if (width < 1) {
        return kWidthBelowOne;
    }
    if (height < 1) {
        return kHeightBelowOne;
    }
    // A grid whose picture would pass the limits is refused before any work is done.
    int tSize = 0;
    // letterCellSize can throw for an impossible font size; that case gives no refusal here.
    try {
        tSize = letterCellSize(theFont, theFontSize, theFontSpacing);
    } catch (const framework::OutOfBoundsException&) {
        return std::nullopt; // no cell size at all: the drawing reports it
    }
    // A cell size below 1 skips the screen test, and alsoFits is consulted only when given.
    const auto fits = [tSize, &alsoFits](int w, int h) {
        return (tSize < 1 || fitsOnScreen(w, h, tSize)) && (!alsoFits || alsoFits(w, h));
    };
    // An empty text means the grid fits; any other text is the notice.
    const QString tooLarge = tooLargeToShow(width, height, theFontSize, fits);
    if (!tooLarge.isEmpty()) {
        return tooLarge;
    }
    return std::nullopt;
}

// ---- The parts the editors edit

LetterSets PuzzleDocument::letterSets() const {
    return {WordLetters, FillLetters, OnlyWordLetters, OnlyFillLetters};
}

PhraseText PuzzleDocument::phrase() const {
    return {thePhrase, phraseRightToLeft, phraseBottomToTop};
}

PhraseText PuzzleDocument::locked() const {
    return {theLocked, lockedRightToLeft, lockedBottomToTop};
}

MaskValue PuzzleDocument::maskValue() const {
    return {mask, maskValid, maskBD, picScale};
}

DocumentChange PuzzleDocument::setLetterSets(const LetterSets& sets) {
    // Equal sets change nothing and skip the rebuild, so the answer is empty and nothing is
    // marked.
    if (sets == letterSets()) {
        return {};
    }
    WordLetters = sets.WordLetters;
    FillLetters = sets.FillLetters;
    OnlyWordLetters = sets.OnlyWordLetters;
    OnlyFillLetters = sets.OnlyFillLetters;
    // Any difference in the sets is a change to the file's contents, even when the display list
    // keeps its words.
    DocumentChange change{.contents = true};
    // The list shows the words legal under the new rules; the full list keeps every word.
    // Rebuilt only when its words change, so hand-placed marks stay otherwise.
    SortedList shown;
    WordEntry(fullWordList, shown, wordRules()).makeDisplayList();
    // When the words stay, the old list, with its clues and marks, is kept, and the freshly built
    // list is discarded.
    if (!sameWords(shown, wordList)) {
        wordList = std::move(shown);
        change.wordsShown = true;
        // Through noted, this invalidates the current puzzle, since it may hold words that are no
        // longer shown.
        change.puzzleOutOfDate = true;
    }
    return noted(change);
}

DocumentChange PuzzleDocument::setPhrase(const PhraseText& value) {
    return noted(
        setUsedText(value, thePhrase, phraseRightToLeft, phraseBottomToTop, UsePhraseCheckBox));
}

DocumentChange PuzzleDocument::setLocked(const PhraseText& value) {
    return noted(
        setUsedText(value, theLocked, lockedRightToLeft, lockedBottomToTop, theUseLockedCheckbox));
}

DocumentChange PuzzleDocument::setInstructions(const QString& instructions) {
    // The same rule as setUsedText, for a text without a reading order.
    const bool boxTurnedOn = !useInstructionsCheckBox;
    const bool changed = instructions != theInstructions || boxTurnedOn;
    theInstructions = instructions;
    useInstructionsCheckBox = true;
    return noted({.contents = changed, .optionsShown = boxTurnedOn});
}

DocumentChange PuzzleDocument::setMask(const MaskValue& value) {
    // The members are assigned even when this is false. A mask of another array size that takes
    // out the same cells is therefore stored without marking the document modified.
    const bool changed = !sameInEffect(maskValue(), value);
    mask = value.mask;
    maskValid = value.maskValid;
    maskBD = value.maskBD;
    picScale = value.picScale;
    return noted({.contents = changed});
}

DocumentChange PuzzleDocument::setClues(const QList<WordClue>& clues) {
    bool changed = false;
    bool refused = false;
    // A word is looked up by key in each list separately. It is written only when its clue
    // differs, so giving the same clue again is no change.
    const auto give = [&changed](SortedList& list, const WordClue& c) {
        const int i = list.indexOfKey(c.word);
        if (i >= 0 && list.GetClue(i) != c.clue) {
            list.AddClue(i, c.clue);
            changed = true;
        }
    };
    for (const WordClue& c : clues) {
        // A clue that is too long is skipped in both lists, and the remaining clues are still
        // given.
        if (longerThan(c.clue, kMaxClueLength)) {
            refused = true;
            continue;
        }
        give(wordList, c);
        give(fullWordList, c);
    }
    // A refusal alone leaves contents false, so a call whose only clue was refused marks nothing.
    DocumentChange change{.contents = changed, .cluesShown = changed};
    if (refused) {
        // One notice stands for any number of refused clues.
        change.refusal = clueTooLongText();
        change.refusalBeeps = true;
    }
    return noted(change);
}

DocumentChange PuzzleDocument::setFont(const QString& family) {
    const bool changed = family != theFont;
    theFont = family;
    // picture is true even when the family was already held, so the puzzle is redrawn either way.
    return noted({.contents = changed, .picture = true});
}

DocumentChange PuzzleDocument::setTextColour(const QColor& colour) {
    const bool changed = colour != theTextColour;
    theTextColour = colour;
    return noted({.contents = changed, .picture = true});
}

DocumentChange PuzzleDocument::setLetterSize(int size, int spacing) {
    // Both numbers unchanged means an empty answer and no redraw, unlike setFont.
    if (size == theFontSize && spacing == theFontSpacing) {
        return {};
    }
    theFontSize = size;
    theFontSpacing = spacing;
    return noted({.contents = true, .settingsShown = true, .picture = true});
}

// ---- The settings the window's controls show

namespace {

// A member set to a value: a change when it was another.
template <class T> DocumentChange setMember(T& member, const T& value) {
    // The answer carries only contents; the caller adds any display flags.
    if (member == value) {
        return {};
    }
    member = value;
    return {.contents = true};
}

} // namespace

DocumentChange PuzzleDocument::setCheck(Check box, bool on) {
    switch (box) {
    case Check::CBFillUsed:
        return noted(setMember(CBFillUsed, on));
    case Check::CBDuplicates:
        return noted(setMember(CBDuplicates, on));
    case Check::CBShowSolution:
        return noted(setMember(CBShowSolution, on));
    case Check::CBPrintHeader:
        return noted(setMember(CBPrintHeader, on));
    case Check::CBPrintWords:
        return noted(setMember(CBPrintWords, on));
    case Check::UseCluesCheckBox:
        return noted(setMember(UseCluesCheckBox, on));
    case Check::UsePhraseCheckBox:
        return noted(setMember(UsePhraseCheckBox, on));
    case Check::ListBelowCheckBox:
        return noted(setMember(ListBelowCheckBox, on));
    case Check::theUseLockedCheckbox:
        return noted(setMember(theUseLockedCheckbox, on));
    case Check::useInstructionsCheckBox:
        return noted(setMember(useInstructionsCheckBox, on));
    // Only the named member changes. The other case buttons keep their states, and caseMode reads
    // the first one that is on. The display list does not follow here; that is followCase's task.
    case Check::RadioButton1:
        return noted(setMember(RadioButton1, on));
    case Check::RadioButton2:
        return noted(setMember(RadioButton2, on));
    case Check::RadioButton3:
        return noted(setMember(RadioButton3, on));
    case Check::drawBorder:
        // Not passed through noted and answering nothing, so the document is neither marked
        // modified nor redrawn.
        drawBorder = on;
        return {};
    }
    // Reached only by a value outside the listed enumerators.
    return {};
}

DocumentChange PuzzleDocument::setDirection(int index, bool on) {
    // The range is checked first, so the at() below never throws here.
    if (index < 0 || index >= kDirectionCount) {
        return {};
    }
    return noted(setMember(dirCheck.at(static_cast<std::size_t>(index)), on));
}

DocumentChange PuzzleDocument::setLength(int index, bool on) {
    if (index < 0 || index >= kLengthFlagCount) {
        return {};
    }
    return noted(setMember(CBLength1.at(static_cast<std::size_t>(index)), on));
}

DocumentChange PuzzleDocument::flipDirections() {
    // Every entry flips, so the call always changes the document, but it never marks the puzzle
    // out of date.
    for (bool& on : dirCheck) {
        on = !on;
    }
    return noted({.contents = true, .optionsShown = true});
}

DocumentChange PuzzleDocument::setText(Text field, const QString& text) {
    switch (field) {
    case Text::EditField3:
        // A typed height or width marks nothing out of date, unlike a step down.
        return noted(setMember(EditField3, text));
    case Text::EditField4:
        return noted(setMember(EditField4, text));
    case Text::EditHeader:
        return noted(setMember(EditHeader, text));
    }
    return {};
}

// ---- The arrows' steps

DocumentChange PuzzleDocument::stepGridSize(GridSide side, int step) {
    QString& field = side == GridSide::Height ? EditField3 : EditField4;
    const QString& key = side == GridSide::Height ? PrefKeys::Height : PrefKeys::Width;
    // The step works on the number the text begins with. Example: "07" stepped by +1 gives 8, and
    // the field becomes "8". A step outside the preference's range gives no value and changes
    // nothing.
    const std::optional<int> value = steppedNumber(key, framework::ValInt(field), step);
    if (!value) {
        return {};
    }
    field = QString::number(*value);
    // Example: from 10 a step of -1 gives 9 and marks the puzzle out of date; a step of +1 gives
    // 11 and does not.
    return noted({.contents = true, .puzzleOutOfDate = step < 0, .settingsShown = true});
}

DocumentChange PuzzleDocument::stepLetterSize(int step) {
    const std::optional<int> size = steppedNumber(PrefKeys::FontSize, theFontSize, step);
    // The stepped size is passed as both size and spacing. Example: size 12 stepped by +1 gives
    // size 13 and spacing 13.
    return size ? stepLetters(step, *size, *size) : DocumentChange{};
}

DocumentChange PuzzleDocument::stepSpacing(int step) {
    const std::optional<int> spacing = steppedNumber(PrefKeys::FontSpacing, theFontSpacing, step);
    // The spacing is stepped within the FontSpacing key's range, and the letter size is kept.
    return spacing ? stepLetters(step, theFontSize, *spacing) : DocumentChange{};
}

DocumentChange PuzzleDocument::stepLetters(int step, int size, int spacing) {
    // Only a step up with a current puzzle is checked; a step down is never refused.
    if (step > 0 && z) {
        const QString why = tooLargeToShow(z->getWidth(), z->getHeight(), size,
                                           letterCellSize(theFont, size, spacing));
        if (!why.isEmpty()) {
            // The refusal carries no beep and no change flags, so the size and spacing stay as
            // they were.
            return {.refusal = why};
        }
    }
    return setLetterSize(size, spacing);
}

// ---- Words

DocumentChange PuzzleDocument::addWord(const QString& word, const QString& clue) {
    // The WordEntry works on both lists in place; changeOf translates its answer, and noted marks
    // the document.
    return noted(changeOf(WordEntry(fullWordList, wordList, wordRules()).addWord(word, clue)));
}

DocumentChange PuzzleDocument::editWord(const QString& oldWord, const QString& newWord,
                                        const QString& clue) {
    return noted(
        changeOf(WordEntry(fullWordList, wordList, wordRules()).editWord(oldWord, newWord, clue)));
}

DocumentChange PuzzleDocument::removeWord(const QString& word) {
    return noted(changeOf(WordEntry(fullWordList, wordList, wordRules()).removeWord(word)));
}

DocumentChange PuzzleDocument::removeWords(const QStringList& words) {
    return noted(changeOf(WordEntry(fullWordList, wordList, wordRules()).removeWords(words)));
}

DocumentChange PuzzleDocument::addImportedWords(SortedList full, SortedList display,
                                                const WordRules& rulesAtRead) {
    // This counts the words that were read, not how many of them were new to the full list.
    const bool added = full.GetNumber() > 0;
    const bool onlyTheseWords = fullWordList.GetNumber() == 0;
    if (onlyTheseWords) {
        fullWordList = std::move(full);
    } else {
        // Words that sort equal are the same text with no clue: added sorted, they sort as they
        // would in the file's order.
        for (int i = 0; i < full.GetNumber(); ++i) {
            fullWordList.Add(full.GetWord(i), QString());
        }
        fullWordList.CleanAlpha();
    }
    // The reader's display list is reused only when the document held no word before and its rules
    // match the rules the reader used; otherwise the display list is rebuilt from the merged full
    // list.
    if (onlyTheseWords && rulesAtRead == wordRules()) {
        wordList = std::move(display);
    } else {
        makeDisplayList();
    }
    // A puzzle made before no longer holds the list, as after any added word.
    return noted({.contents = added, .puzzleOutOfDate = added, .wordsShown = true});
}

void PuzzleDocument::makeDisplayList() {
    WordEntry(fullWordList, wordList, wordRules()).makeDisplayList();
}

DocumentChange PuzzleDocument::followCase() {
    return noted(caseFollowed());
}

DocumentChange PuzzleDocument::followLengths() {
    return noted(lengthsFollowed());
}

DocumentChange PuzzleDocument::caseFollowed() {
    // The answer is not passed through noted, so applyPreferences can merge it with its own answer
    // and mark the document once.
    return changeOf(WordEntry(fullWordList, wordList, wordRules()).caseChange(false));
}

DocumentChange PuzzleDocument::lengthsFollowed() {
    // The puzzle is out of date even when there are no words; the list is rebuilt only when the
    // full list holds some.
    DocumentChange change{.puzzleOutOfDate = true};
    if (fullWordList.GetNumber() > 0) {
        makeDisplayList();
        change.wordsShown = true;
    }
    return change;
}

// ---- What the operations mark

DocumentChange PuzzleDocument::noted(DocumentChange change) {
    // These flags are only set here. savedAs and endRead clear modified_; keepPuzzle and endRead
    // set puzzleValid_; buildPuzzle clears outOfDateSinceBuild_.
    if (change.puzzleOutOfDate) {
        // Nor does a puzzle that a run under way is building from the words as they were.
        puzzleValid_ = false;
        // This lets keepPuzzle deny validity to the outcome of a run whose words or rules changed
        // while it ran.
        outOfDateSinceBuild_ = true;
    }
    if (change.contents) {
        modified_ = true;
    }
    return change;
}

// ---- The current puzzle

DocumentChange PuzzleDocument::buildPuzzle(std::shared_ptr<Puzzle> building) {
    // Weak pointers, so remembering the puzzles keeps neither of them alive.
    replaced_ = z;
    // False when there was no puzzle, so a first run has no valid puzzle to fall back on.
    replacedValid_ = puzzleValid_ && z != nullptr;
    built_ = building;
    outOfDateSinceBuild_ = false;
    z = std::move(building);
    // The puzzle being built counts as invalid until keepPuzzle judges it. The answer skips noted,
    // so starting a run marks nothing modified.
    puzzleValid_ = false;
    return {.puzzle = true};
}

DocumentChange PuzzleDocument::keepPuzzle(std::shared_ptr<Puzzle> puzzle) {
    z = std::move(puzzle);
    // A run's outcome is out of date once the list it was made for has changed, and a run
    // that made nothing leaves an out-of-date puzzle out of date.
    const bool current = z != nullptr && !outOfDateSinceBuild_;
    // Example: a run builds B, replacing a valid A. keepPuzzle(B) gives a valid puzzle,
    // keepPuzzle(A) also gives a valid one, and any third puzzle gives an invalid one. If a word
    // was added during the run, all three give an invalid puzzle.
    puzzleValid_ = current && (z == built_.lock() || (z == replaced_.lock() && replacedValid_));
    return {.puzzle = true};
}

DocumentChange PuzzleDocument::endRun() {
    // A run that made nothing, or was stopped, leaves the puzzle there was.
    return noted({.contents = z != replaced_.lock()});
}

DocumentChange PuzzleDocument::reRollFill() {
    if (!z) {
        return {};
    }
    // The fill is changed in the shared puzzle, so every document copy sharing z sees the new
    // letters. puzzleValid_ is left as it was.
    z->fillGrid(fillSettings());
    return noted({.contents = true, .picture = true});
}

DocumentChange PuzzleDocument::placeWordByHand(const QString& word, int column, int row) {
    int direction = 0;
    // direction is filled in by checkWordForCMM and is used only when the word is found.
    if (!z || !z->checkWordForCMM(column, row, word, direction)) {
        return {};
    }
    wordList.MarkWord(word, column, row, direction);
    // The marks are shown, never stored.
    return {.picture = true, .marksShown = true};
}

// ---- Files

DocumentChange PuzzleDocument::savedAs(const QString& file) {
    saveTo = file;
    saved = true;
    // The answer skips noted and leaves puzzleValid_ as it was.
    modified_ = false;
    return {.saved = true};
}

void PuzzleDocument::endRead(const QString& file) {
    saveTo = file;
    if (file.isEmpty()) {
        // A failed read keeps no puzzle, so the line below then leaves the document with no valid
        // puzzle.
        z.reset();
    }
    puzzleValid_ = z != nullptr;
    modified_ = false;
}

bool operator==(const PuzzleDocument& a, const PuzzleDocument& b) {
    // The run-tracking members (built_, replaced_, replacedValid_, outOfDateSinceBuild_) are left
    // out. z is compared as a pointer, so two puzzles with equal grids in different objects count
    // as different.
    const auto fields = [](const PuzzleDocument& d) {
        return std::tie(
            d.fullWordList, d.wordList, d.z, d.EditField3, d.EditField4, d.theFont, d.theFontSize,
            d.theFontSpacing, d.theTextColour, d.theWordFont, d.theWordFontSize, d.theTitleFont,
            d.theTitleFontSize, d.theInstructionFont, d.theInstructionFontSize, d.dirCheck,
            d.CBLength1, d.RadioButton1, d.RadioButton2, d.RadioButton3, d.CBFillUsed,
            d.CBDuplicates, d.CBShowSolution, d.CBPrintHeader, d.drawBorder, d.EditHeader,
            d.CBPrintWords, d.UseCluesCheckBox, d.UsePhraseCheckBox, d.ListBelowCheckBox,
            d.theUseLockedCheckbox, d.useInstructionsCheckBox, d.eSpaceUnderList, d.mask,
            d.maskValid, d.maskBD, d.picScale, d.thePhrase, d.phraseRightToLeft,
            d.phraseBottomToTop, d.theLocked, d.lockedRightToLeft, d.lockedBottomToTop,
            d.theInstructions, d.OnlyWordLetters, d.OnlyFillLetters, d.WordLetters, d.FillLetters,
            d.plainMacType, d.plainMacCreator, d.styledMacType, d.styledMacCreator, d.saveTo,
            d.saved, d.puzzleValid_, d.modified_);
    };
    return fields(a) == fields(b);
}
