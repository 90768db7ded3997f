#include "SortedList.h"

#include "framework/Errors.h"
#include "framework/Memory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// A worker's stop is looked at every this many entries or comparisons.
constexpr std::uint32_t kEntriesPerStopCheck = 4096;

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

// Next code point of s at i, advancing i past it.
char32_t nextCodePoint(QStringView s, qsizetype& i) {
    const QChar c = s.at(i++);
    if (c.isHighSurrogate() && i < s.size() && s.at(i).isLowSurrogate()) {
        return QChar::surrogateToUcs4(c, s.at(i++));
    }
    return c.unicode();
}

// Upper-casing first joins a small letter to the capital it is shown as (dotless i
// shows as I); lower-casing then maps characters such as dotted capital I onto their
// plain lower case; folding joins forms such as long s and final sigma.
char32_t foldKeyChar(char32_t c) {
    return QChar::toCaseFolded(QChar::toLower(QChar::toUpper(c)));
}

// Whether word, filed under its lower case, is filed under key: equal character by
// character without regard to letter case, so a word shown in upper case still finds its
// entry. Works on the word itself, without making the lower-case copy.
bool keyMatchesLowercase(QStringView word, QStringView key) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < word.size() && j < key.size()) {
        if (foldKeyChar(QChar::toLower(nextCodePoint(word, i))) !=
            foldKeyChar(nextCodePoint(key, j))) {
            return false;
        }
    }
    return i == word.size() && j == key.size();
}

// Appends the characters keyMatchesLowercase compares: a word's (filed) or a key's. A word
// and a key match exactly when what they append is the same.
void appendFolded(QStringView text, bool filed, std::u32string& to) {
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        to.push_back(foldKeyChar(filed ? QChar::toLower(c) : c));
    }
}

// Entries found by a text, each text's entries in ascending order. An entry taken by a look-up
// of another kind stays listed and is passed over here.
template <typename Text> class EntriesBy {
public:
    // Lists entry i under text(i), for i from 0 to n - 1.
    template <typename TextOf> EntriesBy(std::size_t n, const TextOf& text) : next_(n, kNone) {
        first_.reserve(n);
        // From the last entry down, so that each text's list starts at its first entry.
        for (std::size_t i = n; i-- > 0;) {
            auto [at, added] = first_.try_emplace(text(i), static_cast<quint32>(i));
            if (!added) {
                next_[i] = std::exchange(at->second, static_cast<quint32>(i));
            }
        }
    }

    // Takes the first entry under text that taken does not mark yet, and marks it; -1 when none.
    std::ptrdiff_t take(const Text& text, std::vector<char>& taken) {
        const auto at = first_.find(text);
        if (at == first_.end()) {
            return -1;
        }
        quint32& i = at->second;
        while (i != kNone && taken[i]) {
            i = next_[i];
        }
        if (i == kNone) {
            return -1;
        }
        const std::size_t found = i;
        taken[found] = 1;
        i = next_[found];
        return static_cast<std::ptrdiff_t>(found);
    }

private:
    static constexpr quint32 kNone = UINT32_MAX;
    std::unordered_map<Text, quint32> first_;
    std::vector<quint32> next_;
};

// Room in v for n entries in all, its pages backed at once: it is about to be filled.
template <typename T, typename Allocator>
void reserveFilled(std::vector<T, Allocator>& v, std::size_t n) {
    v.reserve(n);
    if (n > v.size()) {
        framework::prefault(v.data() + v.size(), (n - v.size()) * sizeof(T));
    }
}

// The array held, this holder's alone to change: made when there is none, copied first while
// another holder shares it.
template <typename T>
framework::MappedVector<T>& own(std::shared_ptr<framework::MappedVector<T>>& held) {
    if (!held) {
        held = std::make_shared<framework::MappedVector<T>>();
    } else if (held.use_count() > 1) {
        auto copy = std::make_shared<framework::MappedVector<T>>();
        reserveFilled(*copy, held->capacity());
        copy->assign(held->begin(), held->end());
        held = std::move(copy);
    } else {
        // The last other holder, maybe on another thread, is done reading it.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    return *held;
}

} // namespace

