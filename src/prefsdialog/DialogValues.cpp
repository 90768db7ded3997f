/*
 * Ties each SteppedNumber to its preference key and to the PreferenceValues member holding it, so
 * the dialog's arrows step a value within that key's numberPreference range. stepValue reads the
 * member through numberIn, asks steppedNumber for the next value under the key's rule, and writes
 * it back only when the step is allowed. fontRow finds a font's row in the installed list.
 */
#include "DialogValues.h"

#include "prefs/PrefKeys.h"
#include "prefs/PrefNumbers.h"

namespace {

const QString& keyOf(SteppedNumber which) {
    switch (which) {
    case SteppedNumber::Height:
        return PrefKeys::Height;
    case SteppedNumber::Width:
        return PrefKeys::Width;
    case SteppedNumber::FontSize:
        return PrefKeys::FontSize;
    case SteppedNumber::FontSpacing:
        return PrefKeys::FontSpacing;
    case SteppedNumber::TitleFontSize:
        return PrefKeys::TitleFontSize;
    case SteppedNumber::WordFontSize:
        return PrefKeys::WordFontSize;
    case SteppedNumber::ESBWords:
        return PrefKeys::ESBWords;
    case SteppedNumber::InstructionFontSize:
        return PrefKeys::InstructionFontSize;
    }
    // Reached only for a value outside the enum's eight; it falls back to the height key.
    return PrefKeys::Height;
}

// The member holding a stepped number, of a const or a changeable value.
template <class Values> auto& numberIn(Values& v, SteppedNumber which) {
    // auto& deduces int& for a changeable value and const int& for a const one, so steppedValue
    // and stepValue share this one switch.
    switch (which) {
    case SteppedNumber::Height:
        return v.Height;
    case SteppedNumber::Width:
        return v.Width;
    case SteppedNumber::FontSize:
        return v.FontSize;
    case SteppedNumber::FontSpacing:
        return v.FontSpacing;
    case SteppedNumber::TitleFontSize:
        return v.TitleFontSize;
    case SteppedNumber::WordFontSize:
        return v.WordFontSize;
    case SteppedNumber::ESBWords:
        return v.ESBWords;
    case SteppedNumber::InstructionFontSize:
        return v.InstructionFontSize;
    }
    return v.Height;
}

} // namespace

int steppedValue(const PreferenceValues& values, SteppedNumber which) {
    return numberIn(values, which);
}

bool stepValue(PreferenceValues& values, SteppedNumber which, int direction) {
    int& value = numberIn(values, which);
    // Each key keyOf returns has a rule in the number table, so this call does not take its
    // exception path for any of the eight.
    const std::optional<int> stepped = steppedNumber(keyOf(which), value, direction);
    if (!stepped) {
        return false;
    }
    value = *stepped;
    // Example: FontSize 12 stepped up becomes 13, and FontSpacing becomes 13 as well, whatever it
    // held before.
    if (which == SteppedNumber::FontSize) {
        values.FontSpacing = values.FontSize;
    }
    return true;
}

int fontRow(const QStringList& installedFonts, const QString& name) {
    // indexOf returns a qsizetype; the cast narrows it to the int a combo box row uses.
    return static_cast<int>(installedFonts.indexOf(name));
}
