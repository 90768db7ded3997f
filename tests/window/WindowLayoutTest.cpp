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
    for (const QWidget* p = control; p != nullptr; p = p->parentWidget()) {
        const int index = w.TabPanel1()->indexOf(const_cast<QWidget*>(p));
        if (index >= 0) {
            return index + 1;
        }
    }
    return 0;
}

QRect inContents(const Window1& w, const QWidget* control) {
    return {control->mapTo(w.contents(), QPoint(0, 0)), control->size()};
}

} // namespace

TEST_F(WindowTest, ConstructionSetsTheLaidOutStatesAndRunsNoHandler) {
    setBundleResourcesFolder(QStringLiteral(KESTRANE_SOURCE_RESOURCES));
    // The number fields' own Open events, at the end of construction, fill them from the
    // preferences, and a text that changes runs its change handler. With the texts the fields
    // are made with they change nothing, so any handler run counted here comes from building.
    prefs().PutInteger(PrefKeys::FontSize, 18);
    prefs().PutInteger(PrefKeys::FontSpacing, 18);
    int handlerRuns = 0;
    WindowServices services;
    services.handlerObserver = [&] { ++handlerRuns; };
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

    EXPECT_EQ(w->TabPanel1()->currentIndex(), 0);
    EXPECT_EQ(w->TabPanel1()->tabText(0), QStringLiteral("Basic"));
    EXPECT_EQ(w->TabPanel1()->tabText(3), QStringLiteral("Extra"));
    EXPECT_FALSE(w->RadioButton1()->isChecked());
    EXPECT_TRUE(w->RadioButton2()->isChecked());
    EXPECT_FALSE(w->RadioButton3()->isChecked());
    EXPECT_EQ(w->EditField5()->text(), QStringLiteral("18"));
    EXPECT_EQ(w->EFSpacing()->text(), QStringLiteral("18"));
    EXPECT_TRUE(w->EditField5()->isReadOnly());
    EXPECT_TRUE(w->EFSpacing()->isReadOnly());
    EXPECT_TRUE(w->EditHeader()->text().isEmpty());

    struct Box {
        QCheckBox* box;
        const char* caption;
        bool checked;
        int page;
    };
    const std::vector<Box> boxes = {
        {w->CBFillUsed(), "Fill with letters used", true, 3},
        {w->CBDuplicates(), "Check for duplicates", true, 3},
        {w->CBShowSolution(), "Show solution", true, 3},
        {w->CBPrintHeader(), "Print Header", true, 3},
        {w->CheckBox1(), "Draw Border", false, 3},
        {w->CBPrintWords(), "Print Guidance", true, 4},
        {w->UseCluesCheckBox(), "Print Clues", false, 4},
        {w->UsePhraseCheckBox(), "Use Phrase", false, 4},
        {w->ListBelowCheckBox(), "List Below", false, 4},
        {w->theUseLockedCheckbox(), "Use Locked", false, 4},
        {w->useInstructionsCheckBox(), "Use Instructions", false, 4},
    };
    for (const Box& b : boxes) {
        EXPECT_EQ(b.box->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.box->isChecked(), b.checked) << b.caption;
        EXPECT_EQ(pageOf(*w, b.box), b.page) << b.caption;
    }

    // Every length box is found by its index, whatever the order they were made in.
    for (int i = 0; i < kLengthFlagCount; ++i) {
        ASSERT_NE(w->CBLength1(i), nullptr);
        EXPECT_EQ(w->CBLength1(i)->Index(), i);
        EXPECT_EQ(w->CBLength1(i)->text(), i == 15 ? QStringLiteral("+") : QString::number(i + 2));
        EXPECT_TRUE(w->CBLength1(i)->isChecked());
        EXPECT_EQ(pageOf(*w, w->CBLength1(i)), 2);
        EXPECT_EQ(w->CBLength1(i)->font().pixelSize(), 8);
    }
    EXPECT_EQ(w->CBLength1(0)->parentWidget(), w->GroupBox3());
    EXPECT_EQ(w->CBLength1(7)->parentWidget(), w->CBLength1(6)->parentWidget());
    EXPECT_EQ(w->CBLength1(-1), nullptr);
    EXPECT_EQ(w->CBLength1(16), nullptr);

    for (int i = 0; i < kDirectionCount; ++i) {
        ASSERT_NE(w->dirCheck(i), nullptr);
        EXPECT_EQ(w->dirCheck(i)->Index(), i);
        EXPECT_TRUE(w->dirCheck(i)->isChecked());
        EXPECT_EQ(pageOf(*w, w->dirCheck(i)), 1);
        EXPECT_EQ(w->dirCheck(i)->picture().toImage(), arrowPicture(i).toImage()) << i;
        EXPECT_FALSE(w->dirCheck(i)->picture().isNull());
    }
    EXPECT_EQ(w->dirCheck(8), nullptr);

    EXPECT_EQ(w->StartStop()->text(), QStringLiteral("Create"));
    EXPECT_TRUE(w->StartStop()->isEnabled());
    EXPECT_EQ(w->NudgeButton()->text(), QStringLiteral("Nudge"));
    EXPECT_FALSE(w->NudgeButton()->isEnabled());
    for (const QPushButton* b :
         {w->PushButton1(), w->PushButton2(), w->StartStop(), w->NudgeButton()}) {
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << "Return belongs to the entry field";
    }
    EXPECT_TRUE(w->ChasingArrows1()->isHidden());
    EXPECT_TRUE(w->InvisibleEditField()->isHidden());
    EXPECT_FALSE(w->InvisibleEditField()->isEnabled());
    EXPECT_EQ(w->ProgressBar1()->maximum(), 10000);
    EXPECT_EQ(w->ProgressBar1()->value(), 0);
    for (const WindowTimer* t : {w->Timer1(), w->Timer2()}) {
        EXPECT_FALSE(t->isActive());
        EXPECT_EQ(t->interval(), 50);
        EXPECT_EQ(t->Window(), w.get());
    }
    EXPECT_EQ(w->ListBox1()->columnCount(), 2);
    EXPECT_EQ(w->ListBox1()->model()->headerData(0, Qt::Horizontal), QStringLiteral("Words"));
    EXPECT_EQ(w->ListBox1()->model()->headerData(1, Qt::Horizontal), QStringLiteral("Clues"));
    EXPECT_EQ(w->ListBox1()->rowCount(), 0);
    EXPECT_FALSE(w->ListBox1()->isSortingEnabled());
    EXPECT_EQ(w->ListBox1()->selectionMode(), QAbstractItemView::ExtendedSelection);

    EXPECT_EQ(handlerRuns, 0);
    setBundleResourcesFolder(QString());
}

