#include "StackLetter.h"

#include "framework/Errors.h"

#include <QString>

#include <algorithm>

StackLetter::StackLetter(int n) : capacity_(std::max(n, 0) + 1) {}

StackLetter::StackLetter(int n, std::span<PopLetter> room)
    : room_(room.first(std::min(room.size(), static_cast<std::size_t>(std::max(n, 0)) + 1))),
      capacity_(std::max(n, 0) + 1) {}

void StackLetter::throwFull() {
    throw framework::OutOfBoundsException(QStringLiteral("StackLetter.push on a full stack"));
}

void StackLetter::growRoom() {
    const std::size_t wanted = std::max<std::size_t>(room_.size() * 2, 4);
    room_.grow(std::min(wanted, static_cast<std::size_t>(capacity_)),
               static_cast<std::size_t>(top_));
}

const PopLetter& StackLetter::at(int k) const {
    if (k < 0 || k >= top_) {
        throw framework::OutOfBoundsException(QStringLiteral("StackLetter.at"));
    }
    return room_.data()[k];
}
