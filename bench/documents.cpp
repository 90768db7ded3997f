// Saving and opening a large puzzle document: 1,000 words with clues on a 60 x 60 grid with a
// mask in force.
#include "document/PuzzleDocument.h"
#include "files/PuzzleDatabase.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// largeDocument keeps drawing until this many distinct words are found, and the placement loop
// reads exactly this many back.
constexpr int kWords = 1000;
constexpr int kSide = 60;

// Random letters with an empty cell here and there, then each word read off the grid from a
// random start in a random direction, so that every placement spells its word.
PuzzleDocument largeDocument() {
    // A fixed seed gives every run the same document.
    std::mt19937 gen(2024);
    std::uniform_int_distribution<int> length(3, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> cell(0, kSide - 1);
    std::uniform_int_distribution<int> direction(0, 7);

    PuzzleSettings size;
    size.width = kSide;
    size.height = kSide;
    std::shared_ptr<Puzzle> z = Puzzle::create(size, true);
    std::vector<char32_t> solution(static_cast<std::size_t>(kSide) * kSide);
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            const char32_t ch = U'a' + static_cast<char32_t>(letter(gen));
            // Cells where (r * 7 + c) % 23 is zero, such as (0, 0) and row 3 column 2, hold 0 in
            // the solution and in the grid, while setdGrid always gets the drawn letter.
            const char32_t stored = (r * 7 + c) % 23 == 0 ? 0 : ch;
            solution[static_cast<std::size_t>(r * kSide + c)] = stored;
            z->setGrid(c, r, framework::Chr(stored));
            z->setdGrid(c, r, framework::Chr(ch));
        }
    }

    PuzzleDocument d;
    std::map<QString, PopLetter> starts;
    while (static_cast<int>(starts.size()) < kWords) {
        const int n = length(gen);
        const int x = cell(gen);
        const int y = cell(gen);
        const int dir = direction(gen);
        const auto k = static_cast<std::size_t>(dir);
        const int ex = x + kDirX[k] * (n - 1);
        const int ey = y + kDirY[k] * (n - 1);
        if (ex < 0 || ex >= kSide || ey < 0 || ey >= kSide) {
            continue;
        }
        std::u32string word;
        for (int i = 0; i < n; ++i) {
            word +=
                solution[static_cast<std::size_t>((y + kDirY[k] * i) * kSide + x + kDirX[k] * i)];
        }
        // A word crossing one of those zero cells is redrawn, so no word contains an empty cell.
        if (word.find(char32_t{0}) != std::u32string::npos) {
            continue;
        }
        const QString text = QString::fromUcs4(word.data(), static_cast<qsizetype>(word.size()));
        // starts is keyed by text, so its size counts distinct words, and a repeat costs only
        // another draw.
        if (starts.count(text) > 0) {
            continue; // each word once
        }
        // The clue number is the count before this word is added, running from 0 to 999.
        const QString clue = QStringLiteral("clue number %1 for %2").arg(starts.size()).arg(text);
        d.fullWordList.Add(text, clue);
        d.wordList.Add(text, clue);
        // The start is kept under the word's text so the placements can be matched to the list's
        // final order below.
        starts.emplace(text, PopLetter(word.front(), x, y, dir));
    }
    d.fullWordList.CleanAlpha();
    d.wordList.CleanAlpha();

    std::vector<QString> placementOrder;
    // Walks wordList in its order after CleanAlpha and pushes each word's recorded start as a
    // stack of its own, so the ith entry of lettersPlaced belongs to the ith word of
    // placementOrder.
    for (int i = 0; i < kWords; ++i) {
        placementOrder.push_back(d.wordList.GetWordL(i));
        StackLetter stack(12);
        stack.push(starts.find(placementOrder.back())->second);
        z->lettersPlaced().push_back(stack);
    }
    z->setWordList(placementOrder);
    z->setNumberOfWords(kWords);
    d.z = z;
    d.EditField3 = d.EditField4 = QString::number(kSide);
    d.maskValid = true;
    d.mask = PuzzleMask(kSide, kSide);
    // The mask covers the whole grid, is marked valid, and has only cell (1, 1) set to 1.
    d.mask.setValue(1, 1, 1);
    // Valid, as the end of the run that made it leaves it.
    d.buildPuzzle(d.z);
    d.keepPuzzle(d.z);
    return d;
}

// The document is built once, outside the loop, so only the write is timed; each iteration writes
// to the same path.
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
    // The file is written once, and each iteration then reads it back into a fresh PuzzleDocument,
    // with capitals as the allowed fill letters.
    if (!PuzzleDatabase::write(largeDocument(), path).saved) {
        state.SkipWithError("the save failed");
        return;
    }
    const std::u32string allowedFill = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (auto _ : state) {
        LoadedDocument loaded = PuzzleDatabase::read(path, PuzzleDocument(), allowedFill);
        if (loaded.outcome != LoadOutcome::Loaded) {
            state.SkipWithError("the read failed");
            break;
        }
        // Keeps the compiler from dropping the read, whose result is otherwise unused.
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);

} // namespace

// No Qt application object is made here, unlike in the drawing and window benchmarks.
BENCHMARK_MAIN();
