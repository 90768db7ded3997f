#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Large arrays whose memory is mapped from the system for each of them alone and unmapped when
// it is let go, so the system has it back whole at once, whichever thread made it and whichever
// frees it. The allocator keeps what a thread frees in that thread's own pools, where memory
// made by a worker stays after a window has closed.
namespace framework {

// Blocks from this size up are mapped; smaller ones come from the allocator.
inline constexpr std::size_t kMappedBlockBytes = std::size_t{1} << 20;

// A fresh mapping of at least bytes, its pages not backed yet; throws std::bad_alloc.
void* mapBlock(std::size_t bytes);
// Gives back a mapping mapBlock made for the same bytes.
void unmapBlock(void* block, std::size_t bytes) noexcept;

template <typename T> class MappedAllocator {
public:
    using value_type = T;

    MappedAllocator() noexcept = default;
    template <typename U> MappedAllocator(const MappedAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        if (n * sizeof(T) >= kMappedBlockBytes) {
            return static_cast<T*>(mapBlock(n * sizeof(T)));
        }
        return std::allocator<T>().allocate(n);
    }

    void deallocate(T* block, std::size_t n) noexcept {
        if (n * sizeof(T) >= kMappedBlockBytes) {
            unmapBlock(block, n * sizeof(T));
        } else {
            std::allocator<T>().deallocate(block, n);
        }
    }

    template <typename U> bool operator==(const MappedAllocator<U>& /*other*/) const noexcept {
        return true;
    }
};

template <typename T> using MappedVector = std::vector<T, MappedAllocator<T>>;
using MappedString32 =
    std::basic_string<char32_t, std::char_traits<char32_t>, MappedAllocator<char32_t>>;

} // namespace framework
