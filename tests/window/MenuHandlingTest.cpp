// The document window's menus: its commands, the enabling table's outcomes, the Font menu and
// Close.

#include "WindowTestSupport.h"

#include "files/DocumentTestSupport.h"
#include "files/PuzzleDatabase.h"
#include "puzzle/Puzzle.h"
#include "shell/Menu.h"
#include "shell/MenuNames.h"
#include "support/Waits.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

namespace N = MenuNames;

namespace {

// Installed fonts as the font system lists them: one twice, one from two foundries. The Font
// menu shows Alpha Sans, Beta Serif, Fish & Chips.
const QStringList kFonts = {"Beta Serif [urw]", "Alpha Sans", "Beta Serif [UKWN]", "Alpha Sans",
                            "Fish & Chips"};

QAction* item(QLatin1StringView name, int index = 0) {
    QAction* a = menuItem(name, index);
    EXPECT_NE(a, nullptr) << name.data();
    return a;
}

QSet<QString> enabledItems() {
    QSet<QString> names;
    for (const QAction* a : MenuItems::current()->items()) {
        if (a->isEnabled() && !a->isSeparator()) {
            names.insert(a->objectName());
        }
    }
    return names;
}

// The indexes of the checked Font items.
QList<int> checkedFonts() {
    QList<int> checked;
    const int n = MenuItems::current()->groupCount(N::FontFontName);
    for (int i = 0; i < n; ++i) {
        if (menuItem(N::FontFontName, i)->isChecked()) {
            checked << i;
        }
    }
    return checked;
}

} // namespace

// Found by the test framework in the set's own (global) namespace.
static void PrintTo(const QSet<QString>& names, std::ostream* os) {
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    *os << sorted.join(QStringLiteral(", ")).toStdString();
}

class MenuHandlingTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        app_->setFontSource([] { return kFonts; });
        app_->Event_Open(); // the Font menu again, from these fonts
    }
};

// The window behind is made active again before Close is chosen, so this checks that Close goes to
// whichever window is in front, not to the one that handled New.
TEST_F(MenuHandlingTest, CommandsTheWindowDoesNotTakeReachTheApplication) {
    Window1* first = frontWindow();
    MenuNew()->trigger();
    ASSERT_EQ(app_->windowList().size(), 2) << "New made a second window";
    // The application's placeholder is read as the window New just made; the next check makes sure
    // it is not the first window.
    auto* second = static_cast<Window1*>(app_->placeholder.data());
    ASSERT_NE(second, first);
    ASSERT_TRUE(waitActive(second));

    // The pass comes before the Window menu is used, so that menu's open-window items cover both
    // windows; index 1 is the one behind, here the first.
    app_->EnableMenuItems();
    WindowopenWindows(1)->trigger(); // the window behind
    ASSERT_TRUE(waitActive(first));

    // The window's own command reaches the window now in front.
    item(N::FileClose)->trigger();
    // settle lets queued events run so the closed window has left the window list before the list
    // is checked.
    settle();
    EXPECT_EQ(app_->windowList(), QList<QWidget*>{second});
}

