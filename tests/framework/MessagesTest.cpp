/*
 * Checks notice, alert, beep and say against installed handlers and ScopedMessageCapture. While a
 * capture lives it takes notices, alerts and beeps, including those from other threads. On
 * destruction it puts back the handlers set before it. Setting a handler to nullptr drops later
 * messages of that kind.
 */
#include "framework/Messages.h"
#include "support/UserMessagePrint.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Messages, CaptureRecordsAndRestores) {
    QStringList outer;
    framework::setNoticeHandler([&](const QString& t) { outer << t; });
    {
        framework::ScopedMessageCapture capture;
        framework::notice(QStringLiteral("one"));
        // The thread is joined before the next call, so its notice lands ahead of the alert.
        std::thread([] { framework::notice(QStringLiteral("from a thread")); }).join();
        framework::alert(QStringLiteral("modal"));
        framework::beep();
        EXPECT_EQ(capture.notices(),
                  (QStringList{QStringLiteral("one"), QStringLiteral("from a thread")}));
        EXPECT_EQ(capture.alerts(), QStringList{QStringLiteral("modal")});
        EXPECT_EQ(capture.beeps(), 1);
    }
    framework::notice(QStringLiteral("after"));
    // Only "after" reaches the outer handler. The captured messages never did, and the capture's
    // end restored the handler.
    EXPECT_EQ(outer, QStringList{QStringLiteral("after")});
    framework::setNoticeHandler(nullptr);
    framework::notice(QStringLiteral("nobody listens"));
    EXPECT_EQ(outer.size(), 1);
}

// An alert may carry an informative text; a plain handler still gets the message.
TEST(Messages, AnAlertsInformativeTextReachesADetailedHandlerOnly) {
    QStringList plain;
    framework::setAlertHandler([&](const QString& t) { plain << t; });
    framework::alert(QStringLiteral("A file error occurred"), QStringLiteral("the reason"));
    EXPECT_EQ(plain, QStringList{QStringLiteral("A file error occurred")});

    QStringList detailed;
    framework::setDetailedAlertHandler(
        [&](const QString& t, const QString& i) { detailed << t + QLatin1Char('|') + i; });
    framework::alert(QStringLiteral("with"), QStringLiteral("reason"));
    framework::alert(QStringLiteral("without"));
    EXPECT_EQ(detailed, (QStringList{QStringLiteral("with|reason"), QStringLiteral("without|")}));
    {
        framework::ScopedMessageCapture capture;
        framework::alert(QStringLiteral("captured"), QStringLiteral("why"));
        framework::alert(QStringLiteral("plain"));
        EXPECT_EQ(capture.alerts(),
                  (QStringList{QStringLiteral("captured"), QStringLiteral("plain")}));
        // alertDetails runs parallel to alerts; an alert with no informative text gives an empty
        // string there.
        EXPECT_EQ(capture.alertDetails(), (QStringList{QStringLiteral("why"), QString()}));
    }
    framework::alert(QStringLiteral("restored"), QStringLiteral("again"));
    // The detailed handler set before the capture is the one restored, not the plain one.
    EXPECT_EQ(detailed.last(), QStringLiteral("restored|again"));
    framework::setAlertHandler(nullptr);
    framework::alert(QStringLiteral("nobody listens"), QStringLiteral("at all"));
    // After setAlertHandler(nullptr) neither handler hears the last alert. plain stays at one, and
    // detailed stays at three (with, without, restored).
    EXPECT_EQ(plain.size(), 1);
    EXPECT_EQ(detailed.size(), 3);
}

// Messages held as values are said in turn, each the way its kind is said; the capture hears
// them in that order.
TEST(Messages, SayGivesEachMessageInTurn) {
    const UserMessages said{UserMessage::notice(QStringLiteral("first")), UserMessage::beep(),
                            UserMessage::alert(QStringLiteral("modal")), UserMessage::beep(),
                            UserMessage::notice(QStringLiteral("last"))};
    framework::ScopedMessageCapture capture;
    framework::say(said);
    // heard keeps the messages as values in the order said, so it equals the list passed in.
    EXPECT_EQ(capture.heard(), said);
    EXPECT_EQ(capture.notices(), (QStringList{QStringLiteral("first"), QStringLiteral("last")}));
    EXPECT_EQ(capture.alerts(), QStringList{QStringLiteral("modal")});
    EXPECT_EQ(capture.beeps(), 2);
    capture.clear();
    EXPECT_TRUE(capture.heard().empty());
    framework::say(UserMessages{});
    EXPECT_TRUE(capture.heard().empty());
}
