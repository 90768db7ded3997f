// Opening a document of 1,000,000 words (and one of 100,000) as File > Open does, from the
// request until a window shows it: the read, the lists and the puzzle, the window's controls,
// its picture and its list. A 1 ms timer runs meanwhile: ticks counts how often the event
// loop ran it and longest_stall_ms is its longest gap, how long the windows did not answer;
// longest_busy_ms is the most processor time the main thread spent between two ticks, which
// leaves out the waits for a processor on a shared machine.
// Memory: base_mb before the request, peak_mb the whole process at its most, open_mb the
// peak above the base, kept_mb what stays above the base once the window has closed.
#include "AppBench.h"
#include "LargeDocument.h"
#include "MemoryUse.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

// The processor time of the calling thread so far.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_openDocument(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("large.RezI"));
    if (!bench::writeLargeDocument(path, static_cast<int>(state.range(0)))) {
        state.SkipWithError("could not write the document");
        return;
    }
    App& app = *App::instance();
    qint64 longestStall = 0;
    double longestBusy = 0;
    int ticks = 0;
    int words = 0;
    bench::MemoryCounters memory;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        const double before = bench::residentMb();
        bench::resetPeak();
        QElapsedTimer sinceTick;
        double cpuAtTick = 0;
        qint64 stall = 0;
        double busy = 0;
        int count = 0;
        const auto tick = [&] {
            stall = std::max(stall, sinceTick.restart());
            const double cpu = threadCpuMs();
            busy = std::max(busy, cpu - cpuAtTick);
            cpuAtTick = cpu;
        };
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            tick();
            ++count;
        });
        state.ResumeTiming();

        sinceTick.start();
        cpuAtTick = threadCpuMs();
        ticker.start();
        app.Event_OpenDocument(path);
        Window1* w = nullptr;
        // The read goes on on a worker: wait for events as the event loop does, without
        // taking a core from it.
        while ((w = bench::windowShowing(path)) == nullptr) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        w->repaint();
        tick();

        state.PauseTiming();
        ticker.stop();
        longestStall = std::max(longestStall, stall);
        longestBusy = std::max(longestBusy, busy);
        ticks = count;
        words = w->document().wordList.GetNumber();
        memory.atPeak(before);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        memory.afterClose(before);
        state.ResumeTiming();
    }
    state.counters["words"] = words;
    state.counters["ticks"] = ticks;
    state.counters["longest_stall_ms"] = static_cast<double>(longestStall);
    state.counters["longest_busy_ms"] = longestBusy;
    memory.report(state, "open_mb");
}

} // namespace

BENCHMARK(BM_openDocument)
    ->ArgName("words")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char** argv) {
    return bench::runWithApp(argc, argv);
}
