#include "framework/Messages.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Messages, CaptureRecordsAndRestores) {
    QStringList outer;
    framework::setNoticeHandler([&](const QString& t) { outer << t; });
    {
        framework::ScopedMessageCapture capture;
        framework::notice(QStringLiteral("one"));
        std::thread([] { framework::notice(QStringLiteral("from a thread")); }).join();
        framework::alert(QStringLiteral("modal"));
        framework::beep();
        EXPECT_EQ(capture.notices(),
                  (QStringList{QStringLiteral("one"), QStringLiteral("from a thread")}));
        EXPECT_EQ(capture.alerts(), QStringList{QStringLiteral("modal")});
        EXPECT_EQ(capture.beeps(), 1);
    }
    framework::notice(QStringLiteral("after"));
    EXPECT_EQ(outer, QStringList{QStringLiteral("after")});
    framework::setNoticeHandler(nullptr);
    framework::notice(QStringLiteral("nobody listens"));
    EXPECT_EQ(outer.size(), 1);
}
