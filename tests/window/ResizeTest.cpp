// Resizing the window and dragging the splitter: the panes keep their room, the canvas keeps
// its right edge, the frame lines follow the canvas and the scroll ranges follow the picture.

#include "WindowTestSupport.h"

#include <QScrollBar>

#include <algorithm>
#include <string>
#include <vector>

namespace {

QStringList squareRows(int side) {
    return QStringList(side, QString(side, u'Q'));
}

QRect inContents(const Window1& w, const QWidget* control) {
    return {control->mapTo(w.form().content, QPoint(0, 0)), control->size()};
}

void dragSplitter(Window1& w, int dx) {
    const QPoint grab(4, 100);
    QTest::mousePress(w.form().WindowSplitter1, Qt::LeftButton, {}, grab);
    QTest::mouseMove(w.form().WindowSplitter1, grab + QPoint(dx, 0));
    QTest::mouseRelease(w.form().WindowSplitter1, Qt::LeftButton, {}, grab + QPoint(dx, 0));
}

void resizeContents(Window1& w, int width, int height) {
    const QSize frame = w.size() - w.form().content->size();
    w.resize(QSize(width, height) + frame);
    QCoreApplication::processEvents();
}

// The frame lines run along the canvas's top and left edges and end where it does.
void expectFrameLinesAlongTheCanvas(const Window1& w) {
    const QRect canvas = inContents(w, w.form().WordCanvas);
    EXPECT_EQ(w.form().Line1->X1(), canvas.left());
    EXPECT_EQ(w.form().Line1->X2(), canvas.left() + canvas.width());
    EXPECT_EQ(w.form().Line2->X1(), canvas.left() - 1);
    EXPECT_EQ(w.form().Line2->X2(), canvas.left() - 1);
    EXPECT_EQ(w.form().Line2->Y2(), w.form().Line2->Y1() + canvas.height());
}

} // namespace

TEST_F(WindowTest, DraggingTheSplitterMovesTheRightPaneAndKeepsTheCanvasRightEdge) {
    Window1* w = openWindow();
    showEdited(*w, [](PuzzleDocument& d) { d.z = letterPuzzle(squareRows(40)); });
    const QSize picture = w->view().p().size();
    ASSERT_GT(picture.width(), 298);
    ASSERT_GT(picture.height(), 349);
    const QRect list = inContents(*w, w->form().ListBox1);
    const QRect canvas = inContents(*w, w->form().WordCanvas);
    const QRect bar = inContents(*w, w->form().hScrollBar);
    const QRect vBar = inContents(*w, w->form().vScrollBar);

    dragSplitter(*w, 40);
    EXPECT_EQ(w->form().WindowSplitter1->x(), 264 + 40);
    EXPECT_EQ(inContents(*w, w->form().ListBox1), list.adjusted(0, 0, 40, 0));
    EXPECT_EQ(inContents(*w, w->form().WordCanvas), canvas.adjusted(40, 0, 0, 0));
    EXPECT_EQ(inContents(*w, w->form().hScrollBar), bar.adjusted(40, 0, 0, 0));
    EXPECT_EQ(inContents(*w, w->form().vScrollBar), vBar) << "stays";
    EXPECT_EQ(w->form().Line2->X1(), 279 + 40);
    expectFrameLinesAlongTheCanvas(*w);
    EXPECT_EQ(w->form().hScrollBar->maximum(), picture.width() - (298 - 40))
        << "for the narrower canvas";
    EXPECT_EQ(w->form().vScrollBar->maximum(), picture.height() - 349);

    dragSplitter(*w, -100); // back, and beyond: 250 pixels stay on the left
    EXPECT_EQ(w->form().WindowSplitter1->x(), 250);
    EXPECT_EQ(inContents(*w, w->form().ListBox1), list.adjusted(0, 0, -14, 0));
    EXPECT_EQ(inContents(*w, w->form().WordCanvas), canvas.adjusted(-14, 0, 0, 0));
    expectFrameLinesAlongTheCanvas(*w);
}

TEST_F(WindowTest, ANarrowerWindowPushesTheSplitterLeftAndThePanesKeepTheirRoom) {
    Window1* w = openWindow();
    dragSplitter(*w, 1000); // as far as 100 pixels from the right edge
    ASSERT_EQ(w->form().WindowSplitter1->x(), 500);
    const QRect list = inContents(*w, w->form().ListBox1);
    const QRect canvas = inContents(*w, w->form().WordCanvas);
    const QRect bar = inContents(*w, w->form().hScrollBar);

    resizeContents(*w, 560, 400);
    EXPECT_EQ(w->form().WindowSplitter1->x(), 460);
    EXPECT_EQ(inContents(*w, w->form().ListBox1), list.adjusted(0, 0, -40, 0));
    // The canvas lost 40 pixels on the right to the window and won them back on the left.
    EXPECT_EQ(inContents(*w, w->form().WordCanvas), canvas.adjusted(-40, 0, -40, 0));
    EXPECT_EQ(inContents(*w, w->form().hScrollBar), bar.adjusted(-40, 0, -40, 0));
    expectFrameLinesAlongTheCanvas(*w);

    // At the smallest window both panes keep their minimums.
    resizeContents(*w, 100, 100);
    ASSERT_EQ(w->form().content->size(), QSize(500, 381));
    EXPECT_EQ(w->form().WindowSplitter1->x(), 400);
    EXPECT_GE(w->form().WindowSplitter1->x(), 250);
    EXPECT_GT(w->form().WordCanvas->width(), 0);
    expectFrameLinesAlongTheCanvas(*w);

    // A wider window leaves the splitter where it is.
    resizeContents(*w, 800, 500);
    EXPECT_EQ(w->form().WindowSplitter1->x(), 400);
    expectFrameLinesAlongTheCanvas(*w);
}

TEST_F(WindowTest, ScrollMaximaAreWhatThePictureExceedsTheCanvasByAndNeverNegative) {
    Window1* w = openWindow();
    // Grids of columns x rows; a picture smaller than the canvas has nothing to scroll.
    const std::vector<QSize> grids = {{40, 40}, {2, 2}, {2, 60}, {60, 2}};
    for (const QSize grid : grids) {
        SCOPED_TRACE(std::to_string(grid.width()) + " x " + std::to_string(grid.height()));
        showEdited(*w, [grid](PuzzleDocument& d) {
            d.z = letterPuzzle(QStringList(grid.height(), QString(grid.width(), u'Q')));
        });
        // A resize measures the picture against the canvas again.
        resizeContents(*w, 601, 400);
        resizeContents(*w, 600, 400);
        const QSize picture = w->view().p().size();
        EXPECT_EQ(w->form().hScrollBar->maximum(), std::max(0, picture.width() - 298));
        EXPECT_EQ(w->form().vScrollBar->maximum(), std::max(0, picture.height() - 349));
        EXPECT_EQ(w->form().hScrollBar->minimum(), 0);
        EXPECT_EQ(w->form().vScrollBar->minimum(), 0);
    }

    // A larger window shows more of the picture.
    showEdited(*w, [](PuzzleDocument& d) { d.z = letterPuzzle(squareRows(40)); });
    const QSize picture = w->view().p().size();
    w->form().hScrollBar->setValue(picture.width() - 298);
    resizeContents(*w, 700, 450);
    EXPECT_EQ(w->form().hScrollBar->maximum(), picture.width() - 398);
    EXPECT_EQ(w->form().vScrollBar->maximum(), picture.height() - 399);
    EXPECT_EQ(w->form().hScrollBar->value(), picture.width() - 398) << "kept inside the new range";
}