// Each case's bools are the expected enabled states after one pass; the cases differ only in how
// the document is prepared.
TEST_F(MenuHandlingTest, TheEnablingPassFollowsTheDocumentsState) {
    const QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("animals.RezI"));
    // The document read back in the third case comes from this temporary file; the assertion stops
    // the test if the write fails.
    ASSERT_TRUE(PuzzleDatabase::write(docs::sampleDocument(), file).saved);
    struct Case {
        const char* name;
        std::function<void(Window1&)> state;
        bool save;
        bool saveAs;
        bool print;
        bool clues;
        bool exports;
    };
    const std::vector<Case> cases = {
        {"a new document: no puzzle, no words", [](Window1&) {}, false, false, false, false, true},
        {"a valid puzzle, never saved",
         [](Window1& w) { showEdited(w, [](PuzzleDocument& d) { makeValid(d); }); }, false, true,
         true, false, true},
        {"a document read from a file",
         [&file](Window1& w) { w.takeDocument(PuzzleDatabase::read(file, w.document(), {})); },
         false, true, true, true, true},
        {"saved, still valid", [](Window1& w) { showSavedAndValid(w); }, true, true, true, false,
         true},
        {"saved, then a word added so the puzzle is out of date",
         [](Window1& w) {
             // Saving first and adding a word afterwards leaves a saved file whose puzzle no
             // longer matches the words.
             showSavedAndValid(w);
             enterWords(w, {QStringLiteral("dog")});
         },
         false, false, false, true, true},
        {"a run building a new puzzle from a word",
         [this](Window1& w) {
             // The word comes before the save so the run has something to build from.
             enterWords(w, {QStringLiteral("dog")});
             showSavedAndValid(w);
             startCreating(w);
         },
         false, false, false, true, false},
    };
    // Fake runs are set once, before any case, because the last case starts a run.
    useFakeRuns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh fixture, with kFonts installed again, so one case's
        // document cannot carry into the next.
        TearDown();
        SetUp();
        Window1* w = frontWindow();
        c.state(*w);
        // Menu states are worked out by the pass, so it runs after the case has set the document
        // up.
        app_->EnableMenuItems();
        EXPECT_EQ(item(N::FileSave)->isEnabled(), c.save);
        EXPECT_EQ(item(N::FileSaveAs)->isEnabled(), c.saveAs);
        EXPECT_EQ(item(N::FilePrint)->isEnabled(), c.print);
        EXPECT_EQ(item(N::EditClues)->isEnabled(), c.clues);
        for (const QLatin1StringView name :
             {N::FileExportPuzzle, N::ExportPuzzleAsText, N::ExportPuzzleAsStyledText,
              N::ExportPuzzleAsPicture}) {
            // The Export submenu item and its three formats share one expectation.
            EXPECT_EQ(item(name)->isEnabled(), c.exports) << name.data();
        }
        // Whatever the document's state.
        for (const QLatin1StringView name :
             {N::FileClose, N::FileSaveList, N::PrintPuzzle, N::FilePageSetup, N::EditMask,
              N::EditPrefs, N::EditCharacters, N::MenuNew, N::FileQuit}) {
            // These stay enabled in every case.
            EXPECT_TRUE(item(name)->isEnabled()) << name.data();
        }
        // Import Picture stays off in every case.
        EXPECT_FALSE(item(N::FileImportPicture)->isEnabled()) << "no handler";
    }
}

// The cases run one after another on the same window without a reset, so each case starts from the
// font the last one left.
TEST_F(MenuHandlingTest, TheFontMenuChecksTheDocumentsFont) {
    struct Case {
        const char* name;
        std::function<void(Window1&)> state;
        QList<int> checked;
    };
    const std::vector<Case> cases = {
        {"the default font, installed twice", [](Window1&) {}, {0}},
        {"another font chosen", [](Window1& w) { w.handleMenuItem(N::FontFontName, 1); }, {1}},
        {"a font whose name holds an ampersand",
         [](Window1& w) { w.apply(&PuzzleDocument::setFont, QStringLiteral("Fish & Chips")); },
         {2}},
        {"a font stored with its foundry by an older run",
         [](Window1& w) { w.apply(&PuzzleDocument::setFont, QStringLiteral("Beta Serif [urw]")); },
         {1}},
        {"a font not installed",
         [](Window1& w) { w.apply(&PuzzleDocument::setFont, QStringLiteral("Gamma")); },
         {}},
    };
    Window1* w = frontWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.state(*w);
        app_->EnableMenuItems();
        EXPECT_EQ(checkedFonts(), c.checked);
        // Five installed entries give three items: the repeated Alpha Sans and both foundry forms
        // of Beta Serif each collapse to one. For example, "Beta Serif [urw]" stored by an older
        // run still checks index 1.
        ASSERT_EQ(MenuItems::current()->groupCount(N::FontFontName), 3);
        for (int i = 0; i < 3; ++i) {
            // Choosing a font never disables the others, even when nothing is checked.
            EXPECT_TRUE(item(N::FontFontName, i)->isEnabled()) << i;
        }
    }
}

