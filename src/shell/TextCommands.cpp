/*
 * Decides and carries out Undo, Cut, Copy, Paste and Clear for the text field that has a window's
 * focus. field() finds that field, falling back to the one recorded before a menu took the focus.
 * stateOf() reads what the field allows now, and allowed() picks one command's answer from it.
 * enable() writes those answers into the menu items, and run() asks again before calling the
 * field's own undo, cut, copy, paste or delete.
 */
#include "TextCommands.h"

#include "Menu.h"
#include "MenuNames.h"
#include "MenuTarget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <array>

namespace {

namespace N = MenuNames;

// enable() picks its items by these names, and run() turns down any name not among them.
constexpr std::array kCommands{N::EditUndo, N::EditCut, N::EditCopy, N::EditPaste, N::EditClear};

bool clipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

// What each command may do in a field now.
struct FieldState {
    bool undo = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool clear = false;
};

FieldState stateOf(const QLineEdit* e) {
    const bool writable = !e->isReadOnly();
    // A password's text is not handed out.
    const bool shown = e->echoMode() == QLineEdit::Normal;
    const bool selected = e->hasSelectedText();
    // Cut and Copy need shown text, so a password field allows neither. Clear only deletes, so it
    // needs a selection but not shown text. Paste needs text on the clipboard.
    return {writable && e->isUndoAvailable(), writable && selected && shown, selected && shown,
            writable && clipboardHasText(), writable && selected};
}

// QTextEdit and QPlainTextEdit share these calls.
template <class Area> FieldState areaState(const Area* a) {
    const bool writable = !a->isReadOnly();
    const bool selected = a->textCursor().hasSelection();
    // Undo needs the widget's undo/redo switch on and an edit in the document's history.
    return {writable && a->isUndoRedoEnabled() && a->document()->isUndoAvailable(),
            writable && selected, selected, writable && a->canPaste(), writable && selected};
}

// Clear deletes the selection, which enabling asked for.
void clearSelection(QLineEdit* e) {
    // Reached only with a selection, since Clear needs one, so del() removes the selection rather
    // than the character after the cursor.
    e->del();
}

template <class Area> void clearSelection(Area* a) {
    a->textCursor().removeSelectedText();
}

// QLineEdit, QTextEdit and QPlainTextEdit share these calls.
template <class Field> void runCommand(Field* f, const QString& name) {
    if (name == N::EditUndo) {
        f->undo();
    } else if (name == N::EditCut) {
        f->cut();
    } else if (name == N::EditCopy) {
        f->copy();
    } else if (name == N::EditPaste) {
        f->paste();
    } else if (name == N::EditClear) {
        clearSelection(f);
    }
}

bool allowed(const FieldState& state, const QString& name) {
    if (name == N::EditUndo) {
        return state.undo;
    }
    if (name == N::EditCut) {
        return state.cut;
    }
    if (name == N::EditCopy) {
        return state.copy;
    }
    if (name == N::EditPaste) {
        return state.paste;
    }
    // Clear and any unknown name end here, and an unknown name is never allowed.
    return name == N::EditClear && state.clear;
}

FieldState stateOf(const QWidget* field) {
    if (const auto* e = qobject_cast<const QLineEdit*>(field)) {
        return stateOf(e);
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(field)) {
        return areaState(rich);
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field)) {
        return areaState(plain);
    }
    // Any other widget, or none, allows nothing, so enable() disables every item it decides.
    return {};
}

bool isTextField(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) != nullptr ||
           qobject_cast<const QTextEdit*>(w) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(w) != nullptr;
}

// Menus take the focus while they are worked by keyboard; the field keeps its claim.
bool isMenu(const QWidget* w) {
    return qobject_cast<const QMenuBar*>(w) != nullptr || qobject_cast<const QMenu*>(w) != nullptr;
}

} // namespace

TextCommands::TextCommands(MenuItems& items) : items_(items) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) {
        // A change to no widget clears the record too. lastFocus_ is a QPointer, so it also
        // empties when its widget is deleted.
        if (now == nullptr || !isMenu(now)) {
            lastFocus_ = now;
        }
    });
}

QWidget* TextCommands::field(const QWidget* window) const {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || isMenu(focus)) {
        focus = lastFocus_;
    }
    // A field of another window, or a disabled or hidden one, gets no command.
    if (window == nullptr || focus == nullptr || focus->window() != window || !isTextField(focus) ||
        !focus->isEnabled() || !focus->isVisible()) {
        return nullptr;
    }
    return focus;
}

void TextCommands::enable(const QWidget* window, const MenuTarget* target) {
    const FieldState state = stateOf(field(window));
    for (const QLatin1StringView name : kCommands) {
        QAction* item = items_.item(name);
        // An item the menu lacks is skipped; with no target every command is decided here.
        if (item != nullptr && (target == nullptr || !target->hasMenuHandler(name))) {
            item->setEnabled(allowed(state, name));
        }
    }
}

bool TextCommands::run(const QString& itemName, const QWidget* window) {
    if (std::find(kCommands.begin(), kCommands.end(), itemName) == kCommands.end()) {
        return false;
    }
    QWidget* target = field(window);
    // A shortcut reaches here without an enabling pass in between: the field's state decides.
    if (target == nullptr || !allowed(stateOf(target), itemName)) {
        return false;
    }
    // field() returned one of the three kinds, so one branch always runs.
    if (auto* line = qobject_cast<QLineEdit*>(target)) {
        runCommand(line, itemName);
    } else if (auto* rich = qobject_cast<QTextEdit*>(target)) {
        runCommand(rich, itemName);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(target)) {
        runCommand(plain, itemName);
    }
    return true;
}
