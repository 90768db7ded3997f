// The shared menu bar as the user meets it: menus, texts, shortcuts, the growable groups.

#include "shell/Menu.h"
#include "shell/MenuNames.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <gtest/gtest.h>

#include <vector>

namespace N = MenuNames;

namespace {

// PortableText writes modifiers the same way on every platform, such as "Ctrl+N", so the expected
// shortcut strings in the tests compare equal wherever they run.
QString shortcutText(const QAction* a) {
    return a->shortcut().toString(QKeySequence::PortableText);
}

// The entries of a menu as the user reads them, a separator as "-".
QStringList textsOf(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions()) {
        // A separator has no text to compare, so it stands as "-", which is how the Help menu's
        // expected list marks the line between its two items.
        texts << (a->isSeparator() ? QStringLiteral("-") : plainMenuText(a));
    }
    return texts;
}

// The action of a bar found by the texts on the way to it ("File", "Print", "Both…").
QAction* actionAt(const QMenuBar* bar, const QStringList& path) {
    // The search starts at the bar's titles and moves one level down for each text in the path.
    QList<QAction*> level = bar->actions();
    QAction* found = nullptr;
    for (const QString& text : path) {
        // This is reset at each level, so a miss here returns null instead of the item matched one
        // level up.
        found = nullptr;
        for (QAction* a : level) {
            if (!a->isSeparator() && plainMenuText(a) == text) {
                found = a;
                break;
            }
        }
        if (found == nullptr) {
            return nullptr;
        }
        // An item without a submenu leaves an empty level, so a path that goes past a leaf finds
        // nothing: {"File", "Quit", "X"} reaches Quit, gets no actions, and returns null for "X".
        level = found->menu() != nullptr ? found->menu()->actions() : QList<QAction*>{};
    }
    return found;
}

// Every action a bar reaches, submenus included.
void collect(const QList<QAction*>& actions, QList<QAction*>& all) {
    // The walk is depth first, each action before its submenu's actions, and menu titles are
    // included too, so callers can pick them out to reach each submenu's own list.
    for (QAction* a : actions) {
        all << a;
        if (a->menu() != nullptr) {
            collect(a->menu()->actions(), all);
        }
    }
}

} // namespace

TEST(Menu, TheBarShowsTheFiveMenusInOrderWithAboutInHelp) {
    // The items must exist before a bar is built, as the last test shows Menu throws without them;
    // declared first, they are destroyed after the window and its bar.
    MenuItems items;
    QMainWindow window;
    window.setMenuBar(Menu(&window));
    QStringList titles;
    for (const QAction* a : window.menuBar()->actions()) {
        titles << plainMenuText(a);
    }
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "Font", "Window", "Help"}));
    // Index 3 is Window, which at the start holds only item 0 of its growable group, whose text is
    // "openWindows".
    EXPECT_EQ(textsOf(window.menuBar()->actions().at(3)->menu()), QStringList{"openWindows"});
    EXPECT_EQ(textsOf(window.menuBar()->actions().at(4)->menu()),
              (QStringList{"Check for Update", "-", "About Kestrane…"}));
}

