// Opening a large older puzzle document from its bytes: 1,000 words with clues on a 60 x 60
// grid with a mask in force, all thirteen 'STR ' resources, through the common loading tail.
#include "files/LegacyDocument.h"
#include "files/LegacyDocumentBuilder.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kWords = 1000;
constexpr int kSide = 60;

struct Document {
    QByteArray data;
    QByteArray fork;
};

Document largeDocument() {
    std::mt19937 gen(2024);
    std::uniform_int_distribution<int> length(3, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> cell(0, kSide - 1);
    std::uniform_int_distribution<int> direction(0, 7);

    legacy::DataFork d = legacy::sampleDataFork();
    QList<QByteArray> clues;
    d.fullList.clear();
    d.displayList.clear();
    d.placements.clear();
    for (int i = 0; i < kWords; ++i) {
        QByteArray word;
        const int n = length(gen);
        for (int k = 0; k < n; ++k) {
            word.append(static_cast<char>('a' + letter(gen)));
        }
        d.fullList.append(word);
        d.displayList.append(word);
        clues.append(QByteArray("clue number ") + QByteArray::number(i) + " for " + word);
        d.placements.push_back({cell(gen), cell(gen), direction(gen)});
    }
    d.width = kSide;
    d.height = kSide;
    d.solution.clear();
    d.display.clear();
    for (int c = 0; c < kSide * kSide; ++c) {
        const char ch = static_cast<char>('a' + letter(gen));
        d.solution.append(c % 3 == 0 ? '\0' : ch);
        d.display.append(ch);
    }
    d.mask = QByteArray(kSide * kSide, '\0');
    d.mask[0] = 1;
    d.pictureFlag = 0;

    legacy::ResourceForkBuilder fork;
    for (int id = 130; id <= 142; ++id) {
        fork.add("STR ", id, legacy::str(id == 130 ? "hidden phrase" : "T"));
    }
    fork.add("STR#", 128, legacy::strList(clues));
    fork.add("STR#", 129, legacy::strList(clues));
    return {d.bytes(legacy::Order::Big), fork.bytes()};
}

void BM_OpenOlderDocument(benchmark::State& state) {
    const Document doc = largeDocument();
    const std::u32string allowedFill = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const QString path = QStringLiteral("/nowhere/large.zovi");
    for (auto _ : state) {
        LoadedDocument loaded =
            LegacyDocument::parse(doc.data, QByteArrayView(doc.fork), path, PuzzleDocument());
        finishLoading(loaded, allowedFill);
        if (loaded.outcome != LoadOutcome::Loaded) {
            state.SkipWithError("the read failed");
            break;
        }
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_OpenOlderDocument)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
