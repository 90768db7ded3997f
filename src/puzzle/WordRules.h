#pragma once

#include "puzzle/PuzzleTypes.h"

#include <QString>

#include <array>
#include <vector>

// The document settings that decide which words are legal, as the window reads them
// from its length boxes, case buttons and letter set.
struct WordRules {
    // Flag k allows words of k + 2 characters; the last flag allows 17 and more.
    std::array<bool, kLengthFlagCount> lengthAllowed = [] {
        std::array<bool, kLengthFlagCount> all{};
        all.fill(true);
        return all;
    }();
    CaseMode caseMode = CaseMode::Lower;
    bool OnlyWordLetters = false;
    QString WordLetters;

    friend bool operator==(const WordRules&, const WordRules&) = default;
};

// The longest word, in characters: one longer than the largest grid's side (the size fields
// take three digits) can never be placed. Longer ones are refused wherever a word comes in.
inline constexpr int kMaxWordLength = 999;
// The longest clue, in characters: already a long paragraph. Longer ones are refused wherever a
// clue comes in.
inline constexpr int kMaxClueLength = 4096;

// Whether text holds more than limit characters (code points); looks at no more of it than
// it needs to tell.
bool longerThan(const QString& text, int limit);

// Index of the length flag that governs words of n characters; -1 below 2 characters.
int lengthFlagIndex(int n);

// The answer of word validation. The four codes keep their numbers; a refused length is
// a kind of its own carrying the length, so no length is ever taken for a code.
struct WordValidity {
    enum class Code : int {
        LengthNotAllowed = 0,
        NotUpper = 18,
        NotLower = 19,
        Legal = 20,
        BadCharacter = 21,
        ClueTooLong = 22, // the word's clue, not the word, is refused
    };

    Code code = Code::Legal;
    // The trimmed word's length in characters when code is LengthNotAllowed, else 0. A word
    // longer than kMaxWordLength is of a length not allowed, whatever the length flags say.
    int length = 0;

    static WordValidity lengthNotAllowed(int n) { return {Code::LengthNotAllowed, n}; }
    bool isLegal() const { return code == Code::Legal; }
    friend bool operator==(const WordValidity&, const WordValidity&) = default;
};

// The notice shown when a clue is refused for its length.
QString clueTooLongText();

// The notice shown when a word is refused; empty for a legal word.
QString noticeText(const WordValidity& validity);

// The word converted to the case mode, character by character (MiXeD leaves it as is).
QString toCaseMode(const QString& word, CaseMode mode);

// Checks words against one set of rules. Build one per batch: it prepares the letter set
// once, so checking a long list costs no look-ups in the letter text.
class WordValidator {
public:
    explicit WordValidator(WordRules rules);

    // In order: characters (when OnlyWordLetters), length, case.
    WordValidity isLegal(const QString& word) const;

    bool isWordLetter(char32_t c) const;
    const WordRules& rules() const { return rules_; }

private:
    WordRules rules_;
    std::vector<char32_t> letters_; // sorted, unique
};
