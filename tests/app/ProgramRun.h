#pragma once

#include "support/HangGuard.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <functional>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

// The program itself, started as a child with its preferences in the given folder, on the
// offscreen platform, its error output kept for the test. Its runtime folder, where launches
// meet the running instance, is "runtime" in the same folder (unless extra names another):
// runs of other tests never meet.
class ProgramRun {
public:
    // childSetup, when given, runs in the child just before the program is loaded
    // (async-signal-safe calls only, such as setrlimit).
    // program: the program to run (another build of it, such as one with probes); extra: more
    // of its environment.
    explicit ProgramRun(const QString& configFolder, std::function<void()> childSetup = {},
                        const QStringList& arguments = {},
                        const QString& program = QStringLiteral(KESTRANE_BINARY),
                        const QProcessEnvironment& extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder(configFolder));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(extra);
        process_.setProcessEnvironment(env);
        process_.setReadChannel(QProcess::StandardError);
        if (childSetup) {
            process_.setChildProcessModifier(std::move(childSetup));
        }
        process_.start(program, arguments);
        started_ = process_.waitForStarted(hang::kLimitMs);
    }
    ~ProgramRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(hang::kLimitMs);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The runtime folder of runs with this preferences folder, made private to this user.
    static QString runtimeFolder(const QString& configFolder) {
        const QString folder = configFolder + QStringLiteral("/runtime");
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        return folder;
    }

    bool started() const { return started_; }
    QProcess& process() { return process_; }

    // True once the program has its handler for the signal in place.
    bool catches(int signo) const {
        QFile status(QStringLiteral("/proc/%1/status").arg(process_.processId()));
        if (!status.open(QIODevice::ReadOnly)) {
            return false;
        }
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("SigCgt:")) {
                bool ok = false;
                const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
                return ok && (mask & (1ULL << (signo - 1))) != 0;
            }
        }
        return false;
    }

    bool waitUntilCatching(int signo, int timeoutMs) const {
        const QDeadlineTimer deadline(timeoutMs);
        while (!catches(signo)) {
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) {
                return false;
            }
            QThread::usleep(200);
        }
        return true;
    }

    // Waits until the error output holds the text.
    bool waitForError(const QByteArray& text, int timeoutMs) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!errors().contains(text)) {
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) {
                return errors().contains(text);
            }
            process_.waitForReadyRead(100);
        }
        return true;
    }

    // A line on the program's input.
    void tell(const QByteArray& line) {
        process_.write(line + '\n');
        process_.waitForBytesWritten(hang::kLimitMs);
    }

    void send(int signo) { ::kill(static_cast<pid_t>(process_.processId()), signo); }

    // Waits for the end and answers whether it was a normal exit with code 0.
    bool endsCleanly(int timeoutMs) {
        if (!process_.waitForFinished(timeoutMs)) {
            return false;
        }
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

    QByteArray errors() {
        errors_ += process_.readAllStandardError();
        return errors_;
    }

private:
    QProcess process_;
    QByteArray errors_;
    bool started_ = false;
};

// Notices when a file that someone opened for reading is closed again.
class FileReadWatch {
public:
    explicit FileReadWatch(const QString& path) {
        fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (fd_ >= 0) {
            ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_CLOSE_NOWRITE);
        }
    }
    ~FileReadWatch() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileReadWatch(const FileReadWatch&) = delete;
    FileReadWatch& operator=(const FileReadWatch&) = delete;

    bool wait(int timeoutMs) const {
        pollfd p{fd_, POLLIN, 0};
        return fd_ >= 0 && ::poll(&p, 1, timeoutMs) == 1;
    }

private:
    int fd_ = -1;
};
