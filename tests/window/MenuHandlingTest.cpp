// The document window's menus: its commands, the enabling table's outcomes, the Font menu and
// Close.

#include "WindowTestSupport.h"

#include "files/DocumentTestSupport.h"
#include "files/PuzzleDatabase.h"
#include "puzzle/Puzzle.h"
#include "shell/Menu.h"
#include "shell/MenuNames.h"

#include <QAction>
#include <QDir>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

namespace N = MenuNames;

namespace {

// Installed fonts, one of them twice.
const QStringList kFonts = {"Alpha Sans", "Beta Serif", "Alpha Sans", "Fish & Chips"};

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

TEST_F(MenuHandlingTest, CommandsTheWindowDoesNotTakeReachTheApplication) {
    TestWindow* first = frontWindow();
    MenuNew()->trigger();
    ASSERT_EQ(app_->windowList().size(), 2) << "New made a second window";
    auto* second = static_cast<TestWindow*>(app_->placeholder.data());
    ASSERT_NE(second, first);
    ASSERT_TRUE(QTest::qWaitForWindowActive(second));

    app_->EnableMenuItems();
    WindowopenWindows(1)->trigger(); // the window behind
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));

    // The window's own command reaches the window now in front.
    item(N::FileClose)->trigger();
    settle();
    EXPECT_EQ(app_->windowList(), QList<QWidget*>{second});
}

