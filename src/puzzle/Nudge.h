#pragma once

#include "puzzle/PuzzleSettings.h"

#include <functional>
#include <memory>

class Puzzle;

// Re-rolls the fill letters of a document's current puzzle and has it redrawn. Runs on the
// main thread: the fill draws random numbers and the drawing touches the window's picture.
class Nudge {
public:
    using Redraw = std::function<void(Puzzle&)>;

    // z may be none; redraw is the window's drawing of the puzzle.
    Nudge(std::shared_ptr<Puzzle> z, FillSettings fill, Redraw redraw);

    // Refills and redraws; the re-roll is over afterwards even when it failed, in which case
    // the failure has been shown.
    void Event_Run();
    bool nudgeOver() const { return nudgeOver_; }

private:
    std::shared_ptr<Puzzle> z_;
    FillSettings fill_;
    Redraw redraw_;
    bool nudgeOver_ = false;
};
