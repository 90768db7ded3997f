#include "SearchMemory.h"

#include <mutex>
#include <utility>

namespace {

// The blocks kept for the next puzzle.
class Kept {
public:
    std::unique_ptr<SearchMemory> take() {
        const std::lock_guard lock(mutex_);
        return std::move(memory_);
    }

    void keep(std::unique_ptr<SearchMemory> memory) {
        std::unique_ptr<SearchMemory> older;
        {
            const std::lock_guard lock(mutex_);
            older = std::exchange(memory_, std::move(memory));
        }
        // Freed outside the lock.
    }

private:
    std::mutex mutex_;
    std::unique_ptr<SearchMemory> memory_;
};

// Shared with every block handed out, so blocks let go at the very end still have somewhere
// to go.
std::shared_ptr<Kept> kept() {
    static const std::shared_ptr<Kept> instance = std::make_shared<Kept>();
    return instance;
}

} // namespace

std::shared_ptr<SearchMemory> SearchMemory::take() {
    std::shared_ptr<Kept> to = kept();
    std::unique_ptr<SearchMemory> memory = to->take();
    if (!memory) {
        memory = std::make_unique<SearchMemory>();
    }
    // The deleter also runs when making the shared pointer fails.
    return {memory.release(),
            [to](SearchMemory* given) { to->keep(std::unique_ptr<SearchMemory>(given)); }};
}

int* SearchMemory::orders(std::size_t n) {
    if (n > ordersSize_) {
        orders_.reset();
        ordersSize_ = 0;
        orders_ = std::make_unique_for_overwrite<int[]>(n);
        ordersSize_ = n;
    }
    return orders_.get();
}