TEST_F(WindowTest, AWindowOpensAt600By400AndEveryPageKeepsItsControlsInside) {
    Window1* w = openWindow();
    EXPECT_EQ(w->contents()->size(), QSize(600, 400));
    EXPECT_EQ(w->contents()->minimumSize(), QSize(500, 381));
    EXPECT_EQ(w->contents()->maximumSize(), QSize(32000, 32000));

    struct Placed {
        QWidget* control;
        int page;
    };
    std::vector<Placed> onPages = {
        {w->StaticText2(), 1},
        {w->StaticText3(), 1},
        {w->LittleArrows2(), 1},
        {w->LittleArrows3(), 1},
        {w->EditField3(), 1},
        {w->EditField4(), 1},
        {w->flipDirs(), 1},
        {w->GroupBox1(), 2},
        {w->RadioButton1(), 2},
        {w->RadioButton2(), 2},
        {w->RadioButton3(), 2},
        {w->GroupBox3(), 2},
        {w->CBFillUsed(), 3},
        {w->CBDuplicates(), 3},
        {w->CBShowSolution(), 3},
        {w->CBPrintHeader(), 3},
        {w->CheckBox1(), 3},
        {w->ColourPick(), 3},
        {w->EditHeader(), 3},
        {w->StaticText7(), 3},
        {w->CBPrintWords(), 4},
        {w->UseCluesCheckBox(), 4},
        {w->UsePhraseCheckBox(), 4},
        {w->ListBelowCheckBox(), 4},
        {w->theUseLockedCheckbox(), 4},
        {w->useInstructionsCheckBox(), 4},
    };
    for (int i = 0; i < kLengthFlagCount; ++i) {
        onPages.push_back({w->CBLength1(i), 2});
    }
    for (int i = 0; i < kDirectionCount; ++i) {
        onPages.push_back({w->dirCheck(i), 1});
    }
    for (int page = 1; page <= 4; ++page) {
        w->TabPanel1()->setCurrentIndex(page - 1);
        QCoreApplication::processEvents();
        const QWidget* pageWidget = w->TabPanel1()->widget(page - 1);
        const QRect pageRect(QPoint(0, 0), pageWidget->size());
        for (const Placed& c : onPages) {
            const QString name = c.control->objectName();
            EXPECT_EQ(pageOf(*w, c.control), c.page) << name.toStdString();
            // Only the page in front shows its controls.
            EXPECT_EQ(c.control->isVisible(), c.page == page) << name.toStdString();
            if (c.page == page) {
                const QRect r(c.control->mapTo(pageWidget, QPoint(0, 0)), c.control->size());
                EXPECT_TRUE(pageRect.contains(r)) << name.toStdString() << " is clipped";
            }
        }
    }
    // A label laid out to start left of the panel is not cut off: it keeps its right edge.
    EXPECT_GE(w->StaticText2()->width(),
              w->StaticText2()->fontMetrics().horizontalAdvance(w->StaticText2()->text()));

    // The window's own controls where the layout puts them.
    EXPECT_EQ(inContents(*w, w->WordCanvas()), QRect(280, 13, 298, 349));
    EXPECT_EQ(inContents(*w, w->ListBox1()), QRect(12, 12, 238, 124));
    EXPECT_EQ(inContents(*w, w->TabPanel1()), QRect(10, 238, 240, 142));
    EXPECT_EQ(inContents(*w, w->WindowSplitter1()), QRect(264, 0, 8, 386));
    // The frame lines end where the canvas does, once the first resize has renewed them.
    EXPECT_EQ(w->Line2()->X1(), 279);
    EXPECT_EQ(w->Line2()->Y2(), 12 + 349);
    EXPECT_EQ(w->Line1()->X2(), 280 + 298);
}

