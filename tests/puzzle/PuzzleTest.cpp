// The puzzle object: placement records, search orders, construction, accessors, and reading
// words in its grids.
#include "PuzzleTestSupport.h"
#include "support/LetterGrid.h"

#include "framework/Errors.h"
#include "framework/Random.h"
#include "puzzle/CoShuffle.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SearchMemory.h"
#include "puzzle/StackLetter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

using testsupport::rowsOf;
using testsupport::settings;

namespace {

std::vector<int> toVector(std::span<const int> s) {
    return {s.begin(), s.end()};
}

} // namespace

// ---- StackLetter

TEST(StackLetter, HoldsNPlusOneRecordsAndRefusesMore) {
    StackLetter stack(2);
    EXPECT_TRUE(stack.isEmpty());
    EXPECT_EQ(stack.pop(), std::nullopt);
    EXPECT_EQ(stack.first(), std::nullopt);

    stack.push(PopLetter(U'A', 0, 1, 2));
    stack.push(PopLetter(0, 1, 1, 2));
    stack.push(PopLetter(U'C', 2, 1, 2));
    EXPECT_THROW(stack.push(PopLetter(U'D', 3, 1, 2)), framework::OutOfBoundsException);
    EXPECT_EQ(stack.size(), 3);

    EXPECT_EQ(stack.first(), PopLetter(U'A', 0, 1, 2));
    EXPECT_EQ(stack.pop(), PopLetter(U'C', 2, 1, 2));
    EXPECT_EQ(stack.pop(), PopLetter(0, 1, 1, 2));
    EXPECT_EQ(stack.first(), PopLetter(U'A', 0, 1, 2)); // the bottom stays put
    EXPECT_EQ(stack.pop(), PopLetter(U'A', 0, 1, 2));
    EXPECT_TRUE(stack.isEmpty());
    EXPECT_EQ(stack.pop(), std::nullopt);
    EXPECT_EQ(stack.first(), std::nullopt);
    EXPECT_THROW((void)stack.at(0), framework::OutOfBoundsException);
}

// The largest stack a puzzle makes (a word across the largest grid's width and height) holds
// every record; a capacity its counts cannot hold is refused when the stack is made, never cut
// short.
TEST(StackLetter, HoldsTheLargestGridsStackAndRefusesMoreThanItsCountsHold) {
    StackLetter largest(999 + 999);
    for (int k = 0; k < 999 + 999 + 1; ++k) {
        largest.push(PopLetter(U'A', k, 0, 2));
    }
    EXPECT_EQ(largest.size(), 999 + 999 + 1);
    EXPECT_EQ(largest.at(1998).xpos, 1998);
    EXPECT_THROW(largest.push(PopLetter(U'A', 0, 0, 2)), framework::OutOfBoundsException);

    EXPECT_THROW(StackLetter(70000), framework::OutOfBoundsException);
    PopLetter room[2];
    EXPECT_THROW(StackLetter(70000, room), framework::OutOfBoundsException);
}

