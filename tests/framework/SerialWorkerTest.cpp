// The serial worker: jobs in order on one thread of their own, results handed back as events
// on the main thread, a stop that reaches the job under way and drops what is on its way.

#include "framework/SerialWorker.h"
#include "support/CoreWaits.h"
#include "support/HangGuard.h"
#include "support/TestProcess.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

using framework::SerialWorker;

namespace {

// Holds the jobs that pass it until opened or until their stop is asked for; tells how many
// came in and how many heard a stop. Shared with the jobs, which may outlive a test's worker.
class Gate {
public:
    // Waits here; answers whether the stop was asked for.
    bool pass(const std::stop_token& stop) {
        std::unique_lock lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait(lock, stop, [this] { return open_; });
        if (stop.stop_requested()) {
            ++stopped_;
            return true;
        }
        return false;
    }
    void open() {
        const std::scoped_lock lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool waitEntered(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, hang::kLimit, [&] { return entered_ >= count; });
    }
    int entered() {
        const std::scoped_lock lock(mutex_);
        return entered_;
    }
    int stopped() {
        const std::scoped_lock lock(mutex_);
        return stopped_;
    }

private:
    std::mutex mutex_;
    std::condition_variable_any changed_;
    int entered_ = 0;
    int stopped_ = 0;
    bool open_ = false;
};

// What the jobs of a test did, on whichever thread.
struct Record {
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    // Their values' copies that still live, wherever they are.
    std::atomic<int> results{0};

    void note(int job) {
        const std::scoped_lock lock(mutex);
        ran.push_back(job);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<int> jobs() {
        const std::scoped_lock lock(mutex);
        return ran;
    }
};

// A job's result that counts its live copies, to show where results are let go of.
class Counted {
public:
    Counted(int value, std::shared_ptr<Record> record) : value_(value), record_(std::move(record)) {
        ++record_->results;
    }
    Counted(const Counted& other) : value_(other.value_), record_(other.record_) {
        ++record_->results;
    }
    Counted& operator=(const Counted&) = delete;
    ~Counted() { --record_->results; }
    int value() const { return value_; }

private:
    int value_;
    std::shared_ptr<Record> record_;
};

} // namespace

TEST(SerialWorker, RunsJobsInOrderOnOneThreadAndDeliversEachOnTheMainThread) {
    const auto record = std::make_shared<Record>();
    constexpr int kJobs = 50;
    std::vector<int> delivered;
    std::vector<bool> onMainThread;
    std::vector<bool> idleInHandler;
    SerialWorker worker;
    EXPECT_TRUE(worker.idle());
    for (int i = 0; i < kJobs; ++i) {
        worker.post(
            [record, i](std::stop_token) {
                record->note(i);
                return i * 10;
            },
            [&, i](int& result) {
                EXPECT_EQ(result, i * 10);
                delivered.push_back(i);
                onMainThread.push_back(QThread::currentThread() == qApp->thread());
                idleInHandler.push_back(worker.idle());
            });
    }
    EXPECT_FALSE(worker.idle());
    ASSERT_TRUE(waitUntil([&] { return delivered.size() == kJobs; }));
    EXPECT_TRUE(worker.idle());

    std::vector<int> inOrder(kJobs);
    for (int i = 0; i < kJobs; ++i) {
        inOrder[i] = i;
    }
    EXPECT_EQ(record->jobs(), inOrder);
    EXPECT_EQ(delivered, inOrder);
    EXPECT_EQ(onMainThread, std::vector<bool>(kJobs, true));
    // Idle in a handler only once no job waits.
    EXPECT_EQ(idleInHandler.back(), true);
    EXPECT_EQ(std::count(idleInHandler.begin(), idleInHandler.end(), true), 1);
    const std::scoped_lock lock(record->mutex);
    ASSERT_FALSE(record->threads.empty());
    EXPECT_NE(record->threads.front(), std::this_thread::get_id());
}

TEST(SerialWorker, AResultWaitsForTheEventLoop) {
    SerialWorker worker;
    std::atomic<bool> ran{false};
    bool delivered = false;
    worker.post(
        [&ran](std::stop_token) {
            ran = true;
            return 1;
        },
        [&delivered](int&) { delivered = true; });
    // The job has run and its thread has left with nothing more to do: the result is posted.
    ASSERT_TRUE(waitOffTheLoop([&] { return ran.load() && worker.ended(); }));
    EXPECT_FALSE(delivered);
    EXPECT_FALSE(worker.idle());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(delivered);
    EXPECT_TRUE(worker.idle());
}

TEST(SerialWorker, AStopDropsResultsOnTheirWay) {
    for (const bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "stop" : "requestStop");
        const auto record = std::make_shared<Record>();
        auto worker = std::make_unique<SerialWorker>();
        int delivered = 0;
        for (int i = 0; i < 3; ++i) {
            worker->post([record, i](std::stop_token) { return Counted(i, record); },
                         [&delivered](Counted&) { ++delivered; });
        }
        ASSERT_TRUE(waitOffTheLoop([&] { return worker->ended(); }));
        EXPECT_EQ(record->results.load(), 3) << "three results on their way";
        if (wait) {
            worker->stop();
        } else {
            worker->requestStop();
        }
        EXPECT_TRUE(worker->idle());
        EXPECT_EQ(record->results.load(), 0) << "let go of with the stop";
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(delivered, 0);

        // A job posted after the stop is the worker's again.
        worker->post([](std::stop_token) { return 7; },
                     [&delivered](int& result) { delivered = result; });
        ASSERT_TRUE(waitUntil([&] { return delivered == 7; }));
        EXPECT_TRUE(worker->idle());
    }
}

