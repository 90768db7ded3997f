// Opening a document of 1,000,000 words (and one of 100,000) as File > Open does, from the
// request until a window shows it: the read, the lists and the puzzle, the window's controls,
// its picture and its list. A 1 ms timer runs meanwhile: ticks counts how often the event
// loop ran it and longest_stall_ms is its longest gap, how long the windows did not answer.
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
#include <memory>

namespace {

void BM_openDocument(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("large.RezI"));
    if (!bench::writeLargeDocument(path, static_cast<int>(state.range(0)))) {
        state.SkipWithError("could not write the document");
        return;
    }
    App& app = *App::instance();
    qint64 longestStall = 0;
    int ticks = 0;
    int words = 0;
    bench::MemoryCounters memory;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        const double before = bench::residentMb();
        bench::resetPeak();
        QElapsedTimer sinceTick;
        qint64 stall = 0;
        int count = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            stall = std::max(stall, sinceTick.restart());
            ++count;
        });
        state.ResumeTiming();

        sinceTick.start();
        ticker.start();
        app.Event_OpenDocument(path);
        Window1* w = nullptr;
        // The read goes on on a worker: wait for events as the event loop does, without
        // taking a core from it.
        while ((w = bench::windowShowing(path)) == nullptr) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        w->repaint();
        stall = std::max(stall, sinceTick.restart());

        state.PauseTiming();
        ticker.stop();
        longestStall = std::max(longestStall, stall);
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
