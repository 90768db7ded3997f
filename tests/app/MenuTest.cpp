/*
 * Checks the menu bar that Menu builds from a live MenuItems. barRows flattens the bar into Row
 * records, title by title, each followed depth-first by its menu's actions, and the first test
 * compares that list with the expected order of names, texts, shortcuts and auto-enable flags. The
 * other tests grow and shrink item groups and check that the bars of windows opened before and
 * after follow. They also check that triggering an item emits itemChosen with its name and index,
 * that ampersands survive in menu text, and that Menu throws when no MenuItems exists.
 */
#include "shell/Menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// One item as a window's menu bar shows it.
struct Row {
    // Object name of the menu that holds the item, or "bar" for a menu title.
    QString parent;
    QString name;
    QString text; // "-" for a separator
    QString shortcut;
    // What MenuItems::autoEnable reports for the action; titles always carry false.
    bool autoEnable;

    // Defaulted equality compares all five fields, so any difference fails EXPECT_EQ, and
    // operator<< lets gtest print the mismatching row readably.
    friend bool operator==(const Row&, const Row&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Row& r) {
        return os << qPrintable(r.parent) << " / " << qPrintable(r.name) << " \""
                  << qPrintable(r.text) << "\" [" << qPrintable(r.shortcut) << "] auto "
                  << r.autoEnable;
    }
};

// Shortcut defaults to empty and autoEnable to false, which is what most expected rows and every
// title row carry.
Row row(const char* parent, const char* name, const char* text, const char* shortcut = "",
        bool autoEnable = false) {
    return {QString::fromUtf8(parent), QString::fromUtf8(name), QString::fromUtf8(text),
            QString::fromUtf8(shortcut), autoEnable};
}

// Each action's row is pushed before its submenu is walked, so a submenu's items follow right
// after their own entry; for example FilePrint comes first, then PrintPuzzle, PrintSolution and
// PrintBoth, each with parent "FilePrint". PortableText keeps a shortcut such as "Ctrl+N" the same
// on every platform.
void collect(const MenuItems& items, const QMenu* menu, std::vector<Row>& rows) {
    for (const QAction* a : menu->actions()) {
        rows.push_back({menu->objectName(), a->objectName(),
                        a->isSeparator() ? QStringLiteral("-") : a->text(),
                        a->shortcut().toString(QKeySequence::PortableText), items.autoEnable(a)});
        if (const QMenu* sub = a->menu()) {
            collect(items, sub, rows);
        }
    }
}

// Each title's menu is passed to collect without a check, so every title in the bar must carry a
// menu.
std::vector<Row> barRows(const MenuItems& items, const QMenuBar* bar) {
    std::vector<Row> rows;
    for (const QAction* title : bar->actions()) {
        rows.push_back(
            {QStringLiteral("bar"), title->objectName(), title->text(), QString(), false});
        collect(items, title->menu(), rows);
    }
    return rows;
}

} // namespace

