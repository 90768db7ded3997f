// The run controller with its real worker: the result comes back once, on the main thread,
// after every shared flag is final; closing or destroying the controller ends the search
// promptly and drops its result.

#include "WindowTestSupport.h"

#include "framework/Random.h"
#include "puzzle/Puzzle.h"
#include "support/Waits.h"
#include "window/GenerationRun.h"

#include <QThread>

#include <optional>
#include <random>
#include <stdexcept>
#include <string>

namespace {

// A puzzle made with its own random numbers, so two made with one seed are the same.
std::shared_ptr<Puzzle> makePuzzle(int side, const QStringList& words, std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    // Only while this source is in scope do draws come from the seeded engine, which covers the
    // call to Puzzle::create.
    const framework::ScopedRandomSource random(
        [&engine] { return framework::unitFromBits(engine()); });
    PuzzleSettings s;
    s.width = side;
    s.height = side;
    // Every direction is allowed, so the word placement rests on the seed alone.
    s.directions.fill(true);
    for (const QString& word : words) {
        s.words.push_back(word);
    }
    return Puzzle::create(s, false);
}

// The solution grid's cells, row by row.
std::u32string solution(const Puzzle& z) {
    std::u32string cells;
    for (int r = 0; r < z.getHeight(); ++r) {
        for (int c = 0; c < z.getWidth(); ++c) {
            cells.push_back(z.gridCell(c, r));
        }
    }
    return cells;
}

const QStringList kSixWords = {"ORCHARD", "PEBBLE", "RIVER", "RAIN", "OWL", "ANT"};

} // namespace

TEST(GenerationRun, TheWorkersPuzzleIsTheCallingThreadsAndArrivesOnceOnTheMainThread) {
    const std::shared_ptr<Puzzle> here = makePuzzle(9, kSixWords, 9);
    // The same puzzle is first run on this thread with its own flags, to give the result that the
    // worker's run must match.
    RunFlags local;
    local.beginRun();
    ASSERT_EQ(here->Event_Run(local).outcome, RunOutcome::Success);

    const std::shared_ptr<Puzzle> there = makePuzzle(9, kSixWords, 9);
    GenerationRun run;
    // begin(nullptr) starts with no previous puzzle to keep.
    run.begin(nullptr);
    int calls = 0;
    std::optional<RunResult> got;
    run.start(there, [&](const RunResult& result) {
        ++calls;
        got = result;
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        // Inside the callback the search has ended and the controller is still active; it stays
        // active until setApplied() is called.
        EXPECT_TRUE(run.searchEnded()) << "every flag is final when the result arrives";
        EXPECT_TRUE(run.active()) << "until the window has applied it";
        EXPECT_FALSE(run.creating());
        EXPECT_TRUE(run.stopped());
        EXPECT_EQ(run.progress(), 7);
    });
    EXPECT_TRUE(run.creating());
    EXPECT_EQ(run.puzzle(), there);
    ASSERT_TRUE(waitUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->outcome, RunOutcome::Success);
    // settle() after the first delivery gives any second call the chance to arrive, so calls == 1
    // proves there is none.
    settle();
    EXPECT_EQ(calls, 1);
    // A new run may not begin until the window has marked the previous result as applied.
    EXPECT_THROW(run.begin(nullptr), std::logic_error) << "not before the result is applied";
    run.setApplied();
    EXPECT_FALSE(run.active());
    run.finish();
    EXPECT_EQ(run.puzzle(), nullptr);
    // A use count of 1 means only the test still holds the puzzle once finish() has dropped the
    // controller's reference.
    EXPECT_EQ(there.use_count(), 1) << "the worker has let go of the puzzle";
    EXPECT_EQ(solution(*there), solution(*here));
    EXPECT_EQ(there->isSafeCalls(), here->isSafeCalls());
}

TEST(GenerationRun, ClosingDuringALongSearchIsPromptAndDropsItsResult) {
    GenerationRun run;
    const std::shared_ptr<Puzzle> previous = makePuzzle(3, {"CAT"}, 1);
    run.begin(previous);
    int calls = 0;
    // hopelessWords on a 6x6 grid gives a search that does not end soon, so the close below
    // happens mid-search.
    run.start(makePuzzle(6, hopelessWords(), 10), [&](const RunResult&) { ++calls; });
    // Waiting for progress makes sure the worker is inside the search before the close.
    ASSERT_TRUE(waitUntil([&] { return run.progress() > 0; })) << "the search lays a word";
    ASSERT_TRUE(run.active());
    ASSERT_FALSE(run.searchEnded()) << "the search is still going";

    {
        // Waiting for the search would take longer than anyone lives.
        const HangGuard guard("closing during a long search");
        // The guard covers only the close call; close() answers true because there was a run to
        // drop.
        EXPECT_TRUE(run.close());
    }
    EXPECT_FALSE(run.active());
    EXPECT_TRUE(run.killed());
    EXPECT_FALSE(run.showBreakAlert());
    EXPECT_FALSE(run.creating());
    EXPECT_TRUE(run.stopped());
    // The previous puzzle handed to begin is kept, while the new puzzle is dropped.
    EXPECT_EQ(run.previous(), previous);
    EXPECT_EQ(run.puzzle(), nullptr);
    settle();
    EXPECT_EQ(calls, 0);
    // A second close finds nothing to drop and answers false.
    EXPECT_FALSE(run.close()) << "nothing left to drop";
}

TEST(GenerationRun, DestroyingItEndsAndJoinsItsWorker) {
    const std::shared_ptr<Puzzle> z = makePuzzle(6, hopelessWords(), 11);
    int calls = 0;
    {
        // Declared first, so it watches the run go.
        const HangGuard guard("destroying the run of a long search");
        // Locals are destroyed in reverse order, so the run's destructor finishes inside the
        // guard's lifetime.
        GenerationRun run;
        run.begin(nullptr);
        run.start(z, [&](const RunResult&) { ++calls; });
        ASSERT_TRUE(waitUntil([&] { return run.progress() > 0; })) << "the search lays a word";
        ASSERT_FALSE(run.searchEnded()) << "the search is still going";
    }
    // After the scope ends only the test holds the puzzle, so the worker has ended and released
    // its reference.
    EXPECT_EQ(z.use_count(), 1) << "the worker has ended and let go of the puzzle";
    settle();
    EXPECT_EQ(calls, 0);
}
