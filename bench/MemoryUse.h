// The process's memory as the system counts it: resident now, and the most resident since the
// last resetPeak (or the start).
#pragma once

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace bench {

// A "Vm..." line of /proc/self/status, in MB; -1 when it cannot be read.
inline double statusMb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            // "VmRSS:     12345 kB"
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return -1;
}

inline double residentMb() {
    return statusMb("VmRSS");
}

inline double peakMb() {
    return statusMb("VmHWM");
}

// Starts the peak afresh from what is resident now.
inline bool resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// What one benchmark's runs took of the process's memory: the resident base before a run, the
// peak, how far the peak rose over the base, and what stayed once the run's window was gone.
struct MemoryCounters {
    double base = 0;
    double peak = 0;
    double grown = 0;
    double kept = 0;

    void atPeak(double before) {
        peak = std::max(peak, peakMb());
        grown = std::max(grown, peakMb() - before);
    }
    void afterClose(double before) {
        base = before;
        kept = std::max(kept, residentMb() - before);
    }
    // grownName names what the rise was for ("import_mb", "open_mb").
    void report(benchmark::State& state, const char* grownName) const {
        state.counters["base_mb"] = base;
        state.counters["peak_mb"] = peak;
        state.counters[grownName] = grown;
        state.counters["kept_mb"] = kept;
    }
};

} // namespace bench
