// The document window from the keyboard: Tab's way through its controls, the keys that step
// its number fields, Return and Space on its buttons, toggles and colour swatch, and the
// access keys of the close question.

#include "WindowTestSupport.h"

#include "support/KeyboardWalk.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

class KeyboardTest : public WindowTest {
protected:
    QString directions(const Window1& w) const {
        QString s;
        for (int i = 0; i < 8; ++i) {
            s += w.form().dirCheck(i)->isChecked() ? u'1' : u'0';
        }
        return s;
    }
};

} // namespace

// Tab walks the left column from the top, each row left to right, then the page in front
// (a block, such as the direction grid, the case buttons or the lengths, read whole), and
// round again. The canvas and its scroll bars are the mouse's.
TEST_F(KeyboardTest, TabFollowsReadingOrderOnEveryPage) {
    Window1* w = frontWindow();
    ControlNames names;
    QList<QWidget*> grid;
    for (int i : {7, 0, 1, 6, -1, 2, 5, 4, 3}) {
        QWidget* control =
            i < 0 ? static_cast<QWidget*>(w->form().flipDirs) : w->form().dirCheck(i);
        grid << control;
        names.name(control,
                   i < 0 ? QStringLiteral("flipDirs") : QStringLiteral("dirCheck %1").arg(i));
    }
    QList<QWidget*> lengths;
    for (int i = 0; i < 16; ++i) {
        lengths << w->form().CBLength1(i);
        names.name(w->form().CBLength1(i),
                   QStringLiteral("length ") + w->form().CBLength1(i)->text());
    }
    // Every control but the page's: enabled, as a word makes Delete and a puzzle Nudge.
    enterWords(*w, {QStringLiteral("cab")});
    w->form().NudgeButton->setEnabled(true);
    QTabBar* tabs = w->form().TabPanel1->tabBar();
    const QList<QWidget*> column{w->form().ListBox1,    w->form().EditField1, w->form().PushButton1,
                                 w->form().StartStop,   w->form().EditField5, w->form().PushButton2,
                                 w->form().NudgeButton, w->form().EFSpacing,  tabs};
    const std::vector<QList<QWidget*>> pages = {
        QList<QWidget*>{w->form().EditField3, w->form().EditField4} + grid,
        QList<QWidget*>{w->form().RadioButton1} + lengths, // the case buttons: one stop
        {w->form().CBFillUsed, w->form().CBDuplicates, w->form().CBShowSolution,
         w->form().ColourPick, w->form().CBPrintHeader, w->form().CheckBox1, w->form().EditHeader},
        {w->form().CBPrintWords, w->form().UseCluesCheckBox, w->form().UsePhraseCheckBox,
         w->form().useInstructionsCheckBox, w->form().ListBelowCheckBox,
         w->form().theUseLockedCheckbox},
    };
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(w->form().TabPanel1->tabText(page).toStdString());
        w->form().TabPanel1->setCurrentIndex(page);
        const QList<QWidget*> order = column.mid(1) + pages.at(static_cast<std::size_t>(page)) +
                                      QList<QWidget*>{w->form().ListBox1};
        EXPECT_EQ(names.of(tabWalk(w->form().ListBox1, order.size())), names.of(order));
    }
}

