#pragma once

#include "framework/MappedBlocks.h"
#include "puzzle/SharedWords.h"

#include <QString>

#include <QStringView>

#include <memory>
#include <span>
#include <stop_token>
#include <vector>

// -1, 0 or 1 as a orders before, with or after b by Unicode code point.
int compareByCharacterCode(QStringView a, QStringView b);

// A document's word list in two views: the alphabetical view, addressed by index and by
// key, and the longest-first view, read through GetWordL. Only CleanAlpha sorts the
// alphabetical view and rebuilds the longest-first view; every other change leaves the
// longest-first view as it was until the next CleanAlpha.
//
// A key names an entry by its word: the entry whose word equals the key exactly, else the
// first entry whose word matches it without regard to case.
//
// Index and key look-ups that find no entry throw framework::NilObjectException, except
// IsWordMarked(int), which answers false, and DelWord(key), which removes nothing.
// Not thread-safe: one thread uses a list at a time.
class SortedList {
public:
    SortedList() = default;

    // Removes every entry of the alphabetical view.
    void Empty();
    // Appends an entry, filed under the word in lower case. Duplicates are allowed. The word
    // and clue may be views of this list's own texts.
    void Add(QStringView word, QStringView clue);
    // Room for entries more entries holding chars more UTF-16 units of words and clues.
    void reserve(qsizetype entries, qsizetype chars);
    // Makes this list, empty, other's first n entries (unmarked), their entries and texts
    // shared with other, without a copy, until either list changes them; the longest-first
    // view is empty until the next CleanAlpha. A list that is not empty adds them as copies
    // instead.
    void repeatFirst(const SortedList& other, int n);
    int GetNumber() const { return static_cast<int>(list().size()); }
    QString GetWord(int i) const;
    // Entry i's word and clue without a copy; valid until the list next changes.
    QStringView wordView(int i) const;
    QStringView clueView(int i) const;
    // The UTF-16 units the entries' words and clues hold, and any left behind by changes.
    qsizetype textSize() const { return static_cast<qsizetype>(chars().size()); }
    void CleanAlpha();
    // CleanAlpha on a worker thread: gives up soon after stop is requested, answering false
    // and leaving both views empty.
    bool CleanAlpha(const std::stop_token& stop);
    // Removes entry i; throws framework::OutOfBoundsException when there is none.
    void DelWord(int i);
    QString GetWordL(int i) const;
    // Word i of the longest-first view without a copy; valid until the list next changes.
    QStringView wordViewL(int i) const;
    // The longest-first view's words, lent without a copy: they stay as they are whatever
    // the list does next.
    SharedWords longestFirst() const { return {chars_, theListL}; }
    void DelWord(const QString& key);
    // For each key in turn, removes the entry DelWord(key) would remove then; a key that names
    // no entry left removes nothing. The other entries keep their order. Costs time in
    // proportion to the entries and the keys, not their product.
    void removeKeys(std::span<const QString> keys);
    QString GetClue(int i) const;
    void AddClue(int i, const QString& clue);
    void MarkWord(const QString& key, int x, int y, int dir);
    bool IsWordMarked(const QString& key) const;
    bool IsWordMarked(int i) const;
    void GetCoords(int i, int& x, int& y, int& dir) const;

    // Index of the entry key names; -1 when none.
    int indexOfKey(const QString& key) const;

    // The same entries in both views, marks and coordinates included.
    friend bool operator==(const SortedList& a, const SortedList& b);

private:
    // A run of UTF-16 units in chars_.
    using Span = SharedWords::Run;
    using Text = framework::MappedVector<char16_t>;
    // An entry's text lives in chars_, and its mark, once any entry has one, in marks_. No
    // entry holds a string of its own, so a long list costs little more than its letters.
    struct Entry {
        Span word;
        Span clue;
    };
    using Entries = framework::MappedVector<Entry>;
    // Where a found word was found.
    struct Mark {
        qint32 x = 0;
        qint32 y = 0;
        qint32 dir = 0;
        bool found = false;
    };

    QStringView text(Span span) const {
        return {chars().data() + span.start, static_cast<qsizetype>(span.size)};
    }
    // The texts; empty when there are none.
    const Text& chars() const {
        static const Text none;
        return chars_ ? *chars_ : none;
    }
    // The texts, this list's alone to change: copied first while a copy of the list or a
    // holder of longestFirst() shares them.
    Text& ownChars();
    // The alphabetical view's entries; none when empty.
    const Entries& list() const {
        static const Entries none;
        return entries_ ? *entries_ : none;
    }
    // The entries, this list's alone to change: copied first while another list shares them.
    Entries& ownList();
    Span store(QStringView text);
    // Moves the texts the entries use into fresh storage, in their order, leaving out what
    // removed entries and replaced clues left behind. Only while the longest-first view is
    // empty: it holds places in the old storage.
    void compact();
    // Puts the entries in alphabetical order, calling check now and then (it may throw).
    template <typename Check> void sortEntries(const Check& check);
    const Entry& entry(int i) const;
    Entry& entry(int i);
    // Entry i's mark; the unmarked mark while no entry has one.
    Mark mark(std::size_t i) const;
    // Index of the entry key names; throws framework::NilObjectException when none.
    std::size_t indexOf(const QString& key) const;

    // A long list's arrays are mapped for it alone: a list read on a worker gives its memory
    // back to the system when it goes.
    std::shared_ptr<Entries> entries_;    // the alphabetical view; may be shared
    framework::MappedVector<Mark> marks_; // none, or one per entry, in their order
    // The longest-first view: the words as of the last CleanAlpha; none before. Made whole and
    // never changed, it may be shared.
    std::shared_ptr<const framework::MappedVector<Span>> theListL;
    std::shared_ptr<Text> chars_; // the texts of both views, one after another; may be shared
};