// Alt and a letter open a menu or choose an item: each menu's letters differ, and marking
// them changes no text the user reads.
TEST(Menu, EveryMenuAndFixedItemHasItsOwnAccessKey) {
    MenuItems items;
    QMainWindow window;
    window.setMenuBar(Menu(&window));
    const auto checkLevel = [](const QList<QAction*>& actions, const QString& where) {
        QSet<QString> keys;
        for (const QAction* a : actions) {
            const QString name = a->objectName();
            // Group items are skipped because their texts can be replaced at run time, as the
            // other tests do, so they carry no fixed access key.
            if (a->isSeparator() || name == N::FontFontName || name == N::WindowopenWindows) {
                continue;
            }
            // mnemonic gives Alt plus the letter after a single '&' and an empty sequence when
            // there is none, so an empty key means the item has no access key.
            const QString key = QKeySequence::mnemonic(a->text()).toString();
            EXPECT_FALSE(key.isEmpty()) << (where + " > " + plainMenuText(a)).toStdString();
            EXPECT_FALSE(keys.contains(key)) << (where + " > " + plainMenuText(a)).toStdString();
            keys.insert(key);
            // The marker must be stripped from the text the user reads, so a leftover '&' means
            // plainMenuText kept it.
            EXPECT_FALSE(plainMenuText(a).contains(u'&')) << plainMenuText(a).toStdString();
        }
    };
    // The bar's titles form one level; each submenu is then checked on its own, nested ones such
    // as Print and Export Puzzle included, because letters need to differ only within one menu.
    checkLevel(window.menuBar()->actions(), QStringLiteral("bar"));
    QList<QAction*> all;
    collect(window.menuBar()->actions(), all);
    for (const QAction* a : all) {
        if (a->menu() != nullptr) {
            checkLevel(a->menu()->actions(), plainMenuText(a));
        }
    }
    // "&File" gives Alt+F; Cut is marked on its T, so the letter need not be the first one.
    EXPECT_EQ(QKeySequence::mnemonic(window.menuBar()->actions().at(0)->text()),
              QKeySequence(Qt::ALT | Qt::Key_F));
    EXPECT_EQ(QKeySequence::mnemonic(menuItem(N::EditCut)->text()),
              QKeySequence(Qt::ALT | Qt::Key_T));
}

TEST(Menu, ItemsUsersReachByTextAndShortcutReportTheirCommand) {
    struct Case {
        QStringList path;
        const char* shortcut;
        QLatin1StringView command;
    };
    // An empty shortcut means the item must have none; paths are compared exactly, so "…" and
    // "..." are different texts and must match the menu as it stands.
    const std::vector<Case> cases = {
        {{"File", "New"}, "Ctrl+N", N::MenuNew},
        {{"File", "Open…"}, "Ctrl+O", N::FileOpen},
        {{"File", "Close"}, "Ctrl+W", N::FileClose},
        {{"File", "Save"}, "Ctrl+S", N::FileSave},
        {{"File", "Save As…"}, "", N::FileSaveAs},
        {{"File", "Print", "Both…"}, "", N::PrintBoth},
        {{"File", "Import  List…"}, "", N::MOpenList},
        {{"File", "Export Puzzle", "As Styled Text..."}, "", N::ExportPuzzleAsStyledText},
        {{"File", "Quit"}, "Ctrl+Q", N::FileQuit},
        {{"Edit", "Undo"}, "Ctrl+Z", N::EditUndo},
        {{"Edit", "Copy"}, "Ctrl+C", N::EditCopy},
        {{"Edit", "Paste"}, "Ctrl+V", N::EditPaste},
        {{"Edit", "Preferences…"}, "Ctrl+;", N::EditPrefs},
        {{"Edit", "Characters..."}, "", N::EditCharacters},
        {{"Help", "Check for Update"}, "", N::checkForUpdate},
        {{"Help", "About Kestrane…"}, "", N::AppleAbout},
    };
    MenuItems items;
    QMainWindow window;
    window.setMenuBar(Menu(&window));
    std::vector<std::pair<QString, int>> chosen;
    // The connection is direct, so each trigger has recorded its report before the check; fixed
    // items always report index 0.
    QObject::connect(&items, &MenuItems::itemChosen,
                     [&](const QString& name, int index) { chosen.emplace_back(name, index); });
    for (const Case& c : cases) {
        const std::string where = c.path.join(QStringLiteral(" > ")).toStdString();
        QAction* a = actionAt(window.menuBar(), c.path);
        ASSERT_NE(a, nullptr) << where;
        EXPECT_EQ(shortcutText(a), QString::fromLatin1(c.shortcut)) << where;
        // Clearing before each trigger means one choice must give exactly one report, no more.
        chosen.clear();
        a->trigger();
        EXPECT_EQ(chosen, (std::vector<std::pair<QString, int>>{{c.command, 0}})) << where;
    }
}

TEST(Menu, NoTwoItemsShareAShortcut) {
    MenuItems items;
    QMainWindow window;
    window.setMenuBar(Menu(&window));
    QList<QAction*> all;
    collect(window.menuBar()->actions(), all);
    QSet<QString> seen;
    for (const QAction* a : all) {
        const QString keys = shortcutText(a);
        if (!keys.isEmpty()) {
            // Shortcuts are compared as portable text, so the same key combination on two items
            // counts as a clash.
            EXPECT_FALSE(seen.contains(keys)) << keys.toStdString();
            seen.insert(keys);
        }
    }
    // The floor keeps a bar that lost its shortcuts from passing with an empty set.
    EXPECT_GE(seen.size(), 10);
}