TEST_F(MenuHandlingTest, TheEnablingPassFollowsTheDocumentsState) {
    const QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("animals.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(docs::sampleDocument(), file).saved);
    struct Case {
        const char* name;
        std::function<void(TestWindow&)> state;
        bool save;
        bool saveAs;
        bool print;
        bool clues;
        bool exports;
    };
    const std::vector<Case> cases = {
        {"a new document: no puzzle, no words", [](TestWindow&) {}, false, false, false, false,
         true},
        {"a valid puzzle, never saved", [](TestWindow& w) { w.doc_.puzzleValid = true; }, false,
         true, true, false, true},
        {"a document read from a file", [&file](TestWindow& w) { w.loadAllDB(file); }, false, true,
         true, true, true},
        {"saved, still valid",
         [](TestWindow& w) {
             w.doc_.saved = true;
             w.doc_.puzzleValid = true;
         },
         true, true, true, false, true},
        {"saved, then a word added so the puzzle is out of date",
         [](TestWindow& w) {
             w.doc_.saved = true;
             w.doc_.puzzleValid = true;
             w.addWord(QStringLiteral("dog"));
         },
         false, false, false, true, true},
        {"a run building a new puzzle",
         [](TestWindow& w) {
             w.doc_.saved = true;
             w.doc_.puzzleValid = true;
             w.setCreating(true);
         },
         false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        TestWindow* w = frontWindow();
        c.state(*w);
        app_->EnableMenuItems();
        EXPECT_EQ(item(N::FileSave)->isEnabled(), c.save);
        EXPECT_EQ(item(N::FileSaveAs)->isEnabled(), c.saveAs);
        EXPECT_EQ(item(N::FilePrint)->isEnabled(), c.print);
        EXPECT_EQ(item(N::EditClues)->isEnabled(), c.clues);
        for (const QLatin1StringView name :
             {N::FileExportPuzzle, N::ExportPuzzleAsText, N::ExportPuzzleAsStyledText,
              N::ExportPuzzleAsPicture}) {
            EXPECT_EQ(item(name)->isEnabled(), c.exports) << name.data();
        }
        // Whatever the document's state.
        for (const QLatin1StringView name :
             {N::FileClose, N::FileSaveList, N::PrintPuzzle, N::FilePageSetup, N::EditMask,
              N::EditPrefs, N::EditCharacters, N::MenuNew, N::FileQuit}) {
            EXPECT_TRUE(item(name)->isEnabled()) << name.data();
        }
        for (const QLatin1StringView name : {N::EditUndo, N::EditCut, N::EditCopy, N::EditPaste,
                                             N::EditClear, N::FileImportPicture}) {
            EXPECT_FALSE(item(name)->isEnabled()) << name.data() << " has no handler";
        }
        w->setCreating(false);
    }
}

TEST_F(MenuHandlingTest, TheFontMenuChecksTheDocumentsFont) {
    struct Case {
        const char* name;
        std::function<void(TestWindow&)> state;
        QList<int> checked;
    };
    const std::vector<Case> cases = {
        {"the default font, installed twice", [](TestWindow&) {}, {0, 2}},
        {"another font chosen", [](TestWindow& w) { w.handleMenuItem(N::FontFontName, 1); }, {1}},
        {"a font whose name holds an ampersand",
         [](TestWindow& w) { w.doc_.theFont = QStringLiteral("Fish & Chips"); },
         {3}},
        {"a font not installed",
         [](TestWindow& w) { w.doc_.theFont = QStringLiteral("Gamma"); },
         {}},
    };
    TestWindow* w = frontWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.state(*w);
        app_->EnableMenuItems();
        EXPECT_EQ(checkedFonts(), c.checked);
        for (int i = 0; i < kFonts.size(); ++i) {
            EXPECT_TRUE(item(N::FontFontName, i)->isEnabled()) << i;
        }
    }
}

TEST_F(MenuHandlingTest, APassNeverClearsTheUnsavedChangesMark) {
    TestWindow* w = frontWindow();
    w->doc_.saved = true;
    w->doc_.puzzleValid = true;
    w->setWindowModified(false); // as a save leaves it
    w->addWord(QStringLiteral("cat"));
    w->doc_.puzzleValid = true;
    ASSERT_TRUE(w->isWindowModified());
    app_->EnableMenuItems();
    EXPECT_TRUE(item(N::FileSave)->isEnabled());
    EXPECT_TRUE(w->isWindowModified()) << "the change is still unsaved";
}

TEST_F(MenuHandlingTest, TheMenusFollowChangesWithoutWaitingForAMenuToOpen) {
    TestWindow* w = frontWindow();
    EXPECT_FALSE(item(N::EditClues)->isEnabled());

    w->addWord(QStringLiteral("cat")); // the list gains a row
    settle();
    EXPECT_TRUE(item(N::EditClues)->isEnabled());

    w->doc_.puzzleValid = true;
    app_->EnableMenuItems();
    ASSERT_TRUE(item(N::FileSaveAs)->isEnabled());
    w->TabPanel1()->setCurrentIndex(1);
    QTest::mouseClick(w->CBLength1(5), Qt::LeftButton);
    settle();
    EXPECT_FALSE(item(N::FileSaveAs)->isEnabled()) << "the puzzle went out of date";

    w->handleMenuItem(N::FontFontName, 3);
    settle();
    EXPECT_EQ(checkedFonts(), QList<int>{3});

    w->removeWord(QStringLiteral("cat"));
    settle();
    EXPECT_FALSE(item(N::EditClues)->isEnabled());
}

TEST_F(MenuHandlingTest, AShortcutActsOnTheStateOfTheMomentItIsPressed) {
    TestWindow* w = frontWindow();
    app_->EnableMenuItems();
    ASSERT_FALSE(item(N::FileSave)->isEnabled());
    QSignalSpy saves(item(N::FileSave), &QAction::triggered);

    // Saved and valid, as a finished run and a save leave it, with no pass since.
    w->doc_.saved = true;
    w->doc_.puzzleValid = true;
    QTest::keyClick(w->EditField1(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves.count(), 1);

    w->setCreating(true);
    QTest::keyClick(w->EditField1(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves.count(), 1) << "not while a run builds the puzzle";
    w->setCreating(false);
}

TEST_F(MenuHandlingTest, TheFontCommandChangesTheFontAndTheCheckMarkAndMarksTheChange) {
    TestWindow* w = frontWindow();
    PuzzleSettings size;
    size.width = 3;
    size.height = 2;
    w->doc_.z = Puzzle::create(size, true); // blank cells draw too
    w->doc_.puzzleValid = true;
    w->doc_.saved = true;
    w->setWindowModified(false);
    w->doc_.clearModified();
    const qint64 picture = w->p.cacheKey();

    app_->menuItemChosen(N::FontFontName, 3);
    EXPECT_EQ(w->doc_.theFont, QStringLiteral("Fish & Chips"));
    EXPECT_EQ(checkedFonts(), QList<int>{3});
    EXPECT_NE(w->p.cacheKey(), picture) << "redrawn in the new font";
    EXPECT_TRUE(w->doc_.puzzleValid);
    EXPECT_TRUE(w->doc_.saved);
    EXPECT_TRUE(w->isWindowModified()) << "the file holds the old font";
    EXPECT_TRUE(w->document().modified());

    // During a run only the font and the marks change.
    w->setCreating(true);
    const qint64 drawn = w->p.cacheKey();
    app_->menuItemChosen(N::FontFontName, 1);
    EXPECT_EQ(w->doc_.theFont, QStringLiteral("Beta Serif"));
    EXPECT_EQ(checkedFonts(), QList<int>{1});
    EXPECT_EQ(w->p.cacheKey(), drawn);
    w->setCreating(false);
}

TEST_F(MenuHandlingTest, CommandsGoToTheFrontWindowAndItsStateDecides) {
    TestWindow* back = frontWindow();
    back->doc_.puzzleValid = true;
    back->doc_.saved = true;
    TestWindow* front = frontWindow();
    app_->EnableMenuItems();
    EXPECT_FALSE(item(N::FileSave)->isEnabled()) << "the front window was never saved";

    app_->menuItemChosen(N::FontFontName, 1);
    EXPECT_EQ(front->doc_.theFont, QStringLiteral("Beta Serif"));
    EXPECT_EQ(back->doc_.theFont, QStringLiteral("Alpha Sans"));

    back->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(back));
    app_->EnableMenuItems();
    EXPECT_TRUE(item(N::FileSave)->isEnabled());
    EXPECT_EQ(checkedFonts(), (QList<int>{0, 2}));
}

TEST_F(MenuHandlingTest, CloseAsksAboutUnsavedChangesAndLeavesTheMenusAsWithNoWindow) {
    app_->EnableMenuItems();
    const QSet<QString> noWindow = enabledItems();
    QPointer<TestWindow> w = frontWindow();
    w->addWord(QStringLiteral("cat")); // unsaved
    app_->EnableMenuItems();
    ASSERT_TRUE(item(N::FileClose)->isEnabled());

    app_->menuItemChosen(N::FileClose, 0);
    settle();
    EXPECT_EQ(closeQuestions_.size(), 1) << "answered Don't Save";
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(app_->windowList().isEmpty());
    app_->EnableMenuItems();
    EXPECT_EQ(enabledItems(), noWindow);
    EXPECT_FALSE(item(N::FileClose)->isEnabled());
    EXPECT_TRUE(item(N::MenuNew)->isEnabled());
}
