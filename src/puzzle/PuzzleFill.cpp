// The display grid: hidden phrase and fill letters over the solution grid.
#include "Puzzle.h"

#include "framework/Memory.h"
#include "framework/Random.h"
#include "framework/Text.h"
#include "puzzle/CodePoints.h"
#include "puzzle/PuzzleText.h"

char32_t Puzzle::fillLetter(bool useWordLetters, CaseMode mode) {
    const std::u32string_view pool =
        useWordLetters ? std::u32string_view(randomfill_) : std::u32string_view(selectedfill_);
    if (!useWordLetters && pool.empty()) {
        return U'?';
    }
    const double r = framework::random();
    // An empty word pool gives the empty text; the draw is spent all the same.
    if (pool.empty()) {
        return kNoText;
    }
    return convertCase(pool[framework::randomIndex(r, pool.size())], mode);
}

void Puzzle::fillGrid(const FillSettings& fill) {
    {
        const std::lock_guard<std::mutex> lock(wordsLock_);
        takeInWordLetters();
    }
    const CaseMode mode = fill.caseMode;
    if (!fill.usePhrase) {
        for (int c = 0; c < width_; ++c) {
            for (int r = 0; r < height_; ++r) {
                const std::size_t k = cellIndex(c, r);
                dgrid_[k] = grid_[k] == kEmptyCell ? fillLetter(fill.fillUsed, mode) : grid_[k];
            }
        }
        return;
    }

    // The phrase first, then one random letter per free cell, handed out in reading order:
    // the phrase takes the first free cells and whatever does not fit is dropped.
    std::u32string letters = framework::toCodePoints(convertCase(fill.phrase, mode));
    for (int c = 0; c < width_; ++c) {
        for (int r = 0; r < height_; ++r) {
            const std::size_t k = cellIndex(c, r);
            dgrid_[k] = grid_[k];
            if (grid_[k] == kEmptyCell) {
                const char32_t ch = fillLetter(fill.fillUsed, mode);
                if (ch != kNoText) {
                    letters.push_back(ch);
                }
            }
        }
    }
    std::size_t next = 0;
    forEachCellInReadingOrder(width_, height_, fill.phraseRightToLeft, fill.phraseBottomToTop,
                              [&](int c, int r) {
                                  const std::size_t k = cellIndex(c, r);
                                  dgrid_[k] = grid_[k];
                                  if (grid_[k] == kEmptyCell) {
                                      dgrid_[k] = next < letters.size() ? letters[next++] : kNoText;
                                  }
                                  return true;
                              });
}

void Puzzle::PuzzleFinish(const std::u32string& allowedFill, const QString& fillLetters) {
    const std::lock_guard<std::mutex> lock(wordsLock_);
    ++wordLettersOwed_;
    selectedfill_ += fillPool(allowedFill, fillLetters);
}

void Puzzle::takeInWordLetters() {
    if (wordLettersOwed_ == 0) {
        return;
    }
    std::size_t units = 0;
    forEachWord([&units](QStringView word) { units += static_cast<std::size_t>(word.size()); });
    units = randomfill_.size() + units * static_cast<std::size_t>(wordLettersOwed_);
    randomfill_.reserve(units); // at least one unit a letter: never regrown below
    framework::prefault(randomfill_.data() + randomfill_.size(),
                        (units - randomfill_.size()) * sizeof(char32_t));
    for (; wordLettersOwed_ > 0; --wordLettersOwed_) {
        forEachWord([this](QStringView word) {
            // Read in place, without a string a word.
            allCodePoints(word, [this](char32_t c) {
                randomfill_.push_back(c);
                return true;
            });
        });
    }
}