// The expected list below is the whole bar in display order: File, Edit, Font, Window, each
// followed by its items and submenus.
TEST(Menu, BarHoldsEveryItemWithItsNameTextShortcutAndEnablingMode) {
    MenuItems items;
    QMainWindow window;
    window.setMenuBar(Menu(&window));

    const std::vector<Row> expected = {
        row("bar", "UntitledMenu6", "File"),
        row("UntitledMenu6", "MenuNew", "New", "Ctrl+N"),
        row("UntitledMenu6", "FileOpen", "Open…", "Ctrl+O"),
        row("UntitledMenu6", "UntitledMenu11", "-"),
        row("UntitledMenu6", "FileClose", "Close", "Ctrl+W"),
        row("UntitledMenu6", "FileSave", "Save", "Ctrl+S"),
        row("UntitledMenu6", "FileSaveAs", "Save As…"),
        row("UntitledMenu6", "UntitledMenu10", "-"),
        row("UntitledMenu6", "FilePageSetup", "Page Setup…"),
        row("UntitledMenu6", "FilePrint", "Print"),
        row("FilePrint", "PrintPuzzle", "Puzzle…"),
        row("FilePrint", "PrintSolution", "Solution…"),
        row("FilePrint", "PrintBoth", "Both…"),
        row("UntitledMenu6", "UntitledMenu9", "-"),
        row("UntitledMenu6", "MOpenList", "Import  List…"),
        row("UntitledMenu6", "FileImportPicture", "Import Picture…"),
        row("UntitledMenu6", "UntitledMenu8", "-"),
        row("UntitledMenu6", "FileSaveList", "Export List…"),
        row("UntitledMenu6", "FileExportPuzzle", "Export Puzzle"),
        row("FileExportPuzzle", "ExportPuzzleAsText", "As Text…"),
        row("FileExportPuzzle", "ExportPuzzleAsStyledText", "As Styled Text..."),
        row("FileExportPuzzle", "ExportPuzzleAsPicture", "As Picture…"),
        row("UntitledMenu6", "UntitledMenu7", "-"),
        row("UntitledMenu6", "FileQuit", "Quit", "Ctrl+Q", true),
        row("bar", "UntitledMenu2", "Edit"),
        row("UntitledMenu2", "EditUndo", "Undo", "Ctrl+Z"),
        row("UntitledMenu2", "UntitledMenu5", "-"),
        row("UntitledMenu2", "EditCut", "Cut", "Ctrl+X"),
        row("UntitledMenu2", "EditCopy", "Copy", "Ctrl+C"),
        row("UntitledMenu2", "EditPaste", "Paste", "Ctrl+V"),
        row("UntitledMenu2", "EditClear", "Clear"),
        row("UntitledMenu2", "UntitledMenu4", "-"),
        row("UntitledMenu2", "EditPrefs", "Preferences…", "Ctrl+;"),
        row("UntitledMenu2", "EditMask", "Mask…"),
        row("UntitledMenu2", "EditClues", "Clues…"),
        row("UntitledMenu2", "EditPhrase", "Phrase…"),
        row("UntitledMenu2", "EditLocked", "Locked…"),
        row("UntitledMenu2", "EditInstructions", "Instructions..."),
        row("UntitledMenu2", "EditCharacters", "Characters...", "", true),
        row("bar", "UntitledMenu1", "Font"),
        row("UntitledMenu1", "FontFontName", "FontName"),
        row("bar", "UntitledMenu0", "Window"),
        row("UntitledMenu0", "WindowopenWindows", "openWindows"),
        row("UntitledMenu0", "AppleAbout", "About Kestrane…"),
        row("UntitledMenu0", "UntitledSeparator", "-", "", true),
        row("UntitledMenu0", "checkForUpdate", "Check for Update"),
    };
    const std::vector<Row> actual = barRows(items, window.menuBar());
    // The size is asserted first so that the indexed loop never reads past the end of actual; each
    // failing row reports its index.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "row " << i;
    }
    // The text keeps its ellipsis as one character.
    EXPECT_EQ(FileOpen()->text().size(), 5);
    // Kinds can be looked up through menuItem by name or through a generated accessor, and both
    // give the same action.
    EXPECT_EQ(items.kind(menuItem(QStringLiteral("FileQuit"))), MenuItemKind::Quit);
    EXPECT_EQ(items.kind(menuItem(QStringLiteral("EditPrefs"))), MenuItemKind::Prefs);
    EXPECT_EQ(items.kind(AppleAbout()), MenuItemKind::AppleMenu);
}