TEST(Menu, GroupsGrowAfterTheirLastMemberInEveryWindowsBar) {
    MenuItems items;
    QMainWindow first;
    first.setMenuBar(Menu(&first));
    // Menu 2 is Font and menu 3 is Window.
    const auto menuOf = [](const QMainWindow& w, int menu) {
        return textsOf(w.menuBar()->actions().at(menu)->menu());
    };

    // The first item added gets index 1 and is renamed "two"; the second gets index 2 and keeps
    // the default text "openWindows".
    items.addGroupItem(N::WindowopenWindows)->setText(QStringLiteral("two"));
    items.addGroupItem(N::WindowopenWindows);
    // The first bar must take in items added after it was built, this bar items added before it,
    // and the Font item is added once both bars exist.
    QMainWindow second; // opened after the group grew
    second.setMenuBar(Menu(&second));
    items.addGroupItem(N::FontFontName);

    for (const QMainWindow* w : {&first, &second}) {
        // Items go after the group's last member, giving "openWindows", "two", "openWindows" in
        // both bars.
        EXPECT_EQ(menuOf(*w, 3), (QStringList{"openWindows", "two", "openWindows"}));
        EXPECT_EQ(menuOf(*w, 2), (QStringList{"FontName", "FontName"}));
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(items.index(WindowopenWindows(k)), k);
    }
    QAction* added = WindowopenWindows(1);
    EXPECT_TRUE(added->shortcut().isEmpty());
    EXPECT_FALSE(items.autoEnable(added));
    // An index past the last member and an unknown name both give null instead of an item.
    EXPECT_EQ(WindowopenWindows(3), nullptr);
    EXPECT_EQ(menuItem(QStringLiteral("NoSuchItem")), nullptr);

    items.removeLastGroupItem(N::WindowopenWindows);
    items.removeLastGroupItem(N::WindowopenWindows);
    // The third removal finds only item 0 left and leaves it, so the count stays at 1.
    items.removeLastGroupItem(N::WindowopenWindows); // item 0 stays
    EXPECT_EQ(items.groupCount(N::WindowopenWindows), 1);
    EXPECT_EQ(menuOf(second, 3), QStringList{"openWindows"});
    // A freed index is given out again.
    items.addGroupItem(N::WindowopenWindows);
    // The freed index 1 is given out again instead of 3.
    EXPECT_EQ(items.index(WindowopenWindows(1)), 1);
}

TEST(Menu, ChoosingAGroupItemReportsItsIndex) {
    MenuItems items;
    std::vector<std::pair<QString, int>> chosen;
    QObject::connect(&items, &MenuItems::itemChosen,
                     [&](const QString& name, int index) { chosen.emplace_back(name, index); });
    items.addGroupItem(N::FontFontName);
    items.addGroupItem(N::FontFontName);
    // Items 1 and 2 were added; triggering 2 then 0 shows each item reports its own index, not an
    // order of calls.
    FontFontName(2)->trigger();
    FontFontName(0)->trigger();
    EXPECT_EQ(chosen,
              (std::vector<std::pair<QString, int>>{{N::FontFontName, 2}, {N::FontFontName, 0}}));
}

TEST(Menu, TextsOfTitlesAndFontNamesKeepTheirAmpersands) {
    MenuItems items;
    QAction* item = FontFontName(0);
    // menuTextFor doubles the '&', so Qt shows it as written instead of taking it as an access key
    // marker, and plainMenuText turns it back into one '&'.
    item->setText(menuTextFor(QStringLiteral("Fish & Chips")));
    EXPECT_EQ(item->text(), QStringLiteral("Fish && Chips"));
    EXPECT_EQ(plainMenuText(item), QStringLiteral("Fish & Chips"));
}

TEST(Menu, NoMenuBarWithoutTheMenuItems) {
    // With no MenuItems alive, looking up an item gives null and building a bar throws.
    EXPECT_EQ(MenuNew(), nullptr);
    QWidget host;
    EXPECT_ANY_THROW(Menu(&host));
}
