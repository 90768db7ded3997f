#pragma once

#include "puzzle/Lookahead.h"
#include "puzzle/PuzzleRun.h"
#include "puzzle/PuzzleTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Whether the words not yet laid can still all be laid in the grid as it stands, in any places
// at all. It answers by a search of its own that is free to take the words in any order: the one
// with the fewest places first, and after each word laid, every other one must keep a place.
// On a crowded grid that settles in a few steps what the generator's fixed order would spend
// ages finding out. The generator still finds the first placement in its own order; it only
// skips what a check rules out, and needs no check while the way the last one found still
// fits.
//
// It marks, for every place of every word not laid, whether a letter blocks it, and counts each
// word's open places. A letter written closes the open places crossing its cell that want
// another letter, and notes them so that taking the letter out opens exactly those again; a
// word's own places are left alone while it is laid, which is all a search that takes words
// out in the reverse order needs. That is too much to keep for large grids with many words,
// and needless while the generator's own search goes well, so the generator starts it only
// once that search has had to go back many times, and only where the marks and their notes fit
// in a few megabytes.
class Completion {
public:
    enum class Answer { Yes, No, Interrupted };

    // Whether the marks for these words fit the budget.
    static bool affordable(int width, int height, std::span<const WordSpan> words);

    // Marks the places of every word in the grid as it stands, which must hold no word's
    // letters: a generator that has laid words already lays them again through laying() and
    // filled(). The grid is the generator's: a check lays its own letters there and takes them
    // all out again before it answers.
    void start(char32_t* grid, int width, int height,
               const std::array<bool, kDirectionCount>& directions, const char32_t* letters,
               std::span<const WordSpan> words, const RunFlags& flags);

    // The generator lays word i, before writing its new letters with filled().
    void laying(int i);
    void filled(std::size_t cell, char32_t letter) { close(cell, letter); }
    // After word i's letters: whether the words after it can still all be laid. A kill, stop
    // or cancel heard meanwhile interrupts it.
    Answer afterLaying(int i);
    // The generator took word i out, its cells already as they were.
    void takenOut(int i);

    // The bytes its tables take.
    std::size_t bytes() const;

private:
    // The start cells of a word's places in one direction, and the step between its letters.
    struct Starts {
        AxisRange columns{0, -1};
        AxisRange rows{0, -1};
        std::ptrdiff_t step = 0;
    };
    struct Frame {
        int word = 0;
        std::size_t next = 0;    // the next place to try
        std::size_t written = 0; // marks before this word was laid
        std::size_t closed = 0;
    };

    // Whether words from..end can all be laid; on Yes, way_ holds one way.
    Answer check(int from);
    // Marks the places of every word in the grid as it stands.
    void mark();
    // Lists each cell's crossings, when they fit.
    void listCrossings();
    // Calls f(place, wanted letter) for each place of word j that crosses the cell, from the
    // start ranges.
    template <typename F> void eachCrossing(std::size_t j, std::size_t cell, const F& f) const;
    // Closes the open places of words not laid that cross cell and want another letter.
    void close(std::size_t cell, char32_t letter);
    void closePlace(std::size_t j, std::size_t p);
    void reopen(std::size_t closed);
    bool interrupted();
    // Lays word j at place p, writing its letters into empty cells. False (and nothing
    // laid) when that leaves some word in from_..end that is not laid without a place.
    bool lay(int j, std::size_t p);
    void undo(const Frame& to);

    char32_t* grid_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::size_t cells_ = 0;
    std::size_t perWord_ = 0; // places per word: 8 * cells
    std::array<bool, kDirectionCount> directions_{};
    const char32_t* letters_ = nullptr;
    std::span<const WordSpan> words_;
    const RunFlags* flags_ = nullptr;
    std::uint32_t work_ = 0;

    std::vector<Starts> starts_; // per word and direction

    // Per word and place: kOpen, kClosed, or kNever for a place that leaves the grid, runs in a
    // forbidden direction, or is blocked by the locked text or the mask.
    std::unique_ptr<std::uint8_t[]> state_;
    std::size_t stateSize_ = 0;
    // Per cell, the places that may open that cross it and the letter each wants there, word by
    // word (cellFirst_[cell * (words + 1) + j] is word j's first): close() walks just those.
    // Left empty where they would take too much memory; close() then works them out itself.
    struct Crossing {
        std::uint32_t place;
        char32_t wanted;
    };
    std::vector<Crossing> crossings_;
    std::vector<std::uint32_t> cellFirst_;
    std::vector<int> open_;              // per word, its open places
    std::vector<std::uint32_t> closed_;  // places closed since the marks were made, in order,
    std::size_t closedCount_ = 0;        // the first closedCount_ of its room
    std::vector<std::size_t> layClosed_; // per generator word, closedCount_ before it was laid
    std::size_t generatorLaid_ = 0;      // the generator's words 0..generatorLaid_ - 1 are laid
    std::vector<char> laid_;             // per word, by the generator or by the check

    // The check's own search.
    std::vector<Frame> frames_;
    std::vector<std::size_t> written_; // cells the check filled, in order
    std::vector<std::size_t> trying_;  // per word, the place the check has laid it at
    int from_ = 0;                     // the first word of the running check
    bool starved_ = false;             // a word of from_..end not laid lost its last place

    // The way the last successful check found: per word from base_ on, a place; -1 for none.
    std::vector<std::size_t> way_;
    int base_ = -1;
};
