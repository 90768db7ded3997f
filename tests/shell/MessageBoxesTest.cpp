// Message boxes as the window manager shows them.

#include "shell/MessageBoxes.h"
#include "support/Waits.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>

#include <gtest/gtest.h>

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
