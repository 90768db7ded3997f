// Saving and opening a large puzzle document: 1,000 words with clues on a 60 x 60 grid with a
// mask in force.
#include "document/PuzzleDocument.h"
#include "files/PuzzleDatabase.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kWords = 1000;
constexpr int kSide = 60;

PuzzleDocument largeDocument() {
    std::mt19937 gen(2024);
    std::uniform_int_distribution<int> length(3, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> cell(0, kSide - 1);
    std::uniform_int_distribution<int> direction(0, 7);

    PuzzleDocument d;
    for (int i = 0; i < kWords; ++i) {
        QString word;
        const int n = length(gen);
        for (int k = 0; k < n; ++k) {
            word += QLatin1Char(static_cast<char>('a' + letter(gen)));
        }
        const QString clue = QStringLiteral("clue number %1 for %2").arg(i).arg(word);
        d.fullWordList.Add(word, clue);
        d.wordList.Add(word, clue);
    }
    d.fullWordList.CleanAlpha();
    d.wordList.CleanAlpha();

    PuzzleSettings size;
    size.width = kSide;
    size.height = kSide;
    std::shared_ptr<Puzzle> z = Puzzle::create(size, true);
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            const QString ch = framework::Chr(U'a' + static_cast<char32_t>(letter(gen)));
            z->setGrid(c, r, (r + c) % 3 == 0 ? framework::Chr(0) : ch);
            z->setdGrid(c, r, ch);
        }
    }
    std::vector<QString> placementOrder;
    for (int i = 0; i < kWords; ++i) {
        placementOrder.push_back(d.wordList.GetWordL(i));
        StackLetter stack(12);
        stack.push(PopLetter(U'a', cell(gen), cell(gen), direction(gen)));
        z->lettersPlaced().push_back(stack);
    }
    z->setWordList(placementOrder);
    z->setNumberOfWords(kWords);
    d.z = z;
    d.EditField3 = d.EditField4 = QString::number(kSide);
    d.maskValid = true;
    d.mask = PuzzleMask(kSide, kSide);
    d.mask.setValue(1, 1, 1);
    d.puzzleValid = true;
    return d;
}

void BM_SaveDocument(benchmark::State& state) {
    const PuzzleDocument doc = largeDocument();
    const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("large.RezI"));
    for (auto _ : state) {
        if (!PuzzleDatabase::write(doc, path).saved) {
            state.SkipWithError("the save failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_OpenDocument(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("large.RezI"));
    if (!PuzzleDatabase::write(largeDocument(), path).saved) {
        state.SkipWithError("the save failed");
        return;
    }
    const std::u32string allowedFill = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (auto _ : state) {
        LoadedDocument loaded = PuzzleDatabase::read(path, PuzzleDocument());
        finishLoading(loaded, allowedFill);
        if (loaded.outcome != LoadOutcome::Loaded) {
            state.SkipWithError("the read failed");
            break;
        }
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
