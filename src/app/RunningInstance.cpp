#include "RunningInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace {

const QByteArray kRequestHeader = QByteArrayLiteral("Kestrane open 1\n");
const QByteArray kAnswer = QByteArrayLiteral("taken\n");
// More than any launch hands over; a peer that sends more is cut off.
constexpr qsizetype kMaxRequestBytes = 4 << 20;
constexpr qsizetype kMaxFiles = 10000;
// A peer that does not finish its request within this long is cut off.
constexpr int kRequestTimeoutMs = 10000;

// The peer at the other end of a connected local socket runs as this user.
bool peerIsThisUser(qintptr descriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return descriptor >= 0 &&
           ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
}

// A folder that is this user's and closed to everyone else.
bool privateFolder(const QString& folder) {
    struct stat info {};
    return !folder.isEmpty() && ::lstat(QFile::encodeName(folder).constData(), &info) == 0 &&
           S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The display this process shows its windows on, as a file-name part.
QString displayKey() {
    QString platform = QGuiApplication::platformName();
    QByteArray display;
    if (platform == QLatin1String("xcb")) {
        display = qgetenv("DISPLAY");
    } else if (platform.startsWith(QLatin1String("wayland"))) {
        display = qgetenv("WAYLAND_DISPLAY");
    }
    QString key = platform + QLatin1Char('-') + QString::fromLocal8Bit(display);
    for (QChar& c : key) {
        if (!c.isLetterOrNumber() || c.unicode() > 0x7F) {
            c = QLatin1Char('_');
        }
    }
    return key;
}

} // namespace

QByteArray openRequest(const QStringList& files) {
    QByteArray request = kRequestHeader + QByteArray::number(files.size()) + '\n';
    for (const QString& file : files) {
        request += QFile::encodeName(file);
        request += '\0';
    }
    return request;
}

QStringList parseOpenRequest(const QByteArray& request, bool& complete, bool& bad) {
    complete = false;
    bad = false;
    const qsizetype header = std::min(request.size(), kRequestHeader.size());
    if (request.left(header) != kRequestHeader.left(header) || request.size() > kMaxRequestBytes) {
        bad = true;
        return {};
    }
    const qsizetype countEnd = request.indexOf('\n', kRequestHeader.size());
    if (countEnd < 0) {
        // Only digits may follow the header until the count's line ends.
        const QByteArray part = request.mid(kRequestHeader.size());
        bad = part.size() > 5 ||
              !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
        return {};
    }
    bool number = false;
    const QByteArray countText =
        request.mid(kRequestHeader.size(), countEnd - kRequestHeader.size());
    const qsizetype count = countText.toLongLong(&number);
    if (!number || count < 0 || count > kMaxFiles || countText.startsWith('+') ||
        countText.startsWith('-')) {
        bad = true;
        return {};
    }
    QStringList files;
    qsizetype at = countEnd + 1;
    while (files.size() < count) {
        const qsizetype end = request.indexOf('\0', at);
        if (end < 0) {
            return {};
        }
        // A relative name would be taken in the wrong folder.
        const QString file = QFile::decodeName(request.mid(at, end - at));
        if (!QDir::isAbsolutePath(file)) {
            bad = true;
            return {};
        }
        files << file;
        at = end + 1;
    }
    if (at != request.size()) {
        bad = true;
        return {};
    }
    complete = true;
    return files;
}

QString RunningInstance::defaultSocketPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!privateFolder(folder)) {
        return {};
    }
    return QDir(folder).filePath(
        QStringLiteral("kestrane-%1-%2").arg(::geteuid()).arg(displayKey()));
}

RunningInstance::RunningInstance(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &RunningInstance::takeConnection);
}

RunningInstance::~RunningInstance() {
    close();
}

