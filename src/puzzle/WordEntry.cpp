#include "WordEntry.h"

#include "framework/Text.h"

#include <span>
#include <utility>

WordEntry::WordEntry(SortedList& fullWordList, SortedList& wordList, WordRules rules)
    : fullWordList_(fullWordList), wordList_(wordList), validator_(std::move(rules)) {}

void WordEntry::makeDisplayList() {
    makeDisplayList(std::stop_token());
}

bool WordEntry::makeDisplayList(const std::stop_token& stop) {
    // A worker's stop is looked at every this many words.
    constexpr int kWordsPerStopCheck = 4096;
    const CaseMode mode = validator_.rules().caseMode;
    wordList_.Empty();
    const int n = fullWordList_.GetNumber();
    wordList_.reserve(n, fullWordList_.textSize());
    for (int i = 0; i < n; ++i) {
        if (i % kWordsPerStopCheck == 0 && stop.stop_requested()) {
            wordList_.Empty();
            wordList_.CleanAlpha(); // empties the longest-first view too
            return false;
        }
        // The full list's own text, not a copy: a word already in the mode's case is
        // checked and added as it stands.
        const QStringView word = fullWordList_.wordView(i);
        const QString w = toCaseMode(
            QString::fromRawData(reinterpret_cast<const QChar*>(word.utf16()), word.size()), mode);
        if (validator_.isLegal(w).isLegal()) {
            wordList_.Add(w, fullWordList_.clueView(i));
        }
    }
    return wordList_.CleanAlpha(stop);
}

WordChange WordEntry::caseChange(bool isLoading) {
    WordChange change;
    if (isLoading) {
        return change;
    }
    if (fullWordList_.GetNumber() > 0) {
        makeDisplayList();
        change.refillListBox = true;
    }
    change.redrawPuzzle = true;
    // The grid keeps the letters in the old case, so it no longer holds the shown words.
    change.puzzleInvalidated = true;
    return change;
}

WordChange WordEntry::addWord(const QString& word, const QString& clue) {
    const WordValidity validity = withClue(validator_.isLegal(word), clue);
    return validity.isLegal() ? accept(word, clue) : refuse(validity);
}

WordChange WordEntry::removeWord(const QString& word) {
    fullWordList_.DelWord(word);
    WordChange change = rebuilt();
    change.contentsChanged = true;
    return change;
}

WordChange WordEntry::removeWords(const QStringList& words) {
    if (words.isEmpty()) {
        return {};
    }
    // The first word finds its entry in the list as it stands, the others in the list sorted
    // after it, as removing one word at a time does.
    fullWordList_.DelWord(words.front());
    fullWordList_.CleanAlpha();
    fullWordList_.removeKeys(std::span<const QString>(words.constData() + 1,
                                                      static_cast<std::size_t>(words.size() - 1)));
    WordChange change = rebuilt();
    change.contentsChanged = true;
    return change;
}

WordChange WordEntry::editWord(const QString& oldWord, const QString& newWord,
                               const QString& clue) {
    // The word as it was shown, with its clue: nothing to change, not even the case in which
    // the full list holds it. The cell shows the word again if blanks were typed around it.
    const int shown = wordList_.indexOfKey(oldWord);
    if (shown >= 0 && framework::Trim(newWord) == oldWord && wordList_.GetClue(shown) == clue) {
        WordChange change;
        change.refillListBox = newWord != oldWord;
        return change;
    }
    const WordValidity validity = withClue(validator_.isLegal(newWord), clue);
    if (!validity.isLegal()) {
        WordChange change = refuse(validity);
        // The edited cell shows the refused text: the refill puts the old word back.
        change.refillListBox = true;
        return change;
    }
    // Removed before the new word goes in, so an edit that only changes letter case
    // cannot remove the new entry in place of the old one.
    const int old = fullWordList_.indexOfKey(oldWord);
    if (old >= 0) {
        fullWordList_.DelWord(old);
    }
    return accept(newWord, clue);
}

WordValidity WordEntry::withClue(const WordValidity& word, const QString& clue) {
    if (word.isLegal() && longerThan(clue, kMaxClueLength)) {
        return {WordValidity::Code::ClueTooLong};
    }
    return word;
}

WordChange WordEntry::rebuilt() {
    fullWordList_.CleanAlpha();
    makeDisplayList();
    WordChange change;
    change.refillListBox = true;
    change.puzzleInvalidated = true;
    return change;
}

WordChange WordEntry::accept(const QString& word, const QString& clue) {
    fullWordList_.Add(framework::Trim(word), clue);
    WordChange change = rebuilt();
    change.clearEntryField = true;
    change.contentsChanged = true;
    return change;
}

WordChange WordEntry::refuse(const WordValidity& validity) {
    // The field keeps the refused text, so the user can put it right. Nothing else changed:
    // the puzzle still holds the words.
    WordChange change;
    change.validity = validity;
    return change;
}
