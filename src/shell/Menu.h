#pragma once

#include <QHash>
#include <QLatin1StringView>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// What an item of the menu bar is.
enum class MenuItemKind {
    MenuTitle, // one of the five menus
    Plain,
    Separator,
    Submenu,   // an item that opens a submenu (Print, Export Puzzle)
    AppleMenu, // listed in an application menu where the platform has one
    Prefs,     // the preferences item
    Quit,      // the quit item; quits by itself
};

// One row of the menu bar's definition. `parent` names the menu (or submenu item) the item is
// appended to; menu titles have none. `shortcut` is written "Cmd+N" and means Ctrl on Linux.
// Names are those of MenuNames.h.
struct MenuItemDef {
    QLatin1StringView parent;
    QLatin1StringView name;
    const char* text; // UTF-8
    const char* shortcut;
    bool autoEnable;
    MenuItemKind kind;
};

// The one set of menu items every window's menu bar shows. Each item is a QAction whose object
// name is the item name; the two growable groups ("FontFontName", "WindowopenWindows") are
// addressed by name and index. The menus themselves are shared too, so a group change shows in
// every bar at once. Every menu and fixed item has an access key (Alt+F opens File), marked in
// its text; plainMenuText reads the text without it. Main thread only; owned by the
// application object.
class MenuItems : public QObject {
    Q_OBJECT
public:
    MenuItems();
    ~MenuItems() override;
    MenuItems(const MenuItems&) = delete;
    MenuItems& operator=(const MenuItems&) = delete;

    // The set the application object owns, or none.
    static MenuItems* current();

    // The item of that name and index; none when the bar holds no such item.
    QAction* item(const QString& name, int index = 0) const;
    // Every item except the menu titles, group members included, in no particular order.
    QList<QAction*> items() const;
    // The five menus, left to right.
    const std::vector<QMenu*>& menus() const { return topMenus_; }

    bool autoEnable(const QAction* item) const;
    MenuItemKind kind(const QAction* item) const;
    int index(const QAction* item) const;

    // How many items the group holds (at least its built-in item 0).
    int groupCount(const QString& name) const;
    // A new member of the group, placed after its last member, with the next index, the
    // group's placeholder text, no shortcut and no automatic enabling.
    QAction* addGroupItem(const QString& name);
    // Removes the member with the highest index; item 0 always stays.
    void removeLastGroupItem(const QString& name);

    // A new menu bar for a window, showing the shared menus.
    QMenuBar* buildBar(QWidget* parent) const;

signals:
    // An item was chosen (clicked or by its shortcut); group items pass their index.
    void itemChosen(const QString& name, int index);
    // A menu is about to open: the enabling pass must run now.
    void menuAboutToShow();

private:
    QAction* makeAction(const MenuItemDef& def, int index);
    QMenu* menuNamed(const QString& name) const;

    std::vector<std::unique_ptr<QMenu>> menusOwned_;
    std::vector<QMenu*> topMenus_;
    QHash<QString, QList<QAction*>> byName_;
    QHash<QString, const MenuItemDef*> defs_;
};

// The menu bar for a window (installed as the window's menu bar). Needs the application object.
QMenuBar* Menu(QWidget* parent);

// Menu texts show "&" as a mnemonic marker: window titles and font names are stored doubled.
QString menuTextFor(const QString& plain);
// An item's text as the user reads it: no access-key marker, "&&" back to "&".
QString plainMenuText(const QAction* item);

// Items looked up by name (and index); none when the bar holds no such item.
QAction* menuItem(const QString& name, int index = 0);
QAction* MenuNew();
QAction* FileOpen();
QAction* MOpenList();
QAction* FileImportPicture();
QAction* EditPaste();
QAction* FontFontName(int index);
QAction* WindowopenWindows(int index);
QAction* AppleAbout();
QAction* checkForUpdate();
