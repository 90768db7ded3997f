#pragma once

#include "puzzle/SortedList.h"
#include "puzzle/WordRules.h"

#include <QString>
#include <QStringList>

#include <stop_token>

// What a word operation did, for the window to apply to its controls and flags.
struct WordChange {
    // The answer for the word added or edited in; legal for the other operations. A refused
    // word is for the caller to beep at and say why (noticeText).
    WordValidity validity;
    // The display list may differ: refill the list box from it, row i showing entry i.
    bool refillListBox = false;
    // Empty the word-entry field (a word was accepted).
    bool clearEntryField = false;
    // The current puzzle no longer matches the words: puzzleValid = false.
    bool puzzleInvalidated = false;
    // Mark the document changed.
    bool contentsChanged = false;
    // When no run is active and a puzzle exists, redraw it.
    bool redrawPuzzle = false;
};

// A document's word operations: validating words, keeping the full list and rebuilding the
// display list from it. A refused word changes nothing and answers why; nothing is shown from
// here. Build one for each operation from the window's current lists and settings; it holds
// references to the lists, so it must not outlive them.
class WordEntry {
public:
    WordEntry(SortedList& fullWordList, SortedList& wordList, WordRules rules);

    // Rebuilds the display list: every full-list word converted to the case mode and kept
    // when legal, with its clue; then sorted. Refused words stay in the full list.
    void makeDisplayList();
    // makeDisplayList on a worker thread: gives up soon after stop is requested, answering
    // false and leaving the display list empty.
    bool makeDisplayList(const std::stop_token& stop);

    // After the case mode changed. Does nothing while a document is loading.
    WordChange caseChange(bool isLoading);

    // Adds the trimmed word with its clue when legal and the clue not too long
    // (kMaxClueLength); the same word may be added twice.
    WordChange addWord(const QString& word, const QString& clue = QString());

    // Removes the entry the word names (as shown in the list, in any case mode).
    WordChange removeWord(const QString& word);
    // Removes the entries the words name, leaving the lists as removeWord for each word in
    // turn does, with one rebuild. No words change nothing.
    WordChange removeWords(const QStringList& words);

    // An in-place edit of a shown word: adds newWord with the clue and, only when it was
    // accepted, removes the entry oldWord names. A refused edit keeps the old word; an edit
    // that leaves the word (trimmed) and its clue as shown changes nothing.
    WordChange editWord(const QString& oldWord, const QString& newWord, const QString& clue);

private:
    // The word's answer, or ClueTooLong for a legal word whose clue is too long.
    static WordValidity withClue(const WordValidity& word, const QString& clue);
    // Sorts the changed full list and rebuilds the display list from it.
    WordChange rebuilt();
    // Adds a legal word, trimmed.
    WordChange accept(const QString& word, const QString& clue);
    // The answer for a refused word.
    WordChange refuse(const WordValidity& validity);

    SortedList& fullWordList_;
    SortedList& wordList_;
    WordValidator validator_;
};