int compareByCharacterCode(QStringView a, QStringView b) {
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

SortedList::Entries& SortedList::ownList() {
    return own(entries_);
}

SortedList::Text& SortedList::ownChars() {
    return own(chars_);
}

SortedList::Span SortedList::store(QStringView text) {
    Text& chars = ownChars();
    const std::size_t start = chars.size();
    if (text.size() > static_cast<qsizetype>(UINT32_MAX - start)) {
        throw std::bad_alloc(); // more than the places can count
    }
    chars.insert(chars.end(), text.utf16(), text.utf16() + text.size());
    return {static_cast<quint32>(start), static_cast<quint32>(text.size())};
}

void SortedList::compact() {
    std::size_t live = 0;
    for (const Entry& e : list()) {
        live += e.word.size + e.clue.size;
    }
    if (live == chars().size()) {
        return;
    }
    Entries& theList = ownList();
    const std::shared_ptr<const Text> old = std::exchange(chars_, std::make_shared<Text>());
    Text& chars = *chars_;
    reserveFilled(chars, live);
    const auto move = [&](Span& span) {
        const auto start = static_cast<quint32>(chars.size());
        chars.insert(chars.end(), old->data() + span.start, old->data() + span.start + span.size);
        span.start = start;
    };
    for (Entry& e : theList) {
        move(e.word);
        move(e.clue);
    }
}

void SortedList::Empty() {
    entries_.reset();
    marks_ = {};
    if (!theListL || theListL->empty()) {
        chars_.reset();
    }
}

void SortedList::Add(QStringView word, QStringView clue) {
    // A text held here would move as the storage grows: copied first.
    const auto held = [this](QStringView t) {
        const std::less<const char16_t*> before;
        return !t.isEmpty() && !before(t.utf16(), chars().data()) &&
               before(t.utf16(), chars().data() + chars().size());
    };
    if (held(word) || held(clue)) {
        Add(word.toString(), clue.toString());
        return;
    }
    Entry e;
    e.word = store(word);
    e.clue = store(clue);
    ownList().push_back(e);
    if (!marks_.empty()) {
        marks_.emplace_back();
    }
}

void SortedList::reserve(qsizetype entries, qsizetype chars) {
    Entries& theList = ownList();
    reserveFilled(theList,
                  theList.size() + static_cast<std::size_t>(std::max<qsizetype>(entries, 0)));
    if (chars > 0) {
        Text& text = ownChars();
        reserveFilled(text, text.size() + static_cast<std::size_t>(chars));
    }
}

void SortedList::repeatFirst(const SortedList& other, int n) {
    n = std::clamp(n, 0, other.GetNumber());
    if (!list().empty()) {
        for (int i = 0; i < n; ++i) {
            Add(other.wordView(i), other.clueView(i));
        }
        return;
    }
    marks_ = {};
    theListL.reset(); // it would read the texts it was made for
    chars_ = other.chars_;
    if (n == other.GetNumber()) {
        entries_ = other.entries_;
        return;
    }
    entries_.reset();
    Entries& theList = ownList();
    reserveFilled(theList, static_cast<std::size_t>(n));
    theList.assign(other.list().begin(), other.list().begin() + n);
}

QString SortedList::GetWord(int i) const {
    return text(entry(i).word).toString();
}

QStringView SortedList::wordView(int i) const {
    return text(entry(i).word);
}

QStringView SortedList::clueView(int i) const {
    return text(entry(i).clue);
}

void SortedList::CleanAlpha() {
    CleanAlpha(std::stop_token());
}

bool SortedList::CleanAlpha(const std::stop_token& stop) {
    theListL.reset();
    struct Stopped {};
    std::uint32_t untilCheck = kEntriesPerStopCheck;
    const auto check = [&] {
        if (--untilCheck == 0) {
            untilCheck = kEntriesPerStopCheck;
            if (stop.stop_requested()) {
                // Unwinds out of the sort, which leaves every entry whole but in no order.
                throw Stopped{};
            }
        }
    };
    try {
        if (stop.stop_requested()) {
            throw Stopped{};
        }
        // A word's length in characters, for the longest-first view.
        const auto lengthOf = [this](std::size_t i) {
            const QStringView word = text(list()[i].word);
            const auto lowSurrogates =
                std::count_if(word.begin(), word.end(), [](QChar c) { return c.isLowSurrogate(); });
            return static_cast<std::size_t>(word.size() - lowSurrogates);
        };
        // A list read from a document is in order already: one look at each neighbour tells,
        // and then nothing moves.
        for (std::size_t i = 1; i < list().size(); ++i) {
            check();
            if (compareByCharacterCode(text(list()[i - 1].word), text(list()[i].word)) > 0) {
                sortEntries(check);
                break;
            }
        }
        // The texts in alphabetical order, without what earlier changes left behind.
        compact();
        // Counted out by length, longest first, in alphabetical order within a length:
        // saved documents pair placements with positions in this view.
        // firstOf[n]: where the words of n characters begin.
        std::vector<std::size_t> firstOf;
        const Entries& theList = list(); // no more changes
        for (std::size_t i = 0; i < theList.size(); ++i) {
            const std::size_t length = lengthOf(i);
            if (length >= firstOf.size()) {
                firstOf.resize(length + 1, 0);
            }
            ++firstOf[length];
        }
        std::size_t at = 0;
        for (std::size_t n = firstOf.size(); n-- > 0;) {
            at += std::exchange(firstOf[n], at);
        }
        auto longestFirst = std::make_shared<framework::MappedVector<Span>>();
        reserveFilled(*longestFirst, theList.size());
        longestFirst->resize(theList.size());
        for (std::size_t i = 0; i < theList.size(); ++i) {
            (*longestFirst)[firstOf[lengthOf(i)]++] = theList[i].word;
        }
        theListL = std::move(longestFirst);
    } catch (const Stopped&) {
        entries_.reset();
        marks_ = {};
        theListL.reset();
        chars_.reset();
        return false;
    }
    return true;
}

template <typename Check> void SortedList::sortEntries(const Check& check) {
    Entries& theList = ownList();
    // Sorted as small records led by the first four units of the word in code-point order:
    // most comparisons end there without reaching the texts.
    struct Sortable {
        std::uint64_t prefix;
        quint32 entry;
    };
    framework::MappedVector<Sortable> order;
    reserveFilled(order, theList.size());
    for (std::size_t i = 0; i < theList.size(); ++i) {
        check();
        const QStringView word = text(theList[i].word);
        std::uint64_t prefix = 0;
        for (qsizetype k = 0; k < 4; ++k) {
            // A word shorter than four units is padded with the lowest unit: it stays before
            // the longer words it begins.
            prefix = (prefix << 16) | (k < word.size() ? codePointOrderKey(word[k].unicode()) : 0u);
        }
        order.push_back({prefix, static_cast<quint32>(i)});
    }
    // Ties broken by position: the order of a stable sort, without its buffer.
    std::sort(order.begin(), order.end(), [&](const Sortable& a, const Sortable& b) {
        check();
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        const int byText =
            compareByCharacterCode(text(theList[a.entry].word), text(theList[b.entry].word));
        return byText != 0 ? byText < 0 : a.entry < b.entry;
    });
    // The entries into their places in place, cycle by cycle: no second list of them.
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].entry == i) {
            continue;
        }
        const Entry first = theList[i];
        const Mark firstMark = mark(i);
        std::size_t to = i;
        for (;;) {
            const std::size_t from = order[to].entry;
            order[to].entry = static_cast<quint32>(to); // placed
            if (from == i) {
                theList[to] = first;
                if (!marks_.empty()) {
                    marks_[to] = firstMark;
                }
                break;
            }
            theList[to] = theList[from];
            if (!marks_.empty()) {
                marks_[to] = marks_[from];
            }
            to = from;
        }
    }
}

