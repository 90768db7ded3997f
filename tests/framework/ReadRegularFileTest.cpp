// The one reader of a bounded regular file: what it reads, what it refuses and why, and what
// it never opens.

#include "framework/FileIO.h"
#include "support/FifoUnblocker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <stop_token>
#include <vector>

using framework::ReadStatus;

namespace {

// Turns a status into its name so that failures print readable text. The final return covers a
// value outside the enumerators.
const char* nameOf(ReadStatus status) {
    switch (status) {
    case ReadStatus::Read:
        return "Read";
    case ReadStatus::Missing:
        return "Missing";
    case ReadStatus::Folder:
        return "Folder";
    case ReadStatus::NotRegular:
        return "NotRegular";
    case ReadStatus::TooLarge:
        return "TooLarge";
    case ReadStatus::Stopped:
        return "Stopped";
    case ReadStatus::Failed:
        return "Failed";
    }
    return "?";
}

// Bytes that differ from one position to the next, so a chunk put in the wrong place shows.
QByteArray pattern(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        // i * 7 repeats every 256 bytes, and i / 251 shifts it once per 251 bytes. Byte 0 is 0 but
        // byte 256 is 1, so a chunk moved by 256 still shows.
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

class ReadRegularFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const char* name) const { return QDir(dir_.path()).filePath(name); }

    // Uses EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function returning
    // a value. The path is returned even when writing failed.
    QString write(const char* name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return f.fileName();
    }

