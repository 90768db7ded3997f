/*
 * Lends a puzzle's working blocks from a pool and takes them back when the last shared owner lets
 * go. Take empties the pool's one slot or makes fresh memory, and the shared pointer's deleter
 * passes the memory to keep. Keep sheds the largest blocks down to the pool's cap, gives freed
 * memory back to the system if any went, and then swaps the memory into the slot under the mutex.
 * The process pool is made once, with the kept cap.
 */
#include "SearchMemory.h"

#include "framework/Memory.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

template <typename T, typename Allocator>
std::size_t capacityBytes(const std::vector<T, Allocator>& v) {
    // Capacity rather than size, since the whole allocated block is what stays held.
    return v.capacity() * sizeof(T);
}

// Frees the vector's block (clearing it would keep the block).
template <typename T, typename Allocator> void freeAll(std::vector<T, Allocator>& v) {
    std::vector<T, Allocator>().swap(v);
}

// The process's own pool, shared with every block handed out from it, so blocks let go at the
// very end still have somewhere to go.
const std::shared_ptr<SearchMemoryPool>& processPool() {
    static const std::shared_ptr<SearchMemoryPool> instance =
        std::make_shared<SearchMemoryPool>(SearchMemory::kKeptCap);
    return instance;
}

} // namespace

std::unique_ptr<SearchMemory> SearchMemoryPool::take() {
    const std::lock_guard lock(mutex_);
    // Leaves the slot empty, so two puzzles taking at once never share one memory.
    return std::move(memory_);
}

void SearchMemoryPool::keep(std::unique_ptr<SearchMemory> memory) {
    // The memory is this thread's alone until it is kept.
    if (memory->shed(cap_)) {
        // The allocator keeps freed blocks that lie below others in its heap, and those are
        // what a large puzzle leaves.
        framework::giveBackFreeMemory();
    }
    std::unique_ptr<SearchMemory> older;
    {
        const std::lock_guard lock(mutex_);
        // The slot holds one memory at a time: the newer replaces the one held before, which older
        // destroys when it leaves scope.
        older = std::exchange(memory_, std::move(memory));
    }
    // Freed outside the lock.
}

std::size_t SearchMemoryPool::bytes() const {
    const std::lock_guard lock(mutex_);
    // 0 while the slot is empty, as when a puzzle holds the memory.
    return memory_ ? memory_->bytes() : 0;
}

std::shared_ptr<SearchMemory> SearchMemory::take() {
    return take(processPool());
}

std::shared_ptr<SearchMemory> SearchMemory::take(const std::shared_ptr<SearchMemoryPool>& pool) {
    std::unique_ptr<SearchMemory> memory = pool->take();
    // An empty slot means nothing was kept yet or another puzzle has it.
    if (!memory) {
        memory = std::make_unique<SearchMemory>();
    }
    // The deleter also runs when making the shared pointer fails.
    return {memory.release(),
            [pool](SearchMemory* given) { pool->keep(std::unique_ptr<SearchMemory>(given)); }};
}

std::size_t SearchMemory::keptBytes() {
    return processPool()->bytes();
}

int* SearchMemory::orders(std::size_t n) {
    // Grows only: a smaller request reuses the larger block. The old block goes and the size is
    // zeroed before allocating, so a throw leaves no block and no stale size.
    if (n > ordersSize_) {
        orders_.reset();
        ordersSize_ = 0;
        orders_ = std::make_unique_for_overwrite<int[]>(n);
        ordersSize_ = n;
    }
    return orders_.get();
}

std::size_t SearchMemory::bytes() const {
    // The orders count is ordersSize_, the largest count allocated, which can exceed the last one
    // asked for.
    return capacityBytes(grid) + capacityBytes(dgrid) + capacityBytes(wordList) +
           capacityBytes(letters) + capacityBytes(words) + capacityBytes(stacks) +
           capacityBytes(shuffles) + capacityBytes(orderWords) + capacityBytes(orderDraws) +
           capacityBytes(resume) + fill.capacity() * sizeof(char32_t) + capacityBytes(records) +
           ordersSize_ * sizeof(int) + lookahead.bytes() + completion.bytes();
}

bool SearchMemory::shed(std::size_t cap) {
    struct Block {
        std::size_t bytes;
        void (*free)(SearchMemory&);
    };
    // Each block's size is read before any is freed, paired with the function that releases it.
    std::array<Block, 15> blocks{{
        {capacityBytes(grid), [](SearchMemory& m) { freeAll(m.grid); }},
        {capacityBytes(dgrid), [](SearchMemory& m) { freeAll(m.dgrid); }},
        {capacityBytes(wordList), [](SearchMemory& m) { freeAll(m.wordList); }},
        {capacityBytes(letters), [](SearchMemory& m) { freeAll(m.letters); }},
        {capacityBytes(words), [](SearchMemory& m) { freeAll(m.words); }},
        {capacityBytes(stacks), [](SearchMemory& m) { freeAll(m.stacks); }},
        {capacityBytes(shuffles), [](SearchMemory& m) { freeAll(m.shuffles); }},
        {capacityBytes(orderWords), [](SearchMemory& m) { freeAll(m.orderWords); }},
        {capacityBytes(orderDraws), [](SearchMemory& m) { freeAll(m.orderDraws); }},
        {capacityBytes(resume), [](SearchMemory& m) { freeAll(m.resume); }},
        {fill.capacity() * sizeof(char32_t),
         [](SearchMemory& m) { framework::MappedString32().swap(m.fill); }},
        {capacityBytes(records), [](SearchMemory& m) { freeAll(m.records); }},
        {ordersSize_ * sizeof(int),
         [](SearchMemory& m) {
             m.orders_.reset();
             m.ordersSize_ = 0;
         }},
        {lookahead.bytes(), [](SearchMemory& m) { m.lookahead = Lookahead(); }},
        {completion.bytes(), [](SearchMemory& m) { m.completion = Completion(); }},
    }};
    // Stable, so blocks of equal size are freed in the order listed.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block& a, const Block& b) { return a.bytes > b.bytes; });
    std::size_t total = 0;
    for (const Block& b : blocks) {
        total += b.bytes;
    }
    bool freed = false;
    for (const Block& b : blocks) {
        // With blocks of 10, 3 and 1 MB against a 4 MB cap, the total of 14 drops to 4 after the
        // 10 MB block goes, which fits, so the rest stay.
        if (total <= cap) {
            break;
        }
        b.free(*this);
        total -= b.bytes;
        freed = true;
    }
    return freed;
}
