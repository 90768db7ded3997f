#include "Completion.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr std::uint8_t kOpen = 0;
constexpr std::uint8_t kClosed = 1;
constexpr std::uint8_t kNever = 2;
// Places (words x directions x cells) a check may mark; each may also take four bytes of notes.
constexpr std::size_t kPlaceBudget = std::size_t{1} << 20;
// Letters of places (words x directions x cells x letters) the marks may take to make.
constexpr std::size_t kMarkingBudget = std::size_t{1} << 26;
// Crossings (places x letters) each cell's lists may hold in all: some 16 MB.
constexpr std::size_t kCrossingBudget = std::size_t{1} << 21;
// Steps of a check between two looks at the run's flags.
constexpr std::uint32_t kPollMask = 255;

std::ptrdiff_t stepOf(int d, int width) {
    return static_cast<std::ptrdiff_t>(kDirY[static_cast<std::size_t>(d)]) * width +
           kDirX[static_cast<std::size_t>(d)];
}

// The letter numbers k whose start lies inside [lo, hi] on an axis when letter k is at
// position v and each letter moves by step.
struct KRange {
    int lo;
    int hi;
};

inline KRange crossing(int v, int step, AxisRange starts) {
    if (step > 0) {
        return {v - starts.hi, v - starts.lo};
    }
    if (step < 0) {
        return {starts.lo - v, starts.hi - v};
    }
    return starts.lo <= v && v <= starts.hi ? KRange{0, INT_MAX} : KRange{0, -1};
}

template <typename T> std::size_t capacityBytes(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}

} // namespace

bool Completion::affordable(int width, int height, std::span<const WordSpan> words) {
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (cells == 0 || words.size() > kPlaceBudget / kDirectionCount / cells) {
        return false;
    }
    // Making the marks walks every letter of every place once, with no look at the run's flags.
    std::size_t letters = 0;
    for (const WordSpan& w : words) {
        letters += static_cast<std::size_t>(w.length);
    }
    return letters <= kMarkingBudget / kDirectionCount / cells;
}

void Completion::start(char32_t* grid, int width, int height,
                       const std::array<bool, kDirectionCount>& directions, const char32_t* letters,
                       std::span<const WordSpan> words, const RunFlags& flags) {
    grid_ = grid;
    width_ = width;
    height_ = height;
    cells_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    perWord_ = kDirectionCount * cells_;
    directions_ = directions;
    letters_ = letters;
    words_ = words;
    flags_ = &flags;
    work_ = 0;

    const std::size_t n = words.size();
    starts_.resize(n * kDirectionCount);
    for (std::size_t j = 0; j < n; ++j) {
        for (int d = 0; d < kDirectionCount; ++d) {
            Starts& s = starts_[j * kDirectionCount + static_cast<std::size_t>(d)];
            s.step = stepOf(d, width);
            if (directions[static_cast<std::size_t>(d)]) {
                s.columns = startRange(width, kDirX[static_cast<std::size_t>(d)], words[j].length);
                s.rows = startRange(height, kDirY[static_cast<std::size_t>(d)], words[j].length);
            } else {
                s.columns = {0, -1}; // none: crosses no cell
                s.rows = {0, -1};
            }
        }
    }
    if (stateSize_ < n * perWord_) {
        state_.reset();
        stateSize_ = 0;
        state_ = std::make_unique_for_overwrite<std::uint8_t[]>(n * perWord_);
        stateSize_ = n * perWord_;
    }
    open_.assign(n, 0);
    closed_.resize(n * perWord_); // each place closes at most once before it reopens
    closedCount_ = 0;
    generatorLaid_ = 0;
    layClosed_.assign(n, 0);
    laid_.assign(n, 0);
    from_ = INT_MAX;
    mark();
    listCrossings();

    frames_.clear();
    frames_.reserve(n);
    written_.clear();
    written_.reserve(cells_);
    trying_.assign(n, 0);
    way_.assign(n, 0);
    base_ = -1;
}

std::size_t Completion::bytes() const {
    return stateSize_ + capacityBytes(starts_) + capacityBytes(crossings_) +
           capacityBytes(cellFirst_) + capacityBytes(open_) + capacityBytes(closed_) +
           capacityBytes(layClosed_) + capacityBytes(laid_) + capacityBytes(frames_) +
           capacityBytes(written_) + capacityBytes(trying_) + capacityBytes(way_);
}