TEST(StackLetter, KeepsItsCapacityWhateverRoomItIsLent) {
    std::array<PopLetter, 2> room{};
    StackLetter stack(3, room); // capacity 4, room for 2
    const std::array<PopLetter, 5> records{PopLetter(U'A', 0, 0, 2), PopLetter(U'B', 1, 0, 2),
                                           PopLetter(U'C', 2, 0, 2), PopLetter(U'D', 3, 0, 2),
                                           PopLetter(U'E', 4, 0, 2)};
    for (int k = 0; k < 4; ++k) {
        stack.push(records[static_cast<std::size_t>(k)]);
    }
    EXPECT_THROW(stack.push(records[4]), framework::OutOfBoundsException);
    EXPECT_EQ(stack.capacity(), 4);
    EXPECT_EQ(room[0], records[0]);
    EXPECT_EQ(room[1], records[1]);

    // Once beyond its room, and in a copy, the records are the stack's own: nothing done to
    // the room or the copy reaches them.
    StackLetter copy = stack;
    room[0] = PopLetter(U'Z', 9, 9, 0);
    EXPECT_EQ(copy.first(), records[0]);
    EXPECT_EQ(copy.pop(), records[3]);
    copy.push(records[4]);
    EXPECT_EQ(stack.size(), 4);
    EXPECT_EQ(stack.at(3), records[3]);
    for (int k = 3; k >= 1; --k) {
        EXPECT_EQ(stack.pop(), records[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(stack.pop(), records[0]);
}

// ---- CoShuffle

struct AxisCase {
    int n;
    std::vector<double> draws;
    std::vector<int> order;
};

class CoShuffleAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(CoShuffleAxis, SwapsEachPositionWithItsDrawnPartner) {
    const AxisCase& c = GetParam();
    framework::ScopedRandomScript script(c.draws);
    std::vector<int> room(static_cast<std::size_t>(c.n));
    const CoShuffle columns(c.n, 0, 3, room);
    EXPECT_EQ(toVector(columns.X()), c.order);
    EXPECT_TRUE(columns.Y().empty());
    EXPECT_EQ(script.drawn(), static_cast<std::size_t>(c.n)); // one draw per cell
    EXPECT_EQ(columns.get_Offset(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoShuffleAxis,
    ::testing::Values(AxisCase{4, {0.5, 0.0, 0.99, 0.4}, {2, 1, 0, 3}},
                      AxisCase{3, {0.0, 0.0, 0.0}, {1, 2, 0}}, AxisCase{2, {0.0, 0.0}, {1, 0}},
                      AxisCase{2, {0.99, 0.5}, {1, 0}},
                      // The largest draw picks the last cell as every partner.
                      AxisCase{3, {1.0 - 0x1.0p-53}, {2, 0, 1}},
                      AxisCase{5, {1.0 - 0x1.0p-53}, {4, 0, 1, 2, 3}},
                      AxisCase{1, {0.7}, {0}}, // no partner: the draw is spent, order kept
                      AxisCase{0, {0.7}, {}}));

TEST(CoShuffle, DrawsColumnsThenRows) {
    framework::ScopedRandomScript script({0.5, 0.0, 0.99, 0.4, 0.3, 0.8});
    std::vector<int> room(6);
    const CoShuffle order(4, 2, 5, room);
    EXPECT_EQ(toVector(order.X()), (std::vector<int>{2, 1, 0, 3}));
    EXPECT_EQ(toVector(order.Y()), (std::vector<int>{1, 0}));
    EXPECT_EQ(order.X()[0], 2);
    EXPECT_EQ(order.Y()[1], 0);
    EXPECT_EQ(script.drawn(), 6u);
}

TEST(CoShuffle, NeverTriesCellZeroFirstOnAxesOfTwoOrMore) {
    testsupport::SeededRandom random(11);
    for (int n = 2; n <= 9; ++n) {
        for (int trial = 0; trial < 200; ++trial) {
            std::vector<int> room(static_cast<std::size_t>(n) + 1);
            const CoShuffle order(n, 1, 0, room);
            std::vector<int> x = toVector(order.X());
            ASSERT_NE(x[0], 0) << "n=" << n;
            std::sort(x.begin(), x.end());
            for (int k = 0; k < n; ++k) {
                ASSERT_EQ(x[static_cast<std::size_t>(k)], k) << "not a permutation, n=" << n;
            }
        }
    }
}

TEST(CoShuffle, KeepsItsOrdersInLentRoom) {
    framework::ScopedRandomScript script({0.5, 0.0, 0.99, 0.4, 0.3, 0.8, 0.6});
    std::vector<int> room(7, -1);
    const CoShuffle lent(4, 3, 6, room);
    EXPECT_EQ(lent.X().data(), room.data()) << "read from the room, not a copy";
    EXPECT_EQ(toVector(lent.X()), (std::vector<int>{2, 1, 0, 3}));
    EXPECT_EQ(toVector(lent.Y()), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(lent.get_Offset(), 6);
    EXPECT_EQ(room, (std::vector<int>{2, 1, 0, 3, 1, 2, 0})); // columns, then rows
}

// Long axes, across the points where the shuffle takes its draws in batches, and draws at and
// beyond the ends of [0, 1): the same orders as one draw and one swap at a time.
TEST(CoShuffle, LongAxesMatchOneDrawAndOneSwapAtATime) {
    const auto reference = [](const std::vector<double>& draws, std::size_t from, int n) {
        std::vector<int> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        for (std::size_t k = 0; k < order.size() && n > 1; ++k) {
            const std::size_t j =
                framework::randomPosition(draws[from + k], static_cast<std::size_t>(n - 1));
            std::swap(order[k], order[j]);
        }
        return order;
    };
    const std::vector<double> ends{0.0, 1.0 - 0x1.0p-53, 1.0,
                                   7.5, -0.25,           std::numeric_limits<double>::quiet_NaN()};
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{127, 128}, {129, 256}, {300, 2}, {2, 513}}) {
        std::mt19937_64 bits(static_cast<std::uint64_t>(width * 1000 + height));
        std::vector<double> draws;
        for (int k = 0; k < width + height; ++k) {
            draws.push_back(k % 37 == 5 ? ends[static_cast<std::size_t>(k) % ends.size()]
                                        : framework::unitFromBits(bits()));
        }
        framework::ScopedRandomScript script(draws);
        std::vector<int> room(draws.size());
        const CoShuffle order(width, height, 0, room);
        EXPECT_EQ(script.drawn(), draws.size());
        EXPECT_EQ(toVector(order.X()), reference(draws, 0, width)) << width << " x " << height;
        EXPECT_EQ(toVector(order.Y()), reference(draws, static_cast<std::size_t>(width), height))
            << width << " x " << height;
    }
}

// ---- Construction

TEST(PuzzleConstructor, DrawsStartDirectionThenColumnsAndRowsPerWord) {
    const QString t = QStringLiteral("T");
    // On a 3-cell axis a draw below 0.5 swaps with position 1, from 0.5 on with position 2;
    // each of the four axes below gets its own pattern, so taking the draws in any other
    // order (rows first, all columns first, the start direction last) gives other orders.
    framework::ScopedRandomScript script(
        {0.3, 0.0, 0.0, 0.0, 0.9, 0.9, 0.9, 0.0, 0.9, 0.0, 0.9, 0.0, 0.9});
    const auto z = Puzzle::create(settings(3, 3, {t, t}), false);
    ASSERT_TRUE(z);
    EXPECT_EQ(script.drawn(), 1u + 2u * (3u + 3u));
    EXPECT_EQ(z->getnumberofwords(), 2);
    EXPECT_EQ(z->shuffleGrid(0).get_Offset(), 2); // round(0.3 * 8)
    EXPECT_EQ(toVector(z->shuffleGrid(0).X()), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(toVector(z->shuffleGrid(0).Y()), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(z->shuffleGrid(1).get_Offset(), 3);
    EXPECT_EQ(toVector(z->shuffleGrid(1).X()), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(toVector(z->shuffleGrid(1).Y()), (std::vector<int>{2, 1, 0}));
}

struct StartCase {
    double r;
    int start; // the first word's direction
};

class StartDirection : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartDirection, RoundsHalfUpAndWrapsEight) {
    const StartCase& c = GetParam();
    int calls = 0;
    framework::ScopedRandomSource source([&] { return calls++ == 0 ? c.r : 0.0; });
    const QString t = QStringLiteral("T");
    const auto z = Puzzle::create(settings(2, 2, {t, t, t}), false);
    ASSERT_TRUE(z);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(z->shuffleGrid(i).get_Offset(), (c.start + i) % 8) << "word " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartDirection,
                         ::testing::Values(StartCase{0.0, 0}, StartCase{0.0624, 0},
                                           StartCase{0.0625, 1}, StartCase{0.5, 4},
                                           StartCase{0.9374, 7}, StartCase{0.9375, 0},
                                           StartCase{0.999, 0}));

TEST(PuzzleConstructor, EmptiesCellsMasksFromOneAndReadsOnlyTheMaskThatExists) {
    framework::ScopedRandomScript script({0.0});
    PuzzleSettings s = settings(4, 3);
    s.maskValid = true;
    s.mask = PuzzleMask(2, 3); // made when the grid was 2 wide
    s.mask.setValue(1, 1, 1);
    s.mask.setValue(2, 3, 1);
    s.mask.setValue(0, 2, 1); // row and column 0 carry no cell
    s.mask.setValue(1, 2, 2); // only 1 masks
    const auto z = Puzzle::create(s, false);
    ASSERT_TRUE(z);
    EXPECT_EQ(rowsOf(*z), QStringLiteral(" .../..../. .."));
    EXPECT_EQ(rowsOf(*z, true), QStringLiteral("~~~~/~~~~/~~~~")); // display grid untouched

    s.maskValid = false;
    const auto unmasked = Puzzle::create(s, false);
    EXPECT_EQ(rowsOf(*unmasked), QStringLiteral("..../..../...."));
}

struct LockedCase {
    bool rightToLeft;
    bool bottomToTop;
    QString text;
    CaseMode mode;
    QString rows;
};

class LockedText : public ::testing::TestWithParam<LockedCase> {};

TEST_P(LockedText, FollowsItsReadingOrderOverAnyCell) {
    const LockedCase& c = GetParam();
    framework::ScopedRandomScript script({0.0});
    PuzzleSettings s = settings(3, 2);
    s.maskValid = true;
    s.mask = PuzzleMask(3, 2);
    for (int col = 1; col <= 3; ++col) {
        s.mask.setValue(col, 1, 1); // the top row is masked out
    }
    s.useLocked = true;
    s.locked = c.text;
    s.lockedRightToLeft = c.rightToLeft;
    s.lockedBottomToTop = c.bottomToTop;
    s.caseMode = c.mode;
    const auto z = Puzzle::create(s, false);
    ASSERT_TRUE(z);
    EXPECT_EQ(rowsOf(*z), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockedText,
    ::testing::Values(
        LockedCase{false, false, QStringLiteral("ABCD"), CaseMode::Mixed,
                   QStringLiteral("ABC/D..")},
        LockedCase{true, false, QStringLiteral("ABCD"), CaseMode::Mixed, QStringLiteral("CBA/..D")},
        LockedCase{false, true, QStringLiteral("ABCD"), CaseMode::Mixed, QStringLiteral("D  /ABC")},
        LockedCase{true, true, QStringLiteral("ABCD"), CaseMode::Mixed, QStringLiteral("  D/CBA")},
        // Longer than the grid: the rest is dropped.
        LockedCase{false, false, QStringLiteral("ABCDEFGH"), CaseMode::Mixed,
                   QStringLiteral("ABC/DEF")},
        // A space in the text masks its cell.
        LockedCase{false, true, QStringLiteral("a C"), CaseMode::Upper, QStringLiteral("   /A C")},
        LockedCase{false, false, QStringLiteral("aBc"), CaseMode::Lower, QStringLiteral("abc/...")},
        LockedCase{false, false, QStringLiteral("aBc"), CaseMode::Mixed,
                   QStringLiteral("aBc/...")}));

TEST(PuzzleConstructor, LoadingOnlySizesTheGrids) {
    framework::ScopedRandomScript script({0.3});
    PuzzleSettings s = settings(3, 2, {QStringLiteral("WORD")});
    s.useLocked = true;
    s.locked = QStringLiteral("XYZ");
    const auto z = Puzzle::create(s, true);
    ASSERT_TRUE(z);
    EXPECT_EQ(script.drawn(), 1u); // the start direction is still drawn
    EXPECT_EQ(z->getWidth(), 3);
    EXPECT_EQ(z->getHeight(), 2);
    EXPECT_EQ(rowsOf(*z), QStringLiteral("~~~/~~~"));
    EXPECT_EQ(rowsOf(*z, true), QStringLiteral("~~~/~~~"));
    EXPECT_EQ(z->getnumberofwords(), 0);
    EXPECT_TRUE(z->wordList().empty());
    EXPECT_TRUE(z->lettersPlaced().empty());
    for (int d = 0; d < 8; ++d) {
        EXPECT_FALSE(z->getDirection(d));
    }
}

TEST(PuzzleConstructor, LendsEachStackRoomForItsLettersAndKeepsItsCapacity) {
    testsupport::SeededRandom random(3);
    const auto z = Puzzle::create(
        settings(6, 4, {QStringLiteral("ABCD"), QStringLiteral("EF"), QStringLiteral("GHI")}),
        false);
    ASSERT_TRUE(z);
    RunFlags flags;
    flags.beginRun();
    ASSERT_EQ(z->Event_Run(flags).outcome, RunOutcome::Success);
    auto& stacks = z->lettersPlaced();
    const std::vector<PopLetter> second{stacks[1].at(0), stacks[1].at(1)};
    // The first word's stack takes records beyond its letters up to 6 + 4 + 1 in all, without
    // writing over the records of the word after it.
    EXPECT_EQ(stacks[0].capacity(), 11);
    for (int k = 4; k < 11; ++k) {
        stacks[0].push(PopLetter(U'x', k, 0, 2));
    }
    EXPECT_THROW(stacks[0].push(PopLetter(U'y', 0, 0, 2)), framework::OutOfBoundsException);
    EXPECT_EQ(stacks[1].at(0), second[0]);
    EXPECT_EQ(stacks[1].at(1), second[1]);
    EXPECT_EQ(stacks[0].at(10), PopLetter(U'x', 10, 0, 2));
}

namespace {

// What a search leaves: the solution grid and every placement record.
std::pair<QString, std::vector<PopLetter>> searched(Puzzle& z) {
    RunFlags flags;
    flags.beginRun();
    EXPECT_EQ(z.Event_Run(flags).outcome, RunOutcome::Success);
    std::vector<PopLetter> records;
    for (const StackLetter& stack : z.lettersPlaced()) {
        for (int k = 0; k < stack.size(); ++k) {
            records.push_back(stack.at(k));
        }
    }
    return {rowsOf(z), records};
}

} // namespace

// The grids, orders and stacks of a new puzzle live in the memory of the last puzzle let go,
// never in that of one still alive, and what was left there changes nothing.
TEST(PuzzleConstructor, WorksInTheMemoryOfTheLastPuzzleLetGo) {
    std::vector<QString> words;
    for (int k = 0; k < 40; ++k) {
        words.push_back(QStringLiteral("WORD%1").arg(QChar(u'A' + k % 26)));
    }
    const PuzzleSettings s = settings(30, 20, words);
    const auto made = [&](std::uint64_t seed) {
        testsupport::SeededRandom random(seed);
        return Puzzle::create(s, false);
    };
    const int* letGo = nullptr;
    const char32_t* letGoDisplay = nullptr;
    {
        const auto other = made(7);
        searched(*other);
        other->fillGrid(FillSettings{});
        letGo = other->shuffleGrid(0).X().data();
        letGoDisplay = other->dgridCells().data();
    }
    const auto reusing = made(1);
    EXPECT_EQ(reusing->shuffleGrid(0).X().data(), letGo);
    EXPECT_EQ(reusing->dgridCells().data(), letGoDisplay);
    EXPECT_TRUE(std::ranges::all_of(reusing->dgridCells(), [](char32_t c) { return c == kNoText; }))
        << "no letter of the puzzle let go shows";
    const auto fresh = made(1);
    const int* freshOrders = fresh->shuffleGrid(0).X().data();
    EXPECT_NE(freshOrders, letGo);
    EXPECT_NE(fresh->dgridCells().data(), letGoDisplay);
    EXPECT_FALSE(freshOrders >= reusing->shuffleGrid(0).X().data() &&
                 freshOrders < reusing->shuffleGrid(39).Y().data() + s.height)
        << "two live puzzles share no orders";
    EXPECT_EQ(searched(*reusing), searched(*fresh));
}

// A puzzle let go leaves at most the cap's worth of blocks for the next; its largest blocks go
// first, so the smaller ones a puzzle of that size needs stay.
TEST(PuzzleConstructor, KeepsNoMoreOfAPuzzleLetGoThanTheCap) {
    struct Case {
        int width;
        int height;
        int words;
        std::size_t keptAtLeast;
    };
    const auto cells = [](int w, int h) {
        return static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    };
    const std::vector<Case> cases{
        // All of it fits: both grids and the orders stay.
        {30, 20, 2, 2 * cells(30, 20) * sizeof(char32_t) + 2 * (30 + 20) * sizeof(int)},
        // The orders do not: the grids stay.
        {100, 100, 6000, 2 * cells(100, 100) * sizeof(char32_t)},
        // One grid does not: the other stays.
        {800, 800, 2, cells(800, 800) * sizeof(char32_t)},
        // Neither grid does.
        {1100, 1100, 2, 0},
    };
    testsupport::SeededRandom random(3);
    for (const Case& c : cases) {
        // Held here, so the puzzle starts from new memory.
        const std::shared_ptr<SearchMemory> held = SearchMemory::take();
        {
            const std::vector<QString> words(static_cast<std::size_t>(c.words),
                                             QStringLiteral("AB"));
            const auto z = Puzzle::create(settings(c.width, c.height, words), false);
            ASSERT_NE(z, nullptr);
        }
        const std::size_t kept = SearchMemory::keptBytes();
        EXPECT_LE(kept, SearchMemory::kKeptCap) << c.width << " x " << c.height;
        EXPECT_GE(kept, c.keptAtLeast) << c.width << " x " << c.height;
    }
}

// A pool without a cap, as a window holds, keeps the whole of a large puzzle's blocks for the
// next puzzle made there, which is then the same as one made in new memory; the pool's blocks
// go once its holder and the last puzzle made there have.
TEST(PuzzleConstructor, APoolWithoutCapKeepsALargePuzzlesBlocksForTheNext) {
    // The orders alone, 6000 x 200 numbers, are over the process pool's cap.
    const PuzzleSettings s = settings(100, 100, std::vector<QString>(6000, QStringLiteral("AB")));
    const std::size_t orderBytes = 6000 * 200 * sizeof(int);
    ASSERT_GT(orderBytes, SearchMemory::kKeptCap);
    const auto made = [&](const std::shared_ptr<SearchMemoryPool>& pool) {
        testsupport::SeededRandom random(5);
        return pool ? Puzzle::create(s, pool) : Puzzle::create(s, false);
    };
    auto pool = std::make_shared<SearchMemoryPool>(SearchMemoryPool::kNoCap);
    const int* letGo = nullptr;
    {
        const auto first = made(pool);
        ASSERT_NE(first, nullptr);
        letGo = first->shuffleGrid(0).X().data();
        EXPECT_EQ(pool->bytes(), 0u) << "the puzzle still works in them";
    }
    EXPECT_GE(pool->bytes(), orderBytes);
    const std::size_t processKept = SearchMemory::keptBytes();

    auto reusing = made(pool);
    EXPECT_EQ(reusing->shuffleGrid(0).X().data(), letGo);
    EXPECT_EQ(SearchMemory::keptBytes(), processKept) << "the process pool is not touched";
    const auto fresh = made(nullptr);
    EXPECT_EQ(searched(*reusing), searched(*fresh));

    // The holder goes first, as a window before its document: the puzzle still goes back.
    const std::weak_ptr<SearchMemoryPool> watch = pool;
    pool.reset();
    EXPECT_FALSE(watch.expired()) << "kept for the puzzle made there";
    reusing.reset();
    EXPECT_TRUE(watch.expired());
}

// With the program's own source a word's order is drawn when the search comes to it, and only
// the latest few are kept: a window's first puzzle of thousands of words works in a small room
// for them, not one the size of them all that the system has to hand out afresh.
TEST(PuzzleConstructor, KeepsASmallRoomForOrdersDrawnAsTheSearchGoes) {
    const PuzzleSettings s = settings(100, 100, std::vector<QString>(6000, QStringLiteral("AB")));
    const std::size_t orderBytes = 6000 * 200 * sizeof(int);
    const auto pool = std::make_shared<SearchMemoryPool>(SearchMemoryPool::kNoCap);
    framework::seedRandom(5);
    {
        const auto z = Puzzle::create(s, pool);
        ASSERT_NE(z, nullptr);
        searched(*z);
    }
    EXPECT_LT(pool->bytes(), orderBytes / 4);
}

// The word tables (words, stacks, orders' records) of a puzzle are made in the room the last
// puzzle let go left, emptied: a puzzle of fewer words than the last holds just its own, and
// searches as one made anew.
TEST(PuzzleConstructor, MakesItsWordTablesInTheRoomTheLastPuzzleLeft) {
    const auto words = [](int count) {
        std::vector<QString> list;
        for (int k = 0; k < count; ++k) {
            list.push_back(QStringLiteral("W%1%2").arg(QChar(u'A' + k % 26)).arg(k / 26));
        }
        return list;
    };
    const auto pool = std::make_shared<SearchMemoryPool>(SearchMemoryPool::kNoCap);
    const auto made = [](const PuzzleSettings& s, const std::shared_ptr<SearchMemoryPool>& from) {
        testsupport::SeededRandom random(9);
        return from ? Puzzle::create(s, from) : Puzzle::create(s, false);
    };
    const QString* letGoWords = nullptr;
    const StackLetter* letGoStacks = nullptr;
    const CoShuffle* letGoOrders = nullptr;
    {
        const auto larger = made(settings(30, 30, words(60)), pool);
        searched(*larger);
        letGoWords = larger->wordList().data();
        letGoStacks = larger->lettersPlaced().data();
        letGoOrders = &larger->shuffleGrid(0);
    }
    const PuzzleSettings s = settings(30, 30, words(40));
    const auto reusing = made(s, pool);
    EXPECT_EQ(reusing->wordList().data(), letGoWords);
    EXPECT_EQ(reusing->lettersPlaced().data(), letGoStacks);
    EXPECT_EQ(&reusing->shuffleGrid(0), letGoOrders);
    EXPECT_EQ(reusing->wordList(), s.words);
    EXPECT_EQ(reusing->lettersPlaced().size(), 40u);
    EXPECT_THROW((void)reusing->shuffleGrid(40), framework::OutOfBoundsException);
    const auto fresh = made(s, nullptr);
    EXPECT_EQ(searched(*reusing), searched(*fresh));
}

TEST(PuzzleConstructor, RefusesSizesItCannotMake) {
    framework::ScopedRandomScript script({0.0});
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{
             {0, 5}, {5, 0}, {-1, 4}, {0, 0}, {100000, 100000}, {1 << 30, 1}}) {
        EXPECT_EQ(Puzzle::create(settings(w, h), false), nullptr) << w << " x " << h;
        EXPECT_EQ(Puzzle::create(settings(w, h), true), nullptr) << w << " x " << h;
    }
    // Stacks for many words on a long thin grid would not fit either.
    std::vector<QString> many(5000, QStringLiteral("AB"));
    EXPECT_EQ(Puzzle::create(settings(1000000, 1, many), false), nullptr);
    EXPECT_NE(Puzzle::create(settings(1, 1), false), nullptr);
    // A word's stack counts to its grid's width plus height: a grid longer than its counts
    // reach is refused like any other, up to the last that fits. Loading makes no such stack.
    const std::vector<QString> one{QStringLiteral("AB")};
    const int reach = StackLetter::kMaxCapacity - 1; // width + height
    EXPECT_NE(Puzzle::create(settings(1, reach - 1, one), false), nullptr);
    EXPECT_EQ(Puzzle::create(settings(1, reach, one), false), nullptr);
    EXPECT_EQ(Puzzle::create(settings(reach, 1, one), false), nullptr);
    EXPECT_NE(Puzzle::create(settings(1, reach, one), true), nullptr);
}

// ---- Accessors

TEST(PuzzleAccessors, DirectionsOutsideZeroToSevenAreFalseAndIgnored) {
    framework::ScopedRandomScript script({0.0});
    const auto z = Puzzle::create(settings(2, 2), true);
    z->setDirection(3, true);
    z->setDirection(8, true);
    z->setDirection(-1, true);
    for (int d = -2; d <= 9; ++d) {
        EXPECT_EQ(z->getDirection(d), d == 3) << d;
    }
    z->setDirection(3, false);
    EXPECT_FALSE(z->getDirection(3));
}

TEST(PuzzleAccessors, CellsHoldOneCharacterAndRefuseCellsOutsideTheGrid) {
    framework::ScopedRandomScript script({0.0});
    const auto z = Puzzle::create(settings(3, 2), true);
    z->setGrid(2, 1, QStringLiteral("Q"));
    z->setGrid(0, 0, QString::fromUcs4(U"\U0001F600x", 2)); // the first character is kept
    z->setdGrid(1, 0, QString(QChar(0)));
    EXPECT_EQ(z->getGrid(2, 1), QStringLiteral("Q"));
    EXPECT_EQ(z->gridCell(0, 0), U'\U0001F600');
    EXPECT_EQ(z->getGrid(0, 0), QString::fromUcs4(U"\U0001F600", 1));
    EXPECT_EQ(z->dgridCell(1, 0), kEmptyCell);
    EXPECT_EQ(z->getdGrid(1, 0), QString(QChar(0)));
    EXPECT_EQ(z->getdGrid(0, 1), QString()); // not filled yet: an empty text
    z->setGrid(2, 1, QString());
    EXPECT_EQ(z->gridCell(2, 1), kNoText);

    EXPECT_THROW((void)z->getGrid(3, 0), framework::OutOfBoundsException);
    EXPECT_THROW((void)z->getGrid(0, 2), framework::OutOfBoundsException);
    EXPECT_THROW((void)z->getdGrid(-1, 0), framework::OutOfBoundsException);
    EXPECT_THROW(z->setGrid(0, -1, QStringLiteral("A")), framework::OutOfBoundsException);
    EXPECT_THROW(z->setdGrid(5, 5, QStringLiteral("A")), framework::OutOfBoundsException);
}

TEST(PuzzleAccessors, ReaderRebuildsWordsAndFirstRecords) {
    framework::ScopedRandomScript script({0.0});
    const auto z = Puzzle::create(settings(4, 4), true);
    z->setNumberOfWords(2);
    z->setWordList({QStringLiteral("TREE"), QStringLiteral("OAK")});
    z->lettersPlaced().assign(2, StackLetter(1));
    z->lettersPlaced()[0].push(PopLetter(U'x', 0, 3, 2));
    z->lettersPlaced()[1].push(PopLetter(U'x', 1, 0, 4));
    EXPECT_EQ(z->getnumberofwords(), 2);
    EXPECT_EQ(z->wordList()[1], QStringLiteral("OAK"));
    EXPECT_EQ(z->lettersPlaced()[1].first(), PopLetter(U'x', 1, 0, 4));
}

TEST(PuzzleAccessors, PlacementsReadInShareOneBlockWithoutOneStackReachingAnother) {
    const auto z = Puzzle::create(settings(4, 4), true);
    const framework::MappedVector<PopLetter> starts{
        PopLetter(U'x', 0, 3, 2), PopLetter(U'x', 1, 0, 4), PopLetter(U'x', 2, 2, 6)};
    z->setPlacements(starts);
    ASSERT_EQ(z->lettersPlaced().size(), starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(z->lettersPlaced()[i].size(), 1);
        EXPECT_EQ(z->lettersPlaced()[i].capacity(), 2);
        EXPECT_EQ(z->lettersPlaced()[i].first(), starts[i]);
    }
    // A record beyond a stack's start goes to room of its own, not over the next word's.
    z->lettersPlaced()[0].push(PopLetter(U'Q', 3, 3, 0));
    EXPECT_EQ(z->lettersPlaced()[1].first(), starts[1]);
    EXPECT_EQ(z->lettersPlaced()[0].at(1), PopLetter(U'Q', 3, 3, 0));
    EXPECT_EQ(z->lettersPlaced()[0].first(), starts[0]);

    z->setPlacements({starts[2]});
    ASSERT_EQ(z->lettersPlaced().size(), 1U);
    EXPECT_EQ(z->lettersPlaced()[0].first(), starts[2]);
}

// ---- Reading words in the display grid

namespace {

// CAT reads right and down from (0, 1); LEVEL reads from both ends of row 0.
const QStringList kReadingRows{QStringLiteral("LEVELQ"), QStringLiteral("CATSUW"),
                               QStringLiteral("AHIJKM"), QStringLiteral("TNPRYZ")};

} // namespace

struct FoundCase {
    const char* name;
    const char16_t* word;
    int column, row, direction;
    bool found;
};

class FoundWord : public ::testing::TestWithParam<FoundCase> {
protected:
    std::unique_ptr<Puzzle> z = testsupport::letterPuzzle(kReadingRows);
};

TEST_P(FoundWord, MatchesExactlyWithinTheGrid) {
    const FoundCase& c = GetParam();
    EXPECT_EQ(z->foundWord(QString::fromUtf16(c.word), c.column, c.row, c.direction), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoundWord,
    ::testing::Values(FoundCase{"right", u"CAT", 0, 1, 2, true},
                      FoundCase{"down", u"CAT", 0, 1, 4, true},
                      FoundCase{"palindrome_backwards", u"LEVEL", 4, 0, 6, true},
                      FoundCase{"one_letter", u"Q", 5, 0, 3, true},
                      FoundCase{"wrong_direction", u"CAT", 0, 1, 3, false},
                      FoundCase{"other_case", u"cat", 0, 1, 2, false},
                      FoundCase{"end_below_grid", u"LEVEL", 0, 0, 4, false},
                      FoundCase{"end_right_of_grid", u"CATSUWX", 0, 1, 2, false},
                      // Letters that match the grid once inside it, from a start outside.
                      FoundCase{"start_left_of_grid", u"XCA", -1, 1, 2, false},
                      FoundCase{"start_below_grid", u"XTA", 0, 4, 0, false},
                      FoundCase{"direction_8", u"CAT", 0, 1, 8, false},
                      FoundCase{"empty_word", u"", 0, 1, 2, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PuzzleReading, CheckWordForCmmTakesTheLowestDirection) {
    const auto z = testsupport::letterPuzzle(kReadingRows);
    int direction = 7;
    EXPECT_TRUE(z->checkWordForCMM(0, 1, QStringLiteral("CAT"), direction));
    EXPECT_EQ(direction, 2) << "right before down";
    EXPECT_TRUE(z->checkWordForCMM(4, 0, QStringLiteral("LEVEL"), direction));
    EXPECT_EQ(direction, 6);

    direction = 5;
    EXPECT_FALSE(z->checkWordForCMM(0, 1, QStringLiteral("CAB"), direction));
    EXPECT_FALSE(z->checkWordForCMM(9, 9, QStringLiteral("CAT"), direction));
    EXPECT_FALSE(z->checkWordForCMM(0, 1, QString(), direction));
    EXPECT_EQ(direction, 5) << "unchanged when no direction fits";
}
