// The number arrows as the user meets them.

#include "shell/UpDownArrows.h"
#include "support/Waits.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <utility>

namespace {

// What lies under a point of the arrows, and the point in its own coordinates.
std::pair<QWidget*, QPoint> under(UpDownArrows& arrows, QPoint point) {
    QWidget* child = arrows.childAt(point);
    return {child, child != nullptr ? child->mapFrom(&arrows, point) : point};
}

} // namespace

TEST(UpDownArrows, EachHalfStepsItsWayAtOnceAndHoldingRepeats) {
    UpDownArrows arrows;
    arrows.resize(13, 23);
    arrows.show();
    ASSERT_TRUE(waitExposed(&arrows));
    for (const QWidget* control :
         {static_cast<QWidget*>(&arrows), static_cast<QWidget*>(arrows.upArrow()),
          static_cast<QWidget*>(arrows.downArrow())}) {
        EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
    }
    QSignalSpy ups(&arrows, &UpDownArrows::up);
    QSignalSpy downs(&arrows, &UpDownArrows::down);
    const auto [top, inTop] = under(arrows, QPoint(6, 4));
    const auto [bottom, inBottom] = under(arrows, QPoint(6, 19));
    ASSERT_EQ(top, arrows.upArrow());
    ASSERT_EQ(bottom, arrows.downArrow());

    QTest::mouseClick(top, Qt::LeftButton, {}, inTop);
    QTest::mouseClick(bottom, Qt::LeftButton, {}, inBottom);
    EXPECT_EQ(ups.count(), 1);
    EXPECT_EQ(downs.count(), 1);

    QTest::mousePress(top, Qt::LeftButton, {}, inTop);
    EXPECT_EQ(ups.count(), 2) << "a press steps before its release";
    // However late the machine lets the repeat timer run, holding on repeats.
    EXPECT_TRUE(waitUntil([&] { return ups.count() >= 4; })) << "holding repeats";
    QTest::mouseRelease(top, Qt::LeftButton, {}, inTop);
    const auto afterRelease = ups.count();

    // The other arrow, held, repeats too. Its first repeat waits the whole delay, longer than
    // any step the up arrow could still have due, so by then such a step would have come.
    QTest::mousePress(bottom, Qt::LeftButton, {}, inBottom);
    EXPECT_EQ(downs.count(), 2);
    EXPECT_TRUE(waitUntil([&] { return downs.count() >= 3; })) << "holding repeats";
    QTest::mouseRelease(bottom, Qt::LeftButton, {}, inBottom);
    EXPECT_EQ(ups.count(), afterRelease) << "stops when let go";
}
