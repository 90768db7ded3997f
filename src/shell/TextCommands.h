#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class MenuItems;
class MenuTarget;
class QWidget;

// Edit > Undo, Cut, Copy, Paste and Clear for the text field a window's keyboard focus is in,
// so every window's line edits and text areas have them with no code of their own. A window
// that handles one of these items itself keeps it. Main thread only; owned by the application
// object.
class TextCommands : public QObject {
public:
    explicit TextCommands(MenuItems& items);

    // The text field of window the commands act on: the one the focus is in, or was in
    // before a menu took it. None when the focus is elsewhere.
    QWidget* field(const QWidget* window) const;
    // Enables each command the field of window allows now (a selection to cut, copy or clear,
    // text on the clipboard to paste, an edit to undo); disables the others. Items that
    // target handles are left to it.
    void enable(const QWidget* window, const MenuTarget* target);
    // Carries out the command on the field of window; false when itemName is not one of them
    // or window has no such field.
    bool run(const QString& itemName, const QWidget* window);

private:
    MenuItems& items_;
    QPointer<QWidget> lastFocus_; // where the focus was before any menu took it
};
