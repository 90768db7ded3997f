// The preferences dialog as a document window opens it: Apply into that window, OK into the
// preferences alone, and a restart of the program showing what OK stored.

#include "window/WindowTestSupport.h"

#include "prefsdialog/Prefs.h"
#include "shell/Menu.h"
#include "shell/MenuNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace K = PrefKeys;

namespace {

// The font list every App here reads as its font source, so a popup index maps to a known name:
// index 2 is expected back as theFont and index 1 as theWordFont.
const QStringList kFonts{QStringLiteral("Alpha Sans"), QStringLiteral("Beta Serif"),
                         QStringLiteral("Gamma Mono")};

class PrefsWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Set after the base SetUp so this App lists kFonts; restart sets it again on the App it
        // creates.
        app_->setFontSource([] { return kFonts; });
    }

    // Edit > Preferences in the window: the one dialog it opened.
    static Prefs* choosePreferences(Window1* w) {
        // Goes through the shell's menu item, as a user would, rather than asking the window
        // directly.
        menuItem(MenuNames::EditPrefs)->trigger();
        Prefs* found = nullptr;
        for (Prefs* dialog : w->findChildren<Prefs*>()) {
            // Only visible children count, so a dialog that was hidden or deleted earlier is
            // skipped.
            if (dialog->isVisible()) {
                // A second visible dialog fails here, so a test must close the previous dialog
                // before choosing the command again. The first test counts two on purpose, without
                // this helper.
                EXPECT_EQ(found, nullptr) << "one dialog per command";
                found = dialog;
            }
        }
        EXPECT_NE(found, nullptr);
        // Null, after a failed expectation, when the command showed no dialog; callers stop on
        // that with ASSERT_NE.
        return found;
    }

    static void click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        // settle() lets the events posted by the click run before the test reads any widget or
        // document state.
        settle();
    }

    static void saved(Window1* w) {
        // An edit that changes nothing, run before Apply so that a later modified() reflects only
        // what Apply did; the no-change Apply in the length test relies on this.
        showEdited(*w, [](PuzzleDocument& d) { holdNoChange(d); });
    }

    // Quits as far as the preferences file is concerned (the windows close, nothing more is
    // written) and starts again, reading the file.
    void restart() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Only self-deleting windows are closed, so the dialogs and document windows go and
            // nothing else is touched.
            if (window->isWindow() && window->testAttribute(Qt::WA_DeleteOnClose)) {
                window->close();
            }
        }
        // Runs the pending deleteLater deletions now, so the closed windows are destroyed before
        // the App whose shell and preferences they were built with.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The old App is destroyed before the new one is built, so the new one starts by reading
        // the preferences file.
        app_.reset();
        app_ = std::make_unique<App>();
        app_->setFontSource([] { return kFonts; });
        // Menu handlers, font source and document factory are all in place before Event_Open,
        // which opens the window that frontWindow() returns.
        app_->ApplicationAddMenuHandlers();
        app_->setDocumentFactory([this](Shell& shell, PrefContainer& prefs) {
            return new Window1(shell, prefs, services()); // deletes itself when closed
        });
        app_->Event_Open();
    }
};

} // namespace

TEST_F(PrefsWindowTest, EachCommandOpensANewModalDialogBoundToItsWindow) {
    Window1* w = frontWindow();
    Prefs* first = choosePreferences(w);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->topPuzzleWindow(), w);
    // Application modal, so the document window takes no input while the dialog is up.
    EXPECT_EQ(first->windowModality(), Qt::ApplicationModal);
    // QPointer turns null when the object is destroyed, so the check below proves deletion rather
    // than hiding.
    const QPointer<Prefs> closed = first;
    click(first->form().CancelButton);
    EXPECT_TRUE(closed.isNull()) << "gone once closed";

    Prefs* second = choosePreferences(w);
    ASSERT_NE(second, nullptr);
    // Sends the command straight to the window, bypassing the menu; true means the window handled
    // it. A second dialog now stands beside the open one.
    EXPECT_TRUE(w->handleMenuItem(MenuNames::EditPrefs, 0)) << "the window takes the command";
    settle();
    int shown = 0;
    for (Prefs* dialog : w->findChildren<Prefs*>()) {
        shown += dialog->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(shown, 2) << "never an old one reused";
}

