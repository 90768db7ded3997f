// The search: candidate order, resume points, polls, backtracking and the run's end.
#include "PuzzleTestSupport.h"

#include "framework/Random.h"
#include "puzzle/Puzzle.h"
#include "support/HangGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <future>
#include <optional>
#include <pthread.h>
#include <random>
#include <ranges>
#include <thread>

using testsupport::cellsOf;
using testsupport::rowsOf;
using testsupport::settings;

namespace {

// Counts the words that have a placement: each entry of lettersPlaced belongs to one word and
// counts once when its stack is not empty, whatever the word's length.
int laidWords(const Puzzle& z) {
    int n = 0;
    for (const StackLetter& s : z.lettersPlaced()) {
        n += s.isEmpty() ? 0 : 1;
    }
    return n;
}

// The ways the search can run. Each must find the same puzzle; only the plain one tries every
// candidate, so only its isSafe calls are pinned.
enum class Search { Plain, Pruned, PrunedLater, Completing, CompletingLater };
// Plain must stay first: CrowdedGrids takes the end at index 0 as the plain search that the other
// ways are measured against.
constexpr std::array<Search, 5> kSearches{Search::Plain, Search::Pruned, Search::PrunedLater,
                                          Search::Completing, Search::CompletingLater};

// The two thresholds go unchanged to setPruningAfter and setCompletionAfter; the name is only a
// trace label.
struct SearchWay {
    const char* name;
    std::uint64_t pruningAfter;
    std::uint64_t completionAfter;
};

SearchWay wayOf(Search search) {
    // All bits set gives the largest 64-bit count, a threshold a run can never reach.
    constexpr std::uint64_t kNever = ~std::uint64_t{0};
    switch (search) {
    case Search::Plain:
        return {"plain", kNever, kNever};
    case Search::Pruned:
        return {"pruned from the start", 0, kNever};
    case Search::PrunedLater:
        return {"pruned once words laid have been taken out twice", 2, kNever};
    case Search::Completing:
        return {"pruned, checking completions from the start", 0, 0};
    case Search::CompletingLater:
        return {"pruned once a word was taken out, checking completions once twice", 1, 2};
    }
    // Reached only for a value outside the enumeration; every listed search returns from its case.
    return {"", kNever, kNever};
}

const char* nameOf(Search search) {
    // Used as the SCOPED_TRACE label, so a failing check shows which way the search ran.
    return wayOf(search).name;
}

// A puzzle made from seeded draws, so that every one made with the seed is the same, set to
// search one way.
std::unique_ptr<Puzzle> seededPuzzle(const PuzzleSettings& s, std::uint64_t seed, Search search) {
    // The SeededRandom lives only inside the block, so exactly the draws made while the puzzle is
    // created come from the seed; the setters after it draw nothing.
    std::unique_ptr<Puzzle> z;
    {
        testsupport::SeededRandom random(seed);
        z = Puzzle::create(s, false);
    }
    if (z) {
        const SearchWay way = wayOf(search);
        // Every way but Plain turns pruning on; the thresholds are then set even for Plain, where
        // both stay at the never-reached value.
        z->setPruning(search != Search::Plain);
        z->setPruningAfter(way.pruningAfter);
        z->setCompletionAfter(way.completionAfter);
    }
    return z;
}

// What a search leaves: its outcome, the solution grid and every placement record.
struct SearchEnd {
    RunOutcome outcome = RunOutcome::Failed;
    std::u32string cells;
    std::vector<std::vector<PopLetter>> records;
    std::uint64_t calls = 0;

    bool samePuzzle(const SearchEnd& other) const {
        return outcome == other.outcome && cells == other.cells && records == other.records;
    }
};

// Runs the search with no poll callback and snapshots the outcome, the grid, each word's records
// in stack order and the isSafe count. Callers compare these fields across searches of equally
// seeded puzzles.
SearchEnd searchToEnd(Puzzle& z) {
    RunFlags flags;
    flags.beginRun();
    SearchEnd end;
    end.outcome = z.Event_Run(flags).outcome;
    end.cells = cellsOf(z);
    for (const StackLetter& stack : z.lettersPlaced()) {
        std::vector<PopLetter>& records = end.records.emplace_back();
        for (int k = 0; k < stack.size(); ++k) {
            records.push_back(stack.at(k));
        }
    }
    end.calls = z.isSafeCalls();
    return end;
}

} // namespace

// A six-letter word cannot fit a grid at most five cells wide or high, so every candidate fails.
// On 4 x 3 that is 8 x 12 = 96 calls, on 1 x 1 it is 8 and on 2 x 5 it is 80. A plain failure
// leaves creating cleared and stopped set.
TEST(Search, AFirstWordThatFitsNowhereCostsEightCallsPerCell) {
    testsupport::SeededRandom random(1);
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{4, 3}, {1, 1}, {2, 5}}) {
        const auto z = Puzzle::create(settings(w, h, {QStringLiteral("ABCDEF")}), false);
        const std::u32string before = cellsOf(*z);
        RunFlags flags;
        flags.beginRun();
        const RunResult result = z->Event_Run(flags);
        EXPECT_EQ(result.outcome, RunOutcome::Failed);
        // One isSafe call per candidate: eight directions times every cell.
        EXPECT_EQ(z->isSafeCalls(), 8u * static_cast<unsigned>(w * h));
        // A failed search must leave the grid exactly as it was created.
        EXPECT_EQ(cellsOf(*z), before);
        EXPECT_TRUE(flags.stopped.load());
        EXPECT_FALSE(flags.creating.load());
        EXPECT_EQ(flags.progressValue.load(), 0); // unchanged by a failure
    }
}

// The empty fourth argument leaves no direction allowed, yet each direction still costs one call
// per cell: 8 x 9 = 72.
TEST(Search, AForbiddenDirectionStillCostsOneCallPerCell) {
    testsupport::SeededRandom random(2);
    const auto z = Puzzle::create(settings(3, 3, {QStringLiteral("A")}, {}), false);
    RunFlags flags;
    flags.beginRun();
    EXPECT_EQ(z->Event_Run(flags).outcome, RunOutcome::Failed);
    EXPECT_EQ(z->isSafeCalls(), 8u * 9u);
}

