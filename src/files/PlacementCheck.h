#pragma once

class Puzzle;
class SortedList;

// How a document file pairs its words with the puzzle: placement i of the puzzle belongs to
// word i of the display list taken longest first, and must spell that word in the solution
// grid, from its start cell in its direction. Placements beyond the last word belong to no
// word. Throws when the pairing does not hold, with a message that says why in the user's
// terms: framework::OutOfBoundsException when the puzzle has fewer placements than the list
// has words, framework::IOException naming the first word whose placement does not spell it.
void checkPlacementsSpell(const Puzzle& z, const SortedList& wordList);
