// The window's small controls and helpers on their own.

#include "window/Controls.h"
#include "WindowTestSupport.h"
#include "support/Waits.h"
#include "window/Anchors.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// The expected rects follow from one start (10, 10, 50, 20) and a growth of (30, 40). Right alone
// moves x from 10 to 40. Bottom alone moves y from 10 to 50. Left and right together stretch the
// width from 50 to 80. Top, bottom and right move x to 40 and stretch the height from 20 to 60. No
// edges, or left and top, leave the control where it was.
TEST(Anchors, ControlsFollowTheEdgesTheyAreAnchoredTo) {
    QWidget container;
    struct Case {
        Qt::Edges edges;
        QRect after; // from (10, 10, 50, 20) when the container grows by (30, 40)
    };
    const std::vector<Case> cases = {
        {{}, {10, 10, 50, 20}},
        {Qt::LeftEdge | Qt::TopEdge, {10, 10, 50, 20}},
        {Qt::RightEdge, {40, 10, 50, 20}},
        {Qt::BottomEdge, {10, 50, 50, 20}},
        {Qt::LeftEdge | Qt::RightEdge, {10, 10, 80, 20}},
        {Qt::TopEdge | Qt::BottomEdge | Qt::RightEdge, {40, 10, 50, 60}},
    };
    // The size given here is what resizeTo measures the change from, so the later resize to
    // 130×140 counts as a growth of (30, 40).
    Anchors anchors(QSize(100, 100));
    std::vector<QWidget*> controls;
    for (const Case& c : cases) {
        auto* control = new QWidget(&container);
        control->setGeometry(10, 10, 50, 20);
        anchors.add(control, c.edges);
        controls.push_back(control);
    }
    anchors.resizeTo(QSize(130, 140));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(controls[i]->geometry(), cases[i].after) << i;
    }

    // Moves made by other code are kept: only the change of size is applied.
    controls[4]->setGeometry(0, 10, 100, 20);
    // From 130 to 120 the width shrinks by 10. Control 4 is anchored left and right, so it keeps
    // the x of 0 it was moved to, and its width goes from 100 to 90. The delta is applied to the
    // current geometry, not to the geometry the control had when it was added.
    anchors.resizeTo(QSize(120, 140));
    EXPECT_EQ(controls[4]->geometry(), QRect(0, 10, 90, 20));
}

TEST(WindowTimer, KnowsItsWindowOnlyWhileTheWindowLives) {
    WindowTimer timer;
    EXPECT_EQ(timer.interval(), 50);
    EXPECT_FALSE(timer.isActive());
    auto window = std::make_unique<QWidget>();
    timer._SetWindow(window.get());
    EXPECT_EQ(timer.Window(), window.get());
    // Once the window is destroyed, Window() has to return null, so the timer holds no pointer to
    // a dead widget.
    window.reset();
    EXPECT_EQ(timer.Window(), nullptr);
}

