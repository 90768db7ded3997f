#pragma once

#include "prefs/PreferenceValues.h"

#include <QString>
#include <QStringList>

// What the preferences dialog does with the stored values beyond loading and storing them:
// the numbers its arrows step, and its font menus.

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

int steppedValue(const PreferenceValues& values, SteppedNumber which);
// One step up (+1) or down (-1). False, and nothing changed, when the step would leave the
// number's range, its key's numberPreference(): at most 999, at least 1 (height, width),
// 8 (letter size, spacing and print font sizes) or 0 (extra lines). A letter-size step sets
// the spacing to the new size.
bool stepValue(PreferenceValues& values, SteppedNumber which, int direction);

// The row of the first installed font of this name (compared exactly), or -1.
int fontRow(const QStringList& installedFonts, const QString& name);
