#include "DialogValues.h"

#include "shell/UpDownArrows.h"

namespace {

constexpr int kCeiling = 999;

int floorOf(SteppedNumber which) {
    switch (which) {
    case SteppedNumber::Height:
    case SteppedNumber::Width:
    case SteppedNumber::FontSpacing:
        return 1;
    case SteppedNumber::FontSize:
    case SteppedNumber::TitleFontSize:
    case SteppedNumber::WordFontSize:
    case SteppedNumber::InstructionFontSize:
        return 8;
    case SteppedNumber::ESBWords:
        return 0;
    }
    return 0;
}

// The member holding a stepped number, of a const or a changeable value.
template <class Values> auto& numberIn(Values& v, SteppedNumber which) {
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
    const std::optional<int> stepped = boundedStep(value, direction, floorOf(which), kCeiling);
    if (!stepped) {
        return false;
    }
    value = *stepped;
    if (which == SteppedNumber::FontSize) {
        values.FontSpacing = values.FontSize;
    }
    return true;
}

int fontRow(const QStringList& installedFonts, const QString& name) {
    return static_cast<int>(installedFonts.indexOf(name));
}
