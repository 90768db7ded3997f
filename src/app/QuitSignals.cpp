#include "QuitSignals.h"

#include "framework/QuitRequest.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::array<int, 2> gPipe{-1, -1};
// Set by the handler on whichever thread the signal lands; lock-free, so safe in a handler.
std::atomic<bool> gQuitPending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onQuitSignal(int signo) {
    gQuitPending.store(true);
    // Heard by engine work holding the main thread too.
    framework::requestQuit();
    const int saved = errno;
    const char byte = static_cast<char>(signo);
    const ssize_t written = ::write(gPipe[1], &byte, 1);
    static_cast<void>(written); // a full pipe already holds a pending request
    errno = saved;
}

} // namespace

bool installSignalHandling() {
    ::signal(SIGXFSZ, SIG_IGN);
    if (gPipe[0] >= 0) {
        return true;
    }
    if (::pipe2(gPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        gPipe = {-1, -1};
        return false;
    }
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signo : {SIGTERM, SIGINT}) {
        ::sigaction(signo, &action, nullptr);
    }
    // A hang-up (the terminal closed, the session gone) ends the program as a quit does,
    // unless it was started to outlive its terminal (nohup): then it stays ignored.
    struct sigaction hangUp {};
    if (::sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN) {
        ::sigaction(SIGHUP, &action, nullptr);
    }
    return true;
}

bool quitSignalPending() {
    return gQuitPending.load();
}

QuitSignalWatcher::QuitSignalWatcher(std::function<void()> onQuit, QObject* parent)
    : QObject(parent), onQuit_(std::move(onQuit)) {
    if (gPipe[0] < 0) {
        return;
    }
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignalWatcher::readSignals);
}

void QuitSignalWatcher::readSignals() {
    std::array<char, 64> buffer{};
    while (::read(gPipe[0], buffer.data(), buffer.size()) > 0) {
    }
    if (!fired_) {
        fired_ = true;
        onQuit_();
    }
}
