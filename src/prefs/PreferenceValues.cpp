/*
 * Moves the stored default settings between the preference store and one PreferenceValues value.
 * load fills a fresh value key by key, folding the three case keys into at most one button on and
 * turning the Directions and Lengths texts into fixed-size flag arrays. store writes each member
 * back under its own key, the flag arrays through writeFlags. Neither call keeps any state between
 * calls: the store passed in is the only thing read or written.
 */
#include "PreferenceValues.h"

#include "PrefContainer.h"
#include "PrefKeys.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace K = PrefKeys;

namespace {

// Asks readFlags for N flags and copies them into a zero-initialised array, so any flag the
// returned vector lacks stays off.
template <std::size_t N> std::array<bool, N> readFlagArray(const QString& text) {
    const std::vector<bool> flags = readFlags(text, static_cast<int>(N));
    std::array<bool, N> out{};
    std::copy(flags.begin(), flags.end(), out.begin());
    return out;
}

// The fixed array becomes a vector, the form writeFlags takes, so load and store use the same flag
// text through readFlags and writeFlags.
template <std::size_t N> QString writeFlagArray(const std::array<bool, N>& flags) {
    return writeFlags(std::vector<bool>(flags.begin(), flags.end()));
}

} // namespace

// Starts from a default-constructed value, so every member begins empty, 0 or off before its key
// is read.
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
        // Example: UCase off, LCase on, MCase on: LCase turns LCase alone on, then MCase clears it
        // and turns MCase on, so MCase wins. With all three off, the three buttons all stay false.
        if (prefs.GetBoolean(*key)) {
            v.UCase = v.LCase = v.MCase = false;
            // A pointer to member lets one loop body set whichever of the three buttons the pair
            // names.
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

    // The template argument fixes how many flags are read, 8 for directions and 16 for lengths,
    // whatever length the stored text has.
    v.Directions = readFlagArray<kDirectionFlags>(prefs.GetString(K::Directions));
    v.Lengths = readFlagArray<kLengthFlags>(prefs.GetString(K::Lengths));

    v.WordLetters = prefs.GetString(K::WordLetters);
    v.FillLetters = prefs.GetString(K::FillLetters);
    v.OnlyWordLetters = prefs.GetBoolean(K::OnlyWordLetters);
    // The two fill keys are read as they stand, each into its own member, with no attempt to make
    // them agree.
    v.OnlyFillLetters = prefs.GetBoolean(K::OnlyFillLetters);
    v.UseAsFill = prefs.GetBoolean(K::UseAsFill);

    v.FontName = prefs.GetString(K::FontName);
    v.WordFontName = prefs.GetString(K::WordFontName);
    v.TitleFontName = prefs.GetString(K::TitleFontName);
    v.InstructionFontName = prefs.GetString(K::InstructionFontName);
    return v;
}

// The order of these calls decides where the store appends a key it lacks, so moving a line
// changes the layout of a new preferences file.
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

    // Written through writeFlags, the counterpart of the readFlags call that load uses for the
    // same keys.
    prefs.PutString(K::Directions, writeFlagArray(Directions));
    prefs.PutString(K::Lengths, writeFlagArray(Lengths));

    prefs.PutString(K::WordLetters, WordLetters);
    prefs.PutString(K::FillLetters, FillLetters);

    prefs.PutBoolean(K::OnlyWordLetters, OnlyWordLetters);
    prefs.PutBoolean(K::OnlyFillLetters, OnlyFillLetters);
    prefs.PutBoolean(K::UseAsFill, UseAsFill);
}
