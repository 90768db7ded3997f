#pragma once

#include "document/PuzzleDocument.h"
#include "framework/Errors.h"

#include <QString>

#include <new>
#include <string>

// How a document reader's run ended.
enum class LoadOutcome {
    Loaded,       // the whole document was read
    NewerVersion, // refused: a later version of the program wrote it; nothing was read
    Unreadable,   // no document, damaged, busy or locked: read up to the failure
    OutOfBounds,  // an index outside its array: read up to the failure
};

namespace LoadTexts {
inline const QString kNewerVersion = QStringLiteral(
    "The file was created with a newer version of KTR and cannot be opened by this version.");
inline const QString kBusyOrLocked = QStringLiteral("The file was busy or locked.");
inline const QString kOutOfBounds = QStringLiteral("Out of Bounds Exception in loadall");
inline const QString kPictureLeftOut =
    QStringLiteral("The backdrop picture could not be read. The document was opened without it.");
} // namespace LoadTexts

// What every document reader hands the window that asked for it. A reader starts from the
// window's own document (the preferences it opened with) and sets what it reads over it: the
// lists, the settings, and a puzzle made for loading with both grids and one single-record
// placement stack per stored word, in stored order. The display list is left in stored order;
// finishLoading pairs it with the stacks.
struct LoadedDocument {
    PuzzleDocument document;
    QString path;
    QString title; // the file's display name: the window's title whatever the outcome
    LoadOutcome outcome = LoadOutcome::Unreadable;
    // The file holds a backdrop picture that could not be read; the rest was read without it.
    bool pictureLeftOut = false;

    // What the user is told: nothing when loaded whole, a notice when loaded without its
    // picture; a notice, or for OutOfBounds a modal message, when the read failed.
    QString message() const;
    bool messageIsModal() const { return outcome == LoadOutcome::OutOfBounds; }

    // Ends a read that failed part way: what was read stays, as an unsaved document bound to
    // no file; a puzzle not fully built goes, and the display list is sorted so its two views
    // agree. The document holds nothing the user changed, so it is not marked modified.
    void fail(LoadOutcome why);
};

// Runs a reader's steps, which answer how the read ended. A failure they throw ends it by its
// kind (an index out of bounds, else unreadable: nil objects, damage, no memory) with what was
// read so far.
template <class Steps> void readOrFail(LoadedDocument& loaded, Steps&& steps) {
    try {
        loaded.outcome = steps();
    } catch (const framework::OutOfBoundsException&) {
        loaded.fail(LoadOutcome::OutOfBounds);
    } catch (const framework::RuntimeException&) {
        loaded.fail(LoadOutcome::Unreadable);
    } catch (const std::bad_alloc&) {
        loaded.fail(LoadOutcome::Unreadable);
    }
}

// A read of path begins: the title is the file's display name, the document the given one.
LoadedDocument startLoading(const QString& path, PuzzleDocument base);

// The common end of every reader, once it has read its whole file: binds the document to the
// file, sorts the display list, gives the puzzle its words longest first so word i meets
// stored placement i (placements beyond the last word are not used; fewer placements than
// words are out of bounds), checks that each placement spells its word in the solution grid
// (a file whose rows no longer pair is unreadable), gives the puzzle the directions of the
// direction toggles and its fill pools (from the allowed fill characters), and makes it valid.
// The document is then what its file holds: not modified, and `saved` stays as it was (false
// in a new window), so Save waits for a Save As. Does nothing unless the read was whole; a
// failure here fails the read.
void finishLoading(LoadedDocument& loaded, const std::u32string& allowedFill);