    QString fifo(const char* name) const {
        const QString p = path(name);
        // Mode 0600 lets only the owner read and write the FIFO.
        EXPECT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
        return p;
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(ReadRegularFileTest, ReadsRegularFilesAndSaysWhyNot) {
    constexpr qint64 kCap = 5 * 1000 * 1000; // past several chunks
    // A file of exactly kCap bytes must read whole, while kCap + 1 bytes gives TooLarge.
    const QByteArray large = pattern(kCap);
    const QByteArray small = pattern(1000);
    const QString fifoPath = fifo("fifo");
    std::stop_source stopped;
    // The token is already stopped, so the read returns Stopped without reading.
    stopped.request_stop();
    struct Case {
        const char* what;
        QString path;
        qint64 cap;
        std::stop_token stop;
        ReadStatus status;
        int error;                          // the errno value told with it
        std::optional<QByteArray> contents; // when read
    };
    // /proc/self/status has no expected contents: it reports size zero yet yields bytes, so it
    // only has to read as non-empty.
    const std::vector<Case> cases = {
        {"a small file", write("small", small), kCap, {}, ReadStatus::Read, 0, small},
        {"an empty file", write("empty", {}), kCap, {}, ReadStatus::Read, 0, QByteArray()},
        {"a file of several chunks, at the cap",
         write("large", large),
         kCap,
         {},
         ReadStatus::Read,
         0,
         large},
        {"one byte over the cap",
         write("over", large + 'x'),
         kCap,
         {},
         ReadStatus::TooLarge,
         0,
         std::nullopt},
        {"a file that says it is empty but is not",
         QStringLiteral("/proc/self/status"),
         kCap,
         {},
         ReadStatus::Read,
         0,
         std::nullopt},
        {"a FIFO with no writer", fifoPath, kCap, {}, ReadStatus::NotRegular, 0, std::nullopt},
        {"a folder", dir_.path(), kCap, {}, ReadStatus::Folder, 0, std::nullopt},
        {"a device",
         QStringLiteral("/dev/null"),
         kCap,
         {},
         ReadStatus::NotRegular,
         0,
         std::nullopt},
        {"a missing file", path("none"), kCap, {}, ReadStatus::Missing, ENOENT, std::nullopt},
        {"an empty path", QString(), kCap, {}, ReadStatus::Missing, ENOENT, std::nullopt},
        {"a path through a file",
         path("small") + QStringLiteral("/x"),
         kCap,
         {},
         ReadStatus::Failed,
         ENOTDIR,
         std::nullopt},
        {"a read asked to stop", path("small"), kCap, stopped.get_token(), ReadStatus::Stopped, 0,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made afresh for each case, so that at the case's end unblocked() tells whether anything
        // in it waited on the FIFO.
        const FifoUnblocker watchdog(fifoPath);
        const framework::FileContents read = framework::readRegularFile(c.path, c.cap, c.stop);
        EXPECT_STREQ(nameOf(read.status), nameOf(c.status));
        EXPECT_EQ(read.error, c.error);
        if (c.contents) {
            // Compared with == and only the size streamed, so a mismatch on megabytes does not
            // print both arrays.
            EXPECT_TRUE(read.data == *c.contents) << read.data.size() << " bytes read";
        } else if (read.status == ReadStatus::Read) {
            EXPECT_FALSE(read.data.isEmpty());
        } else {
            EXPECT_TRUE(read.data.isEmpty());
        }
        // The check finds the file as the read does (a stop aside: it reads nothing).
        const framework::FileCheck check = framework::checkRegularFile(c.path);
        // checkRegularFile takes neither cap nor stop token, so a file over the cap or a stopped
        // read checks as Read. Every other status, and the errno value, must match the read.
        const ReadStatus found = c.status == ReadStatus::TooLarge || c.status == ReadStatus::Stopped
                                     ? ReadStatus::Read
                                     : c.status;
        EXPECT_STREQ(nameOf(check.status), nameOf(found));
        EXPECT_EQ(check.error, c.error);
        // So does an open for reading in place, which refuses a file over the cap at once; it
        // keeps the descriptor only when the file can be read.
        const framework::OpenedFile opened = framework::openRegularFile(c.path, c.cap);
        // openRegularFile takes the cap but no stop token. Only Stopped maps to Read; a file over
        // the cap is TooLarge here just as in the read.
        const ReadStatus openedAs = c.status == ReadStatus::Stopped ? ReadStatus::Read : c.status;
        EXPECT_STREQ(nameOf(opened.status), nameOf(openedAs));
        EXPECT_EQ(opened.error, c.error);
        // A descriptor of 0 or more is kept exactly when the open's status is Read.
        EXPECT_EQ(opened.descriptor() >= 0, openedAs == ReadStatus::Read);
        EXPECT_FALSE(watchdog.unblocked()) << "the read waited on the FIFO";
    }
}

TEST_F(ReadRegularFileTest, AHeadIsCutWhereAWholeReadIsRefused) {
    const QString file = write("head", pattern(10000));
    // With the same 100-byte limit, readRegularFileHead returns the first 100 bytes while
    // readRegularFile refuses the file.
    const framework::FileContents head = framework::readRegularFileHead(file, 100);
    EXPECT_EQ(head.status, ReadStatus::Read);
    EXPECT_EQ(head.data, pattern(10000).left(100));
    EXPECT_EQ(framework::readRegularFile(file, 100).status, ReadStatus::TooLarge);
    // A limit beyond the file's size gives the whole file.
    EXPECT_EQ(framework::readRegularFileHead(file, 20000).data, pattern(10000));
}

// Not opened at all: opening a FIFO or a device may block or act on it. What opens a file
// shows as an open event on it; looking at it does not.
TEST_F(ReadRegularFileTest, WhatIsNoRegularFileIsNeverOpened) {
    const QString fifoPath = fifo("fifo");
    // Nonblocking, so reading an empty event queue fails at once instead of waiting. That failure
    // shows nothing opened the FIFO.
    const int events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(events, 0);
    ASSERT_GE(::inotify_add_watch(events, QFile::encodeName(fifoPath).constData(), IN_OPEN), 0);
    char buffer[4096];
    {
        const FifoUnblocker watchdog(fifoPath);
        EXPECT_EQ(framework::readRegularFile(fifoPath, 100).status, ReadStatus::NotRegular);
        EXPECT_EQ(framework::readRegularFileHead(fifoPath, 100).status, ReadStatus::NotRegular);
        EXPECT_EQ(framework::checkRegularFile(fifoPath).status, ReadStatus::NotRegular);
        ASSERT_FALSE(watchdog.unblocked());
    }
    EXPECT_LT(::read(events, buffer, sizeof buffer), 0) << "the FIFO was opened";
    // The watch itself sees an open.
    const int fd = ::open(QFile::encodeName(fifoPath).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_GT(::read(events, buffer, sizeof buffer), 0);
    ::close(events);
}

TEST_F(ReadRegularFileTest, AFileThatMayNotBeReadGivesTheSystemsReason) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads any file";
    }
    const QString locked = write("locked", "cat");
    // Mode 0 leaves the owner no read permission. Both the read and the check must report the
    // EACCES the system gives.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    const framework::FileContents read = framework::readRegularFile(locked, 100);
    EXPECT_EQ(read.status, ReadStatus::Failed);
    EXPECT_EQ(read.error, EACCES);
    const framework::FileCheck check = framework::checkRegularFile(locked);
    EXPECT_EQ(check.status, ReadStatus::Failed);
    EXPECT_EQ(check.error, EACCES);
}
