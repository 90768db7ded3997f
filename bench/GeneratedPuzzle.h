#pragma once

// Puzzles for the drawing benchmarks: laid by the generator from fixed draws and filled, so
// every build draws the same puzzles.
#include "framework/Random.h"
#include "puzzle/Puzzle.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace bench {

// Words of 3 to 10 random capitals from a fixed seed, longest first as the generator takes them.
inline std::vector<QString> randomWords(std::size_t count, std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    std::uniform_int_distribution<int> length(3, 10);
    std::uniform_int_distribution<int> letter(0, 25);
    std::vector<QString> words;
    for (std::size_t i = 0; i < count; ++i) {
        QString word;
        for (int k = length(engine); k > 0; --k) {
            word += QChar(u'A' + letter(engine));
        }
        words.push_back(word);
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return words;
}

// A real puzzle of side x side with the number of words, all eight directions, capitals; one
// per size, made once.
inline std::shared_ptr<Puzzle> generatedPuzzle(int side, int wordCount) {
    static std::map<std::pair<int, int>, std::shared_ptr<Puzzle>> made;
    std::shared_ptr<Puzzle>& z = made[{side, wordCount}];
    if (!z) {
        // Draws from a fixed Mersenne Twister, not the default source: every build, whatever
        // its generator, draws the same puzzles.
        std::mt19937_64 engine(7);
        const framework::ScopedRandomSource draws(
            [&engine] { return framework::unitFromBits(engine()); });
        PuzzleSettings s;
        s.width = side;
        s.height = side;
        s.directions = {true, true, true, true, true, true, true, true};
        s.caseMode = CaseMode::Upper;
        s.words = randomWords(static_cast<std::size_t>(wordCount), 7);
        s.fillLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        z = Puzzle::create(s, false);
        RunFlags flags;
        flags.beginRun();
        if (!z || z->Event_Run(flags).outcome != RunOutcome::Success) {
            std::abort();
        }
        FillSettings fill;
        fill.caseMode = CaseMode::Upper;
        fill.fillUsed = false;
        z->fillGrid(fill);
    }
    return z;
}

} // namespace bench
