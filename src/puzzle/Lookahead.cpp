/*
 * Keeps one fitting place per word not yet laid and repairs only the places that newly written
 * letters spoil. start() empties the tables and seeks each word's first place, noting the last
 * word that has none; filled() walks the written cell's list of kept-place nodes and seeks again
 * for each later word whose place wants another letter, stopping at the first that finds none;
 * settle() reports that and clears it for the next lay. The grid is only read, and a shared kill
 * flag is polled as places are scanned.
 */
#include "Lookahead.h"

#include <algorithm>

namespace {

// How many places may be looked at between two looks at the kill.
constexpr std::uint32_t kKillCheckMask = 4095;

} // namespace

bool Lookahead::start(const char32_t* grid, int width, int height,
                      const std::array<bool, kDirectionCount>& directions, const char32_t* letters,
                      std::span<const WordSpan> words, int from, const std::atomic<bool>& killed) {
    grid_ = grid;
    width_ = width;
    height_ = height;
    directions_ = directions;
    letters_ = letters;
    words_ = words;
    killed_ = &killed;
    interrupted_ = false;
    work_ = 0;
    lastHomeless_ = -1;
    stuck_ = -1;

    std::size_t letterCount = 0;
    for (const WordSpan& w : words) {
        // The highest letter index any word ends at, so nodes_ can be indexed by letter index
        // directly: words {start 0, length 3} and {start 3, length 4} give 7 nodes.
        letterCount = std::max(letterCount, w.start + static_cast<std::size_t>(w.length));
    }
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    nodes_.assign(letterCount, Node{});
    head_.assign(cells, -1);
    kept_.assign(words.size(), Place{});
    // Every kept_ entry starts with direction -1, so seek() links a word's first place without
    // unlinking anything.
    for (int j = std::max(from, 0); j < static_cast<int>(words.size()); ++j) {
        if (!seekFirst(j)) {
            if (interrupted_) {
                return false;
            }
            // j rises, so this ends as the highest word that had no place; settle() compares it
            // with the word just laid.
            lastHomeless_ = j;
        }
    }
    return true;
}

// Capacity rather than size, since the room stays allocated between puzzles.
std::size_t Lookahead::bytes() const {
    return nodes_.capacity() * sizeof(Node) + head_.capacity() * sizeof(int) +
           kept_.capacity() * sizeof(Place);
}

std::ptrdiff_t Lookahead::scan(int j, int d, int row, int column, int endRow, int endColumn) {
    const WordSpan word = words_[static_cast<std::size_t>(j)];
    const char32_t* letters = letters_ + word.start;
    const int n = word.length;
    const AxisRange columns = startRange(width_, kDirX[static_cast<std::size_t>(d)], n);
    const std::ptrdiff_t step =
        static_cast<std::ptrdiff_t>(kDirY[static_cast<std::size_t>(d)]) * width_ +
        kDirX[static_cast<std::size_t>(d)];
    // Walks start cells row by row up to, not including, (endRow, endColumn); past columns.hi the
    // row advances and c is set to lo - 1 so that ++c lands on lo.
    for (int r = row, c = column; r < endRow || (r == endRow && c < endColumn); ++c) {
        if (c > columns.hi) {
            ++r;
            c = columns.lo - 1;
            continue;
        }
        // The kill flag is read once every 4096 places.
        if ((++work_ & kKillCheckMask) == 0 && killed_->load(std::memory_order_relaxed)) {
            interrupted_ = true;
            return -2;
        }
        const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(r) * width_ + c;
        const char32_t* cell = grid_ + first;
        int k = 0;
        for (; k < n; ++k, cell += step) {
            // A cell fits when it is empty (code 0) or already holds the wanted letter.
            if (*cell != letters[k] && *cell != 0) {
                break;
            }
        }
        // All n letters fit, so the answer is the start cell's row-major index.
        if (k == n) {
            return first;
        }
    }
    return -1;
}

bool Lookahead::starts(int j, int d, AxisRange& columns, AxisRange& rows) const {
    if (!directions_[static_cast<std::size_t>(d)]) {
        return false;
    }
    const int n = words_[static_cast<std::size_t>(j)].length;
    columns = startRange(width_, kDirX[static_cast<std::size_t>(d)], n);
    rows = startRange(height_, kDirY[static_cast<std::size_t>(d)], n);
    // startRange() gives hi below lo when the word is longer than the axis: width 5, length 7 to
    // the right gives columns {0, -2}.
    return columns.lo <= columns.hi && rows.lo <= rows.hi;
}

bool Lookahead::seekFirst(int j) {
    return seek(j, 0, 0, true);
}

bool Lookahead::seekNext(int j) {
    const Place kept = kept_[static_cast<std::size_t>(j)];
    return seek(j, kept.direction, kept.cell, false);
}

