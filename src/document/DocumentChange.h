#pragma once

#include <QString>

// What an operation on a document changed, for the window that shows it. The document has
// marked itself by the time it answers (modified, its puzzle out of date); the window shows
// each answer in one place: the refusal, the changed mark, the list, the controls, the
// picture and a menu-enabling pass.
struct DocumentChange {
    // What the document stores changed: it now holds changes its file does not.
    bool contents = false;
    // The current puzzle no longer matches the words or settings: it is no longer valid.
    bool puzzleOutOfDate = false;
    // The display list's words changed: the list shows them again, row i entry i.
    bool wordsShown = false;
    // Only clues of the display list changed: the list's rows stay and show the new clues.
    bool cluesShown = false;
    // Settings the controls show changed, letter size and spacing among them.
    bool settingsShown = false;
    // Only check boxes' settings changed.
    bool optionsShown = false;
    // What the puzzle's picture shows changed: it is drawn again.
    bool picture = false;
    // Another puzzle is current, or the one there is became valid.
    bool puzzle = false;
    // Only the hand-placed marks of words changed: the list's rows are painted again.
    bool marksShown = false;
    // The document was written to its file: it holds no change the file does not.
    bool saved = false;
    // Why the operation refused what it was given, wholly or in part: the notice to show,
    // after a beep when refusalBeeps. Empty when nothing was refused. Not a change itself.
    // (Initialized here so that an answer written with designated initializers may omit it.)
    QString refusal{};
    bool refusalBeeps = false;

    // Something of the document changed or is to be shown again.
    bool any() const {
        return contents || puzzleOutOfDate || wordsShown || cluesShown || settingsShown ||
               optionsShown || picture || puzzle || marksShown || saved;
    }

    DocumentChange& operator|=(const DocumentChange& other) {
        contents = contents || other.contents;
        puzzleOutOfDate = puzzleOutOfDate || other.puzzleOutOfDate;
        wordsShown = wordsShown || other.wordsShown;
        cluesShown = cluesShown || other.cluesShown;
        settingsShown = settingsShown || other.settingsShown;
        optionsShown = optionsShown || other.optionsShown;
        picture = picture || other.picture;
        puzzle = puzzle || other.puzzle;
        marksShown = marksShown || other.marksShown;
        saved = saved || other.saved;
        if (refusal.isEmpty()) { // the first refusal is the one said
            refusal = other.refusal;
            refusalBeeps = other.refusalBeeps;
        }
        return *this;
    }

    friend bool operator==(const DocumentChange&, const DocumentChange&) = default;
};
