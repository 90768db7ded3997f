#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Every place where a word of two or more letters can start in a grid, grouped by the first
// letters read from it (three, or two for a word of two): a word is then tried only where its
// first letters already lie, which makes finding all the words of a puzzle cost about the grid
// plus what is found.
//
// A start is (column * height + row) * 8 + direction, and each group holds its starts in that
// order: the order in which a scan of the grid by column, row and direction meets them.
class WordStarts {
public:
    // Indexes a row-major grid. Grids of more than kMaxCells are left unindexed (covers() is
    // always false): the index would take too much memory.
    WordStarts(const char32_t* grid, int width, int height);

    static constexpr std::size_t kMaxCells = std::size_t{1} << 21;

    // Whether of() answers for the word: it has two letters or more and the grid is indexed.
    bool covers(std::u32string_view word) const { return !ids_.empty() && word.size() >= 2; }
    // The starts from which the grid reads the word's first letters, in order, and perhaps some
    // others: the caller checks every letter. Only for a word it covers.
    std::span<const std::uint32_t> of(std::u32string_view word);

private:
    static constexpr int kMaxReach = 3;
    // The starts of the words of `reach` letters or more, grouped by their first `reach`.
    struct Index {
        int reach = 0;
        bool hashed = false; // too many letters to give each run its own group
        std::size_t groups = 0;
        std::vector<std::uint32_t> first; // per group, its first start; one more at the end
        std::vector<std::uint32_t> starts;
    };

    void build(Index& index, int reach) const;
    // The letter's number among the grid's letters; none (-1) when it is not in the grid.
    std::int32_t idOf(char32_t code) const;
    std::size_t groupOf(const Index& index, const std::uint32_t* ids) const;

    int width_;
    int height_;
    std::vector<std::int32_t> ascii_; // the numbers of the letters below 128, -1 for none
    std::vector<char32_t> others_;    // the other letters in the grid, sorted
    std::uint32_t letters_ = 0;       // how many different letters the grid holds
    std::vector<std::uint32_t> ids_;  // per cell, row-major, its letter's number
    Index three_;                     // made at once
    Index two_;                       // made for the first word of two letters
};
