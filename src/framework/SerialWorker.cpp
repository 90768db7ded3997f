#include "SerialWorker.h"

#include <QCoreApplication>
#include <QEvent>

namespace framework {

namespace {

QEvent::Type resultReady() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace

SerialWorker::SerialWorker() = default;

SerialWorker::~SerialWorker() {
    stop();
}

void SerialWorker::post(Job job) {
    // A thread told to stop takes no further job: this one needs a thread of its own.
    if (thread_.joinable() && thread_.get_stop_token().stop_requested()) {
        thread_.join();
    }
    bool start = false;
    {
        const std::scoped_lock lock(mutex_);
        jobs_.push_back(std::move(job));
        start = !running_;
        running_ = true;
    }
    ++unfinished_;
    if (start) {
        // The last thread has left its loop and at most is returning.
        if (thread_.joinable()) {
            thread_.join();
        }
        thread_ = std::jthread([this](const std::stop_token& stop) { run(stop); });
    }
}

void SerialWorker::stop() {
    requestStop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void SerialWorker::requestStop() {
    std::deque<Job> jobs;
    std::deque<Delivery> ready;
    {
        // Asked under the lock: a job's result is either ready before the stop, and dropped
        // here, or finds the stop and is dropped by the thread.
        const std::scoped_lock lock(mutex_);
        if (thread_.joinable()) {
            thread_.request_stop();
        }
        jobs.swap(jobs_);
        ready.swap(ready_);
    }
    unfinished_ = 0;
}

bool SerialWorker::ended() const {
    const std::scoped_lock lock(mutex_);
    return !running_;
}

void SerialWorker::run(const std::stop_token& stop) noexcept {
    for (;;) {
        Job job;
        {
            const std::scoped_lock lock(mutex_);
            if (jobs_.empty() || stop.stop_requested()) {
                running_ = false;
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Delivery delivery;
        try {
            delivery = job(stop);
        } catch (...) {
            continue; // nothing to hand back; the next job still runs
        }
        // What the job held goes here, not on the main thread; so does a stopped job's
        // result.
        job = nullptr;
        {
            const std::scoped_lock lock(mutex_);
            if (stop.stop_requested()) {
                continue;
            }
            ready_.push_back(std::move(delivery));
        }
        // The receiver outlives this thread: the worker joins it before the receiver goes.
        QCoreApplication::postEvent(&receiver_, new QEvent(resultReady()));
    }
}

void SerialWorker::Receiver::customEvent(QEvent* /*event*/) {
    // The only events it is sent.
    worker_.deliverNext();
}

void SerialWorker::deliverNext() {
    Delivery next;
    {
        const std::scoped_lock lock(mutex_);
        // Dropped by a stop since its event was posted.
        if (ready_.empty()) {
            return;
        }
        next = std::move(ready_.front());
        ready_.pop_front();
    }
    --unfinished_;
    // A thread that ran out of work has ended or is returning: joined now, it keeps no stack
    // until the next job.
    if (unfinished_ == 0 && thread_.joinable() && ended()) {
        thread_.join();
    }
    if (next) {
        // It may end this worker: nothing of it is used after.
        next();
    }
}

} // namespace framework
