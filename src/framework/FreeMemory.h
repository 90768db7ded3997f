#pragma once

#include <cstddef>

namespace framework {

// Hands the memory the allocator holds free back to the system. Large lists are freed in
// many small pieces that the allocator would otherwise keep for good; call it after letting
// go of one (a window closed, an import's leftovers).
void giveBackFreeMemory();

// Asks the system to back the whole pages of [start, start + bytes) now, in one call, rather
// than one fault at a time as they are first written; for a large array about to be filled.
// Leaves the contents as they are; does nothing where the system cannot.
void prefault(void* start, std::size_t bytes) noexcept;

} // namespace framework
