/*
 * Runs a puzzle search off the main thread and brings its result back to it. The controller and
 * each copy of its task share one RunShared record, holding the puzzle and flags. The task
 * searches on the worker thread or through the starter, sets `stopped`, and queues its result to
 * the controller's thread. There deliver passes it on only for the current, unapplied run. The
 * window calls begin, then start, optionally stop or cancelByUser, then setApplied once it used
 * the result, and finish or close.
 */
#include "GenerationRun.h"

#include "puzzle/Puzzle.h"
#include "puzzle/SearchMemory.h"

#include <QMetaObject>

#include <atomic>
#include <stdexcept>
#include <utility>

// One run as its controller and its task share it.
struct RunShared {
    explicit RunShared(std::shared_ptr<Puzzle> z) : puzzle(std::move(z)) {}

    // Const and shared, so a task still running keeps the puzzle alive after the controller has
    // reset its own pointer.
    const std::shared_ptr<Puzzle> puzzle;
    RunFlags flags;
    std::atomic<bool> released{false}; // the controller has let go: the task does nothing
    // Set by the first report's exchange, so any later report answers false and the result goes
    // back at most once.
    std::atomic<bool> reported{false};
};

RunTask::RunTask(GenerationRun* owner, std::shared_ptr<RunShared> shared)
    : owner_(owner), shared_(std::move(shared)) {}

RunFlags& RunTask::flags() const {
    return shared_->flags;
}

bool RunTask::run() const {
    if (shared_->released.load()) {
        return false;
    }
    // If `released` was set during the search, report drops this result.
    return report(shared_->puzzle->Event_Run(shared_->flags));
}

bool RunTask::report(const RunResult& result) const {
    // The controller sets `released` before it joins the worker, so while it is clear here
    // the controller is alive; a result it no longer wants is dropped when it arrives.
    if (shared_->released.load() || shared_->reported.exchange(true)) {
        return false;
    }
    // Stored with release before queueing, so searchEnded's acquire load sees the flags as the
    // search left them.
    shared_->flags.stopped.store(true, std::memory_order_release);
    GenerationRun* owner = owner_;
    // The lambda carries its own copy of shared, which lets deliver tell this run from a later
    // one.
    return QMetaObject::invokeMethod(
        owner, [owner, shared = shared_, result] { owner->deliver(shared, result); },
        Qt::QueuedConnection);
}

GenerationRun::GenerationRun()
    : searchMemory_(std::make_shared<SearchMemoryPool>(SearchMemoryPool::kNoCap)) {}

GenerationRun::~GenerationRun() {
    letGo();
}

bool GenerationRun::active() const {
    return shared_ && !applied_;
}

int GenerationRun::progress() const {
    // While creating, the live count from the search; after stop() it is the endProgress given
    // there.
    if (creating_ && shared_) {
        return shared_->flags.progressValue.load(std::memory_order_relaxed);
    }
    return progress_;
}

bool GenerationRun::searchEnded() const {
    return shared_ && shared_->flags.stopped.load(std::memory_order_acquire);
}

std::shared_ptr<Puzzle> GenerationRun::puzzle() const {
    return shared_ ? shared_->puzzle : nullptr;
}

void GenerationRun::begin(std::shared_ptr<Puzzle> current) {
    if (active()) {
        throw std::logic_error("GenerationRun::begin during a run");
    }
    // Drops an applied run and joins its worker before the new run's state is set.
    finish();
    killed_ = false;
    stopped_ = false;
    creating_ = true;
    previous_ = std::move(current);
}

void GenerationRun::start(std::shared_ptr<Puzzle> puzzle, ResultHandler onResult) {
    if (!puzzle) {
        throw std::invalid_argument("GenerationRun::start without a puzzle");
    }
    if (shared_) {
        throw std::logic_error("GenerationRun::start: a run is there already");
    }
    showBreakAlert_ = true;
    progress_ = 0;
    applied_ = false;
    onResult_ = std::move(onResult);
    shared_ = std::make_shared<RunShared>(std::move(puzzle));
    shared_->flags.beginRun();
    const RunTask task(this, shared_);
    try {
        if (starter_) {
            starter_(task);
        } else {
            worker_ = std::jthread([task] {
                try {
                    task.run();
                } catch (...) {
                    // Only queueing the result can fail here (out of memory), and no one on
                    // this thread could be told.
                }
            });
        }
    } catch (...) {
        // A failed start leaves no run: tasks copied so far do nothing, and start may be called
        // again.
        shared_->released = true;
        shared_.reset();
        throw;
    }
}

void GenerationRun::abandon() {
    creating_ = false;
    stopped_ = true;
}

void GenerationRun::stop(int endProgress) {
    creating_ = false;
    if (shared_) {
        shared_->flags.creating.store(false);
    }
    progress_ = endProgress;
}

void GenerationRun::cancelByUser() {
    if (active() && creating_) {
        shared_->flags.userCancel = true;
    }
}

void GenerationRun::finish() {
    if (!active()) {
        letGo();
    }
}

bool GenerationRun::close() {
    showBreakAlert_ = false;
    creating_ = false;
    const bool dropped = active();
    if (dropped) {
        killed_ = true;
    }
    letGo();
    stopped_ = true;
    return dropped;
}

void GenerationRun::letGo() {
    if (shared_) {
        // Set before the join, so a task still searching drops its report rather than queue it to
        // an object going away.
        shared_->released = true;
        // An applied run is not marked killed: its flags stay as the search left them.
        if (!applied_) {
            shared_->flags.killed = true;
            shared_->flags.creating = false;
        }
    }
    if (worker_.joinable()) {
        worker_.join();
    }
    shared_.reset();
    applied_ = false;
}

void GenerationRun::deliver(const std::shared_ptr<RunShared>& shared, const RunResult& result) {
    // A result of a run since let go or replaced, or one already applied, is ignored.
    if (shared != shared_ || applied_) {
        return;
    }
    creating_ = false;
    stopped_ = true;
    progress_ = shared->flags.progressValue.load(std::memory_order_relaxed);
    // The handler may show messages, during which the window can close and end this object.
    const ResultHandler handler = onResult_;
    handler(result);
}
