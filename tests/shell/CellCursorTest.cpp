// The cell cursor: where its cells lie, the keys that move it, held to the grid, the scroll
// that keeps a cell in view, and the point of the grid kept in place over a change of cell size.

#include "shell/CellCursor.h"

#include <gtest/gtest.h>

namespace {

// 30 x 20 cells of 10 pixels after a margin of one cell, in a view of 8 x 5 whole cells.
CellCursor cursorAt(QPoint cell) {
    CellCursor c;
    c.setLayout({30, 20, QPoint(10, 10), 10});
    c.setCell(cell);
    return c;
}

constexpr QSize kView(85, 55);

} // namespace

TEST(CellCursorTest, KeysMoveTheCursorAndHoldItToTheGrid) {
    struct Case {
        const char* name;
        QPoint from;
        int key;
        Qt::KeyboardModifiers modifiers;
        QPoint to;
    };
    const Case cases[] = {
        {"right", {4, 4}, Qt::Key_Right, {}, {5, 4}},
        {"left", {4, 4}, Qt::Key_Left, {}, {3, 4}},
        {"up", {4, 4}, Qt::Key_Up, {}, {4, 3}},
        {"down", {4, 4}, Qt::Key_Down, {}, {4, 5}},
        {"Shift+right moves too", {4, 4}, Qt::Key_Right, Qt::ShiftModifier, {5, 4}},
        {"left at the left edge", {0, 4}, Qt::Key_Left, {}, {0, 4}},
        {"right at the right edge", {29, 4}, Qt::Key_Right, {}, {29, 4}},
        {"up at the top", {4, 0}, Qt::Key_Up, {}, {4, 0}},
        {"down at the bottom", {4, 19}, Qt::Key_Down, {}, {4, 19}},
        // A view shows 5 whole rows and 8 whole columns; a page keeps one of them.
        {"page down", {4, 4}, Qt::Key_PageDown, {}, {4, 8}},
        {"page up", {4, 9}, Qt::Key_PageUp, {}, {4, 5}},
        {"page up near the top", {4, 2}, Qt::Key_PageUp, {}, {4, 0}},
        {"page down near the bottom", {4, 17}, Qt::Key_PageDown, {}, {4, 19}},
        {"Shift+page down goes right", {4, 4}, Qt::Key_PageDown, Qt::ShiftModifier, {11, 4}},
        {"Shift+page up goes left", {4, 4}, Qt::Key_PageUp, Qt::ShiftModifier, {0, 4}},
        {"home", {7, 6}, Qt::Key_Home, {}, {0, 6}},
        {"end", {7, 6}, Qt::Key_End, {}, {29, 6}},
        {"Ctrl+home", {7, 6}, Qt::Key_Home, Qt::ControlModifier, {0, 0}},
        {"Ctrl+end", {7, 6}, Qt::Key_End, Qt::ControlModifier, {29, 19}},
    };
    for (const Case& c : cases) {
        const CellCursor cursor = cursorAt(c.from);
        const std::optional<QPoint> to = cursor.target(c.key, c.modifiers, kView);
        ASSERT_TRUE(to.has_value()) << c.name;
        EXPECT_EQ(*to, c.to) << c.name;
    }
    // Other keys are not the cursor's, nor any without a grid.
    EXPECT_FALSE(cursorAt({4, 4}).target(Qt::Key_Space, {}, kView).has_value());
    EXPECT_FALSE(cursorAt({4, 4}).target(Qt::Key_Left, Qt::AltModifier, kView).has_value());
    EXPECT_FALSE(CellCursor().target(Qt::Key_Left, {}, kView).has_value());
    // A view smaller than a cell still pages by one.
    EXPECT_EQ(cursorAt({4, 4}).target(Qt::Key_PageDown, {}, QSize(5, 5)), QPoint(4, 5));
}

TEST(CellCursorTest, CellsLieWhereTheLayoutSaysAndTheCursorStaysOnTheGrid) {
    CellCursor c = cursorAt({3, 2});
    EXPECT_EQ(c.rect(), QRect(40, 30, 10, 10));
    EXPECT_EQ(c.cellAt({40, 30}), QPoint(3, 2));
    EXPECT_EQ(c.cellAt({49, 39}), QPoint(3, 2));
    EXPECT_EQ(c.cellAt({50, 39}), QPoint(4, 2));
    EXPECT_FALSE(c.cellAt({9, 30}).has_value()) << "the margin";
    EXPECT_FALSE(c.cellAt({310, 30}).has_value()) << "right of the grid";
    EXPECT_FALSE(c.cellAt({40, 210}).has_value()) << "below the grid";
    c.setCell({40, -3});
    EXPECT_EQ(c.cell(), QPoint(29, 0));
    c.setLayout({5, 4, QPoint(10, 10), 12}); // a smaller grid takes the cursor in
    EXPECT_EQ(c.cell(), QPoint(4, 0));
    EXPECT_EQ(c.rect(), QRect(58, 10, 12, 12));
}

TEST(CellCursorTest, TheScrollShowsTheCellWithTheLeastMove) {
    struct Case {
        const char* name;
        QRect cell;
        QPoint scroll;
        QPoint shown;
    };
    const Case cases[] = {
        {"in view stays", {40, 30, 10, 10}, {20, 20}, {20, 20}},
        {"left of the view", {40, 30, 10, 10}, {45, 0}, {40, 0}},
        {"right of the view", {200, 30, 10, 10}, {0, 0}, {210 - 85, 0}},
        {"above the view", {40, 30, 10, 10}, {0, 35}, {0, 30}},
        {"below the view", {40, 100, 10, 10}, {0, 0}, {0, 110 - 55}},
        {"larger than the view: its top left", {40, 30, 100, 100}, {0, 0}, {40, 30}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellCursor::scrollToShow(c.cell, c.scroll, kView), c.shown) << c.name;
    }
}

// Over a change of cell size the cursor's cell stays at its place in the view while it is in
// view; else the cell in the middle of the view does.
TEST(CellCursorTest, TheAnchorKeepsItsCellInPlaceOverANewCellSize) {
    const CellCursor::Layout larger{30, 20, QPoint(17, 17), 17};
    const QPoint scroll(100, 70);
    const QPoint middle = QRect(QPoint(), kView).center();

    CellCursor inView = cursorAt({12, 9});
    const QPoint cursorWas = inView.rect().center() - scroll;
    ASSERT_TRUE(QRect(QPoint(), kView).contains(cursorWas));
    const CellCursor::Anchor onCursor = inView.anchor(scroll, kView);
    inView.setLayout(larger);
    const QPoint cursorScroll = inView.scrollFor(onCursor);
    const QPoint cursorMoved = inView.rect().center() - cursorScroll - cursorWas;
    EXPECT_LE(cursorMoved.manhattanLength(), 2) << "the cursor's cell stays in place";

    CellCursor outOfView = cursorAt({0, 0});
    const QPoint middleCell = *outOfView.cellAt(scroll + middle);
    const CellCursor::Anchor onMiddle = outOfView.anchor(scroll, kView);
    outOfView.setLayout(larger);
    const QPoint middleScroll = outOfView.scrollFor(onMiddle);
    EXPECT_EQ(outOfView.cellAt(middleScroll + middle), middleCell);
    EXPECT_NE(middleScroll, scroll);
    // The same sizes give the same scroll.
    CellCursor same = cursorAt({12, 9});
    EXPECT_EQ(same.scrollFor(same.anchor(scroll, kView)), scroll);
}
