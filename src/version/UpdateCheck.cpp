#include "UpdateCheck.h"

#include "VersionNumber.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

namespace {

// The maker's web server, set when the program is built; empty when the build named none.
constexpr const char* kUpdateServer = KESTRANE_UPDATE_SERVER;

constexpr int kHttpOk = 200;

} // namespace

QUrl UpdateCheck::updateServer() {
    return serverFrom(QString::fromLatin1(kUpdateServer));
}

QUrl UpdateCheck::serverFrom(const QString& address) {
    // Over HTTPS only: the reply decides what the program tells the user and which page the
    // browser is sent to.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty()) {
        return QUrl();
    }
    return url;
}

UpdateCheck::UpdateCheck(const QUrl& server, const QString& localVersion, QObject* parent)
    : QObject(parent), server_(server), localVersion_(localVersion) {
    // Qt's default, named here because it matters: redirects are followed, but never from
    // HTTPS to plain HTTP.
    manager_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    deadline_.setSingleShot(true);
    deadline_.setInterval(kTimeout);
    connect(&deadline_, &QTimer::timeout, this, [this] { end(Outcome::CouldNotCheck); });
}

UpdateCheck::~UpdateCheck() {
    dropReply();
}

QUrl UpdateCheck::homePage() const {
    QUrl url = server_.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                QUrl::RemoveUserInfo);
    url.setPath(QStringLiteral("/"));
    return url;
}

QUrl UpdateCheck::versionFile() const {
    QUrl url = homePage();
    url.setPath(QStringLiteral("/version.txt"));
    return url;
}

void UpdateCheck::setTimeouts(std::chrono::milliseconds inactivity,
                              std::chrono::milliseconds overall) {
    inactivity_ = inactivity;
    deadline_.setInterval(overall);
}

void UpdateCheck::start() {
    if (isRunning()) {
        return;
    }
    QNetworkRequest request(versionFile());
    // Peer verification is Qt's default for HTTPS and stays on: no certificate error is ignored.
    request.setTransferTimeout(static_cast<int>(inactivity_.count()));
    reply_ = manager_.get(request);
    connect(reply_, &QNetworkReply::downloadProgress, this, &UpdateCheck::watchSize);
    connect(reply_, &QNetworkReply::finished, this, &UpdateCheck::replyFinished);
    deadline_.start();
}

void UpdateCheck::cancel() {
    dropReply();
}

void UpdateCheck::watchSize(qint64 received, qint64 total) {
    if (received > kMaxReplyBytes || total > kMaxReplyBytes) {
        end(Outcome::CouldNotCheck);
    }
}

void UpdateCheck::replyFinished() {
    QNetworkReply* reply = reply_;
    if (reply == nullptr) {
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != kHttpOk ||
        reply->bytesAvailable() > kMaxReplyBytes) {
        end(Outcome::CouldNotCheck);
        return;
    }
    // A byte-order mark before the number is skipped.
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(reply->readAll());
    const std::optional<VersionNumber> newest = VersionNumber::fromText(text);
    if (!newest) {
        end(Outcome::CouldNotCheck);
        return;
    }
    // A version of our own that is no number counts as 0: any real version is newer.
    const VersionNumber ours = VersionNumber::fromText(localVersion_).value_or(VersionNumber());
    end(ours < *newest ? Outcome::UpdateAvailable : Outcome::NoUpdate);
}

void UpdateCheck::end(Outcome outcome) {
    if (!isRunning()) {
        return;
    }
    dropReply();
    emit finished(outcome);
}

void UpdateCheck::dropReply() {
    deadline_.stop();
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    if (reply == nullptr) {
        return;
    }
    reply->disconnect(this);
    if (reply->isRunning()) {
        reply->abort();
    }
    reply->deleteLater();
}
