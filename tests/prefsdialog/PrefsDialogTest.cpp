// The preferences dialog on its own: what it opens with, its pages, arrows and toggles, and
// what each way out leaves in the store and the preferences file.

#include "framework/Messages.h"
#include "prefs/PrefContainer.h"
#include "prefs/PrefDefaults.h"
#include "prefs/PrefKeys.h"
#include "prefs/PrefsTestSupport.h"
#include "prefsdialog/Prefs.h"
#include "shell/UpDownArrows.h"
#include "support/KeyboardWalk.h"
#include "support/Waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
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

// Lets gtest print a QString in failure messages as quoted text; gtest picks up a PrintTo overload
// for the argument's type, and without one a failed EXPECT_EQ on QStrings would show the object's
// bytes instead of its characters.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A file name, not a path: SetUp hands it to Init, and prefsFile() and the rereading container in
// the OK test open the same file through it.
const QString kPrefsFile = QStringLiteral("Kestrane Prefs");
// The installed fonts every dialog is given. SetDefaultPrefs takes the first as the default font,
// so a stored name from this list adds no entry to a menu, while any other name adds one, making
// four.
const QStringList kFonts{QStringLiteral("Alpha Sans"), QStringLiteral("Beta Serif"),
                         QStringLiteral("Gamma Mono")};

// Each test starts from a store named after kPrefsFile and filled with defaults, and builds
// dialogs over it with open().
class PrefsDialogTest : public PrefsFolderTest {
protected:
    void SetUp() override {
        PrefsFolderTest::SetUp();
        prefs_.Init(kPrefsFile);
        // Tests put their own values over these defaults before calling open(), since the dialog
        // reads the store only when it is built.
        SetDefaultPrefs(prefs_, kFonts.front());
    }

    void TearDown() override {
        // Destroys the dialog, which was handed prefs_, before the base tear-down runs rather than
        // later with the members.
        dialog_.reset();
        PrefsFolderTest::TearDown();
    }

    // A new dialog over the store as it is now, shown as its opener shows it.
    Prefs& open() {
        // Replacing dialog_ destroys any earlier dialog, so a reference returned by an earlier
        // open() must not be used after the next call. The OK-and-reopen and looping tests rely on
        // this and never touch the old one again.
        dialog_ = std::make_unique<Prefs>(prefs_, kFonts);
        dialog_->show();
        // EXPECT, not ASSERT: gtest's fatal assertions return from the enclosing function, so they
        // can only be used in functions returning void, and this one returns a reference.
        EXPECT_TRUE(waitExposed(dialog_.get()));
        return *dialog_;
    }

    // Sends a real press and release at the button's centre, as a user's click would, rather than
    // calling click(). That is why tests turn to a control's page before clicking it.
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The eight direction toggles as the stored string spells them.
    static QString directionsShown(Prefs& d) {
        // Character i is '1' exactly when toggle i is checked; with toggles 0 to 3 on this gives
        // "11110000", the same spelling K::Directions holds, so results compare directly with the
        // store.
        QString s;
        for (int i = 0; i < 8; ++i) {
            s += d.form().dirCheck(i)->isChecked() ? u'1' : u'0';
        }
        return s;
    }

    // The file's bytes as they are on disk: empty means nothing has written it since set-up, and
    // the contents double as a diagnostic message.
    QByteArray prefsFile() const { return readFile(kPrefsFile); }

    PrefContainer prefs_;
    // Declared after prefs_, so even without TearDown it would be destroyed before the store it
    // was given.
    std::unique_ptr<Prefs> dialog_;
};

} // namespace

