// The window as its construction leaves it: controls, pages, initial states, geometry and
// anchoring.

#include "WindowTestSupport.h"

#include "shell/BundlePictures.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <memory>

namespace {

// The page of TabPanel1 a control shows on (1..4), or 0 when it is on no page.
int pageOf(const Window1& w, const QWidget* control) {
    // Walks up the parent chain until a widget is one of TabPanel1's pages. For example, a length
    // box inside GroupBox3 on the second page hits that page, index 1, and returns 2. const_cast
    // is needed because indexOf takes a non-const pointer.
    for (const QWidget* p = control; p != nullptr; p = p->parentWidget()) {
        const int index = w.form().TabPanel1->indexOf(const_cast<QWidget*>(p));
        if (index >= 0) {
            return index + 1;
        }
    }
    // The chain reached a top-level widget without meeting a page.
    return 0;
}

QRect inContents(const Window1& w, const QWidget* control) {
    // Maps the control's origin into the form's content widget. Rectangles then compare the same
    // way however deeply the control is nested and wherever the window sits on screen.
    return {control->mapTo(w.form().content, QPoint(0, 0)), control->size()};
}

} // namespace

TEST_F(WindowTest, ConstructionSetsTheLaidOutStatesAndRunsNoHandler) {
    // Pointed at the source resources for this test only; it is cleared at the end so later tests
    // find no folder set.
    setBundleResourcesFolder(QStringLiteral(KESTRANE_SOURCE_RESOURCES));
    // The number fields' own Open events, at the end of construction, fill them from the
    // preferences, and a text that changes runs its change handler. With the texts the fields
    // are made with they change nothing, so any handler run counted here comes from building.
    prefs().PutInteger(PrefKeys::FontSize, 18);
    prefs().PutInteger(PrefKeys::FontSpacing, 18);
    // A local counter fed by a hand-built WindowServices, so only this window's construction can
    // raise it.
    int handlerRuns = 0;
    WindowServices services;
    services.handlerObserver = [&] { ++handlerRuns; };
    // Built directly rather than through File > New, so no Open event runs and the checks below
    // see the state before opening.
    const auto w = std::make_unique<Window1>(*app_, prefs(), services);
    EXPECT_EQ(handlerRuns, 0);
    EXPECT_EQ(w->Title(), QStringLiteral("Untitled"));

    // Nothing of the document exists before the Open event.
    EXPECT_EQ(w->document().z, nullptr);
    EXPECT_EQ(w->generationRun().previous(), nullptr);
    EXPECT_TRUE(w->view().p().isNull());
    EXPECT_TRUE(w->nudgeOver());
    EXPECT_FALSE(w->document().maskValid);
    EXPECT_EQ(w->document().mask.upperColumn(), 0);
    EXPECT_EQ(w->document().mask.upperRow(), 0);
    EXPECT_EQ(w->document().picScale, 0);
    EXPECT_EQ(w->document().theTextColour, QColor(Qt::black));

    EXPECT_EQ(w->form().TabPanel1->currentIndex(), 0);
    EXPECT_EQ(w->form().TabPanel1->tabText(0), QStringLiteral("Basic"));
    EXPECT_EQ(w->form().TabPanel1->tabText(3), QStringLiteral("Extra"));
    EXPECT_FALSE(w->form().RadioButton1->isChecked());
    EXPECT_TRUE(w->form().RadioButton2->isChecked());
    EXPECT_FALSE(w->form().RadioButton3->isChecked());
    EXPECT_EQ(w->form().EditField5->text(), QStringLiteral("18"));
    EXPECT_EQ(w->form().EFSpacing->text(), QStringLiteral("18"));
    EXPECT_TRUE(w->form().EditField5->isReadOnly());
    EXPECT_TRUE(w->form().EFSpacing->isReadOnly());
    EXPECT_TRUE(w->form().EditHeader->text().isEmpty());

    // One expected check box: its caption, its initial state and its 1-based page as pageOf counts
    // it.
    struct Box {
        QCheckBox* box;
        const char* caption;
        bool checked;
        int page;
    };
    const std::vector<Box> boxes = {
        {w->form().CBFillUsed, "Fill with letters used", true, 3},
        {w->form().CBDuplicates, "Check for duplicates", true, 3},
        {w->form().CBShowSolution, "Show solution", true, 3},
        {w->form().CBPrintHeader, "Print Header", true, 3},
        {w->form().CheckBox1, "Draw Border", false, 3},
        {w->form().CBPrintWords, "Print Guidance", true, 4},
        {w->form().UseCluesCheckBox, "Print Clues", false, 4},
        {w->form().UsePhraseCheckBox, "Use Phrase", false, 4},
        {w->form().ListBelowCheckBox, "List Below", false, 4},
        {w->form().theUseLockedCheckbox, "Use Locked", false, 4},
        {w->form().useInstructionsCheckBox, "Use Instructions", false, 4},
    };
    for (const Box& b : boxes) {
        EXPECT_EQ(b.box->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.box->isChecked(), b.checked) << b.caption;
        EXPECT_EQ(pageOf(*w, b.box), b.page) << b.caption;
    }

    // Every length box is found by its index, whatever the order they were made in.
    for (int i = 0; i < kLengthFlagCount; ++i) {
        ASSERT_NE(w->form().CBLength1(i), nullptr);
        EXPECT_EQ(w->form().CBLength1(i)->Index(), i);
        // Index i is captioned i + 2, except index 15, which shows "+". For example, index 0 shows
        // "2" and index 14 shows "16".
        EXPECT_EQ(w->form().CBLength1(i)->text(),
                  i == 15 ? QStringLiteral("+") : QString::number(i + 2));
        EXPECT_TRUE(w->form().CBLength1(i)->isChecked());
        EXPECT_EQ(pageOf(*w, w->form().CBLength1(i)), 2);
        EXPECT_EQ(w->form().CBLength1(i)->font().pixelSize(), 8);
    }
    // The first length box sits in GroupBox3, and neighbouring boxes share one parent.
    EXPECT_EQ(w->form().CBLength1(0)->parentWidget(), w->form().GroupBox3);
    EXPECT_EQ(w->form().CBLength1(7)->parentWidget(), w->form().CBLength1(6)->parentWidget());
    // Indices outside the range return null instead of failing.
    EXPECT_EQ(w->form().CBLength1(-1), nullptr);
    EXPECT_EQ(w->form().CBLength1(16), nullptr);

    for (int i = 0; i < kDirectionCount; ++i) {
        ASSERT_NE(w->form().dirCheck(i), nullptr);
        EXPECT_EQ(w->form().dirCheck(i)->Index(), i);
        EXPECT_TRUE(w->form().dirCheck(i)->isChecked());
        EXPECT_EQ(pageOf(*w, w->form().dirCheck(i)), 1);
        // Each direction box shows the arrow picture for its own index.
        EXPECT_EQ(w->form().dirCheck(i)->picture().toImage(), arrowPicture(i).toImage()) << i;
        // Without this, two null pictures would also compare equal above.
        EXPECT_FALSE(w->form().dirCheck(i)->picture().isNull());
    }
    // Index 8 gives null, like the out-of-range length indices.
    EXPECT_EQ(w->form().dirCheck(8), nullptr);

    EXPECT_EQ(w->form().StartStop->text(), QStringLiteral("Create"));
    EXPECT_TRUE(w->form().StartStop->isEnabled());
    EXPECT_EQ(w->form().NudgeButton->text(), QStringLiteral("Nudge"));
    EXPECT_FALSE(w->form().NudgeButton->isEnabled());
    for (const QPushButton* b : {w->form().PushButton1, w->form().PushButton2, w->form().StartStop,
                                 w->form().NudgeButton}) {
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << "Return belongs to the entry field";
    }
    EXPECT_TRUE(w->form().ChasingArrows1->isHidden());
    EXPECT_TRUE(w->form().InvisibleEditField->isHidden());
    EXPECT_FALSE(w->form().InvisibleEditField->isEnabled());
    // The progress bar counts in ten-thousandths and starts empty.
    EXPECT_EQ(w->form().ProgressBar1->maximum(), 10000);
    EXPECT_EQ(w->form().ProgressBar1->value(), 0);
    // The timer is made stopped, with a 50 ms tick, and belongs to this window.
    EXPECT_FALSE(w->form().Timer1->isActive());
    EXPECT_EQ(w->form().Timer1->interval(), 50);
    EXPECT_EQ(w->form().Timer1->Window(), w.get());
    EXPECT_EQ(w->form().ListBox1->columnCount(), 2);
    EXPECT_EQ(w->form().ListBox1->model()->headerData(0, Qt::Horizontal), QStringLiteral("Words"));
    EXPECT_EQ(w->form().ListBox1->model()->headerData(1, Qt::Horizontal), QStringLiteral("Clues"));
    EXPECT_EQ(w->form().ListBox1->rowCount(), 0);
    // With sorting off, rows stay in the order they were added.
    EXPECT_FALSE(w->form().ListBox1->isSortingEnabled());
    EXPECT_EQ(w->form().ListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);

    EXPECT_EQ(handlerRuns, 0);
    setBundleResourcesFolder(QString());
}

