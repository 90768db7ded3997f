/*
 * Maps private anonymous read-write memory for each block and unmaps it. A failed mapping throws
 * std::bad_alloc, as an allocator must.
 */
#include "MappedBlocks.h"

#include <sys/mman.h>

namespace framework {

void* mapBlock(std::size_t bytes) {
    void* block =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return block;
}

void unmapBlock(void* block, std::size_t bytes) noexcept {
    ::munmap(block, bytes);
}

} // namespace framework
