#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

// The one wall-clock bound the tests use: far beyond what any piece of a test takes on a
// loaded machine, so only work that never ends reaches it. Speed is measured in bench/.
namespace hang {
inline constexpr std::chrono::seconds kLimit{120};
inline constexpr int kLimitMs = static_cast<int>(std::chrono::milliseconds(kLimit).count());
} // namespace hang

// Watches a piece of a test that must end. Still running after the limit, it names the piece
// on the error output and ends the program, so that a hang fails with its cause instead of
// running into the test driver's time-out.
class HangGuard {
public:
    explicit HangGuard(std::string what, std::chrono::milliseconds limit = hang::kLimit)
        : what_(std::move(what)) {
        thread_ = std::thread([this, limit] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
                std::fprintf(stderr, "HANG: %s: still going after %lld s\n", what_.c_str(),
                             static_cast<long long>(
                                 std::chrono::duration_cast<std::chrono::seconds>(limit).count()));
                std::fflush(stderr);
                std::abort();
            }
        });
    }
    ~HangGuard() {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};
