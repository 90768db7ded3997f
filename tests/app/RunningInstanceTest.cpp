// One running program per user and display: a launch, with files or none, hands them to the
// instance that runs and ends; the socket's folder and the socket are the user's alone; a
// stale socket, a quitting instance and a bad request; and the program itself, launched twice.

#include "app/RunningInstance.h"
#include "ProgramRun.h"
#include "files/DocumentTestSupport.h"
#include "files/PuzzleDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Start = RunningInstance::Start;

// Hang guard for anything waited on here.
constexpr int kPatienceMs = 30000;

// Runs the event loop until done holds; false when the hang guard ran out.
template <typename Done> bool spinUntil(Done done) {
    const QDeadlineTimer deadline(kPatienceMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// A later launch, on a thread of its own while this one serves: how it started, and whether
// it then served itself.
struct Launch {
    Start start;
    bool serving;
};

std::future<Launch> launch(const QString& socket, const QStringList& files) {
    return std::async(std::launch::async, [socket, files] {
        RunningInstance later(socket);
        const Start start = later.start(files, kPatienceMs);
        return Launch{start, later.serving()};
    });
}

// Waits for a launch, serving meanwhile.
std::optional<Launch> finish(std::future<Launch>& pending) {
    if (!spinUntil([&pending] {
            return pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        })) {
        return std::nullopt;
    }
    return pending.get();
}

class RunningInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(runtime_.isValid()); } // made 0700

    QString socket() const { return QDir(runtime_.path()).filePath(QStringLiteral("kestrane-s")); }

    // Serves at the socket, recording what arrives; accepting as given.
    void serve(RunningInstance& instance, bool accepting = true) {
        instance.serve(
            [accepting] {
                return accepting ? RunningInstance::Answer::Take : RunningInstance::Answer::Refuse;
            },
            [this](const QStringList& files) { received_ << files; });
    }

    QTemporaryDir runtime_;
    QList<QStringList> received_;
};

} // namespace

TEST_F(RunningInstanceTest, AnotherLaunchsFilesReachTheRunningInstance) {
    RunningInstance first(socket());
    ASSERT_EQ(first.start({}), Start::Serving);
    serve(first);
    const QStringList files{QStringLiteral("/docs/a.RezI"), QStringLiteral("/docs/b c.RezI"),
                            QStringLiteral("/docs/\u00fcber.zovi")};
    auto pending = launch(socket(), files);
    const std::optional<Launch> later = finish(pending);
    ASSERT_TRUE(later.has_value()) << "the launch still waits";
    EXPECT_EQ(later->start, Start::HandedOff);
    EXPECT_FALSE(later->serving);
    ASSERT_TRUE(spinUntil([this] { return !received_.isEmpty(); }));
    EXPECT_EQ(received_, QList<QStringList>{files}) << "together, in order, as given";

    // A launch without files is handed over too, as a request of none (a new window there),
    // and the first instance goes on taking the requests of later ones.
    auto bare = launch(socket(), {});
    const std::optional<Launch> handed = finish(bare);
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->start, Start::HandedOff);
    EXPECT_FALSE(handed->serving);
    ASSERT_TRUE(spinUntil([this] { return received_.size() == 2; }));
    EXPECT_EQ(received_.last(), QStringList{});
    auto again = launch(socket(), {QStringLiteral("/docs/c.RezI")});
    ASSERT_EQ(finish(again).value().start, Start::HandedOff);
    ASSERT_TRUE(spinUntil([this] { return received_.size() == 3; }));
    EXPECT_EQ(received_.last(), QStringList{QStringLiteral("/docs/c.RezI")});
}

TEST_F(RunningInstanceTest, FilesThatCameBeforeTheInstanceServesWaitForIt) {
    RunningInstance first(socket());
    ASSERT_EQ(first.start({}), Start::Serving);
    auto pending = launch(socket(), {QStringLiteral("/docs/early.RezI")});
    ASSERT_EQ(finish(pending).value().start, Start::HandedOff);
    QCoreApplication::processEvents();
    serve(first);
    EXPECT_EQ(received_, QList<QStringList>{{QStringLiteral("/docs/early.RezI")}});
}

// A quitting instance takes nothing: the launch is not answered and opens its files itself.
TEST_F(RunningInstanceTest, AnInstanceThatTakesNothingLeavesTheLaunchToStartOnItsOwn) {
    RunningInstance first(socket());
    ASSERT_EQ(first.start({}), Start::Serving);
    serve(first, false);
    auto pending = launch(socket(), {QStringLiteral("/docs/a.RezI")});
    const std::optional<Launch> later = finish(pending);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->start, Start::Alone);
    EXPECT_FALSE(later->serving) << "the first still holds the socket";
    QCoreApplication::processEvents();
    EXPECT_TRUE(received_.isEmpty());
}

// What an instance that ended without removing its socket left behind: no one answers there,
// so the launch serves in its place.
TEST_F(RunningInstanceTest, AStaleSocketIsReplaced) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socket());
    ASSERT_LT(path.size(), static_cast<qsizetype>(sizeof address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(socket()));

    RunningInstance first(socket());
    EXPECT_EQ(first.start({QStringLiteral("/docs/a.RezI")}), Start::Serving);
    serve(first);
    auto pending = launch(socket(), {QStringLiteral("/docs/b.RezI")});
    EXPECT_EQ(finish(pending).value().start, Start::HandedOff);
}

