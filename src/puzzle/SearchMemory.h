#pragma once

#include "puzzle/Completion.h"
#include "puzzle/Lookahead.h"
#include "puzzle/PopLetter.h"

#include <cstddef>
#include <memory>
#include <vector>

// The large blocks a puzzle works in: its two grids, every word's search order and stack
// records, and the pruning's and the completion checks' tables. A puzzle takes the blocks of the
// last puzzle let go and hands its own on when it goes, so the puzzles of a run or a window work
// in memory already in hand instead of having it faulted in afresh for each. Only the blocks of
// one puzzle are kept, the last let go, and of those no more than kKeptCap bytes: what a large
// puzzle leaves beyond that goes back to the system when it goes.
class SearchMemory {
public:
    // The most a set of blocks may hold while it waits for the next puzzle. A 400 x 400 puzzle of
    // a few hundred words fits; the 40 MB of orders of one with thousands do not.
    static constexpr std::size_t kKeptCap = std::size_t{4} << 20;

    // Blocks kept from an earlier puzzle, or new ones. They go back to be kept when the last
    // owner lets go of them, from any thread.
    static std::shared_ptr<SearchMemory> take();
    // The bytes kept now for the next puzzle.
    static std::size_t keptBytes();

    // Room for n orders, their contents undefined. Throws std::bad_alloc.
    int* orders(std::size_t n);
    // The bytes all the blocks take.
    std::size_t bytes() const;
    // Frees blocks, largest first, until they take at most cap bytes. Answers whether any went.
    bool shed(std::size_t cap);

    // A puzzle's grids: it moves them out when it is made and back when it goes.
    std::vector<char32_t> grid;
    std::vector<char32_t> dgrid;
    std::vector<PopLetter> records;
    Lookahead lookahead;
    Completion completion;

private:
    std::unique_ptr<int[]> orders_;
    std::size_t ordersSize_ = 0;
};