TEST_F(PrefsDialogTest, OpensOnTheCharsPageWithNoControlFocusedAndTheStoredValues) {
    // Every value here differs from its default (Height is 10 by default, as the Cancel test
    // shows), so the checks below prove the dialog read the store rather than showing defaults.
    prefs_.PutString(K::WordLetters, QStringLiteral("abc"));
    prefs_.PutBoolean(K::OnlyWordLetters, true);
    prefs_.PutInteger(K::Height, 17);
    prefs_.PutString(K::WordFontName, kFonts.at(2));
    Prefs& d = open();
    // The window must be active for focusWidget() to report what the keyboard would reach.
    d.activateWindow();
    ASSERT_TRUE(waitActive(&d));

    EXPECT_EQ(d.windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(d.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(d.size(), QSize(340, 410));
    EXPECT_EQ(d.form().TabPanel1->currentIndex(), 0);
    EXPECT_EQ(d.form().TabPanel1->tabText(0), QStringLiteral("Chars"));
    EXPECT_TRUE(d.form().EditField6->isVisible());
    // A control on a page that is not in front reports isVisible() false even while the dialog is
    // shown; the page checks here and below depend on that.
    EXPECT_FALSE(d.form().EditField3->isVisible()) << "the Puzzle page is behind";
    QWidget* focused = d.focusWidget();
    // No control inside the dialog takes the focus on opening.
    EXPECT_TRUE(focused == nullptr || focused == &d) << focused->objectName().toStdString();

    EXPECT_EQ(d.form().EditField6->toPlainText(), QStringLiteral("abc"));
    EXPECT_TRUE(d.form().CheckBox1->isChecked());
    EXPECT_EQ(d.form().EditField3->text(), QStringLiteral("17"));
    // The height field is read-only; it changes only through its arrows and keys, as the arrow and
    // key tests show.
    EXPECT_TRUE(d.form().EditField3->isReadOnly());
    EXPECT_TRUE(d.form().RadioButton3->isChecked()) << "MiXeD by default";
    EXPECT_EQ(d.form().PMListFont->currentText(), kFonts.at(2));
    // Three entries and no more, because the stored word font is one of the installed ones.
    EXPECT_EQ(d.form().PMListFont->count(), kFonts.size());
    EXPECT_EQ(d.form().PopupMenu1->currentIndex(), 0);

    d.form().TabPanel1->setCurrentIndex(1);
    EXPECT_TRUE(d.form().EditField3->isVisible());
    EXPECT_FALSE(d.form().EditField6->isVisible());
}

TEST_F(PrefsDialogTest, AFontThatIsNotInstalledIsKeptAndAnEmptyOneSelectsNothing) {
    prefs_.PutString(K::FontName, QStringLiteral("Gone Font"));
    // An empty name must leave that menu with no selection rather than choosing the first font.
    prefs_.PutString(K::TitleFontName, QString());
    Prefs& d = open();
    EXPECT_EQ(d.form().PopupMenu1->currentText(), QStringLiteral("Gone Font"));
    // The unknown name is kept as an extra entry: 3 installed fonts plus 1 gives 4.
    EXPECT_EQ(d.form().PopupMenu1->count(), kFonts.size() + 1) << "one extra entry";
    EXPECT_EQ(d.form().PMHeaderFontName->currentIndex(), -1);
    EXPECT_EQ(d.form().PMListFont->currentText(), kFonts.front());

    // OK stores both values unchanged, the unknown name and the empty one.
    click(d.form().OKbutton);
    EXPECT_EQ(prefs_.GetString(K::FontName), QStringLiteral("Gone Font"));
    EXPECT_EQ(prefs_.GetString(K::TitleFontName), QString());

    // This destroys the first dialog, so d is no longer valid. Index 1 is "Beta Serif", because
    // the extra entry is added after the installed fonts.
    Prefs& again = open();
    again.form().PopupMenu1->setCurrentIndex(1);
    click(again.form().OKbutton);
    EXPECT_EQ(prefs_.GetString(K::FontName), kFonts.at(1)) << "chosen instead";
}

TEST_F(PrefsDialogTest, ArrowsStepTheirFieldsAndStopAtTheFloors) {
    // Height 2 lets one step down reach the floor of 1, and a second step show that it stops
    // there.
    prefs_.PutInteger(K::Height, 2);
    prefs_.PutInteger(K::FontSize, 8);
    prefs_.PutInteger(K::FontSpacing, 14);
    prefs_.PutInteger(K::TitleFontSize, 9);
    Prefs& d = open();
    d.form().TabPanel1->setCurrentIndex(1);

    click(d.form().LittleArrows1->downArrow());
    EXPECT_EQ(d.form().EditField3->text(), QStringLiteral("1"));
    click(d.form().LittleArrows1->downArrow());
    EXPECT_EQ(d.form().EditField3->text(), QStringLiteral("1"));

    // 8 is the letter size's floor, so this step is refused and the spacing stays at 14.
    click(d.form().LittleArrows3->downArrow());
    EXPECT_EQ(d.form().EditField5->text(), QStringLiteral("8"));
    EXPECT_EQ(d.form().EditField1->text(), QStringLiteral("14"))
        << "a refused step changes neither";
    // A step on the letter size sets the spacing to the new size: 8 becomes 9, and the spacing
    // goes from 14 to 9.
    click(d.form().LittleArrows3->upArrow());
    EXPECT_EQ(d.form().EditField5->text(), QStringLiteral("9"));
    EXPECT_EQ(d.form().EditField1->text(), QStringLiteral("9"));
    // The spacing's own arrows move it alone: 9 becomes 10 while the letter size stays 9.
    click(d.form().LittleArrows4->upArrow());
    EXPECT_EQ(d.form().EditField1->text(), QStringLiteral("10"));
    EXPECT_EQ(d.form().EditField5->text(), QStringLiteral("9"));

    d.form().TabPanel1->setCurrentIndex(2);
    // The title size stored as 9 goes down to its floor of 8 and no further.
    click(d.form().LAHFontSize->downArrow());
    EXPECT_EQ(d.form().EFHFontSize->text(), QStringLiteral("8"));
    click(d.form().LAHFontSize->downArrow());
    EXPECT_EQ(d.form().EFHFontSize->text(), QStringLiteral("8"));
    click(d.form().LAHFontSize->upArrow());
    EXPECT_EQ(d.form().EFHFontSize->text(), QStringLiteral("9"));

    // The field is read-only, so the typed "5" is dropped and the default of 0 remains.
    QTest::keyClicks(d.form().EFESB, QStringLiteral("5"));
    EXPECT_EQ(d.form().EFESB->text(), QStringLiteral("0")) << "typing changes nothing";
    // Arrows that never take the focus leave it on their field when clicked and are skipped by
    // Tab, which the Tab order test relies on.
    for (UpDownArrows* arrows : {d.form().LittleArrows1, d.form().LAesbList}) {
        EXPECT_EQ(arrows->upArrow()->focusPolicy(), Qt::NoFocus);
    }
}

// A hand-edited file: a number the arrows could not have reached, or no number, opens as the
// key's default and is what OK stores; a number within the range is shown as stored.
TEST_F(PrefsDialogTest, NumbersOutsideTheArrowsRangeOpenAsTheDefaults) {
    // key refers to a PrefKeys constant and field is a member pointer, so one table drives every
    // number field.
    struct Case {
        const QString& key;
        const char* stored;
        const char* shown;
        QLineEdit* PrefsForm::*field;
    };
    // Each row reads stored, shown. For example Height "99999" lies above its maximum of 999 and
    // opens as 10; FontSpacing "7" lies below the spacing floor of 8 and opens as 12; "8" is kept.
    // TitleFontSize "7" is under its floor of 8 and opens as 24.
    const Case cases[] = {
        {K::Height, "99999", "10", &PrefsForm::EditField3},
        {K::Width, "abc", "12", &PrefsForm::EditField4},
        {K::FontSize, "0", "12", &PrefsForm::EditField5},
        {K::FontSpacing, "-5", "12", &PrefsForm::EditField1},
        {K::TitleFontSize, "7", "24", &PrefsForm::EFHFontSize},
        {K::WordFontSize, "1000", "10", &PrefsForm::EFListFontSize},
        {K::InstructionFontSize, "", "10", &PrefsForm::EFInstructionsFontSize},
        {K::ESBWords, "-1", "0", &PrefsForm::EFESB},
        {K::Height, "999", "999", &PrefsForm::EditField3},
        {K::Width, "1", "1", &PrefsForm::EditField4},
        {K::FontSize, "8", "8", &PrefsForm::EditField5},
        {K::FontSpacing, "7", "12", &PrefsForm::EditField1}, // below the letters' floor
        {K::FontSpacing, "8", "8", &PrefsForm::EditField1},
        {K::ESBWords, "0", "0", &PrefsForm::EFESB},
        {K::InstructionFontSize, "999", "999", &PrefsForm::EFInstructionsFontSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " = " + c.stored);
        // Defaults are reset before each row, because the previous row's OK stored its shown
        // value.
        SetDefaultPrefs(prefs_, kFonts.front());
        prefs_.PutString(c.key, QString::fromUtf8(c.stored));
        // Each open() destroys the previous row's dialog.
        Prefs& d = open();
        EXPECT_EQ((d.form().*c.field)->text(), QString::fromUtf8(c.shown));
        // OK writes the shown default back, so the out-of-range value is gone from the store.
        click(d.form().OKbutton);
        EXPECT_EQ(prefs_.GetString(c.key), QString::fromUtf8(c.shown));
    }
}

TEST_F(PrefsDialogTest, FlipInvertsEveryDirectionAndTogglesFlipAlone) {
    prefs_.PutString(K::Directions, QStringLiteral("11110000"));
    Prefs& d = open();
    d.form().TabPanel1->setCurrentIndex(1);
    const auto directions = [&d] { return directionsShown(d); };
    // Inverts all eight: "11110000" becomes "00001111".
    click(d.form().flipDirs);
    EXPECT_EQ(directions(), QStringLiteral("00001111"));
    // Toggle 7 alone turns off, giving "00001110"; the next invert then gives "11110001".
    click(d.form().dirCheck(7));
    EXPECT_EQ(directions(), QStringLiteral("00001110"));
    click(d.form().flipDirs);
    EXPECT_EQ(directions(), QStringLiteral("11110001"));
    // The toggles run clockwise from up, with the invert button in the centre: 7, 0, 1 on the top
    // row; 6, invert, 2 in the middle; 5, 4, 3 below. The Tab order test walks them in that
    // reading order.
    EXPECT_EQ(d.form().dirCheck(0)->geometry().topLeft(), QPoint(226, 200))
        << "up in the top middle";
    EXPECT_EQ(d.form().dirCheck(5)->geometry().topLeft(), QPoint(190, 265)) << "down-left";

    click(d.form().OKbutton);
    // OK stores the toggles in the same one-character-per-direction spelling.
    EXPECT_EQ(prefs_.GetString(K::Directions), QStringLiteral("11110001"));
}

TEST_F(PrefsDialogTest, CaseButtonsStayExclusiveAfterLoadingNoneOn) {
    // With mixed case turned off and the other two left at their defaults, none of the three
    // buttons is checked when the dialog opens.
    prefs_.PutBoolean(K::MCase, false);
    Prefs& d = open();
    for (QRadioButton* b : {d.form().RadioButton1, d.form().RadioButton2, d.form().RadioButton3}) {
        EXPECT_FALSE(b->isChecked());
    }
    d.form().TabPanel1->setCurrentIndex(1);
    click(d.form().RadioButton1);
    click(d.form().RadioButton2);
    // Once any button is checked, the three behave as one exclusive set again.
    EXPECT_FALSE(d.form().RadioButton1->isChecked());
    EXPECT_TRUE(d.form().RadioButton2->isChecked());
    click(d.form().RadioButton2);
    EXPECT_TRUE(d.form().RadioButton2->isChecked()) << "cannot be clicked off";
}

TEST_F(PrefsDialogTest, CodeFieldsTakeFourCharactersAndLetterSetsNoLineEnds) {
    Prefs& d = open();
    d.form().EditField6->setFocus();
    d.form().EditField6->moveCursor(QTextCursor::End);
    // Return inside a letter set neither adds a line end to the stored letters nor closes the
    // dialog through OK.
    QTest::keyClick(d.form().EditField6, Qt::Key_Return);
    QTest::keyClicks(d.form().EditField6, QStringLiteral("q"));
    EXPECT_TRUE(d.isVisible()) << "Return in a letter set stays in it";
    // Both a newline and a Unicode paragraph separator are removed before storing, giving "abcde".
    d.form().EditField7->setPlainText(QStringLiteral("ab\ncd") + QChar(QChar::ParagraphSeparator) +
                                      QStringLiteral("e"));

    d.form().TabPanel1->setCurrentIndex(3);
    // Only four characters are kept, so "ABCDE" is stored as "ABCD"; a shorter code such as "x" is
    // stored as typed.
    QTest::keyClicks(d.form().EFTextFileMacType, QStringLiteral("ABCDE"));
    QTest::keyClicks(d.form().EFStyledMacCreator, QStringLiteral("x"));
    click(d.form().OKbutton);

    EXPECT_EQ(prefs_.GetString(K::WordLetters), K::kDefaultLetters + QStringLiteral("q"));
    EXPECT_EQ(prefs_.GetString(K::FillLetters), QStringLiteral("abcde"));
    EXPECT_EQ(prefs_.GetString(K::plainMacType), QStringLiteral("ABCD"));
    EXPECT_EQ(prefs_.GetString(K::styledMacCreator), QStringLiteral("x"));
    // A code field left empty is still written, as a name holding an empty value rather than as a
    // missing name.
    EXPECT_TRUE(holdsName(prefs_, K::plainMacCreator));
    EXPECT_EQ(prefs_.GetString(K::plainMacCreator), QString());
}

TEST_F(PrefsDialogTest, OkAndReturnStoreAndWriteTheFileAtOnce) {
    // The first pass leaves through OK, the second through Return on the dialog; both must end the
    // same way.
    for (bool byReturn : {false, true}) {
        SCOPED_TRACE(byReturn);
        Prefs& d = open();
        d.activateWindow();
        ASSERT_TRUE(waitActive(&d));
        // Flipping the box makes each pass store a value different from the one already there, so
        // a store that was never written would fail the check.
        d.form().CheckBoxAsFill->setChecked(!d.form().CheckBoxAsFill->isChecked());
        const bool useForFill = d.form().CheckBoxAsFill->isChecked();
        if (byReturn) {
            QTest::keyClick(&d, Qt::Key_Return);
        } else {
            click(d.form().OKbutton);
        }
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(prefs_.GetBoolean(K::UseAsFill), useForFill);
        // The one check box sets both keys.
        EXPECT_EQ(prefs_.GetBoolean(K::OnlyFillLetters), useForFill);

        // A fresh container reading the file proves OK wrote it at once, with the same number of
        // entries as the store.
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
        // Taken before the dialog opens, so the check below catches any entry added by leaving.
        const int entries = prefs_.NumPrefs();
        Prefs& d = open();
        d.activateWindow();
        ASSERT_TRUE(waitActive(&d));
        QSignalSpy applied(&d, &Prefs::applied);
        d.form().TabPanel1->setCurrentIndex(1);
        // Three edits, to the height, the directions and the letters box, none of which may reach
        // the store.
        click(d.form().LittleArrows1->upArrow());
        click(d.form().flipDirs);
        d.form().CheckBox1->setChecked(true);
        switch (way) {
        case Way::Cancel:
            click(d.form().CancelButton);
            break;
        case Way::Escape:
            QTest::keyClick(&d, Qt::Key_Escape);
            break;
        case Way::Close:
            d.close();
            break;
        }
        EXPECT_FALSE(d.isVisible());
        // These are the defaults from set-up: no way of leaving has stored the edits.
        EXPECT_EQ(prefs_.GetString(K::Height), QStringLiteral("10"));
        EXPECT_EQ(prefs_.GetString(K::Directions), QStringLiteral("11111111"));
        EXPECT_FALSE(prefs_.GetBoolean(K::OnlyWordLetters));
        EXPECT_EQ(prefs_.NumPrefs(), entries);
        // Still empty, because nothing has written the file since set-up.
        EXPECT_TRUE(prefsFile().isEmpty());
        EXPECT_EQ(applied.count(), 0);
    }
    // The next dialog reads the store again and shows 10, not the 11 the arrow had reached.
    EXPECT_EQ(open().form().EditField3->text(), QStringLiteral("10")) << "the next dialog";
}

TEST_F(PrefsDialogTest, ApplyHandsTheStoredValuesOnOnlyWhileItsWindowIsOpen) {
    for (bool windowOpen : {true, false}) {
        SCOPED_TRACE(windowOpen);
        // Reset each pass, because the first pass's Apply stored true.
        prefs_.PutBoolean(K::OnlyWordLetters, false);
        // Removing the file lets the check below prove that this pass's Apply wrote it.
        QFile::remove(path(kPrefsFile));
        auto window = std::make_unique<QWidget>();
        window->show();
        Prefs& d = open();
        d.setTopPuzzleWindow(window.get());
        QSignalSpy applied(&d, &Prefs::applied);
        if (!windowOpen) {
            // In the second pass the window is destroyed before Apply is pressed.
            window.reset();
        }
        click(d.form().CheckBox1);
        click(d.form().ApplyPB);

        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(prefs_.GetBoolean(K::OnlyWordLetters)) << "stored either way";
        EXPECT_FALSE(prefsFile().isEmpty());
        // ASSERT, so that at(0) below is reached only when the signal came.
        ASSERT_EQ(applied.count(), windowOpen ? 1 : 0);
        if (windowOpen) {
            const auto handed = applied.at(0).at(0).value<PreferenceValues>();
            // The values handed on are the ones now in the store, loaded the same way.
            EXPECT_EQ(handed, PreferenceValues::load(prefs_));
        }
    }
}

TEST_F(PrefsDialogTest, AFileThatCannotBeWrittenIsReportedAndTheValuesStayStored) {
    // A file in a folder that does not exist, so writing it fails.
    prefs_.SetPrefFileName(QStringLiteral("no such folder/Kestrane Prefs"));
    framework::ScopedMessageCapture messages;
    Prefs& d = open();
    click(d.form().CheckBox1);
    click(d.form().OKbutton);
    // Exactly one alert is shown, with the not-saved text.
    EXPECT_EQ(messages.alerts(), QStringList{PrefContainer::kNotSaved});
    EXPECT_TRUE(messages.alertDetails().value(0).contains(QStringLiteral("no such folder")))
        << "names the file";
    EXPECT_TRUE(messages.notices().isEmpty()) << "a notice would not show over the dialog";
    EXPECT_FALSE(d.isVisible());
    // The dialog still closes, and the value stays in the store though the file was not written.
    EXPECT_TRUE(prefs_.GetBoolean(K::OnlyWordLetters));
}

// ---- The keyboard

// Return or Enter presses the button that has the focus, Apply and Cancel included; on any
// other control they press the default button, OK.
TEST_F(PrefsDialogTest, ReturnPressesTheFocusedButtonElseOk) {
    enum class Ends { Stored, Applied, Dropped };
    struct Case {
        // Captureless lambdas convert to function pointers, so each row can name a control that
        // exists only once its dialog is built.
        QWidget* (*focused)(Prefs&);
        Ends ends;
    };
    const Case cases[] = {
        {[](Prefs& d) -> QWidget* { return d.form().OKbutton; }, Ends::Stored},
        {[](Prefs& d) -> QWidget* { return d.form().ApplyPB; }, Ends::Applied},
        {[](Prefs& d) -> QWidget* { return d.form().CancelButton; }, Ends::Dropped},
        {[](Prefs& d) -> QWidget* { return d.form().CheckBox1; }, Ends::Stored},
        {[](Prefs& d) -> QWidget* { return d.form().TabPanel1->tabBar(); }, Ends::Stored},
    };
    // A top window kept open for every row, so that Apply emits its signal.
    QWidget window;
    window.show();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        for (const Case& c : cases) {
            // Reset per row, so a row that stores must turn it from false to true.
            prefs_.PutBoolean(K::OnlyWordLetters, false);
            Prefs& d = open();
            d.setTopPuzzleWindow(&window);
            QSignalSpy applied(&d, &Prefs::applied);
            QWidget* focused = c.focused(d);
            SCOPED_TRACE(::testing::Message() << key << ' ' << focused->objectName().toStdString());
            d.form().CheckBox1->setChecked(true);
            pressOn(focused, key);
            EXPECT_FALSE(d.isVisible());
            // Cancel rejects the dialog; every other row, Apply included, accepts it.
            EXPECT_EQ(d.result(), c.ends == Ends::Dropped ? QDialog::Rejected : QDialog::Accepted);
            EXPECT_EQ(prefs_.GetBoolean(K::OnlyWordLetters), c.ends != Ends::Dropped);
            // Only Apply emits applied, and only once.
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
    // Sixteen length boxes, each named by its own text so that a mismatch is readable.
    for (int i = 0; i < 16; ++i) {
        lengths << d.form().CBLength1(i);
        names.name(d.form().CBLength1(i),
                   QStringLiteral("length ") + d.form().CBLength1(i)->text());
    }
    QList<QWidget*> directions;
    // The direction grid in reading order; -1 marks the invert button in the centre.
    for (int i : {7, 0, 1, 6, -1, 2, 5, 4, 3}) {
        QWidget* toggle = i < 0 ? static_cast<QWidget*>(d.form().flipDirs) : d.form().dirCheck(i);
        directions << toggle;
        names.name(toggle,
                   i < 0 ? QStringLiteral("flipDirs") : QStringLiteral("dirCheck %1").arg(i));
    }
    // Each page's controls in reading order. The case buttons appear once, as the checked MiXeD
    // button, because the set is a single Tab stop.
    const std::vector<QList<QWidget*>> pages = {
        {d.form().CheckBox1, d.form().EditField6, d.form().CheckBoxAsFill, d.form().EditField7},
        QList<QWidget*>{d.form().PopupMenu1, d.form().EditField3, d.form().EditField4,
                        d.form().EditField5, d.form().EditField1,
                        d.form().RadioButton3} + // MiXeD, checked by default
            lengths +
            directions + QList<QWidget*>{d.form().CBDuplicates, d.form().CBShowSolution},
        {d.form().PMHeaderFontName, d.form().EFHFontSize, d.form().CBHeaderPrint,
         d.form().PMListFont, d.form().EFListFontSize, d.form().CBListPrint,
         d.form().PMInstructionsFont, d.form().EFInstructionsFontSize, d.form().CBInstructionsPrint,
         d.form().EFESB},
        {d.form().EFTextFileMacType, d.form().EFTextFileMacCreator, d.form().EFStyledMacType,
         d.form().EFStyledMacCreator},
    };
    QTabBar* tabs = d.form().TabPanel1->tabBar();
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(d.form().TabPanel1->tabText(page).toStdString());
        d.form().TabPanel1->setCurrentIndex(page);
        // Each page ends with OK, Apply, Cancel and then the tab bar, closing the round; the walk
        // starts from the tab bar and takes exactly as many steps as the list has entries.
        const QList<QWidget*> order =
            pages.at(static_cast<std::size_t>(page)) +
            QList<QWidget*>{d.form().OKbutton, d.form().ApplyPB, d.form().CancelButton, tabs};
        EXPECT_EQ(names.of(tabWalk(tabs, order.size())), names.of(order));
    }
    d.form().TabPanel1->setCurrentIndex(1);
    // The arrow key moves the focus inside the set, and Space checks the button it reaches,
    // unchecking MiXeD.
    pressOn(d.form().RadioButton1, Qt::Key_Down);
    EXPECT_EQ(d.focusWidget(), d.form().RadioButton2);
    QTest::keyClick(d.form().RadioButton2, Qt::Key_Space);
    EXPECT_TRUE(d.form().RadioButton2->isChecked());
    EXPECT_FALSE(d.form().RadioButton3->isChecked());
}

// Tab and Shift+Tab enter the case buttons on the checked one, whichever it is.
TEST_F(PrefsDialogTest, TabEntersTheCaseButtonsOnTheCheckedOne) {
    // Only upper case stored, so RadioButton1 is the checked button.
    prefs_.PutBoolean(K::UCase, true);
    prefs_.PutBoolean(K::LCase, false);
    prefs_.PutBoolean(K::MCase, false);
    Prefs& d = open();
    d.activateWindow();
    ASSERT_TRUE(waitActive(&d));
    d.form().TabPanel1->setCurrentIndex(1);
    // One Tab from the spacing field enters the set on RadioButton1, the checked one.
    EXPECT_EQ(tabWalk(d.form().EditField1, 1), QList<QWidget*>{d.form().RadioButton1});
    // The arrows move within the group; Tab out and back in lands on the button checked now.
    pressOn(d.form().RadioButton1, Qt::Key_Down);
    // Two steps down leave the focus on RadioButton3.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(d.focusWidget(), d.form().RadioButton3);
    // RadioButton2 is checked without moving the focus, so Tab out and Shift+Tab back must land on
    // RadioButton2, not on RadioButton3 where the focus had been.
    d.form().RadioButton2->setChecked(true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.form().CBLength1(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), d.form().RadioButton2);
}

// Ctrl+Tab and Ctrl+Page Down turn to the next page, Ctrl+Shift+Tab (as Backtab, or as Tab
// with Shift, as keyboards send it) and Ctrl+Page Up to the previous one, round at the ends,
// from any control as from the tab bar, and back as well right after forward. The focus on a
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
    // Each lambda finds its control in the dialog under test; the table rows refer to these.
    const auto area = [](Prefs& p) -> QWidget* { return p.form().EditField6; };
    const auto tabBar = [](Prefs& p) -> QWidget* { return p.form().TabPanel1->tabBar(); };
    const auto fontMenu = [](Prefs& p) -> QWidget* { return p.form().PMHeaderFontName; };
    const auto typeField = [](Prefs& p) -> QWidget* { return p.form().EFTextFileMacType; };
    const auto ok = [](Prefs& p) -> QWidget* { return p.form().OKbutton; };
    const auto letterSize = [](Prefs& p) -> QWidget* { return p.form().EditField5; };
    constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // The rows run in order and each starts where the last left off. For example row 9, on page 0
    // with Ctrl+Page Up, wraps to page 3, and row 10, from page 3 with Ctrl+Tab, wraps to page 0.
    const Case cases[] = {
        {area, Qt::Key_Tab, Qt::ControlModifier, 1, tabBar},
        {tabBar, Qt::Key_Backtab, kCtrlShift, 0, tabBar}, // back right after forward
        {area, Qt::Key_Tab, Qt::ControlModifier, 1, tabBar},
        {letterSize, Qt::Key_PageDown, Qt::ControlModifier, 2, tabBar},
        {tabBar, Qt::Key_Tab, kCtrlShift, 1, tabBar},
        {letterSize, Qt::Key_PageDown, Qt::ControlModifier, 2, tabBar},
        {fontMenu, Qt::Key_Tab, kCtrlShift, 1, tabBar},
        {letterSize, Qt::Key_Backtab, kCtrlShift, 0, tabBar},
        {tabBar, Qt::Key_PageUp, Qt::ControlModifier, 3, tabBar}, // round from the first
        {typeField, Qt::Key_Tab, Qt::ControlModifier, 0, tabBar}, // and from the last
        {area, Qt::Key_PageUp, Qt::ControlModifier, 3, tabBar},
        {ok, Qt::Key_Tab, Qt::ControlModifier, 0, ok},
        {ok, Qt::Key_Backtab, kCtrlShift, 3, ok},
    };
    d.form().TabPanel1->setCurrentIndex(0);
    for (const Case& c : cases) {
        QWidget* from = c.from(d);
        SCOPED_TRACE(::testing::Message() << from->objectName().toStdString() << ' ' << c.key);
        // Stops the loop if the table's order is broken, since a control on a page behind cannot
        // take the focus.
        ASSERT_TRUE(from->isVisible());
        // Focus given as Tab would give it, as a keyboard user would arrive.
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, c.key, c.modifiers);
        EXPECT_EQ(d.form().TabPanel1->currentIndex(), c.page);
        EXPECT_EQ(QApplication::focusWidget(), c.focusAfter(d));
    }
}