// Up and Down step a number field as its arrows do, Page Up and Page Down ten steps, each
// within its range; the letter size carries the spacing along. Digits still type into the
// grid-size fields.
TEST_F(KeyboardTest, KeysStepTheNumberFieldsWithinTheirRanges) {
    Window1* w = openWindow();
    struct Case {
        QLineEdit* field;
        int start;
        Qt::Key pressed;
        const char* shown;
        int spacing; // afterwards
        bool puzzleValid;
    };
    const std::vector<Case> cases = {
        {w->form().EditField3, 2, Qt::Key_Down, "1", 30, false},
        {w->form().EditField3, 1, Qt::Key_Down, "1", 30, true},
        {w->form().EditField3, 1, Qt::Key_PageUp, "11", 30, true},
        {w->form().EditField4, 995, Qt::Key_PageUp, "999", 30, true},
        {w->form().EditField4, 15, Qt::Key_PageDown, "5", 30, false},
        {w->form().EditField5, 12, Qt::Key_Up, "13", 13, true},
        {w->form().EditField5, 12, Qt::Key_PageDown, "8", 8, true},
        {w->form().EditField5, 8, Qt::Key_Down, "8", 30, true},
        {w->form().EFSpacing, 9, Qt::Key_Down, "8", 8, true},
        {w->form().EFSpacing, 8, Qt::Key_Down, "8", 8, true},
        {w->form().EFSpacing, 12, Qt::Key_PageUp, "22", 22, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.field->objectName().toStdString() << ' ' << c.start << ' ' << c.pressed);
        showEdited(*w, [&](PuzzleDocument& d) {
            d.theFontSize = c.field == w->form().EditField5 ? c.start : 20;
            d.theFontSpacing = c.field == w->form().EFSpacing ? c.start : 30;
            d.EditField3 = QString::number(c.field == w->form().EditField3 ? c.start : 10);
            d.EditField4 = QString::number(c.field == w->form().EditField4 ? c.start : 10);
            makeValid(d);
        });
        w->form().TabPanel1->setCurrentIndex(0);
        pressOn(c.field, c.pressed);
        EXPECT_EQ(c.field->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(w->document().theFontSpacing, c.spacing);
        EXPECT_EQ(w->form().EFSpacing->text(), QString::number(c.spacing));
        EXPECT_EQ(w->document().puzzleValid(), c.puzzleValid);
    }
    w->form().EditField3->selectAll();
    QTest::keyClicks(w->form().EditField3, QStringLiteral("42"));
    EXPECT_EQ(w->document().EditField3, QStringLiteral("42"));
}

// Return presses the focused button, as Space does; in the entry field it adds the word and
// presses no button.
TEST_F(KeyboardTest, ReturnPressesTheFocusedButton) {
    useFakeRuns();
    Window1* w = openWindow();
    w->form().EditField1->setText(QStringLiteral("cab"));
    pressOn(w->form().PushButton1, Qt::Key_Return);
    EXPECT_EQ(rowsOf(w->form().ListBox1), QStringList{QStringLiteral("cab")}) << "Add";
    w->form().EditField1->setText(QStringLiteral("dog"));
    pressOn(w->form().EditField1, Qt::Key_Enter);
    EXPECT_EQ(rowsOf(w->form().ListBox1),
              (QStringList{QStringLiteral("cab"), QStringLiteral("dog")}));
    EXPECT_EQ(engine_.starts(), 0) << "Return in the field starts no run";

    w->form().ListBox1->selectRow(1);
    pressOn(w->form().PushButton2, Qt::Key_Enter);
    EXPECT_EQ(rowsOf(w->form().ListBox1), QStringList{QStringLiteral("cab")}) << "Delete";

    pressOn(w->form().StartStop, Qt::Key_Return);
    EXPECT_EQ(engine_.starts(), 1) << "Create";
    EXPECT_TRUE(w->generationRun().creating());
    EXPECT_EQ(w->form().StartStop->text(), QStringLiteral("Stop"));
}

// A focused direction toggle flips on Space; the invert button and the colour swatch do what
// a click does on Space or Return.
TEST_F(KeyboardTest, SpaceAndReturnWorkTheTogglesTheInvertButtonAndTheSwatch) {
    Window1* w = openWindow();
    w->form().TabPanel1->setCurrentIndex(0);
    pressOn(w->form().dirCheck(2), Qt::Key_Space);
    EXPECT_EQ(directions(*w), QStringLiteral("11011111"));
    EXPECT_EQ(directions(*w), [&] {
        QString s;
        for (bool on : w->document().dirCheck) {
            s += on ? u'1' : u'0';
        }
        return s;
    }()) << "the document follows";
    pressOn(w->form().flipDirs, Qt::Key_Return);
    EXPECT_EQ(directions(*w), QStringLiteral("00100000"));
    pressOn(w->form().flipDirs, Qt::Key_Space);
    EXPECT_EQ(directions(*w), QStringLiteral("11011111"));

    int asked = 0;
    colourChooser_ = [&](const QString&, const QColor&) {
        ++asked;
        return QColor(10, 20, 30);
    };
    w->form().TabPanel1->setCurrentIndex(2);
    pressOn(w->form().ColourPick, Qt::Key_Space);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w->document().theTextColour, QColor(10, 20, 30));
    pressOn(w->form().ColourPick, Qt::Key_Return);
    EXPECT_EQ(asked, 2);
    pressOn(w->form().ColourPick, Qt::Key_A);
    EXPECT_EQ(asked, 2) << "no other key";
}

// The close question's answers carry access keys; a letter alone answers. The box is wide
// enough for its title.
TEST_F(KeyboardTest, TheCloseQuestionsAnswersHaveAccessKeys) {
    app_->setDocumentFactory([this](Shell& shell, PrefContainer& prefs) {
        WindowServices own = services();
        own.closeQuestion = nullptr; // the real question
        return new Window1(shell, prefs, std::move(own));
    });
    QPointer<Window1> w = openWindow();
    enterWords(*w, {QStringLiteral("cab")});
    ASSERT_TRUE(w->isWindowModified());

    QStringList answers;
    QList<QKeySequence> keys;
    int boxWidth = 0;
    int titleWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons()) {
            answers << button->text();
            keys << button->shortcut();
        }
        boxWidth = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        QTest::keyClick(box, Qt::Key_D); // Don't Save
    });
    w->close();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); })) << "closed without saving";
    answers.sort();
    EXPECT_EQ(answers, (QStringList{QStringLiteral("&Cancel"), QStringLiteral("&Don't Save"),
                                    QStringLiteral("&Save")}));
    for (const QKeySequence& key : keys) {
        EXPECT_EQ(key.count(), 1);
        EXPECT_TRUE(key[0].keyboardModifiers() & Qt::AltModifier) << key.toString().toStdString();
    }
    EXPECT_GT(titleWidth, 0) << "the box has a title";
    EXPECT_GT(boxWidth, titleWidth);
}
