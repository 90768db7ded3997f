/*
 * Turns a reader's failure into the sentence the user sees, and carries a read from its start to
 * its common end. startLoading makes the LoadedDocument over the window's document, and
 * loadingPuzzle builds the puzzle the reader fills in and hangs it on that document.
 * finishLoading, run inside readOrFail, pairs the read words with the stored placements and checks
 * them before the document takes the read. A failure thrown in that stage lands in
 * LoadedDocument::fail, which keeps the outcome and reason that message() later turns into one
 * notice through OpenTexts::reason.
 */
#include "LoadedDocument.h"

#include "files/PlacementCheck.h"
#include "framework/Errors.h"
#include "framework/Memory.h"
#include "framework/StandardFolders.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SortedList.h"
#include "puzzle/WordRules.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace OpenTexts {

// The period makes the system's text read as the reason sentence that kCannotOpen expects after
// its first sentence.
QString systemReason(int error) {
    return QString::fromStdString(std::generic_category().message(error)) + QLatin1Char('.');
}

// Integer division drops the remainder, so a limit of 1,572,864 bytes (1.5 MB) is told as "1".
QString megabytes(qint64 bytes) {
    return QString::number(bytes / (1024 * 1024));
}

QString reason(ReadFailure failure, int error, qint64 limit) {
    switch (failure) {
    case ReadFailure::NotADocument:
        return kNotAPuzzle;
    case ReadFailure::Damaged:
        return kDamaged;
    case ReadFailure::WordTooLong:
        return kWordTooLong.arg(kMaxWordLength);
    case ReadFailure::ClueTooLong:
        return kClueTooLong.arg(kMaxClueLength);
    case ReadFailure::TooLarge:
        return kTooLarge.arg(megabytes(limit));
    case ReadFailure::TooManyWords:
        return kTooManyWords.arg(limit);
    case ReadFailure::TooMuchText:
        return kTooMuchText.arg(megabytes(limit));
    case ReadFailure::TooComplex:
        return kTooComplex;
    // Both log failures name this process's temporary folder. A zero error is told as ENOSPC, so a
    // NoRoomForLog thrown without an errno still gives the full-disk reason.
    case ReadFailure::NoRoomForLog:
    case ReadFailure::TempFolder:
        return kTemporaryFolder.arg(QDir::toNativeSeparators(framework::temporaryFolder()),
                                    systemReason(error != 0 ? error : ENOSPC));
    case ReadFailure::Folder:
        return kFolder;
    case ReadFailure::NotAFile:
        return kNotAFile;
    case ReadFailure::BusyOrLocked:
        return LoadTexts::kBusyOrLocked;
    case ReadFailure::NoMemory:
        return kNoMemory;
    case ReadFailure::System:
        break;
    }
    // System falls through to here and gives the system's own text for its errno value.
    return systemReason(error);
}

QString noticeName(const QString& path) {
    // Cleaning first drops a trailing slash, so "docs/" is named "docs". A bare "/" still has no
    // file name and is shown whole.
    const QString clean = QDir::cleanPath(path);
    const QString name = QFileInfo(clean).fileName();
    return name.isEmpty() ? clean : name;
}

} // namespace OpenTexts

// Every path throws. Read and Failed end as a System failure with the caller's errno, and Missing
// gives ENOENT so the reason reads as the system's "no such file".
void throwUnread(framework::ReadStatus status, int error, qint64 maxBytes) {
    switch (status) {
    case framework::ReadStatus::Missing:
        throw UnreadableFile(ReadFailure::System, QStringLiteral("No file"), ENOENT);
    case framework::ReadStatus::Folder:
        throw UnreadableFile(ReadFailure::Folder, QStringLiteral("Not a regular file"));
    case framework::ReadStatus::NotRegular:
        throw UnreadableFile(ReadFailure::NotAFile, QStringLiteral("Not a regular file"));
    case framework::ReadStatus::TooLarge:
        // overLimit stores maxBytes so the notice can state the limit in whole MB.
        throw UnreadableFile::overLimit(ReadFailure::TooLarge, maxBytes,
                                        QStringLiteral("Too large"));
    case framework::ReadStatus::Stopped:
        throw ReadStopped();
    case framework::ReadStatus::Read:
    case framework::ReadStatus::Failed:
        break;
    }
    throw UnreadableFile(ReadFailure::System, QStringLiteral("Not read"), error);
}

