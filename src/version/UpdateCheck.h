#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QNetworkReply;

// One check for a newer version: a GET of "/version.txt" on the update server, whose reply
// must be a version number, compared with the program's own. The request runs while the event
// loop goes on; the outcome comes once, by `finished`, unless the check is cancelled first.
// Main thread only.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        UpdateAvailable, // the server names a newer version
        NoUpdate,        // the same version or an older one
        CouldNotCheck,   // no answer, a time-out, or an answer that is no version number
    };
    Q_ENUM(Outcome)

    static constexpr std::chrono::milliseconds kTimeout{30000};
    // A larger reply is no version text.
    static constexpr qint64 kMaxReplyBytes = 1024;

    // The maker's server, over HTTPS. Fixed when the program is built: nothing a user or
    // another program sets can send the check elsewhere. Empty when the build set none.
    static QUrl updateServer();
    // An update server's address as a URL: empty unless it is an HTTPS address with a host.
    static QUrl serverFrom(const QString& address);

    // A check against `server` (scheme, host and port; its path is ignored) for a program
    // whose version is `localVersion`.
    UpdateCheck(const QUrl& server, const QString& localVersion, QObject* parent = nullptr);
    ~UpdateCheck() override;
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    // The root page of the same server: where a newer version is found.
    QUrl homePage() const;
    QUrl versionFile() const;

    // The longest wait with nothing received, and the longest check in all; both kTimeout
    // unless set before start().
    void setTimeouts(std::chrono::milliseconds inactivity, std::chrono::milliseconds overall);

    // Sends the request. Once per check.
    void start();
    // Ends a running check at once, with no outcome.
    void cancel();
    bool isRunning() const { return !reply_.isNull(); }

signals:
    void finished(UpdateCheck::Outcome outcome);

private:
    void replyFinished();
    void watchSize(qint64 received, qint64 total);
    // Drops the request and reports the outcome.
    void end(Outcome outcome);
    void dropReply();

    QUrl server_;
    QString localVersion_;
    std::chrono::milliseconds inactivity_ = kTimeout;
    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
    QTimer deadline_;
};
