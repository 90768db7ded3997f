// The list box on its own: rows read from their owner, edits reported once the editor has
// gone, long texts cut, columns keeping their shares.

#include "shell/ListBox.h"
#include "shell/ListBoxTestSupport.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

TEST(ListBox, ReportsAFinishedEditOnlyAfterItsEditorHasGone) {
    ListBox list;
    list.setColumnCount(1);
    QString stored = QStringLiteral("old");
    list.showRows(1, [&stored](int, int) { return stored; });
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
        list.showRows(0, nullptr); // showing other rows here is safe
    });
    list.editCellLater(0, 0);
    settle();
    QLineEdit* editor = openEditor(&list);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("new"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(reports, 0) << "not while the editor closes";
    settle();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(stored, QStringLiteral("old")) << "the edit is the owner's to store";

    // Escape ends an edit without a report.
    stored = QStringLiteral("keep");
    list.showRows(1, [&stored](int, int) { return stored; });
    list.setCellType(0, 0, ListBox::TypeEditable);
    list.editCellLater(0, 0);
    settle();
    editor = openEditor(&list);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(list.cell(0, 0), QStringLiteral("keep"));
}

// Return or Enter on a selected row reports it activated. A double-click is heard as one, not
// as an activation as well; Return on a row not selected, or ending an edit, activates none.
TEST(ListBox, ReturnOnASelectedRowActivatesIt) {
    ListBox list;
    list.setColumnCount(2);
    list.showRows(3,
                  [](int row, int column) { return QStringLiteral("%1 %2").arg(row).arg(column); });
    list.resize(200, 100);
    list.show();
    ASSERT_TRUE(waitExposed(&list));
    std::vector<int> activated;
    int doubleClicks = 0;
    QObject::connect(&list, &ListBox::cellActivated,
                     [&activated](int row, int) { activated.push_back(row); });
    QObject::connect(&list, &ListBox::cellDoubleClicked, [&doubleClicks] { ++doubleClicks; });
    const auto centre = [&list](int row) {
        return list.visualRect(list.model()->index(row, 0)).center();
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<int> activated;
        int doubleClicks;
    };
    const Case cases[] = {
        {"Return",
         [&] {
             list.selectRow(1);
             QTest::keyClick(&list, Qt::Key_Return);
         },
         {1},
         0},
        {"Enter",
         [&] {
             list.selectRow(2);
             QTest::keyClick(&list, Qt::Key_Enter, Qt::KeypadModifier);
         },
         {2},
         0},
        {"Return on a row not selected",
         [&] {
             list.selectRow(0);
             list.selectionModel()->clearSelection();
             QTest::keyClick(&list, Qt::Key_Return);
         },
         {},
         0},
        {"double-click",
         [&] {
             QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre(1));
             QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre(1));
         },
         {},
         1},
        {"Return ending an edit",
         [&] {
             list.selectRow(0);
             list.setCellType(0, 0, ListBox::TypeEditable);
             list.editCellLater(0, 0);
             settle();
             QLineEdit* editor = openEditor(&list);
             ASSERT_NE(editor, nullptr);
             QTest::keyClick(editor, Qt::Key_Return);
         },
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        activated.clear();
        doubleClicks = 0;
        c.act();
        settle();
        EXPECT_EQ(activated, c.activated);
        EXPECT_EQ(doubleClicks, c.doubleClicks);
    }
}

// The rows are read from their source when wanted, never copied: a long list costs nothing
// until its rows are seen, and a change of the source shows once the owner says so.
TEST(ListBox, ShowsItsRowsFromTheirSource) {
    ListBox list;
    list.setColumnCount(2);
    list.resize(200, 100);
    constexpr int kRows = 1000000;
    QString tag = QStringLiteral("first");
    int reads = 0;
    list.showRows(kRows, [&](int row, int column) {
        ++reads;
        return QStringLiteral("%1 %2 %3").arg(tag).arg(row).arg(column);
    });
    list.show();
    ASSERT_TRUE(waitExposed(&list));
    list.viewport()->repaint();
    EXPECT_EQ(list.rowCount(), kRows);
    EXPECT_GT(reads, 0);
    EXPECT_LT(reads, 1000) << "only the rows in view";
    EXPECT_EQ(list.cell(kRows - 1, 1), QStringLiteral("first 999999 1"));
    EXPECT_EQ(list.cell(kRows, 0), QString()) << "no such row";
    EXPECT_EQ(list.cellType(5, 0), ListBox::TypeDefault);

    // A cell set by the owner shows until its column is read afresh.
    list.setCell(3, 1, QStringLiteral("set"));
    tag = QStringLiteral("second");
    EXPECT_EQ(list.cell(3, 1), QStringLiteral("set"));
    EXPECT_EQ(list.cell(3, 0), QStringLiteral("second 3 0"));
    list.columnChanged(1);
    EXPECT_EQ(list.cell(3, 1), QStringLiteral("second 3 1"));

    list.showRows(2, [](int row, int) { return QString::number(row); });
    EXPECT_EQ(rowsOf(&list), (QStringList{"0", "1"}));
    list.showRows(0, nullptr);
    EXPECT_EQ(list.rowCount(), 0);
}

// However long a cell's text, the view lays out no more than a row can show; the owner and the
// editor still have all of it.
TEST(ListBox, ShowsALongTextCut) {
    ListBox list;
    list.setColumnCount(1);
    const QString surrogates = QString(QChar(0xD835)) + QChar(0xDD38); // one character
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QString(ListBox::kShownChars, u'a'), QString(ListBox::kShownChars, u'a')},
        {QString(3000000, u'b'), QString(ListBox::kShownChars, u'b') + QChar(0x2026)},
        {QString(ListBox::kShownChars - 1, u'c') + surrogates,
         QString(ListBox::kShownChars - 1, u'c') + QChar(0x2026)},
    };
    for (const auto& c : cases) {
        list.showRows(1, [&c](int, int) { return c.text; });
        const QModelIndex cell = list.model()->index(0, 0);
        EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), c.shown) << c.text.size();
        EXPECT_EQ(cell.data(Qt::EditRole).toString(), c.text);
        EXPECT_EQ(list.cell(0, 0), c.text);
    }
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
    EXPECT_EQ(list.columnWidth(0), 120);
    EXPECT_EQ(list.columnWidth(0) + list.columnWidth(1), list.viewport()->width())
        << "the last column takes the rest";
}
