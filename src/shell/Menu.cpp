/*
 * Builds the one shared set of menus and items from the constant table kDefinition, walking it in
 * order so each row's parent menu already exists. Menu titles and submenus become QMenus held in
 * menusOwned_. Other rows become QActions carrying their name and an index, filed by name in
 * byName_. Access keys are then marked within each menu and across the bar's titles, and the set
 * registers itself as the current one. Menu() and buildBar put the same QMenu objects into each
 * window's bar. addGroupItem and removeLastGroupItem grow and shrink the two name-and-index
 * groups, and a triggered item emits itemChosen with its name and index.
 */
#include "Menu.h"

#include "MenuNames.h"
#include "framework/Errors.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <array>
#include <utility>

namespace {

using K = MenuItemKind;
namespace N = MenuNames;

// clang-format off
constexpr std::array kDefinition{
    MenuItemDef{{}, N::UntitledMenu6, "File", nullptr, false, K::MenuTitle},
    MenuItemDef{N::UntitledMenu6, N::MenuNew, "New", "Cmd+N", false, K::Plain},
    MenuItemDef{N::UntitledMenu6, N::FileOpen, "Open\u2026", "Cmd+O", false, K::Plain},
    MenuItemDef{N::UntitledMenu6, N::UntitledMenu11, "-", nullptr, false, K::Separator},
    MenuItemDef{N::UntitledMenu6, N::FileClose, "Close", "Cmd+W", false, K::Plain},
    MenuItemDef{N::UntitledMenu6, N::FileSave, "Save", "Cmd+S", false, K::Plain},
    MenuItemDef{N::UntitledMenu6, N::FileSaveAs, "Save As\u2026", nullptr, false, K::Plain},
    MenuItemDef{N::UntitledMenu6, N::UntitledMenu10, "-", nullptr, false, K::Separator},
    MenuItemDef{N::UntitledMenu6, N::FilePageSetup, "Page Setup\u2026", nullptr, false, K::Plain},
    MenuItemDef{N::UntitledMenu6, N::FilePrint, "Print", nullptr, false, K::Submenu},
    MenuItemDef{N::FilePrint, N::PrintPuzzle, "Puzzle\u2026", nullptr, false, K::Plain},
    MenuItemDef{N::FilePrint, N::PrintSolution, "Solution\u2026", nullptr, false, K::Plain},
    MenuItemDef{N::FilePrint, N::PrintBoth, "Both\u2026", nullptr, false, K::Plain},
    MenuItemDef{N::UntitledMenu6, N::UntitledMenu9, "-", nullptr, false, K::Separator},
    MenuItemDef{N::UntitledMenu6, N::MOpenList, "Import  List\u2026", nullptr, false, K::Plain},
    MenuItemDef{N::UntitledMenu6, N::FileImportPicture, "Import Picture\u2026", nullptr, false, K::Plain},
    MenuItemDef{N::UntitledMenu6, N::UntitledMenu8, "-", nullptr, false, K::Separator},
    MenuItemDef{N::UntitledMenu6, N::FileSaveList, "Export List\u2026", nullptr, false, K::Plain},
    MenuItemDef{N::UntitledMenu6, N::FileExportPuzzle, "Export Puzzle", nullptr, false, K::Submenu},
    MenuItemDef{N::FileExportPuzzle, N::ExportPuzzleAsText, "As Text\u2026", nullptr, false, K::Plain},
    MenuItemDef{N::FileExportPuzzle, N::ExportPuzzleAsStyledText, "As Styled Text...", nullptr, false, K::Plain},
    MenuItemDef{N::FileExportPuzzle, N::ExportPuzzleAsPicture, "As Picture\u2026", nullptr, false, K::Plain},
    MenuItemDef{N::UntitledMenu6, N::UntitledMenu7, "-", nullptr, false, K::Separator},
    MenuItemDef{N::UntitledMenu6, N::FileQuit, "Quit", "Cmd+Q", true, K::Quit},

    MenuItemDef{{}, N::UntitledMenu2, "Edit", nullptr, false, K::MenuTitle},
    MenuItemDef{N::UntitledMenu2, N::EditUndo, "Undo", "Cmd+Z", false, K::Plain},
    MenuItemDef{N::UntitledMenu2, N::UntitledMenu5, "-", nullptr, false, K::Separator},
    MenuItemDef{N::UntitledMenu2, N::EditCut, "Cut", "Cmd+X", false, K::Plain},
    MenuItemDef{N::UntitledMenu2, N::EditCopy, "Copy", "Cmd+C", false, K::Plain},
    MenuItemDef{N::UntitledMenu2, N::EditPaste, "Paste", "Cmd+V", false, K::Plain},
    MenuItemDef{N::UntitledMenu2, N::EditClear, "Clear", nullptr, false, K::Plain},
    MenuItemDef{N::UntitledMenu2, N::UntitledMenu4, "-", nullptr, false, K::Separator},
    MenuItemDef{N::UntitledMenu2, N::EditPrefs, "Preferences\u2026", "Cmd+;", false, K::Prefs},
    MenuItemDef{N::UntitledMenu2, N::EditMask, "Mask\u2026", nullptr, false, K::Plain},
    MenuItemDef{N::UntitledMenu2, N::EditClues, "Clues\u2026", nullptr, false, K::Plain},
    MenuItemDef{N::UntitledMenu2, N::EditPhrase, "Phrase\u2026", nullptr, false, K::Plain},
    MenuItemDef{N::UntitledMenu2, N::EditLocked, "Locked\u2026", nullptr, false, K::Plain},
    MenuItemDef{N::UntitledMenu2, N::EditInstructions, "Instructions...", nullptr, false, K::Plain},
    MenuItemDef{N::UntitledMenu2, N::EditCharacters, "Characters...", nullptr, true, K::Plain},

    MenuItemDef{{}, N::UntitledMenu1, "Font", nullptr, false, K::MenuTitle},
    MenuItemDef{N::UntitledMenu1, N::FontFontName, "FontName", nullptr, false, K::Plain},

    MenuItemDef{{}, N::UntitledMenu0, "Window", nullptr, false, K::MenuTitle},
    MenuItemDef{N::UntitledMenu0, N::WindowopenWindows, "openWindows", nullptr, false, K::Plain},

    // Where desktop programs keep them: last in the bar, About at the end.
    MenuItemDef{{}, N::HelpMenu, "Help", nullptr, false, K::MenuTitle},
    MenuItemDef{N::HelpMenu, N::checkForUpdate, "Check for Update", nullptr, false, K::AppleMenu},
    MenuItemDef{N::HelpMenu, N::UntitledSeparator, "-", nullptr, true, K::Separator},
    MenuItemDef{N::HelpMenu, N::AppleAbout, "About Kestrane\u2026", nullptr, false, K::AppleMenu},
};
// clang-format on

const char* const kIndexProperty = "menuItemIndex";

// The access keys desktop programs agree on; every other item gets the first free one.
constexpr std::array kConventionalKeys{
    std::pair{N::EditCut, u't'},
};

// Set by the constructor and cleared by the destructor only while it still points at that set, so
// the last set built is the current one.
MenuItems* gCurrent = nullptr;

// A null shortcut gives an empty sequence, that is no shortcut. Otherwise "Cmd+" is rewritten to
// "Ctrl+" and parsed in portable form: "Cmd+N" becomes Ctrl+N.
QKeySequence shortcutFor(const char* cmd) {
    if (cmd == nullptr) {
        return {};
    }
    QString text = QString::fromUtf8(cmd);
    text.replace(QStringLiteral("Cmd+"), QStringLiteral("Ctrl+"));
    return QKeySequence::fromString(text, QKeySequence::PortableText);
}

// The item's text with an access key marked: the first letter of a word not yet taken in
// its menu, else any letter not yet taken, else none. The text as the user reads it stays.
QString withAccessKey(const QString& text, QString& taken, char16_t wanted = 0) {
    // A candidate must be a letter or digit whose lower case is not yet in taken, so keys compare
    // without case.
    const auto isFree = [&taken](QChar c) {
        return c.isLetterOrNumber() && !taken.contains(c.toLower());
    };
    qsizetype at = -1;
    // The wanted character is used at its first exact occurrence: "Cut" with u't' marks index 2,
    // giving "Cu&t".
    if (wanted != 0) {
        at = text.indexOf(QChar(wanted));
    }
    // First pass, word starts only: "Save As…" with 's' taken skips 'S' and marks the 'A' after
    // the space.
    for (qsizetype i = 0; at < 0 && i < text.size(); ++i) {
        if ((i == 0 || text.at(i - 1).isSpace()) && isFree(text.at(i))) {
            at = i;
        }
    }
    // Second pass, any free character in the text.
    for (qsizetype i = 0; at < 0 && i < text.size(); ++i) {
        if (isFree(text.at(i))) {
            at = i;
        }
    }
    // Nothing free: the text is returned unmarked and taken is left as it was.
    if (at < 0) {
        return text;
    }
    // Stored in lower case so later items compare case-insensitively.
    taken += text.at(at).toLower();
    return text.left(at) + u'&' + text.mid(at);
}

// Access keys for a menu's items, or for the bar's menus. Group members take none: their
// texts are window titles and font names.
void addAccessKeys(const QList<QAction*>& actions) {
    // One taken string per call, so keys are unique within a single menu (or across the bar's
    // titles), not across menus.
    QString taken;
    QList<QAction*> rest;
    for (QAction* action : actions) {
        const QString name = action->objectName();
        if (action->isSeparator() || name == N::FontFontName || name == N::WindowopenWindows) {
            continue;
        }
        // Items with a conventional key are marked first so they get their letter before the
        // others claim it.
        const auto conventional =
            std::find_if(kConventionalKeys.begin(), kConventionalKeys.end(),
                         [&name](const auto& entry) { return entry.first == name; });
        if (conventional != kConventionalKeys.end()) {
            action->setText(withAccessKey(action->text(), taken, conventional->second));
        } else {
            rest.append(action);
        }
    }
    // Every other item then gets its key in menu order.
    for (QAction* action : rest) {
        action->setText(withAccessKey(action->text(), taken));
    }
}

} // namespace

