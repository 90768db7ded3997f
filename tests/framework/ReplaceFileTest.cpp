// The one writer of every saved file: links followed, a filler given the new file's path,
// failures that leave the old file, and what killed replacements leave behind.

#include "framework/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using framework::ReplaceStep;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The names in a folder, hidden ones and links included.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Two folders, "a" and "b", in a fresh one.
class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("a")));
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("b")));
    }
    QString path(const QString& relative) const { return QDir(root_.path()).filePath(relative); }
    void link(const QString& target, const QString& name) const {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(path(name)).constData()),
                  0);
    }

    QTemporaryDir root_;
};

} // namespace

// A save through a link replaces the file the link names, made when it is not there yet; the
// link stays a link. A loop of links is refused with nothing made.
TEST_F(ReplaceFileTest, ALinkIsFollowedToTheFileItNamesAndStays) {
    struct Case {
        const char* name;
        std::function<void()> make; // makes a/doc
        const char* holder;         // the file that gets the new bytes; none: refused
        QStringList namesInA;       // what a holds afterwards
    };
    const std::vector<Case> cases = {
        {"a link to a file in another folder",
         [&] {
             put(path("b/real"), "old");
             link(path("b/real"), "a/doc");
         },
         "b/real",
         {"doc"}},
        {"relative links, one to the next",
         [&] {
             put(path("b/real"), "old");
             link("step", "a/doc");
             link("../b/real", "a/step");
         },
         "b/real",
         {"doc", "step"}},
        {"a link to a file not made yet", [&] { link("../b/later", "a/doc"); }, "b/later", {"doc"}},
        {"a loop of links",
         [&] {
             link("other", "a/doc");
             link("doc", "a/other");
         },
         nullptr,
         {"doc", "other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path("a")).removeRecursively();
        QDir(path("b")).removeRecursively();
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("a")));
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("b")));
        c.make();

        const framework::Replacement replaced = framework::replaceFile(path("a/doc"), "new");
        EXPECT_TRUE(QFileInfo(path("a/doc")).isSymLink());
        EXPECT_EQ(entries(path("a")), c.namesInA);
        if (c.holder == nullptr) {
            EXPECT_EQ(replaced.step, ReplaceStep::Target);
            EXPECT_EQ(replaced.error, ELOOP);
            EXPECT_EQ(entries(path("b")), QStringList());
            continue;
        }
        EXPECT_TRUE(replaced.done()) << replaced.error;
        EXPECT_EQ(bytesOf(path(c.holder)), QByteArray("new"));
        EXPECT_EQ(QFileInfo(replaced.file).canonicalFilePath(),
                  QFileInfo(path(c.holder)).canonicalFilePath());
        EXPECT_EQ(entries(path("b")).size(), 1);
    }
}

// A filler writes the new file by its path (as a database engine does): while it writes, the
// file is beside the old one and the owner's alone; once in place it has the old file's mode.
// A filler that fails, by its answer or by throwing, leaves the old file and nothing beside it.
TEST_F(ReplaceFileTest, AFillerWritesTheNewFileByItsPath) {
    const QString doc = path("a/doc");
    put(doc, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(doc).constData(), 0644), 0);
    QString seen;
    mode_t modeWhileWritten = 0;
    const framework::Replacement replaced =
        framework::replaceFile(doc, [&](const QString& newFile) {
            seen = newFile;
            modeWhileWritten = modeOf(newFile);
            put(newFile, "new");
            return 0;
        });
    ASSERT_TRUE(replaced.done()) << replaced.error;
    EXPECT_EQ(QFileInfo(seen).absolutePath(), QFileInfo(doc).absolutePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.doc\\.[0-9a-f]{8}\\.tmp$"))
                    .match(QFileInfo(seen).fileName())
                    .hasMatch())
        << seen.toStdString();
    EXPECT_EQ(modeWhileWritten & 077, 0u) << "others could read it while it was written";
    EXPECT_EQ(bytesOf(doc), QByteArray("new"));
    EXPECT_EQ(modeOf(doc), 0644u);
    EXPECT_EQ(entries(path("a")), QStringList{"doc"});

    struct Case {
        const char* name;
        framework::FileFiller fill;
        bool throws;
    };
    const std::vector<Case> cases = {
        {"the filler answers why not",
         [](const QString& newFile) {
             put(newFile, "part");
             return ENOSPC;
         },
         false},
        {"the filler throws, its journal beside the new file",
         [](const QString& newFile) -> int {
             put(newFile, "part");
             put(newFile + "-journal", "journal");
             throw std::runtime_error("engine failed");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.throws) {
            EXPECT_THROW(framework::replaceFile(doc, c.fill), std::runtime_error);
        } else {
            const framework::Replacement failed = framework::replaceFile(doc, c.fill);
            EXPECT_EQ(failed.step, ReplaceStep::Contents);
            EXPECT_EQ(failed.error, ENOSPC);
        }
        EXPECT_EQ(bytesOf(doc), QByteArray("new"));
        EXPECT_EQ(entries(path("a")), QStringList{"doc"});
    }
}

