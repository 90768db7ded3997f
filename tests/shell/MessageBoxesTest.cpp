// Message boxes as the window manager shows them.

#include "shell/MessageBoxes.h"
#include "support/Waits.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>

#include <gtest/gtest.h>

#include <optional>

// However short its text, a box is wide enough for its title beside a title bar's buttons,
// and a box without a title of its own takes the application's name.
TEST(MessageBoxes, ABoxIsWideEnoughForItsTitle) {
    for (const QString& title : {QString(), QStringLiteral("A rather long title for a box")}) {
        SCOPED_TRACE(title.toStdString());
        QMessageBox box(QMessageBox::Warning, title, QStringLiteral("No."));
        fitToTitle(box);
        box.show();
        ASSERT_TRUE(waitExposed(&box));
        const QString shown = title.isEmpty() ? QApplication::applicationDisplayName() : title;
        EXPECT_EQ(box.windowTitle(), shown);
        QFont bold = QApplication::font();
        bold.setBold(true);
        EXPECT_GE(box.width(), QFontMetrics(bold).horizontalAdvance(shown) + 100);
    }
}

// A box stands over the middle of its window, whole on the screen, or over the middle of the
// screen when it has no window shown; wherever its window is, never in a corner of its own.
TEST(MessageBoxes, ABoxStandsOverItsWindowOrTheMiddleOfTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        std::optional<QRect> window; // none: a box without a window
        bool shown;
    };
    const Case cases[] = {
        {"a window near the top-left corner",
         QRect(screen.topLeft() + QPoint(60, 50), QSize(400, 300)), true},
        {"a window in the middle", QRect(screen.center() - QPoint(150, 100), QSize(300, 200)),
         true},
        {"a window half off the right edge",
         QRect(QPoint(screen.right() - 100, screen.top() + 40), QSize(400, 300)), true},
        {"a window not shown yet", QRect(screen.topLeft(), QSize(200, 100)), false},
        {"no window", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        if (c.window) {
            window.setGeometry(*c.window);
        }
        if (c.shown) {
            window.show();
            ASSERT_TRUE(waitExposed(&window));
        }
        QMessageBox box(QMessageBox::Warning, QString(),
                        QStringLiteral("3000 files could not be opened."), QMessageBox::Ok,
                        c.window ? &window : nullptr);
        fitToTitle(box);
        standOverItsWindow(box);
        box.show();
        ASSERT_TRUE(waitExposed(&box));
        const QRect placed = box.frameGeometry();
        EXPECT_TRUE(screen.contains(placed));
        if (c.shown && screen.contains(*c.window)) {
            EXPECT_LE((placed.center() - window.frameGeometry().center()).manhattanLength(), 2);
        } else if (!c.shown) {
            EXPECT_LE((placed.center() - screen.center()).manhattanLength(), 2);
        } else {
            EXPECT_EQ(placed.right(), screen.right()); // as near its window as the screen lets it
        }
        // Its window placed anew while it is up (as the window manager places a window shown
        // just before it), it goes along; shown again, it is placed again.
        if (c.shown) {
            window.move(window.pos() + QPoint(-30, 20));
            QCoreApplication::processEvents();
            if (screen.contains(window.frameGeometry())) {
                EXPECT_LE((box.frameGeometry().center() - window.frameGeometry().center())
                              .manhattanLength(),
                          2);
            }
        }
        box.hide();
        box.show();
        ASSERT_TRUE(waitExposed(&box));
        EXPECT_TRUE(screen.contains(box.frameGeometry()));
    }
}
