// The mask editor's state without its widgets: the cell rules, pressing and dragging, Auto
// Mask, the buttons, the backdrop's place, and what goes in and comes back.

#include "editors/MaskEdit.h"
#include "document/PuzzleDocument.h"
#include "editors/MaskTestSupport.h"
#include "framework/Errors.h"
#include "support/BoundedRun.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int, int>;
using Cells = QSet<Cell>;

// The cells that are on (row and column 0 are not cells).
Cells onCells(const MaskEdit& e) {
    Cells on;
    for (int c = 1; c <= e.grid().getWidth(); ++c) {
        for (int r = 1; r <= e.grid().getHeight(); ++r) {
            if (e.grid().getgridSelected(c, r) == 1) {
                on.insert({c, r});
            }
        }
    }
    return on;
}

Cells block(int c0, int c1, int r0, int r1) {
    Cells cells;
    for (int c = c0; c <= c1; ++c) {
        for (int r = r0; r <= r1; ++r) {
            cells.insert({c, r});
        }
    }
    return cells;
}

} // namespace

// Found by the test framework in the set's own (global) namespace.
static void PrintTo(const Cells& cells, std::ostream* os) {
    std::vector<Cell> sorted(cells.begin(), cells.end());
    std::sort(sorted.begin(), sorted.end());
    for (const Cell& c : sorted) {
        *os << "(" << c.first << "," << c.second << ")";
    }
}

TEST(MaskEditTest, CellRules) {
    struct Case {
        int v;
        int grid;
        int drag;
    };
    // Cell size 18: pixel 18 (the first inner line) belongs to cell 1, 19 to cell 2.
    const std::vector<Case> cases = {
        {-40, 1, -1}, {-18, 1, -1}, {-1, 1, 1}, {0, 1, 0},  {1, 1, 1},     {17, 1, 1},
        {18, 1, 1},   {19, 2, 2},   {36, 2, 2}, {37, 3, 3}, {215, 12, 12}, {216, 12, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gridCell(c.v, 18), c.grid) << c.v;
        EXPECT_EQ(dragCell(c.v, 18), c.drag) << c.v;
    }
}

// Presses (p) and drags (d) on a view of 441 x 351 pixels, then the cells that are on and the
// state the last handled press gave.
TEST(MaskEditTest, PressingSwitchesACellAndDraggingPaintsThePressedState) {
    struct Step {
        char kind; // 'p' press, 'd' drag, 's' scroll to (x, y)
        int x;
        int y;
    };
    struct Case {
        const char* what;
        int width; // cells of 18 pixels; the height is 10
        std::vector<Step> steps;
        Cells on;
        bool lastSetting;
    };
    const std::vector<Case> cases = {
        {"a press turns an off cell on", 12, {{'p', 5, 5}}, {{1, 1}}, true},
        {"a second press turns it off again", 12, {{'p', 5, 5}, {'p', 10, 10}}, {}, false},
        {"the line pixel at x = 18 belongs to cell 1", 12, {{'p', 18, 5}}, {{1, 1}}, true},
        {"x = 19 is cell 2", 12, {{'p', 19, 5}}, {{2, 1}}, true},
        {"a drag paints a run of cells on",
         12,
         {{'p', 5, 5}, {'d', 20, 5}, {'d', 40, 6}, {'d', 60, 7}},
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}},
         true},
        {"after a press that turned a cell off, a drag turns cells off",
         12,
         {{'p', 5, 5}, {'d', 25, 5}, {'d', 45, 5}, {'p', 5, 5}, {'d', 25, 5}},
         {{3, 1}},
         false},
        {"a drag within the press point's band is ignored",
         12,
         {{'p', 5, 5}, {'d', 17, 17}},
         {{1, 1}},
         true},
        {"a press right of the grid changes nothing and keeps the last state",
         12,
         {{'p', 5, 5}, {'p', 300, 5}},
         {{1, 1}},
         true},
        {"a drag from beside the grid into it paints the previous press's state",
         12,
         {{'p', 5, 5}, {'p', 300, 5}, {'d', 5, 30}},
         {{1, 1}, {1, 2}},
         true},
        {"a press below the grid changes nothing", 12, {{'p', 5, 180}}, {}, false},
        {"leaving the canvas to the left or above paints the first column or row",
         12,
         {{'p', 40, 40}, {'d', -30, 40}, {'d', 40, -30}},
         {{3, 3}, {1, 3}, {3, 1}},
         true},
        {"a point beyond the canvas's right edge is refused on a wide grid",
         30,
         {{'p', 441, 5}},
         {},
         false},
        {"the canvas's last column reaches the cell under it",
         30,
         {{'p', 440, 5}},
         {{25, 1}},
         true},
        {"scrolled to the end, the last column is the grid's last",
         30,
         {{'s', 10000, 0}, {'p', 440, 5}},
         {{30, 1}},
         true},
        {"a scroll below 0 counts as 0", 30, {{'s', -50, -50}, {'p', 5, 5}}, {{1, 1}}, true},
        {"scrolled, a drag left of the canvas paints the cell under the pointer",
         30,
         {{'s', 40, 0}, {'p', 5, 5}, {'d', -30, 5}},
         {{3, 1}, {1, 1}},
         true},
        {"scrolled by 4, the press's band decides, not the grid cell under the pointer",
         30,
         {{'s', 4, 0}, {'p', 2, 5}, {'d', 17, 5}},
         {{1, 1}},
         true},
    };
    for (const Case& c : cases) {
        MaskEdit e(setupOf(c.width, 10, 18));
        e.setViewSize({441, 351});
        for (const Step& s : c.steps) {
            if (s.kind == 'p') {
                e.mouseDown(s.x, s.y);
            } else if (s.kind == 'd') {
                e.mouseDrag(s.x, s.y);
            } else {
                e.setScrollX(s.x);
                e.setScrollY(s.y);
            }
        }
        EXPECT_EQ(onCells(e), c.on) << c.what;
        EXPECT_EQ(e.lastClickedCellSetting(), c.lastSetting) << c.what;
    }
}