// Up and Down step a number field as its arrows do, Page Up and Page Down ten steps, each
// within the number's range; the letter size carries the spacing along. Nothing is typed.
TEST_F(PrefsDialogTest, KeysStepTheNumberFieldsWithinTheirRanges) {
    struct Case {
        QLineEdit* PrefsForm::*field;
        int page;
        const QString& key;
        int stored;
        Qt::Key pressed;
        const char* shown;
        const char* spacing; // the spacing field afterwards
    };
    // Each row reads stored, key, then the field and spacing afterwards. Height 1 with Page Up
    // becomes 11; Width 995 with Page Up stops at 999; letter size 12 with Page Down stops at the
    // floor of 8 and carries the spacing to 8; letter size 8 with Down is refused and leaves the
    // spacing at 14.
    const Case cases[] = {
        {&PrefsForm::EditField3, 1, K::Height, 2, Qt::Key_Down, "1", "14"},
        {&PrefsForm::EditField3, 1, K::Height, 1, Qt::Key_Down, "1", "14"},
        {&PrefsForm::EditField3, 1, K::Height, 1, Qt::Key_PageUp, "11", "14"},
        {&PrefsForm::EditField4, 1, K::Width, 995, Qt::Key_PageUp, "999", "14"},
        {&PrefsForm::EditField4, 1, K::Width, 999, Qt::Key_Up, "999", "14"},
        {&PrefsForm::EditField5, 1, K::FontSize, 12, Qt::Key_Up, "13", "13"},
        {&PrefsForm::EditField5, 1, K::FontSize, 12, Qt::Key_PageDown, "8", "8"},
        {&PrefsForm::EditField5, 1, K::FontSize, 8, Qt::Key_Down, "8", "14"},
        {&PrefsForm::EditField1, 1, K::FontSpacing, 9, Qt::Key_Down, "8", "8"},
        {&PrefsForm::EditField1, 1, K::FontSpacing, 8, Qt::Key_Down, "8", "8"},
        {&PrefsForm::EditField1, 1, K::FontSpacing, 12, Qt::Key_PageDown, "8", "8"},
        {&PrefsForm::EditField1, 1, K::FontSpacing, 12, Qt::Key_PageUp, "22", "22"},
        {&PrefsForm::EFHFontSize, 2, K::TitleFontSize, 9, Qt::Key_PageDown, "8", "14"},
        {&PrefsForm::EFListFontSize, 2, K::WordFontSize, 10, Qt::Key_Up, "11", "14"},
        {&PrefsForm::EFInstructionsFontSize, 2, K::InstructionFontSize, 10, Qt::Key_Down, "9",
         "14"},
        {&PrefsForm::EFESB, 2, K::ESBWords, 0, Qt::Key_Down, "0", "14"},
        {&PrefsForm::EFESB, 2, K::ESBWords, 0, Qt::Key_PageUp, "10", "14"},
    };
    for (const Case& c : cases) {
        SetDefaultPrefs(prefs_, kFonts.front());
        // A spacing of 14 that none of the sizes start at, so a carried-along change shows up.
        prefs_.PutInteger(K::FontSpacing, 14);
        prefs_.PutInteger(c.key, c.stored);
        Prefs& d = open();
        d.form().TabPanel1->setCurrentIndex(c.page);
        QLineEdit* field = d.form().*c.field;
        SCOPED_TRACE(::testing::Message()
                     << c.key.toStdString() << ' ' << c.stored << ' ' << c.pressed);
        pressOn(field, c.pressed);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(d.form().EditField1->text(), QString::fromLatin1(c.spacing));
        // The typed "5" must leave the field as it was.
        QTest::keyClicks(field, QStringLiteral("5"));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown)) << "typing changes nothing";
    }
}

