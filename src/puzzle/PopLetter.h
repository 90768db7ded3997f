#pragma once

// One cell of a laid word: what the cell held before the word went over it (code 0 for an
// empty cell, or the shared letter itself), where it is, and the direction of the whole word.
struct PopLetter {
    char32_t character = 0;
    int xpos = 0;
    int ypos = 0;
    int direction = 0;

    PopLetter() = default;
    PopLetter(char32_t ch, int x, int y, int dir)
        : character(ch), xpos(x), ypos(y), direction(dir) {}

    friend bool operator==(const PopLetter&, const PopLetter&) = default;
};