void Completion::mark() {
    // Where no cell holds a letter yet (as when the generator starts the checks, its own
    // letters taken out), every place inside the grid in an allowed direction is open.
    const bool bare = std::all_of(grid_, grid_ + cells_, [](char32_t c) { return c == 0; });
    for (std::size_t j = 0; j < words_.size(); ++j) {
        const WordSpan word = words_[j];
        const char32_t* w = letters_ + word.start;
        std::uint8_t* state = state_.get() + j * perWord_;
        std::memset(state, kNever, perWord_);
        int open = 0;
        for (int d = 0; d < kDirectionCount; ++d) {
            if (!directions_[static_cast<std::size_t>(d)]) {
                continue;
            }
            const AxisRange columns =
                startRange(width_, kDirX[static_cast<std::size_t>(d)], word.length);
            const AxisRange rows =
                startRange(height_, kDirY[static_cast<std::size_t>(d)], word.length);
            const std::ptrdiff_t step = stepOf(d, width_);
            for (int r = rows.lo; r <= rows.hi; ++r) {
                if (bare && columns.lo <= columns.hi) {
                    const std::size_t first = static_cast<std::size_t>(d) * cells_ +
                                              static_cast<std::size_t>(r) * width_ +
                                              static_cast<std::size_t>(columns.lo);
                    const auto count = static_cast<std::size_t>(columns.hi - columns.lo + 1);
                    std::memset(state + first, kOpen, count);
                    open += static_cast<int>(count);
                    continue;
                }
                for (int c = columns.lo; c <= columns.hi; ++c) {
                    const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(r) * width_ + c;
                    std::ptrdiff_t at = first;
                    int k = 0;
                    for (; k < word.length; ++k, at += step) {
                        if (grid_[at] != w[k] && grid_[at] != 0) {
                            break;
                        }
                    }
                    if (k == word.length) {
                        state[static_cast<std::size_t>(d) * cells_ +
                              static_cast<std::size_t>(first)] = kOpen;
                        ++open;
                    }
                }
            }
        }
        open_[j] = open;
    }
}

inline void Completion::closePlace(std::size_t j, std::size_t p) {
    state_[p] = kClosed;
    closed_[closedCount_++] = static_cast<std::uint32_t>(p);
    if (--open_[j] == 0 && static_cast<int>(j) >= from_) {
        starved_ = true;
    }
}

template <typename F>
void Completion::eachCrossing(std::size_t j, std::size_t cell, const F& f) const {
    const int column = static_cast<int>(cell % static_cast<std::size_t>(width_));
    const int row = static_cast<int>(cell / static_cast<std::size_t>(width_));
    const WordSpan word = words_[j];
    const char32_t* w = letters_ + word.start;
    const Starts* starts = &starts_[j * kDirectionCount];
    for (int d = 0; d < kDirectionCount; ++d) {
        const Starts& s = starts[d];
        // The letters k of the word whose place in this direction crosses the cell.
        const KRange across = crossing(column, kDirX[static_cast<std::size_t>(d)], s.columns);
        const KRange down = crossing(row, kDirY[static_cast<std::size_t>(d)], s.rows);
        const int last = std::min({across.hi, down.hi, word.length - 1});
        // Place of letter k: the place of letter 0 less k steps.
        const std::ptrdiff_t zero =
            static_cast<std::ptrdiff_t>(j * perWord_ + static_cast<std::size_t>(d) * cells_ + cell);
        for (int k = std::max({across.lo, down.lo, 0}); k <= last; ++k) {
            f(static_cast<std::size_t>(zero - k * s.step), w[k]);
        }
    }
}

