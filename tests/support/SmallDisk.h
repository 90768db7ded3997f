#pragma once

#include "framework/FileIO.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <memory>
#include <sys/mount.h>
#include <unistd.h>

// A small tmpfs mounted on a folder, when this process may mount one (root outside a
// restricted container); mounted() says whether it is there. Unmounted on destruction.
class SmallTmpfs {
public:
    SmallTmpfs(const QString& folder, int kilobytes) : folder_(QDir(folder).absolutePath()) {
        QDir().mkpath(folder_);
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        mounted_ = ::mount("tmpfs", folder_.toLocal8Bit().constData(), "tmpfs",
                           MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~SmallTmpfs() {
        if (mounted_) {
            ::umount2(folder_.toLocal8Bit().constData(), MNT_DETACH);
        }
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }

    // Fills the disk with a file of the given name, then gives back freeBytes (a multiple of
    // the page size). False when that did not work out.
    bool fillLeaving(const QString& fillerName, off_t freeBytes) const {
        const QByteArray path = QDir(folder_).filePath(fillerName).toLocal8Bit();
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            return false;
        }
        const QByteArray block(4096, 'f');
        off_t size = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), static_cast<size_t>(block.size()));
            if (n <= 0) {
                break;
            }
            size += n;
        }
        const bool full = errno == ENOSPC;
        const bool ok = full && size >= freeBytes && ::ftruncate(fd, size - freeBytes) == 0;
        ::close(fd);
        return ok;
    }

private:
    QString folder_;
    bool mounted_ = false;
};

// The stand-in for a small disk where none can be mounted: a device under the checked writer
// (framework::replaceFile) that takes `room` bytes in all, then refuses with the given error
// (0: without saying why). Install it with ScopedFileSystemCalls.
inline framework::FileSystemCalls deviceWithRoom(std::size_t room, int error) {
    auto left = std::make_shared<std::size_t>(room);
    framework::FileSystemCalls calls;
    calls.write = [left, error](int fd, const void* buffer, std::size_t count) -> ssize_t {
        if (*left == 0) {
            errno = error;
            return -1;
        }
        const ssize_t n = ::write(fd, buffer, std::min(count, *left));
        if (n > 0) {
            *left -= static_cast<std::size_t>(n);
        }
        return n;
    };
    return calls;
}
