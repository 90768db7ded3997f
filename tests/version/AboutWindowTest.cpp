/*
 * Tests the about box, the single window returned by AboutWindow::instance. They check its fixed
 * size and layout, that its version text is set only when the window is first built, how it looks
 * when its logo and version are missing, and that Escape and Ctrl+W close and delete it. Each test
 * points the bundle resources at a chosen folder for its own duration.
 */
#include "VersionTestSupport.h"

#include "shell/BundlePictures.h"
#include "version/AboutWindow.h"

#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Points the bundle pictures at a folder for one scope, and back at the empty path when the scope
// ends.
struct ResourcesFolder {
    explicit ResourcesFolder(const QString& folder) { setBundleResourcesFolder(folder); }
    ~ResourcesFolder() { setBundleResourcesFolder(QString()); }
};

// The box is checked in pixels: a fixed 284 by 281 window whose minimum and maximum sizes match,
// with a white background, an empty title, and each label at its set place.
void expectWholeBox(const AboutWindow* about, const QString& versionText) {
    EXPECT_EQ(about->size(), QSize(284, 281));
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_TRUE(about->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(about->windowTitle().isEmpty());
    EXPECT_EQ(about->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(about->ImageWell1()->geometry(), QRect(78, 14, 128, 128));
    EXPECT_EQ(about->StaticText1()->text(), QStringLiteral("Kestrane"));
    EXPECT_EQ(about->StaticText1()->geometry(), QRect(78, 154, 128, 20));
    EXPECT_EQ(about->version()->text(), versionText);
    EXPECT_EQ(about->version()->geometry(), QRect(32, 183, 220, 19));
    EXPECT_TRUE(about->version()->alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(about->Notice()->text().isEmpty());
    EXPECT_EQ(about->Notice()->geometry(), QRect(20, 241, 244, 20));
    EXPECT_TRUE(about->Notice()->alignment() & Qt::AlignHCenter);
}

} // namespace

TEST_F(VersionTest, AboutTwiceGivesOneBoxWhoseVersionIsNotRebuilt) {
    const ResourcesFolder resources(QStringLiteral(KESTRANE_SOURCE_RESOURCES));
    QPointer<AboutWindow> about = AboutWindow::instance(QStringLiteral("1.2.3"));
    about->show();
    expectWholeBox(about, QStringLiteral("Version : 1.2.3"));
    EXPECT_EQ(about->ImageWell1()->pixmap().cacheKey(), KTR().cacheKey());

    // The second call returns the same window and ignores the new version, so the text stays
    // "Version : 1.2.3".
    EXPECT_EQ(AboutWindow::instance(QStringLiteral("9.9")), about.data());
    EXPECT_EQ(about->version()->text(), QStringLiteral("Version : 1.2.3"));
    EXPECT_EQ(openWindows<AboutWindow>().size(), 1);

    // Closed, it is gone; the next one is new and whole again.
    about->close();
    // Runs the posted deferred deletions, so a window deleted after its close is gone before the
    // QPointer check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(about.isNull());
    QPointer<AboutWindow> again = AboutWindow::instance(QStringLiteral("1.2.3"));
    again->show();
    expectWholeBox(again, QStringLiteral("Version : 1.2.3"));
}

TEST_F(VersionTest, AboutWithoutItsLogoOrVersionIsOtherwiseWhole) {
    const QTemporaryDir empty;
    const ResourcesFolder resources(empty.path());
    // The resources point at an empty folder, so the logo cannot load. A null version leaves the
    // label as "Version : " with nothing after it.
    QPointer<AboutWindow> about = AboutWindow::instance(QString());
    about->show();
    EXPECT_TRUE(about->ImageWell1()->pixmap().isNull());
    expectWholeBox(about, QStringLiteral("Version : "));
}

TEST_F(VersionTest, EscapeAndCtrlWCloseTheAboutBox) {
    // Each key sequence gets its own fresh box. The loop also checks that a new box can be made
    // after the previous one was deleted.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        QPointer<AboutWindow> about = AboutWindow::instance(QStringLiteral("1.2.3"));
        about->show();
        QTest::keySequence(about, keys);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(about.isNull()) << keys.toString().toStdString();
    }
}