void Completion::listCrossings() {
    crossings_.clear();
    cellFirst_.clear();
    // How many there are, places that can never open included.
    std::size_t total = 0;
    for (std::size_t j = 0; j < words_.size(); ++j) {
        for (int d = 0; d < kDirectionCount; ++d) {
            const Starts& s = starts_[j * kDirectionCount + static_cast<std::size_t>(d)];
            const auto columns =
                static_cast<std::size_t>(std::max(s.columns.hi - s.columns.lo + 1, 0));
            const auto rows = static_cast<std::size_t>(std::max(s.rows.hi - s.rows.lo + 1, 0));
            total += columns * rows * static_cast<std::size_t>(words_[j].length);
        }
        if (total > kCrossingBudget) {
            return;
        }
    }
    // Walked place by place, letter by letter, twice: to count each cell's crossings word by
    // word, then to put each where its count says. cellFirst_ holds where each run ends until
    // the second walk has moved it back to where the run begins.
    const std::size_t n = words_.size();
    const std::size_t stride = n + 1; // a cell's runs, then where the next cell's begin
    const auto eachLetterOfEachPlace = [this](const auto& f) {
        for (std::size_t j = 0; j < words_.size(); ++j) {
            const WordSpan word = words_[j];
            for (int d = 0; d < kDirectionCount; ++d) {
                const Starts& s = starts_[j * kDirectionCount + static_cast<std::size_t>(d)];
                const std::size_t base = j * perWord_ + static_cast<std::size_t>(d) * cells_;
                for (int r = s.rows.lo; r <= s.rows.hi; ++r) {
                    for (int c = s.columns.lo; c <= s.columns.hi; ++c) {
                        const auto first =
                            static_cast<std::size_t>(r) * width_ + static_cast<std::size_t>(c);
                        if (state_[base + first] == kNever) {
                            continue;
                        }
                        auto cell = static_cast<std::ptrdiff_t>(first);
                        for (int k = 0; k < word.length; ++k, cell += s.step) {
                            f(j, base + first, static_cast<std::size_t>(cell), k);
                        }
                    }
                }
            }
        }
    };
    cellFirst_.assign(cells_ * stride, 0);
    eachLetterOfEachPlace([&](std::size_t j, std::size_t, std::size_t cell, int) {
        ++cellFirst_[cell * stride + j];
    });
    std::uint32_t end = 0;
    for (std::uint32_t& first : cellFirst_) {
        end += first;
        first = end;
    }
    crossings_.resize(end);
    eachLetterOfEachPlace([&](std::size_t j, std::size_t place, std::size_t cell, int k) {
        const char32_t wanted = letters_[words_[j].start + static_cast<std::size_t>(k)];
        crossings_[--cellFirst_[cell * stride + j]] = {static_cast<std::uint32_t>(place), wanted};
    });
}

void Completion::close(std::size_t cell, char32_t letter) {
    const std::size_t n = words_.size();
    // The generator's words are laid from the first on: only the words after them can be
    // open, and those only when a check has not laid them.
    const std::size_t from = generatorLaid_;
    if (!cellFirst_.empty()) {
        // The hottest loop of a crowded puzzle: the tables through local pointers, which the
        // byte-wide stores below would otherwise make the compiler read again each time.
        const std::uint32_t* first = cellFirst_.data() + cell * (n + 1);
        const Crossing* const crossings = crossings_.data();
        std::uint8_t* const state = state_.get();
        const char* const laid = laid_.data();
        std::uint32_t* const closed = closed_.data();
        std::size_t count = closedCount_;
        for (std::size_t j = from; j < n; ++j) {
            if (laid[j]) {
                continue;
            }
            const std::size_t before = count;
            for (const Crossing *x = crossings + first[j], *end = crossings + first[j + 1];
                 x != end; ++x) {
                if (x->wanted != letter && state[x->place] == kOpen) {
                    state[x->place] = kClosed;
                    closed[count++] = x->place;
                }
            }
            if (count != before) {
                open_[j] -= static_cast<int>(count - before);
                if (open_[j] == 0 && static_cast<int>(j) >= from_) {
                    starved_ = true;
                }
            }
        }
        closedCount_ = count;
        return;
    }
    for (std::size_t j = from; j < n; ++j) {
        if (laid_[j]) {
            continue;
        }
        eachCrossing(j, cell, [&](std::size_t place, char32_t wanted) {
            if (wanted != letter && state_[place] == kOpen) {
                closePlace(j, place);
            }
        });
    }
}

void Completion::reopen(std::size_t closed) {
    std::uint8_t* const state = state_.get();
    for (; closedCount_ > closed; --closedCount_) {
        const std::uint32_t p = closed_[closedCount_ - 1];
        state[p] = kOpen;
        ++open_[p / perWord_];
    }
}

bool Completion::interrupted() {
    if ((++work_ & kPollMask) != 0) {
        return false;
    }
    return flags_->killed.load(std::memory_order_relaxed) || !flags_->creating.load() ||
           flags_->userCancel.load();
}