TEST_F(WindowTest, AWindowOpensAt600By400AndEveryPageKeepsItsControlsInside) {
    Window1* w = openWindow();
    EXPECT_EQ(w->form().content->size(), QSize(600, 400));
    // The smallest size is 500 x 381, and the maximum of 32000 is effectively no limit.
    EXPECT_EQ(w->form().content->minimumSize(), QSize(500, 381));
    EXPECT_EQ(w->form().content->maximumSize(), QSize(32000, 32000));

    struct Placed {
        QWidget* control;
        int page;
    };
    std::vector<Placed> onPages = {
        {w->form().StaticText2, 1},
        {w->form().StaticText3, 1},
        {w->form().LittleArrows2, 1},
        {w->form().LittleArrows3, 1},
        {w->form().EditField3, 1},
        {w->form().EditField4, 1},
        {w->form().flipDirs, 1},
        {w->form().GroupBox1, 2},
        {w->form().RadioButton1, 2},
        {w->form().RadioButton2, 2},
        {w->form().RadioButton3, 2},
        {w->form().GroupBox3, 2},
        {w->form().CBFillUsed, 3},
        {w->form().CBDuplicates, 3},
        {w->form().CBShowSolution, 3},
        {w->form().CBPrintHeader, 3},
        {w->form().CheckBox1, 3},
        {w->form().ColourPick, 3},
        {w->form().EditHeader, 3},
        {w->form().StaticText7, 3},
        {w->form().CBPrintWords, 4},
        {w->form().UseCluesCheckBox, 4},
        {w->form().UsePhraseCheckBox, 4},
        {w->form().ListBelowCheckBox, 4},
        {w->form().theUseLockedCheckbox, 4},
        {w->form().useInstructionsCheckBox, 4},
    };
    // Every length box belongs on the second page and every direction box on the first, added to
    // the same check.
    for (int i = 0; i < kLengthFlagCount; ++i) {
        onPages.push_back({w->form().CBLength1(i), 2});
    }
    for (int i = 0; i < kDirectionCount; ++i) {
        onPages.push_back({w->form().dirCheck(i), 1});
    }
    for (int page = 1; page <= 4; ++page) {
        // The events are processed so the page switch has laid out and shown its controls before
        // visibility and geometry are read.
        w->form().TabPanel1->setCurrentIndex(page - 1);
        QCoreApplication::processEvents();
        const QWidget* pageWidget = w->form().TabPanel1->widget(page - 1);
        const QRect pageRect(QPoint(0, 0), pageWidget->size());
        for (const Placed& c : onPages) {
            const QString name = c.control->objectName();
            EXPECT_EQ(pageOf(*w, c.control), c.page) << name.toStdString();
            // Only the page in front shows its controls.
            EXPECT_EQ(c.control->isVisible(), c.page == page) << name.toStdString();
            if (c.page == page) {
                // Maps into the page's own coordinates; a control reaching past the page edge
                // fails the containment check.
                const QRect r(c.control->mapTo(pageWidget, QPoint(0, 0)), c.control->size());
                EXPECT_TRUE(pageRect.contains(r)) << name.toStdString() << " is clipped";
            }
        }
    }
    // A label laid out to start left of the panel is not cut off: it keeps its right edge.
    EXPECT_GE(
        w->form().StaticText2->width(),
        w->form().StaticText2->fontMetrics().horizontalAdvance(w->form().StaticText2->text()));

    // The window's own controls where the layout puts them.
    EXPECT_EQ(inContents(*w, w->form().WordCanvas), QRect(280, 13, 298, 349));
    EXPECT_EQ(inContents(*w, w->form().ListBox1), QRect(12, 12, 238, 124));
    EXPECT_EQ(inContents(*w, w->form().TabPanel1), QRect(10, 238, 240, 142));
    // An 8-pixel bar at x 264, running the content height minus 14 pixels.
    EXPECT_EQ(inContents(*w, w->form().WindowSplitter1), QRect(264, 0, 8, 386));
    // The frame lines end where the canvas does, once the first resize has renewed them.
    EXPECT_EQ(w->form().Line2->X1(), 279);
    EXPECT_EQ(w->form().Line2->Y2(), 12 + 349);
    EXPECT_EQ(w->form().Line1->X2(), 280 + 298);
}

