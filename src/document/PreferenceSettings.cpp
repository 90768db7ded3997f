/*
 * Copies stored preference values into a document's members. A new window runs both apply steps,
 * then sets the size fields and the fill box. The fill box it writes replaces the one the settings
 * step wrote. applyPreferences, on an open document, copies the whole document first. It then
 * writes the settings and lets the display list follow a changed case or changed lengths while the
 * old letter rules still hold. The letter sets are written last, and a whole-document comparison
 * with the copy decides whether anything a file holds changed.
 */
#include "PreferenceSettings.h"

#include "PuzzleDocument.h"
#include "prefs/PreferenceValues.h"

// The Directions and Lengths arrays are assigned straight into dirCheck and CBLength1 below; these
// checks keep their sizes equal.
static_assert(PreferenceValues::kDirectionFlags == kDirectionCount);
static_assert(PreferenceValues::kLengthFlags == kLengthFlagCount);

void applyNewWindowPreferences(PuzzleDocument& document, const PreferenceValues& values) {
    applyPreferenceSettings(document, values);
    applyPreferenceLetterSets(document, values);
    document.EditField3 = QString::number(values.Height);
    document.EditField4 = QString::number(values.Width);
    // Written after applyPreferenceSettings, so the inverse of UseAsFill replaces the inverse of
    // OnlyFillLetters that step wrote.
    document.CBFillUsed = !values.UseAsFill;
}

void applyPreferenceSettings(PuzzleDocument& document, const PreferenceValues& values) {
    document.styledMacCreator = values.styledMacCreator;
    document.styledMacType = values.styledMacType;
    document.plainMacCreator = values.plainMacCreator;
    document.plainMacType = values.plainMacType;
    document.eSpaceUnderList = values.ESBWords;
    document.theFont = values.FontName;
    document.theFontSize = values.FontSize;
    document.theWordFont = values.WordFontName;
    document.theWordFontSize = values.WordFontSize;
    document.theTitleFont = values.TitleFontName;
    document.theTitleFontSize = values.TitleFontSize;
    document.theInstructionFont = values.InstructionFontName;
    document.theInstructionFontSize = values.InstructionFontSize;
    document.CBFillUsed = !values.OnlyFillLetters;
    document.theFontSpacing = values.FontSpacing;
    document.RadioButton1 = values.UCase;
    document.RadioButton2 = values.LCase;
    document.RadioButton3 = values.MCase;
    document.CBDuplicates = values.Duplicates;
    document.CBShowSolution = values.ShowSolution;
    document.dirCheck = values.Directions;
    document.CBLength1 = values.Lengths;
}

void applyPreferenceLetterSets(PuzzleDocument& document, const PreferenceValues& values) {
    document.WordLetters = values.WordLetters;
    document.FillLetters = values.FillLetters;
    document.OnlyWordLetters = values.OnlyWordLetters;
    document.OnlyFillLetters = values.OnlyFillLetters;
}

DocumentChange PuzzleDocument::applyPreferences(const PreferenceValues& values) {
    // A full copy for comparing afterwards: it copies both word lists and shares the current
    // puzzle pointer.
    const PuzzleDocument before = *this;
    applyPreferenceSettings(*this, values);
    // The controls and the picture are always shown again, because fonts and sizes may have
    // changed even when nothing else did.
    DocumentChange change{.settingsShown = true, .picture = true};
    // The display list follows only when some case button actually changed. wordRules still reads
    // the old letter sets at this point.
    if (RadioButton1 != before.RadioButton1 || RadioButton2 != before.RadioButton2 ||
        RadioButton3 != before.RadioButton3) {
        change |= caseFollowed();
    }
    if (CBLength1 != before.CBLength1) {
        change |= lengthsFollowed();
    }
    // Applied last and, unlike setLetterSets, without rebuilding the display list.
    applyPreferenceLetterSets(*this, values);
    // This replaces whatever contents flag caseFollowed reported. Preferences equal to what the
    // document held give false, even though settingsShown and picture stay true.
    change.contents = !(*this == before);
    // Through noted, a puzzleOutOfDate that lengthsFollowed or caseFollowed set invalidates the
    // current puzzle.
    return noted(change);
}
