#pragma once

#include "puzzle/PopLetter.h"
#include "puzzle/Room.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The placement records of one word, first letter at the bottom. The capacity is fixed when
// the stack is made and never grows; the storage behind it need not be taken up front. A
// puzzle lends each word's stack room for exactly its letters out of one block, so the search
// never allocates while it lays words.
class StackLetter : private Room<PopLetter> {
public:
    // The most records a stack can hold (its counts are 16 bits); a larger capacity is refused
    // with framework::OutOfBoundsException when the stack is made.
    static constexpr int kMaxCapacity = UINT16_MAX;

    // Capacity n + 1 records, storage taken as records arrive.
    explicit StackLetter(int n = 0);
    // Capacity n + 1 records, the first room.size() of them in room, which the maker keeps
    // alive for the stack's life.
    StackLetter(int n, std::span<PopLetter> room);

    bool isEmpty() const { return top_ == 0; }

    // Out of bounds (framework::OutOfBoundsException) when the stack is full.
    void push(const PopLetter& record) {
        if (top_ >= capacity_) {
            throwFull();
        }
        if (std::size_t{top_} >= Room::size()) {
            growRoom();
        }
        data()[top_++] = record;
    }

    // None when empty. The slot keeps its record until a later push overwrites it.
    std::optional<PopLetter> pop() {
        if (top_ == 0) {
            return std::nullopt;
        }
        return data()[--top_];
    }

    // The bottom record: the word's start cell and direction. None when empty.
    std::optional<PopLetter> first() const {
        if (top_ == 0) {
            return std::nullopt;
        }
        return data()[0];
    }

    // Number of records held, and record k from the bottom (0 <= k < size()).
    int size() const { return top_; }
    const PopLetter& at(int k) const;
    int capacity() const { return capacity_; }

private:
    [[noreturn]] static void throwFull();
    void growRoom();

    // Within the room's own object: a read document holds a stack per word. A word is at
    // most a grid's width and height long.
    std::uint16_t capacity_ = 1;
    std::uint16_t top_ = 0;
};

static_assert(sizeof(StackLetter) <= 24, "a stack per word: its size counts");