void Completion::laying(int i) {
    laid_[static_cast<std::size_t>(i)] = 1;
    layClosed_[static_cast<std::size_t>(i)] = closedCount_;
    generatorLaid_ = static_cast<std::size_t>(i) + 1;
}

Completion::Answer Completion::afterLaying(int i) {
    // The last way found still does when every later word's place in it is open: its words
    // never block one another.
    bool wayOpen = base_ >= 0 && base_ <= i + 1;
    for (std::size_t j = static_cast<std::size_t>(i) + 1; wayOpen && j < words_.size(); ++j) {
        wayOpen = state_[j * perWord_ + way_[j]] == kOpen;
    }
    if (wayOpen) {
        return Answer::Yes;
    }
    const Answer answer = check(i + 1);
    if (answer == Answer::Yes) {
        base_ = i + 1;
    }
    return answer;
}

void Completion::takenOut(int i) {
    laid_[static_cast<std::size_t>(i)] = 0;
    generatorLaid_ = static_cast<std::size_t>(i);
    reopen(layClosed_[static_cast<std::size_t>(i)]);
}

bool Completion::lay(int j, std::size_t p) {
    const int d = static_cast<int>(p / cells_);
    const std::size_t first = p % cells_;
    const WordSpan word = words_[static_cast<std::size_t>(j)];
    const char32_t* w = letters_ + word.start;
    const std::ptrdiff_t step = stepOf(d, width_);
    const Frame before{j, 0, written_.size(), closedCount_};
    starved_ = false;
    laid_[static_cast<std::size_t>(j)] = 1;
    auto at = static_cast<std::ptrdiff_t>(first);
    for (int k = 0; k < word.length; ++k, at += step) {
        char32_t& cell = grid_[at];
        if (cell == 0) {
            cell = w[k];
            written_.push_back(static_cast<std::size_t>(at));
            close(static_cast<std::size_t>(at), w[k]);
        }
    }
    if (starved_) {
        undo(before);
        laid_[static_cast<std::size_t>(j)] = 0;
        return false;
    }
    trying_[static_cast<std::size_t>(j)] = p;
    return true;
}

void Completion::undo(const Frame& to) {
    while (written_.size() > to.written) {
        grid_[written_.back()] = 0;
        written_.pop_back();
    }
    reopen(to.closed);
}

Completion::Answer Completion::check(int from) {
    const int n = static_cast<int>(words_.size());
    for (int j = from; j < n; ++j) {
        if (open_[static_cast<std::size_t>(j)] == 0) {
            return Answer::No;
        }
    }
    from_ = from;
    const auto leave = [this] {
        if (!frames_.empty()) {
            undo(frames_.front());
        }
        for (const Frame& f : frames_) {
            laid_[static_cast<std::size_t>(f.word)] = 0;
        }
        frames_.clear();
        from_ = INT_MAX;
    };
    for (;;) {
        // The word not yet laid with the fewest places.
        int next = -1;
        int fewest = INT_MAX;
        for (int j = from; j < n; ++j) {
            if (!laid_[static_cast<std::size_t>(j)] &&
                open_[static_cast<std::size_t>(j)] < fewest) {
                fewest = open_[static_cast<std::size_t>(j)];
                next = j;
            }
        }
        if (next < 0) {
            for (int j = from; j < n; ++j) {
                way_[static_cast<std::size_t>(j)] = trying_[static_cast<std::size_t>(j)];
            }
            leave();
            return Answer::Yes;
        }
        frames_.push_back({next, 0, written_.size(), closedCount_});
        for (;;) {
            if (interrupted()) {
                leave();
                return Answer::Interrupted;
            }
            Frame& f = frames_.back();
            const std::uint8_t* state = state_.get() + static_cast<std::size_t>(f.word) * perWord_;
            const void* open =
                f.next < perWord_ ? std::memchr(state + f.next, kOpen, perWord_ - f.next) : nullptr;
            if (open == nullptr) {
                // No place left for this word: move the one before on.
                frames_.pop_back();
                if (frames_.empty()) {
                    from_ = INT_MAX;
                    return Answer::No;
                }
                const Frame& previous = frames_.back();
                undo(previous);
                laid_[static_cast<std::size_t>(previous.word)] = 0;
                continue;
            }
            const auto p = static_cast<std::size_t>(static_cast<const std::uint8_t*>(open) - state);
            f.next = p + 1;
            if (lay(f.word, p)) {
                break;
            }
        }
    }
}
