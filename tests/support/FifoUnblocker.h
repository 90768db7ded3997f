#pragma once

#include "support/HangGuard.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

// A watchdog for a FIFO that a reader must never wait on: once only a hang can still be going
// (the hang limit), it names the FIFO and opens its write end, so that a reader blocked in
// open (the fault it guards against) comes free and the test ends, failing, instead of
// hanging. unblocked() tells whether it had to.
class FifoUnblocker {
public:
    explicit FifoUnblocker(const QString& fifo, std::chrono::milliseconds after = hang::kLimit)
        : fifo_(fifo.toLocal8Bit()) {
        thread_ = std::thread([this, after] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, after, [this] { return finished_; })) {
                unblocked_ = true;
                std::fprintf(stderr, "HANG: waited on the FIFO %s; opening its write end\n",
                             fifo_.constData());
                const int fd = ::open(fifo_.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                }
            }
        });
    }
    ~FifoUnblocker() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }
    FifoUnblocker(const FifoUnblocker&) = delete;
    FifoUnblocker& operator=(const FifoUnblocker&) = delete;

    bool unblocked() const {
        std::lock_guard lock(mutex_);
        return unblocked_;
    }

private:
    QByteArray fifo_;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool unblocked_ = false;
    std::thread thread_;
};