TEST(MaskEditTest, ScrollOffsetsStayWithinThePictureLessTheView) {
    MaskEdit e(setupOf(30, 25, 18)); // 540 x 450 pixels
    e.setViewSize({441, 351});
    EXPECT_EQ(e.hScrollMaximum(), 99);
    EXPECT_EQ(e.vScrollMaximum(), 99);
    e.setScrollX(500);
    e.setScrollY(60);
    EXPECT_EQ(e.ScrollX(), 99);
    EXPECT_EQ(e.ScrollY(), 60);
    // A larger view pulls the offsets back with the maxima.
    e.setViewSize({500, 420});
    EXPECT_EQ(e.ScrollX(), 40);
    EXPECT_EQ(e.ScrollY(), 30);
    // A picture smaller than the view has nothing to scroll: never a negative maximum.
    MaskEdit small(setupOf(12, 10, 18));
    small.setViewSize({441, 351});
    EXPECT_EQ(small.hScrollMaximum(), 0);
    EXPECT_EQ(small.vScrollMaximum(), 0);
}

TEST(MaskEditTest, APressRedrawsTheCellOverTheBackdrop) {
    MaskEdit e(setupOf(4, 3, 10));
    e.setViewSize({441, 351});
    e.setBackdrop(filled(40, 30, Qt::red)); // fills the 40 x 30 area exactly
    const QColor on = e.grid().ColourOn;
    EXPECT_EQ(shownAt(e, 15, 15), qRgb(255, 0, 0)) << "an off cell shows the backdrop";
    EXPECT_EQ(shownAt(e, 10, 15), qRgb(0, 0, 0)) << "lines cover it";

    e.mouseDown(15, 15);
    EXPECT_EQ(shownAt(e, 15, 15), on.rgb());
    EXPECT_EQ(shownAt(e, 11, 11), on.rgb());
    EXPECT_EQ(shownAt(e, 10, 15), qRgb(0, 0, 0));
    EXPECT_EQ(shownAt(e, 25, 15), qRgb(255, 0, 0)) << "the neighbour";
    e.mouseDown(15, 15);
    EXPECT_EQ(shownAt(e, 15, 15), qRgb(255, 0, 0)) << "off again: the backdrop shows";
}

