#pragma once

#include "framework/MappedBlocks.h"
#include "framework/Random.h"
#include "puzzle/CoShuffle.h"
#include "puzzle/Completion.h"
#include "puzzle/Lookahead.h"
#include "puzzle/PopLetter.h"
#include "puzzle/PuzzleTypes.h"
#include "puzzle/StackLetter.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SearchMemoryPool;

// The large blocks a puzzle works in: its two grids, its word tables, every word's search order
// and stack records, and the pruning's and the completion checks' tables. A puzzle takes the
// blocks of the last puzzle let go into its pool and hands its own back there when it goes, so
// the puzzles of a run or a window work in memory already in hand instead of having it faulted
// in afresh for each.
class SearchMemory {
public:
    // The most the process's own pool keeps while it waits for the next puzzle. A 400 x 400
    // puzzle of a few hundred words fits; the 40 MB of orders of one with thousands do not.
    static constexpr std::size_t kKeptCap = std::size_t{4} << 20;

    // Blocks kept in the process's own pool (capped at kKeptCap), or new ones: for puzzles
    // made outside a window.
    static std::shared_ptr<SearchMemory> take();
    // Blocks kept in pool, or new ones. They go back there when the last owner lets go of
    // them, from any thread.
    static std::shared_ptr<SearchMemory> take(const std::shared_ptr<SearchMemoryPool>& pool);
    // The bytes the process's own pool keeps now for the next puzzle.
    static std::size_t keptBytes();

    // Room for n orders, their contents undefined. Throws std::bad_alloc.
    int* orders(std::size_t n);
    // The bytes all the blocks take.
    std::size_t bytes() const;
    // Frees blocks, largest first, until they take at most cap bytes. Answers whether any went.
    bool shed(std::size_t cap);

    // A puzzle's grids and word tables: it moves them out when it is made and back, emptied,
    // when it goes.
    std::vector<char32_t> grid;
    std::vector<char32_t> dgrid;
    std::vector<QString> wordList;
    std::vector<char32_t> letters;
    std::vector<WordSpan> words;
    framework::MappedVector<StackLetter> stacks;
    std::vector<CoShuffle> shuffles;
    std::vector<int> orderWords;
    std::vector<framework::detail::Xoshiro256> orderDraws;
    std::vector<std::array<int, 3>> resume;
    framework::MappedString32 fill;

    std::vector<PopLetter> records;
    Lookahead lookahead;
    Completion completion;

private:
    std::unique_ptr<int[]> orders_;
    std::size_t ordersSize_ = 0;
};

// Where the blocks of the puzzles let go wait for the next puzzle taken from it: those of one
// puzzle, the last let go, and of those at most the pool's cap; what is over goes back to the
// system. The process has one, capped, for puzzles made anywhere. A document window holds one
// of its own without a cap, so that one Create after another works in the memory the last
// took, and lets go of it when it closes: the pool and what it keeps go once the window and
// its last puzzle have.
class SearchMemoryPool {
public:
    static constexpr std::size_t kNoCap = SIZE_MAX;

    explicit SearchMemoryPool(std::size_t cap) : cap_(cap) {}

    // The bytes kept now for the next puzzle.
    std::size_t bytes() const;

private:
    friend class SearchMemory;

    std::unique_ptr<SearchMemory> take();
    void keep(std::unique_ptr<SearchMemory> memory);

    const std::size_t cap_;
    mutable std::mutex mutex_;
    std::unique_ptr<SearchMemory> memory_;
};
