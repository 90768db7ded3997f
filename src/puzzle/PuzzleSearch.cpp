// The generator: depth-first backtracking over each word's candidates, and the flags of
// its end.
#include "Puzzle.h"

#include "framework/Errors.h"
#include "puzzle/Completion.h"
#include "puzzle/Lookahead.h"
#include "puzzle/SearchMemory.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

namespace {

// How many candidates may pass between two looks at the kill outside the placement polls.
constexpr std::uint64_t kKillCheckInterval = 4096;

// A failure while a word was being laid, with where it happened.
class IsSafeError : public framework::RuntimeException {
public:
    using framework::RuntimeException::RuntimeException;
};

} // namespace

bool Puzzle::layWord(int i, int direction, int column, int row) {
    const WordSpan word = words_[static_cast<std::size_t>(i)];
    const int n = word.length;
    const int dx = kDirX[static_cast<std::size_t>(direction)];
    const int dy = kDirY[static_cast<std::size_t>(direction)];
    const AxisRange columns = startRange(width_, dx, n);
    const AxisRange rows = startRange(height_, dy, n);
    if (column < columns.lo || column > columns.hi || row < rows.lo || row > rows.hi) {
        return false; // the walk would leave the grid
    }
    const char32_t* letters = letters_.data() + word.start;
    const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(dy) * width_ + dx;
    const auto first = static_cast<std::ptrdiff_t>(cellIndex(column, row));

    // A word never crosses itself, so its cells can be checked before any is written: a
    // refused attempt then has nothing to undo.
    std::ptrdiff_t at = first;
    for (int k = 0; k < n; ++k, at += step) {
        const char32_t cell = grid_[static_cast<std::size_t>(at)];
        if (cell != letters[k] && cell != kEmptyCell) {
            return false;
        }
    }
    StackLetter& stack = lettersPlaced_[static_cast<std::size_t>(i)];
    if (completion_) {
        // Before any record, so that a failed push takes out exactly what was laid.
        completion_->laying(i);
    }
    at = first;
    int c = column;
    int r = row;
    for (int k = 0; k < n; ++k, at += step, c += dx, r += dy) {
        char32_t& cell = grid_[static_cast<std::size_t>(at)];
        try {
            stack.push(PopLetter(cell, c, r, direction));
        } catch (const framework::RuntimeException&) {
            takeOut(i);
            throw IsSafeError(
                QStringLiteral("Whoops! x=%1 y=%2 dir=%3").arg(c).arg(r).arg(direction));
        }
        cell = letters[k];
    }
    if (lookahead_) {
        // Only the cells this word filled can have spoiled a later word's place.
        at = first;
        const int bottom = stack.size() - n;
        for (int k = 0; k < n; ++k, at += step) {
            if (stack.at(bottom + k).character == kEmptyCell) {
                lookahead_->filled(static_cast<std::size_t>(at), letters[k], i);
                if (completion_) {
                    completion_->filled(static_cast<std::size_t>(at), letters[k]);
                }
            }
        }
        hopeless_ = !lookahead_->settle(i);
        if (!hopeless_ && completion_) {
            // Interrupted: the poll right after this placement ends the search.
            hopeless_ = completion_->afterLaying(i) == Completion::Answer::No;
        }
    }
    return true;
}

const CoShuffle& Puzzle::orderOf(int i) const {
    const auto word = static_cast<std::size_t>(i);
    if (orderWord_.empty()) {
        return shuffleGrid_[word]; // all drawn
    }
    CoShuffle& order = shuffleGrid_[word % shuffleGrid_.size()];
    int& holds = orderWord_[word % orderWord_.size()];
    if (holds != i) {
        // Where this word's draws start: known once the word before has been drawn, as it has
        // whenever the search comes here. Asked for out of turn, the draws between are skipped.
        while (orderDraws_.size() <= word) {
            framework::detail::Xoshiro256 next = orderDraws_.back();
            next.discard(static_cast<std::uint64_t>(width_) + static_cast<std::uint64_t>(height_));
            orderDraws_.push_back(next);
        }
        framework::detail::Xoshiro256 draws = orderDraws_[word];
        order.shuffle((startDirection_ + i) % kDirectionCount, draws);
        holds = i;
        if (word + 1 == orderDraws_.size() && word + 1 < static_cast<std::size_t>(numberOfWords_)) {
            orderDraws_.push_back(draws); // reserved for every word: no allocation here
        }
    }
    return order;
}

bool Puzzle::isSafe(int i, int direction, int column, int row) {
    ++isSafeCalls_;
    if (!directions_[static_cast<std::size_t>(direction)]) {
        return false;
    }
    return layWord(i, direction, column, row);
}

void Puzzle::takeOut(int i) {
    StackLetter& stack = lettersPlaced_[static_cast<std::size_t>(i)];
    while (const std::optional<PopLetter> record = stack.pop()) {
        grid_[cellIndex(record->xpos, record->ypos)] = record->character;
    }
    if (completion_) {
        completion_->takenOut(i);
    }
}

