#pragma once

#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalSocket;

// One running program per user and display: a launch hands its files (or, given none, its
// wish for a new window) to the instance already running and ends, so a file opened twice
// from the desktop meets the window that shows it and two programs never write over each
// other's preferences; a launch with no instance running starts as usual and takes the
// requests of later launches. They meet at a local socket in the user's runtime folder, which must
// be the user's own and closed to everyone else (mode 0700); the socket is the user's alone, and a
// peer of another user is refused at either end.
class RunningInstance : public QObject {
public:
    // What a whole request gets from the running instance.
    enum class Answer {
        Take,   // taken: the launch ends
        Refuse, // not taken: the launch starts on its own
        Wait,   // asked again at reconsider(), while the launch still waits for its answer
    };
    enum class Start {
        HandedOff, // a running instance took the files: this launch ends
        Serving,   // no instance ran: this one takes the files of later launches
        Alone,     // an instance runs but took nothing (no answer), or there is no private
                   // place for the socket: this one starts on its own
    };

    // The socket for this user and this display (the platform and its display name), in the
    // runtime folder (XDG_RUNTIME_DIR); empty when that folder is not the user's alone.
    static QString defaultSocketPath();

    explicit RunningInstance(QString socketPath, QObject* parent = nullptr);
    ~RunningInstance() override;
    RunningInstance(const RunningInstance&) = delete;
    RunningInstance& operator=(const RunningInstance&) = delete;

    // Hands the files (absolute paths; none asks for a new window) to the running instance,
    // else becomes the one that runs. A running instance is waited for at most waitMs (a hang
    // guard) before this launch starts on its own.
    Start start(const QStringList& files, int waitMs = kDefaultWaitMs);

    // Where the files of later launches go, each launch's together (none from a launch given
    // no file); answer says what a whole request gets (a launch that is not taken starts on its
    // own). Files that came before this is called wait for it.
    void serve(std::function<Answer()> answer, std::function<void(const QStringList&)> open);
    // Asks again about the requests whose answer waits. One that is not answered within
    // kWaitedAnswerMs of its coming is refused, well before its launch stops waiting (a
    // launch waits kDefaultWaitMs in all).
    void reconsider();
    // Stops taking files; later launches start on their own.
    void close();
    bool serving() const { return server_.isListening(); }

    static constexpr int kDefaultWaitMs = 10000;
    static constexpr int kWaitedAnswerMs = 7000;

private:
    enum class HandOver { Taken, NoInstance, NotTaken };

    HandOver handOver(const QStringList& files, int waitMs) const;
    void takeConnection();
    void readRequest(QLocalSocket* socket);
    // Answers a whole request as answer_ says, now or (Wait) later.
    void answerRequest(QLocalSocket* socket, const QStringList& files);
    void deliver(const QStringList& files);

    QString socketPath_;
    QLocalServer server_;
    std::function<Answer()> answer_;
    std::function<void(const QStringList&)> open_;
    QList<QStringList> waiting_;
    // Whole requests whose answer waits, with their files.
    QList<QPair<QPointer<QLocalSocket>, QStringList>> unanswered_;
};

// The request a launch sends: its files, each path's bytes as the file system has them; none
// for a launch given no file.
QByteArray openRequest(const QStringList& files);
// The files of a whole request; none while it is incomplete. complete tells which; a request
// that cannot be one sets bad.
QStringList parseOpenRequest(const QByteArray& request, bool& complete, bool& bad);
