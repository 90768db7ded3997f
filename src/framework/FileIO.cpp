#include "FileIO.h"

#include "framework/Memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace framework {

namespace {

FileSystemCalls& injected() {
    static FileSystemCalls calls;
    return calls;
}

// Closes a descriptor on every path out unless released.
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
    int release() { return std::exchange(fd_, -1); }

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

int unlinkCall(const char* path) {
    const auto& call = injected().unlink;
    return call ? call(path) : ::unlink(path);
}

int syncFolderCall(int fd) {
    const auto& call = injected().syncFolder;
    return call ? call(fd) : ::fsync(fd);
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

// Makes the folder's last changes (names made, renamed or removed) durable. 0, or the errno
// value of a sync that failed; a folder this user may not open, or a file system that syncs no
// folders, has nothing to sync.
int syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    const Descriptor opened(fd);
    if (syncFolderCall(fd) != 0 && errno != EINVAL && errno != EOPNOTSUPP) {
        return lastError();
    }
    return 0;
}

} // namespace

namespace {

// The chunk a read asks the system for at a time: a stop waits at most this long.
constexpr qint64 kReadChunk = qint64{1} << 20;

FileCheck refused(ReadStatus status, int error = 0) {
    return FileCheck{status, error};
}

// Why info is no regular file to read; Read when it is one.
ReadStatus kindOf(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) {
        return ReadStatus::Folder;
    }
    return S_ISREG(info.st_mode) ? ReadStatus::Read : ReadStatus::NotRegular;
}

// Opens the regular file at path for reading (see the header), giving its descriptor to fd
// and what fstat said of it to info. fd stays -1 unless it opens.
FileCheck openRegular(const QString& path, int& fd, struct stat& info) {
    fd = -1;
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &info) != 0) {
        return errno == ENOENT ? refused(ReadStatus::Missing, ENOENT)
                               : refused(ReadStatus::Failed, lastError());
    }
    if (const ReadStatus kind = kindOf(info); kind != ReadStatus::Read) {
        return refused(kind);
    }
    int opened = -1;
    do {
        opened = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        return errno == ENOENT ? refused(ReadStatus::Missing, ENOENT)
                               : refused(ReadStatus::Failed, lastError());
    }
    Descriptor file(opened);
    if (::fstat(opened, &info) != 0) {
        return refused(ReadStatus::Failed, lastError());
    }
    // Something else took the name between the two looks.
    if (const ReadStatus kind = kindOf(info); kind != ReadStatus::Read) {
        return refused(kind);
    }
    fd = file.release();
    return FileCheck{ReadStatus::Read, 0};
}