template <typename F> void Puzzle::forEachFilled(int k, const F& f) const {
    const StackLetter& stack = lettersPlaced_[static_cast<std::size_t>(k)];
    const char32_t* letters = letters_.data() + words_[static_cast<std::size_t>(k)].start;
    for (int r = 0; r < stack.size(); ++r) {
        const PopLetter& record = stack.at(r);
        if (record.character == kEmptyCell) {
            f(cellIndex(record.xpos, record.ypos), letters[r]);
        }
    }
}

int Puzzle::startLookahead(Lookahead& lookahead, int laid, const RunFlags& flags) {
    // Started on the grid without the words laid so far, which are then laid again: a word
    // with no place there has none anywhere the search could go.
    for (int k = laid - 1; k >= 0; --k) {
        forEachFilled(k, [&](std::size_t cell, char32_t) { grid_[cell] = kEmptyCell; });
    }
    bool started = false;
    bool killed = false;
    try {
        // Word 0 is never a later word.
        started = lookahead.start(grid_.data(), width_, height_, directions_, letters_.data(),
                                  words_, 1, flags.killed);
        killed = !started;
    } catch (const std::bad_alloc&) {
        // The plain search needs none of it.
    }
    int stuck = laid;
    for (int k = 0; k < laid; ++k) {
        const bool telling = started && stuck == laid;
        forEachFilled(k, [&](std::size_t cell, char32_t letter) {
            grid_[cell] = letter;
            if (telling) {
                lookahead.filled(cell, letter, k);
            }
        });
        if (telling && !lookahead.settle(k)) {
            stuck = k;
        }
    }
    if (killed) {
        return -1;
    }
    if (started) {
        lookahead_ = &lookahead;
    }
    return stuck;
}

void Puzzle::startCompletion(Completion& completion, int laid, const RunFlags& flags) {
    // Marked on the grid without the words laid so far, which are then laid again.
    for (int k = laid - 1; k >= 0; --k) {
        forEachFilled(k, [&](std::size_t cell, char32_t) { grid_[cell] = kEmptyCell; });
    }
    try {
        completion.start(grid_.data(), width_, height_, directions_, letters_.data(), words_,
                         flags);
        completion_ = &completion;
    } catch (const std::bad_alloc&) {
        // Only ever a shortcut: the search goes on without it.
    }
    for (int k = 0; k < laid; ++k) {
        if (completion_) {
            completion_->laying(k);
        }
        forEachFilled(k, [&](std::size_t cell, char32_t letter) {
            grid_[cell] = letter;
            if (completion_) {
                completion_->filled(cell, letter);
            }
        });
    }
}

