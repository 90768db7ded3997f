// The document window's menus: its bound commands, the enabling table, the Font menu and
// Close.

#include "WindowTestSupport.h"

#include "puzzle/Puzzle.h"
#include "shell/Menu.h"

#include <QAction>
#include <QSet>
#include <QSignalSpy>

#include <functional>

namespace {

const QStringList kDocumentCommands = {
    "FontFontName",   "FileSaveList",       "FilePageSetup",
    "PrintSolution",  "PrintPuzzle",        "PrintBoth",
    "EditMask",       "ExportPuzzleAsText", "ExportPuzzleAsPicture",
    "FileClose",      "FileSaveAs",         "FileSave",
    "EditClues",      "EditPhrase",         "EditLocked",
    "EditPrefs",      "EditInstructions",   "ExportPuzzleAsStyledText",
    "EditCharacters",
};

// What the application enables by itself while a window is open.
const QSet<QString> kApplicationItems = {"MenuNew",          "FileOpen",       "MOpenList",
                                         "AppleAbout",       "checkForUpdate", "FileQuit",
                                         "WindowopenWindows"};

// What a document window in front enables whatever its state (EditCharacters through its
// automatic enabling).
const QSet<QString> kDocumentItems = {"FileSaveList",
                                      "FileExportPuzzle",
                                      "ExportPuzzleAsText",
                                      "ExportPuzzleAsStyledText",
                                      "ExportPuzzleAsPicture",
                                      "FilePageSetup",
                                      "PrintPuzzle",
                                      "PrintSolution",
                                      "PrintBoth",
                                      "EditMask",
                                      "EditPhrase",
                                      "EditLocked",
                                      "EditInstructions",
                                      "EditPrefs",
                                      "FileClose",
                                      "EditCharacters",
                                      "FontFontName"};

// Installed fonts, one of them twice.
const QStringList kFonts = {"Alpha Sans", "Beta Serif", "Alpha Sans", "Fish & Chips"};

QAction* item(const char* name, int index = 0) {
    QAction* a = menuItem(QString::fromLatin1(name), index);
    EXPECT_NE(a, nullptr) << name;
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
    const int n = MenuItems::current()->groupCount(QStringLiteral("FontFontName"));
    for (int i = 0; i < n; ++i) {
        if (menuItem(QStringLiteral("FontFontName"), i)->isChecked()) {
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

    TestWindow* frontWindow() {
        TestWindow* w = openWindow();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        settle();
        return w;
    }
};

TEST_F(MenuHandlingTest, EveryDocumentCommandIsBoundToTheWindowAndNoneToTheApplication) {
    TestWindow* w = frontWindow();
    for (const QString& name : kDocumentCommands) {
        EXPECT_TRUE(w->hasMenuHandler(name)) << name.toStdString();
        EXPECT_FALSE(app_->hasMenuHandler(name)) << name.toStdString();
    }
    for (const char* name : {"MenuNew", "FileOpen", "EditPaste", "FileImportPicture", "EditUndo",
                             "FileQuit", "WindowopenWindows"}) {
        EXPECT_FALSE(w->hasMenuHandler(QString::fromLatin1(name))) << name;
    }
}

TEST_F(MenuHandlingTest, TheEnablingPassFollowsTheDocumentsState) {
    struct Case {
        const char* name;
        std::function<void(TestWindow&)> state;
        QSet<QString> alsoEnabled;
        QList<int> checkedFonts;
    };
    const std::vector<Case> cases = {
        {"a new document", [](TestWindow&) {}, {}, {0, 2}},
        {"valid and never saved",
         [](TestWindow& w) { w.puzzleValid = true; },
         {"FileSaveAs", "FilePrint"},
         {0, 2}},
        {"loaded from a file: words, a valid puzzle, not saved in this window",
         [](TestWindow& w) {
             w.addWord(QStringLiteral("cat"));
             w.puzzleValid = true;
         },
         {"FileSaveAs", "FilePrint", "EditClues"},
         {0, 2}},
        {"saved, still valid",
         [](TestWindow& w) {
             w.saved = true;
             w.puzzleValid = true;
         },
         {"FileSave", "FileSaveAs", "FilePrint"},
         {0, 2}},
        {"saved, then changed so the puzzle is out of date",
         [](TestWindow& w) {
             w.saved = true;
             w.puzzleValid = true;
             w.addWord(QStringLiteral("dog"));
         },
         {"EditClues"},
         {0, 2}},
        {"a run building a new puzzle",
         [](TestWindow& w) {
             w.saved = true;
             w.puzzleValid = true;
             w.setCreating(true);
         },
         {},
         {0, 2}},
        {"another font chosen",
         [](TestWindow& w) { w.handleMenuItem(QStringLiteral("FontFontName"), 1); },
         {},
         {1}},
        {"a font whose name holds an ampersand",
         [](TestWindow& w) { w.theFont = QStringLiteral("Fish & Chips"); },
         {},
         {3}},
        {"a font not installed",
         [](TestWindow& w) { w.theFont = QStringLiteral("Gamma"); },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        TestWindow* w = frontWindow();
        c.state(*w);
        app_->EnableMenuItems();
        EXPECT_EQ(enabledItems(), kApplicationItems + kDocumentItems + c.alsoEnabled);
        EXPECT_EQ(checkedFonts(), c.checkedFonts);
        for (int i = 0; i < kFonts.size(); ++i) {
            EXPECT_TRUE(item("FontFontName", i)->isEnabled()) << i;
        }
        w->setCreating(false);
    }
}

TEST_F(MenuHandlingTest, APassNeverClearsTheUnsavedChangesMark) {
    TestWindow* w = frontWindow();
    w->saved = true;
    w->puzzleValid = true;
    w->setWindowModified(false); // as a save leaves it
    w->addWord(QStringLiteral("cat"));
    w->puzzleValid = true;
    ASSERT_TRUE(w->isWindowModified());
    app_->EnableMenuItems();
    EXPECT_TRUE(item("FileSave")->isEnabled());
    EXPECT_TRUE(w->isWindowModified()) << "the change is still unsaved";
}

TEST_F(MenuHandlingTest, TheMenusFollowChangesWithoutWaitingForAMenuToOpen) {
    TestWindow* w = frontWindow();
    EXPECT_FALSE(item("EditClues")->isEnabled());

    w->addWord(QStringLiteral("cat")); // the list gains a row
    settle();
    EXPECT_TRUE(item("EditClues")->isEnabled());

    w->puzzleValid = true;
    app_->EnableMenuItems();
    ASSERT_TRUE(item("FileSaveAs")->isEnabled());
    w->TabPanel1()->setCurrentIndex(1);
    QTest::mouseClick(w->CBLength1(5), Qt::LeftButton);
    settle();
    EXPECT_FALSE(item("FileSaveAs")->isEnabled()) << "the puzzle went out of date";

    w->handleMenuItem(QStringLiteral("FontFontName"), 3);
    settle();
    EXPECT_EQ(checkedFonts(), QList<int>{3});

    w->removeWord(QStringLiteral("cat"));
    settle();
    EXPECT_FALSE(item("EditClues")->isEnabled());
}

TEST_F(MenuHandlingTest, AShortcutActsOnTheStateOfTheMomentItIsPressed) {
    TestWindow* w = frontWindow();
    app_->EnableMenuItems();
    ASSERT_FALSE(item("FileSave")->isEnabled());
    QSignalSpy saves(item("FileSave"), &QAction::triggered);

    // Saved and valid, as a finished run and a save leave it, with no pass since.
    w->saved = true;
    w->puzzleValid = true;
    QTest::keyClick(w->EditField1(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves.count(), 1);

    w->setCreating(true);
    QTest::keyClick(w->EditField1(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves.count(), 1) << "not while a run builds the puzzle";
    w->setCreating(false);
}

TEST_F(MenuHandlingTest, TheFontCommandChangesTheFontAndTheCheckMarkOnly) {
    TestWindow* w = frontWindow();
    PuzzleSettings size;
    size.width = 3;
    size.height = 2;
    w->z = Puzzle::create(size, true); // blank cells draw too
    w->puzzleValid = true;
    w->saved = true;
    w->setWindowModified(false);
    w->ContentsChanged = false;
    const qint64 picture = w->p.cacheKey();

    app_->menuItemChosen(QStringLiteral("FontFontName"), 3);
    EXPECT_EQ(w->theFont, QStringLiteral("Fish & Chips"));
    EXPECT_EQ(checkedFonts(), QList<int>{3});
    EXPECT_NE(w->p.cacheKey(), picture) << "redrawn in the new font";
    EXPECT_TRUE(w->puzzleValid);
    EXPECT_TRUE(w->saved);
    EXPECT_FALSE(w->isWindowModified());
    EXPECT_FALSE(w->ContentsChanged);

    // During a run only the font and the marks change.
    w->setCreating(true);
    const qint64 drawn = w->p.cacheKey();
    app_->menuItemChosen(QStringLiteral("FontFontName"), 1);
    EXPECT_EQ(w->theFont, QStringLiteral("Beta Serif"));
    EXPECT_EQ(checkedFonts(), QList<int>{1});
    EXPECT_EQ(w->p.cacheKey(), drawn);
    w->setCreating(false);
}

TEST_F(MenuHandlingTest, CommandsGoToTheFrontWindowAndItsStateDecides) {
    TestWindow* back = frontWindow();
    back->puzzleValid = true;
    back->saved = true;
    TestWindow* front = frontWindow();
    app_->EnableMenuItems();
    EXPECT_FALSE(item("FileSave")->isEnabled()) << "the front window was never saved";

    app_->menuItemChosen(QStringLiteral("FontFontName"), 1);
    EXPECT_EQ(front->theFont, QStringLiteral("Beta Serif"));
    EXPECT_EQ(back->theFont, QStringLiteral("Alpha Sans"));

    back->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(back));
    app_->EnableMenuItems();
    EXPECT_TRUE(item("FileSave")->isEnabled());
    EXPECT_EQ(checkedFonts(), (QList<int>{0, 2}));
}

TEST_F(MenuHandlingTest, CloseClosesWithoutAQuestionAndLeavesNoDocumentItemEnabled) {
    QPointer<TestWindow> w = frontWindow();
    w->addWord(QStringLiteral("cat")); // unsaved
    app_->menuItemChosen(QStringLiteral("FileClose"), 0);
    settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(app_->windowList().isEmpty());

    app_->EnableMenuItems();
    EXPECT_EQ(enabledItems(), (QSet<QString>{"MenuNew", "FileOpen", "MOpenList", "AppleAbout",
                                             "checkForUpdate", "FileQuit"}));
}