TEST_F(WindowTest, ResizingMovesAndStretchesTheAnchoredControls) {
    Window1* w = openWindow();
    struct Before {
        QWidget* control;
        QRect rect;
    };
    std::vector<Before> before;
    for (QWidget* c : std::initializer_list<QWidget*>{
             w->form().WordCanvas, w->form().hScrollBar, w->form().vScrollBar, w->form().ListBox1,
             w->form().TabPanel1, w->form().ProgressBar1, w->form().WindowSplitter1,
             w->form().EditField1, w->form().StartStop, w->form().useInstructionsCheckBox,
             w->form().Line1}) {
        // Records each rectangle before the resize to compare against afterwards.
        before.push_back({c, inContents(*w, c)});
    }
    w->resize(w->width() + 100, w->height() + 50);
    QCoreApplication::processEvents();
    // The whole 100 x 50 growth of the window reaches the content widget, which the deltas below
    // assume.
    ASSERT_EQ(w->form().content->size(), QSize(700, 450));

    // {dx, dy, dw, dh} for each control above, in order.
    const std::vector<std::array<int, 4>> moved = {
        {0, 0, 100, 50}, // canvas: every edge
        {0, 50, 100, 0}, // horizontal scroll bar: left, right, bottom
        {100, 0, 0, 50}, // vertical scroll bar: top, right, bottom
        {0, 0, 0, 50},   // list: left, top, bottom
        {0, 50, 0, 0},   // tab panel: left, bottom
        {0, 50, 100, 0}, // progress bar: left, right, bottom
        {0, 0, 0, 50},   // splitter: top, bottom
        {0, 50, 0, 0},   // entry field: left, bottom
        {0, 50, 0, 0},   // Create: left, bottom
        {0, 50, 0, 0},   // a page control follows its page
        {0, 0, 100, 0},  // the top frame line follows the canvas's width
    };
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Moves by dx, dy, then grows by dw, dh. For example, the horizontal scroll bar drops 50
        // and widens 100.
        const QRect expected = before[i]
                                   .rect.translated(moved[i][0], moved[i][1])
                                   .adjusted(0, 0, moved[i][2], moved[i][3]);
        EXPECT_EQ(inContents(*w, before[i].control), expected)
            << before[i].control->objectName().toStdString();
    }

    // Never below the smallest size.
    w->resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->form().content->size(), QSize(500, 381));
}