namespace {

// The first start cell of a direction's places at or after (row, column), row by row; one row
// past the last when there is none.
struct Position {
    int row;
    int column;
};

// Moves (row, column) onto the nearest start cell at or after it; width 10, columns {0, 6}, rows
// {0, 9}: (3, 8) becomes (4, 0), and (9, 8) becomes (10, 0), past the end.
Position clamp(const AxisRange& rows, const AxisRange& columns, int row, int column) {
    if (row < rows.lo) {
        return {rows.lo, columns.lo};
    }
    if (row > rows.hi) {
        return {rows.hi + 1, columns.lo};
    }
    if (column < columns.lo) {
        return {row, columns.lo};
    }
    if (column > columns.hi) {
        return row + 1 > rows.hi ? Position{rows.hi + 1, columns.lo}
                                 : Position{row + 1, columns.lo};
    }
    return {row, column};
}

} // namespace

bool Lookahead::seek(int j, int direction, int cell, bool including) {
    const int row = cell / width_;
    const int column = cell % width_;
    // From the given place to the end of its direction, the other directions, then that
    // direction's places before it.
    for (int s = 0; s <= kDirectionCount; ++s) {
        // s runs kDirectionCount + 1 times, so the starting direction comes twice: first from the
        // given place to its end, last from its beginning up to that place.
        const int d = (direction + s) % kDirectionCount;
        AxisRange columns{};
        AxisRange rows{};
        if (!starts(j, d, columns, rows)) {
            continue;
        }
        Position from{rows.lo, columns.lo};
        Position to{rows.hi + 1, columns.lo};
        if (s == 0) {
            // Not including skips the spoiled place itself, moving one column on; clamp() carries
            // that onto the next row when it passes the last column.
            from = clamp(rows, columns, row, including ? column : column + 1);
        } else if (s == kDirectionCount) {
            // The end is exclusive, so the place tried at s == 0 is not tried again.
            to = clamp(rows, columns, row, column);
        }
        const std::ptrdiff_t at = scan(j, d, from.row, from.column, to.row, to.column);
        if (at == -2) {
            return false;
        }
        if (at >= 0) {
            if (kept_[static_cast<std::size_t>(j)].direction >= 0) {
                unlink(j);
            }
            link(j, d, static_cast<int>(at));
            return true;
        }
    }
    return false;
}

// Pushes each letter's node onto the front of its cell's list; a node's index is its letter's
// index.
void Lookahead::link(int j, int direction, int cell) {
    kept_[static_cast<std::size_t>(j)] = {direction, cell};
    const WordSpan word = words_[static_cast<std::size_t>(j)];
    const int step = kDirY[static_cast<std::size_t>(direction)] * width_ +
                     kDirX[static_cast<std::size_t>(direction)];
    for (int k = 0; k < word.length; ++k, cell += step) {
        const auto id = static_cast<int>(word.start) + k;
        Node& node = nodes_[static_cast<std::size_t>(id)];
        int& head = head_[static_cast<std::size_t>(cell)];
        node = {-1, head, j, cell};
        if (head >= 0) {
            nodes_[static_cast<std::size_t>(head)].prev = id;
        }
        head = id;
    }
}

void Lookahead::unlink(int j) {
    const WordSpan word = words_[static_cast<std::size_t>(j)];
    for (int k = 0; k < word.length; ++k) {
        const Node& node = nodes_[word.start + static_cast<std::size_t>(k)];
        if (node.prev >= 0) {
            nodes_[static_cast<std::size_t>(node.prev)].next = node.next;
        } else {
            // The node was first in its cell's list, so the head moves past it.
            head_[static_cast<std::size_t>(node.cell)] = node.next;
        }
        if (node.next >= 0) {
            nodes_[static_cast<std::size_t>(node.next)].prev = node.prev;
        }
    }
}

void Lookahead::filled(std::size_t cell, char32_t letter, int by) {
    // Once a later word is stuck, or a kill was heard, `by` is taken out next and the other places
    // need no repair.
    if (stuck_ >= 0 || interrupted_) {
        return;
    }
    for (int id = head_[cell]; id >= 0;) {
        const Node& node = nodes_[static_cast<std::size_t>(id)];
        const int next = node.next; // the word's other nodes lie in other cells
        // Only words after `by` whose kept place wants another letter here; seekNext() unlinks and
        // relinks that word, which is why next was read first.
        if (node.word > by && letters_[id] != letter && !seekNext(node.word) && !interrupted_) {
            stuck_ = node.word;
            return;
        }
        id = next;
    }
}

bool Lookahead::settle(int by) {
    // True only when no later word got stuck during this lay and every word that had no place from
    // the start is at or before `by`.
    const bool placesLeft = stuck_ < 0 && lastHomeless_ <= by;
    stuck_ = -1;
    return placesLeft;
}