QString LoadedDocument::message() const {
    switch (outcome) {
    case LoadOutcome::Loaded:
        // A whole read says nothing unless the backdrop picture was left out.
        return pictureLeftOut ? LoadTexts::kPictureLeftOut : QString();
    case LoadOutcome::NewerVersion:
        return LoadTexts::kNewerVersion;
    case LoadOutcome::OutOfBounds:
        return LoadTexts::kOutOfBounds;
    case LoadOutcome::Unreadable:
        break;
    }
    // The engine's own finding keeps its own words.
    if (failure == ReadFailure::BusyOrLocked) {
        return LoadTexts::kBusyOrLocked;
    }
    return OpenTexts::kCannotOpen.arg(OpenTexts::noticeName(path),
                                      OpenTexts::reason(failure, error, limit));
}

void LoadedDocument::fail(LoadOutcome why) {
    outcome = why;
    // Sorting keeps the display list's two views in agreement, and an empty path leaves the
    // document bound to no file.
    document.wordList.CleanAlpha();
    document.endRead(QString());
}

void LoadedDocument::fail(ReadFailure why, int systemError, qint64 overLimit) {
    // The reason fields are set before the outcome so that message() finds them together.
    failure = why;
    error = systemError;
    limit = overLimit;
    fail(LoadOutcome::Unreadable);
}

LoadedDocument startLoading(const QString& path, PuzzleDocument base) {
    // The outcome starts as Unreadable, and finishLoading does nothing until a reader's steps
    // answer Loaded.
    LoadedDocument loaded;
    loaded.document = std::move(base);
    loaded.path = path;
    loaded.title = QFileInfo(path).fileName();
    return loaded;
}

std::shared_ptr<Puzzle> loadingPuzzle(PuzzleDocument& doc, int width, int height,
                                      std::optional<double> startDraw) {
    PuzzleSettings size;
    size.width = width;
    size.height = height;
    std::shared_ptr<Puzzle> z = Puzzle::create(size, true, startDraw);
    // When create gives none, the document keeps the puzzle it had and the caller throws its own
    // failure.
    if (z) {
        doc.z = z;
    }
    return z;
}

void finishLoading(LoadedDocument& loaded, const std::u32string& allowedFill,
                   const ReadStop& stop) {
    // Refused and newer-version reads are left exactly as the reader ended them.
    if (loaded.outcome != LoadOutcome::Loaded) {
        return;
    }
    readOrFail(loaded, [&loaded, &allowedFill, &stop] {
        PuzzleDocument& doc = loaded.document;
        if (!doc.z) {
            throw framework::NilObjectException(QStringLiteral("No puzzle was read"));
        }
        Puzzle& z = *doc.z;
        stop.step();
        doc.wordList.CleanAlpha();
        stop.step();
        const int n = doc.wordList.GetNumber();
        auto& stacks = z.lettersPlaced();
        // With 5 words and 7 stacks, the two extra stacks are dropped below. With 5 words and 4
        // stacks, word 5 has no placement and the read ends OutOfBounds.
        if (n > z.getnumberofwords() || n > static_cast<int>(stacks.size())) {
            throw framework::OutOfBoundsException(
                QStringLiteral("%1 words for %2 placements").arg(n).arg(stacks.size()));
        }
        // An older document may hold placements beyond its words; they belong to no word.
        stacks.erase(stacks.begin() + n, stacks.end());
        // The count is set after the trim, so words and stacks now pair one to one.
        z.setNumberOfWords(n);
        // A row taken out of the file, or words and placements stored apart, would put the
        // solution boxes on the wrong letters: each placement must spell its word. The stored
        // placements follow the longest-first order of the saved list.
        checkPlacementsSpell(z, doc.wordList);
        stop.step();
        // The puzzle's words: the list's taken longest first, lent without a copy.
        z.setWordTexts(doc.wordList.longestFirst());
        // Each of the kDirectionCount toggles gives the puzzle one allowed direction.
        for (int d = 0; d < kDirectionCount; ++d) {
            z.setDirection(d, doc.dirCheck.at(static_cast<std::size_t>(d)));
        }
        z.PuzzleFinish(allowedFill, doc.FillLetters);
        // The document is bound to the file only after every check above has passed.
        doc.endRead(loaded.path);
        return LoadOutcome::Loaded;
    });
}
