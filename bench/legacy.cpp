// Opening a large older puzzle document from its bytes: 1,000 words with clues on a 60 x 60
// grid with a mask in force, all thirteen 'STR ' resources, through the common loading tail.
#include "files/LegacyDocument.h"
#include "files/LegacyDocumentBuilder.h"
#include "puzzle/PuzzleTypes.h"
#include "puzzle/SortedList.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>

namespace {

constexpr int kWords = 1000;
constexpr int kSide = 60;

struct Document {
    QByteArray data;
    QByteArray fork;
};

// Random letters with an empty cell here and there, then each word read off the grid from a
// random start in a random direction, so that every placement spells its word. Placements are
// stored in the order the display list takes longest first.
Document largeDocument() {
    std::mt19937 gen(2024);
    std::uniform_int_distribution<int> length(3, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> cell(0, kSide - 1);
    std::uniform_int_distribution<int> direction(0, 7);

    legacy::DataFork d = legacy::sampleDataFork();
    d.width = kSide;
    d.height = kSide;
    d.solution.clear();
    d.display.clear();
    for (int c = 0; c < kSide * kSide; ++c) {
        const char ch = static_cast<char>('a' + letter(gen));
        d.solution.append(c % 23 == 0 ? '\0' : ch);
        d.display.append(ch);
    }

    QList<QByteArray> clues;
    d.fullList.clear();
    d.displayList.clear();
    d.placements.clear();
    SortedList shown;
    std::map<QByteArray, legacy::Placement> starts;
    while (static_cast<int>(starts.size()) < kWords) {
        const int n = length(gen);
        const legacy::Placement at{cell(gen), cell(gen), direction(gen)};
        const auto k = static_cast<std::size_t>(at.direction);
        const int ex = at.column + kDirX[k] * (n - 1);
        const int ey = at.row + kDirY[k] * (n - 1);
        if (ex < 0 || ex >= kSide || ey < 0 || ey >= kSide) {
            continue;
        }
        QByteArray word;
        for (int i = 0; i < n; ++i) {
            word.append(d.solution[(at.row + kDirY[k] * i) * kSide + at.column + kDirX[k] * i]);
        }
        if (word.contains('\0') || starts.count(word) > 0) {
            continue; // no empty cell; each word once
        }
        starts.emplace(word, at);
        d.fullList.append(word);
        d.displayList.append(word);
        shown.Add(QString::fromLatin1(word), QString());
        clues.append(QByteArray("clue number ") + QByteArray::number(clues.size()) + " for " +
                     word);
    }
    shown.CleanAlpha();
    for (int i = 0; i < kWords; ++i) {
        d.placements.push_back(starts.at(shown.GetWordL(i).toLatin1()));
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
        LoadedDocument loaded = LegacyDocument::parse(doc.data, QByteArrayView(doc.fork), path,
                                                      PuzzleDocument(), allowedFill);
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