// Saving and then changing the words, then making the puzzle valid again, enables Save while the
// window still carries its unsaved-changes mark.
TEST_F(MenuHandlingTest, APassNeverClearsTheUnsavedChangesMark) {
    Window1* w = frontWindow();
    showSavedAndValid(*w);
    enterWords(*w, {QStringLiteral("cat")});
    showEdited(*w, [](PuzzleDocument& d) { makeValid(d); });
    ASSERT_TRUE(w->isWindowModified());
    app_->EnableMenuItems();
    EXPECT_TRUE(item(N::FileSave)->isEnabled());
    EXPECT_TRUE(w->isWindowModified()) << "the change is still unsaved";
}

// Only settle follows most changes here, with no explicit pass, so these checks show the menus
// updating on their own.
TEST_F(MenuHandlingTest, TheMenusFollowChangesWithoutWaitingForAMenuToOpen) {
    Window1* w = frontWindow();
    EXPECT_FALSE(item(N::EditClues)->isEnabled());

    enterWords(*w, {QStringLiteral("cat")}); // the list gains a row
    settle();
    EXPECT_TRUE(item(N::EditClues)->isEnabled());

    showEdited(*w, [](PuzzleDocument& d) { makeValid(d); });
    app_->EnableMenuItems();
    ASSERT_TRUE(item(N::FileSaveAs)->isEnabled());
    // Clicking length box 5 on the second tab changes a setting the puzzle was built from, which
    // puts it out of date.
    w->form().TabPanel1->setCurrentIndex(1);
    QTest::mouseClick(w->form().CBLength1(5), Qt::LeftButton);
    settle();
    EXPECT_FALSE(item(N::FileSaveAs)->isEnabled()) << "the puzzle went out of date";

    // Index 2 is Fish & Chips.
    w->handleMenuItem(N::FontFontName, 2);
    settle();
    EXPECT_EQ(checkedFonts(), QList<int>{2});

    // Removing the only word empties the list, so Clues turns off again.
    w->apply(&PuzzleDocument::removeWord, QStringLiteral("cat"));
    settle();
    EXPECT_FALSE(item(N::EditClues)->isEnabled());
}

TEST_F(MenuHandlingTest, AShortcutActsOnTheStateOfTheMomentItIsPressed) {
    useFakeRuns();
    Window1* w = frontWindow();
    enterWords(*w, {QStringLiteral("cat")});
    app_->EnableMenuItems();
    // Save is off after this pass, and the spy counts each time it is triggered.
    ASSERT_FALSE(item(N::FileSave)->isEnabled());
    QSignalSpy saves(item(N::FileSave), &QAction::triggered);

    // Saved and valid, as a finished run and a save leave it, with no pass since.
    showSavedAndValid(*w);
    // No pass has run since the document became saved and valid, so Save's last computed state is
    // still off; one trigger shows the shortcut checks the state at the moment it is pressed.
    QTest::keyClick(w->form().EditField1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves.count(), 1);

    startCreating(*w);
    // The count stays at 1: during a run the shortcut does nothing.
    QTest::keyClick(w->form().EditField1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves.count(), 1) << "not while a run builds the puzzle";
}

