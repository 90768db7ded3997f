// The preferences dialog on its own: what it opens with, its pages, arrows and toggles, and
// what each way out leaves in the store and the preferences file.

#include "framework/Messages.h"
#include "prefs/PrefContainer.h"
#include "prefs/PrefDefaults.h"
#include "prefs/PrefKeys.h"
#include "prefs/PrefsTestSupport.h"
#include "prefsdialog/Prefs.h"
#include "support/KeyboardWalk.h"
#include "support/Waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace K = PrefKeys;

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kPrefsFile = QStringLiteral("Kestrane Prefs");
const QStringList kFonts{QStringLiteral("Alpha Sans"), QStringLiteral("Beta Serif"),
                         QStringLiteral("Gamma Mono")};

class PrefsDialogTest : public PrefsFolderTest {
protected:
    void SetUp() override {
        PrefsFolderTest::SetUp();
        prefs_.Init(kPrefsFile);
        SetDefaultPrefs(prefs_, kFonts.front());
    }

    void TearDown() override {
        dialog_.reset();
        PrefsFolderTest::TearDown();
    }

    // A new dialog over the store as it is now, shown as its opener shows it.
    Prefs& open() {
        dialog_ = std::make_unique<Prefs>(prefs_, kFonts);
        dialog_->show();
        EXPECT_TRUE(waitExposed(dialog_.get()));
        return *dialog_;
    }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The eight direction toggles as the stored string spells them.
    static QString directionsShown(Prefs& d) {
        QString s;
        for (int i = 0; i < 8; ++i) {
            s += d.dirCheck(i)->isChecked() ? u'1' : u'0';
        }
        return s;
    }

    QByteArray prefsFile() const { return readFile(kPrefsFile); }

    PrefContainer prefs_;
    std::unique_ptr<Prefs> dialog_;
};

} // namespace

