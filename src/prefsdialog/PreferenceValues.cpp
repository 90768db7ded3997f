/*
 * Keeps the preferences dialog's copy of the stored settings. It loads that copy from the store,
 * writes it back, applies it to a document and steps its numbers with the arrows. load and store
 * move each member to and from its key, with the two fill keys handled as one UseForFill flag.
 * applySettings and applyLetterSets copy members onto a PuzzleDocument's fields in two separate
 * calls. step keeps each number between the floor that floorOf gives and a shared ceiling of 999,
 * using boundedStep, and ties the spacing to the letter size.
 */
#include "PreferenceValues.h"

#include "document/PuzzleDocument.h"
#include "prefs/PrefContainer.h"
#include "prefs/PrefKeys.h"
#include "shell/UpDownArrows.h"

#include <algorithm>
#include <vector>

namespace K = PrefKeys;

namespace {

// The ceiling shared by all eight stepped numbers.
constexpr int kCeiling = 999;

// Example: FontSpacing floors at 1 here, so a spacing of 2 steps down to 1 and no further, while
// the letter and print font sizes stop at 8.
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
    // Reached only for a value outside the enum's eight.
    return 0;
}

// The member holding a stepped number, of a const or a changeable value.
template <class Values> auto& numberIn(Values& v, SteppedNumber which) {
    // auto& gives int& for a changeable value and const int& for a const one, so number and step
    // share this switch.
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

// The array starts zeroed and only the flags readFlags returns are copied in, so a shorter result
// leaves the remaining flags off.
template <std::size_t N> std::array<bool, N> readFlagArray(const QString& text) {
    const std::vector<bool> flags = readFlags(text, static_cast<int>(N));
    std::array<bool, N> out{};
    std::copy(flags.begin(), flags.end(), out.begin());
    return out;
}

// Converted to a vector for writeFlags, the counterpart of readFlags above.
template <std::size_t N> QString writeFlagArray(const std::array<bool, N>& flags) {
    return writeFlags(std::vector<bool>(flags.begin(), flags.end()));
}

} // namespace

PreferenceValues PreferenceValues::load(const PrefContainer& prefs) {
    PreferenceValues v;
    v.plainMacCreator = prefs.GetString(K::plainMacCreator);
    v.plainMacType = prefs.GetString(K::plainMacType);
    v.styledMacType = prefs.GetString(K::styledMacType);
    v.styledMacCreator = prefs.GetString(K::styledMacCreator);

    v.ESBWords = prefs.GetInteger(K::ESBWords);
    v.Height = prefs.GetInteger(K::Height);
    v.Width = prefs.GetInteger(K::Width);
    v.FontSize = prefs.GetInteger(K::FontSize);
    v.FontSpacing = prefs.GetInteger(K::FontSpacing);

    // As three buttons of one group set in turn: one set on turns the others off.
    for (auto [key, button] : {std::pair{&K::UCase, &PreferenceValues::UCase},
                               std::pair{&K::LCase, &PreferenceValues::LCase},
                               std::pair{&K::MCase, &PreferenceValues::MCase}}) {
        // Example: LCase and MCase both stored on: LCase is set first, then MCase clears it and
        // takes its place, so the value ends with MCase alone on.
        if (prefs.GetBoolean(*key)) {
            v.UCase = v.LCase = v.MCase = false;
            v.*button = true;
        }
    }

    v.TitleFontSize = prefs.GetInteger(K::TitleFontSize);
    v.WordFontSize = prefs.GetInteger(K::WordFontSize);
    v.InstructionFontSize = prefs.GetInteger(K::InstructionFontSize);

    v.Duplicates = prefs.GetBoolean(K::Duplicates);
    v.ShowSolution = prefs.GetBoolean(K::ShowSolution);
    v.PrintTitle = prefs.GetBoolean(K::PrintTitle);
    v.PrintWords = prefs.GetBoolean(K::PrintWords);
    v.PrintInstructions = prefs.GetBoolean(K::PrintInstructions);

    // The array sizes set how many flags are read from each stored text.
    v.Directions = readFlagArray<kDirectionCount>(prefs.GetString(K::Directions));
    v.Lengths = readFlagArray<kLengthFlagCount>(prefs.GetString(K::Lengths));

    v.WordLetters = prefs.GetString(K::WordLetters);
    v.FillLetters = prefs.GetString(K::FillLetters);
    v.OnlyWordLetters = prefs.GetBoolean(K::OnlyWordLetters);
    // Only OnlyFillLetters is read; the UseAsFill key in the store never reaches this value.
    v.UseForFill = prefs.GetBoolean(K::OnlyFillLetters);

    v.FontName = prefs.GetString(K::FontName);
    v.WordFontName = prefs.GetString(K::WordFontName);
    v.TitleFontName = prefs.GetString(K::TitleFontName);
    v.InstructionFontName = prefs.GetString(K::InstructionFontName);
    return v;
}

