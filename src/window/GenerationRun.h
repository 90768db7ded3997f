#pragma once

#include "puzzle/PuzzleRun.h"

#include <QObject>

#include <functional>
#include <memory>
#include <thread>

class GenerationRun;
class Puzzle;
class SearchMemoryPool;
struct RunShared;

// One run's work as its controller hands it out: the search over the run's puzzle with the
// run's flags, and the report of its end. A copy may outlive the controller; once the
// controller has let go of the run, the task does nothing.
class RunTask {
public:
    RunFlags& flags() const;
    // The search to its end in the calling thread, then its report. False, and nothing runs,
    // once the controller has let go of the run.
    bool run() const;
    // Ends the run with result: `stopped` set, the result queued to the controller's thread.
    // False when the controller has let go of the run or its end was already reported.
    bool report(const RunResult& result) const;

private:
    friend class GenerationRun;
    RunTask(GenerationRun* owner, std::shared_ptr<RunShared> shared);

    GenerationRun* owner_;
    std::shared_ptr<RunShared> shared_;
};

// Carries out a run's task instead of the controller's worker thread (tests finish runs on
// command with it).
using RunStarter = std::function<void(RunTask task)>;

// The one owner of a window's generation runs. It lives on the main thread and holds the run
// state the window acts on (`creating`, `stopped`, progress, `showBreakAlert`, the previous
// puzzle), the flags it shares with the search, the puzzle being built and the worker thread
// that searches. A run is under way from start() until the window has applied its result
// (setApplied()); the result comes back once, on this object's thread. Destroying the
// controller ends a run as a close does.
class GenerationRun : public QObject {
public:
    using ResultHandler = std::function<void(const RunResult&)>;

    GenerationRun();
    ~GenerationRun() override;
    GenerationRun(const GenerationRun&) = delete;
    GenerationRun& operator=(const GenerationRun&) = delete;

    // Runs searches through starter; an empty one gives them back to the worker thread.
    void setStarter(RunStarter starter) { starter_ = std::move(starter); }

    // ---- What the window reads
    // From start() until the result has been applied. Stop clears `creating` at once, but the
    // run lasts until the generator has answered; until then nothing else may read the puzzle
    // being built.
    bool active() const;
    // A new puzzle is wanted: from Create until Stop, the close or the run's end.
    bool creating() const { return creating_; }
    // The last attempt has ended for the window: its result arrived, or it was given up.
    bool stopped() const { return stopped_; }
    // Whether a run that is stopped or cancelled tells the user so; a close clears it.
    bool showBreakAlert() const { return showBreakAlert_; }
    // The window is closing and has killed its run.
    bool killed() const { return killed_; }
    // While creating, the words the generator has laid; after a stop or the run's end, the
    // value they left.
    int progress() const;
    // The generator has ended the run under way: every flag it shares is final.
    bool searchEnded() const;
    // The window's puzzle when Create was pressed: current again when no new one is made.
    const std::shared_ptr<Puzzle>& previous() const { return previous_; }
    // The puzzle of the run; none when there is no run.
    std::shared_ptr<Puzzle> puzzle() const;
    // Where the window's puzzles take their search memory and leave it when they go: kept
    // whole from one Create to the next, and let go with the window.
    const std::shared_ptr<SearchMemoryPool>& searchMemory() const { return searchMemory_; }

    // ---- Steps (main thread)
    // Create pressed: creating, not stopped, with current kept as the previous puzzle. An
    // applied run is forgotten first; a run under way is a logic error.
    void begin(std::shared_ptr<Puzzle> current);
    // The search on puzzle, on the worker or through the starter. onResult hears of its end
    // on this object's thread, unless the run has been let go first.
    void start(std::shared_ptr<Puzzle> puzzle, ResultHandler onResult);
    // No run after all (no puzzle could be made, or it could not start): not creating,
    // stopped.
    void abandon();
    // Stop: the generator ends at its next placement; progress shows endProgress meanwhile.
    void stop(int endProgress);
    // The user's cancel key: the generator cancels after its next placement.
    void cancelByUser();
    // The window has applied the result: the run is over.
    void setApplied() { applied_ = true; }
    // Forgets an applied run and joins its worker, which has reported and at most is
    // returning.
    void finish();
    // The window closes: no notice follows, and a run under way is killed and its worker
    // joined (promptly: the search looks at the kill often); its result is dropped. True
    // when a run under way was dropped.
    bool close();

private:
    friend class RunTask;
    // The result of shared's run, on this object's thread.
    void deliver(const std::shared_ptr<RunShared>& shared, const RunResult& result);
    // Ends the run: killed unless applied, worker joined, task let go.
    void letGo();

    RunStarter starter_;
    ResultHandler onResult_;
    std::shared_ptr<RunShared> shared_; // the run; none outside one
    std::shared_ptr<Puzzle> previous_;
    std::shared_ptr<SearchMemoryPool> searchMemory_;
    bool applied_ = false;
    bool creating_ = false;
    bool stopped_ = false;
    bool showBreakAlert_ = false;
    bool killed_ = false;
    int progress_ = 0;
    // Last, so it is joined before anything it reaches goes.
    std::jthread worker_;
};
