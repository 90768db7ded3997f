#pragma once

#include "puzzle/PuzzleTypes.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The first and last start cell on one axis from which `length` letters stay inside the grid.
struct AxisRange {
    int lo;
    int hi;
};

inline AxisRange startRange(int size, int step, int length) {
    const int span = length > 1 ? length - 1 : 0;
    if (step > 0) {
        return {0, size - 1 - span};
    }
    if (step < 0) {
        return {span, size - 1};
    }
    return {0, size - 1};
}

// For every word not yet laid, one place where it still fits the grid: its direction allowed,
// every cell inside the grid and either empty or holding the word's letter. Words only write
// letters into empty cells, and a letter written can only take places away; so once a later
// word has no place left, nothing the search could lay after the current words helps.
//
// Each word keeps one place, and each cell lists the kept places that cross it. Only the cells
// a word newly fills are looked at, and only the kept places they spoil are sought again, from
// just after the spoiled one round to it. Taking a word out needs nothing: emptying cells
// spoils no place, and each kept place of a word after it was sound before it was laid.
class Lookahead {
public:
    // Sets up a search over the grid as it stands: a first place for each of the words
    // from..end. False when the search was killed meanwhile.
    bool start(const char32_t* grid, int width, int height,
               const std::array<bool, kDirectionCount>& directions, const char32_t* letters,
               std::span<const WordSpan> words, int from, const std::atomic<bool>& killed);

    // Word `by` has written letter into the empty cell at index cell (row-major). Seeks new
    // places for the words after `by` whose places it spoils, until one has none; the rest are
    // then left as they are, which is sound only because `by` is taken out next. A kill heard
    // meanwhile ends the seeking.
    void filled(std::size_t cell, char32_t letter, int by);
    // After all of word `by`'s new letters: whether every word after it still has a place.
    bool settle(int by);

    // The bytes its tables take.
    std::size_t bytes() const;

private:
    struct Node {
        int prev = -1;
        int next = -1;
        int word = 0;
        int cell = 0;
    };
    struct Place {
        int direction = -1; // -1: none
        int cell = 0;       // start cell
    };

    // The first place of word j in direction d from the start cell (row, column) up to, not
    // including, (endRow, endColumn), row by row. -1 for none, -2 when killed.
    std::ptrdiff_t scan(int j, int d, int row, int column, int endRow, int endColumn);
    // The start cells of word j's places in direction d; false when it has none there.
    bool starts(int j, int d, AxisRange& columns, AxisRange& rows) const;
    bool seekFirst(int j);
    bool seekNext(int j);
    // Seeks a place for word j round all its places from (direction, start cell) on, that one
    // included or not; links it in place of the kept one. False for none, or a kill.
    bool seek(int j, int direction, int cell, bool including);
    void link(int j, int direction, int cell);
    void unlink(int j);

    const char32_t* grid_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::array<bool, kDirectionCount> directions_{};
    const char32_t* letters_ = nullptr;
    std::span<const WordSpan> words_;
    const std::atomic<bool>* killed_ = nullptr;
    bool interrupted_ = false;
    std::uint32_t work_ = 0;

    std::vector<Node> nodes_; // one per letter, same index as the letter block
    std::vector<int> head_;   // per cell, the first node crossing it
    std::vector<Place> kept_; // per word
    int lastHomeless_ = -1;   // the last word without a place from the start
    int stuck_ = -1;          // a later word found without a place during this lay
};
