// The document window's menu commands and its share of the menu-enabling pass.

#include "Window1.h"

#include "Controls.h"
#include "framework/Errors.h"
#include "puzzle/Puzzle.h"
#include "shell/Menu.h"
#include "shell/MenuNames.h"
#include "shell/Shell.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

#include <array>

namespace {

namespace N = MenuNames;

// Enabled by every pass while a document window is in front.
constexpr std::array kAlwaysEnabled{
    N::FileSaveList,
    N::FileExportPuzzle,
    N::ExportPuzzleAsText,
    N::ExportPuzzleAsStyledText,
    N::ExportPuzzleAsPicture,
    N::FilePageSetup,
    N::PrintPuzzle,
    N::PrintSolution,
    N::PrintBoth,
    N::EditMask,
    N::EditPhrase,
    N::EditLocked,
    N::EditInstructions,
    N::EditPrefs,
};

MenuItems& menuItems() {
    MenuItems* items = MenuItems::current();
    if (items == nullptr) {
        throw framework::NilObjectException(QStringLiteral("Nil object: no menu bar"));
    }
    return *items;
}

QAction* itemNamed(const QString& name, int index = 0) {
    QAction* item = menuItems().item(name, index);
    if (item == nullptr) {
        throw framework::NilObjectException(QStringLiteral("Nil object: no menu item ") + name);
    }
    return item;
}

void enable(QLatin1StringView name) {
    itemNamed(name)->setEnabled(true);
}

// The state a command reads may have changed since the last pass (a run ended, the document
// was saved): a pass runs before a Ctrl key combination is matched, so shortcuts act on what
// the document is now.
class ShortcutPass : public QObject {
public:
    ShortcutPass(QObject* window, Shell& shell) : QObject(window), shell_(shell) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier)) {
            if (shell_.frontWindow() == watched) {
                shell_.EnableMenuItems();
            }
        }
        return false;
    }

private:
    Shell& shell_;
};

} // namespace

void Window1::AddMenuHandlers() {
    addMenuHandler(N::FontFontName, [this](int index) { return _FontFontName_Action(index); });
    addMenuHandler(N::FileSaveList, [this] { return _FileSaveList_Action(); });
    addMenuHandler(N::FilePageSetup, [this] { return _FilePageSetup_Action(); });
    addMenuHandler(N::PrintSolution, [this] { return _PrintSolution_Action(); });
    addMenuHandler(N::PrintPuzzle, [this] { return _PrintPuzzle_Action(); });
    addMenuHandler(N::PrintBoth, [this] { return _PrintBoth_Action(); });
    addMenuHandler(N::EditMask, [this] { return _EditMask_Action(); });
    addMenuHandler(N::ExportPuzzleAsText, [this] { return _ExportPuzzleAsText_Action(); });
    addMenuHandler(N::ExportPuzzleAsPicture, [this] { return _ExportPuzzleAsPicture_Action(); });
    addMenuHandler(N::FileClose, [this] { return _FileClose_Action(); });
    addMenuHandler(N::FileSaveAs, [this] { return _FileSaveAs_Action(); });
    addMenuHandler(N::FileSave, [this] { return _FileSave_Action(); });
    addMenuHandler(N::EditClues, [this] { return _EditClues_Action(); });
    addMenuHandler(N::EditPhrase, [this] { return _EditPhrase_Action(); });
    addMenuHandler(N::EditLocked, [this] { return _EditLocked_Action(); });
    addMenuHandler(N::EditPrefs, [this] { return _EditPrefs_Action(); });
    addMenuHandler(N::EditInstructions, [this] { return _EditInstructions_Action(); });
    addMenuHandler(N::ExportPuzzleAsStyledText,
                   [this] { return _ExportPuzzleAsStyledText_Action(); });
    addMenuHandler(N::EditCharacters, [this] { return _EditCharacters_Action(); });

    // Clues follows the list's rows.
    QAbstractItemModel* rows = ListBox1()->model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, [this] { menuStateChanged(); });
    connect(rows, &QAbstractItemModel::rowsRemoved, this, [this] { menuStateChanged(); });
    connect(rows, &QAbstractItemModel::modelReset, this, [this] { menuStateChanged(); });
    installEventFilter(new ShortcutPass(this, shell()));
}

void Window1::menuStateChanged() {
    if (menuPassPending_) {
        return;
    }
    menuPassPending_ = true;
    QTimer::singleShot(0, this, [this] {
        menuPassPending_ = false;
        if (shell().frontWindow() == this) {
            shell().EnableMenuItems();
        }
    });
}

void Window1::Event_EnableMenuItems() {
    // Items start every pass disabled; this only enables.
    for (const QLatin1StringView name : kAlwaysEnabled) {
        enable(name);
    }
    if (ListBox1()->rowCount() > 0) {
        enable(N::EditClues);
    }
    enable(N::FileClose);
    // A puzzle that a run is still building is neither saved nor printed.
    if (doc_.puzzleValid && !creating()) {
        enable(N::FileSaveAs);
        enable(N::FilePrint);
        if (doc_.saved) {
            enable(N::FileSave);
        }
    }
    const int fonts = menuItems().groupCount(N::FontFontName);
    for (int i = 0; i < fonts; ++i) {
        QAction* font = itemNamed(N::FontFontName, i);
        font->setEnabled(true);
        font->setChecked(plainMenuText(font) == doc_.theFont);
    }
}

bool Window1::_FontFontName_Action(int index) {
    QAction* chosen = itemNamed(N::FontFontName, index);
    const int fonts = menuItems().groupCount(N::FontFontName);
    for (int i = 0; i < fonts; ++i) {
        itemNamed(N::FontFontName, i)->setChecked(false);
    }
    chosen->setChecked(true);
    const QString font = plainMenuText(chosen);
    if (font != doc_.theFont) {
        doc_.theFont = font;
        markContentsChanged();
    }
    // During a run the generator draws with the font current when it ends.
    if (!creating() && doc_.z) {
        drawPuzzle();
        WordCanvas()->update();
    }
    menuStateChanged();
    return false;
}

bool Window1::_FileClose_Action() {
    // The close asks about unsaved changes, then stops a run.
    close();
    return false;
}

// The printing, export and editor commands: bound and enabled now, their work comes with those
// parts of the program.

bool Window1::_FileSaveList_Action() {
    return false;
}

bool Window1::_FilePageSetup_Action() {
    return false;
}

bool Window1::_PrintSolution_Action() {
    return false;
}

bool Window1::_PrintPuzzle_Action() {
    return false;
}

bool Window1::_PrintBoth_Action() {
    return false;
}

bool Window1::_EditMask_Action() {
    return false;
}

bool Window1::_ExportPuzzleAsText_Action() {
    return false;
}

bool Window1::_ExportPuzzleAsPicture_Action() {
    return false;
}

bool Window1::_EditClues_Action() {
    return false;
}

bool Window1::_EditPhrase_Action() {
    return false;
}

bool Window1::_EditLocked_Action() {
    return false;
}

bool Window1::_EditPrefs_Action() {
    return false;
}

bool Window1::_EditInstructions_Action() {
    return false;
}

bool Window1::_ExportPuzzleAsStyledText_Action() {
    return false;
}

bool Window1::_EditCharacters_Action() {
    return false;
}
