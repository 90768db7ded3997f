#pragma once

#include <QString>

#include <atomic>

// The generator run protocol: what a document window's run and the search share. Only these
// atomics cross threads; the puzzle's grid and stacks belong to the search until it has
// returned.
struct RunFlags {
    std::atomic<bool> creating{false};   // a run is wanted; the window clears it to stop
    std::atomic<bool> stopped{false};    // the generator has ended the run (set at every end)
    std::atomic<bool> userCancel{false}; // the user pressed the cancel key during the run
    std::atomic<bool> killed{false};     // the window is closing: end at the next check
    std::atomic<int> progressValue{0};   // words laid so far; words + 1 once ended on request

    // Create: a fresh run.
    void beginRun() {
        stopped = false;
        userCancel = false;
        killed = false;
        progressValue = 0;
        creating = true;
    }
};

// How a run ended.
enum class RunOutcome {
    Success,       // every word laid; the fill and drawing follow on the main thread
    Stopped,       // the window cleared `creating`
    Cancelled,     // the user's cancel key
    Killed,        // the window is closing
    Failed,        // no place for the words
    InternalError, // an unexpected failure; `alertText` says where
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Failed;
    QString alertText; // the modal message of an internal error
};

// What the window does with a run's end once its result has arrived (after the result's own
// modal message, if it has one).
struct RunEnd {
    QString notice;        // shown to the user; empty for none
    bool complete = false; // every word laid: fill and draw the puzzle and make it current
};

// The end of a run from its outcome: a closing window (killed) hears of nothing; a failure
// is reported; a stop or cancel is reported while showBreakAlert holds. title is the
// window's title.
RunEnd endOfRun(RunOutcome outcome, bool killed, bool showBreakAlert, const QString& title);

namespace RunTexts {

// Notices of a run's end, completed with the window's title.
QString couldNotCreate(const QString& title);
QString cancelled(const QString& title);

// Shown by the window when a puzzle of the asked size cannot be made.
inline const QString kNotEnoughMemory =
    QStringLiteral("There is not enough memory to create a new puzzle this size.");

} // namespace RunTexts