MenuItems::MenuItems() {
    // Rows must keep their order: menuNamed throws when an item's parent has not been built yet.
    for (const MenuItemDef& def : kDefinition) {
        const QString name = def.name;
        // Points into the static table, which lives as long as the program.
        defs_.insert(name, &def);
        if (def.kind == K::MenuTitle || def.kind == K::Submenu) {
            // The menu has no Qt parent; menusOwned_ owns and deletes it.
            auto menu = std::make_unique<QMenu>(QString::fromUtf8(def.text));
            menu->setObjectName(name);
            QAction* title = menu->menuAction();
            // The opening item shares the menu's name so item() and the passes find a submenu's
            // item by it.
            title->setObjectName(name);
            connect(menu.get(), &QMenu::aboutToShow, this, &MenuItems::menuAboutToShow);
            if (def.kind == K::MenuTitle) {
                // Top menus stay out of byName_, so item() and items() never return their titles.
                topMenus_.push_back(menu.get());
            } else {
                // A submenu's opening item is an item like any other: enabled by the passes.
                title->setProperty(kIndexProperty, 0);
                byName_[name] = {title};
                menuNamed(def.parent)->addMenu(menu.get());
            }
            menusOwned_.push_back(std::move(menu));
            continue;
        }
        // Every row that is not a menu becomes an action with index 0: it is the fixed item, or
        // item 0 of its group.
        QAction* action = makeAction(def, 0);
        menuNamed(def.parent)->addAction(action);
        byName_[name] = {action};
    }
    for (const auto& menu : menusOwned_) {
        // Submenu opening items are actions of their parent menu, so they get a key in that menu.
        addAccessKeys(menu->actions());
    }
    QList<QAction*> titles;
    for (QMenu* menu : topMenus_) {
        titles.append(menu->menuAction());
    }
    addAccessKeys(titles);
    gCurrent = this;
}