TEST_F(MenuHandlingTest, TheFontCommandChangesTheFontAndTheCheckMarkAndMarksTheChange) {
    useFakeRuns();
    Window1* w = frontWindow();
    enterWords(*w, {QStringLiteral("cat")});
    PuzzleSettings size;
    size.width = 3;
    size.height = 2;
    // A 3 x 2 puzzle created with blank cells gives the view something to draw in the font.
    showEdited(*w, [&size](PuzzleDocument& d) {
        makeValid(d, Puzzle::create(size, true)); // blank cells draw too
    });
    showSavedAndValid(*w);
    // The cache key of the view's picture is recorded so a redraw can be detected by a changed
    // key.
    const qint64 picture = w->view().p().cacheKey();

    app_->menuItemChosen(N::FontFontName, 2);
    EXPECT_EQ(w->document().theFont, QStringLiteral("Fish & Chips"));
    EXPECT_EQ(checkedFonts(), QList<int>{2});
    EXPECT_NE(w->view().p().cacheKey(), picture) << "redrawn in the new font";
    EXPECT_TRUE(w->document().puzzleValid());
    // The document keeps its saved flag, yet both the window and the document count the font
    // change as unsaved.
    EXPECT_TRUE(w->document().saved);
    EXPECT_TRUE(w->isWindowModified()) << "the file holds the old font";
    EXPECT_TRUE(w->document().modified());

    // During a run only the font and the marks change.
    startCreating(*w);
    const qint64 drawn = w->view().p().cacheKey();
    app_->menuItemChosen(N::FontFontName, 1);
    EXPECT_EQ(w->document().theFont, QStringLiteral("Beta Serif"));
    EXPECT_EQ(checkedFonts(), QList<int>{1});
    // The unchanged key shows the picture is not redrawn during a run.
    EXPECT_EQ(w->view().p().cacheKey(), drawn);
}

TEST_F(MenuHandlingTest, CommandsGoToTheFrontWindowAndItsStateDecides) {
    Window1* back = frontWindow();
    showSavedAndValid(*back);
    // The checks below rely on front being a window other than back: it was never saved, and only
    // its font changes.
    Window1* front = frontWindow();
    app_->EnableMenuItems();
    EXPECT_FALSE(item(N::FileSave)->isEnabled()) << "the front window was never saved";

    app_->menuItemChosen(N::FontFontName, 1);
    EXPECT_EQ(front->document().theFont, QStringLiteral("Beta Serif"));
    EXPECT_EQ(back->document().theFont, QStringLiteral("Alpha Sans"));

    back->activateWindow();
    ASSERT_TRUE(waitActive(back));
    app_->EnableMenuItems();
    EXPECT_TRUE(item(N::FileSave)->isEnabled());
    // The back window still has the default font, index 0 (Alpha Sans), so the checks now follow
    // it.
    EXPECT_EQ(checkedFonts(), QList<int>{0});
}

