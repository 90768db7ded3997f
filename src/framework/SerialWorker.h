#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>

namespace framework {

// Work done off the main thread, one job at a time in the order posted, each job's result
// handed back to the main thread by a posted event. Made, fed, stopped and destroyed on the
// main thread (the thread its results go to); the jobs run on a thread of its own, started
// with the first job and ended when none is left.
//
// A stop reaches the job under way at once through its std::stop_token. What a stopped job
// answers is dropped on the worker's thread, and the results already waiting for the main
// thread are dropped with the stop: after a stop no handler runs for a job posted before it.
class SerialWorker {
public:
    // What the main thread does with a job's result.
    using Delivery = std::function<void()>;
    // A job: runs on the worker's thread, looking at stop now and then, and answers its
    // delivery (none: nothing to do).
    using Job = std::function<Delivery(std::stop_token stop)>;

    SerialWorker();
    // Stops as stop() does.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Runs job after those posted before it. A job catches what it throws; what escapes it
    // (running out of memory for its result, say) loses the result, and the job then counts
    // as unfinished until a stop. Posted after requestStop(), it first waits for the job that
    // was told to stop.
    void post(Job job);

    // Runs work(stop) on the worker, then done(result) on the main thread, where result is
    // what work answered (moved into place once). work and done must be copyable.
    template <typename Work, typename Done> void post(Work work, Done done) {
        using Result = std::invoke_result_t<Work&, std::stop_token>;
        post(Job([work = std::move(work),
                  done = std::move(done)](std::stop_token stop) mutable -> Delivery {
            auto result = std::make_shared<Result>(work(std::move(stop)));
            return
                [done = std::move(done), result = std::move(result)]() mutable { done(*result); };
        }));
    }

    // No job is waiting, under way or has a result on its way. A handler runs with the worker
    // idle unless further jobs wait.
    bool idle() const { return unfinished_ == 0; }

    // Drops the jobs still waiting and the results on their way, tells the job under way to
    // stop and waits for it to end.
    void stop();
    // stop() without the wait: the thread ends on its own once its job has heard the stop.
    void requestStop();
    // Whether the thread has ended, or never began: a stop then waits for nothing.
    bool ended() const;

private:
    // Told, by an event that carries nothing, that a result is ready.
    class Receiver : public QObject {
    public:
        explicit Receiver(SerialWorker& worker) : worker_(worker) {}

    protected:
        void customEvent(QEvent* event) override;

    private:
        SerialWorker& worker_;
    };

    void run(const std::stop_token& stop) noexcept;
    void deliverNext();

    // Shared with the thread: jobs go to it and results come back through here, not through
    // the events.
    mutable std::mutex mutex_;
    std::deque<Job> jobs_;
    std::deque<Delivery> ready_;
    bool running_ = false; // the thread takes further jobs; false once it leaves its loop

    // Main thread only.
    int unfinished_ = 0; // jobs posted since the last stop whose results are not delivered
    Receiver receiver_{*this};
    std::jthread thread_;
};

} // namespace framework
