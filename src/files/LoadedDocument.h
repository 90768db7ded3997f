#pragma once

#include "document/PuzzleDocument.h"
#include "files/ReadStop.h"
#include "framework/Errors.h"
#include "framework/FileIO.h"

#include <QString>

#include <memory>
#include <new>
#include <optional>
#include <string>

// How a document reader's run ended.
enum class LoadOutcome {
    Loaded,       // the whole document was read
    NewerVersion, // refused: a later version of the program wrote it; nothing was read
    Unreadable,   // refused: no document, damaged, busy or locked (see ReadFailure)
    OutOfBounds,  // refused: an index outside its array
};

// Why a file could not be read as a document.
enum class ReadFailure {
    NotADocument, // another kind of file, or an empty one
    Damaged,      // a document of this kind holding something no document holds
    WordTooLong,  // a word longer than any puzzle holds (kMaxWordLength)
    ClueTooLong,  // a clue longer than kMaxClueLength
    TooLarge,     // more bytes than the reader takes (the limit): not read
    TooManyWords, // more words in one list than the reader takes (the limit)
    TooMuchText,  // more bytes of text in all than the reader takes (the limit)
    TooComplex,   // it takes more work to read than any document: the read was stopped
    NoRoomForLog, // its database log could not be recovered: the temporary folder is full
    TempFolder,   // its database log could not be recovered: the temporary folder failed
    Folder,       // not opened for reading
    NotAFile,     // a FIFO, device or socket: not opened for reading
    BusyOrLocked, // the database engine found it busy or locked
    NoMemory,     // more than this machine could hold while reading it
    System,       // the system refused to open or read it (an errno value)
};

namespace LoadTexts {
inline const QString kNewerVersion = QStringLiteral(
    "The file was created with a newer version of KTR and cannot be opened by this version.");
inline const QString kBusyOrLocked = QStringLiteral("The file was busy or locked.");
inline const QString kOutOfBounds = QStringLiteral("Out of Bounds Exception in loadall");
inline const QString kPictureLeftOut =
    QStringLiteral("The backdrop picture could not be read. The document was opened without it.");
} // namespace LoadTexts

// What the user is told about a file that cannot be opened as a puzzle document.
namespace OpenTexts {
// %1: the file's name; %2: the reason, one sentence.
inline const QString kCannotOpen =
    QStringLiteral("The file \u201C%1\u201D could not be opened. %2");
inline const QString kFolder = QStringLiteral("It is a folder.");
inline const QString kNotAFile = QStringLiteral("It is not a regular file.");
inline const QString kNotAPuzzle = QStringLiteral("It is not a puzzle document.");
inline const QString kDamaged = QStringLiteral("It is damaged.");
// %1: the reader's limit.
inline const QString kTooLarge = QStringLiteral("It is too large: it is larger than %1 MB.");
inline const QString kTooManyWords =
    QStringLiteral("It is too large: it holds more than %1 words.");
inline const QString kTooMuchText =
    QStringLiteral("It is too large: it holds more than %1 MB of text.");
inline const QString kNoMemory = QStringLiteral("There is not enough memory to read it.");
inline const QString kTooComplex = QStringLiteral("It is too large or too complex to read.");
// %1: the temporary folder; %2: the system's reason.
inline const QString kTemporaryFolder = QStringLiteral(
    "Its database log could not be recovered in the temporary folder \u201C%1\u201D. %2");
// %1: the longest word or clue, in characters.
inline const QString kWordTooLong = QStringLiteral("It holds a word longer than %1 characters.");
inline const QString kClueTooLong = QStringLiteral("It holds a clue longer than %1 characters.");

// The system's reason for an errno value, as one sentence.
QString systemReason(int error);
// The reason sentence for a failure (error: the errno value of System, NoRoomForLog or
// TempFolder; limit: the limit of TooLarge, TooManyWords or TooMuchText). The temporary
// folder named is this process's.
QString reason(ReadFailure failure, int error = 0, qint64 limit = 0);
// A size in bytes as the limits are told, in whole MB.
QString megabytes(qint64 bytes);
// The name a notice gives a file: its own name, or the path when it has none ("/").
QString noticeName(const QString& path);
} // namespace OpenTexts