TEST_F(PrefsWindowTest, ApplyOfANewCaseRebuildsTheListAndMarksTheDocument) {
    Window1* w = frontWindow();
    enterWords(*w, {QStringLiteral("Apple"), QStringLiteral("kiwi")});
    ASSERT_EQ(rowsOf(w->form().ListBox1),
              (QStringList{QStringLiteral("Apple"), QStringLiteral("kiwi")}));
    // From here on, modified() can only come from Apply.
    saved(w);

    Prefs* d = choosePreferences(w);
    ASSERT_NE(d, nullptr);
    // Shows the page that holds the case buttons before they are clicked.
    d->form().TabPanel1->setCurrentIndex(1);
    click(d->form().RadioButton1);
    click(d->form().ApplyPB);

    EXPECT_EQ(rowsOf(w->form().ListBox1),
              (QStringList{QStringLiteral("APPLE"), QStringLiteral("KIWI")}));
    EXPECT_TRUE(w->form().RadioButton1->isChecked());
    EXPECT_FALSE(w->form().RadioButton3->isChecked());
    EXPECT_TRUE(w->document().RadioButton1);
    EXPECT_FALSE(w->document().RadioButton3);
    EXPECT_TRUE(w->document().modified());
    EXPECT_TRUE(w->isWindowModified());
    // Apply also writes the case choice to the stored preferences, not just to the window.
    EXPECT_TRUE(prefs().GetBoolean(K::UCase));
}

TEST_F(PrefsWindowTest, ApplyClearsPuzzleValidOnlyWhenALengthChanges) {
    Window1* w = frontWindow();
    enterWords(*w, {QStringLiteral("fig"), QStringLiteral("kiwi")});
    showEdited(*w, [](PuzzleDocument& doc) {
        makeValid(doc, letterPuzzle({QStringLiteral("ab"), QStringLiteral("cd")}));
    });
    saved(w);

    Prefs* d = choosePreferences(w);
    ASSERT_NE(d, nullptr);
    // Apply with nothing changed must keep both the valid puzzle and the unmodified state.
    click(d->form().ApplyPB);
    EXPECT_TRUE(w->document().puzzleValid()) << "nothing changed";
    EXPECT_FALSE(w->document().modified());

    d = choosePreferences(w);
    ASSERT_NE(d, nullptr);
    d->form().TabPanel1->setCurrentIndex(1);
    // The box starts checked, so this click unchecks it. fig, the only three-letter word, leaves
    // the list and kiwi stays.
    click(d->form().CBLength1(1)); // three letters
    click(d->form().ApplyPB);
    EXPECT_FALSE(w->document().puzzleValid());
    EXPECT_FALSE(w->form().CBLength1(1)->isChecked());
    EXPECT_FALSE(w->document().CBLength1.at(1));
    EXPECT_EQ(rowsOf(w->form().ListBox1), QStringList{QStringLiteral("kiwi")});
    EXPECT_TRUE(w->document().modified());
}

TEST_F(PrefsWindowTest, ApplyTakesFontsSizesAndCodesButNotGridSizeOrPrintBoxes) {
    Window1* w = frontWindow();
    // Checked directly in the window, so the end of the test can show that Apply left the window's
    // print box as it was, whatever the dialog's box became.
    w->form().CBPrintHeader->setChecked(true);
    Prefs* d = choosePreferences(w);
    ASSERT_NE(d, nullptr);
    d->form().TabPanel1->setCurrentIndex(1);
    click(d->form().LittleArrows1->upArrow());
    click(d->form().LittleArrows2->downArrow());
    click(d->form().LittleArrows3->upArrow());
    d->form().PopupMenu1->setCurrentIndex(2);
    click(d->form().CBShowSolution);
    d->form().TabPanel1->setCurrentIndex(2);
    click(d->form().CBHeaderPrint);
    click(d->form().LAHFontSize->upArrow());
    d->form().PMListFont->setCurrentIndex(1);
    d->form().TabPanel1->setCurrentIndex(3);
    QTest::keyClicks(d->form().EFTextFileMacType, QStringLiteral("TEXT"));
    click(d->form().ApplyPB);

    EXPECT_EQ(prefs().GetInteger(K::Height), 11);
    EXPECT_EQ(prefs().GetInteger(K::Width), 11);
    // The stored height and width both moved to 11, but the window's size fields keep 10 and 12,
    // because grid size reaches only later documents.
    EXPECT_EQ(w->form().EditField3->text(), QStringLiteral("10")) << "new documents only";
    EXPECT_EQ(w->form().EditField4->text(), QStringLiteral("12"));
    EXPECT_EQ(w->form().EditField5->text(), QStringLiteral("13"));
    // The spacing field follows the size that was raised with LittleArrows3.
    EXPECT_EQ(w->form().EFSpacing->text(), QStringLiteral("13"));
    EXPECT_EQ(w->document().theFontSize, 13);
    EXPECT_EQ(w->document().theFontSpacing, 13);
    EXPECT_EQ(w->document().theFont, kFonts.at(2));
    EXPECT_FALSE(w->form().CBShowSolution->isChecked());
    // A disabled CBDuplicates shows the window's toggle handler ran, not just a silent setChecked.
    EXPECT_FALSE(w->form().CBDuplicates->isEnabled()) << "the box's own handler ran";
    EXPECT_TRUE(w->form().CBPrintHeader->isChecked());
    EXPECT_TRUE(w->document().CBPrintHeader);
    EXPECT_EQ(w->document().theTitleFontSize, 25);
    EXPECT_EQ(w->document().theWordFont, kFonts.at(1));
    EXPECT_EQ(w->document().plainMacType, QStringLiteral("TEXT"));
    EXPECT_TRUE(w->document().modified());
}

