// Building a document's display list from a long word list: the work behind every
// length, case or word change on a big imported list.
#include "puzzle/SortedList.h"
#include "puzzle/WordEntry.h"

#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kWords = 100000;

// The system word list when there is one, topped up with made-up words to kWords.
QStringList loadWords() {
    QStringList words;
    QFile dict(QStringLiteral("/usr/share/dict/words"));
    if (dict.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!dict.atEnd() && words.size() < kWords) {
            const QString w = QString::fromUtf8(dict.readLine()).trimmed();
            if (!w.isEmpty()) {
                words << w;
            }
        }
    }
    std::mt19937 gen(12345);
    std::uniform_int_distribution<int> len(2, 14);
    std::uniform_int_distribution<int> letter(0, 25);
    std::bernoulli_distribution capital(0.1);
    while (words.size() < kWords) {
        QString w;
        const int n = len(gen);
        for (int i = 0; i < n; ++i) {
            const char base = (i == 0 && capital(gen)) ? 'A' : 'a';
            w += QLatin1Char(static_cast<char>(base + letter(gen)));
        }
        words << w;
    }
    return words;
}

const QStringList& words() {
    static const QStringList w = loadWords();
    return w;
}

WordRules rulesFor(CaseMode mode, bool onlyWordLetters) {
    WordRules r;
    r.caseMode = mode;
    r.OnlyWordLetters = onlyWordLetters;
    r.WordLetters =
        QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return r;
}

// Adding every word and sorting: the full list after an import.
void BM_FullListCleanAlpha(benchmark::State& state) {
    for (auto _ : state) {
        SortedList full;
        for (const QString& w : words()) {
            full.Add(w, QString());
        }
        full.CleanAlpha();
        benchmark::DoNotOptimize(full.GetNumber());
    }
    state.counters["words"] = static_cast<double>(words().size());
}
BENCHMARK(BM_FullListCleanAlpha)->Unit(benchmark::kMillisecond);

// makeDisplayList, which ends in the display list's CleanAlpha.
void BM_MakeDisplayList(benchmark::State& state) {
    SortedList full;
    for (const QString& w : words()) {
        full.Add(w, QString());
    }
    full.CleanAlpha();
    SortedList shown;
    const WordRules rules = rulesFor(static_cast<CaseMode>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        WordEntry(full, shown, rules).makeDisplayList();
        benchmark::DoNotOptimize(shown.GetNumber());
    }
    state.counters["words"] = static_cast<double>(full.GetNumber());
    state.counters["shown"] = static_cast<double>(shown.GetNumber());
}
BENCHMARK(BM_MakeDisplayList)
    ->ArgNames({"case", "onlyLetters"})
    ->Args({static_cast<int>(CaseMode::Lower), 0})
    ->Args({static_cast<int>(CaseMode::Upper), 1})
    ->Args({static_cast<int>(CaseMode::Mixed), 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