TEST(SerialWorker, StopReachesTheJobUnderWayAndWaitsForIt) {
    const auto gate = std::make_shared<Gate>();
    const auto record = std::make_shared<Record>();
    int delivered = 0;
    SerialWorker worker;
    for (int i = 0; i < 3; ++i) {
        worker.post(
            [gate, record, i](const std::stop_token& stop) {
                gate->pass(stop);
                record->note(i);
                return Counted(i, record);
            },
            [&delivered](Counted&) { ++delivered; });
    }
    ASSERT_TRUE(gate->waitEntered(1));
    {
        const HangGuard guard("stopping a worker whose job waits for its stop");
        worker.stop();
    }
    // Returned only once the job had heard the stop and ended; the jobs behind it never ran.
    EXPECT_EQ(gate->stopped(), 1);
    EXPECT_EQ(record->jobs(), std::vector<int>{0});
    EXPECT_TRUE(worker.ended());
    EXPECT_TRUE(worker.idle());
    EXPECT_EQ(record->results.load(), 0) << "the stopped job's result went with its thread";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, 0);
}

TEST(SerialWorker, DestroyingItStopsTheJobAndDropsThoseWaiting) {
    const auto gate = std::make_shared<Gate>();
    const auto record = std::make_shared<Record>();
    bool delivered = false;
    auto worker = std::make_unique<SerialWorker>();
    for (int i = 0; i < 5; ++i) {
        worker->post(
            [gate, record, i](const std::stop_token& stop) {
                gate->pass(stop);
                record->note(i);
                return i;
            },
            [&delivered](int&) { delivered = true; });
    }
    ASSERT_TRUE(gate->waitEntered(1));
    {
        const HangGuard guard("destroying a worker whose job waits for its stop");
        worker.reset();
    }
    EXPECT_EQ(gate->entered(), 1);
    EXPECT_EQ(gate->stopped(), 1);
    EXPECT_EQ(record->jobs(), std::vector<int>{0});
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(delivered);
    // What the jobs held went with them.
    EXPECT_EQ(record.use_count(), 1);
    EXPECT_EQ(gate.use_count(), 1);
}

// After requestStop the stopped job ends on its own; a job posted meanwhile runs after it,
// on a new thread, and only its result comes.
TEST(SerialWorker, AJobPostedAfterARequestedStopRunsOnceTheStoppedOneHasEnded) {
    const auto gate = std::make_shared<Gate>();
    std::vector<int> delivered;
    SerialWorker worker;
    worker.post(
        [gate](const std::stop_token& stop) {
            gate->pass(stop);
            return 1;
        },
        [&delivered](int& r) { delivered.push_back(r); });
    ASSERT_TRUE(gate->waitEntered(1));
    worker.requestStop();
    worker.post([](std::stop_token stop) { return stop.stop_requested() ? -2 : 2; },
                [&delivered](int& r) { delivered.push_back(r); });
    ASSERT_TRUE(waitUntil([&] { return worker.idle(); }));
    EXPECT_EQ(gate->stopped(), 1);
    EXPECT_EQ(delivered, std::vector<int>{2});
}

// A handler may end the worker's owner, and the worker with it, as a window that closes over
// its last result does.
TEST(SerialWorker, AHandlerMayDestroyTheWorker) {
    auto worker = std::make_unique<SerialWorker>();
    bool delivered = false;
    for (int i = 0; i < 2; ++i) {
        worker->post([](std::stop_token) { return 0; },
                     [&](int&) {
                         delivered = true;
                         worker.reset();
                     });
    }
    ASSERT_TRUE(waitUntil([&] { return worker == nullptr; }));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(delivered);
}

int main(int argc, char** argv) {
    setUpTestProcess();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
