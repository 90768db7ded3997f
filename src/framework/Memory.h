#pragma once

#include <cstddef>
#include <stop_token>

// Memory tricks, in one place: callers say what they need, and how the system is asked for it
// stays here.
namespace framework {

// Hands the memory the allocator holds free back to the system. Large lists are freed in
// many small pieces that the allocator would otherwise keep for good; call it after letting
// go of one (a window closed, an import's leftovers, a large puzzle's search).
void giveBackFreeMemory();

// Asks the system to back the whole pages of [start, start + bytes) now, a few calls for the
// whole range rather than one fault a page as they are first written; for a large array about
// to be filled. Leaves the contents as they are; does nothing where the system cannot. Works
// in pieces, and stops between two once the stop of this thread's PrefaultStop is asked for:
// the pages left are then backed as they are written.
void prefault(void* start, std::size_t bytes) noexcept;

// While alive, a stop asked for through stop ends prefault on this thread early: work that is
// told to stop does not first wait for the system to back a large array. Nested, any of them
// stops it.
class PrefaultStop {
public:
    explicit PrefaultStop(std::stop_token stop) noexcept;
    ~PrefaultStop();
    PrefaultStop(const PrefaultStop&) = delete;
    PrefaultStop& operator=(const PrefaultStop&) = delete;

    // Whether a stop of this thread's PrefaultStops has been asked for.
    static bool stopped() noexcept;

private:
    std::stop_token stop_;
    const PrefaultStop* outer_;
};

// Memory for a large block written all over soon after it is made (a picture), which the
// system may back with huge pages: past 32 MiB the allocator maps every block afresh, and fresh
// memory is faulted in a page at a time, which at 4 KB a page costs more than filling it. Null
// for a smaller block (the allocator reuses its own memory for that) or when there is no such
// memory: the caller then takes ordinary memory. Freed with freeLargeBlock, which has the form
// of QImage's cleanup function.
void* allocateLargeBlock(std::size_t bytes) noexcept;
void freeLargeBlock(void* block) noexcept;

} // namespace framework