// A toggle shows whether it is on as plainly with the keyboard on it as without: its face,
// drawn as it stands, is clearly darker when on.
TEST_F(PrefsDialogTest, ADirectionToggleShowsItsStateWhetherFocusedOrNot) {
    Prefs& d = open();
    d.activateWindow();
    ASSERT_TRUE(waitActive(&d));
    d.form().TabPanel1->setCurrentIndex(1);
    QAbstractButton* toggle = d.form().dirCheck(0);
    // Returns the mean grey level, from 0 to 255, of the toggle as drawn in the given state; sum
    // and pixel count are 64-bit so that large images cannot overflow.
    const auto lightness = [toggle](bool on, bool focused) {
        toggle->setChecked(on);
        if (focused) {
            toggle->setFocus(Qt::TabFocusReason);
        } else {
            toggle->clearFocus();
        }
        // Checked in case the focus change did not take effect, which would make the comparison
        // meaningless.
        EXPECT_EQ(toggle->hasFocus(), focused);
        const QImage face = toggle->grab().toImage();
        qint64 sum = 0;
        for (int y = 0; y < face.height(); ++y) {
            for (int x = 0; x < face.width(); ++x) {
                sum += qGray(face.pixel(x, y));
            }
        }
        return sum / (qint64{face.width()} * face.height());
    };
    // Levels of grey apart, over the whole toggle, arrow and all.
    constexpr qint64 kPlain = 40;
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        // Off must be at least 40 grey levels lighter than on, both with the focus and without it.
        EXPECT_GE(lightness(false, focused) - lightness(true, focused), kPlain);
    }
    // Focus changes little next to the state: a focused toggle that is off is lighter than
    // one that is on without the focus.
    EXPECT_GE(lightness(false, true) - lightness(true, false), kPlain);
}

