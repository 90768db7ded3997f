/*
 * Supplies one PreferenceValues, shared by the prefs and dialog tests, whose numbers, names and
 * flag patterns differ from one another, so a load or store that mixes up two fields shows as a
 * mismatch.
 */
#pragma once

#include "prefs/PreferenceValues.h"

// Values with every member different from its default and from the others of its kind.
inline PreferenceValues distinctValues() {
    PreferenceValues v;
    v.plainMacType = QStringLiteral("TEXT");
    v.plainMacCreator = QStringLiteral("ttxt");
    v.styledMacType = QStringLiteral("RTF ");
    v.styledMacCreator = QStringLiteral("MSWD");
    v.FontName = QStringLiteral("Letters");
    v.Height = 21;
    v.Width = 22;
    v.FontSize = 23;
    v.FontSpacing = 24;
    // Only UCase is set: LCase and MCase keep their constructed values, and more than one case
    // flag on would not survive a load.
    v.UCase = true;
    v.Directions = {true, false, false, true, true, false, true, false};
    // Sixteen length flags against eight directions, the counts the stored strings always have.
    v.Lengths = {false, true, true, false, true, true, true, true,
                 true,  true, true, true,  true, true, true, false};
    v.Duplicates = false;
    v.ShowSolution = true;
    v.TitleFontName = QStringLiteral("Titles");
    v.TitleFontSize = 31;
    v.PrintTitle = true;
    v.WordFontName = QStringLiteral("Words");
    v.WordFontSize = 32;
    v.PrintWords = false;
    v.InstructionFontName = QStringLiteral("Guide");
    v.InstructionFontSize = 33;
    v.PrintInstructions = true;
    v.ESBWords = 3;
    v.WordLetters = QStringLiteral("abc");
    v.OnlyWordLetters = true;
    v.FillLetters = QStringLiteral("xyz");
    v.OnlyFillLetters = true;
    v.UseAsFill = true;
    return v;
}
