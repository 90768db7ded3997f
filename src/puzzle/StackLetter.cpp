/*
 * Turns a requested record count into a 16-bit capacity, refusing counts too large, and grows a
 * stack's room in steps as records arrive, never past that capacity; reads by position are
 * bounds-checked against the records held.
 */
#include "StackLetter.h"

#include "framework/Errors.h"

#include <QString>

#include <algorithm>
#include <cstdint>

namespace {

// Capacity n + 1, which the stack's count must hold.
std::uint16_t capacityFor(int n) {
    // A negative n counts as 0, so every stack holds at least one record; n = 5 gives 6.
    const int capacity = std::max(n, 0) + 1;
    if (capacity > StackLetter::kMaxCapacity) {
        throw framework::OutOfBoundsException(
            QStringLiteral("StackLetter for %1 records: more than a word's letters").arg(n));
    }
    return static_cast<std::uint16_t>(capacity);
}

} // namespace

StackLetter::StackLetter(int n) : capacity_(capacityFor(n)) {}

// A lent room larger than the capacity is cut down to it.
StackLetter::StackLetter(int n, std::span<PopLetter> room)
    : Room(room.first(std::min(room.size(), std::size_t{capacityFor(n)}))),
      capacity_(capacityFor(n)) {}

void StackLetter::throwFull() {
    throw framework::OutOfBoundsException(QStringLiteral("StackLetter.push on a full stack"));
}

void StackLetter::growRoom() {
    // Room doubles, starting at 4 from none, capped at capacity_: with capacity 6, room goes 4,
    // then 6.
    const std::size_t wanted = std::max<std::size_t>(Room::size() * 2, 4);
    grow(std::min(wanted, std::size_t{capacity_}), std::size_t{top_});
}

const PopLetter& StackLetter::at(int k) const {
    if (k < 0 || k >= top_) {
        throw framework::OutOfBoundsException(QStringLiteral("StackLetter.at"));
    }
    return data()[k];
}
