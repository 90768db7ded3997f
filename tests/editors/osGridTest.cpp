// The mask editor's cell grid: its values and the picture drawn from them.

#include "editors/osGrid.h"
#include "editors/MaskTestSupport.h"
#include "framework/Errors.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The three colours a pixel can read as: the grid's white background, its black lines, or the
// grid's ColourOn for a switched-on cell.
enum class Ink { White, Black, On };

// Each pixel drawn on its own: any part of the picture is drawn as the whole would be.
Ink inkAt(const osGrid& g, int x, int y) {
    // A 1 x 1 picture at (x, y) is asked for, so every check also draws from an offset; its pixel
    // (0, 0) is the grid's pixel at (x, y).
    const QRgb pixel = g.picture(QRect(x, y, 1, 1)).pixel(0, 0);
    if (pixel == qRgb(255, 255, 255)) {
        return Ink::White;
    }
    if (pixel == qRgb(0, 0, 0)) {
        return Ink::Black;
    }
    // Any colour other than white or black is recorded as a failure here, yet still read as On so
    // the caller's own check runs too.
    EXPECT_EQ(pixel, g.ColourOn.rgb()) << "at " << x << "," << y;
    return Ink::On;
}

void expectValues(const osGrid& g, int value) {
    // Indices run from 0 to width and from 0 to height inclusive, so row and column 0 are read as
    // well as the cells. ASSERT_EQ returns only from this helper, not from the calling test.
    for (int x = 0; x <= g.getWidth(); ++x) {
        for (int y = 0; y <= g.getHeight(); ++y) {
            ASSERT_EQ(g.getgridSelected(x, y), value) << x << "," << y;
        }
    }
}

// The middle pixel of every cell has this ink.
void expectCellsDrawn(const osGrid& g, Ink ink) {
    const int s = g.cellSize();
    for (int c = 1; c <= g.getWidth(); ++c) {
        for (int r = 1; r <= g.getHeight(); ++r) {
            // Cell c spans pixels (c - 1) * s to c * s, its lines included; with s = 9, cell 1's
            // middle is pixel 4 and cell 2's is pixel 13.
            ASSERT_EQ(inkAt(g, (c - 1) * s + s / 2, (r - 1) * s + s / 2), ink) << c << "," << r;
        }
    }
}

} // namespace

TEST(osGridTest, ANewGridIsAWhitePictureWithAFrameOnItsEdgeAndALineEveryCell) {
    // 12 x 10 cells of 18 pixels make a 216 x 180 picture, with lines at multiples of 18 and the
    // right and bottom frame on pixels 215 and 179.
    const osGrid g(12, 10, 18);
    ASSERT_EQ(g.pictureRect(), QRect(0, 0, 216, 180));
    ASSERT_FALSE(g.picture(g.pictureRect()).hasAlphaChannel());
    expectValues(g, 0);

    struct Case {
        const char* what;
        int x;
        int y;
        Ink ink;
    };
    // Each line is checked together with the pixels on both sides of it, so a line one pixel off
    // or two pixels wide fails.
    const std::vector<Case> cases = {
        {"frame left", 0, 95, Ink::Black},
        {"frame top", 100, 0, Ink::Black},
        {"frame right, on the last pixel column", 215, 95, Ink::Black},
        {"frame bottom, on the last pixel row", 100, 179, Ink::Black},
        {"first inner vertical line", 18, 95, Ink::Black},
        {"last inner vertical line", 198, 95, Ink::Black},
        {"first inner horizontal line", 100, 18, Ink::Black},
        {"last inner horizontal line", 100, 162, Ink::Black},
        {"inside cell (1, 1)", 1, 1, Ink::White},
        {"just left of a line", 17, 95, Ink::White},
        {"just right of a line", 19, 95, Ink::White},
        {"inside the last column, left of the frame", 214, 95, Ink::White},
        {"inside the last row, above the frame", 100, 178, Ink::White},
        {"below the last horizontal line", 100, 163, Ink::White},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inkAt(g, c.x, c.y), c.ink) << c.what;
    }
}

// The picture is only ever drawn a part at a time: every part must be that part of the whole
// grid, and the whole the grid a painter draws line by line.
TEST(osGridTest, EveryPartOfThePictureIsThatPartOfTheWholeGrid) {
    struct Case {
        int width;
        int height;
        int gsize;
    };
    // Cell sizes run from 1 to 18 pixels and grids from 9 x 4 to 40 x 30 cells.
    for (const Case c : {Case{12, 10, 18}, Case{7, 5, 2}, Case{9, 4, 1}, Case{40, 30, 13}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " of " +
                     std::to_string(c.gsize));
        osGrid g(c.width, c.height, c.gsize);
        // The diagonal, and the corners: the last column and row cover the frame.
        for (int k = 1; k <= std::min(c.width, c.height); ++k) {
            g.setGrid(k, k);
        }
        g.setGrid(c.width, 1);
        g.setGrid(1, c.height);
        g.setGrid(c.width, c.height);
        g.refresh();
        // The reference is made from g after refresh, so it already shows the switched-on cells.
        const QImage whole = referenceGrid(g);
        const QRect R = g.pictureRect();
        ASSERT_EQ(g.picture(R), whole);
        const std::vector<QRect> areas = {
            {0, 0, 1, 1},
            {R.right(), R.bottom(), 1, 1},
            {c.gsize, c.gsize, c.gsize + 1, 3},
            {R.width() / 3, R.height() / 4, R.width() / 2, R.height() / 2},
            {1, 1, R.width() - 2, R.height() - 2},
            {R.right() - 3, 0, 4, R.height()},
        };
        for (const QRect& a : areas) {
            // Clipping to R makes each compared area one that whole.copy can take entirely from
            // the picture.
            const QRect area = a & R;
            EXPECT_EQ(g.picture(area), whole.copy(area))
                << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        }
        // Beyond the picture there is nothing to draw: white.
        const QImage corner = g.picture(QRect(R.right() - 1, R.bottom() - 1, 4, 4));
        // The 4 x 4 request starts one pixel inside the bottom-right corner, so its top-left 2 x 2
        // is picture and its other pixels lie beyond R.
        EXPECT_EQ(corner.copy(0, 0, 2, 2), whole.copy(R.right() - 1, R.bottom() - 1, 2, 2));
        EXPECT_EQ(corner.pixel(3, 3), qRgb(255, 255, 255));
        EXPECT_EQ(corner.pixel(2, 0), qRgb(255, 255, 255));
    }
}

