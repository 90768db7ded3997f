#include "StackLetter.h"

#include "framework/Errors.h"

#include <QString>

#include <algorithm>

StackLetter::StackLetter(int n) : store_(static_cast<std::size_t>(std::max(n, 0)) + 1) {}

void StackLetter::throwFull() {
    throw framework::OutOfBoundsException(QStringLiteral("StackLetter.push on a full stack"));
}

const PopLetter& StackLetter::at(int k) const {
    if (k < 0 || k >= top_) {
        throw framework::OutOfBoundsException(QStringLiteral("StackLetter.at"));
    }
    return store_[static_cast<std::size_t>(k)];
}
