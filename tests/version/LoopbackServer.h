#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <arpa/inet.h>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>

// A small HTTP server on 127.0.0.1, on a port the system picks, that answers every request the
// same scripted way. It runs on the test's own event loop.
class LoopbackServer {
public:
    enum class Mode {
        Answer, // sends the response whole, then closes
        Silent, // reads the request and says nothing
        Drip,   // sends the head, then the body one byte at a time, slowly
    };

    struct Script {
        Mode mode = Mode::Answer;
        QByteArray response;
        std::chrono::milliseconds dripEvery{50};
    };

    // A response with its length announced.
    static QByteArray answer(int status, const QByteArray& body) {
        return "HTTP/1.1 " + QByteArray::number(status) +
               " Status\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
    // A response whose end is the end of the connection.
    static QByteArray unannounced(const QByteArray& body) {
        return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body;
    }

    // An address where nothing listens: connections are refused. Its port stays bound, never
    // listening, for the rest of the run, so that no server of a test program running beside
    // this one can be given it meanwhile.
    static QUrl refusingUrl() {
        static const quint16 port = [] {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof address;
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
                return quint16{0}; // nothing listens on port 0 either
            }
            return static_cast<quint16>(ntohs(address.sin_port));
        }();
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    }

    explicit LoopbackServer(Script script) : script_(std::move(script)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                serve(socket);
            }
        });
    }

    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()));
    }
    // The head of each request received, in order.
    const QStringList& requests() const { return requests_; }
    // Connections the client closed or that ended.
    int closedConnections() const { return closed_; }

private:
    void serve(QTcpSocket* socket) {
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            ++closed_;
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            const bool complete = received->contains("\r\n\r\n");
            received->append(socket->readAll());
            if (complete || !received->contains("\r\n\r\n")) {
                return;
            }
            requests_.append(QString::fromLatin1(received->left(received->indexOf("\r\n\r\n"))));
            respond(socket);
        });
    }

    void respond(QTcpSocket* socket) {
        switch (script_.mode) {
        case Mode::Answer:
            socket->write(script_.response);
            socket->disconnectFromHost();
            return;
        case Mode::Silent:
            return;
        case Mode::Drip: {
            // The head at once, then the body a byte at a time.
            const qsizetype headEnd = script_.response.indexOf("\r\n\r\n") + 4;
            socket->write(script_.response.left(headEnd));
            auto* timer = new QTimer(socket);
            auto next = std::make_shared<qsizetype>(headEnd);
            QObject::connect(timer, &QTimer::timeout, socket, [this, socket, next] {
                if (*next < script_.response.size()) {
                    socket->write(script_.response.mid((*next)++, 1));
                }
            });
            timer->start(script_.dripEvery);
            return;
        }
        }
    }

    Script script_;
    QStringList requests_;
    int closed_ = 0;
    // Last, so that it and its connections go first.
    QTcpServer server_;
};