// Only the part in view is ever drawn: any part must be that part of the whole picture, the grid
// over the backdrop layer, wherever the view stands.
TEST(MaskEditTest, AnyPartOfThePictureIsThatPartOfTheGridOverTheBackdrop) {
    // 40 x 30 cells of 18: 720 x 540 pixels, more than one square of the scaled backdrop.
    MaskEdit e(setupOf(40, 30, 18));
    e.setViewSize({441, 351});
    const QRect R = e.pictureRect();
    ASSERT_EQ(R, QRect(0, 0, 720, 540));
    const QImage exact = noise(720, 540, 5); // fills the area pixel for pixel at scale 100
    e.setBackdrop(exact);
    for (const QPoint p : {QPoint(5, 5), QPoint(440, 350), QPoint(200, 100)}) {
        e.mouseDown(p.x(), p.y());
    }
    e.setScrollX(10000);
    e.setScrollY(10000);
    e.mouseDown(440, 350);
    ASSERT_EQ(e.grid().getgridSelected(40, 30), 1) << "the last cell, over the frame";
    EXPECT_EQ(e.layer(R), exact);
    EXPECT_EQ(e.picture(R), referencePicture(e.grid(), exact));

    // Scaled, the backdrop is drawn a square at a time, each the same way whatever is asked.
    e.setBackdrop(noise(97, 61, 9));
    e.setScale(83);
    const QImage layer = e.layer(R);
    const QImage whole = e.picture(R);
    EXPECT_EQ(whole, referencePicture(e.grid(), layer));
    EXPECT_EQ(layer.pixel(e.backdropPlace().topLeft() - QPoint(1, 1)), qRgb(255, 255, 255));
    EXPECT_NE(layer.pixel(e.backdropPlace().center()), qRgb(255, 255, 255));
    const std::vector<QRect> areas = {
        {0, 0, 441, 351},    {279, 189, 441, 351}, {255, 255, 2, 2},
        {100, 37, 513, 300}, {719, 539, 1, 1},
    };
    for (const QRect& area : areas) {
        EXPECT_EQ(e.picture(area), whole.copy(area)) << area.x() << "," << area.y();
        EXPECT_EQ(e.layer(area), layer.copy(area)) << area.x() << "," << area.y();
    }
}

