// Start-up and quit with a very large preferences file: 50,000 distinct names read into the
// store, then written back.
#include "prefs/PrefContainer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kNames = 50000;
const QString kFile = QStringLiteral("Bench Prefs");

QByteArray fileText() {
    QByteArray text;
    for (int i = 0; i < kNames; ++i) {
        text += "Name" + QByteArray::number(i) + " = value%20" + QByteArray::number(i) + '\n';
    }
    return text;
}

// The preferences folder points at a fresh temporary folder holding the file.
class PrefsFolder {
public:
    PrefsFolder() {
        ::setenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit().constData(), 1);
        QFile f(QDir(dir_.path()).filePath(kFile));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(fileText());
        }
    }

private:
    QTemporaryDir dir_;
};

void BM_ReadFiftyThousandNames(benchmark::State& state) {
    const PrefsFolder folder;
    for (auto _ : state) {
        PrefContainer p;
        p.Init(kFile);
        p.Read();
        benchmark::DoNotOptimize(p.NumPrefs());
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_ReadFiftyThousandNames)->Unit(benchmark::kMillisecond);

void BM_ReadAndWriteBackFiftyThousandNames(benchmark::State& state) {
    const PrefsFolder folder;
    for (auto _ : state) {
        PrefContainer p;
        p.Init(kFile);
        p.Read();
        benchmark::DoNotOptimize(p.Write());
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_ReadAndWriteBackFiftyThousandNames)->Unit(benchmark::kMillisecond);

// Lookups in a full store: one hash each, whatever the store holds.
void BM_LookUpInAFullStore(benchmark::State& state) {
    const PrefsFolder folder;
    PrefContainer p;
    p.Init(kFile);
    p.Read();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.GetString(QStringLiteral("NAME%1").arg(i++ % kNames)));
    }
}
BENCHMARK(BM_LookUpInAFullStore);

} // namespace

BENCHMARK_MAIN();
