/*
 * Measures text in code points, maps word lengths to length flags, builds refusal notices,
 * converts words to a case mode and validates words. WordValidator sorts and de-duplicates the
 * letter set once when built, so each character test is a binary search. isLegal trims the word,
 * then tests characters, length and case in that order and answers the first refusal. The case
 * test and toCaseMode rest on one fact: a word is in a case exactly when each of its code points
 * maps to itself.
 */
#include "WordRules.h"

#include "framework/Text.h"
#include "puzzle/CodePoints.h"

#include <QChar>

#include <algorithm>
#include <utility>

bool longerThan(const QString& text, int limit) {
    // A character takes one or two UTF-16 units.
    if (text.size() <= limit) {
        return false;
    }
    // Each code point is one or two UTF-16 units, so the unit count bounds the character count:
    // with limit 4096, 4000 units hold at most 4000 characters and 9000 units at least 4500. Only
    // sizes 4097 to 8192 need framework::Len.
    if (text.size() > 2 * static_cast<qsizetype>(limit)) {
        return true;
    }
    return framework::Len(text) > limit;
}

QString clueTooLongText() {
    return QStringLiteral("Clues may be at most %1 characters long.").arg(kMaxClueLength);
}

int lengthFlagIndex(int n) {
    if (n < 2) {
        return -1;
    }
    // Example: n = 5 gives flag 3. Every length past the last flag's own length shares that last
    // flag.
    return std::min(n - 2, kLengthFlagCount - 1);
}

QString noticeText(const WordValidity& validity) {
    switch (validity.code) {
    case WordValidity::Code::Legal:
        return {};
    case WordValidity::Code::BadCharacter:
        return QStringLiteral(
            "The word contained a character which is not allowed in this puzzle.");
    case WordValidity::Code::NotUpper:
        return QStringLiteral("The UPPERCASE option is selected. Enter words in UPPERCASE.");
    case WordValidity::Code::NotLower:
        return QStringLiteral("The lowercase option is selected. Enter words in lowercase.");
    case WordValidity::Code::ClueTooLong:
        return clueTooLongText();
    case WordValidity::Code::LengthNotAllowed:
        // Breaks out of the switch so the message carrying the length is built after it. A code
        // value not listed also ends there.
        break;
    }
    return QStringLiteral("Words of length ") + QString::number(validity.length) +
           QStringLiteral(" are not allowed in this puzzle.");
}

// A word already in the mode's case is returned as the same QString, sharing its data. Mixed
// returns the word unchanged.
QString toCaseMode(const QString& word, CaseMode mode) {
    // Most words are already in the mode's case: share them rather than convert.
    switch (mode) {
    case CaseMode::Upper:
        return allCodePoints(word, [](char32_t c) { return framework::upperChar(c) == c; })
                   ? word
                   : framework::Uppercase(word);
    case CaseMode::Lower:
        return allCodePoints(word, [](char32_t c) { return framework::lowerChar(c) == c; })
                   ? word
                   : framework::Lowercase(word);
    case CaseMode::Mixed:
        break;
    }
    return word;
}

// The letters are sorted and made unique so that isWordLetter can binary-search; repeated letters
// in WordLetters do no harm.
WordValidator::WordValidator(WordRules rules) : rules_(std::move(rules)) {
    std::u32string cps = framework::toCodePoints(rules_.WordLetters);
    letters_.assign(cps.begin(), cps.end());
    std::sort(letters_.begin(), letters_.end());
    letters_.erase(std::unique(letters_.begin(), letters_.end()), letters_.end());
}

bool WordValidator::isWordLetter(char32_t c) const {
    return std::binary_search(letters_.begin(), letters_.end(), c);
}

WordValidity WordValidator::isLegal(const QString& word) const {
    // Every test runs on the trimmed word, so blanks around it never cause a refusal.
    const QString t = framework::Trim(word);
    if (rules_.OnlyWordLetters &&
        !allCodePoints(t, [this](char32_t c) { return isWordLetter(c); })) {
        return {WordValidity::Code::BadCharacter};
    }
    const int n = framework::Len(t);
    const int flag = lengthFlagIndex(n);
    // The -1 flag (under 2 characters, the empty word included) is caught before indexing, so the
    // array is never read out of range. Such a word is refused like a disallowed length and
    // carries its n.
    if (flag < 0 || !rules_.lengthAllowed[static_cast<std::size_t>(flag)] || n > kMaxWordLength) {
        return WordValidity::lengthNotAllowed(n);
    }
    // A word equals its converted form exactly when every character maps to itself, so
    // the test needs no converted copy.
    switch (rules_.caseMode) {
    case CaseMode::Upper:
        return allCodePoints(t, [](char32_t c) { return framework::upperChar(c) == c; })
                   ? WordValidity{}
                   : WordValidity{WordValidity::Code::NotUpper};
    case CaseMode::Lower:
        return allCodePoints(t, [](char32_t c) { return framework::lowerChar(c) == c; })
                   ? WordValidity{}
                   : WordValidity{WordValidity::Code::NotLower};
    case CaseMode::Mixed:
        break;
    }
    return {};
}
