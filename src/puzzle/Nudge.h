#pragma once

#include <functional>

// Re-rolls the fill letters of a document's current puzzle and has it redrawn. Runs on the
// main thread: the fill draws random numbers and the drawing touches the window's picture.
class Nudge {
public:
    // reRoll refills the document's puzzle and shows it; it may do nothing (no puzzle).
    explicit Nudge(std::function<void()> reRoll);

    // Runs the re-roll; it is over afterwards even when it failed, in which case the failure
    // has been shown.
    void Event_Run();

private:
    std::function<void()> reRoll_;
};