// The largest grid the program makes, 679 x 679 cells of 12 pixels, would take three pictures
// of 8148 x 8148, 796 MB in all. Opening it, painting the view, editing and scrolling, Auto
// Mask over a backdrop that covers it: all of it far below one such picture.
TEST(MaskEditTest, TheLargestGridIsEditedWithoutAPictureOfItsSize) {
    MaskSetup s = setupOf(679, 679, 12);
    QImage disc = filled(4000, 3000, Qt::white);
    {
        QPainter g(&disc);
        g.setPen(Qt::NoPen);
        g.setBrush(Qt::black);
        g.drawEllipse(QRect(500, 200, 3000, 2600));
    }
    s.value.maskBD = disc;
    s.value.mask = PuzzleMask(679, 679);
    s.value.mask.setValue(679, 679, 1);
    s.value.maskValid = true;

    const BoundedRun run = runBounded([&s] {
        MaskEdit e(s);
        e.setViewSize({441, 351});
        int passed = 0;
        const auto check = [&passed](bool ok) { passed += ok ? 1 : 0; };
        // The view at the start, in the middle and at the end; a press and a drag in each.
        for (const QPoint scroll : {QPoint(0, 0), QPoint(4000, 2500), QPoint(1 << 20, 1 << 20)}) {
            e.setScrollX(scroll.x());
            e.setScrollY(scroll.y());
            e.mouseDown(5, 5);
            e.mouseDrag(30, 5);
            const QImage shown = e.picture(QRect(QPoint(e.ScrollX(), e.ScrollY()), e.viewSize()));
            check(shown.size() == QSize(441, 351));
            check(shown.pixel(5, 5) == e.grid().ColourOn.rgb());
            check(shown.pixel(30, 5) == e.grid().ColourOn.rgb());
        }
        check(e.ScrollX() == 8148 - 441 && e.ScrollY() == 8148 - 351);
        check(e.grid().getgridSelected(643, 651) == 1); // pressed at the end
        check(e.backdropCacheBytes() <= MaskEdit::kBackdropCacheBytes);
        // The disc spans layer pixels 1018..7129 across and 1425..6721 down.
        e.autoMask();
        check(e.grid().getgridSelected(340, 340) == 1);
        check(e.grid().getgridSelected(84, 340) == 0 && e.grid().getgridSelected(86, 340) == 1);
        check(e.grid().getgridSelected(340, 118) == 0 && e.grid().getgridSelected(340, 120) == 1);
        check(e.grid().getgridSelected(1, 1) == 1); // the first press stays
        e.invertMask();
        e.setScale(50);
        check(e.grid().getgridSelected(340, 340) == 0);
        check(e.result().mask.value(1, 2) == 1);
        return passed;
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.answer, 18) << "checks passed";
    ASSERT_GE(run.peakGrowth, 0) << "the system does not tell the peak";
    EXPECT_LT(run.peakGrowth, std::int64_t{128} << 20) << "bytes more at the peak";
}

TEST(MaskEditTest, TheBackdropIsFittedScaledAndCentred) {
    struct Case {
        QSize picture;
        int scale;
        QRect placed;
    };
    // A grid of 12 x 10 cells of 18 pixels: an area of 216 x 180.
    const std::vector<Case> cases = {
        {{400, 200}, 100, {0, 36, 216, 108}}, {{400, 200}, 50, {54, 63, 108, 54}},
        {{90, 180}, 100, {63, 0, 90, 180}},   {{216, 180}, 100, {0, 0, 216, 180}},
        {{216, 180}, 1, {106, 89, 2, 1}},
    };
    for (const Case& c : cases) {
        MaskEdit e(setupOf(12, 10, 18));
        e.setBackdrop(filled(c.picture.width(), c.picture.height(), Qt::blue));
        e.setScale(c.scale);
        EXPECT_EQ(e.backdropPlace(), c.placed)
            << c.picture.width() << "x" << c.picture.height() << " at " << c.scale;
        EXPECT_EQ(layerAt(e, c.placed.center()), qRgb(0, 0, 255));
        EXPECT_EQ(layerAt(e, 0, 179),
                  c.placed.contains(0, 179) ? qRgb(0, 0, 255) : qRgb(255, 255, 255));
    }
}

// Auto Mask on a 4 x 3 grid of 10-pixel cells with a 40 x 30 backdrop, which fills the area
// pixel for pixel at scale 100.
TEST(MaskEditTest, AutoMaskTurnsOnEveryCellHoldingANonWhitePixel) {
    struct Case {
        const char* what;
        std::vector<QPoint> pixels; // dark pixels on a white backdrop
        Cells on;
    };
    const std::vector<Case> cases = {
        {"an all-white backdrop", {}, {}},
        {"an inside pixel", {{15, 15}}, {{2, 2}}},
        {"pixel line 0 belongs to the first column and row", {{0, 0}}, {{1, 1}}},
        {"a line pixel belongs to the cell left of and above it", {{10, 20}}, {{1, 2}}},
        {"one past the line is the next cell", {{11, 21}}, {{2, 3}}},
        {"the last pixel", {{39, 29}}, {{4, 3}}},
        {"several", {{5, 5}, {6, 6}, {35, 5}}, {{1, 1}, {4, 1}}},
    };
    for (const Case& c : cases) {
        QImage backdrop = filled(40, 30, Qt::white);
        for (const QPoint& p : c.pixels) {
            backdrop.setPixel(p, qRgb(30, 30, 30));
        }
        MaskEdit e(setupOf(4, 3, 10));
        e.setBackdrop(backdrop);
        e.autoMask();
        EXPECT_EQ(onCells(e), c.on) << c.what;
    }

    // Nearly white is not white.
    QImage faint = filled(40, 30, Qt::white);
    faint.setPixel(25, 5, qRgb(255, 255, 254));
    MaskEdit e(setupOf(4, 3, 10));
    e.setBackdrop(faint);
    e.autoMask();
    EXPECT_EQ(onCells(e), Cells({{3, 1}}));
}

TEST(MaskEditTest, AutoMaskOnlyAddsCellsAndFollowsTheScale) {
    MaskEdit e(setupOf(4, 3, 10));
    e.setViewSize({441, 351});
    e.autoMask();
    EXPECT_TRUE(onCells(e).isEmpty()) << "no backdrop";

    e.mouseDown(5, 25); // (1, 3) on
    e.setBackdrop(filled(40, 30, Qt::black));
    e.setScale(50); // 20 x 15 at (10, 7): pixels 10..29 by 7..21
    e.autoMask();
    const Cells expected = block(1, 3, 1, 3);
    EXPECT_EQ(onCells(e), expected);
    e.autoMask();
    EXPECT_EQ(onCells(e), expected) << "twice is once";

    e.setScale(100);
    e.autoMask();
    EXPECT_EQ(onCells(e), block(1, 4, 1, 3));
}

TEST(MaskEditTest, TheButtonsKeepWhatTheyDoNotConcern) {
    MaskEdit e(setupOf(4, 3, 10));
    e.setViewSize({441, 351});
    const QImage backdrop = filled(40, 30, Qt::green);
    e.setBackdrop(backdrop);
    e.mouseDown(5, 5);

    e.invertMask();
    EXPECT_EQ(onCells(e), (block(1, 4, 1, 3) - Cells{{1, 1}}));
    EXPECT_EQ(e.grid().getgridSelected(0, 0), 1) << "row and column 0 flip too";
    EXPECT_EQ(e.backdrop(), backdrop);

    e.clearMask();
    EXPECT_TRUE(onCells(e).isEmpty());
    EXPECT_EQ(e.backdrop(), backdrop) << "Clear Mask keeps the picture";

    e.mouseDown(25, 15);
    e.clearPicture();
    EXPECT_TRUE(e.backdrop().isNull());
    EXPECT_EQ(onCells(e), Cells({{3, 2}})) << "Clear Picture keeps the cells";
    EXPECT_EQ(layerAt(e, 15, 15), qRgb(255, 255, 255));
}

TEST(MaskEditTest, TheSetupTakesTheScaleAndAMaskInForce) {
    struct Case {
        int picScale;
        int scale;
    };
    for (const Case c : {Case{0, 100}, Case{40, 40}, Case{100, 100}, Case{150, 100}, Case{-3, 1}}) {
        MaskSetup s = setupOf(4, 3, 10);
        s.value.picScale = c.picScale;
        EXPECT_EQ(MaskEdit(s).scale(), c.scale) << c.picScale;
    }

    PuzzleMask stored(4, 3);
    stored.setValue(2, 2, 1);
    stored.setValue(4, 3, 1);
    stored.setValue(1, 1, 2); // only 1 is on
    MaskSetup s = setupOf(4, 3, 10);
    s.value.mask = stored;
    EXPECT_TRUE(onCells(MaskEdit(s)).isEmpty()) << "a mask not in force is not taken";
    s.value.maskValid = true;
    EXPECT_EQ(onCells(MaskEdit(s)), Cells({{2, 2}, {4, 3}}));
}

TEST(MaskEditTest, AMaskStoredForAnotherGridSizeIsTakenWhereItOverlaps) {
    PuzzleMask stored(4, 3);
    stored.setValue(2, 2, 1);
    stored.setValue(4, 3, 1);
    stored.setValue(0, 0, 1);
    struct Case {
        int width;
        int height;
        Cells on;
    };
    const std::vector<Case> cases = {
        {6, 5, {{2, 2}, {4, 3}}}, // grown: the new cells start off
        {4, 5, {{2, 2}, {4, 3}}},
        {3, 3, {{2, 2}}}, // shrunk: what falls outside is dropped
    };
    for (const Case& c : cases) {
        MaskSetup s = setupOf(c.width, c.height, 10);
        s.value.mask = stored;
        s.value.maskValid = true;
        const MaskEdit e(s);
        EXPECT_EQ(onCells(e), c.on) << c.width << "x" << c.height;
        const MaskValue back = e.result();
        EXPECT_EQ(back.mask.upperColumn(), c.width);
        EXPECT_EQ(back.mask.upperRow(), c.height);
        EXPECT_EQ(back.mask.value(0, 0), 1) << "the corner travels with the cells";
    }
}

TEST(MaskEditTest, TheResultIsTheEditorsCellsPictureAndScaleWithTheMaskInForce) {
    MaskSetup s = setupOf(4, 3, 10);
    s.value.maskBD = filled(8, 6, Qt::yellow);
    s.value.picScale = 70;
    MaskEdit e(s);
    e.setViewSize({441, 351});
    e.mouseDown(35, 25); // (4, 3)
    e.invertMask();
    e.setScale(30);

    const MaskValue v = e.result();
    EXPECT_TRUE(v.maskValid);
    EXPECT_EQ(v.picScale, 30);
    EXPECT_EQ(v.maskBD, s.value.maskBD);
    ASSERT_EQ(v.mask.upperColumn(), 4);
    ASSERT_EQ(v.mask.upperRow(), 3);
    for (int c = 0; c <= 4; ++c) {
        for (int r = 0; r <= 3; ++r) {
            EXPECT_EQ(v.mask.value(c, r), c == 4 && r == 3 ? 0 : 1) << c << "," << r;
        }
    }

    // Nothing changed and no picture: still a mask in force, all cells off.
    const MaskValue plain = MaskEdit(setupOf(2, 2, 10)).result();
    EXPECT_TRUE(plain.maskValid);
    EXPECT_TRUE(plain.maskBD.isNull());
    EXPECT_EQ(plain.picScale, 100);
    EXPECT_EQ(plain.mask, PuzzleMask(2, 2));
}

TEST(MaskEditTest, AGridThatCannotBeShownIsLowMemory) {
    struct Case {
        int width;
        int height;
        int spacing;
    };
    for (const Case c : {Case{0, 10, 18}, Case{12, 0, 18}, Case{12, 10, 0}, Case{12, -1, 18},
                         Case{999, 999, 40}}) {
        try {
            MaskEdit e(setupOf(c.width, c.height, c.spacing));
            ADD_FAILURE() << c.width << "x" << c.height << " of " << c.spacing << " was made";
        } catch (const myErr& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Low Memory"));
        }
    }
}

// The window opens the editor only on a grid it can make and show, and says which limit
// stands in the way: its own pictures count as much as the window's.
TEST(MaskEditTest, MaskRefusalNamesTheCause) {
    struct Case {
        const char* width;
        const char* height;
        int spacing;
        std::optional<QString> refusal;
    };
    const QString tooLarge250 =
        QStringLiteral("A grid of 250 \u00D7 250 is too large to show at letter size 12. The "
                       "largest grid of its shape that fits is 204 \u00D7 204.");
    const Case cases[] = {
        {"0", "10", 12, QStringLiteral("The width must be at least 1.")},
        {"12", "", 12, QStringLiteral("The height must be at least 1.")},
        {"", "", 0, QStringLiteral("The width must be at least 1.")},
        {"12", "10", 0, QStringLiteral("The letter spacing must be at least 1.")},
        {"12", "10", -4, QStringLiteral("The letter spacing must be at least 1.")},
        // Cells of 40 pixels: 204 x 40 is the widest picture the editor takes.
        {"204", "204", 40, std::nullopt},
        {"250", "250", 40, tooLarge250},
        {"12", "10", 12, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height + " of " + std::to_string(c.spacing));
        PuzzleDocument doc;
        doc.theFontSize = 12;
        doc.theFontSpacing = c.spacing;
        doc.EditField4 = QString::fromUtf8(c.width);
        doc.EditField3 = QString::fromUtf8(c.height);
        EXPECT_EQ(maskRefusal(doc), c.refusal);
    }
    // The window alone would show 250 x 250 at that spacing.
    PuzzleDocument doc;
    doc.theFontSize = 12;
    doc.theFontSpacing = 40;
    doc.EditField4 = doc.EditField3 = QStringLiteral("250");
    EXPECT_EQ(doc.gridSizeRefusal(), std::nullopt);
}
