#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// Storage for the elements of one small object: either lent by an owner that keeps it alive
// for the object's life (a puzzle's one block for the records or orders of all its words), or
// the object's own heap block. A copy always gets its own block, so lent storage is never
// shared between two objects.
template <typename T> class Room {
public:
    Room() = default;
    explicit Room(std::span<T> lent)
        : data_(lent.data()), size_(static_cast<std::uint32_t>(lent.size())) {}

    Room(const Room& other) : own_(block(other.size_)), data_(own_.get()), size_(other.size_) {
        std::copy(other.data_, other.data_ + other.size_, data_);
    }
    Room& operator=(const Room& other) {
        if (this != &other) {
            std::unique_ptr<T[]> copy = block(other.size_);
            std::copy(other.data_, other.data_ + other.size_, copy.get());
            own_ = std::move(copy);
            data_ = own_.get();
            size_ = other.size_;
        }
        return *this;
    }
    ~Room() = default;

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }

    // Room for n elements, the first `keep` kept, from now on in an own block.
    void grow(std::size_t n, std::size_t keep) {
        std::unique_ptr<T[]> more = block(n);
        std::copy(data_, data_ + std::min({keep, std::size_t{size_}, n}), more.get());
        own_ = std::move(more);
        data_ = own_.get();
        size_ = static_cast<std::uint32_t>(n);
    }

private:
    // n value-initialised elements; none for 0.
    static std::unique_ptr<T[]> block(std::size_t n) {
        return n == 0 ? nullptr : std::make_unique<T[]>(n);
    }

    // A pointer rather than a vector, and a 32-bit size: a read document holds a stack per
    // word, so the object's size counts (a stack keeps its own counts in what is left).
    std::unique_ptr<T[]> own_;
    T* data_ = nullptr;
    std::uint32_t size_ = 0;
};
