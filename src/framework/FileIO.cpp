#include "FileIO.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace framework {

namespace {

FileSystemCalls& injected() {
    static FileSystemCalls calls;
    return calls;
}

// Closes a descriptor on every path out of a read.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

FileContents failed(ReadStatus status, int error = 0) {
    FileContents result;
    result.status = status;
    result.error = error;
    return result;
}

// errno after a call that failed; never 0, even from a call that forgot to set it.
int lastError() {
    return errno != 0 ? errno : EIO;
}

ssize_t writeCall(int fd, const void* buffer, std::size_t count) {
    const auto& call = injected().write;
    return call ? call(fd, buffer, count) : ::write(fd, buffer, count);
}

int fsyncCall(int fd) {
    const auto& call = injected().fsync;
    return call ? call(fd) : ::fsync(fd);
}

int closeCall(int fd) {
    const auto& call = injected().close;
    return call ? call(fd) : ::close(fd);
}

int renameCall(const char* from, const char* to) {
    const auto& call = injected().rename;
    return call ? call(from, to) : ::rename(from, to);
}

// Writes every byte or answers the errno value of the failure.
int writeAll(int fd, const QByteArray& data) {
    const char* p = data.constData();
    std::size_t left = static_cast<std::size_t>(data.size());
    while (left > 0) {
        const ssize_t n = writeCall(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        if (n == 0) {
            return ENOSPC; // no progress: the device takes nothing more
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Makes the rename itself durable; the new file is in place whatever this answers.
void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

namespace {

// Reads the regular file at path; a file larger than maxBytes is TooLarge, or cut at maxBytes
// when cut is true.
FileContents readRegular(const QString& path, qint64 maxBytes, bool cut) {
    const QByteArray native = QFile::encodeName(path);
    int fd = -1;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return errno == ENOENT ? failed(ReadStatus::Missing) : failed(ReadStatus::Failed, errno);
    }
    const Descriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return failed(ReadStatus::Failed, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return failed(ReadStatus::NotRegular);
    }
    if (info.st_size > maxBytes && !cut) {
        return failed(ReadStatus::TooLarge);
    }

    // The size is only a first guess: the file may grow while it is read, and some files
    // (those under /proc) give 0. One byte past the limit tells a file that is too large.
    FileContents result;
    qint64 got = 0;
    qint64 capacity = std::min<qint64>(std::max<qint64>(info.st_size, 4096), maxBytes) + 1;
    result.data.resize(capacity);
    for (;;) {
        if (got == capacity) {
            if (capacity > maxBytes) {
                break;
            }
            capacity = std::min<qint64>(capacity * 2, maxBytes + 1);
            result.data.resize(capacity);
        }
        const ssize_t n =
            ::read(fd, result.data.data() + got, static_cast<std::size_t>(capacity - got));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failed(ReadStatus::Failed, errno);
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    if (got > maxBytes) {
        if (!cut) {
            return failed(ReadStatus::TooLarge);
        }
        got = maxBytes;
    }
    result.data.truncate(got);
    result.status = ReadStatus::Read;
    return result;
}

} // namespace

FileContents readRegularFile(const QString& path, qint64 maxBytes) {
    return readRegular(path, maxBytes, false);
}

FileContents readRegularFileHead(const QString& path, qint64 maxBytes) {
    return readRegular(path, maxBytes, true);
}

int writeRefusal(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return 0;
    }
    // Opened as a write into the file would open it (without waiting, nothing truncated), so
    // the answer is the file system's own, whoever the user is.
    const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return errno == ENOENT ? 0 : lastError();
    }
    ::close(fd);
    return 0;
}

QString errorText(int error) {
    return qt_error_string(error);
}

int replaceFile(const QString& path, const QByteArray& data) {
    QByteArray target = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(target.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        const std::unique_ptr<char, decltype(&std::free)> resolved(
            ::realpath(target.constData(), nullptr), &std::free);
        if (resolved) {
            target = resolved.get();
        }
    }
    bool keepMode = false;
    if (::stat(target.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return EISDIR;
        }
        // Replacing a read-only file would write what its mode forbids.
        if (const int refusal = writeRefusal(QFile::decodeName(target))) {
            return refusal;
        }
        keepMode = true;
    }

    const QFileInfo where(QFile::decodeName(target));
    const QByteArray folder = QFile::encodeName(where.absolutePath());
    const QByteArray stem = folder + "/." + QFile::encodeName(where.fileName()) + '.';
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = stem + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".new";
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR) {
            return errno;
        }
    }
    if (fd < 0) {
        return EEXIST;
    }
    if (keepMode) {
        ::fchmod(fd, info.st_mode & 07777); // a file system without modes keeps its own
    }

    int error = writeAll(fd, data);
    if (error == 0 && fsyncCall(fd) != 0) {
        error = lastError();
    }
    // Some file systems report a failed write only here.
    if (closeCall(fd) != 0 && error == 0) {
        error = lastError();
    }
    if (error == 0 && renameCall(temp.constData(), target.constData()) != 0) {
        error = lastError();
    }
    if (error != 0) {
        ::unlink(temp.constData());
        return error;
    }
    syncFolder(folder);
    return 0;
}

ScopedFileSystemCalls::ScopedFileSystemCalls(FileSystemCalls calls) {
    assert(!injected().write && !injected().fsync && !injected().close && !injected().rename);
    injected() = std::move(calls);
}

ScopedFileSystemCalls::~ScopedFileSystemCalls() {
    injected() = {};
}

} // namespace framework