// The order of these calls decides where the store appends a key it lacks.
void PreferenceValues::store(PrefContainer& prefs) const {
    prefs.PutString(K::plainMacType, plainMacType);
    prefs.PutString(K::plainMacCreator, plainMacCreator);
    prefs.PutString(K::styledMacType, styledMacType);
    prefs.PutString(K::styledMacCreator, styledMacCreator);

    prefs.PutInteger(K::Height, Height);
    prefs.PutInteger(K::Width, Width);
    prefs.PutInteger(K::FontSize, FontSize);
    prefs.PutInteger(K::FontSpacing, FontSpacing);

    prefs.PutBoolean(K::UCase, UCase);
    prefs.PutBoolean(K::LCase, LCase);
    prefs.PutBoolean(K::MCase, MCase);

    prefs.PutString(K::FontName, FontName);

    prefs.PutBoolean(K::Duplicates, Duplicates);
    prefs.PutBoolean(K::ShowSolution, ShowSolution);

    prefs.PutInteger(K::WordFontSize, WordFontSize);
    prefs.PutString(K::WordFontName, WordFontName);
    prefs.PutBoolean(K::PrintTitle, PrintTitle);

    prefs.PutInteger(K::ESBWords, ESBWords);
    prefs.PutInteger(K::TitleFontSize, TitleFontSize);
    prefs.PutString(K::TitleFontName, TitleFontName);
    prefs.PutBoolean(K::PrintWords, PrintWords);

    prefs.PutInteger(K::InstructionFontSize, InstructionFontSize);
    prefs.PutString(K::InstructionFontName, InstructionFontName);
    prefs.PutBoolean(K::PrintInstructions, PrintInstructions);

    prefs.PutString(K::Directions, writeFlagArray(Directions));
    prefs.PutString(K::Lengths, writeFlagArray(Lengths));

    prefs.PutString(K::WordLetters, WordLetters);
    prefs.PutString(K::FillLetters, FillLetters);

    prefs.PutBoolean(K::OnlyWordLetters, OnlyWordLetters);
    // Both fill keys get the one flag, so after a store they agree, whatever each held before.
    prefs.PutBoolean(K::OnlyFillLetters, UseForFill);
    prefs.PutBoolean(K::UseAsFill, UseForFill);
}

void PreferenceValues::applySettings(PuzzleDocument& document) const {
    document.styledMacCreator = styledMacCreator;
    document.styledMacType = styledMacType;
    document.plainMacCreator = plainMacCreator;
    document.plainMacType = plainMacType;
    // The document's space under the list takes ESBWords, the number of extra lines below the
    // printed word list.
    document.eSpaceUnderList = ESBWords;
    document.theFont = FontName;
    document.theFontSize = FontSize;
    document.theWordFont = WordFontName;
    document.theWordFontSize = WordFontSize;
    document.theTitleFont = TitleFontName;
    document.theTitleFontSize = TitleFontSize;
    document.theInstructionFont = InstructionFontName;
    document.theInstructionFontSize = InstructionFontSize;
    // The inverse: with Use for fill on, the document's fill-with-letters-used box goes off, and
    // the other way round.
    document.CBFillUsed = !UseForFill;
    // FontSpacing is copied as it stands. Only a step of the letter size ties it to FontSize; a
    // value typed or stored apart keeps its own number here.
    document.theFontSpacing = FontSpacing;
    document.RadioButton1 = UCase;
    document.RadioButton2 = LCase;
    document.RadioButton3 = MCase;
    document.CBDuplicates = Duplicates;
    document.CBShowSolution = ShowSolution;
    // The two flag arrays are assigned whole, replacing every direction and length flag of the
    // document at once.
    document.dirCheck = Directions;
    document.CBLength1 = Lengths;
}

void PreferenceValues::applyLetterSets(PuzzleDocument& document) const {
    document.WordLetters = WordLetters;
    document.FillLetters = FillLetters;
    document.OnlyWordLetters = OnlyWordLetters;
    // The same UseForFill flag that applySettings inverted into CBFillUsed, here passed through
    // unchanged.
    document.OnlyFillLetters = UseForFill;
}

// Reads through numberIn's const form, so the value is left unchanged.
int PreferenceValues::number(SteppedNumber which) const {
    return numberIn(*this, which);
}

bool PreferenceValues::step(SteppedNumber which, int direction) {
    int& value = numberIn(*this, which);
    // Example: WordFontSize 8 stepped down: boundedStep sees 8 <= floor 8 and returns none, so
    // step returns false. A hand-edited 1000 stepped down becomes 999, and stepped up is refused.
    const std::optional<int> stepped = boundedStep(value, direction, floorOf(which), kCeiling);
    if (!stepped) {
        return false;
    }
    value = *stepped;
    // The spacing follows only a letter-size step; a spacing step leaves FontSize alone.
    if (which == SteppedNumber::FontSize) {
        FontSpacing = FontSize;
    }
    return true;
}

int fontRow(const QStringList& installedFonts, const QString& name) {
    // The cast narrows indexOf's qsizetype to the int a combo box row uses.
    return static_cast<int>(installedFonts.indexOf(name));
}
