/*
 * Indexes every start of a grid word by its first letters so that only likely starts are tried.
 * The constructor numbers the grid's distinct letters densely and stores each cell's number. It
 * then buckets every start by the numbers of its first three letters; the two-letter index is
 * built only when of() first meets a two-letter word. A bucket key is exact while the number of
 * possible letter runs stays within kMaxGroups and a 16-bit hash beyond it, so a bucket may also
 * hold starts of other runs. Empty or oversized grids leave ids_ empty, so covers() is false and
 * nothing is built.
 */
#include "WordStarts.h"

#include "puzzle/Lookahead.h"
#include "puzzle/PuzzleTypes.h"

#include <algorithm>
#include <array>

namespace {

// Beyond this many groups the runs of letters share hashed groups.
constexpr std::size_t kMaxGroups = std::size_t{1} << 18;
// groupOf keeps the top 16 bits of its hash, which matches this count of hashed groups.
constexpr std::size_t kHashedGroups = std::size_t{1} << 16;

} // namespace

WordStarts::WordStarts(const char32_t* grid, int width, int height)
    : width_(width), height_(height), ascii_(128, -1) {
    const std::size_t cells = static_cast<std::size_t>(std::max(width, 0)) *
                              static_cast<std::size_t>(std::max(height, 0));
    // Negative sizes were clamped to 0 above, so they land here too and leave the grid unindexed.
    if (cells == 0 || cells > kMaxCells) {
        return;
    }
    // Number the letters: those below 128 by a table, the others by a sorted list.
    std::array<bool, 128> inGrid{};
    for (std::size_t k = 0; k < cells; ++k) {
        if (grid[k] < 128) {
            inGrid[grid[k]] = true;
        } else {
            others_.push_back(grid[k]);
        }
    }
    std::sort(others_.begin(), others_.end());
    others_.erase(std::unique(others_.begin(), others_.end()), others_.end());
    // Letters below 128 are numbered first in code order, then the others in sorted order. For a
    // grid of A, B and é, that gives A=0, B=1, é=2, so every cell gets a number from 0 to letters_
    // - 1.
    for (std::size_t c = 0; c < 128; ++c) {
        if (inGrid[c]) {
            ascii_[c] = static_cast<std::int32_t>(letters_++);
        }
    }
    letters_ += static_cast<std::uint32_t>(others_.size());
    ids_.resize(cells);
    for (std::size_t k = 0; k < cells; ++k) {
        ids_[k] = static_cast<std::uint32_t>(idOf(grid[k]));
    }
    // Only the three-letter index is built here; two_ keeps reach 0 until of() needs it.
    build(three_, 3);
}

inline std::size_t WordStarts::groupOf(const Index& index, const std::uint32_t* ids) const {
    std::uint64_t key = 0;
    if (!index.hashed) {
        for (int k = 0; k < index.reach; ++k) {
            // The exact key reads the ids as digits in base letters_. With 26 letters and ids 1,
            // 0, 19, the key is 1·676 + 0·26 + 19 = 695. It is always below letters_^reach, which
            // fits the unhashed group count.
            key = key * letters_ + ids[k];
        }
        return static_cast<std::size_t>(key);
    }
    for (int k = 0; k < index.reach; ++k) {
        key = (key ^ ids[k]) * 0x9E3779B97F4A7C15u;
    }
    return static_cast<std::size_t>(key >> 48) & (kHashedGroups - 1);
}

