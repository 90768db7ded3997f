#include "PuzzleDocument.h"

#include "framework/Text.h"

CaseMode PuzzleDocument::caseMode() const {
    if (RadioButton1) {
        return CaseMode::Upper;
    }
    if (RadioButton2) {
        return CaseMode::Lower;
    }
    return CaseMode::Mixed;
}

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
    s.width = framework::ValInt(EditField4);
    s.height = framework::ValInt(EditField3);
    s.directions = dirCheck;
    s.caseMode = caseMode();
    s.textColour = theTextColour;
    s.maskValid = maskValid;
    s.mask = mask;
    s.useLocked = theUseLockedCheckbox;
    s.locked = theLocked;
    s.lockedRightToLeft = lockedRightToLeft;
    s.lockedBottomToTop = lockedBottomToTop;
    const int n = wordList.GetNumber();
    s.words.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        s.words.push_back(wordList.GetWordL(i));
    }
    s.allowedFill = allowedFill;
    s.fillLetters = FillLetters;
    return s;
}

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
    s.wordList = &wordList;
    return s;
}

bool operator==(const PuzzleDocument& a, const PuzzleDocument& b) {
    const auto fields = [](const PuzzleDocument& d) {
        return std::tie(
            d.fullWordList, d.wordList, d.z, d.pWidth, d.pHeight, d.EditField3, d.EditField4,
            d.theFont, d.theFontSize, d.theFontSpacing, d.theTextColour, d.theWordFont,
            d.theWordFontSize, d.theTitleFont, d.theTitleFontSize, d.theInstructionFont,
            d.theInstructionFontSize, d.dirCheck, d.CBLength1, d.RadioButton1, d.RadioButton2,
            d.RadioButton3, d.CBFillUsed, d.CBDuplicates, d.CBShowSolution, d.CBPrintHeader,
            d.drawBorder, d.EditHeader, d.CBPrintWords, d.UseCluesCheckBox, d.UsePhraseCheckBox,
            d.ListBelowCheckBox, d.theUseLockedCheckbox, d.useInstructionsCheckBox,
            d.eSpaceUnderList, d.mask, d.maskValid, d.maskBD, d.picScale, d.thePhrase,
            d.phraseRightToLeft, d.phraseBottomToTop, d.theLocked, d.lockedRightToLeft,
            d.lockedBottomToTop, d.theInstructions, d.OnlyWordLetters, d.OnlyFillLetters,
            d.WordLetters, d.FillLetters, d.plainMacType, d.plainMacCreator, d.styledMacType,
            d.styledMacCreator, d.saveTo, d.saved, d.puzzleValid, d.modified_);
    };
    return fields(a) == fields(b);
}
