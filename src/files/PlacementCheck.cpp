/*
 * Checks that placement i of the puzzle spells word i of the list taken longest first, throwing on
 * the first pair that fails. The helper reads words only through the accessor it is given, and
 * checkPlacementsSpell passes it the list's longest-first view.
 */
#include "PlacementCheck.h"

#include "framework/Errors.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SortedList.h"

#include <QString>

#include <optional>
#include <vector>

namespace {

// Word i is word(i), for i below n.
template <typename Word> void checkSpelling(const Puzzle& z, int n, const Word& word) {
    const auto& stacks = z.lettersPlaced();
    if (n > static_cast<int>(stacks.size())) {
        throw framework::OutOfBoundsException(
            QStringLiteral("The puzzle places %1 words, the list holds %2.")
                .arg(stacks.size())
                .arg(n));
    }
    for (int i = 0; i < n; ++i) {
        const QStringView w = word(i);
        // A placement whose letter stack is empty has no start cell, so it fails just like a
        // placement that does not spell its word.
        const std::optional<PopLetter> start = stacks[static_cast<std::size_t>(i)].first();
        if (!start || !z.placedAt(w, start->xpos, start->ypos, start->direction)) {
            throw framework::IOException(
                QStringLiteral("The puzzle does not hold \u201C%1\u201D where it was placed.")
                    .arg(w.toString()));
        }
    }
}

} // namespace

void checkPlacementsSpell(const Puzzle& z, const SortedList& wordList) {
    checkSpelling(z, wordList.GetNumber(), [&wordList](int i) { return wordList.wordViewL(i); });
}