void WordStarts::build(Index& index, int reach) const {
    index.reach = reach;
    std::size_t groups = 1;
    // The group count stops growing as soon as it passes kMaxGroups, so it cannot overflow. With
    // 26 letters and reach 3 it is 17576, so grouping is exact. With 100 letters it passes 2^18
    // and the index uses the 65536 hashed groups.
    for (int k = 0; k < reach && !index.hashed; ++k) {
        groups *= letters_;
        index.hashed = groups > kMaxGroups;
    }
    index.groups = index.hashed ? kHashedGroups : groups;

    // Each start's group, direction by direction; a start whose letters run off the grid has
    // none.
    constexpr std::uint32_t kNone = ~std::uint32_t{0};
    const auto w = static_cast<std::size_t>(width_);
    const auto h = static_cast<std::size_t>(height_);
    // The slot of each start is its start number (column·height + row)·8 + direction, so walking
    // this vector in order walks the starts in scan order. A start outside the ranges startRange
    // gives stays kNone.
    std::vector<std::uint32_t> groupOfStart(w * h * kDirectionCount, kNone);
    const int last = reach - 1;
    for (int d = 0; d < kDirectionCount; ++d) {
        const int dx = kDirX[static_cast<std::size_t>(d)];
        const int dy = kDirY[static_cast<std::size_t>(d)];
        const AxisRange columns = startRange(width_, dx, reach);
        const AxisRange rows = startRange(height_, dy, reach);
        // One step in the direction inside the row-major ids_. With width 10, dx 1 and dy 1, the
        // step is 11 cells.
        const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(dy) * width_ + dx;
        std::array<std::uint32_t, kMaxReach> run{};
        for (int c = columns.lo; c <= columns.hi; ++c) {
            for (int r = rows.lo; r <= rows.hi; ++r) {
                const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(r) * width_ + c;
                for (int k = 0; k <= last; ++k) {
                    run[static_cast<std::size_t>(k)] =
                        ids_[static_cast<std::size_t>(at + k * step)];
                }
                groupOfStart[(static_cast<std::size_t>(c) * h + static_cast<std::size_t>(r)) *
                                 kDirectionCount +
                             static_cast<std::size_t>(d)] =
                    static_cast<std::uint32_t>(groupOf(index, run.data()));
            }
        }
    }
    // Counted, then placed in order: each group fills in scan order.
    index.first.assign(index.groups + 1, 0);
    // Counting sort. With counts 2, 0, 3 for three groups, first becomes 0, 2, 2, 5. Placing the
    // starts in increasing order keeps each group in scan order, which findWords relies on to meet
    // the first occurrence first.
    for (const std::uint32_t g : groupOfStart) {
        if (g != kNone) {
            ++index.first[g + 1];
        }
    }
    for (std::size_t g = 0; g < index.groups; ++g) {
        index.first[g + 1] += index.first[g];
    }
    index.starts.resize(index.first[index.groups]);
    std::vector<std::uint32_t> next(index.first.begin(), index.first.end() - 1);
    for (std::size_t start = 0; start < groupOfStart.size(); ++start) {
        const std::uint32_t g = groupOfStart[start];
        if (g != kNone) {
            index.starts[next[g]++] = static_cast<std::uint32_t>(start);
        }
    }
}

std::int32_t WordStarts::idOf(char32_t code) const {
    if (code < 128) {
        return ascii_[code];
    }
    const auto at = std::lower_bound(others_.begin(), others_.end(), code);
    // A letter absent from the grid has no number, and of() then answers an empty span.
    if (at == others_.end() || *at != code) {
        return -1;
    }
    return static_cast<std::int32_t>(letters_ - others_.size()) +
           static_cast<std::int32_t>(at - others_.begin());
}

std::span<const std::uint32_t> WordStarts::of(std::u32string_view word) {
    if (!covers(word)) {
        return {};
    }
    // Words of three or more letters use the three-letter index. Two-letter words use the
    // two-letter index, built here on first use, which is why of() is not const.
    Index& index = word.size() >= 3 ? three_ : two_;
    if (index.reach == 0) {
        build(index, 2);
    }
    std::array<std::uint32_t, kMaxReach> run{};
    for (int k = 0; k < index.reach; ++k) {
        const std::int32_t id = idOf(word[static_cast<std::size_t>(k)]);
        if (id < 0) {
            return {}; // a letter the grid does not hold
        }
        run[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(id);
    }
    const std::size_t g = groupOf(index, run.data());
    // first[g] and first[g + 1] bound group g's slice of starts. An empty group gives an empty
    // span.
    return std::span(index.starts).subspan(index.first[g], index.first[g + 1] - index.first[g]);
}