TEST(ListBox, ReportsAFinishedEditOnlyAfterItsEditorHasGone) {
    ListBox list;
    list.setColumnCount(1);
    list.setRowCount(1);
    list.setItem(0, 0, new QTableWidgetItem(QStringLiteral("old")));
    list.setCellType(0, 0, ListBox::TypeEditable);
    list.resize(200, 100);
    list.show();
    ASSERT_TRUE(waitExposed(&list));

    int reports = 0;
    QObject::connect(&list, &ListBox::cellAction, [&](int row, int column) {
        ++reports;
        EXPECT_EQ(row, 0);
        EXPECT_EQ(column, 0);
        EXPECT_EQ(list.cell(0, 0), QStringLiteral("new"));
        // Emptying the table inside the handler is only harmless if the report comes after the
        // editor has closed, which is why the report is deferred.
        list.setRowCount(0); // rebuilding the rows here is safe
    });
    // editCellLater only queues the edit, so settle() must run before the editor can be found.
    list.editCellLater(0, 0);
    settle();
    QLineEdit* editor = openEditor(&list);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("new"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Return commits the text at once, but the report waits for a later turn of the event loop.
    EXPECT_EQ(reports, 0) << "not while the editor closes";
    settle();
    EXPECT_EQ(reports, 1);

    // Escape ends an edit without a report.
    list.setRowCount(1);
    list.setItem(0, 0, new QTableWidgetItem(QStringLiteral("keep")));
    list.setCellType(0, 0, ListBox::TypeEditable);
    list.editCellLater(0, 0);
    settle();
    editor = openEditor(&list);
    ASSERT_NE(editor, nullptr);
    // Escape discards the typed text, so the cell keeps "keep" and reports stays at 1.
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(list.cell(0, 0), QStringLiteral("keep"));
}

TEST(ListBox, FillsRowsInSlicesBetweenOtherEvents) {
    ListBox list;
    list.setColumnCount(2);
    QSignalSpy filled(&list, &ListBox::rowsFilled);
    const auto text = [](const QString& tag) {
        return [tag](int row, int column) {
            return QStringLiteral("%1 %2 %3").arg(tag).arg(row).arg(column);
        };
    };

    // A short list is in at once.
    list.fillRows(3, text(QStringLiteral("short")));
    // Three rows fill synchronously and emit rowsFilled once, so fillingRows is already false
    // here.
    EXPECT_FALSE(list.fillingRows());
    EXPECT_EQ(filled.count(), 1);
    EXPECT_EQ(rowsOf(&list, 1), (QStringList{"short 0 1", "short 1 1", "short 2 1"}));

    // A long one: the first rows at once, the rest while other events still run.
    constexpr int kRows = 60000;
    // With 60000 rows, only some rows are in on return and the rest arrive in later slices; that
    // is why the first cell can be checked at once.
    list.fillRows(kRows, text(QStringLiteral("first")));
    EXPECT_GT(list.rowCount(), 0);
    EXPECT_EQ(list.cell(0, 0), QStringLiteral("first 0 0"));
    // Dropped before its end by a fill of its own.
    int eventsDuringFill = 0;
    QTimer other;
    other.setInterval(0);
    // A zero-interval timer ticks on every loop pass; counting only the ticks that land while a
    // fill runs shows that the fill yields to other events.
    QObject::connect(&other, &QTimer::timeout, [&] { eventsDuringFill += list.fillingRows(); });
    other.start();
    // Stops at half the rows, so the second fillRows starts while the first is still unfinished.
    while (list.fillingRows() && list.rowCount() < kRows / 2) {
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(list.fillingRows()) << "no slices: all rows at once";
    // The restarted fill replaces the unfinished one, which never emits rowsFilled; that is why
    // the count ends at 2, not 3.
    list.fillRows(kRows, text(QStringLiteral("second")));
    while (list.fillingRows()) {
        QCoreApplication::processEvents();
    }
    other.stop();
    EXPECT_GT(eventsDuringFill, 0);
    EXPECT_EQ(filled.count(), 2) << "once for the short fill and once for the second";
    ASSERT_EQ(list.rowCount(), kRows);
    // A stride of 997 samples about 61 rows across the whole range; the last row is checked on its
    // own below.
    for (int r = 0; r < kRows; r += 997) {
        EXPECT_EQ(list.cell(r, 0), QStringLiteral("second %1 0").arg(r));
        EXPECT_EQ(list.cell(r, 1), QStringLiteral("second %1 1").arg(r));
        EXPECT_EQ(list.cellType(r, 0), ListBox::TypeDefault);
    }
    EXPECT_EQ(list.cell(kRows - 1, 1), QStringLiteral("second %1 1").arg(kRows - 1));

    // Zero rows still empties the table and still emits rowsFilled once.
    list.fillRows(0, text(QStringLiteral("none")));
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(filled.count(), 3);
}

TEST(ListBox, ColumnsKeepTheirSharesOfTheWidth) {
    ListBox list;
    list.setColumnCount(2);
    list.resize(200, 100);
    list.show();
    ASSERT_TRUE(waitExposed(&list));
    list.setColumnWidth(0, 60);
    list.resize(400, 100);
    QCoreApplication::processEvents();
    // The list doubles from 200 to 400 wide, and column 0 doubles from 60 to 120.
    EXPECT_EQ(list.columnWidth(0), 120);
    EXPECT_EQ(list.columnWidth(0) + list.columnWidth(1), list.viewport()->width())
        << "the last column takes the rest";
}