TEST_F(PrefsDialogTest, OpensOnTheCharsPageWithNoControlFocusedAndTheStoredValues) {
    prefs_.PutString(K::WordLetters, QStringLiteral("abc"));
    prefs_.PutBoolean(K::OnlyWordLetters, true);
    prefs_.PutInteger(K::Height, 17);
    prefs_.PutString(K::WordFontName, kFonts.at(2));
    Prefs& d = open();
    d.activateWindow();
    ASSERT_TRUE(waitActive(&d));

    EXPECT_EQ(d.windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(d.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(d.size(), QSize(340, 410));
    EXPECT_EQ(d.TabPanel1()->currentIndex(), 0);
    EXPECT_EQ(d.TabPanel1()->tabText(0), QStringLiteral("Chars"));
    EXPECT_TRUE(d.EditField6()->isVisible());
    EXPECT_FALSE(d.EditField3()->isVisible()) << "the Puzzle page is behind";
    QWidget* focused = d.focusWidget();
    EXPECT_TRUE(focused == nullptr || focused == &d) << focused->objectName().toStdString();

    EXPECT_EQ(d.EditField6()->toPlainText(), QStringLiteral("abc"));
    EXPECT_TRUE(d.CheckBox1()->isChecked());
    EXPECT_EQ(d.EditField3()->text(), QStringLiteral("17"));
    EXPECT_TRUE(d.EditField3()->isReadOnly());
    EXPECT_TRUE(d.RadioButton3()->isChecked()) << "MiXeD by default";
    EXPECT_EQ(d.PMListFont()->currentText(), kFonts.at(2));
    EXPECT_EQ(d.PMListFont()->count(), kFonts.size());
    EXPECT_EQ(d.PopupMenu1()->currentIndex(), 0);

    d.TabPanel1()->setCurrentIndex(1);
    EXPECT_TRUE(d.EditField3()->isVisible());
    EXPECT_FALSE(d.EditField6()->isVisible());
}

TEST_F(PrefsDialogTest, AFontThatIsNotInstalledIsKeptAndAnEmptyOneSelectsNothing) {
    prefs_.PutString(K::FontName, QStringLiteral("Gone Font"));
    prefs_.PutString(K::TitleFontName, QString());
    Prefs& d = open();
    EXPECT_EQ(d.PopupMenu1()->currentText(), QStringLiteral("Gone Font"));
    EXPECT_EQ(d.PopupMenu1()->count(), kFonts.size() + 1) << "one extra entry";
    EXPECT_EQ(d.PMHeaderFontName()->currentIndex(), -1);
    EXPECT_EQ(d.PMListFont()->currentText(), kFonts.front());

    click(d.OKbutton());
    EXPECT_EQ(prefs_.GetString(K::FontName), QStringLiteral("Gone Font"));
    EXPECT_EQ(prefs_.GetString(K::TitleFontName), QString());

    Prefs& again = open();
    again.PopupMenu1()->setCurrentIndex(1);
    click(again.OKbutton());
    EXPECT_EQ(prefs_.GetString(K::FontName), kFonts.at(1)) << "chosen instead";
}

TEST_F(PrefsDialogTest, ArrowsStepTheirFieldsAndStopAtTheFloors) {
    prefs_.PutInteger(K::Height, 2);
    prefs_.PutInteger(K::FontSize, 8);
    prefs_.PutInteger(K::FontSpacing, 14);
    prefs_.PutInteger(K::TitleFontSize, 9);
    Prefs& d = open();
    d.TabPanel1()->setCurrentIndex(1);

    click(d.LittleArrows1()->downArrow());
    EXPECT_EQ(d.EditField3()->text(), QStringLiteral("1"));
    click(d.LittleArrows1()->downArrow());
    EXPECT_EQ(d.EditField3()->text(), QStringLiteral("1"));

    click(d.LittleArrows3()->downArrow());
    EXPECT_EQ(d.EditField5()->text(), QStringLiteral("8"));
    EXPECT_EQ(d.EditField1()->text(), QStringLiteral("14")) << "a refused step changes neither";
    click(d.LittleArrows3()->upArrow());
    EXPECT_EQ(d.EditField5()->text(), QStringLiteral("9"));
    EXPECT_EQ(d.EditField1()->text(), QStringLiteral("9"));
    click(d.LittleArrows4()->upArrow());
    EXPECT_EQ(d.EditField1()->text(), QStringLiteral("10"));
    EXPECT_EQ(d.EditField5()->text(), QStringLiteral("9"));

    d.TabPanel1()->setCurrentIndex(2);
    click(d.LAHFontSize()->downArrow());
    EXPECT_EQ(d.EFHFontSize()->text(), QStringLiteral("8"));
    click(d.LAHFontSize()->downArrow());
    EXPECT_EQ(d.EFHFontSize()->text(), QStringLiteral("8"));
    click(d.LAHFontSize()->upArrow());
    EXPECT_EQ(d.EFHFontSize()->text(), QStringLiteral("9"));

    QTest::keyClicks(d.EFESB(), QStringLiteral("5"));
    EXPECT_EQ(d.EFESB()->text(), QStringLiteral("0")) << "typing changes nothing";
    for (UpDownArrows* arrows : {d.LittleArrows1(), d.LAesbList()}) {
        EXPECT_EQ(arrows->upArrow()->focusPolicy(), Qt::NoFocus);
    }
}

// A hand-edited file: a number the arrows could not have reached, or no number, opens as the
// key's default and is what OK stores; a number within the range is shown as stored.
TEST_F(PrefsDialogTest, NumbersOutsideTheArrowsRangeOpenAsTheDefaults) {
    struct Case {
        const QString& key;
        const char* stored;
        const char* shown;
        QLineEdit* (Prefs::*field)() const;
    };
    const Case cases[] = {
        {K::Height, "99999", "10", &Prefs::EditField3},
        {K::Width, "abc", "12", &Prefs::EditField4},
        {K::FontSize, "0", "12", &Prefs::EditField5},
        {K::FontSpacing, "-5", "12", &Prefs::EditField1},
        {K::TitleFontSize, "7", "24", &Prefs::EFHFontSize},
        {K::WordFontSize, "1000", "10", &Prefs::EFListFontSize},
        {K::InstructionFontSize, "", "10", &Prefs::EFInstructionsFontSize},
        {K::ESBWords, "-1", "0", &Prefs::EFESB},
        {K::Height, "999", "999", &Prefs::EditField3},
        {K::Width, "1", "1", &Prefs::EditField4},
        {K::FontSize, "8", "8", &Prefs::EditField5},
        {K::FontSpacing, "7", "12", &Prefs::EditField1}, // below the letters' floor
        {K::FontSpacing, "8", "8", &Prefs::EditField1},
        {K::ESBWords, "0", "0", &Prefs::EFESB},
        {K::InstructionFontSize, "999", "999", &Prefs::EFInstructionsFontSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " = " + c.stored);
        SetDefaultPrefs(prefs_, kFonts.front());
        prefs_.PutString(c.key, QString::fromUtf8(c.stored));
        Prefs& d = open();
        EXPECT_EQ((d.*c.field)()->text(), QString::fromUtf8(c.shown));
        click(d.OKbutton());
        EXPECT_EQ(prefs_.GetString(c.key), QString::fromUtf8(c.shown));
    }
}

TEST_F(PrefsDialogTest, FlipInvertsEveryDirectionAndTogglesFlipAlone) {
    prefs_.PutString(K::Directions, QStringLiteral("11110000"));
    Prefs& d = open();
    d.TabPanel1()->setCurrentIndex(1);
    const auto directions = [&d] { return directionsShown(d); };
    click(d.flipDirs());
    EXPECT_EQ(directions(), QStringLiteral("00001111"));
    click(d.dirCheck(7));
    EXPECT_EQ(directions(), QStringLiteral("00001110"));
    click(d.flipDirs());
    EXPECT_EQ(directions(), QStringLiteral("11110001"));
    EXPECT_EQ(d.dirCheck(0)->geometry().topLeft(), QPoint(226, 200)) << "up in the top middle";
    EXPECT_EQ(d.dirCheck(5)->geometry().topLeft(), QPoint(190, 265)) << "down-left";

    click(d.OKbutton());
    EXPECT_EQ(prefs_.GetString(K::Directions), QStringLiteral("11110001"));
}

TEST_F(PrefsDialogTest, CaseButtonsStayExclusiveAfterLoadingNoneOn) {
    prefs_.PutBoolean(K::MCase, false);
    Prefs& d = open();
    for (QRadioButton* b : {d.RadioButton1(), d.RadioButton2(), d.RadioButton3()}) {
        EXPECT_FALSE(b->isChecked());
    }
    d.TabPanel1()->setCurrentIndex(1);
    click(d.RadioButton1());
    click(d.RadioButton2());
    EXPECT_FALSE(d.RadioButton1()->isChecked());
    EXPECT_TRUE(d.RadioButton2()->isChecked());
    click(d.RadioButton2());
    EXPECT_TRUE(d.RadioButton2()->isChecked()) << "cannot be clicked off";
}

TEST_F(PrefsDialogTest, CodeFieldsTakeFourCharactersAndLetterSetsNoLineEnds) {
    Prefs& d = open();
    d.EditField6()->setFocus();
    d.EditField6()->moveCursor(QTextCursor::End);
    QTest::keyClick(d.EditField6(), Qt::Key_Return);
    QTest::keyClicks(d.EditField6(), QStringLiteral("q"));
    EXPECT_TRUE(d.isVisible()) << "Return in a letter set stays in it";
    d.EditField7()->setPlainText(QStringLiteral("ab\ncd") + QChar(QChar::ParagraphSeparator) +
                                 QStringLiteral("e"));

    d.TabPanel1()->setCurrentIndex(3);
    QTest::keyClicks(d.EFTextFileMacType(), QStringLiteral("ABCDE"));
    QTest::keyClicks(d.EFStyledMacCreator(), QStringLiteral("x"));
    click(d.OKbutton());

    EXPECT_EQ(prefs_.GetString(K::WordLetters), K::kDefaultLetters + QStringLiteral("q"));
    EXPECT_EQ(prefs_.GetString(K::FillLetters), QStringLiteral("abcde"));
    EXPECT_EQ(prefs_.GetString(K::plainMacType), QStringLiteral("ABCD"));
    EXPECT_EQ(prefs_.GetString(K::styledMacCreator), QStringLiteral("x"));
    EXPECT_TRUE(holdsName(prefs_, K::plainMacCreator));
    EXPECT_EQ(prefs_.GetString(K::plainMacCreator), QString());
}

TEST_F(PrefsDialogTest, OkAndReturnStoreAndWriteTheFileAtOnce) {
    for (bool byReturn : {false, true}) {
        SCOPED_TRACE(byReturn);
        Prefs& d = open();
        d.activateWindow();
        ASSERT_TRUE(waitActive(&d));
        d.CheckBoxAsFill()->setChecked(!d.CheckBoxAsFill()->isChecked());
        const bool useForFill = d.CheckBoxAsFill()->isChecked();
        if (byReturn) {
            QTest::keyClick(&d, Qt::Key_Return);
        } else {
            click(d.OKbutton());
        }
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(prefs_.GetBoolean(K::UseAsFill), useForFill);
        EXPECT_EQ(prefs_.GetBoolean(K::OnlyFillLetters), useForFill);

        PrefContainer reread;
        reread.Init(kPrefsFile);
        reread.Read();
        EXPECT_EQ(reread.GetBoolean(K::UseAsFill), useForFill) << prefsFile().toStdString();
        EXPECT_EQ(reread.NumPrefs(), prefs_.NumPrefs());
    }
}

TEST_F(PrefsDialogTest, CancelEscapeAndTheCloseButtonStoreNothing) {
    enum class Way { Cancel, Escape, Close };
    for (Way way : {Way::Cancel, Way::Escape, Way::Close}) {
        SCOPED_TRACE(static_cast<int>(way));
        const int entries = prefs_.NumPrefs();
        Prefs& d = open();
        d.activateWindow();
        ASSERT_TRUE(waitActive(&d));
        QSignalSpy applied(&d, &Prefs::applied);
        d.TabPanel1()->setCurrentIndex(1);
        click(d.LittleArrows1()->upArrow());
        click(d.flipDirs());
        d.CheckBox1()->setChecked(true);
        switch (way) {
        case Way::Cancel:
            click(d.CancelButton());
            break;
        case Way::Escape:
            QTest::keyClick(&d, Qt::Key_Escape);
            break;
        case Way::Close:
            d.close();
            break;
        }
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(prefs_.GetString(K::Height), QStringLiteral("10"));
        EXPECT_EQ(prefs_.GetString(K::Directions), QStringLiteral("11111111"));
        EXPECT_FALSE(prefs_.GetBoolean(K::OnlyWordLetters));
        EXPECT_EQ(prefs_.NumPrefs(), entries);
        EXPECT_TRUE(prefsFile().isEmpty());
        EXPECT_EQ(applied.count(), 0);
    }
    EXPECT_EQ(open().EditField3()->text(), QStringLiteral("10")) << "the next dialog";
}

TEST_F(PrefsDialogTest, ApplyHandsTheStoredValuesOnOnlyWhileItsWindowIsOpen) {
    for (bool windowOpen : {true, false}) {
        SCOPED_TRACE(windowOpen);
        prefs_.PutBoolean(K::OnlyWordLetters, false);
        QFile::remove(path(kPrefsFile));
        auto window = std::make_unique<QWidget>();
        window->show();
        Prefs& d = open();
        d.topPuzzleWindow = window.get();
        QSignalSpy applied(&d, &Prefs::applied);
        if (!windowOpen) {
            window.reset();
        }
        click(d.CheckBox1());
        click(d.ApplyPB());

        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(prefs_.GetBoolean(K::OnlyWordLetters)) << "stored either way";
        EXPECT_FALSE(prefsFile().isEmpty());
        ASSERT_EQ(applied.count(), windowOpen ? 1 : 0);
        if (windowOpen) {
            const auto handed = applied.at(0).at(0).value<PreferenceValues>();
            EXPECT_EQ(handed, PreferenceValues::load(prefs_));
        }
    }
}

TEST_F(PrefsDialogTest, AFileThatCannotBeWrittenIsReportedAndTheValuesStayStored) {
    prefs_.SetPrefFileName(QStringLiteral("no such folder/Kestrane Prefs"));
    framework::ScopedMessageCapture messages;
    Prefs& d = open();
    click(d.CheckBox1());
    click(d.OKbutton());
    EXPECT_EQ(messages.alerts(), QStringList{PrefContainer::kNotSaved});
    EXPECT_TRUE(messages.notices().isEmpty()) << "a notice would not show over the dialog";
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(prefs_.GetBoolean(K::OnlyWordLetters));
}

// ---- The keyboard

// Return or Enter presses the button that has the focus, Apply and Cancel included; on any
// other control they press the default button, OK.
TEST_F(PrefsDialogTest, ReturnPressesTheFocusedButtonElseOk) {
    enum class Ends { Stored, Applied, Dropped };
    struct Case {
        QWidget* (*focused)(Prefs&);
        Ends ends;
    };
    const Case cases[] = {
        {[](Prefs& d) -> QWidget* { return d.OKbutton(); }, Ends::Stored},
        {[](Prefs& d) -> QWidget* { return d.ApplyPB(); }, Ends::Applied},
        {[](Prefs& d) -> QWidget* { return d.CancelButton(); }, Ends::Dropped},
        {[](Prefs& d) -> QWidget* { return d.CheckBox1(); }, Ends::Stored},
        {[](Prefs& d) -> QWidget* { return d.TabPanel1()->tabBar(); }, Ends::Stored},
    };
    QWidget window;
    window.show();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        for (const Case& c : cases) {
            prefs_.PutBoolean(K::OnlyWordLetters, false);
            Prefs& d = open();
            d.topPuzzleWindow = &window;
            QSignalSpy applied(&d, &Prefs::applied);
            QWidget* focused = c.focused(d);
            SCOPED_TRACE(::testing::Message() << key << ' ' << focused->objectName().toStdString());
            d.CheckBox1()->setChecked(true);
            pressOn(focused, key);
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(d.result(), c.ends == Ends::Dropped ? QDialog::Rejected : QDialog::Accepted);
            EXPECT_EQ(prefs_.GetBoolean(K::OnlyWordLetters), c.ends != Ends::Dropped);
            EXPECT_EQ(applied.count(), c.ends == Ends::Applied ? 1 : 0);
        }
    }
}

// Tab walks the tab bar, the page in front in reading order (a block, such as the case
// buttons, the lengths or the direction grid, read whole), then the buttons, and round again.
// The case buttons are one stop, as Qt makes a set of exclusive buttons, on the checked one:
// the arrow keys choose among them.
TEST_F(PrefsDialogTest, TabFollowsReadingOrderOnEveryPage) {
    Prefs& d = open();
    d.activateWindow();
    ASSERT_TRUE(waitActive(&d));
    ControlNames names;
    QList<QWidget*> lengths;
    for (int i = 0; i < 16; ++i) {
        lengths << d.CBLength1(i);
        names.name(d.CBLength1(i), QStringLiteral("length ") + d.CBLength1(i)->text());
    }
    QList<QWidget*> directions;
    for (int i : {7, 0, 1, 6, -1, 2, 5, 4, 3}) {
        QWidget* toggle = i < 0 ? static_cast<QWidget*>(d.flipDirs()) : d.dirCheck(i);
        directions << toggle;
        names.name(toggle,
                   i < 0 ? QStringLiteral("flipDirs") : QStringLiteral("dirCheck %1").arg(i));
    }
    const std::vector<QList<QWidget*>> pages = {
        {d.CheckBox1(), d.EditField6(), d.CheckBoxAsFill(), d.EditField7()},
        QList<QWidget*>{d.PopupMenu1(), d.EditField3(), d.EditField4(), d.EditField5(),
                        d.EditField1(), d.RadioButton3()} + // MiXeD, checked by default
            lengths +
            directions + QList<QWidget*>{d.CBDuplicates(), d.CBShowSolution()},
        {d.PMHeaderFontName(), d.EFHFontSize(), d.CBHeaderPrint(), d.PMListFont(),
         d.EFListFontSize(), d.CBListPrint(), d.PMInstructionsFont(), d.EFInstructionsFontSize(),
         d.CBInstructionsPrint(), d.EFESB()},
        {d.EFTextFileMacType(), d.EFTextFileMacCreator(), d.EFStyledMacType(),
         d.EFStyledMacCreator()},
    };
    QTabBar* tabs = d.TabPanel1()->tabBar();
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(d.TabPanel1()->tabText(page).toStdString());
        d.TabPanel1()->setCurrentIndex(page);
        const QList<QWidget*> order =
            pages.at(static_cast<std::size_t>(page)) +
            QList<QWidget*>{d.OKbutton(), d.ApplyPB(), d.CancelButton(), tabs};
        EXPECT_EQ(names.of(tabWalk(tabs, order.size())), names.of(order));
    }
    d.TabPanel1()->setCurrentIndex(1);
    pressOn(d.RadioButton1(), Qt::Key_Down);
    EXPECT_EQ(d.focusWidget(), d.RadioButton2());
    QTest::keyClick(d.RadioButton2(), Qt::Key_Space);
    EXPECT_TRUE(d.RadioButton2()->isChecked());
    EXPECT_FALSE(d.RadioButton3()->isChecked());
}