RunOutcome Puzzle::doIt(RunFlags& flags, const PlacementHook& afterPlacement, QString& alertText) {
    const int n = numberOfWords_;
    const int w = width_;
    const int h = height_;
    int i = 0;
    int d = 0;
    int x = 0;
    int y = 0;
    bool resume = true; // word 0 starts from its resume point, (0, 0, 0)
    nextKillCheck_ = isSafeCalls_;
    hopeless_ = false;
    if (!memory_) {
        memory_ = SearchMemory::take(); // a puzzle made for a reader
    }
    Lookahead& lookahead = memory_->lookahead;
    Completion& completion = memory_->completion;
    std::uint64_t backtracks = 0;
    bool lookaheadTried = false;
    bool completionTried = false;
    // Whether completion checks can be afforded; they start after going back that many times.
    const bool completing = pruning_ && Completion::affordable(w, h, words_);
    struct Detach {
        Puzzle& z;
        ~Detach() {
            z.lookahead_ = nullptr;
            z.completion_ = nullptr;
        }
    } detach{*this};
    try {
        if (pruning_ && pruningAfter_ == 0) {
            lookaheadTried = true;
            if (startLookahead(lookahead, 0, flags) < 0) {
                return RunOutcome::Killed;
            }
            if (lookahead_ && completing && completionAfter_ == 0) {
                completionTried = true;
                startCompletion(completion, 0, flags);
            }
        }

        for (;;) {
            if (i == n) {
                return RunOutcome::Success;
            }
            const std::array<int, 3> from =
                resume ? rStatus_[static_cast<std::size_t>(i)] : std::array<int, 3>{0, 0, 0};
            d = from[0];
            x = from[1];
            y = from[2];

            const CoShuffle& order = orderOf(i);
            const int* columnOrder = order.X().data();
            const int* rowOrder = order.Y().data();
            const int length = words_[static_cast<std::size_t>(i)].length;
            bool laid = false;
            // When the word laid last left a later word without a place, this word goes as if
            // every candidate had failed: no search below it can lay every word.
            const bool hopeless = std::exchange(hopeless_, false);

            // Candidates in order: direction step, then column step, then row step. Those
            // that isSafe would refuse at once (a forbidden direction, a start from which the
            // word leaves the grid) are counted as calls without being made.
            for (; d < kDirectionCount && !hopeless; ++d, x = 0, y = 0) {
                const int direction = (order.get_Offset() + d) % kDirectionCount;
                if (isSafeCalls_ >= nextKillCheck_) {
                    nextKillCheck_ = isSafeCalls_ + kKillCheckInterval;
                    if (flags.killed.load(std::memory_order_relaxed)) {
                        return RunOutcome::Killed;
                    }
                }
                if (!directions_[static_cast<std::size_t>(direction)]) {
                    isSafeCalls_ +=
                        static_cast<std::uint64_t>(w - x) * static_cast<std::uint64_t>(h) -
                        static_cast<std::uint64_t>(y);
                    continue;
                }
                const AxisRange columns =
                    startRange(w, kDirX[static_cast<std::size_t>(direction)], length);
                const AxisRange rows =
                    startRange(h, kDirY[static_cast<std::size_t>(direction)], length);
                for (; x < w; ++x, y = 0) {
                    if (isSafeCalls_ >= nextKillCheck_) {
                        nextKillCheck_ = isSafeCalls_ + kKillCheckInterval;
                        if (flags.killed.load(std::memory_order_relaxed)) {
                            return RunOutcome::Killed;
                        }
                    }
                    const int column = columnOrder[x];
                    if (column < columns.lo || column > columns.hi) {
                        isSafeCalls_ += static_cast<std::uint64_t>(h - y);
                        continue;
                    }
                    for (; y < h; ++y) {
                        const int row = rowOrder[y];
                        if (row < rows.lo || row > rows.hi) {
                            ++isSafeCalls_;
                            continue;
                        }
                        if (isSafe(i, direction, column, row)) {
                            laid = true;
                            break;
                        }
                    }
                    if (laid) {
                        break;
                    }
                }
                if (laid) {
                    break;
                }
            }

            if (!laid) {
                // No candidate left: take the word before out and move it on.
                --i;
                if (i < 0) {
                    return RunOutcome::Failed;
                }
                takeOut(i);
                resume = true;
                ++backtracks;
                if (pruning_ && !lookaheadTried && backtracks >= pruningAfter_) {
                    lookaheadTried = true;
                    const int stuck = startLookahead(lookahead, i, flags);
                    if (stuck < 0) {
                        return RunOutcome::Killed;
                    }
                    // Past the first laid word that leaves a later word without a place, the
                    // search can only go back: word stuck moves on next.
                    if (stuck < i) {
                        while (i > stuck + 1) {
                            takeOut(--i);
                        }
                        hopeless_ = true;
                    }
                }
                if (lookahead_ && completing && !completionTried &&
                    backtracks >= completionAfter_) {
                    completionTried = true; // once: without memory for it, the search goes on
                    startCompletion(completion, i, flags);
                }
                continue;
            }

            flags.progressValue.store(i + 1, std::memory_order_relaxed);
            // The resume point is the candidate after this one.
            std::array<int, 3>& next = rStatus_[static_cast<std::size_t>(i)];
            next = {d, x, y + 1};
            if (next[2] > h - 1) {
                next[2] = 0;
                next[1] = x + 1;
                if (next[1] > w - 1) {
                    next[1] = 0;
                    next[0] = d + 1;
                }
            }
            ++i;
            if (afterPlacement) {
                afterPlacement(i);
            }
            // The window is heard only here, right after a placement: close first, then a
            // stop or the cancel key.
            if (flags.killed.load(std::memory_order_relaxed)) {
                return RunOutcome::Killed;
            }
            if (!flags.creating.load()) {
                return RunOutcome::Stopped;
            }
            if (flags.userCancel.load()) {
                return RunOutcome::Cancelled;
            }
            resume = false;
        }
    } catch (const IsSafeError& e) {
        alertText = e.message();
    } catch (const std::exception&) {
        alertText = QStringLiteral("Nil object in doIt") + QChar(13) +
                    QStringLiteral("X=%1 Y=%2 D=%3").arg(x).arg(y).arg(d);
    }
    return RunOutcome::InternalError;
}

RunResult Puzzle::Event_Run(RunFlags& flags, const PlacementHook& afterPlacement) {
    RunResult result;
    try {
        result.outcome = doIt(flags, afterPlacement, result.alertText);
    } catch (const std::exception&) {
        result.outcome = RunOutcome::InternalError;
        result.alertText = QStringLiteral("Nil object in Run");
    }

    const int endProgress = numberOfWords_ + 1;
    switch (result.outcome) {
    case RunOutcome::Success:
    case RunOutcome::Stopped:
    case RunOutcome::Cancelled:
        flags.progressValue.store(endProgress, std::memory_order_relaxed);
        flags.creating.store(false);
        break;
    case RunOutcome::Killed:
        break;
    case RunOutcome::Failed:
    case RunOutcome::InternalError:
        // A failure ends the run unless the window had already asked for a stop, in which
        // case the user hears of the stop.
        if (flags.killed.load(std::memory_order_relaxed)) {
            result.outcome = RunOutcome::Killed;
        } else if (!flags.creating.exchange(false)) {
            result.outcome = RunOutcome::Stopped;
        }
        break;
    }
    // Last, so a window that sees `stopped` sees every other flag final.
    flags.stopped.store(true, std::memory_order_release);
    return result;
}