// A one-letter word that fits exactly one candidate (d, x, y): every other cell is masked out
// and only that candidate's direction is allowed. It is laid after exactly that many calls,
// and its resume point is the candidate after it.
struct CarryCase {
    // laidAt and resume are (direction, column, row) positions in the word's shuffled order, not
    // grid coordinates. The position rises by the row first, carrying into the column and then
    // into the direction.
    int width;
    int height;
    std::array<int, 3> laidAt;
    std::array<int, 3> resume;
};

class ResumePoint : public ::testing::TestWithParam<CarryCase> {};

TEST_P(ResumePoint, IsTheNextCandidateWithCarries) {
    const CarryCase& c = GetParam();
    // The seed comes from the size, so all cases of one size share their draws and their shuffled
    // order. A 3 x 4 grid uses seed 304.
    testsupport::SeededRandom random(static_cast<std::uint64_t>(c.width * 100 + c.height));
    const auto z = Puzzle::create(settings(c.width, c.height, {QStringLiteral("A")}), false);
    // The first word's order: a rotation of the eight directions plus shuffled column and row
    // lists, which map order positions to cells.
    const CoShuffle& order = z->shuffleGrid(0);
    const auto [d, x, y] = c.laidAt;
    // A direction position d becomes the actual direction by rotating through the order's offset,
    // wrapping at 8.
    const int direction = (order.get_Offset() + d) % 8;
    const int column = order.X()[static_cast<std::size_t>(x)];
    const int row = order.Y()[static_cast<std::size_t>(y)];
    // Only the target candidate's direction stays allowed, and every other cell is given a space,
    // so that candidate is the only one where the word fits.
    for (int dd = 0; dd < 8; ++dd) {
        z->setDirection(dd, dd == direction);
    }
    for (int cc = 0; cc < c.width; ++cc) {
        for (int rr = 0; rr < c.height; ++rr) {
            if (cc != column || rr != row) {
                z->setGrid(cc, rr, QStringLiteral(" "));
            }
        }
    }
    RunFlags flags;
    flags.beginRun();
    ASSERT_EQ(z->Event_Run(flags).outcome, RunOutcome::Success);
    // A record holds the cell's letter from before the placement, here the empty cell, and the
    // position and direction.
    EXPECT_EQ(z->lettersPlaced()[0].first(), PopLetter(kEmptyCell, column, row, direction));
    // Candidates before the laid one count d x width x height + x x height + y calls, plus one for
    // the laid one. For 3 x 4 and (2, 1, 3): 24 + 4 + 3 + 1 = 32.
    EXPECT_EQ(z->isSafeCalls(),
              static_cast<std::uint64_t>(d * c.width * c.height + x * c.height + y + 1));
    // The resume point is the position one past the laid candidate. For (2, 1, 3) on 3 x 4, row 3
    // is the last, so it carries to (2, 2, 0).
    EXPECT_EQ(z->resumePoint(0), c.resume);
}

// The last candidate's resume point runs one past the directions to 8. On 1 x 1 every step
// carries: (0, 0, 0) resumes at (1, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, ResumePoint,
    ::testing::Values(CarryCase{3, 4, {0, 0, 0}, {0, 0, 1}}, CarryCase{3, 4, {2, 1, 1}, {2, 1, 2}},
                      CarryCase{3, 4, {2, 1, 3}, {2, 2, 0}}, CarryCase{3, 4, {2, 2, 3}, {3, 0, 0}},
                      CarryCase{3, 4, {7, 2, 3}, {8, 0, 0}}, // the last candidate
                      CarryCase{3, 1, {1, 0, 0}, {1, 1, 0}}, CarryCase{3, 1, {1, 2, 0}, {2, 0, 0}},
                      CarryCase{1, 3, {4, 0, 1}, {4, 0, 2}}, CarryCase{1, 3, {4, 0, 2}, {5, 0, 0}},
                      CarryCase{1, 1, {0, 0, 0}, {1, 0, 0}},
                      CarryCase{1, 1, {7, 0, 0}, {8, 0, 0}}));

// ---- Polls after each placement

enum class Ask { Nothing, Stop, Kill, Cancel, KillAndStop };

