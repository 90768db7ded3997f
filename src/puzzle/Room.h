#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

// Storage for the elements of one small object: either lent by an owner that keeps it alive
// for the object's life (a puzzle's one block for the records or orders of all its words), or
// the object's own heap block. A copy always gets its own block, so lent storage is never
// shared between two objects.
template <typename T> class Room {
public:
    Room() = default;
    explicit Room(std::size_t n) : own_(n), data_(own_.data()), size_(n) {}
    explicit Room(std::span<T> lent) : data_(lent.data()), size_(lent.size()) {}

    Room(const Room& other)
        : own_(other.data_, other.data_ + other.size_), data_(own_.data()), size_(other.size_) {}
    Room& operator=(const Room& other) {
        if (this != &other) {
            std::vector<T> copy(other.data_, other.data_ + other.size_);
            own_.swap(copy);
            data_ = own_.data();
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
        std::vector<T> more(n);
        std::copy(data_, data_ + std::min({keep, size_, n}), more.begin());
        own_.swap(more);
        data_ = own_.data();
        size_ = n;
    }

private:
    std::vector<T> own_;
    T* data_ = nullptr;
    std::size_t size_ = 0;
};
