/*
 * Keeps one process-wide lock-free flag that requestQuit sets and quitRequested reads, from any
 * thread.
 */
#include "QuitRequest.h"

#include <atomic>

namespace framework {

namespace {

std::atomic<bool> gQuitRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

} // namespace

void requestQuit() noexcept {
    gQuitRequested.store(true);
}

bool quitRequested() noexcept {
    return gQuitRequested.load();
}

} // namespace framework
