#pragma once

#include "framework/Errors.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <stop_token>
#include <utility>
#include <vector>

// Orders two items for ObjectCollection::Sort: negative when a comes before b, 0 when
// they are equal, positive when a comes after b.
template <typename T> class IComparer {
public:
    virtual ~IComparer() = default;
    virtual int Compare(const T& a, const T& b) const = 0;
};

// Whether two keys name the same item: equal character by character without regard to
// letter case, so a word shown in upper case still finds the entry filed in lower case.
bool collectionKeysMatch(QStringView a, QStringView b);
// collectionKeysMatch(Lowercase(word), key), without making the lower-case copy.
bool collectionKeyMatchesLowercase(QStringView word, QStringView key);

// An ordered collection of items, each filed under a text key, addressed by 0-based
// index or by key. Keys need not be unique: a key reaches the first matching item in
// the current order. Items are held by value, so copying a collection copies its items.
template <typename T> class ObjectCollection {
public:
    // Appends after the last item.
    void Add(T item, QString key) { slots_.push_back(Slot{std::move(item), std::move(key)}); }

    // The item at index, or nullptr when there is none.
    T* Item(qsizetype index) { return valid(index) ? &slots_[toPos(index)].item : nullptr; }
    const T* Item(qsizetype index) const {
        return valid(index) ? &slots_[toPos(index)].item : nullptr;
    }

    // The first item filed under key, or nullptr when there is none.
    T* Item(const QString& key) {
        const qsizetype i = indexOf(key);
        return i < 0 ? nullptr : &slots_[toPos(i)].item;
    }
    const T* Item(const QString& key) const {
        const qsizetype i = indexOf(key);
        return i < 0 ? nullptr : &slots_[toPos(i)].item;
    }

    // Index of the first item filed under key; -1 when none.
    qsizetype indexOf(const QString& key) const {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (collectionKeysMatch(slots_[i].key, key)) {
                return static_cast<qsizetype>(i);
            }
        }
        return -1;
    }

    // Removes the item at index; later items move down one place.
    void Remove(qsizetype index) {
        if (!valid(index)) {
            throw framework::OutOfBoundsException(
                QStringLiteral("No item at index %1 of %2").arg(index).arg(Count()));
        }
        slots_.erase(slots_.begin() + index);
    }

    // Removes the first item filed under key; answers whether one was there.
    bool Remove(const QString& key) {
        const qsizetype i = indexOf(key);
        if (i < 0) {
            return false;
        }
        Remove(i);
        return true;
    }

    // Removes every item for which pred(item) holds, keeping the order of the rest.
    template <typename Pred> qsizetype RemoveIf(Pred pred) {
        return static_cast<qsizetype>(
            std::erase_if(slots_, [&](const Slot& s) { return pred(s.item); }));
    }

    // Stable: items the comparer finds equal keep their order, so the same items in the
    // same order always sort the same way.
    void Sort(bool ascending, const IComparer<T>& comparer) {
        if (ascending) {
            std::stable_sort(slots_.begin(), slots_.end(), [&](const Slot& a, const Slot& b) {
                return comparer.Compare(a.item, b.item) < 0;
            });
        } else {
            std::stable_sort(slots_.begin(), slots_.end(), [&](const Slot& a, const Slot& b) {
                return comparer.Compare(a.item, b.item) > 0;
            });
        }
    }

    // As Sort, but gives up soon after stop is requested: then answers false and leaves the
    // collection empty (what a sort cut short leaves is no order anyone could use).
    bool Sort(bool ascending, const IComparer<T>& comparer, const std::stop_token& stop) {
        struct Stopped {};
        std::uint32_t untilCheck = kComparisonsPerStopCheck;
        const auto ordered = [&](const Slot& a, const Slot& b) {
            if (--untilCheck == 0) {
                untilCheck = kComparisonsPerStopCheck;
                if (stop.stop_requested()) {
                    // Unwinds out of the sort, which leaves every item whole but in no order.
                    throw Stopped{};
                }
            }
            const int c = comparer.Compare(a.item, b.item);
            return ascending ? c < 0 : c > 0;
        };
        try {
            std::stable_sort(slots_.begin(), slots_.end(), ordered);
        } catch (const Stopped&) {
            slots_.clear();
            return false;
        }
        return true;
    }

    void Clear() { slots_.clear(); }
    qsizetype Count() const { return static_cast<qsizetype>(slots_.size()); }
    void reserve(qsizetype n) {
        slots_.reserve(static_cast<std::size_t>(std::max<qsizetype>(n, 0)));
    }

    // Same items under the same keys, in the same order.
    friend bool operator==(const ObjectCollection&, const ObjectCollection&) = default;

private:
    // A stop is looked at every this many comparisons: well under a millisecond apart.
    static constexpr std::uint32_t kComparisonsPerStopCheck = 4096;

    struct Slot {
        T item;
        QString key;
        friend bool operator==(const Slot&, const Slot&) = default;
    };

    bool valid(qsizetype index) const { return index >= 0 && index < Count(); }
    static std::size_t toPos(qsizetype index) { return static_cast<std::size_t>(index); }

    std::vector<Slot> slots_;
};