// A replacement killed part way leaves its new file; the next replacement of the same file
// removes it. The new file of a replacement under way (locked) and those of other files stay.
TEST_F(ReplaceFileTest, ALaterReplacementRemovesWhatKilledOnesLeft) {
    const QString doc = path("a/doc");
    put(doc, "old");
    const pid_t child = ::fork();
    if (child == 0) {
        framework::FileSystemCalls killed;
        killed.write = [](int, const void*, std::size_t) -> ssize_t {
            ::raise(SIGKILL);
            return -1;
        };
        const framework::ScopedFileSystemCalls device(killed);
        framework::replaceFile(doc, "never");
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QStringList left = entries(path("a"));
    left.removeAll(QStringLiteral("doc"));
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();

    const QString busy = path("a/.doc.fedcba98.tmp");
    put(busy, "busy");
    const int lock = ::open(QFile::encodeName(busy).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    put(path("a/.other.0123abcd.tmp"), "another file's");

    ASSERT_TRUE(framework::replaceFile(doc, "new").done());
    EXPECT_EQ(bytesOf(doc), QByteArray("new"));
    EXPECT_EQ(entries(path("a")), (QStringList{".doc.fedcba98.tmp", ".other.0123abcd.tmp", "doc"}));
    ::close(lock);
}

// Any name the folder takes can be replaced: the new file's name (with room for a journal's
// suffix) carries as much of the name as fits, whole characters only, and the next replacement
// still knows a killed one's leftover for its own.
TEST_F(ReplaceFileTest, TheLongestNamesAreReplacedWithTheNewFileNameCutToFit) {
    const QStringList names{
        QString(255, u'n'),
        QString(85, u'\u4E2D'),                                               // three bytes each
        QString(254, u'n'),                                                   // cut inside a name
        QStringLiteral("abc") + QString::fromUtf8("\U0001D538").repeated(63), // four bytes each
        QStringLiteral("short"),
    };
    for (const QString& name : names) {
        const QByteArray bytes = QFile::encodeName(name);
        SCOPED_TRACE(std::to_string(bytes.size()) + " bytes: " + name.left(4).toStdString());
        ASSERT_LE(bytes.size(), 255);
        const QString doc = path("a/") + name;
        put(doc, "old");
        QString seen;
        const framework::Replacement replaced =
            framework::replaceFile(doc, [&](const QString& newFile) {
                seen = QFileInfo(newFile).fileName();
                put(newFile, "new");
                return 0;
            });
        ASSERT_TRUE(replaced.done()) << replaced.error;
        EXPECT_EQ(bytesOf(doc), QByteArray("new"));
        const QByteArray seenBytes = QFile::encodeName(seen);
        EXPECT_LE(seenBytes.size() + qsizetype{8}, 255) << "no room for a journal beside it";
        EXPECT_EQ(QString::fromUtf8(seenBytes).toUtf8(), seenBytes) << "a character cut in two";
        const QRegularExpression pattern(QStringLiteral("^\\.(.*)\\.[0-9a-f]{8}\\.tmp$"));
        const QRegularExpressionMatch match = pattern.match(seen);
        ASSERT_TRUE(match.hasMatch()) << seen.toStdString();
        const QString stem = match.captured(1);
        EXPECT_TRUE(name.startsWith(stem));
        if (bytes.size() <= 255 - 22) {
            EXPECT_EQ(stem, name);
        } else {
            EXPECT_GT(QFile::encodeName(stem).size(), 255 - 22 - 4) << "cut more than needed";
        }

        // A leftover of the same name, unlocked, goes with the next replacement.
        put(path("a/") + seen, "left");
        EXPECT_TRUE(framework::replaceFile(doc, "newer").done());
        EXPECT_EQ(entries(path("a")), QStringList{name});
        QFile::remove(doc);
    }
}

// What the old file keeps beside it is taken in and removed, and the removals synced, before
// the new file takes the name; a step there that fails stops the replacement with the old file
// and what is beside it as they were, and no new file.
TEST_F(ReplaceFileTest, WhatIsBesideTheOldFileGoesBeforeTheRename) {
    const QString doc = path("a/doc");
    const QStringList suffixes{"-log", "-index"};
    std::vector<std::string> steps;
    const auto record = [&steps](const std::string& step) { steps.push_back(step); };
    framework::FileSystemCalls calls;
    calls.rename = [&](const char* from, const char* to) {
        record("rename");
        return ::rename(from, to);
    };
    calls.unlink = [&](const char* name) {
        record("remove " + QFileInfo(QFile::decodeName(name)).fileName().toStdString());
        return ::unlink(name);
    };
    calls.syncFolder = [&](int fd) {
        record("sync folder");
        return ::fsync(fd);
    };
    struct Case {
        const char* name;
        bool oldFile;
        QStringList beside;             // what is there before
        int takeInAnswer;               // what takeIn answers
        std::function<void()> failing;  // makes one call fail
        std::vector<std::string> steps; // the calls, in order
        ReplaceStep step;
    };
    const std::vector<Case> cases = {
        {"a log and its index",
         true,
         {"-log", "-index"},
         0,
         {},
         {"take in", "remove doc-log", "remove doc-index", "sync folder", "rename", "sync folder"},
         ReplaceStep::Done},
        {"nothing beside", true, {}, 0, {}, {"rename", "sync folder"}, ReplaceStep::Done},
        {"logs of no file: nothing to take in",
         false,
         {"-log"},
         0,
         {},
         {"remove doc-log", "sync folder", "rename", "sync folder"},
         ReplaceStep::Done},
        {"the log cannot be taken in", true, {"-log"}, EIO, {}, {"take in"}, ReplaceStep::Beside},
        {"a log cannot be removed",
         true,
         {"-log", "-index"},
         0,
         [&] {
             calls.unlink = [&](const char* name) {
                 record("remove " + QFileInfo(QFile::decodeName(name)).fileName().toStdString());
                 errno = EACCES;
                 return -1;
             };
         },
         {"take in", "remove doc-log"},
         ReplaceStep::Beside},
        {"the removals cannot be synced",
         true,
         {"-log"},
         0,
         [&] {
             calls.syncFolder = [&](int) {
                 record("sync folder");
                 errno = EIO;
                 return -1;
             };
         },
         {"take in", "remove doc-log", "sync folder"},
         ReplaceStep::Beside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path("a")).removeRecursively();
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("a")));
        QStringList before;
        if (c.oldFile) {
            put(doc, "old");
            before << "doc";
        }
        for (const QString& suffix : c.beside) {
            put(doc + suffix, suffix.toUtf8());
            before << "doc" + suffix;
        }
        before.sort();
        steps.clear();
        const framework::FileSystemCalls kept = calls;
        if (c.failing) {
            c.failing();
        }
        framework::Replacement replaced;
        {
            const framework::ScopedFileSystemCalls hooks(calls);
            replaced =
                framework::replaceFile(doc,
                                       [](const QString& newFile) {
                                           put(newFile, "new");
                                           return 0;
                                       },
                                       {suffixes, [&](const QString& oldFile) {
                                            record("take in");
                                            EXPECT_EQ(oldFile, QFileInfo(doc).absoluteFilePath());
                                            EXPECT_EQ(bytesOf(oldFile), QByteArray("old"));
                                            return c.takeInAnswer;
                                        }});
        }
        calls = kept;
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(replaced.step, c.step);
        if (c.step == ReplaceStep::Done) {
            EXPECT_EQ(bytesOf(doc), QByteArray("new"));
            EXPECT_EQ(entries(path("a")), QStringList{"doc"});
            continue;
        }
        EXPECT_NE(replaced.error, 0);
        EXPECT_EQ(bytesOf(doc), QByteArray("old"));
        QStringList left = entries(path("a"));
        if (c.step == ReplaceStep::Beside && c.failing && steps.back() == "sync folder") {
            before.removeAll("doc-log"); // removed, not synced
        }
        EXPECT_EQ(left, before) << "no new file, the rest as it was";
    }

    // A takeIn that throws leaves no new file either.
    put(doc, "old");
    put(doc + "-log", "log");
    EXPECT_THROW(framework::replaceFile(
                     doc,
                     [](const QString& newFile) {
                         put(newFile, "new");
                         return 0;
                     },
                     {suffixes, [](const QString&) -> int { throw std::runtime_error("engine"); }}),
                 std::runtime_error);
    EXPECT_EQ(entries(path("a")), (QStringList{"doc", "doc-log"}));
}
