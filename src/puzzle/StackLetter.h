#pragma once

#include "puzzle/PopLetter.h"

#include <optional>
#include <vector>

// The placement records of one word, first letter at the bottom. The room is fixed when the
// stack is made and never grows, so the search never allocates while it lays words.
class StackLetter {
public:
    // Room for n + 1 records.
    explicit StackLetter(int n = 0);

    bool isEmpty() const { return top_ == 0; }

    // Out of bounds (framework::OutOfBoundsException) when the stack is full.
    void push(const PopLetter& record) {
        if (top_ >= static_cast<int>(store_.size())) {
            throwFull();
        }
        store_[static_cast<std::size_t>(top_++)] = record;
    }

    // None when empty. The slot keeps its record until a later push overwrites it.
    std::optional<PopLetter> pop() {
        if (top_ == 0) {
            return std::nullopt;
        }
        return store_[static_cast<std::size_t>(--top_)];
    }

    // The bottom record: the word's start cell and direction. None when empty.
    std::optional<PopLetter> first() const {
        if (top_ == 0) {
            return std::nullopt;
        }
        return store_.front();
    }

    // Number of records held, and record k from the bottom (0 <= k < size()).
    int size() const { return top_; }
    const PopLetter& at(int k) const;
    int capacity() const { return static_cast<int>(store_.size()); }

private:
    [[noreturn]] static void throwFull();

    std::vector<PopLetter> store_;
    int top_ = 0;
};