void SortedList::DelWord(int i) {
    if (i < 0 || i >= GetNumber()) {
        throw framework::OutOfBoundsException(
            QStringLiteral("No item at index %1 of %2").arg(i).arg(GetNumber()));
    }
    Entries& theList = ownList();
    theList.erase(theList.begin() + i);
    if (!marks_.empty()) {
        marks_.erase(marks_.begin() + i);
    }
}

QString SortedList::GetWordL(int i) const {
    return wordViewL(i).toString();
}

QStringView SortedList::wordViewL(int i) const {
    if (i < 0 || !theListL || static_cast<std::size_t>(i) >= theListL->size()) {
        throw framework::NilObjectException(
            QStringLiteral("No entry %1 in the longest-first word list").arg(i));
    }
    return text((*theListL)[static_cast<std::size_t>(i)]);
}

void SortedList::DelWord(const QString& key) {
    const int i = indexOfKey(key);
    if (i >= 0) {
        DelWord(i);
    }
}

void SortedList::removeKeys(std::span<const QString> keys) {
    if (keys.empty() || list().empty()) {
        return;
    }
    Entries& theList = ownList();
    const std::size_t n = theList.size();
    std::vector<char> taken(n, 0);
    EntriesBy<std::u16string_view> byWord(n, [this, &theList](std::size_t i) {
        const QStringView w = text(theList[i].word);
        return std::u16string_view(w.utf16(), static_cast<std::size_t>(w.size()));
    });
    // The words as filed: made only once some key names no word exactly.
    std::u32string folded;
    std::vector<std::size_t> foldedEnd;
    std::optional<EntriesBy<std::u32string_view>> byFiled;
    std::u32string key;
    for (const QString& k : keys) {
        const QStringView shown(k);
        if (byWord.take(std::u16string_view(shown.utf16(), static_cast<std::size_t>(shown.size())),
                        taken) >= 0) {
            continue;
        }
        if (!byFiled) {
            foldedEnd.reserve(n);
            for (const Entry& e : theList) {
                appendFolded(text(e.word), true, folded);
                foldedEnd.push_back(folded.size());
            }
            byFiled.emplace(n, [&](std::size_t i) {
                const std::size_t from = i == 0 ? 0 : foldedEnd[i - 1];
                return std::u32string_view(folded).substr(from, foldedEnd[i] - from);
            });
        }
        key.clear();
        appendFolded(k, false, key);
        byFiled->take(key, taken);
    }
    // The entries left, in their order; their texts stay where they are until CleanAlpha.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (taken[i]) {
            continue;
        }
        theList[kept] = theList[i];
        if (!marks_.empty()) {
            marks_[kept] = marks_[i];
        }
        ++kept;
    }
    theList.resize(kept);
    if (!marks_.empty()) {
        marks_.resize(kept);
    }
}