// The Edit menu's text commands act on the text field the focus is in, in any window, and are
// enabled as the field allows; with the focus elsewhere they are off.
TEST_F(MenuHandlingTest, EditCommandsActOnTheFocusedTextField) {
    Window1* w = frontWindow();
    // The clipboard is cleared so Paste starts off.
    QGuiApplication::clipboard()->clear();
    // Runs a pass, then collects only the five Edit text commands that are enabled.
    const auto enabled = [this] {
        app_->EnableMenuItems();
        QSet<QString> names;
        for (const QLatin1StringView name :
             {N::EditUndo, N::EditCut, N::EditCopy, N::EditPaste, N::EditClear}) {
            if (item(name)->isEnabled()) {
                names.insert(name);
            }
        }
        return names;
    };
    using Names = QSet<QString>;
    QLineEdit* field = w->form().EditField1;
    field->setFocus();
    EXPECT_EQ(enabled(), Names{}) << "an empty field and an empty clipboard";
    QTest::keyClicks(field, QStringLiteral("cat"));
    // After typing, only Undo is on: there is no selection to cut, copy or clear, and the
    // clipboard is still empty.
    EXPECT_EQ(enabled(), Names{N::EditUndo});
    field->selectAll();
    EXPECT_EQ(enabled(), (Names{N::EditUndo, N::EditCut, N::EditCopy, N::EditClear}));
    app_->menuItemChosen(N::EditCopy, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("cat"));
    EXPECT_TRUE(enabled().contains(N::EditPaste));
    app_->menuItemChosen(N::EditClear, 0);
    EXPECT_TRUE(field->text().isEmpty());
    app_->menuItemChosen(N::EditPaste, 0);
    // Two pastes of "cat" give "catcat", and one Undo takes back only the last paste.
    app_->menuItemChosen(N::EditPaste, 0);
    EXPECT_EQ(field->text(), QStringLiteral("catcat"));
    app_->menuItemChosen(N::EditUndo, 0);
    EXPECT_EQ(field->text(), QStringLiteral("cat"));
    // Selecting from 0 with length 1 selects just "c".
    field->setSelection(0, 1);
    app_->menuItemChosen(N::EditCut, 0);
    EXPECT_EQ(field->text(), QStringLiteral("at"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("c"));
    // None of these commands added a word to the list.
    EXPECT_EQ(w->form().ListBox1->rowCount(), 0);

    // A read-only field copies and does nothing else.
    w->form().EditField5->setFocus();
    w->form().EditField5->selectAll();
    EXPECT_EQ(enabled(), Names{N::EditCopy});
    // Paste is chosen without a pass first, as a shortcut would be; the read-only field still
    // holds "12".
    app_->menuItemChosen(N::EditPaste, 0); // a shortcut, without a pass first
    EXPECT_EQ(w->form().EditField5->text(), QStringLiteral("12"));

    w->form().ListBox1->setFocus();
    EXPECT_EQ(enabled(), Names{}) << "the focus in no text field";

    // A text area of a dialog gets them too.
    QDialog dialog(w);
    auto* area = new QPlainTextEdit(QStringLiteral("hello"), &dialog);
    dialog.show();
    dialog.activateWindow();
    // Activation is waited for before the focus is set, so the pass sees the dialog's text area.
    ASSERT_TRUE(waitUntil([&dialog] { return QApplication::activeWindow() == &dialog; }));
    area->setFocus();
    area->selectAll();
    // Undo is off because nothing has been typed into the area.
    EXPECT_EQ(enabled(), (Names{N::EditCut, N::EditCopy, N::EditPaste, N::EditClear}));
    app_->menuItemChosen(N::EditCut, 0);
    EXPECT_TRUE(area->toPlainText().isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));
}

TEST_F(MenuHandlingTest, AltAndAMenusLetterOpensTheMenu) {
    Window1* w = frontWindow();
    const std::vector<std::pair<Qt::Key, QLatin1StringView>> cases = {
        {Qt::Key_F, N::UntitledMenu6}, {Qt::Key_E, N::UntitledMenu2}, {Qt::Key_H, N::HelpMenu}};
    for (const auto& [key, menu] : cases) {
        QTest::keyClick(w, key, Qt::AltModifier);
        QWidget* open = QApplication::activePopupWidget();
        ASSERT_NE(open, nullptr) << menu.data();
        EXPECT_EQ(open->objectName(), menu);
        // The popup is closed and the window made active again before the next key, so each Alt
        // letter starts from the window.
        open->close();
        w->activateWindow();
        ASSERT_TRUE(waitUntil([w] { return QApplication::activeWindow() == w; }));
    }
}

TEST_F(MenuHandlingTest, CloseAsksAboutUnsavedChangesAndLeavesTheMenusAsWithNoWindow) {
    app_->EnableMenuItems();
    // The set recorded before frontWindow is called is what the menus must return to once the last
    // window closes.
    const QSet<QString> noWindow = enabledItems();
    // A QPointer turns null when the window is deleted, which is what the close is checked by.
    QPointer<Window1> w = frontWindow();
    enterWords(*w, {QStringLiteral("cat")}); // unsaved
    app_->EnableMenuItems();
    ASSERT_TRUE(item(N::FileClose)->isEnabled());

    app_->menuItemChosen(N::FileClose, 0);
    settle();
    // The fixture records each close question; a single question means the unsaved words were
    // asked about exactly once.
    EXPECT_EQ(closeQuestions_.size(), 1) << "answered Don't Save";
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(app_->windowList().isEmpty());
    app_->EnableMenuItems();
    EXPECT_EQ(enabledItems(), noWindow);
    EXPECT_FALSE(item(N::FileClose)->isEnabled());
    EXPECT_TRUE(item(N::MenuNew)->isEnabled());
}