TEST(Menu, GroupsGrowAfterTheirLastMemberInEveryWindowsBar) {
    MenuItems items;
    QMainWindow first;
    first.setMenuBar(Menu(&first));
    // Lists the items of the bar's menu at position menu as "name:menuItemIndex". Position 2 is
    // Font and position 3 is Window, as in the expected order above.
    const auto namesIn = [](const QMenuBar* bar, int menu) {
        QStringList names;
        for (const QAction* a : bar->actions().at(menu)->menu()->actions()) {
            names << QStringLiteral("%1:%2")
                         .arg(a->objectName())
                         .arg(a->property("menuItemIndex").toInt());
        }
        return names;
    };

    // Two group items are added before the second window exists and one after, yet both bars must
    // show them. New items go after the group's last member, before AppleAbout, and take item 0's
    // text unless it is set, as "two" is here.
    items.addGroupItem(QStringLiteral("WindowopenWindows"))->setText(QStringLiteral("two"));
    items.addGroupItem(QStringLiteral("WindowopenWindows"));
    QMainWindow second; // opened after the group grew
    second.setMenuBar(Menu(&second));
    items.addGroupItem(QStringLiteral("FontFontName"));

    const QStringList windowMenu = {"WindowopenWindows:0", "WindowopenWindows:1",
                                    "WindowopenWindows:2", "AppleAbout:0",
                                    "UntitledSeparator:0", "checkForUpdate:0"};
    for (const QMainWindow* w : {&first, &second}) {
        EXPECT_EQ(namesIn(w->menuBar(), 3), windowMenu);
        EXPECT_EQ(namesIn(w->menuBar(), 2), (QStringList{"FontFontName:0", "FontFontName:1"}));
    }
    QAction* added = WindowopenWindows(1);
    EXPECT_EQ(added->text(), QStringLiteral("two"));
    EXPECT_TRUE(added->shortcut().isEmpty());
    EXPECT_FALSE(items.autoEnable(added));
    EXPECT_EQ(WindowopenWindows(2)->text(), QStringLiteral("openWindows"));
    EXPECT_EQ(FontFontName(1)->text(), QStringLiteral("FontName"));
    // An index past the group's last member gives nullptr, as an unknown name does.
    EXPECT_EQ(WindowopenWindows(3), nullptr);
    EXPECT_EQ(menuItem(QStringLiteral("NoSuchItem")), nullptr);

    items.removeLastGroupItem(QStringLiteral("WindowopenWindows"));
    items.removeLastGroupItem(QStringLiteral("WindowopenWindows"));
    items.removeLastGroupItem(QStringLiteral("WindowopenWindows")); // item 0 stays
    // Three removals from a group of three leave one item, since the last removal does nothing.
    EXPECT_EQ(items.groupCount(QStringLiteral("WindowopenWindows")), 1);
    EXPECT_EQ(namesIn(second.menuBar(), 3),
              (QStringList{"WindowopenWindows:0", "AppleAbout:0", "UntitledSeparator:0",
                           "checkForUpdate:0"}));
    // A freed index is given out again.
    items.addGroupItem(QStringLiteral("WindowopenWindows"));
    // After the removals, the next added item gets index 1 again rather than 3.
    EXPECT_EQ(items.index(WindowopenWindows(1)), 1);
}

// No window is created: items are reachable through menuItem and the accessors without any menu
// bar.
TEST(Menu, ChoosingAnItemReportsItsNameAndIndex) {
    MenuItems items;
    std::vector<std::pair<QString, int>> chosen;
    QObject::connect(&items, &MenuItems::itemChosen,
                     [&](const QString& name, int index) { chosen.emplace_back(name, index); });
    items.addGroupItem(QStringLiteral("FontFontName"));
    items.addGroupItem(QStringLiteral("FontFontName"));
    // Triggering index 2 of a group reports ("FontFontName", 2), and an item outside any group
    // reports index 0.
    FontFontName(2)->trigger();
    menuItem(QStringLiteral("PrintBoth"))->trigger();
    EXPECT_EQ(chosen,
              (std::vector<std::pair<QString, int>>{{"FontFontName", 2}, {"PrintBoth", 0}}));
}

TEST(Menu, TextsOfTitlesAndFontNamesKeepTheirAmpersands) {
    MenuItems items;
    QAction* item = FontFontName(0);
    // menuTextFor doubles the ampersand so that Qt does not read it as a mnemonic marker, and
    // plainMenuText turns it back into the single one.
    item->setText(menuTextFor(QStringLiteral("Fish & Chips")));
    EXPECT_EQ(item->text(), QStringLiteral("Fish && Chips"));
    EXPECT_EQ(plainMenuText(item), QStringLiteral("Fish & Chips"));
}

// With no MenuItems alive, the accessors give nullptr and building a bar throws.
TEST(Menu, NoMenuBarWithoutTheMenuItems) {
    EXPECT_EQ(MenuNew(), nullptr);
    QWidget host;
    EXPECT_ANY_THROW(Menu(&host));
}