// The direction toggles and the invert button take the focus: Space flips a toggle, and
// Space or Return on the invert button inverts all eight.
TEST_F(PrefsDialogTest, SpaceFlipsAFocusedToggleAndTheInvertButtonInvertsAll) {
    prefs_.PutString(K::Directions, QStringLiteral("11110000"));
    Prefs& d = open();
    d.form().TabPanel1->setCurrentIndex(1);
    const auto directions = [&d] { return directionsShown(d); };
    // Space on toggle 2 turns it off: "11110000" becomes "11010000", and the dialog stays open.
    pressOn(d.form().dirCheck(2), Qt::Key_Space);
    EXPECT_EQ(directions(), QStringLiteral("11010000"));
    EXPECT_TRUE(d.isVisible());
    // Space on the invert button inverts all eight: "11010000" becomes "00101111".
    pressOn(d.form().flipDirs, Qt::Key_Space);
    EXPECT_EQ(directions(), QStringLiteral("00101111"));
    pressOn(d.form().flipDirs, Qt::Key_Return);
    EXPECT_EQ(directions(), QStringLiteral("11010000"));
    EXPECT_TRUE(d.isVisible()) << "Return pressed the invert button, not OK";
    // Return on a toggle reaches OK, which stores the toggles as they stand.
    pressOn(d.form().dirCheck(7), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible()) << "a toggle leaves Return to OK";
    EXPECT_EQ(prefs_.GetString(K::Directions), QStringLiteral("11010000"));
}
