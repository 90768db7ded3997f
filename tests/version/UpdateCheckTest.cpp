#include "LoopbackServer.h"
#include "VersionTestSupport.h"

#include "framework/Messages.h"
#include "support/Waits.h"
#include "version/UpdateCheck.h"
#include "version/UpdateWindows.h"

#include <QSignalSpy>

#include <algorithm>
#include <list>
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

// The checks the tests below outwait have time-outs of kShortDeadline at most. One ended by
// kLongerDeadline, started after them, reports after every timer of theirs: longer by more
// than the 5% either way a timer may be moved to fall in with others.
constexpr std::chrono::milliseconds kShortDeadline = 300ms;
constexpr std::chrono::milliseconds kLongerDeadline = 400ms;

// Waits for the outcome of a check started now against a server that never answers, ended by
// kLongerDeadline: by then, whatever a check started earlier had pending has come.
bool outwaitEarlierChecks() {
    Server silent({Server::Mode::Silent, {}});
    UpdateCheck last(silent.url(), kOurVersion);
    last.setTimeouts(std::chrono::milliseconds(hang::kLimit), kLongerDeadline);
    QSignalSpy finished(&last, &UpdateCheck::finished);
    last.start();
    return finished.wait(hang::kLimitMs) && finished.size() == 1 &&
           finished.at(0).at(0).value<Outcome>() == Outcome::CouldNotCheck;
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
        // Reported once, whatever the outcome left queued.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(finished.size(), 1);
        closeEveryWindow();
    }
}

// However a check ends, what else was under way to end it (the other time-out, the rest of the
// reply) reports nothing more.
TEST_F(VersionTest, ACheckReportsOnceWhateverEndsItFirst) {
    struct Case {
        const char* name;
        Server::Script server;
    };
    const Case cases[] = {
        {"answered", {Server::Mode::Answer, Server::answer(200, "3.0\r\n")}},
        {"oversized", {Server::Mode::Answer, Server::unannounced(padded("3.0\n", 64 * kOneKiB))}},
        {"silent", {Server::Mode::Silent, {}}},
    };
    std::list<Server> servers;
    std::list<UpdateCheck> checks;
    std::list<QSignalSpy> reports;
    for (const Case& c : cases) {
        const Server& server = servers.emplace_back(c.server);
        UpdateCheck& check = checks.emplace_back(server.url(), kOurVersion);
        check.setTimeouts(kShortDeadline / 3, kShortDeadline);
        reports.emplace_back(&check, &UpdateCheck::finished);
        check.start();
    }
    ASSERT_TRUE(waitUntil([&] {
        return std::ranges::all_of(reports, [](const QSignalSpy& r) { return !r.isEmpty(); });
    }));

    ASSERT_TRUE(outwaitEarlierChecks());
    auto report = reports.begin();
    for (const Case& c : cases) {
        EXPECT_EQ(report->size(), 1) << c.name;
        ++report;
    }
}

TEST_F(VersionTest, ACancelledCheckDropsItsConnectionAndReportsNothing) {
    Server server({Server::Mode::Silent, {}});
    auto check = std::make_unique<UpdateCheck>(server.url(), kOurVersion);
    check->setTimeouts(kShortDeadline, kShortDeadline);
    QSignalSpy finished(check.get(), &UpdateCheck::finished);
    check->start();
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));

    check->cancel();
    EXPECT_FALSE(check->isRunning());
    ASSERT_TRUE(waitUntil([&] { return server.closedConnections() == 1; }));
    ASSERT_TRUE(outwaitEarlierChecks());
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
