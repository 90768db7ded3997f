/*
 * Tests the About and check-for-update commands through the app object. Each test starts from
 * AppTest's set-up, turns proxies off, records the links the app would open instead of opening
 * them, and calls Event_Open. Update checks go to a LoopbackServer whose answer each test picks.
 * Results are found as open windows and waited for with waitUntil, because a check ends only after
 * the command has returned.
 */
#include "AppTestSupport.h"

#include "framework/Messages.h"
#include "shell/MenuNames.h"
#include "support/Waits.h"
#include "version/AboutWindow.h"
#include "version/LoopbackServer.h"
#include "version/UpdateCheck.h"
#include "version/UpdateWindows.h"
#include "version/VersionNumber.h"
#include "version/VersionTestSupport.h"

#include <QLabel>
#include <QNetworkProxy>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The update server is on the loopback interface: no proxy stands between.
class AppVersionTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // Every link the app would open is appended here instead, so tests can compare the exact
        // URLs.
        app_->setUrlOpener([this](const QUrl& url) { opened_ << url; });
        app_->Event_Open();
    }

    // Links passed to the opener, in the order they were asked for.
    QList<QUrl> opened_;
};

} // namespace

TEST_F(AppVersionTest, AboutShowsOneBoxWithTheProgramsVersion) {
    // Choosing About twice still leaves a single window.
    app_->menuItemChosen(MenuNames::AppleAbout, 0);
    app_->menuItemChosen(MenuNames::AppleAbout, 0);
    ASSERT_EQ(openWindows<AboutWindow>().size(), 1);
    EXPECT_EQ(openWindows<AboutWindow>().first()->version()->text(),
              QStringLiteral("Version : ") + shortVersion());
    EXPECT_FALSE(app_->AppleAbout_Action());
}

TEST_F(AppVersionTest, EveryCheckEndsInItsOwnWindowAndTheCommandDoesNotWaitForIt) {
    // The server answers with the program's own version, so each check ends in a noUpdateWindow.
    LoopbackServer server({LoopbackServer::Mode::Answer,
                           LoopbackServer::answer(200, shortVersion().toUtf8() + "\r\n")});
    app_->setUpdateServer(server.url());

    // Two checks are started, one by the action and one by the menu; each gets its own request and
    // its own window.
    EXPECT_TRUE(app_->_checkForUpdate_Action());
    app_->menuItemChosen(MenuNames::checkForUpdate, 0);
    EXPECT_TRUE(openWindows<noUpdateWindow>().isEmpty()); // the server has not answered yet
    ASSERT_TRUE(waitUntil([&] { return openWindows<noUpdateWindow>().size() == 2; }));
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(AppVersionTest, GoToWebSiteOpensTheHomePageOfTheServerAsked) {
    // A version number above the program's own, so the check ends in an updateWindow with a
    // go-to-site button.
    LoopbackServer server({LoopbackServer::Mode::Answer, LoopbackServer::answer(200, "99999.0")});
    app_->setUpdateServer(server.url());
    app_->_checkForUpdate_Action();
    ASSERT_TRUE(waitUntil([&] { return openWindows<updateWindow>().size() == 1; }));

    QTest::mouseClick(openWindows<updateWindow>().first()->BevelButton2(), Qt::LeftButton);
    // The expected page is the asked server's URL with its path set to "/".
    QUrl home = server.url();
    home.setPath(QStringLiteral("/"));
    EXPECT_EQ(opened_, QList<QUrl>{home});
}

TEST_F(AppVersionTest, WithoutAnUpdateServerTheCommandSaysSoAndAsksNobody) {
    // An empty URL means no update server: a notice is shown and no UpdateCheck is made.
    app_->setUpdateServer(QUrl());
    framework::ScopedMessageCapture messages;

    EXPECT_TRUE(app_->_checkForUpdate_Action());
    EXPECT_EQ(messages.notices(),
              QStringList{QStringLiteral("No update address is set for this copy of Kestrane, so "
                                         "it cannot check for a newer version.")});
    EXPECT_TRUE(app_->findChildren<UpdateCheck*>().isEmpty());

    // Whatever the command left queued runs before an event posted after it.
    bool passedOn = false;
    // Queued after the command, this runs only once everything the command queued has run, so a
    // late window or second notice would already be there.
    QMetaObject::invokeMethod(
        app_.get(), [&passedOn] { passedOn = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return passedOn; }));
    EXPECT_EQ(messages.notices().size(), 1);
    EXPECT_TRUE(openWindows<noUpdateWindow>().isEmpty());
    EXPECT_TRUE(openWindows<updateWindow>().isEmpty());
}

TEST_F(AppVersionTest, QuittingDuringACheckEndsItAtOnceWithNothingShown) {
    // Silent mode takes the request and never answers, so the check is still running when quit is
    // called.
    LoopbackServer server({LoopbackServer::Mode::Silent, {}});
    app_->setUpdateServer(server.url());
    framework::ScopedMessageCapture messages;
    app_->MenuNew_Action();

    EXPECT_TRUE(app_->_checkForUpdate_Action());
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
    const QList<UpdateCheck*> checks = app_->findChildren<UpdateCheck*>();
    ASSERT_EQ(checks.size(), 1);
    const QPointer<UpdateCheck> check = checks.first();
    ASSERT_TRUE(check->isRunning());
    app_->quit(0);
    // The connection goes now, not when the 30 seconds are up: the check has let go of it
    // before quit returns.
    EXPECT_TRUE(check.isNull() || !check->isRunning());
    ASSERT_TRUE(waitUntil([&] { return server.closedConnections() == 1; }));
    // An outcome would be shown before the check goes: once it has gone, none can come.
    ASSERT_TRUE(waitUntil([&] { return check.isNull(); }));
    EXPECT_TRUE(openWindows<noUpdateWindow>().isEmpty());
    EXPECT_TRUE(openWindows<updateWindow>().isEmpty());
    EXPECT_TRUE(messages.notices().isEmpty());
}