// Tab and Shift+Tab enter the case buttons on the checked one, whichever it is.
TEST_F(PrefsDialogTest, TabEntersTheCaseButtonsOnTheCheckedOne) {
    prefs_.PutBoolean(K::UCase, true);
    prefs_.PutBoolean(K::LCase, false);
    prefs_.PutBoolean(K::MCase, false);
    Prefs& d = open();
    d.activateWindow();
    ASSERT_TRUE(waitActive(&d));
    d.TabPanel1()->setCurrentIndex(1);
    EXPECT_EQ(tabWalk(d.EditField1(), 1), QList<QWidget*>{d.RadioButton1()});
    // The arrows move within the group; Tab out and back in lands on the button checked now.
    pressOn(d.RadioButton1(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(d.focusWidget(), d.RadioButton3());
    d.RadioButton2()->setChecked(true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.CBLength1(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), d.RadioButton2());
}

// Ctrl+Tab and Ctrl+Page Down turn to the next page, Ctrl+Shift+Tab and Ctrl+Page Up to the
// previous one, round at the ends, from any control as from the tab bar. The focus on a
// control of the page that goes waits on the tab bar; on the buttons it stays.
TEST_F(PrefsDialogTest, PagesTurnByKeysFromAnyControl) {
    Prefs& d = open();
    d.activateWindow();
    ASSERT_TRUE(waitActive(&d));
    struct Case {
        QWidget* (*from)(Prefs&);
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
        QWidget* (*focusAfter)(Prefs&);
    };
    const auto area = [](Prefs& p) -> QWidget* { return p.EditField6(); };
    const auto tabBar = [](Prefs& p) -> QWidget* { return p.TabPanel1()->tabBar(); };
    const auto fontMenu = [](Prefs& p) -> QWidget* { return p.PMHeaderFontName(); };
    const auto typeField = [](Prefs& p) -> QWidget* { return p.EFTextFileMacType(); };
    const auto ok = [](Prefs& p) -> QWidget* { return p.OKbutton(); };
    const auto letterSize = [](Prefs& p) -> QWidget* { return p.EditField5(); };
    const Case cases[] = {
        {area, Qt::Key_Tab, Qt::ControlModifier, 1, tabBar},
        {letterSize, Qt::Key_PageDown, Qt::ControlModifier, 2, tabBar},
        {fontMenu, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1, tabBar},
        {tabBar, Qt::Key_PageUp, Qt::ControlModifier, 0, tabBar},
        {area, Qt::Key_PageUp, Qt::ControlModifier, 3, tabBar},   // round from the first
        {typeField, Qt::Key_Tab, Qt::ControlModifier, 0, tabBar}, // and from the last
        {ok, Qt::Key_Tab, Qt::ControlModifier, 1, ok},
    };
    d.TabPanel1()->setCurrentIndex(0);
    for (const Case& c : cases) {
        QWidget* from = c.from(d);
        SCOPED_TRACE(::testing::Message() << from->objectName().toStdString() << ' ' << c.key);
        ASSERT_TRUE(from->isVisible());
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, c.key, c.modifiers);
        EXPECT_EQ(d.TabPanel1()->currentIndex(), c.page);
        EXPECT_EQ(QApplication::focusWidget(), c.focusAfter(d));
    }
}

// Up and Down step a number field as its arrows do, Page Up and Page Down ten steps, each
// within the number's range; the letter size carries the spacing along. Nothing is typed.
TEST_F(PrefsDialogTest, KeysStepTheNumberFieldsWithinTheirRanges) {
    struct Case {
        QLineEdit* (Prefs::*field)() const;
        int page;
        const QString& key;
        int stored;
        Qt::Key pressed;
        const char* shown;
        const char* spacing; // the spacing field afterwards
    };
    const Case cases[] = {
        {&Prefs::EditField3, 1, K::Height, 2, Qt::Key_Down, "1", "14"},
        {&Prefs::EditField3, 1, K::Height, 1, Qt::Key_Down, "1", "14"},
        {&Prefs::EditField3, 1, K::Height, 1, Qt::Key_PageUp, "11", "14"},
        {&Prefs::EditField4, 1, K::Width, 995, Qt::Key_PageUp, "999", "14"},
        {&Prefs::EditField4, 1, K::Width, 999, Qt::Key_Up, "999", "14"},
        {&Prefs::EditField5, 1, K::FontSize, 12, Qt::Key_Up, "13", "13"},
        {&Prefs::EditField5, 1, K::FontSize, 12, Qt::Key_PageDown, "8", "8"},
        {&Prefs::EditField5, 1, K::FontSize, 8, Qt::Key_Down, "8", "14"},
        {&Prefs::EditField1, 1, K::FontSpacing, 9, Qt::Key_Down, "8", "8"},
        {&Prefs::EditField1, 1, K::FontSpacing, 8, Qt::Key_Down, "8", "8"},
        {&Prefs::EditField1, 1, K::FontSpacing, 12, Qt::Key_PageDown, "8", "8"},
        {&Prefs::EditField1, 1, K::FontSpacing, 12, Qt::Key_PageUp, "22", "22"},
        {&Prefs::EFHFontSize, 2, K::TitleFontSize, 9, Qt::Key_PageDown, "8", "14"},
        {&Prefs::EFListFontSize, 2, K::WordFontSize, 10, Qt::Key_Up, "11", "14"},
        {&Prefs::EFInstructionsFontSize, 2, K::InstructionFontSize, 10, Qt::Key_Down, "9", "14"},
        {&Prefs::EFESB, 2, K::ESBWords, 0, Qt::Key_Down, "0", "14"},
        {&Prefs::EFESB, 2, K::ESBWords, 0, Qt::Key_PageUp, "10", "14"},
    };
    for (const Case& c : cases) {
        SetDefaultPrefs(prefs_, kFonts.front());
        prefs_.PutInteger(K::FontSpacing, 14);
        prefs_.PutInteger(c.key, c.stored);
        Prefs& d = open();
        d.TabPanel1()->setCurrentIndex(c.page);
        QLineEdit* field = (d.*c.field)();
        SCOPED_TRACE(::testing::Message()
                     << c.key.toStdString() << ' ' << c.stored << ' ' << c.pressed);
        pressOn(field, c.pressed);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(d.EditField1()->text(), QString::fromLatin1(c.spacing));
        QTest::keyClicks(field, QStringLiteral("5"));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown)) << "typing changes nothing";
    }
}

// The direction toggles and the invert button take the focus: Space flips a toggle, and
// Space or Return on the invert button inverts all eight.
TEST_F(PrefsDialogTest, SpaceFlipsAFocusedToggleAndTheInvertButtonInvertsAll) {
    prefs_.PutString(K::Directions, QStringLiteral("11110000"));
    Prefs& d = open();
    d.TabPanel1()->setCurrentIndex(1);
    const auto directions = [&d] { return directionsShown(d); };
    pressOn(d.dirCheck(2), Qt::Key_Space);
    EXPECT_EQ(directions(), QStringLiteral("11010000"));
    EXPECT_TRUE(d.isVisible());
    pressOn(d.flipDirs(), Qt::Key_Space);
    EXPECT_EQ(directions(), QStringLiteral("00101111"));
    pressOn(d.flipDirs(), Qt::Key_Return);
    EXPECT_EQ(directions(), QStringLiteral("11010000"));
    EXPECT_TRUE(d.isVisible()) << "Return pressed the invert button, not OK";
    pressOn(d.dirCheck(7), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible()) << "a toggle leaves Return to OK";
    EXPECT_EQ(prefs_.GetString(K::Directions), QStringLiteral("11010000"));
}
