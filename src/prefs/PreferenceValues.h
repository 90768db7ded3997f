#pragma once

#include <QString>

#include <array>

class PrefContainer;

// The program's stored default settings as one value: what a new document window starts with
// and what the preferences dialog shows, edits and applies. Members are named after their
// preference keys. No widget, no document: loading and storing only.
struct PreferenceValues {
    // Flags of the "Directions" key (one a direction) and of the "Lengths" key (one a word
    // length).
    static constexpr int kDirectionFlags = 8;
    static constexpr int kLengthFlags = 16;

    // ---- Mac codes stamped on exported text files
    QString plainMacType;
    QString plainMacCreator;
    QString styledMacType;
    QString styledMacCreator;

    // ---- Puzzle
    QString FontName;
    int Height = 0;
    int Width = 0;
    int FontSize = 0;
    int FontSpacing = 0;
    // The case buttons: one on, or none when the store had none on.
    bool UCase = false;
    bool LCase = false;
    bool MCase = false;
    std::array<bool, kDirectionFlags> Directions{};
    std::array<bool, kLengthFlags> Lengths{};
    bool Duplicates = false;
    bool ShowSolution = false;

    // ---- Print
    QString TitleFontName;
    int TitleFontSize = 0;
    bool PrintTitle = false;
    QString WordFontName;
    int WordFontSize = 0;
    bool PrintWords = false;
    QString InstructionFontName;
    int InstructionFontSize = 0;
    bool PrintInstructions = false;
    int ESBWords = 0; // extra lines below the printed word list

    // ---- Letter sets
    QString WordLetters;
    bool OnlyWordLetters = false; // "Restrict Words"
    QString FillLetters;
    // Two keys for filling with the fill letters. The letter rule and the dialog's "Use for
    // fill" read "OnlyFillLetters"; a new window's "Fill with letters used" is the inverse of
    // "UseAsFill". The allowed-characters sheet writes only the first, so they may differ.
    bool OnlyFillLetters = false;
    bool UseAsFill = false;

    // What the store holds; a key it lacks reads as empty, 0 or off. Of several case keys on,
    // the last of UCase, LCase, MCase wins.
    static PreferenceValues load(const PrefContainer& prefs);
    // Puts every value into the store in a fixed order; a key the store lacks is appended, so
    // the four Mac codes, which have no default, come last, in the order of this struct.
    void store(PrefContainer& prefs) const;

    friend bool operator==(const PreferenceValues&, const PreferenceValues&) = default;
};