// The socket is the user's alone, in a folder that is the user's alone; a folder others may
// enter holds none, and every launch starts on its own.
TEST_F(RunningInstanceTest, TheSocketLivesOnlyInAFolderClosedToOthers) {
    {
        RunningInstance first(socket());
        ASSERT_EQ(first.start({}), Start::Serving);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(socket()).constData(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        EXPECT_EQ(info.st_mode & 077, 0u) << "others may reach it";
    }
    ASSERT_EQ(::chmod(QFile::encodeName(runtime_.path()).constData(), 0755), 0);
    RunningInstance first(socket());
    EXPECT_EQ(first.start({}), Start::Alone);
    RunningInstance second(socket());
    EXPECT_EQ(second.start({QStringLiteral("/docs/a.RezI")}), Start::Alone);
    EXPECT_FALSE(QFileInfo::exists(socket()));
}

// The runtime folder decides where launches meet (tests give each run its own); the name is
// this user's; a folder others may enter is never used.
TEST_F(RunningInstanceTest, TheSocketIsInTheUsersRuntimeFolder) {
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    const QString path = RunningInstance::defaultSocketPath();
    if (before.isNull()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        qputenv("XDG_RUNTIME_DIR", before);
    }
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(runtime_.path()).absolutePath());
    EXPECT_TRUE(
        QFileInfo(path).fileName().startsWith(QStringLiteral("kestrane-%1-").arg(::geteuid())));
}

TEST(OpenRequest, OnlyAWholeRequestOfAbsolutePathsIsTaken) {
    const QByteArray good = openRequest({QStringLiteral("/a b"), QStringLiteral("/\u00e9")});
    struct Case {
        const char* what;
        QByteArray bytes;
        bool complete;
        bool bad;
    };
    const Case cases[] = {
        {"whole", good, true, false},
        {"cut before the last path ends", good.chopped(1), false, false},
        {"cut in the header", good.left(5), false, false},
        {"no files", openRequest({}), true, false},
        {"something else", QByteArray("GET / HTTP/1.0\r\n\r\n"), false, true},
        {"a relative path", openRequest({QStringLiteral("a.RezI")}), false, true},
        {"more than it counts", good + QByteArray("/c", 3), false, true},
        {"a count beyond any launch", QByteArray("Kestrane open 1\n99999999\n"), false, true},
        {"a count that is no number", QByteArray("Kestrane open 1\n-1\n"), false, true},
        {"a count that never ends", QByteArray("Kestrane open 1\n123456"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool complete = false;
        bool bad = false;
        const QStringList files = parseOpenRequest(c.bytes, complete, bad);
        EXPECT_EQ(complete, c.complete);
        EXPECT_EQ(bad, c.bad);
        if (c.complete && !c.bad && c.bytes == good) {
            EXPECT_EQ(files, (QStringList{QStringLiteral("/a b"), QStringLiteral("/\u00e9")}));
        }
    }
}

// A peer that sends no request is cut off; the instance goes on serving.
TEST_F(RunningInstanceTest, ABadRequestIsCutOffAndServingGoesOn) {
    RunningInstance first(socket());
    ASSERT_EQ(first.start({}), Start::Serving);
    serve(first);
    auto bad = std::async(std::launch::async, [path = socket()] {
        QLocalSocket peer;
        peer.connectToServer(path);
        if (!peer.waitForConnected(kPatienceMs)) {
            return QByteArray("not connected");
        }
        peer.write("GET / HTTP/1.0\r\n\r\n");
        peer.waitForBytesWritten(kPatienceMs);
        // Cut off without an answer.
        QByteArray answer;
        while (peer.state() == QLocalSocket::ConnectedState && peer.waitForReadyRead(kPatienceMs)) {
            answer += peer.readAll();
        }
        return answer + peer.readAll();
    });
    ASSERT_TRUE(spinUntil(
        [&bad] { return bad.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(bad.get(), QByteArray());
    auto pending = launch(socket(), {QStringLiteral("/docs/a.RezI")});
    EXPECT_EQ(finish(pending).value().start, Start::HandedOff);
    ASSERT_TRUE(spinUntil([this] { return !received_.isEmpty(); }));
}

// The program launched twice with a file: the second launch hands it to the first and ends;
// the first reads it.
TEST(RunningProgram, ASecondLaunchWithAFileHandsItToTheFirstAndEnds) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QString doc = QDir(config.path()).filePath(QStringLiteral("doc.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(docs::sampleDocument(), doc).saved);
    const QString runtime = ProgramRun::runtimeFolder(config.path());

    ProgramRun first(config.path());
    ASSERT_TRUE(first.started());
    // Serving once its socket is there.
    const QDeadlineTimer deadline(kPatienceMs);
    const auto socketThere = [&runtime] {
        for (const QFileInfo& entry : QDir(runtime).entryInfoList(QDir::System)) {
            struct stat info {};
            if (::stat(QFile::encodeName(entry.filePath()).constData(), &info) == 0 &&
                S_ISSOCK(info.st_mode)) {
                return true;
            }
        }
        return false;
    };
    while (!socketThere() && !deadline.hasExpired()) {
        QThread::msleep(10);
    }
    ASSERT_TRUE(socketThere()) << first.errors().toStdString();

    const FileReadWatch readByFirst(doc);
    ProgramRun second(config.path(), {}, {doc});
    ASSERT_TRUE(second.started());
    EXPECT_TRUE(second.endsCleanly(kPatienceMs)) << "the second launch still runs";
    EXPECT_TRUE(readByFirst.wait(kPatienceMs)) << "the first never read the file";
    EXPECT_EQ(first.process().state(), QProcess::Running);

    first.send(SIGTERM);
    EXPECT_TRUE(first.endsCleanly(kPatienceMs));
}