// Reads the opened file fd from its start, size its size when opened; a file larger than
// maxBytes is TooLarge, or cut at maxBytes when cut is true.
FileContents readFrom(int fd, qint64 size, qint64 maxBytes, bool cut, const std::stop_token& stop) {
    if (size > maxBytes && !cut) {
        return failed(ReadStatus::TooLarge);
    }

    // The size is only a first guess: the file may grow while it is read, and some files
    // (those under /proc) give 0. One byte past the limit tells a file that is too large.
    FileContents result;
    qint64 got = 0;
    qint64 capacity = std::min<qint64>(std::max<qint64>(size, 4096), maxBytes) + 1;
    // The room is backed before the reads fill it: a large file's pages, one fault each, cost
    // more than copying it.
    const auto grow = [&result](qint64 to) {
        const qint64 from = result.data.size();
        result.data.resize(to);
        prefault(result.data.data() + from, static_cast<std::size_t>(to - from));
    };
    grow(capacity);
    for (;;) {
        if (stop.stop_requested()) {
            return failed(ReadStatus::Stopped);
        }
        if (got == capacity) {
            if (capacity > maxBytes) {
                break;
            }
            capacity = std::min<qint64>(capacity * 2, maxBytes + 1);
            grow(capacity);
        }
        const ssize_t n = ::pread(fd, result.data.data() + got,
                                  static_cast<std::size_t>(std::min(capacity - got, kReadChunk)),
                                  static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failed(ReadStatus::Failed, lastError());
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

// Reads the regular file at path as readFrom does.
FileContents readRegular(const QString& path, qint64 maxBytes, bool cut,
                         const std::stop_token& stop) {
    int fd = -1;
    struct stat info {};
    if (const FileCheck opened = openRegular(path, fd, info); opened.status != ReadStatus::Read) {
        return failed(opened.status, opened.error);
    }
    const Descriptor file(fd);
    return readFrom(fd, info.st_size, maxBytes, cut, stop);
}

} // namespace

OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : status(other.status), error(other.error), size(other.size),
      fd_(std::exchange(other.fd_, -1)) {}

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept {
    if (this != &other) {
        const Descriptor old(std::exchange(fd_, std::exchange(other.fd_, -1)));
        status = other.status;
        error = other.error;
        size = other.size;
    }
    return *this;
}

OpenedFile::~OpenedFile() {
    const Descriptor closing(fd_);
}

OpenedFile openRegularFile(const QString& path, qint64 maxBytes) {
    OpenedFile opened;
    int fd = -1;
    struct stat info {};
    const FileCheck check = openRegular(path, fd, info);
    Descriptor file(fd);
    opened.status = check.status;
    opened.error = check.error;
    if (check.status != ReadStatus::Read) {
        return opened;
    }
    if (info.st_size > maxBytes) {
        opened.status = ReadStatus::TooLarge;
        return opened;
    }
    opened.size = info.st_size;
    opened.fd_ = file.release();
    return opened;
}

FileContents readOpenedFile(const OpenedFile& file, qint64 maxBytes, const std::stop_token& stop) {
    if (file.status != ReadStatus::Read) {
        return failed(file.status, file.error);
    }
    return readFrom(file.descriptor(), file.size, maxBytes, false, stop);
}

FileContents readRegularFile(const QString& path, qint64 maxBytes, const std::stop_token& stop) {
    return readRegular(path, maxBytes, false, stop);
}

FileContents readRegularFileHead(const QString& path, qint64 maxBytes) {
    return readRegular(path, maxBytes, true, {});
}

FileCheck checkRegularFile(const QString& path) {
    int fd = -1;
    struct stat info {};
    const FileCheck check = openRegular(path, fd, info);
    const Descriptor file(fd);
    return check;
}

QString errorText(int error) {
    return qt_error_string(error);
}

namespace {

// The longest name where the system does not say (as on every common Linux file system).
constexpr long kDefaultNameMax = 255;

// The longest name, in bytes, a file in folder may have.
long longestName(const QByteArray& folder) {
    const long longest = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : kDefaultNameMax;
}

} // namespace

long longestFileName(const QString& folder) {
    return longestName(QFile::encodeName(folder));
}

QString fitFileName(const QString& name, qsizetype maxBytes) {
    const QByteArray bytes = QFile::encodeName(name);
    if (bytes.size() <= maxBytes) {
        return name;
    }
    qsizetype cut = std::max<qsizetype>(maxBytes, 0);
    while (cut > 0 && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80) {
        --cut; // a UTF-8 continuation byte
    }
    return QFile::decodeName(bytes.left(cut));
}

namespace {

// ---- Replacing a file

// A new file is ".STEM.XXXXXXXX.tmp", eight hex digits, STEM the replaced file's name or as
// much of it as fits. A database engine may keep its journal beside it as "….tmp-journal"
// while it writes.
constexpr int kTempDigits = 8;
const QString kTempSuffix = QStringLiteral(".tmp");
const QString kJournalSuffix = QStringLiteral("-journal");
// What a new file's name adds to its stem: two dots, the digits, the suffix and room for a
// journal's suffix.
constexpr qsizetype kTempNameExtra = 2 + kTempDigits + 4 + 8;
// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;
// The part of the name a new file's name carries: the whole name when the new file's (and its
// journal's) name then fits the folder's longest name, else its first bytes, cut where a
// character begins so the stem stays whole characters.
QString tempStem(const QString& name, long nameMax) {
    return fitFileName(name, std::max<qsizetype>(nameMax - kTempNameExtra, 0));
}

QString tempPrefix(const QString& stem) {
    return QLatin1Char('.') + stem + QLatin1Char('.');
}

// Whether entry is a new file (or its journal) of a replacement of a file of the given stem.
bool isTempOf(const QString& entry, const QString& stem) {
    const QString prefix = tempPrefix(stem);
    if (!entry.startsWith(prefix)) {
        return false;
    }
    QStringView rest = QStringView(entry).sliced(prefix.size());
    if (rest.endsWith(kJournalSuffix)) {
        rest.chop(kJournalSuffix.size());
    }
    if (rest.size() != kTempDigits + kTempSuffix.size() || !rest.endsWith(kTempSuffix)) {
        return false;
    }
    return std::all_of(rest.begin(), rest.begin() + kTempDigits, [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

// The folder part of an absolute path.
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// Follows target, an absolute path, through symbolic links to the file they name, which need
// not exist. 0, or the errno value of why not.
int followLinks(QByteArray& target) {
    for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
        struct stat info {};
        if (::lstat(target.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return 0; // whatever is wrong with the path, the later steps say
        }
        QByteArray link(std::max<qsizetype>(info.st_size, 256) + 1, '\0');
        for (;;) {
            const ssize_t n =
                ::readlink(target.constData(), link.data(), static_cast<std::size_t>(link.size()));
            if (n < 0) {
                return lastError();
            }
            if (n < link.size()) {
                link.truncate(n);
                break;
            }
            link.resize(link.size() * 2); // the link changed since lstat
        }
        if (link.isEmpty()) {
            return ENOENT;
        }
        target = link.startsWith('/') ? link : folderOf(target) + '/' + link;
    }
    return ELOOP;
}

// 0 when the file at path may be written or is not there; else the errno value that opening
// it for writing gets (EACCES for a read-only file). Nothing is written.
int writeRefusal(const QByteArray& path) {
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return 0;
    }
    // Opened as a write into the file would open it (without waiting, nothing truncated), so
    // the answer is the file system's own, whoever the user is.
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return errno == ENOENT ? 0 : lastError();
    }
    ::close(fd);
    return 0;
}

// Removes the new files that replacements of the file of the given stem in folder left when
// they were killed part way. A replacement under way holds a lock on its new file, so its
// files stay. (A longer name cut to the same stem shares them: a leftover is no one's once its
// replacement is gone.)
void removeLeftovers(const QByteArray& folder, const QString& stem) {
    const QDir dir(QFile::decodeName(folder));
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (!isTempOf(entry, stem) || entry.endsWith(kJournalSuffix)) {
            continue;
        }
        const QByteArray temp = QFile::encodeName(dir.filePath(entry));
        const QByteArray journal = temp + QFile::encodeName(kJournalSuffix);
        const int fd = ::open(temp.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(journal.constData());
            ::unlink(temp.constData());
        }
        ::close(fd);
    }
    // A journal whose new file is gone belongs to no replacement.
    for (const QString& entry : entries) {
        if (isTempOf(entry, stem) && entry.endsWith(kJournalSuffix) &&
            !QFileInfo::exists(dir.filePath(entry.chopped(kJournalSuffix.size())))) {
            ::unlink(QFile::encodeName(dir.filePath(entry)).constData());
        }
    }
}

// The new file beside the one replaced, removed (with a journal beside it) unless it has
// taken that file's place. Its descriptor holds a lock on it while it lives, so that no other
// replacement takes it for a leftover.
class NewFile {
public:
    // A file of a name no other has, made in folder with the given mode (umask applied).
    static std::variant<NewFile, int> create(const QByteArray& folder, const QString& stem,
                                             mode_t mode) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray path =
                folder + '/' +
                QFile::encodeName(tempPrefix(stem) +
                                  QStringLiteral("%1").arg(QRandomGenerator::global()->generate(),
                                                           kTempDigits, 16, QLatin1Char('0')) +
                                  kTempSuffix);
            const int fd =
                ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
            if (fd >= 0) {
                ::flock(fd, LOCK_EX | LOCK_NB); // a file system without locks goes without
                return NewFile(path, fd);
            }
            if (errno != EEXIST && errno != EINTR) {
                return lastError();
            }
        }
        return EEXIST;
    }

    NewFile(NewFile&& other) noexcept
        : path_(std::exchange(other.path_, QByteArray())), lock_(std::exchange(other.lock_, -1)) {}
    NewFile& operator=(NewFile&&) = delete;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() {
        if (!path_.isEmpty()) {
            ::unlink(path_.constData());
            ::unlink((path_ + QFile::encodeName(kJournalSuffix)).constData());
        }
        // Only now: closing a descriptor of the file lets go of every lock the process holds
        // on it, a database engine's included.
        if (lock_ >= 0) {
            ::close(lock_);
        }
    }

    const QByteArray& path() const { return path_; }
    int descriptor() const { return lock_; }
    // It has taken the old file's place: nothing to remove.
    void keep() { path_.clear(); }

private:
    NewFile(QByteArray path, int fd) : path_(std::move(path)), lock_(fd) {}
    QByteArray path_;
    int lock_ = -1;
};

Replacement stoppedAt(Replacement result, ReplaceStep step, int error) {
    result.step = step;
    result.error = error;
    return result;
}

// Takes what the old file (target) keeps beside it out of the way before the new file takes
// its name. 0, or the errno value of the step that failed.
//
// A kill (or a failure) at any point leaves the name opening as the old document, with what
// its logs held, or as the new one:
//  1. takeIn brings the old file up to date with its logs, in place. The engine's own order
//     keeps the pair whole when it is cut off: a log goes only after what it held is synced
//     into the file, and the next engine to open the pair finishes the work.
//  2. The names are removed: the old file no longer needs them, so it opens the same without.
//  3. The folder is synced: the removals reach the disk before the rename can.
//  4. (The caller) renames the new file in: nothing is left beside it to play into it.
int clearBeside(const QByteArray& target, const QByteArray& folder, bool replacing,
                const BesideOldFile& beside) {
    // The names there now; one too long for the folder cannot be there.
    const auto present = [&target, &beside] {
        std::vector<QByteArray> names;
        for (const QString& suffix : beside.suffixes) {
            const QByteArray name = target + QFile::encodeName(suffix);
            struct stat info {};
            if (::lstat(name.constData(), &info) == 0) {
                names.push_back(name);
            }
        }
        return names;
    };
    if (present().empty()) {
        return 0;
    }
    if (replacing && beside.takeIn) {
        if (const int error = beside.takeIn(QFile::decodeName(target))) {
            return error;
        }
    }
    // What takeIn left, made or did not need (a folder is no engine's).
    for (const QByteArray& name : present()) {
        if (unlinkCall(name.constData()) != 0 && errno != ENOENT && errno != EISDIR) {
            return lastError();
        }
    }
    return syncFolder(folder);
}

// Makes the new file, has fill write it (given its descriptor and path), takes what the old
// file keeps beside it out of the way, and puts the new file in the old one's place.
Replacement replace(const QString& path,
                    const std::function<int(int fd, const QString& newFile)>& fill,
                    const BesideOldFile& beside) {
    Replacement result;
    if (path.isEmpty()) {
        return stoppedAt(result, ReplaceStep::Target, ENOENT);
    }
    QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (const int error = followLinks(target)) {
        return stoppedAt(result, ReplaceStep::Target, error);
    }
    result.file = QFile::decodeName(target);
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    if (replacing) {
        if (S_ISDIR(old.st_mode)) {
            return stoppedAt(result, ReplaceStep::Target, EISDIR);
        }
        // Replacing a read-only file would write what its mode forbids.
        if (const int refusal = writeRefusal(target)) {
            return stoppedAt(result, ReplaceStep::Target, refusal);
        }
    }

    const QByteArray folder = folderOf(target);
    const QString stem =
        tempStem(QFile::decodeName(target.mid(target.lastIndexOf('/') + 1)), longestName(folder));
    removeLeftovers(folder, stem);
    // A new file over an old one is the owner's alone until it has the old one's mode: what
    // the old file kept from others is not shown to them while it is written.
    std::variant<NewFile, int> created = NewFile::create(folder, stem, replacing ? 0600 : 0666);
    if (const int* error = std::get_if<int>(&created)) {
        return stoppedAt(result, ReplaceStep::Temporary, *error);
    }
    NewFile& file = std::get<NewFile>(created);
    // The contents go through a descriptor of their own, closed (and that close checked)
    // before the rename while the new file's own stays open, holding its lock.
    Descriptor contents(::fcntl(file.descriptor(), F_DUPFD_CLOEXEC, 0));
    if (contents.get() < 0) {
        return stoppedAt(result, ReplaceStep::Temporary, lastError());
    }

    if (const int error = fill(contents.get(), QFile::decodeName(file.path()))) {
        return stoppedAt(result, ReplaceStep::Contents, error);
    }
    if (replacing) {
        ::fchmod(contents.get(), old.st_mode & 07777); // a file system without modes keeps its own
    }
    if (fsyncCall(contents.get()) != 0) {
        return stoppedAt(result, ReplaceStep::Commit, lastError());
    }
    // Some file systems report a failed write only here.
    if (closeCall(contents.release()) != 0) {
        return stoppedAt(result, ReplaceStep::Commit, lastError());
    }
    // Only once the new file is whole: a save that fails before leaves the old pair alone.
    if (const int error = clearBeside(target, folder, replacing, beside)) {
        return stoppedAt(result, ReplaceStep::Beside, error);
    }
    if (renameCall(file.path().constData(), target.constData()) != 0) {
        return stoppedAt(result, ReplaceStep::Commit, lastError());
    }
    file.keep();
    syncFolder(folder); // the new file is in place whatever this answers
    return result;
}

} // namespace

Replacement replaceFile(const QString& path, const QByteArray& data) {
    return replace(path, [&data](int fd, const QString&) { return writeAll(fd, data); }, {});
}

Replacement replaceFile(const QString& path, const FileFiller& fill, const BesideOldFile& beside) {
    return replace(
        path, [&fill](int, const QString& newFile) { return fill(newFile); }, beside);
}

ScopedFileSystemCalls::ScopedFileSystemCalls(FileSystemCalls calls) {
    assert(!injected().write && !injected().fsync && !injected().close && !injected().rename &&
           !injected().unlink && !injected().syncFolder);
    injected() = std::move(calls);
}

ScopedFileSystemCalls::~ScopedFileSystemCalls() {
    injected() = {};
}

} // namespace framework