QString SortedList::GetClue(int i) const {
    return text(entry(i).clue).toString();
}

void SortedList::AddClue(int i, const QString& clue) {
    Entry& e = entry(i);
    if (text(e.clue) != clue) {
        e.clue = store(clue);
    }
}

void SortedList::MarkWord(const QString& key, int x, int y, int dir) {
    const std::size_t i = indexOf(key);
    if (marks_.empty()) {
        marks_.resize(list().size());
    }
    marks_[i] = {x, y, dir, true};
}

bool SortedList::IsWordMarked(const QString& key) const {
    return mark(indexOf(key)).found;
}

bool SortedList::IsWordMarked(int i) const {
    return i >= 0 && i < GetNumber() && mark(static_cast<std::size_t>(i)).found;
}

void SortedList::GetCoords(int i, int& x, int& y, int& dir) const {
    entry(i); // there must be one
    const Mark m = mark(static_cast<std::size_t>(i));
    x = m.x;
    y = m.y;
    dir = m.dir;
}

int SortedList::indexOfKey(const QString& key) const {
    const Entries& theList = list();
    // The exact word first: in mixed case "Cat" and "cat" share one key, and the word the
    // user picked must be the one removed or marked.
    for (std::size_t i = 0; i < theList.size(); ++i) {
        if (text(theList[i].word) == key) {
            return static_cast<int>(i);
        }
    }
    // Then the first entry filed under the key: its word in lower case matches it.
    for (std::size_t i = 0; i < theList.size(); ++i) {
        if (keyMatchesLowercase(text(theList[i].word), key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool operator==(const SortedList& a, const SortedList& b) {
    const auto longest = [](const SortedList& l) { return l.longestFirst(); };
    const SharedWords la = longest(a);
    const SharedWords lb = longest(b);
    if (a.list().size() != b.list().size() || la.size() != lb.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.list().size(); ++i) {
        const SortedList::Entry& ea = a.list()[i];
        const SortedList::Entry& eb = b.list()[i];
        const SortedList::Mark ma = a.mark(i);
        const SortedList::Mark mb = b.mark(i);
        if (a.text(ea.word) != b.text(eb.word) || a.text(ea.clue) != b.text(eb.clue) ||
            ma.found != mb.found || ma.x != mb.x || ma.y != mb.y || ma.dir != mb.dir) {
            return false;
        }
    }
    for (std::size_t i = 0; i < la.size(); ++i) {
        if (la.at(i) != lb.at(i)) {
            return false;
        }
    }
    return true;
}

const SortedList::Entry& SortedList::entry(int i) const {
    if (i < 0 || i >= GetNumber()) {
        throw framework::NilObjectException(QStringLiteral("No entry %1 in the word list").arg(i));
    }
    return list()[static_cast<std::size_t>(i)];
}

SortedList::Entry& SortedList::entry(int i) {
    std::as_const(*this).entry(i); // there must be one
    return ownList()[static_cast<std::size_t>(i)];
}

std::size_t SortedList::indexOf(const QString& key) const {
    const int i = indexOfKey(key);
    if (i < 0) {
        throw framework::NilObjectException(
            QStringLiteral("No entry \"%1\" in the word list").arg(key));
    }
    return static_cast<std::size_t>(i);
}

SortedList::Mark SortedList::mark(std::size_t i) const {
    return marks_.empty() ? Mark{} : marks_[i];
}
