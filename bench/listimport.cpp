// Importing a word list of 100,000 and of 400,000 words into a new document window, from
// OpenList until the busy state ends: the read, the split, the sorted lists and the display
// list on the worker, then the lists taken and the list box shown on the main thread. A 1 ms
// timer runs meanwhile: longest_stall_ms is its longest gap, how long the window did not
// answer; longest_busy_ms the most processor time the main thread spent between two ticks,
// which leaves out the waits for a processor on a shared machine. Memory: base_mb is what the
// process held before the window was made, peak_mb the most it held during the import (the
// whole process, as the plain Qt reference in listref.cpp counts it), import_mb the peak above
// the base, and kept_mb what it still holds above the base once the window has closed.
#include "AppBench.h"
#include "ListFile.h"
#include "MemoryUse.h"
#include "framework/Plugins.h"
#include "shell/ListBox.h"
#include "window/Window1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>

namespace {

// The processor time of the calling thread so far.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_importList(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("words.txt"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(bench::listFile(static_cast<int>(state.range(0)))) < 0) {
            state.SkipWithError("could not write the list");
            return;
        }
    }
    App& app = *App::instance();
    qint64 longestStall = 0;
    double longestBusy = 0;
    int rows = 0;
    bench::MemoryCounters memory;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        const double before = bench::residentMb();
        bench::resetPeak();
        app.MenuNew_Action();
        auto* w = static_cast<Window1*>(app.placeholder.data());
        QCoreApplication::processEvents();
        QElapsedTimer sinceTick;
        double cpuAtTick = 0;
        qint64 stall = 0;
        double busy = 0;
        const auto tick = [&] {
            stall = std::max(stall, sinceTick.restart());
            const double cpu = threadCpuMs();
            busy = std::max(busy, cpu - cpuAtTick);
            cpuAtTick = cpu;
        };
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, tick);
        state.ResumeTiming();

        sinceTick.start();
        cpuAtTick = threadCpuMs();
        ticker.start();
        w->OpenList(path);
        // The import goes on on a worker: wait for events (the ticks among them) as the event
        // loop does, without taking a core from it.
        while (w->importingList()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        // Until the list has shown its first rows, as the reference's view does.
        w->form().ListBox1->viewport()->repaint();
        tick();

        state.PauseTiming();
        ticker.stop();
        longestStall = std::max(longestStall, stall);
        longestBusy = std::max(longestBusy, busy);
        rows = w->form().ListBox1->rowCount();
        memory.atPeak(before);
        w->close(); // the window's close question is answered Don't Save
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        memory.afterClose(before);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["longest_stall_ms"] = static_cast<double>(longestStall);
    state.counters["longest_busy_ms"] = longestBusy;
    memory.report(state, "import_mb");
}

} // namespace

BENCHMARK(BM_importList)
    ->ArgName("words")
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    return bench::runWithApp(
        argc, argv, [] { return framework::bindPlugins(std::filesystem::path(BRINDLET_FILE)); });
}
