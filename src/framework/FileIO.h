#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <sys/types.h>

// Whole-file reading and replacing for the files the program keeps: a read never blocks on
// something that is not a plain file, and a replacement either lands in full or leaves the
// old file as it was.
namespace framework {

enum class ReadStatus {
    Read,       // data holds the whole file
    Missing,    // there is no file of that name
    NotRegular, // a folder, FIFO, device or socket: not opened for reading
    TooLarge,   // larger than the limit: not read
    Failed,     // could not be opened or read; error holds the errno value
};

struct FileContents {
    ReadStatus status = ReadStatus::Failed;
    QByteArray data;
    int error = 0;
};

// Reads the regular file at path when it holds at most maxBytes. The file is opened without
// waiting (a FIFO with no writer would otherwise block for ever) and its type checked on the
// open descriptor before anything is read.
FileContents readRegularFile(const QString& path, qint64 maxBytes);

// The first maxBytes bytes of the regular file at path (all of it when shorter), opened and
// checked as readRegularFile does; never TooLarge.
FileContents readRegularFileHead(const QString& path, qint64 maxBytes);

// 0 when the file at path may be written or is not there; else the errno value that opening
// it for writing gets (EACCES for a read-only file). Nothing is written.
int writeRefusal(const QString& path);

// The system's text for an errno value.
QString errorText(int error);

// Replaces the file at path with data. The data goes to a new file in the same folder, is
// written in full and synced, and only then takes the file's name, keeping the old file's
// permissions; a symbolic link is followed and its target replaced. A file that may not be
// written (writeRefusal) is not replaced either. Answers 0, or the errno value of the first
// step that failed, in which case the new file is removed and the old file is untouched.
int replaceFile(const QString& path, const QByteArray& data);

// The system calls replaceFile makes on the new file. Tests put failing ones in their place;
// a replacement close must still close the descriptor.
struct FileSystemCalls {
    std::function<ssize_t(int fd, const void* buffer, std::size_t count)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
};

// Test hook: while alive, replaceFile uses the given calls; an empty one keeps the real call.
// Not nestable.
class ScopedFileSystemCalls {
public:
    explicit ScopedFileSystemCalls(FileSystemCalls calls);
    ~ScopedFileSystemCalls();
    ScopedFileSystemCalls(const ScopedFileSystemCalls&) = delete;
    ScopedFileSystemCalls& operator=(const ScopedFileSystemCalls&) = delete;
};

} // namespace framework
