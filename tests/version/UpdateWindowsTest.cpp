/*
 * Checks the two windows that showUpdateCheckOutcome opens for a check's outcome: their fixed,
 * title-only frames, the label and button geometry, and what each button does. The helpers below
 * hold the layout every such window shares, so each test only names the texts and rectangles that
 * differ. Windows are closed with deleteLater, so each test flushes deferred deletions before
 * asking a QPointer whether its window is gone.
 */
#include "VersionTestSupport.h"

#include "shell/Menu.h"
#include "version/UpdateWindows.h"

#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using Outcome = UpdateCheck::Outcome;

namespace {

// The home page passed with the outcome: the update window's web-site button must hand exactly
// this URL to the opener callback.
const QUrl kHome(QStringLiteral("https://home.test/"));

// A window with a title and nothing else in its frame, that the user cannot resize.
void expectFixedTitleOnly(const QMainWindow* window, const QString& title) {
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_TRUE(window->isVisible());
    const Qt::WindowFlags flags = window->windowFlags();
    // CustomizeWindowHint is needed for the absent close and min/max buttons to take effect, so
    // all four flags are checked together.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(window->centralWidget()->size(), QSize(435, 104));
    // A minimum size equal to the maximum size is what stops the user from resizing.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

void expectLabel(const QLabel* label, const QString& text, const QRect& geometry) {
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(label->geometry(), geometry);
    EXPECT_TRUE(label->wordWrap());
    // No text interaction means the label's text cannot be selected or clicked.
    EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_TRUE(label->isVisible());
}

void expectButton(const QPushButton* button, const QString& caption, const QRect& geometry) {
    EXPECT_EQ(button->text(), caption);
    EXPECT_EQ(button->geometry(), geometry);
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isVisible());
}

} // namespace

TEST_F(VersionTest, NoUpdateWindowSaysSoUnderTheMenuBarAndClosesOnOK) {
    const MenuItems menu;
    // An empty opener is enough here, since this window has no button that opens the home page.
    showUpdateCheckOutcome(Outcome::NoUpdate, kHome, {});
    ASSERT_EQ(openWindows<noUpdateWindow>().size(), 1);
    QPointer<noUpdateWindow> window = openWindows<noUpdateWindow>().first();

    expectFixedTitleOnly(window, QStringLiteral("No Update Available"));
    expectLabel(window->Label1(),
                QStringLiteral("There are no new updates available. You are running the newest "
                               "version of KTR."),
                QRect(15, 14, 400, 43));
    expectButton(window->DismissButton(), QStringLiteral("OK"), QRect(355, 69, 60, 22));
    ASSERT_NE(window->menuBar(), nullptr);
    // The window carries the application's menu bar, with one action for each menu that MenuItems
    // builds.
    EXPECT_EQ(window->menuBar()->actions().size(), static_cast<qsizetype>(menu.menus().size()));

    QTest::mouseClick(window->DismissButton(), Qt::LeftButton);
    // Closing deletes the window later, so the deferred deletions are flushed before the QPointer
    // is checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(VersionTest, UpdateWindowOpensTheHomePageAsOftenAsAskedAndClosesOnCancel) {
    QList<QUrl> opened;
    showUpdateCheckOutcome(Outcome::UpdateAvailable, kHome,
                           [&opened](const QUrl& url) { opened << url; });
    ASSERT_EQ(openWindows<updateWindow>().size(), 1);
    QPointer<updateWindow> window = openWindows<updateWindow>().first();

    expectFixedTitleOnly(window, QStringLiteral("KTR Update Available"));
    // Unlike the no-update window, this one has no menu bar at all.
    EXPECT_EQ(window->menuWidget(), nullptr);
    expectLabel(window->Label1(),
                QStringLiteral("There is a newer version of KTR available. You may download it "
                               "from the Morrowfen web site."),
                QRect(16, 9, 406, 47));
    expectButton(window->BevelButton1(), QStringLiteral("Cancel"), QRect(14, 68, 60, 22));
    expectButton(window->BevelButton2(), QStringLiteral("Go to web site"), QRect(297, 69, 124, 22));

    QTest::mouseClick(window->BevelButton2(), Qt::LeftButton);
    QTest::mouseClick(window->BevelButton2(), Qt::LeftButton);
    EXPECT_EQ(opened, (QList<QUrl>{kHome, kHome}));
    // Opening the web site leaves the window open, so each click opens the page again.
    EXPECT_TRUE(window->isVisible());

    QTest::mouseClick(window->BevelButton1(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // Cancel closes the window without opening the page a third time.
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(VersionTest, EveryOutcomeOpensANewWindowBesideTheOldOnes) {
    // No window is reused: each call opens one more, and TearDown closes them all.
    showUpdateCheckOutcome(Outcome::NoUpdate, kHome, {});
    showUpdateCheckOutcome(Outcome::NoUpdate, kHome, {});
    showUpdateCheckOutcome(Outcome::UpdateAvailable, kHome, {});
    EXPECT_EQ(openWindows<noUpdateWindow>().size(), 2);
    EXPECT_EQ(openWindows<updateWindow>().size(), 1);
}
