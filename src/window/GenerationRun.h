#pragma once

#include "puzzle/PuzzleRun.h"

#include <QObject>

#include <functional>
#include <memory>

class Puzzle;

// Starts the search of a run. The result must reach onFinished exactly once, on the
// context's thread through its event queue, so a result for a run that has gone is dropped.
using RunStarter =
    std::function<void(Puzzle& puzzle, std::shared_ptr<RunFlags> flags, QObject* context,
                       std::function<void(const RunResult&)> onFinished)>;

// The real starter: the puzzle's own worker thread.
RunStarter workerRunStarter();

// One generation run as its window sees it: the flags shared with the worker, the puzzle
// being built and the context its result is delivered to. Destroying it ends the run as a
// close does: the worker is told to stop and is joined, and a result still queued is dropped.
class GenerationRun : public QObject {
public:
    explicit GenerationRun(std::shared_ptr<Puzzle> puzzle);
    ~GenerationRun() override;
    GenerationRun(const GenerationRun&) = delete;
    GenerationRun& operator=(const GenerationRun&) = delete;

    const std::shared_ptr<Puzzle>& puzzle() const { return puzzle_; }
    RunFlags& flags() { return *flags_; }

    // Begins the run through the starter; onFinished hears of its result on this object's
    // thread, unless this object has gone first.
    void start(const RunStarter& starter, std::function<void(const RunResult&)> onFinished);

    // The result has been applied on the main thread: the run is over for the window.
    bool applied() const { return applied_; }
    void setApplied() { applied_ = true; }

    // Asks the worker to end now (a close) and waits for it; prompt, as the worker looks at
    // the kill often.
    void kill();

private:
    std::shared_ptr<RunFlags> flags_ = std::make_shared<RunFlags>();
    std::shared_ptr<Puzzle> puzzle_;
    bool applied_ = false;
};
