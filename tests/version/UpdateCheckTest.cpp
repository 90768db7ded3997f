#include "LoopbackServer.h"
#include "VersionTestSupport.h"

#include "framework/Messages.h"
#include "support/Waits.h"
#include "version/UpdateCheck.h"
#include "version/UpdateWindows.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace std::chrono_literals;
using Outcome = UpdateCheck::Outcome;
using Server = LoopbackServer;

namespace {

const QString kOurVersion = QStringLiteral("2.1");
// The largest reply taken for a version text.
constexpr qsizetype kOneKiB = 1024;

// What the user is left with after a check.
enum class Shown { UpdateWindow, NoUpdateWindow, Notice };

// A version text padded with blanks to `size` bytes.
QByteArray padded(const QByteArray& text, qsizetype size) {
    return text + QByteArray(size - text.size(), ' ');
}

} // namespace

TEST_F(VersionTest, EachServerAnswerEndsInItsWindowOrTheNotice) {
    struct Case {
        const char* name;
        std::optional<Server::Script> server; // none: nothing listens
        std::chrono::milliseconds inactivity;
        std::chrono::milliseconds overall;
        Shown shown;
    };
    const auto plenty = std::chrono::milliseconds(hang::kLimit); // only a hang reaches it
    const auto never = 600000ms;                                 // longer than the test waits
    const Case cases[] = {
        {"newer", Server::Script{Server::Mode::Answer, Server::answer(200, "2.1.3\r\n")}, plenty,
         plenty, Shown::UpdateWindow},
        {"the same, written longer",
         Server::Script{Server::Mode::Answer, Server::answer(200, "2.1.0")}, plenty, plenty,
         Shown::NoUpdateWindow},
        // 1.9.9 without its dots is a larger number than 2.1 without its dots.
        {"older", Server::Script{Server::Mode::Answer, Server::answer(200, "1.9.9\n")}, plenty,
         plenty, Shown::NoUpdateWindow},
        {"404 with a number for a body",
         Server::Script{Server::Mode::Answer, Server::answer(404, "9.9")}, plenty, plenty,
         Shown::Notice},
        {"a success other than 200",
         Server::Script{Server::Mode::Answer, Server::answer(203, "9.9")}, plenty, plenty,
         Shown::Notice},
        {"empty", Server::Script{Server::Mode::Answer, Server::answer(200, "")}, plenty, plenty,
         Shown::Notice},
        {"a page, not a number",
         Server::Script{Server::Mode::Answer, Server::answer(200, "<html>3.0</html>")}, plenty,
         plenty, Shown::Notice},
        {"silent: the inactivity time-out ends it", Server::Script{Server::Mode::Silent, {}}, 300ms,
         never, Shown::Notice},
        {"dripping: the overall deadline ends it",
         Server::Script{Server::Mode::Drip, Server::answer(200, padded("3.0", 1000)), 30ms}, never,
         600ms, Shown::Notice},
        {"just small enough",
         Server::Script{Server::Mode::Answer, Server::answer(200, padded("3.0\n", kOneKiB))},
         plenty, plenty, Shown::UpdateWindow},
        {"oversized, its length announced",
         Server::Script{Server::Mode::Answer, Server::answer(200, padded("3.0\n", kOneKiB + 1))},
         plenty, plenty, Shown::Notice},
        {"oversized, its length not announced",
         Server::Script{Server::Mode::Answer, Server::unannounced(padded("3.0\n", 64 * kOneKiB))},
         plenty, plenty, Shown::Notice},
        {"connection refused", std::nullopt, plenty, plenty, Shown::Notice},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Server> server;
        if (c.server) {
            server.emplace(*c.server);
        }
        const QUrl address = server ? server->url() : Server::refusingUrl();
        UpdateCheck check(address, kOurVersion);
        check.setTimeouts(c.inactivity, c.overall);
        QSignalSpy finished(&check, &UpdateCheck::finished);
        framework::ScopedMessageCapture messages;

        check.start();
        EXPECT_TRUE(check.isRunning());
        if (!finished.wait(hang::kLimitMs)) {
            ADD_FAILURE() << "no outcome";
            continue;
        }
        EXPECT_FALSE(check.isRunning());
        const auto outcome = finished.at(0).at(0).value<Outcome>();
        showUpdateCheckOutcome(outcome, check.homePage(), [](const QUrl&) {});

        EXPECT_EQ(openWindows<updateWindow>().size(), c.shown == Shown::UpdateWindow ? 1 : 0);
        EXPECT_EQ(openWindows<noUpdateWindow>().size(), c.shown == Shown::NoUpdateWindow ? 1 : 0);
        EXPECT_EQ(messages.notices(), c.shown == Shown::Notice
                                          ? QStringList{QString::fromUtf8(kCouldNotCheckNotice)}
                                          : QStringList{});
        if (server) {
            EXPECT_EQ(server->requests().size(), 1);
            EXPECT_TRUE(server->requests().value(0).startsWith(
                QStringLiteral("GET /version.txt HTTP/1.1\r\n")))
                << server->requests().value(0).toStdString();
        }
        // Reported once only.
        QTest::qWait(50);
        EXPECT_EQ(finished.size(), 1);
        closeEveryWindow();
    }
}

TEST_F(VersionTest, ACancelledCheckDropsItsConnectionAndReportsNothing) {
    Server server({Server::Mode::Silent, {}});
    auto check = std::make_unique<UpdateCheck>(server.url(), kOurVersion);
    QSignalSpy finished(check.get(), &UpdateCheck::finished);
    check->start();
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));

    check->cancel();
    EXPECT_FALSE(check->isRunning());
    ASSERT_TRUE(waitUntil([&] { return server.closedConnections() == 1; }));
    QTest::qWait(50);
    EXPECT_TRUE(finished.isEmpty());

    // Going away while waiting does the same.
    check = std::make_unique<UpdateCheck>(server.url(), kOurVersion);
    check->start();
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    check.reset();
    ASSERT_TRUE(waitUntil([&] { return server.closedConnections() == 2; }));
}

TEST_F(VersionTest, TheUpdateServerIsAnHttpsAddressOrNone) {
    struct Case {
        const char* address;
        const char* host; // empty: no server
    };
    const Case cases[] = {
        {"", ""},
        {"http://updates.example.org", ""},
        {"ftp://updates.example.org", ""},
        {"https://", ""},
        {"updates.example.org", ""},
        {"https://updates.example.org", "updates.example.org"},
        {"https://updates.example.org:8443/", "updates.example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const QUrl server = UpdateCheck::serverFrom(QString::fromLatin1(c.address));
        EXPECT_EQ(server.host(), QString::fromLatin1(c.host));
        EXPECT_EQ(server.isEmpty(), QString::fromLatin1(c.host).isEmpty());
    }

    // What the check asks and where the browser goes stay on that server, over HTTPS.
    UpdateCheck check(UpdateCheck::serverFrom(QStringLiteral("https://updates.example.org:8443")),
                      kOurVersion);
    EXPECT_EQ(check.versionFile(),
              QUrl(QStringLiteral("https://updates.example.org:8443/version.txt")));
    EXPECT_EQ(check.homePage(), QUrl(QStringLiteral("https://updates.example.org:8443/")));
}
