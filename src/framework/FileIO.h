#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <stop_token>
#include <sys/types.h>

// Whole-file reading and replacing for the files the program keeps: a read never blocks on
// something that is not a plain file, and a replacement either lands in full or leaves the
// old file as it was. The one writer of every file the program saves.
namespace framework {

enum class ReadStatus {
    Read,       // data holds the whole file (a check: the file can be read)
    Missing,    // there is no file of that name; error is ENOENT
    Folder,     // a folder: not opened
    NotRegular, // a FIFO, device or socket: not opened for reading
    TooLarge,   // larger than the limit: not read
    Stopped,    // a stop was asked for before the read was done
    Failed,     // could not be looked at, opened or read; error holds the errno value
};

struct FileContents {
    ReadStatus status = ReadStatus::Failed;
    QByteArray data;
    int error = 0;
};

// What opening a file for reading found.
struct FileCheck {
    ReadStatus status = ReadStatus::Failed; // Read when the file can be read
    int error = 0;
};

// Every read below finds its file the same way: what stands at the path is looked at first and
// only a regular file is opened (so a FIFO, a device or a socket is never opened, and cannot
// block or be acted on), then opened without waiting (a FIFO put there meanwhile cannot block
// either) and looked at again on the open descriptor before anything is read. The file is
// then read in chunks, a stop looked at before each.

// Reads the regular file at path when it holds at most maxBytes.
FileContents readRegularFile(const QString& path, qint64 maxBytes,
                             const std::stop_token& stop = {});

// The first maxBytes bytes of the regular file at path (all of it when shorter), opened and
// checked as readRegularFile does; never TooLarge.
FileContents readRegularFileHead(const QString& path, qint64 maxBytes);

// Whether the file at path can be read, found as a read finds it, without reading anything.
FileCheck checkRegularFile(const QString& path);

// A regular file opened for reading as the reads above find it, for reading in place (a
// database engine's pages as it asks for them); its descriptor is closed when it goes.
class OpenedFile {
public:
    OpenedFile() = default;
    OpenedFile(OpenedFile&& other) noexcept;
    OpenedFile& operator=(OpenedFile&& other) noexcept;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    ~OpenedFile();

    ReadStatus status = ReadStatus::Failed; // Read when the descriptor is open
    int error = 0;
    qint64 size = 0; // as the open descriptor gave it

    int descriptor() const { return fd_; }

private:
    friend OpenedFile openRegularFile(const QString& path, qint64 maxBytes);
    int fd_ = -1;
};

// Opens the regular file at path for reading when it holds at most maxBytes (TooLarge
// otherwise, and the descriptor is not kept).
OpenedFile openRegularFile(const QString& path, qint64 maxBytes);

// The whole of an opened file read from its start, as readRegularFile reads: TooLarge when it
// has grown past maxBytes since.
FileContents readOpenedFile(const OpenedFile& file, qint64 maxBytes,
                            const std::stop_token& stop = {});

// The system's text for an errno value.
QString errorText(int error);

// The longest name, in bytes, a file in the folder may have: what the system says for it, 255
// where it says nothing.
long longestFileName(const QString& folder);

// The start of the name that takes at most maxBytes bytes as a file name, cut where a
// character begins: the whole name when it fits.
QString fitFileName(const QString& name, qsizetype maxBytes);

// ---- Replacing a file
//
// Every file the program writes is replaced whole: a new file is made beside it (named
// ".NAME.XXXXXXXX.tmp", eight hex digits, and locked while it lives; NAME is cut short, on a
// character boundary, where the whole would not fit the folder's longest name), filled, given
// the old file's permissions, synced, and renamed over it; then the folder is synced. A
// failure at any step removes the new file and leaves the old one as it was. A symbolic link
// is followed to the file it names (made when it is not there yet), so the link stays. A
// folder, a file that may not be written (the file system's own answer to opening it for
// writing) and a loop of links are refused before anything is made. Before it starts, a
// replacement removes the new files that earlier replacements of the same file left when they
// were killed part way: those of its own name pattern (and a "-journal" beside one) that no
// replacement under way holds locked. Steps that belong after the rename (stamping the file's
// codes, say) are the caller's, on Replacement::file once it is done.

// How far a replacement got.
enum class ReplaceStep {
    Done,      // the new file is in the old one's place
    Target,    // the file may not be replaced: nothing was made
    Temporary, // no new file could be made beside it
    Contents,  // the new file could not be written in full
    Beside,    // what the old file keeps beside it could not be taken in or removed
    Commit,    // it could not be synced, closed or renamed over the old one
};

struct Replacement {
    ReplaceStep step = ReplaceStep::Done;
    int error = 0; // the errno value of the failed step; 0 when done
    QString file;  // the file replaced: the path with its symbolic links followed

    bool done() const { return step == ReplaceStep::Done; }
};

// Fills the new file, given its path (a database engine writes into it by name). Answers 0,
// or the errno value of why it could not. It may throw instead: the new file is removed and
// the exception passes on.
using FileFiller = std::function<int(const QString& newFile)>;

// What another program keeps beside the old file and plays into whatever file has its name
// (a database engine's logs): it must be gone before the new file takes the name, and what it
// holds for the old file must not be lost on the way. Once the new file is written whole,
// takeIn brings the old file up to date with it (answering 0, or the errno value of why not;
// it may throw instead, as a filler may), the names are removed and the folder synced; only
// then is the new file renamed in. takeIn is called only when the old file and one of the
// names are there.
struct BesideOldFile {
    QStringList suffixes; // the names: the file's own name followed by each
    std::function<int(const QString& oldFile)> takeIn;
};

// Replaces the file at path with data, every write checked.
Replacement replaceFile(const QString& path, const QByteArray& data);

// Replaces the file at path with what fill writes into the new file, taking what the old file
// keeps beside it out of the way first.
Replacement replaceFile(const QString& path, const FileFiller& fill,
                        const BesideOldFile& beside = {});

// The system calls a replacement makes (a filler's and takeIn's own aside): on the new file,
// removing the names beside the old one, and syncing the folder. Tests put failing or killing
// ones in their place; a replacement close must still close the descriptor.
struct FileSystemCalls {
    std::function<ssize_t(int fd, const void* buffer, std::size_t count)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;
    std::function<int(int folderFd)> syncFolder;
};

// Test hook: while alive, every replacement uses the given calls; an empty one keeps the real
// call. Not nestable.
class ScopedFileSystemCalls {
public:
    explicit ScopedFileSystemCalls(FileSystemCalls calls);
    ~ScopedFileSystemCalls();
    ScopedFileSystemCalls(const ScopedFileSystemCalls&) = delete;
    ScopedFileSystemCalls& operator=(const ScopedFileSystemCalls&) = delete;
};

} // namespace framework