MenuItems::~MenuItems() {
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

MenuItems* MenuItems::current() {
    return gCurrent;
}

// Every action is parented to this set and deleted with it.
QAction* MenuItems::makeAction(const MenuItemDef& def, int index) {
    auto* action = new QAction(this);
    const QString name = def.name;
    action->setObjectName(name);
    action->setProperty(kIndexProperty, index);
    // NoRole keeps Qt from moving the item into a platform application menu by guessing from its
    // text.
    action->setMenuRole(QAction::NoRole);
    // A separator gets no text, shortcut or triggered handler.
    if (def.kind == K::Separator) {
        action->setSeparator(true);
        return action;
    }
    action->setText(QString::fromUtf8(def.text));
    action->setShortcut(shortcutFor(def.shortcut));
    // The front document's font carries the check mark.
    action->setCheckable(name == N::FontFontName);
    // Name and index are read at trigger time from the action itself, so group members report
    // their own index.
    connect(action, &QAction::triggered, this, [this, action] {
        emit itemChosen(action->objectName(), action->property(kIndexProperty).toInt());
    });
    return action;
}

QMenu* MenuItems::menuNamed(const QString& name) const {
    // Linear search by object name; an unknown name throws, even though unnamed defs are never
    // built.
    for (const auto& menu : menusOwned_) {
        if (menu->objectName() == name) {
            return menu.get();
        }
    }
    throw framework::NilObjectException(QStringLiteral("No menu named ") + name);
}

QAction* MenuItems::item(const QString& name, int index) const {
    const auto it = byName_.constFind(name);
    // Null for an unknown name or an index outside the group.
    if (it == byName_.constEnd() || index < 0 || index >= it->size()) {
        return nullptr;
    }
    return it->at(index);
}

QList<QAction*> MenuItems::items() const {
    QList<QAction*> all;
    // All groups joined, submenu opening items included, top titles not.
    for (const QList<QAction*>& group : byName_) {
        all += group;
    }
    return all;
}

bool MenuItems::autoEnable(const QAction* item) const {
    const MenuItemDef* def = defs_.value(item->objectName());
    // Group members share the name, and so the definition, of item 0; the index test keeps them
    // from being enabled automatically.
    return def != nullptr && def->autoEnable && index(item) == 0;
}

MenuItemKind MenuItems::kind(const QAction* item) const {
    const MenuItemDef* def = defs_.value(item->objectName());
    // An action not built from the table reads as Plain.
    return def != nullptr ? def->kind : K::Plain;
}

int MenuItems::index(const QAction* item) const {
    // An action without the property, such as a top menu's title, reads as 0.
    return item->property(kIndexProperty).toInt();
}

int MenuItems::groupCount(const QString& name) const {
    // An unknown name gives an empty list, so 0.
    return static_cast<int>(byName_.value(name).size());
}

QAction* MenuItems::addGroupItem(const QString& name) {
    QList<QAction*>& group = byName_[name];
    const MenuItemDef* def = defs_.value(name);
    // The group must already hold its built-in item 0, or this throws.
    if (def == nullptr || group.isEmpty()) {
        throw framework::NilObjectException(QStringLiteral("No menu item group ") + name);
    }
    QMenu* menu = menuNamed(def->parent);
    const QList<QAction*> inMenu = menu->actions();
    // The new member goes after the last member: with only item 0 in the menu, value(last + 1)
    // gives null and insertAction appends at the end.
    const qsizetype last = inMenu.indexOf(group.last());
    QAction* before = inMenu.value(last + 1, nullptr);

    MenuItemDef member = *def;
    member.autoEnable = false;
    member.shortcut = nullptr;
    // The index is the size before appending, so the first member added gets 1; members get no
    // access key, as addAccessKeys ran only at construction.
    QAction* action = makeAction(member, static_cast<int>(group.size()));
    menu->insertAction(before, action);
    group.append(action);
    return action;
}

void MenuItems::removeLastGroupItem(const QString& name) {
    QList<QAction*>& group = byName_[name];
    // Item 0 is never removed; a group of one is left alone.
    if (group.size() <= 1) {
        return;
    }
    QAction* action = group.takeLast();
    // Out of every menu now; deleted once a signal it may be delivering has returned.
    for (QObject* owner : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QWidget*>(owner)) {
            menu->removeAction(action);
        }
    }
    action->deleteLater();
}

