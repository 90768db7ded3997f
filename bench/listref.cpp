// The plain Qt way to show a word list, for comparison with the import (listimport.cpp) on
// the same file: read it, decode it, split it into runs of letters, sort them and show them
// in a list view through a QStringListModel, until the view has painted. Memory as
// listimport.cpp counts it: base_mb before, peak_mb the whole process at its most,
// import_mb the peak above the base, kept_mb what stays once the view and the words are gone.
#include "ListFile.h"
#include "MemoryUse.h"
#include "RunBenchmarks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QRegularExpression>
#include <QStringListModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

void BM_plainQtList(benchmark::State& state) {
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
    const QRegularExpression separators(QStringLiteral("[^\\p{L}]+"));
    qsizetype rows = 0;
    bench::MemoryCounters memory;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        const double before = bench::residentMb();
        bench::resetPeak();
        auto view = std::make_unique<QListView>();
        view->setUniformItemSizes(true);
        view->resize(300, 400);
        view->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("could not read the list");
            return;
        }
        QStringList words = QString::fromUtf8(file.readAll()).split(separators, Qt::SkipEmptyParts);
        words.sort(Qt::CaseSensitive);
        auto model = std::make_unique<QStringListModel>(std::move(words));
        view->setModel(model.get());
        view->viewport()->repaint();

        state.PauseTiming();
        rows = model->rowCount();
        memory.atPeak(before);
        view.reset();
        model.reset();
        QCoreApplication::processEvents();
        memory.afterClose(before);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    memory.report(state, "import_mb");
}

} // namespace

BENCHMARK(BM_plainQtList)
    ->ArgName("words")
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
