#pragma once

#include "support/HangGuard.h"

#include <QByteArray>
#include <QFile>
#include <QThreadPool>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a piece of work in a child process, so that a run which would take hours or gigabytes
// is cut off and fails its test instead of holding up or bringing down the whole program.
struct BoundedRun {
    bool finished = false;        // within the time allowed
    int answer = -1;              // what the work answered
    std::int64_t peakGrowth = -1; // how far its peak resident memory rose, in bytes; -1 unknown
};

namespace bounded_run_detail {

// A field of /proc/self/status in bytes; -1 when it is not there.
inline std::int64_t statusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').front().toLongLong() * 1024;
        }
    }
    return -1;
}

struct Report {
    int answer;
    std::int64_t peakGrowth;
};

} // namespace bounded_run_detail

// Runs work in a child and waits at most limit for it (a hang limit: the tests measure work, not
// time); the child is killed when it takes longer.
inline BoundedRun runBounded(const std::function<int()>& work,
                             std::chrono::milliseconds limit = hang::kLimit) {
    using namespace bounded_run_detail;
    BoundedRun run;
    int channel[2];
    if (::pipe(channel) != 0) {
        return run;
    }
    // Qt draws and converts pictures on its shared pool. A pool thread forked mid-task, or an
    // idle one the child's pool would hand work to, does not exist in the child: it would wait
    // for it forever. The pool's threads are ended first; the child starts its own.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The peak so far is forgotten, so the one read after the work is the work's.
        const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
        const bool reset = fd >= 0 && ::write(fd, "5", 1) == 1;
        if (fd >= 0) {
            ::close(fd);
        }
        const std::int64_t before = statusBytes("VmRSS:");
        Report report{};
        report.answer = work();
        const std::int64_t peak = statusBytes("VmHWM:");
        report.peakGrowth = reset && before >= 0 && peak >= 0 ? peak - before : -1;
        const bool sent = ::write(channel[1], &report, sizeof report) == sizeof report;
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    if (child < 0) {
        ::close(channel[0]);
        return run;
    }
    pollfd ready{channel[0], POLLIN, 0};
    int polled = 0;
    do {
        polled = ::poll(&ready, 1, static_cast<int>(limit.count()));
    } while (polled < 0 && errno == EINTR);
    Report report{};
    if (polled > 0 && ::read(channel[0], &report, sizeof report) == sizeof report) {
        run.finished = true;
        run.answer = report.answer;
        run.peakGrowth = report.peakGrowth;
    } else {
        ::kill(child, SIGKILL);
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return run;
}