TEST_F(WindowTest, TheSplitterKeeps250PixelsBeforeItAnd100AfterIt) {
    Window1* w = openWindow();
    WindowSplitter* bar = w->form().WindowSplitter1;
    // A point inside the 8-pixel-wide bar.
    const QPoint grab(4, 100);
    struct Case {
        int dragBy;
        int left;
    };
    const std::vector<Case> cases = {
        {-200, 250}, // stops 250 pixels from the left
        {30, 280},
        {1000, 500}, // stops 100 pixels from the right edge of the 600-pixel window
    };
    // Each case starts where the previous one left the bar. From 264, dragging -200 would reach 64
    // and stops at 250; then +30 gives 280; then +1000 stops at 500, which is 600 - 100.
    for (const Case& c : cases) {
        // A new spy for each case, so each drag should emit exactly once.
        QSignalSpy moves(bar, &WindowSplitter::splitterMoved);
        const int start = bar->x();
        QTest::mousePress(bar, Qt::LeftButton, {}, grab);
        QTest::mouseMove(bar, grab + QPoint(c.dragBy, 0));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grab);
        EXPECT_EQ(bar->x(), c.left) << c.dragBy;
        ASSERT_EQ(moves.count(), 1);
        // For example, the first case reports 250 - 264 = -14 and the second 280 - 250 = 30.
        EXPECT_EQ(moves.at(0).at(0).toInt(), c.left - start) << "reports the distance moved";
    }
}

