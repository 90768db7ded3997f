#include "SortedList.h"

#include "framework/Errors.h"
#include "framework/Text.h"
#include "puzzle/CodePoints.h"

#include <QSet>

#include <utility>

sortedListEntry::sortedListEntry(QString theWord, QString theClue)
    : word(std::move(theWord)), clue(std::move(theClue)), length_(framework::Len(word)) {}

void sortedListEntry::SetClue(const QString& theClue) {
    clue = theClue;
}

sortedListEntry sortedListEntry::Clone() const {
    return sortedListEntry(word, clue);
}

void sortedListEntry::SetCoords(int x, int y, int dir) {
    x_coord = x;
    y_coord = y;
    direction = dir;
}

void sortedListEntry::GetCoords(int& x, int& y, int& dir) const {
    x = x_coord;
    y = y_coord;
    dir = direction;
}

namespace {

// A worker's stop is looked at every this many entries copied.
constexpr qsizetype kEntriesPerStopCheck = 4096;

// Moves surrogates above the rest of the BMP, so UTF-16 units order as code points.
char16_t codePointOrderKey(char16_t u) {
    if (u >= 0xE000) {
        return static_cast<char16_t>(u - 0x800);
    }
    if (u >= 0xD800) {
        return static_cast<char16_t>(u + 0x2000);
    }
    return u;
}

} // namespace

int compareByCharacterCode(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ua = pa[i].unicode();
        const char16_t ub = pb[i].unicode();
        if (ua != ub) {
            return codePointOrderKey(ua) < codePointOrderKey(ub) ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

int myComparerA::Compare(const sortedListEntry& a, const sortedListEntry& b) const {
    return compareByCharacterCode(a.GetWord(), b.GetWord());
}

int myComparerL::Compare(const sortedListEntry& a, const sortedListEntry& b) const {
    const int la = a.Length();
    const int lb = b.Length();
    if (la < lb) {
        return -1;
    }
    return lb < la ? 1 : 0;
}

void SortedList::Empty() {
    theList.Clear();
}

void SortedList::Add(const QString& word, const QString& clue) {
    // Most words are typed in lower case: share them rather than convert.
    const bool lower = allCodePoints(word, [](char32_t c) { return framework::lowerChar(c) == c; });
    theList.Add(sortedListEntry(word, clue), lower ? word : framework::Lowercase(word));
}

int SortedList::GetNumber() const {
    return static_cast<int>(theList.Count());
}

QString SortedList::GetWord(int i) const {
    return entry(i).GetWord();
}

void SortedList::CleanAlpha() {
    CleanAlpha(std::stop_token());
}

bool SortedList::CleanAlpha(const std::stop_token& stop) {
    theListL.Clear();
    if (theList.Count() == 0) {
        return true;
    }
    if (!theList.Sort(true, sortA, stop)) {
        return false;
    }
    theListL.reserve(theList.Count());
    for (qsizetype i = 0; i < theList.Count(); ++i) {
        if (i % kEntriesPerStopCheck == 0 && stop.stop_requested()) {
            Empty();
            theListL.Clear();
            return false;
        }
        const sortedListEntry& e = *theList.Item(i);
        theListL.Add(e.Clone(), e.GetWord());
    }
    // Filled in alphabetical order and sorted stably, so equally long words stay
    // alphabetical: saved documents pair placements with positions in this view.
    if (!theListL.Sort(false, sortL, stop)) {
        Empty();
        return false;
    }
    return true;
}

void SortedList::DelWord(int i) {
    theList.Remove(i);
}

QString SortedList::GetWordL(int i) const {
    const sortedListEntry* e = theListL.Item(i);
    if (e == nullptr) {
        throw framework::NilObjectException(
            QStringLiteral("No entry %1 in the longest-first word list").arg(i));
    }
    return e->GetWord();
}

void SortedList::DelWord(const QString& key) {
    const int i = indexOfKey(key);
    if (i >= 0) {
        theList.Remove(i);
    }
}

QString SortedList::GetClue(int i) const {
    return entry(i).GetClue();
}

void SortedList::AddClue(int i, const QString& clue) {
    entry(i).SetClue(clue);
}

void SortedList::DelWords(const QStringList& words) {
    if (words.isEmpty()) {
        return;
    }
    const QSet<QString> doomed(words.begin(), words.end());
    theList.RemoveIf([&](const sortedListEntry& e) { return doomed.contains(e.GetWord()); });
}

void SortedList::MarkWord(const QString& key, int x, int y, int dir) {
    sortedListEntry& e = entry(key);
    e.SetMark();
    e.SetCoords(x, y, dir);
}

bool SortedList::IsWordMarked(const QString& key) const {
    return entry(key).GetMark();
}

void SortedList::UnMarkAllWords() {
    for (qsizetype i = 0; i < theList.Count(); ++i) {
        theList.Item(i)->UnsetMark();
    }
}

bool SortedList::IsWordMarked(int i) const {
    const sortedListEntry* e = theList.Item(i);
    return e != nullptr && e->GetMark();
}

void SortedList::GetCoords(int i, int& x, int& y, int& dir) const {
    entry(i).GetCoords(x, y, dir);
}

int SortedList::indexOfKey(const QString& key) const {
    // The exact word first: in mixed case "Cat" and "cat" share one key, and the word the
    // user picked must be the one removed or marked.
    for (qsizetype i = 0; i < theList.Count(); ++i) {
        if (theList.Item(i)->GetWord() == key) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(theList.indexOf(key));
}

const sortedListEntry& SortedList::entry(int i) const {
    const sortedListEntry* e = theList.Item(i);
    if (e == nullptr) {
        throw framework::NilObjectException(QStringLiteral("No entry %1 in the word list").arg(i));
    }
    return *e;
}

sortedListEntry& SortedList::entry(int i) {
    return const_cast<sortedListEntry&>(std::as_const(*this).entry(i));
}

const sortedListEntry& SortedList::entry(const QString& key) const {
    const int i = indexOfKey(key);
    if (i < 0) {
        throw framework::NilObjectException(
            QStringLiteral("No entry \"%1\" in the word list").arg(key));
    }
    return *theList.Item(i);
}

sortedListEntry& SortedList::entry(const QString& key) {
    return const_cast<sortedListEntry&>(std::as_const(*this).entry(key));
}
