// The preferences dialog as the user reads and walks it: its font menus, the frames of its
// groups and the Tab order of the Chars page.

#include "prefs/PrefContainer.h"
#include "prefs/PrefDefaults.h"
#include "prefs/PrefKeys.h"
#include "prefs/PrefsTestSupport.h"
#include "prefsdialog/Prefs.h"
#include "support/Waits.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace K = PrefKeys;

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class PrefsLookTest : public PrefsFolderTest {
protected:
    void SetUp() override {
        PrefsFolderTest::SetUp();
        prefs_.Init(QStringLiteral("Kestrane Prefs"));
        SetDefaultPrefs(prefs_, QStringLiteral("Alpha Sans"));
    }

    void TearDown() override {
        dialog_.reset();
        PrefsFolderTest::TearDown();
    }

    Prefs& open(const QStringList& fonts = {QStringLiteral("Alpha Sans")}) {
        dialog_ = std::make_unique<Prefs>(prefs_, fonts);
        dialog_->show();
        dialog_->activateWindow();
        EXPECT_TRUE(waitActive(dialog_.get()));
        return *dialog_;
    }

    PrefContainer prefs_;
    // A style that keeps a pop-up's list to the pop-up's width; outlives the dialog.
    std::unique_ptr<QStyle> narrowLists_{QStyleFactory::create(QStringLiteral("Windows"))};
    std::unique_ptr<Prefs> dialog_;
};

QStringList entriesOf(const QComboBox* menu) {
    QStringList entries;
    for (int i = 0; i < menu->count(); ++i) {
        entries << menu->itemText(i);
    }
    return entries;
}

// Where a group's frame line is drawn, in the dialog: the first row of the group's own drawing
// (its controls left out) that differs from the window's background, in a column right of its
// title.
int frameLineTop(QGroupBox* group) {
    const QRgb background = group->palette().color(QPalette::Window).rgb();
    QImage drawn(group->size(), QImage::Format_RGB32);
    drawn.fill(background);
    group->render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const int x = group->width() * 3 / 4;
    for (int y = 0; y < drawn.height(); ++y) {
        if (drawn.pixel(x, y) != background) {
            return group->y() + y;
        }
    }
    return -1;
}

} // namespace

TEST_F(PrefsLookTest, FontMenusListEachFamilyOnceAsTheFontMenuDoes) {
    // The font system's own list: unsorted, foundry tags, one family from two foundries.
    const QStringList installed{QStringLiteral("Zeta Grotesk Extra Condensed [urw]"),
                                QStringLiteral("C059 [UKWN]"), QStringLiteral("C059 [urw]"),
                                QStringLiteral("Alpha Sans"), QStringLiteral("Nimbus Sans Narrow")};
    const QStringList families{QStringLiteral("Alpha Sans"), QStringLiteral("C059"),
                               QStringLiteral("Nimbus Sans Narrow"),
                               QStringLiteral("Zeta Grotesk Extra Condensed")};
    prefs_.PutString(K::FontName, QStringLiteral("C059 [urw]")); // stored with a tag
    prefs_.PutString(K::TitleFontName, QStringLiteral("Zeta Grotesk Extra Condensed"));
    prefs_.PutString(K::WordFontName, QStringLiteral("Gone Font [xyz]")); // not installed
    prefs_.PutString(K::InstructionFontName, QStringLiteral("Nimbus Sans Narrow"));
    Prefs& d = open(installed);

    for (QComboBox* menu :
         {d.form().PopupMenu1, d.form().PMHeaderFontName, d.form().PMInstructionsFont}) {
        EXPECT_EQ(entriesOf(menu), families) << menu->objectName().toStdString();
    }
    EXPECT_EQ(d.form().PopupMenu1->currentText(), QStringLiteral("C059")) << "its family";
    EXPECT_EQ(d.form().PMHeaderFontName->currentText(),
              QStringLiteral("Zeta Grotesk Extra Condensed"));
    EXPECT_EQ(d.form().PMInstructionsFont->currentText(), QStringLiteral("Nimbus Sans Narrow"));
    // A font not installed stays shown and selected, as stored.
    EXPECT_EQ(entriesOf(d.form().PMListFont),
              families + QStringList{QStringLiteral("Gone Font [xyz]")});
    EXPECT_EQ(d.form().PMListFont->currentText(), QStringLiteral("Gone Font [xyz]"));

    // Each list shows its names whole, though the pop-ups are narrower than some names.
    ASSERT_NE(narrowLists_, nullptr);
    for (QComboBox* menu : {d.form().PopupMenu1, d.form().PMListFont}) {
        SCOPED_TRACE(menu->objectName().toStdString());
        menu->setStyle(narrowLists_.get());
        menu->showPopup();
        const QAbstractItemView* list = menu->view();
        ASSERT_TRUE(list->isVisible());
        const QFontMetrics metrics(list->font());
        EXPECT_LT(menu->width(),
                  metrics.horizontalAdvance(QStringLiteral("Zeta Grotesk Extra Condensed")));
        for (int i = 0; i < menu->count(); ++i) {
            EXPECT_GE(list->viewport()->width(), metrics.horizontalAdvance(menu->itemText(i)))
                << menu->itemText(i).toStdString();
        }
        menu->hidePopup();
    }

    d.form().OKbutton->click();
    EXPECT_EQ(prefs_.GetString(K::FontName), QStringLiteral("C059"));
    EXPECT_EQ(prefs_.GetString(K::WordFontName), QStringLiteral("Gone Font [xyz]"));
}

TEST_F(PrefsLookTest, TheGroupsFrameLinesClearTheirControls) {
    Prefs& d = open();
    d.form().TabPanel1->setCurrentIndex(1);
    auto* lengths = d.findChild<QGroupBox*>(QStringLiteral("GroupBox3"));
    ASSERT_NE(lengths, nullptr);

    // The controls keep their places in the window; the frames keep their bottoms.
    const QRect cases[] = {{32, 99, 64, 19}, {31, 119, 64, 20}, {31, 139, 65, 20}};
    const QRadioButton* buttons[] = {d.form().RadioButton1, d.form().RadioButton2,
                                     d.form().RadioButton3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QRect(buttons[i]->mapTo(&d, QPoint()), buttons[i]->size()), cases[i]) << i;
    }
    EXPECT_EQ(d.form().CBLength1(0)->geometry(), QRect(31, 200, 32, 18));
    EXPECT_EQ(d.form().GroupBox1->geometry().bottom(), 84 + 80 - 1);
    EXPECT_EQ(lengths->geometry().bottom(), 185 + 104 - 1);

    // Each frame's line lies above the first row of its controls, below the group's title.
    const int caseLine = frameLineTop(d.form().GroupBox1);
    EXPECT_GT(caseLine, d.form().GroupBox1->y());
    EXPECT_LT(caseLine, 99);
    const int lengthsLine = frameLineTop(lengths);
    EXPECT_GT(lengthsLine, lengths->y());
    EXPECT_LT(lengthsLine, 200);
}

TEST_F(PrefsLookTest, TabWalksTheCharsPageTopToBottom) {
    Prefs& d = open();
    d.form().TabPanel1->tabBar()->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> order{d.form().CheckBox1,   d.form().EditField6, d.form().CheckBoxAsFill,
                                d.form().EditField7,  d.form().OKbutton,   d.form().ApplyPB,
                                d.form().CancelButton};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), next->objectName());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.form().TabPanel1->tabBar()) << "and round again";
}