TEST_F(WindowTest, ControlEventsReachTheirHandlersButADirectionToggleRunsNone) {
    Window1* w = openWindow();
    // Counted from here, since opening the window may already have run handlers.
    const int base = handlerRuns_;

    w->form().TabPanel1->setCurrentIndex(0);
    // The first page is in front so the arrows are visible. The point lies in their upper part,
    // and clickAt delivers the click to the child widget there.
    clickAt(w->form().LittleArrows2, QPoint(6, 3));
    EXPECT_EQ(handlerRuns_, base + 1) << "the up arrow";

    QTest::mouseClick(w->form().dirCheck(3), Qt::LeftButton);
    EXPECT_FALSE(w->form().dirCheck(3)->isChecked()) << "a toggle flips by itself";
    EXPECT_EQ(handlerRuns_, base + 1) << "and runs no window code";

    // The length boxes are on the second page, which must be in front for the click to land.
    w->form().TabPanel1->setCurrentIndex(1);
    // Box 14 starts checked, so the click unchecks it and runs the length handler once.
    QTest::mouseClick(w->form().CBLength1(14), Qt::LeftButton);
    EXPECT_FALSE(w->form().CBLength1(14)->isChecked());
    EXPECT_EQ(handlerRuns_, base + 2) << "one length box, one run of the shared handler";
}

// Controls with no label of their own say what they are, on hover and to screen readers.
TEST_F(WindowTest, UnlabelledControlsHaveATooltipAndAnAccessibleName) {
    Window1* w = openWindow();
    const std::vector<std::pair<QWidget*, QString>> controls = {
        {w->form().EditField5, QStringLiteral("Letter size")},
        {w->form().EFSpacing, QStringLiteral("Letter spacing")},
        {w->form().ColourPick, QStringLiteral("Text colour")},
    };
    for (const auto& [control, what] : controls) {
        EXPECT_EQ(control->toolTip(), what);
        // Checked non-null before it is used below.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr) << what.toStdString();
        EXPECT_EQ(accessible->text(QAccessible::Name), what);
    }
}