QMenuBar* MenuItems::buildBar(QWidget* parent) const {
    // Each bar gets the same shared QMenu objects, so a group change shows in every window at
    // once.
    auto* bar = new QMenuBar(parent);
    for (QMenu* menu : topMenus_) {
        bar->addMenu(menu);
    }
    return bar;
}

QMenuBar* Menu(QWidget* parent) {
    MenuItems* items = MenuItems::current();
    // No set has been built, or it is gone: there is nothing to show.
    if (items == nullptr) {
        throw framework::NilObjectException(QStringLiteral("Menu"));
    }
    return items->buildBar(parent);
}

QString menuTextFor(const QString& plain) {
    // Doubles each ampersand: "R&D" becomes "R&&D", which a menu shows as "R&D" with no access
    // key.
    QString text = plain;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

QString plainMenuText(const QAction* item) {
    // "&&" is an ampersand; a single one marks the access key and is not read.
    const QString text = item->text();
    QString plain;
    plain.reserve(text.size());
    // An ampersand followed by anything is dropped and the next character kept: "Cu&t" reads
    // "Cut", "R&&D" reads "R&D"; a lone trailing ampersand stays.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size()) {
            ++i;
        }
        plain += text.at(i);
    }
    return plain;
}

QAction* menuItem(const QString& name, int index) {
    MenuItems* items = MenuItems::current();
    // Null when no set is current, as well as for an unknown name or index.
    return items != nullptr ? items->item(name, index) : nullptr;
}

QAction* MenuNew() {
    // Each of these looks up its item by name; the two group lookups also pass the index.
    return menuItem(N::MenuNew);
}
QAction* FileOpen() {
    return menuItem(N::FileOpen);
}
QAction* MOpenList() {
    return menuItem(N::MOpenList);
}
QAction* FileImportPicture() {
    return menuItem(N::FileImportPicture);
}
QAction* EditPaste() {
    return menuItem(N::EditPaste);
}
QAction* FontFontName(int index) {
    return menuItem(N::FontFontName, index);
}
QAction* WindowopenWindows(int index) {
    return menuItem(N::WindowopenWindows, index);
}
QAction* AppleAbout() {
    return menuItem(N::AppleAbout);
}
QAction* checkForUpdate() {
    return menuItem(N::checkForUpdate);
}