TEST(osGridTest, SetGridLeavesThePictureUntilRefreshFillsTheCellInside) {
    osGrid g(12, 10, 18);
    const QImage before = g.picture(g.pictureRect());
    g.setGrid(3, 2);
    EXPECT_EQ(g.getgridSelected(3, 2), 1);
    // setGrid changes only the value; until refresh the picture stays exactly as before.
    EXPECT_EQ(g.picture(g.pictureRect()), before);

    g.refresh();
    // The inside of cell (3, 2): 17 x 17 pixels from (37, 19); its lines stay black.
    for (int x = 36; x <= 54; ++x) {
        for (int y = 18; y <= 36; ++y) {
            const bool inside = x >= 37 && x <= 53 && y >= 19 && y <= 35;
            ASSERT_EQ(inkAt(g, x, y), inside ? Ink::On : Ink::Black) << x << "," << y;
        }
    }
    // Pixel 55 lies inside column 4, which stays white.
    EXPECT_EQ(inkAt(g, 55, 20), Ink::White) << "the neighbour";
}

TEST(osGridTest, SetCellSwitchesOneCellAndRepaintsOnlyItsInside) {
    osGrid g(4, 3, 10);
    g.setCell(2, 3, true);
    EXPECT_EQ(g.getgridSelected(2, 3), 1);
    // With 10-pixel cells, cell (2, 3) spans x 10 to 20 and y 20 to 30; (15, 25) is its middle,
    // and it is drawn without a refresh.
    EXPECT_EQ(inkAt(g, 15, 25), Ink::On);
    EXPECT_EQ(inkAt(g, 10, 25), Ink::Black) << "the line on its left";
    g.setCell(2, 3, false);
    EXPECT_EQ(g.getgridSelected(2, 3), 0);
    EXPECT_EQ(inkAt(g, 15, 25), Ink::White);
    EXPECT_EQ(inkAt(g, 10, 25), Ink::Black);
}

TEST(osGridTest, InvertFlipsEveryValueWithRowAndColumnZeroAndClearEmptiesIt) {
    osGrid g(5, 4, 9);
    g.invertGrid();
    expectValues(g, 1);
    expectCellsDrawn(g, Ink::On);

    g.invertGrid();
    expectValues(g, 0);
    expectCellsDrawn(g, Ink::White);

    g.setGrid(2, 2);
    g.invertGrid();
    EXPECT_EQ(g.getgridSelected(2, 2), 0);
    // Corner (0, 0) was flipped to 1 by this invert, which shows that invert reaches row and
    // column 0 and not just the cells.
    EXPECT_EQ(g.getgridSelected(0, 0), 1);
    g.clearGrid();
    expectValues(g, 0);
    expectCellsDrawn(g, Ink::White);
}

TEST(osGridTest, ValuesOutsideTheIndexRangeFailAndChangeNothing) {
    osGrid g(12, 10, 18);
    // (0, 0) and (width, height) are the two ends of the valid range; one index beyond either end,
    // or any negative index, throws.
    EXPECT_EQ(g.getgridSelected(0, 0), 0) << "the corner exists, though it is no cell";
    EXPECT_EQ(g.getgridSelected(12, 10), 0);
    struct Case {
        int x;
        int y;
    };
    for (const Case c : {Case{13, 1}, Case{1, 11}, Case{-1, 0}, Case{0, -1}}) {
        EXPECT_THROW((void)g.getgridSelected(c.x, c.y), framework::OutOfBoundsException)
            << c.x << "," << c.y;
        EXPECT_THROW(g.setGrid(c.x, c.y), framework::OutOfBoundsException);
        EXPECT_THROW(g.setCell(c.x, c.y, true), framework::OutOfBoundsException);
    }
    // Reading every value after the throws shows that the failing setGrid and setCell calls
    // changed nothing.
    expectValues(g, 0);
}

TEST(osGridTest, AGridWhosePictureCannotBeMadeFailsAsAMissingObject) {
    struct Case {
        int width;
        int height;
        int gsize;
    };
    for (const Case c :
         {Case{0, 10, 18}, Case{12, 0, 18}, Case{12, 10, 0}, Case{-3, 10, 18}, Case{12, 10, -18},
          Case{40000, 1, 1}, Case{5000, 5000, 6}, Case{2147483647, 2, 2}}) {
        EXPECT_THROW(osGrid(c.width, c.height, c.gsize), framework::NilObjectException)
            << c.width << " x " << c.height << " cells of " << c.gsize;
    }
    // The smallest grid, one cell of one pixel, can be made.
    EXPECT_NO_THROW(osGrid(1, 1, 1));
}