namespace {

// Runs the search on another thread and asks once it has been going for a while: once the
// search thread has had a tenth of a second of processor time, however long the machine took
// to give it that. The ask must be heard at once: the searches asked run far longer than a
// hang guard, or the test counts what the search did. Answers how the search ended.
RunOutcome searchThenAsk(Puzzle& z, RunFlags& flags, Ask ask) {
    // The run must begin before the thread starts, so the flags are set up before the search reads
    // them and before the wait loop reads stopped.
    flags.beginRun();
    std::promise<RunResult> done;
    // The result goes through a promise because the jthread's body cannot return it; the thread
    // writes the promise before it ends.
    std::jthread search([&] { done.set_value(z.Event_Run(flags)); });
    // Reads the search thread's own CPU clock, so the wait counts processor time given to the
    // search, not wall time on a busy machine.
    clockid_t searchClock{};
    EXPECT_EQ(::pthread_getcpuclockid(search.native_handle(), &searchClock), 0);
    const auto spent = [&searchClock] {
        timespec t{};
        ::clock_gettime(searchClock, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    };
    // The wall-clock deadline bounds the wait if the search thread never gets its tenth of a
    // second; the loop also ends early once the search has stopped on its own.
    const auto deadline = std::chrono::steady_clock::now() + hang::kLimit;
    while (spent() < std::chrono::milliseconds(100) && !flags.stopped.load() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stop clears creating, Kill sets killed and Cancel sets userCancel; KillAndStop does both of
    // the first two.
    if (ask == Ask::Stop || ask == Ask::KillAndStop) {
        flags.creating = false;
    }
    if (ask == Ask::Kill || ask == Ask::KillAndStop) {
        flags.killed = true;
    }
    if (ask == Ask::Cancel) {
        flags.userCancel = true;
    }
    {
        // Only the join, the wait for the search to hear the ask, runs under the hang guard's
        // scope.
        const HangGuard guard("the search, once asked to end");
        search.join();
    }
    // The promise's future is read only after the join, so its value is already set and get() does
    // not wait.
    return done.get_future().get().outcome;
}

} // namespace

struct PollCase {
    Ask ask;
    // The placement count at whose poll the ask is made; 0 never comes, so Nothing asks nothing.
    int afterPlacement;
    RunOutcome outcome;
    // The progressValue expected once the run has ended.
    int progress;
    bool creating;
    // Words expected laid; one poll comes per placement, so it also equals the number of polls
    // seen.
    int laid;
};

class Polls : public ::testing::TestWithParam<PollCase> {};

TEST_P(Polls, AreHeardRightAfterAPlacement) {
    const PollCase& c = GetParam();
    testsupport::SeededRandom random(5);
    // Three words with no letter in common on a roomy grid: laid one after the other.
    const auto z = Puzzle::create(
        settings(7, 7, {QStringLiteral("ABCDE"), QStringLiteral("FGHI"), QStringLiteral("JKL")}),
        false);
    RunFlags flags;
    flags.beginRun();
    std::vector<int> seen;
    // The poll gets the count of words placed, and progressValue must already hold that count when
    // the poll is called.
    const RunResult result = z->Event_Run(flags, [&](int placed) {
        seen.push_back(placed);
        EXPECT_EQ(flags.progressValue.load(), placed);
        if (placed != c.afterPlacement) {
            return;
        }
        if (c.ask == Ask::Stop || c.ask == Ask::KillAndStop) {
            flags.creating = false;
        }
        if (c.ask == Ask::Kill || c.ask == Ask::KillAndStop) {
            flags.killed = true;
        }
        if (c.ask == Ask::Cancel) {
            flags.userCancel = true;
        }
    });
    // Per the table, a stop or cancel is heard at the poll where it is asked: Stop after placement
    // 1 leaves one word laid.
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(flags.progressValue.load(), c.progress);
    EXPECT_EQ(flags.creating.load(), c.creating);
    EXPECT_TRUE(flags.stopped.load());
    EXPECT_EQ(laidWords(*z), c.laid);
    EXPECT_EQ(static_cast<int>(seen.size()), c.laid);
    // Every one of the 7 x 7 = 49 cells counts as '~' in this form of rowsOf, however many words
    // were laid.
    EXPECT_EQ(rowsOf(*z, true).count(u'~'), 49) << "the search never fills";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Polls,
    ::testing::Values(PollCase{Ask::Nothing, 0, RunOutcome::Success, 4, false, 3},
                      PollCase{Ask::Stop, 1, RunOutcome::Stopped, 4, false, 1},
                      PollCase{Ask::Stop, 3, RunOutcome::Stopped, 4, false, 3},
                      PollCase{Ask::Cancel, 2, RunOutcome::Cancelled, 4, false, 2},
                      PollCase{Ask::Kill, 2, RunOutcome::Killed, 2, true, 2},
                      PollCase{Ask::Kill, 3, RunOutcome::Killed, 3, true, 3},
                      PollCase{Ask::KillAndStop, 1, RunOutcome::Killed, 1, false, 1}));

TEST(Search, AStopBeforeTheSearchRunsOutIsHeardAsAStop) {
    testsupport::SeededRandom random(6);
    const auto z = Puzzle::create(settings(3, 3, {QStringLiteral("ABCD")}), false);
    RunFlags flags;
    flags.beginRun();
    // ABCD cannot fit a 3 x 3 grid, so without the stop this search would end Failed; creating
    // cleared first makes it end Stopped instead.
    flags.creating = false; // Stop pressed while the only word fails everywhere
    const RunResult result = z->Event_Run(flags);
    EXPECT_EQ(result.outcome, RunOutcome::Stopped);
    EXPECT_TRUE(flags.stopped.load());
    // endOfRun takes the outcome, the killed flag, whether to show the alert, and the puzzle's
    // name, in that order.
    const RunEnd end = endOfRun(result.outcome, false, true, QStringLiteral("Untitled 2"));
    EXPECT_FALSE(end.complete);
    EXPECT_EQ(end.notice, QStringLiteral("You cancelled the creation of puzzle Untitled 2."));
}

TEST(Search, RestoresTheGridExactlyAfterBacktrackingToFailure) {
    // Four words of three different letters need twelve cells; nine minus the masked and
    // locked ones are there, so every arrangement is tried and taken back.
    PuzzleSettings s = settings(4, 3,
                                {QStringLiteral("ABC"), QStringLiteral("DEF"),
                                 QStringLiteral("GHI"), QStringLiteral("JKL")});
    // Mask values are set with 1-based (column, row): the last cell of rows 1 and 3 is masked and
    // shows as a space in the rows.
    s.maskValid = true;
    s.mask = PuzzleMask(4, 3);
    s.mask.setValue(4, 1, 1);
    s.mask.setValue(4, 3, 1);
    // With bottom-to-top locking the single locked A sits at the start of the bottom row, as the
    // expected rows show.
    s.useLocked = true;
    s.locked = QStringLiteral("A");
    s.lockedBottomToTop = true;
    for (const Search search : kSearches) {
        SCOPED_TRACE(nameOf(search));
        const auto z = seededPuzzle(s, 7, search);
        const QString before = rowsOf(*z);
        EXPECT_EQ(before, QStringLiteral("... /..../A.. "));
        RunFlags flags;
        flags.beginRun();
        std::vector<int> progress;
        // The poll records every progress value, so the rise and fall of the count can be checked.
        const RunResult result =
            z->Event_Run(flags, [&](int placed) { progress.push_back(placed); });
        EXPECT_EQ(result.outcome, RunOutcome::Failed);
        // After every arrangement is tried and taken back, the grid must match its state before
        // the run, and no word may keep a record.
        EXPECT_EQ(rowsOf(*z), before);
        EXPECT_EQ(laidWords(*z), 0);
        ASSERT_FALSE(progress.empty());
        // progressValue ends at the last value the poll saw, not at zero.
        EXPECT_EQ(flags.progressValue.load(), progress.back());
        // Only the plain search is sure to lay three words and take them back again; pruning may
        // cut those placements out.
        if (search == Search::Plain) {
            // Progress rose and fell back as words were taken out and laid again.
            EXPECT_NE(std::find(progress.begin(), progress.end(), 3), progress.end());
            EXPECT_FALSE(std::is_sorted(progress.begin(), progress.end()));
        }

        // A plain failure with the alert shown gets the failure notice and leaves the puzzle
        // incomplete.
        const RunEnd end = endOfRun(result.outcome, false, true, QStringLiteral("Untitled 1"));
        EXPECT_FALSE(end.complete);
        EXPECT_EQ(end.notice, QStringLiteral("Could not create the puzzle Untitled 1. Try "
                                             "increasing the size or number of directions, or "
                                             "reducing the number of words."));
    }
}

TEST(Search, AWordInsideALongerWordMayLieWhollyOnItsLetters) {
    // Scripts the puzzle's random draws to 0.0.
    framework::ScopedRandomScript script({0.0});
    // A 4 x 1 grid with only "right": CATS has one place; CAT then shares all its letters.
    std::array<bool, kDirectionCount> right{};
    // Only direction 2 is allowed, the one the test's comment calls right.
    right[2] = true;
    const auto z = Puzzle::create(
        settings(4, 1, {QStringLiteral("CATS"), QStringLiteral("CAT")}, right), false);
    RunFlags flags;
    flags.beginRun();
    ASSERT_EQ(z->Event_Run(flags).outcome, RunOutcome::Success);
    EXPECT_EQ(rowsOf(*z), QStringLiteral("CATS"));
    // The second word's stack. Its records show that CAT went in over the C, A and T already in
    // the grid.
    const StackLetter& cat = z->lettersPlaced()[1];
    ASSERT_EQ(cat.size(), 3);
    // The record keeps the letter the cell already held, so a shared cell records its own letter
    // rather than the empty cell.
    EXPECT_EQ(cat.at(0), PopLetter(U'C', 0, 0, 2));
    EXPECT_EQ(cat.at(2), PopLetter(U'T', 2, 0, 2));
}

// ---- An independent enumerator: the first complete placement in candidate order

namespace {

struct Placement {
    // One record list per word, in letter order, each holding the cell's earlier content, position
    // and direction, as the puzzle records them.
    std::vector<std::vector<PopLetter>> records; // per word
    std::vector<char32_t> grid;                  // row-major
    // Candidates tried, counted the way the test expects the puzzle to count isSafe calls.
    std::uint64_t calls = 0;
    bool found = false;
    // Set once the budget is passed; the result is then not a full enumeration and the trial is
    // skipped.
    bool overBudget = false;
};

class Enumerator {
public:
    // Copies the puzzle's starting grid row-major, locked letters and masked cells included. A
    // cell holding 0 is taken as free.
    Enumerator(const Puzzle& z, std::vector<std::u32string> words, std::uint64_t budget)
        : z_(z), words_(std::move(words)), budget_(budget) {
        w_ = z.getWidth();
        h_ = z.getHeight();
        for (int r = 0; r < h_; ++r) {
            for (int c = 0; c < w_; ++c) {
                out_.grid.push_back(z.gridCell(c, r));
            }
        }
        out_.records.resize(words_.size());
    }

    Placement run() {
        // A search over the words in list order from the starting grid. On success the grid and
        // records hold the first complete placement.
        out_.found = place(0);
        return out_;
    }

private:
    // Lays word i at each candidate in the puzzle's own order for that word, offset-rotated
    // direction outermost, then column, then row, and recurses into the next word. On return false
    // the grid and records are as they were on entry.
    bool place(std::size_t i) {
        if (i == words_.size()) {
            return true;
        }
        const CoShuffle& order = z_.shuffleGrid(static_cast<int>(i));
        const std::u32string& word = words_[i];
        for (int d = 0; d < 8; ++d) {
            const int dir = (order.get_Offset() + d) % 8;
            for (int x = 0; x < w_; ++x) {
                for (int y = 0; y < h_; ++y) {
                    // A candidate is counted before its direction is checked, so a forbidden
                    // direction still costs one call per cell. Passing the budget unwinds every
                    // level at once.
                    if (++out_.calls > budget_) {
                        out_.overBudget = true;
                        return false;
                    }
                    if (!z_.getDirection(dir)) {
                        continue;
                    }
                    std::vector<PopLetter> laid;
                    int c = order.X()[static_cast<std::size_t>(x)];
                    int r = order.Y()[static_cast<std::size_t>(y)];
                    bool fits = true;
                    for (char32_t letter : word) {
                        // Walks the word from the candidate cell, stopping at the first letter
                        // that leaves the grid or meets a different non-free letter. Letters are
                        // written as the walk goes, so a later letter sees the cells earlier
                        // letters took.
                        if (c < 0 || c >= w_ || r < 0 || r >= h_) {
                            fits = false;
                            break;
                        }
                        char32_t& cell = out_.grid[static_cast<std::size_t>(r * w_ + c)];
                        if (cell != letter && cell != 0) {
                            fits = false;
                            break;
                        }
                        // The record takes the cell's content before the letter is written; this
                        // is what the undo below puts back.
                        laid.push_back(PopLetter(cell, c, r, dir));
                        cell = letter;
                        c += kDirX[static_cast<std::size_t>(dir)];
                        r += kDirY[static_cast<std::size_t>(dir)];
                    }
                    if (fits) {
                        out_.records[i] = laid;
                        if (place(i + 1)) {
                            return true;
                        }
                        // A later word that ran over budget must end the whole search, not just
                        // move on to the next candidate here.
                        if (out_.overBudget) {
                            return false;
                        }
                    }
                    // Runs both after a walk that broke off partway and after a full fit whose
                    // later words all failed. Each cell gets back its earlier letter, last written
                    // first.
                    for (auto it = laid.rbegin(); it != laid.rend(); ++it) {
                        out_.grid[static_cast<std::size_t>(it->ypos * w_ + it->xpos)] =
                            it->character;
                    }
                    out_.records[i].clear();
                }
            }
        }
        return false;
    }

    const Puzzle& z_;
    std::vector<std::u32string> words_;
    std::uint64_t budget_;
    int w_ = 0;
    int h_ = 0;
    Placement out_;
};

QString randomText(std::mt19937& rng, int minLength, int maxLength, const QString& alphabet) {
    // Length drawn uniformly from minLength to maxLength inclusive, each letter uniformly from the
    // alphabet. A minLength of 0 can give an empty string.
    const int n = std::uniform_int_distribution<int>(minLength, maxLength)(rng);
    QString s;
    for (int k = 0; k < n; ++k) {
        s += alphabet.at(std::uniform_int_distribution<int>(0, int(alphabet.size()) - 1)(rng));
    }
    return s;
}

} // namespace

TEST(Search, FindsTheSameFirstPlacementAsABruteForceEnumerator) {
    // A fixed seed gives the same 600 trials on every run.
    std::mt19937 rng(20240611);
    std::bernoulli_distribution coin(0.5);
    int compared = 0;
    int solved = 0;
    int shortened = 0; // searches the pruning made shorter
    for (int trial = 0; trial < 600; ++trial) {
        PuzzleSettings s = settings(std::uniform_int_distribution<int>(1, 5)(rng),
                                    std::uniform_int_distribution<int>(1, 5)(rng));
        const int wordCount = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int k = 0; k < wordCount; ++k) {
            // Few letters, so words share cells; now and then a space or a lower-case letter.
            s.words.push_back(
                randomText(rng, 1, 4, coin(rng) ? QStringLiteral("AB") : QStringLiteral("ABa ")));
        }
        // Words are sorted longest first. The sort is stable, so words of equal length keep the
        // order they were drawn in.
        std::stable_sort(s.words.begin(), s.words.end(),
                         [](const QString& a, const QString& b) { return a.size() > b.size(); });
        for (bool& d : s.directions) {
            d = std::bernoulli_distribution(0.6)(rng);
        }
        if (coin(rng)) {
            s.maskValid = true;
            // The mask's size is drawn from 0 to 6 separately from the grid, so it can be smaller
            // or larger than the grid.
            s.mask = PuzzleMask(std::uniform_int_distribution<int>(0, 6)(rng),
                                std::uniform_int_distribution<int>(0, 6)(rng));
            for (int c = 1; c <= s.mask.upperColumn(); ++c) {
                for (int r = 1; r <= s.mask.upperRow(); ++r) {
                    s.mask.setValue(c, r, std::bernoulli_distribution(0.25)(rng) ? 1 : 0);
                }
            }
        }
        if (std::bernoulli_distribution(0.4)(rng)) {
            s.useLocked = true;
            s.locked = randomText(rng, 0, 6, QStringLiteral("ABa "));
            s.lockedRightToLeft = coin(rng);
            s.lockedBottomToTop = coin(rng);
        }

        std::vector<std::u32string> words;
        for (const QString& w : s.words) {
            words.push_back(w.toStdU32String());
        }
        // Each trial has its own seed, shared by the enumerator's puzzle and every search way, so
        // all of them see the same shuffled orders.
        const auto first = seededPuzzle(s, static_cast<std::uint64_t>(trial) + 1, Search::Plain);
        ASSERT_TRUE(first);
        // The enumerator reads the orders from this puzzle but never runs it. Trials needing more
        // than 50000 candidates are skipped.
        const Placement expected = Enumerator(*first, words, 50000).run();
        if (expected.overBudget) {
            continue;
        }
        ++compared;
        const std::u32string before = cellsOf(*first);
        SCOPED_TRACE(::testing::Message() << "trial " << trial << ": " << s.width << " x "
                                          << s.height << ", " << wordCount << " words");
        for (const Search search : kSearches) {
            SCOPED_TRACE(nameOf(search));
            const auto z = seededPuzzle(s, static_cast<std::uint64_t>(trial) + 1, search);
            RunFlags flags;
            flags.beginRun();
            const RunResult result = z->Event_Run(flags);
            // Every way must agree with the enumerator on whether a complete placement exists.
            ASSERT_EQ(result.outcome, expected.found ? RunOutcome::Success : RunOutcome::Failed);
            if (search == Search::Plain) {
                // Only the plain search must match the enumerator's count exactly; pruned ways may
                // skip candidates but never try more.
                ASSERT_EQ(z->isSafeCalls(), expected.calls);
            } else {
                ASSERT_LE(z->isSafeCalls(), expected.calls);
                shortened += z->isSafeCalls() < expected.calls ? 1 : 0;
            }
            if (!expected.found) {
                // On failure the grid must be back as created, with no word's records left.
                ASSERT_EQ(cellsOf(*z), before);
                ASSERT_EQ(laidWords(*z), 0);
                continue;
            }
            // On success every way must lay the enumerator's first placement, down to each
            // letter's record.
            ASSERT_EQ(cellsOf(*z), std::u32string(expected.grid.begin(), expected.grid.end()));
            for (int i = 0; i < wordCount; ++i) {
                const StackLetter& stack = z->lettersPlaced()[static_cast<std::size_t>(i)];
                const auto& records = expected.records[static_cast<std::size_t>(i)];
                ASSERT_EQ(stack.size(), static_cast<int>(records.size())) << "word " << i;
                for (int k = 0; k < stack.size(); ++k) {
                    ASSERT_EQ(stack.at(k), records[static_cast<std::size_t>(k)])
                        << "word " << i << " letter " << k;
                }
            }
        }
        solved += expected.found ? 1 : 0;
    }
    // The cases must have exercised both ends.
    EXPECT_GT(compared, 400);
    EXPECT_GT(solved, 100);
    EXPECT_GT(compared - solved, 50);
    EXPECT_GT(shortened, 60);
}

// ---- Crowded and impossible grids: pruning finds the same puzzle with less work

struct CrowdedCase {
    const char* name;
    int width;
    int height;
    // Character d of the string gives direction d; any character but '1' forbids it.
    const char* directions; // '1' for each allowed direction 0..7
    std::vector<const char*> words;
    // Row strings must be as long as the grid is wide, one per grid row; they are read by index.
    const char* mask; // rows top to bottom, '/' between them, '1' masks a cell; "" for none
    const char* locked;
    bool lockedRightToLeft;
    std::uint64_t seed;
    RunOutcome outcome;
};

class CrowdedGrids : public ::testing::TestWithParam<CrowdedCase> {};

TEST_P(CrowdedGrids, GiveTheSamePuzzleWhicheverWayTheSearchRuns) {
    const CrowdedCase& c = GetParam();
    // Each case builds its settings from the table: directions, words, then an optional mask and
    // locked letters.
    PuzzleSettings s = settings(c.width, c.height);
    for (int d = 0; d < kDirectionCount; ++d) {
        s.directions[static_cast<std::size_t>(d)] = c.directions[d] == '1';
    }
    for (const char* word : c.words) {
        s.words.push_back(QString::fromLatin1(word));
    }
    if (*c.mask != 0) {
        s.maskValid = true;
        s.mask = PuzzleMask(c.width, c.height);
        const QStringList rows = QString::fromLatin1(c.mask).split(u'/');
        for (int r = 0; r < c.height; ++r) {
            for (int col = 0; col < c.width; ++col) {
                // Mask values are set 1-based, hence the + 1 on column and row.
                s.mask.setValue(col + 1, r + 1, rows.at(r).at(col) == u'1' ? 1 : 0);
            }
        }
    }
    if (*c.locked != 0) {
        s.useLocked = true;
        s.locked = QString::fromLatin1(c.locked);
        s.lockedRightToLeft = c.lockedRightToLeft;
        // Locked letters always fill bottom to top; only the left-to-right sense comes from the
        // table.
        s.lockedBottomToTop = true;
    }
    std::vector<SearchEnd> ends;
    for (const Search search : kSearches) {
        const auto z = seededPuzzle(s, c.seed, search);
        ASSERT_TRUE(z);
        ends.push_back(searchToEnd(*z));
    }
    // Index 0 is the plain search because kSearches lists Plain first.
    const SearchEnd& plain = ends[0];
    EXPECT_EQ(plain.outcome, c.outcome);
    for (std::size_t k = 1; k < ends.size(); ++k) {
        SCOPED_TRACE(nameOf(kSearches[k]));
        EXPECT_TRUE(ends[k].samePuzzle(plain));
        // Each pruned way must find the same puzzle with strictly fewer calls, even where the
        // outcome is failure.
        EXPECT_LT(ends[k].calls, plain.calls);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrowdedGrids,
    ::testing::Values(
        CrowdedCase{"ALaterWordFitsNowhere",
                    4,
                    4,
                    "11111111",
                    {"ABCD", "EFG", "HIJKL"},
                    "",
                    "",
                    false,
                    1,
                    RunOutcome::Failed},
        CrowdedCase{"MoreLettersThanCells",
                    3,
                    3,
                    "11111111",
                    {"ABC", "DEF", "GHI", "JK"},
                    "",
                    "",
                    false,
                    2,
                    RunOutcome::Failed},
        CrowdedCase{"TwoSameWordsThatDoNotFit",
                    4,
                    3,
                    "10111110",
                    {"ECEE", "BBBD", "EBE", "EBE", "AFD", "FAD"},
                    "",
                    "",
                    false,
                    318,
                    RunOutcome::Failed},
        CrowdedCase{"SharedLetters",
                    3,
                    4,
                    "11111010",
                    {"DDEE", "CBB", "DDB", "ECE", "DE", "AA"},
                    "",
                    "",
                    false,
                    4310,
                    RunOutcome::Success},
        CrowdedCase{"ThreeLettersEverywhere",
                    3,
                    4,
                    "11111111",
                    {"AACB", "BCC", "CBA", "BBB", "AAA", "ABA"},
                    "",
                    "",
                    false,
                    18720,
                    RunOutcome::Success},
        CrowdedCase{"FewDirections",
                    4,
                    3,
                    "01110110",
                    {"DBBE", "ADFC", "BAB", "CB", "AB", "FA"},
                    "",
                    "",
                    false,
                    24509,
                    RunOutcome::Success},
        // A later word's kept place is spoiled where its only places left come before it.
        CrowdedCase{"PlacesLeftOnlyBeforeTheOneKept",
                    5,
                    2,
                    "01010011",
                    {"BABB", "AABA", "BBB", "A"},
                    "",
                    "",
                    false,
                    5861,
                    RunOutcome::Success},
        CrowdedCase{"TwoDirections",
                    5,
                    2,
                    "00101000",
                    {"ABAB", "BAAA", "BABB", "AAAA", "BA"},
                    "",
                    "",
                    false,
                    6558,
                    RunOutcome::Success},
        CrowdedCase{"MaskAndLowerCaseLockedLetters",
                    4,
                    5,
                    "11111110",
                    {"DEBD", "CEFB", "AEB", "DDE", "FDF", "BE"},
                    "0100/0100/0000/0100/0000",
                    "dCe",
                    true,
                    6663,
                    RunOutcome::Success},
        CrowdedCase{"MaskAndLockedLetters",
                    5,
                    5,
                    "10111011",
                    {"FEFA", "FCEC", "ECF", "EDC", "EEA", "BDB"},
                    "01100/00010/00000/00000/00001",
                    "aCEF",
                    true,
                    9583,
                    RunOutcome::Success},
        // When pruning starts late, a word laid earlier already leaves a later one no place:
        // the search goes back to that word, no further.
        CrowdedCase{"ALaidWordLeavesNoPlaceWhenPruningStarts",
                    4,
                    3,
                    "01110111",
                    {"AGEF", "CBH", "BAC", "EB", "CC"},
                    "",
                    "",
                    false,
                    166302,
                    RunOutcome::Success},
        CrowdedCase{"MaskAndALockedLetterThatDoNotLeaveRoom",
                    4,
                    5,
                    "11111111",
                    {"ABED", "FAFE", "EDDE", "DEA", "ACE", "FCD"},
                    "0011/0010/0000/0010/0001",
                    "C",
                    true,
                    28901,
                    RunOutcome::Failed}),
    [](const ::testing::TestParamInfo<CrowdedCase>& param) {
        // The case's name becomes the test name, so it must be letters and digits only.
        return std::string(param.param.name);
    });

// ---- Orders drawn as the search goes

namespace {

struct LaterOrdersCase {
    const char* name;
    int width;
    int height;
    const char* directions; // '1' for each allowed direction 0..7
    std::vector<const char*> words;
    std::uint64_t seed;
    // When 0, setOrdersKept is never called; otherwise it gets this count.
    int kept; // orders kept at once; 0 for all
};

} // namespace

class OrdersDrawnLater : public ::testing::TestWithParam<LaterOrdersCase> {};

// With the program's own source a puzzle draws each word's order only when the search comes to
// it, and keeps only the latest few; through a test's source it draws them all up front. Both
// take the same numbers in the same order: the same orders, the same search, the same puzzle,
// and the source left at the same place.
TEST_P(OrdersDrawnLater, GiveThePuzzleOfOrdersDrawnUpFront) {
    const LaterOrdersCase& c = GetParam();
    std::vector<QString> words;
    for (const char* word : c.words) {
        words.push_back(QString::fromLatin1(word));
    }
    PuzzleSettings s = settings(c.width, c.height, words);
    for (int d = 0; d < kDirectionCount; ++d) {
        s.directions[static_cast<std::size_t>(d)] = c.directions[d] == '1';
    }
    const int n = static_cast<int>(words.size());
    const auto make = [&](bool upFront) {
        // The program's source and a local generator get the same seed; the check on the next draw
        // below relies on the two giving the same numbers.
        framework::seedRandom(c.seed);
        framework::detail::Xoshiro256 source;
        source.seed(c.seed);
        std::optional<framework::ScopedRandomSource> test;
        // Only the up-front puzzle gets the test source. It is installed for the create call and
        // the next draw, and removed when the lambda returns.
        if (upFront) {
            test.emplace([&source] { return framework::unitFromBits(source()); });
        }
        std::unique_ptr<Puzzle> z = Puzzle::create(s, false);
        // The draw right after creation, from whichever source the puzzle used, shows whether both
        // puzzles took the same number of draws.
        const double next = upFront ? framework::unitFromBits(source()) : framework::random();
        if (c.kept > 0) {
            z->setOrdersKept(c.kept);
        }
        return std::pair{std::move(z), next};
    };
    auto [later, laterNext] = make(false);
    auto [upFront, upFrontNext] = make(true);
    ASSERT_TRUE(later && upFront);
    EXPECT_EQ(laterNext, upFrontNext) << "the source goes on from the same place";

    // Asked for out of turn too, as the search never does.
    for (const int i : n > 0 ? std::vector<int>{n - 1, 0, n / 2, n - 1} : std::vector<int>{}) {
        SCOPED_TRACE(i);
        const CoShuffle& a = later->shuffleGrid(i);
        const CoShuffle& b = upFront->shuffleGrid(i);
        EXPECT_EQ(a.get_Offset(), b.get_Offset());
        EXPECT_TRUE(std::ranges::equal(a.X(), b.X()));
        EXPECT_TRUE(std::ranges::equal(a.Y(), b.Y()));
    }
    // A fresh one for the search, which then draws every order itself.
    auto [searched, searchedNext] = make(false);
    int placements = 0;
    RunFlags flags;
    flags.beginRun();
    // The poll counts placements; the up-front puzzle is then searched to its end for comparison.
    const RunOutcome outcome = searched->Event_Run(flags, [&](int) { ++placements; }).outcome;
    const SearchEnd b = searchToEnd(*upFront);
    EXPECT_EQ(outcome, b.outcome);
    EXPECT_EQ(cellsOf(*searched), b.cells);
    for (int i = 0; i < n; ++i) {
        const StackLetter& stack = searched->lettersPlaced()[static_cast<std::size_t>(i)];
        ASSERT_EQ(static_cast<std::size_t>(stack.size()),
                  b.records[static_cast<std::size_t>(i)].size());
        for (int k = 0; k < stack.size(); ++k) {
            EXPECT_EQ(stack.at(k),
                      b.records[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]);
        }
    }
    // The same isSafe count shows the two searches tried the same candidates, not just that they
    // reached the same grid.
    EXPECT_EQ(searched->isSafeCalls(), b.calls);
    if (c.kept > 0) {
        // With six words and one order kept, more than seven placements means the search went back
        // over words whose orders it had let go.
        EXPECT_GT(placements, n + c.kept) << "the search went back past the orders kept";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrdersDrawnLater,
    ::testing::Values(
        LaterOrdersCase{"AllKept", 12, 9, "11111111", {"LANTERN", "PICKLE", "MARBLE", "OWL"}, 3, 0},
        // Crowded: the search goes back over words whose orders it no longer holds.
        LaterOrdersCase{
            "OneKept", 3, 4, "11111010", {"DDEE", "CBB", "DDB", "ECE", "DE", "AA"}, 4310, 1},
        LaterOrdersCase{
            "TwoKept", 3, 4, "11111111", {"AACB", "BCC", "CBA", "BBB", "AAA", "ABA"}, 18720, 2},
        LaterOrdersCase{"OneColumn", 1, 6, "00001000", {"ABC", "CAB", "BCA", "B"}, 5, 0},
        LaterOrdersCase{"NoWords", 3, 3, "11111111", {}, 7, 0}),
    [](const ::testing::TestParamInfo<LaterOrdersCase>& param) {
        return std::string(param.param.name);
    });

// ---- A kill from another thread

// A word that fits nowhere: every place walks hundreds of locked letters before its last
// letter is refused, so no placement (and no placement poll) comes for seconds, whether the
// search tries the word's candidates (the first word) or looks ahead for a place of it (a later
// word). The kill is still heard at once.
class KillFromAnotherThread : public ::testing::TestWithParam<bool> {};

TEST_P(KillFromAnotherThread, IsHeardWhileNoWordCanBeLaid) {
    constexpr int kSide = 1000;
    // 499 A's then a B, 500 letters. Every in-grid place matches the locked A's up to the B, which
    // is refused.
    const QString nowhere = QString(kSide / 2 - 1, u'A') + u'B';
    PuzzleSettings s = settings(kSide, kSide);
    // With the parameter set, A comes first and is looked at before the word that fits nowhere;
    // without it that word is first.
    s.words = GetParam() ? std::vector<QString>{QStringLiteral("A"), nowhere}
                         : std::vector<QString>{nowhere};
    s.useLocked = true;
    // Locks every one of the million cells to A.
    s.locked = QString(kSide * kSide, u'A');
    // A later word is looked for only while pruning.
    const auto z = seededPuzzle(s, 14, GetParam() ? Search::Pruned : Search::Plain);
    ASSERT_TRUE(z);
    RunFlags flags;
    // The kill comes from the helper, after the search thread has had a tenth of a second of
    // processor time.
    EXPECT_EQ(searchThenAsk(*z, flags, Ask::Kill), RunOutcome::Killed);
    // Heard before the end of the search (where a failure is taken for the kill asked): not
    // every candidate of the word was tried, nor any word laid.
    EXPECT_LT(z->isSafeCalls(), 8u * kSide * kSide);
    // No placement was polled, so progress stays 0, and the kill alone leaves creating set.
    EXPECT_EQ(flags.progressValue.load(), 0);
    EXPECT_TRUE(flags.creating.load()) << "a close clears it on its own side";
    EXPECT_TRUE(flags.stopped.load());
}

INSTANTIATE_TEST_SUITE_P(Cases, KillFromAnotherThread, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             // The parameter's value becomes the case name.
                             return param.param ? "ALaterWord" : "TheFirstWord";
                         });

// ---- Asks heard while a completion check runs

namespace {

// Thirteen three-letter words with no letter in common need 39 of a 6 x 6 grid's 36 cells: a
// check for the words after the first runs far longer than any test waits.
std::vector<QString> disjointWords() {
    std::vector<QString> words;
    for (char16_t k = 0; k < 13; ++k) {
        // Each word takes the next three code points from U+0100: word 0 is U+0100 to U+0102 and
        // word 12 is U+0124 to U+0126. No two words share a letter.
        const auto first = static_cast<char16_t>(u'\u0100' + 3 * k);
        const QChar letters[] = {QChar(first), QChar(first + 1), QChar(first + 2)};
        words.emplace_back(letters, 3);
    }
    return words;
}

// The solution grid that the laid words' records alone give.
std::u32string cellsOfLaidWords(const Puzzle& z) {
    // Starts every cell empty, so any letter the records do not account for makes the result
    // differ from the puzzle's grid.
    std::u32string cells(static_cast<std::size_t>(z.getWidth() * z.getHeight()), kEmptyCell);
    for (std::size_t i = 0; i < z.lettersPlaced().size(); ++i) {
        const StackLetter& stack = z.lettersPlaced()[i];
        const std::u32string word = z.wordList()[i].toStdU32String();
        // Record k belongs to the word's k-th letter; its position places that letter.
        for (int k = 0; k < stack.size(); ++k) {
            const PopLetter& record = stack.at(k);
            cells[static_cast<std::size_t>(record.ypos * z.getWidth() + record.xpos)] =
                word[static_cast<std::size_t>(k)];
        }
    }
    return cells;
}

} // namespace

struct AskCase {
    Ask ask;
    RunOutcome outcome;
};

class AskDuringACheck : public ::testing::TestWithParam<AskCase> {};

TEST_P(AskDuringACheck, IsHeardAtOnceAndLeavesOnlyTheLaidWords) {
    const AskCase& c = GetParam();
    // Completion checks run from the start, so one begins soon after the first placement.
    const auto z = seededPuzzle(settings(6, 6, disjointWords()), 12, Search::Completing);
    ASSERT_TRUE(z);
    RunFlags flags;
    // A tenth of a second of processor time is enough for the search to be inside a check when it
    // is asked.
    EXPECT_EQ(searchThenAsk(*z, flags, c.ask), c.outcome);
    EXPECT_TRUE(flags.stopped.load());
    // At least the first word was laid before the ask, and the grid holds only the laid words'
    // letters, none from the interrupted check.
    EXPECT_GE(laidWords(*z), 1);
    EXPECT_EQ(cellsOf(*z), cellsOfLaidWords(*z)) << "a check takes its own letters out again";
}

INSTANTIATE_TEST_SUITE_P(Cases, AskDuringACheck,
                         ::testing::Values(AskCase{Ask::Kill, RunOutcome::Killed},
                                           AskCase{Ask::Stop, RunOutcome::Stopped},
                                           AskCase{Ask::Cancel, RunOutcome::Cancelled}));

// ---- The end of a run: what the window shows and whether the puzzle is complete

struct EndCase {
    RunOutcome outcome;
    bool showBreakAlert;
    bool killed;
    QString notice;
    bool complete;
};

class EndOfRun : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndOfRun, DecidesTheNoticeAndWhetherThePuzzleIsComplete) {
    const EndCase& c = GetParam();
    // Argument order differs from the struct: killed comes before showBreakAlert.
    const RunEnd end = endOfRun(c.outcome, c.killed, c.showBreakAlert, QStringLiteral("Fish"));
    EXPECT_EQ(end.notice, c.notice);
    EXPECT_EQ(end.complete, c.complete);
}

namespace {
// The failure notice endOfRun gives for the puzzle named Fish.
const QString kFailed = QStringLiteral("Could not create the puzzle Fish. Try increasing the size "
                                       "or number of directions, or reducing the number of words.");
const QString kCancelled = QStringLiteral("You cancelled the creation of puzzle Fish.");
} // namespace

// Per the table: Success is always complete with no notice. Any killed run gets no notice. Failed
// and InternalError show the failure notice even with the alert off, while Stopped and Cancelled
// show theirs only with the alert on. Killed gets no notice even with the killed flag clear.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndOfRun,
    ::testing::Values(EndCase{RunOutcome::Success, true, false, {}, true},
                      EndCase{RunOutcome::Success, false, true, {}, true},
                      EndCase{RunOutcome::Failed, true, false, kFailed, false},
                      EndCase{RunOutcome::Failed, false, false, kFailed, false},
                      EndCase{RunOutcome::Failed, true, true, {}, false},
                      EndCase{RunOutcome::InternalError, true, false, kFailed, false},
                      EndCase{RunOutcome::InternalError, true, true, {}, false},
                      EndCase{RunOutcome::Stopped, true, false, kCancelled, false},
                      EndCase{RunOutcome::Stopped, false, false, {}, false},
                      EndCase{RunOutcome::Stopped, true, true, {}, false},
                      EndCase{RunOutcome::Cancelled, true, false, kCancelled, false},
                      EndCase{RunOutcome::Cancelled, false, false, {}, false},
                      EndCase{RunOutcome::Killed, true, false, {}, false}));