TEST_F(PrefsWindowTest, TheListIsRebuiltBeforeTheLetterSetsChange) {
    Window1* w = frontWindow();
    enterWords(*w, {QStringLiteral("bad"), QStringLiteral("cab")});
    Prefs* d = choosePreferences(w);
    ASSERT_NE(d, nullptr);
    d->form().EditField6->setPlainText(QStringLiteral("abd"));
    click(d->form().CheckBox1);
    // Checking this sets OnlyFillLetters and clears the window's CBFillUsed, which is checked
    // below.
    click(d->form().CheckBoxAsFill);
    d->form().TabPanel1->setCurrentIndex(1);
    click(d->form().RadioButton1);
    click(d->form().ApplyPB);

    // Under the new letter rules neither word would pass; the list followed the old ones.
    EXPECT_EQ(rowsOf(w->form().ListBox1),
              (QStringList{QStringLiteral("BAD"), QStringLiteral("CAB")}));
    // The letter text is stored exactly as typed.
    EXPECT_EQ(w->document().WordLetters, QStringLiteral("abd"));
    EXPECT_TRUE(w->document().OnlyWordLetters);
    EXPECT_TRUE(w->document().OnlyFillLetters);
    EXPECT_FALSE(w->form().CBFillUsed->isChecked()) << "the inverse of \"Use for fill\"";
    EXPECT_FALSE(w->document().CBFillUsed);
}

TEST_F(PrefsWindowTest, OkStoresForLaterDocumentsAndARestartShowsTheValues) {
    Window1* w = frontWindow();
    // A copy taken before the dialog opens, compared with operator== after OK.
    const PuzzleDocument before = w->document();
    Prefs* d = choosePreferences(w);
    ASSERT_NE(d, nullptr);
    d->form().TabPanel1->setCurrentIndex(1);
    click(d->form().LittleArrows1->upArrow());
    click(d->form().LittleArrows1->upArrow());
    click(d->form().LittleArrows2->downArrow());
    click(d->form().RadioButton1);
    // Both boxes start checked, so these clicks uncheck them; dirCheck(0) is left alone as a
    // control.
    click(d->form().dirCheck(1));
    click(d->form().dirCheck(5));
    d->form().PopupMenu1->setCurrentIndex(2);
    click(d->form().OKbutton);

    EXPECT_TRUE(w->document() == before) << "OK leaves the document alone";
    // The file is checked before any quit, so OK must write it at once.
    EXPECT_FALSE(readFile(QStringLiteral("Kestrane Prefs")).isEmpty()) << "written at once";
    const PrefContainer& stored = prefs();
    const int n = stored.NumPrefs();
    // Guards the n - 4 index below.
    ASSERT_GE(n, 4);
    EXPECT_EQ(
        (QStringList{stored.GetNthName(n - 4), stored.GetNthName(n - 3), stored.GetNthName(n - 2),
                     stored.GetNthName(n - 1)}),
        (QStringList{K::plainMacType, K::plainMacCreator, K::styledMacType, K::styledMacCreator}));

    restart();
    Window1* again = frontWindow();
    // 12 is 10 raised twice by LittleArrows1; 11 is 12 lowered once by LittleArrows2. The new
    // document reads both values from the file.
    EXPECT_EQ(again->form().EditField3->text(), QStringLiteral("12"));
    EXPECT_EQ(again->form().EditField4->text(), QStringLiteral("11"));
    EXPECT_TRUE(again->form().RadioButton1->isChecked());
    EXPECT_FALSE(again->form().dirCheck(1)->isChecked());
    EXPECT_FALSE(again->form().dirCheck(5)->isChecked());
    EXPECT_TRUE(again->form().dirCheck(0)->isChecked());
    EXPECT_EQ(again->document().theFont, kFonts.at(2));

    Prefs* shown = choosePreferences(again);
    ASSERT_NE(shown, nullptr);
    // The reopened dialog is filled from the same stored values the new window used.
    EXPECT_EQ(shown->form().EditField3->text(), QStringLiteral("12"));
    EXPECT_EQ(shown->form().EditField4->text(), QStringLiteral("11"));
    EXPECT_TRUE(shown->form().RadioButton1->isChecked());
    EXPECT_FALSE(shown->form().RadioButton3->isChecked());
    EXPECT_FALSE(shown->form().dirCheck(1)->isChecked());
    EXPECT_FALSE(shown->form().dirCheck(5)->isChecked());
    EXPECT_EQ(shown->form().PopupMenu1->currentText(), kFonts.at(2));
}