// A reader found the file unreadable, for the reason its kind gives.
class UnreadableFile : public framework::IOException {
public:
    explicit UnreadableFile(ReadFailure kind, const QString& detail = {}, int error = 0)
        : framework::IOException(detail), kind_(kind), error_(error) {}
    // A file over one of the reader's limits.
    static UnreadableFile overLimit(ReadFailure kind, qint64 limit, const QString& detail) {
        UnreadableFile over(kind, detail);
        over.limit_ = limit;
        return over;
    }
    ReadFailure kind() const noexcept { return kind_; }
    int error() const noexcept { return error_; }
    qint64 limit() const noexcept { return limit_; }

private:
    ReadFailure kind_;
    int error_;
    qint64 limit_ = 0;
};

// Throws what a whole-file read that did not read its file stands for: the UnreadableFile,
// or ReadStopped for a read that was stopped. maxBytes: the read's limit.
[[noreturn]] void throwUnread(framework::ReadStatus status, int error, qint64 maxBytes);

// What every document reader hands the window that asked for it: a finished document, or why
// there is none. A reader starts from the window's own document (the preferences it opened
// with) and sets what it reads over it: the lists, the settings, and a puzzle made for loading
// with both grids and one single-record placement stack per stored word, in stored order; its
// common end (finishLoading) then pairs the display list with the stacks.
struct LoadedDocument {
    PuzzleDocument document;
    QString path;
    QString title; // the file's display name: the window's title whatever the outcome
    LoadOutcome outcome = LoadOutcome::Unreadable;
    // The file holds a backdrop picture that could not be read; the rest was read without it.
    bool pictureLeftOut = false;

    // Why an Unreadable read failed; error is the errno value of System, NoRoomForLog and
    // TempFolder, limit
    // the limit a file too large went over.
    ReadFailure failure = ReadFailure::NotADocument;
    int error = 0;
    qint64 limit = 0;

    // A refused file is shown in no window: the window made for it goes.
    bool refused() const {
        return outcome == LoadOutcome::Unreadable || outcome == LoadOutcome::OutOfBounds;
    }
    // What the user is told: nothing when loaded whole, a notice when loaded without its
    // picture or refused as newer; a refused file gets the notice naming it and the reason,
    // or for OutOfBounds a modal message.
    QString message() const;
    bool messageIsModal() const { return outcome == LoadOutcome::OutOfBounds; }

    // Ends a read that failed part way: what was read stays, as an unsaved document bound to
    // no file; a puzzle not fully built goes, and the display list is sorted so its two views
    // agree. The document holds nothing the user changed, so it is not marked modified.
    void fail(LoadOutcome why);
    // The same for an Unreadable read, with its reason.
    void fail(ReadFailure why, int systemError = 0, qint64 overLimit = 0);
};

// Runs a reader's steps, which answer how the read ended. A failure they throw ends it by its
// kind (an index out of bounds; an unreadable file for its reason; no memory; anything else
// the file made go wrong is damage) with what was read so far.
template <class Steps> void readOrFail(LoadedDocument& loaded, Steps&& steps) {
    try {
        loaded.outcome = steps();
    } catch (const framework::OutOfBoundsException&) {
        loaded.fail(LoadOutcome::OutOfBounds);
    } catch (const UnreadableFile& e) {
        loaded.fail(e.kind(), e.error(), e.limit());
    } catch (const framework::RuntimeException&) {
        loaded.fail(ReadFailure::Damaged);
    } catch (const std::bad_alloc&) {
        loaded.fail(ReadFailure::NoMemory);
    }
}

// A read of path begins: the title is the file's display name, the document the given one.
LoadedDocument startLoading(const QString& path, PuzzleDocument base);

// The puzzle a reader fills in, of width x height cells: made for loading (see Puzzle::create,
// with startDraw) and made the document's current puzzle. None, and the document's puzzle as it
// was, when there is no room for it: the reader throws its own failure then.
std::shared_ptr<Puzzle> loadingPuzzle(PuzzleDocument& doc, int width, int height,
                                      std::optional<double> startDraw);

// The common end of every reader, called by the reader once it has read its whole file: sorts
// the display list, gives the puzzle its words longest first so word i meets
// stored placement i (placements beyond the last word are not used; fewer placements than
// words are out of bounds), checks that each placement spells its word in the solution grid
// (a file whose rows no longer pair is unreadable), gives the puzzle the directions of the
// direction toggles and its fill pools (from the allowed fill characters); the document then
// takes the read as its own (PuzzleDocument::endRead): bound to the file, its puzzle valid,
// not modified, and `saved` as it was (false in a new window), so Save waits for a Save As.
// Does nothing unless the read was whole; a failure here fails the read. It takes a step of
// stop between its stages (see ReadStop).
void finishLoading(LoadedDocument& loaded, const std::u32string& allowedFill,
                   const ReadStop& stop = {});