TEST_F(WindowTest, ResizingMovesAndStretchesTheAnchoredControls) {
    Window1* w = openWindow();
    struct Before {
        QWidget* control;
        QRect rect;
    };
    std::vector<Before> before;
    for (QWidget* c : std::initializer_list<QWidget*>{
             w->WordCanvas(), w->hScrollBar(), w->vScrollBar(), w->ListBox1(), w->TabPanel1(),
             w->ProgressBar1(), w->WindowSplitter1(), w->EditField1(), w->StartStop(),
             w->useInstructionsCheckBox(), w->Line1()}) {
        before.push_back({c, inContents(*w, c)});
    }
    w->resize(w->width() + 100, w->height() + 50);
    QCoreApplication::processEvents();
    ASSERT_EQ(w->contents()->size(), QSize(700, 450));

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
        const QRect expected = before[i]
                                   .rect.translated(moved[i][0], moved[i][1])
                                   .adjusted(0, 0, moved[i][2], moved[i][3]);
        EXPECT_EQ(inContents(*w, before[i].control), expected)
            << before[i].control->objectName().toStdString();
    }

    // Never below the smallest size.
    w->resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->contents()->size(), QSize(500, 381));
}

TEST_F(WindowTest, TheSplitterKeeps250PixelsBeforeItAnd100AfterIt) {
    Window1* w = openWindow();
    WindowSplitter* bar = w->WindowSplitter1();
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
    for (const Case& c : cases) {
        QSignalSpy moves(bar, &WindowSplitter::splitterMoved);
        const int start = bar->x();
        QTest::mousePress(bar, Qt::LeftButton, {}, grab);
        QTest::mouseMove(bar, grab + QPoint(c.dragBy, 0));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grab);
        EXPECT_EQ(bar->x(), c.left) << c.dragBy;
        ASSERT_EQ(moves.count(), 1);
        EXPECT_EQ(moves.at(0).at(0).toInt(), c.left - start) << "reports the distance moved";
    }
}

TEST_F(WindowTest, ControlEventsReachTheirHandlersButADirectionToggleRunsNone) {
    Window1* w = openWindow();
    const int base = handlerRuns_;

    w->TabPanel1()->setCurrentIndex(0);
    clickAt(w->LittleArrows2(), QPoint(6, 3));
    EXPECT_EQ(handlerRuns_, base + 1) << "the up arrow";

    QTest::mouseClick(w->dirCheck(3), Qt::LeftButton);
    EXPECT_FALSE(w->dirCheck(3)->isChecked()) << "a toggle flips by itself";
    EXPECT_EQ(handlerRuns_, base + 1) << "and runs no window code";

    w->TabPanel1()->setCurrentIndex(1);
    QTest::mouseClick(w->CBLength1(14), Qt::LeftButton);
    EXPECT_FALSE(w->CBLength1(14)->isChecked());
    EXPECT_EQ(handlerRuns_, base + 2) << "one length box, one run of the shared handler";
}

// Controls with no label of their own say what they are, on hover and to screen readers.
TEST_F(WindowTest, UnlabelledControlsHaveATooltipAndAnAccessibleName) {
    Window1* w = openWindow();
    const std::vector<std::pair<QWidget*, QString>> controls = {
        {w->EditField5(), QStringLiteral("Letter size")},
        {w->EFSpacing(), QStringLiteral("Letter spacing")},
        {w->ColourPick(), QStringLiteral("Text colour")},
    };
    for (const auto& [control, what] : controls) {
        EXPECT_EQ(control->toolTip(), what);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr) << what.toStdString();
        EXPECT_EQ(accessible->text(QAccessible::Name), what);
    }
}