RunningInstance::Start RunningInstance::start(const QStringList& files, int waitMs) {
    // Without a place that is the user's alone, no other program may be trusted to be ours.
    if (socketPath_.isEmpty() || !privateFolder(QFileInfo(socketPath_).absolutePath())) {
        return Start::Alone;
    }
    // Two launches at once: the second looks only once the first has become the instance.
    QLockFile lock(socketPath_ + QStringLiteral(".lock"));
    lock.tryLock(waitMs);
    switch (handOver(files, waitMs)) {
    case HandOver::Taken:
        return Start::HandedOff;
    case HandOver::NotTaken:
        return Start::Alone;
    case HandOver::NoInstance:
        break;
    }
    // What is there is left by an instance that ended without removing it.
    QLocalServer::removeServer(socketPath_);
    if (!server_.listen(socketPath_)) {
        qWarning("Kestrane: later launches cannot hand over their files: %s",
                 qPrintable(server_.errorString()));
        return Start::Alone;
    }
    return Start::Serving;
}

RunningInstance::HandOver RunningInstance::handOver(const QStringList& files, int waitMs) const {
    const QDeadlineTimer deadline(waitMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
        const QLocalSocket::LocalSocketError error = socket.error();
        return error == QLocalSocket::ServerNotFoundError ||
                       error == QLocalSocket::ConnectionRefusedError
                   ? HandOver::NoInstance
                   : HandOver::NotTaken;
    }
    // Only an instance of this user's gets the request.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return HandOver::NotTaken;
    }
    socket.write(openRequest(files));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
            return HandOver::NotTaken;
        }
    }
    QByteArray answer;
    while (answer.size() < kAnswer.size()) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())) &&
            socket.bytesAvailable() == 0) {
            return HandOver::NotTaken;
        }
        answer += socket.read(kAnswer.size() - answer.size());
    }
    return answer == kAnswer ? HandOver::Taken : HandOver::NotTaken;
}

void RunningInstance::serve(std::function<Answer()> answer,
                            std::function<void(const QStringList&)> open) {
    answer_ = std::move(answer);
    open_ = std::move(open);
    const QList<QStringList> waiting = std::exchange(waiting_, {});
    for (const QStringList& files : waiting) {
        deliver(files);
    }
}

void RunningInstance::close() {
    server_.close();
    answer_ = {};
    open_ = {};
    for (const auto& [socket, files] : std::exchange(unanswered_, {})) {
        if (socket) {
            socket->abort();
            socket->deleteLater();
        }
    }
}

void RunningInstance::reconsider() {
    for (const auto& [socket, files] : std::exchange(unanswered_, {})) {
        if (socket && socket->state() == QLocalSocket::ConnectedState) {
            answerRequest(socket, files);
        }
    }
}

void RunningInstance::takeConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A peer that never finishes is not waited for, nor one whose answer waits too long.
        auto* timeout = new QTimer(socket);
        timeout->setObjectName(QStringLiteral("timeout"));
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        timeout->start(kRequestTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        readRequest(socket);
    }
}

void RunningInstance::readRequest(QLocalSocket* socket) {
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    bool complete = false;
    bool bad = false;
    if (socket->property("whole").toBool()) {
        // Nothing more belongs to a whole request.
        socket->abort();
        socket->deleteLater();
        return;
    }
    const QStringList files = parseOpenRequest(request, complete, bad);
    if (bad) {
        // Unanswered, the launch starts on its own.
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (!complete) {
        socket->setProperty("request", request);
        return;
    }
    socket->setProperty("request", QByteArray());
    socket->setProperty("whole", true);
    answerRequest(socket, files);
}

void RunningInstance::answerRequest(QLocalSocket* socket, const QStringList& files) {
    switch (answer_ ? answer_() : Answer::Take) {
    case Answer::Take:
        break;
    case Answer::Refuse:
        // Unanswered, the launch starts on its own.
        socket->abort();
        socket->deleteLater();
        return;
    case Answer::Wait:
        // Refused before the launch gives up: it must never think it was refused when it
        // was taken.
        if (auto* timeout = socket->findChild<QTimer*>(QStringLiteral("timeout"))) {
            if (!socket->property("waits").toBool()) {
                timeout->start(kWaitedAnswerMs);
            }
        }
        socket->setProperty("waits", true);
        unanswered_.append({socket, files});
        return;
    }
    socket->write(kAnswer);
    socket->flush();
    socket->disconnectFromServer();
    // Opened once the answer is out, outside the socket's signal.
    QTimer::singleShot(0, this, [this, files] { deliver(files); });
}

void RunningInstance::deliver(const QStringList& files) {
    if (!open_) {
        waiting_ << files;
        return;
    }
    open_(files);
}
