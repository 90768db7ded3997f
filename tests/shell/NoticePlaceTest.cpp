// Where a notice stands, from the geometry alone: a screen and windows of our own making.

#include "shell/MsgWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QSize kNotice(300, 100);
const QRect kScreen(0, 0, 1024, 768);

bool coversAny(const QRect& placed, const QList<QRect>& controls) {
    return std::any_of(controls.begin(), controls.end(),
                       [&placed](const QRect& control) { return placed.intersects(control); });
}

} // namespace

TEST(NoticePlace, StandsWholeOnTheScreenAndClearOfTheControlsInUse) {
    // A dialog like the clue editor: a field across it and a row of buttons under it.
    const QRect clueDialog(300, 300, 427, 130);
    const QList<QRect> clueControls{
        {313, 345, 400, 22}, {313, 373, 60, 22}, {378, 373, 60, 22}, {479, 375, 69, 20}};
    struct Case {
        const char* name;
        QRect over;
        QList<QRect> controls;
    };
    const Case cases[] = {
        {"a window in the middle, nothing in use", {200, 150, 640, 480}, {}},
        {"a window at the right edge", {900, 200, 400, 300}, {}},
        {"a window beyond the bottom-left corner", {-200, 700, 300, 200}, {}},
        {"a window larger than the screen", {-50, -50, 1200, 900}, {}},
        {"the clue editor's field and buttons", clueDialog, clueControls},
        {"the clue editor at the top of the screen", clueDialog.translated(0, -300),
         QList<QRect>{clueControls.at(0).translated(0, -300),
                      clueControls.at(1).translated(0, -300)}},
        {"a focused field in the middle of a large window",
         {100, 100, 800, 500},
         {{300, 330, 400, 40}}},
        {"the clue editor at the right edge", clueDialog.translated(590, 0),
         QList<QRect>{clueControls.at(0).translated(590, 0),
                      clueControls.at(3).translated(590, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = noticePlace(kNotice, c.over, kScreen, c.controls);
        EXPECT_EQ(placed.size(), kNotice);
        EXPECT_TRUE(kScreen.contains(placed)) << placed.x() << "," << placed.y();
        EXPECT_FALSE(coversAny(placed, c.controls)) << placed.x() << "," << placed.y();
    }
}

TEST(NoticePlace, KeepsToTheMiddleOfItsWindowWhereItCan) {
    // Nothing in the way: centred on the window.
    const QRect window(200, 150, 640, 480);
    EXPECT_EQ(noticePlace(kNotice, window, kScreen, {}).center(), window.center());
    // No window: centred on the screen.
    EXPECT_EQ(noticePlace(kNotice, QRect(), kScreen, {}).center(), kScreen.center());
    // A field in the middle: just above or below it, over the window still.
    const QRect field(400, 375, 240, 22);
    const QRect placed = noticePlace(kNotice, window, kScreen, {field});
    EXPECT_TRUE(placed.bottom() < field.top() || placed.top() > field.bottom());
    EXPECT_TRUE(window.contains(placed));
    EXPECT_LE(std::abs(placed.center().y() - window.center().y()), kNotice.height());
    // Cut by the right edge: moved in just so far.
    const QRect atEdge(900, 200, 400, 300);
    EXPECT_EQ(noticePlace(kNotice, atEdge, kScreen, {}).right(), kScreen.right());
}

// Where every place on the screen would cover a control, it stands in the middle all the same:
// a notice is never lost.
TEST(NoticePlace, StandsInTheMiddleWhenNoPlaceIsClear) {
    const QRect window(0, 0, 1024, 768);
    const QRect placed = noticePlace(kNotice, window, kScreen, {kScreen});
    EXPECT_EQ(placed.center(), window.center());
}
