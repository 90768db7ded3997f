#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// What every window does alike to its controls.

// Text sizes are pixel sizes: 72 units per inch.
void setTextSize(QWidget* control, int size);

// Return and Enter press the button while it has the focus, as Space does. It never becomes
// the default button by taking the focus, so with the focus on another control they press
// the dialog's own default button, if it has one, and nothing in a window without one. The
// button takes the focus by Tab only: a click presses it and leaves the keyboard where it was.
void pressOnReturnWhenFocused(QAbstractButton* button);

// Tab walks the controls in this order, Shift+Tab back; each must take the focus by Tab.
void setTabChain(const QList<QWidget*>& controls);

// Tab and Shift+Tab into a group of exclusive buttons land on its checked one, where Qt would
// land on the one the keyboard last left (since unchecked by the program, maybe); the arrow
// keys then move within the group. With none checked, Tab stays where it arrived. A window
// calls this from its focusNextPrevChild, once the focus has moved.
void keepTabOnCheckedButton(const QWidget* window, bool next);

// Ctrl+Tab and Ctrl+Page Down turn the panel to its next page, Ctrl+Shift+Tab and Ctrl+Page Up
// to the one before, round at the ends, from any control of the window, where the panel alone
// hears them only from its own pages. beforeTurn, when given, runs just before each turn.
void turnPagesByKeys(QWidget* window, QTabWidget* panel,
                     std::function<void()> beforeTurn = nullptr);

// The window opens with the keyboard on this control, its focus frame showing as it does once
// Tab has moved the focus (styles draw a button's or a box's frame only then). Not for a line
// edit of a dialog, which would open with its text selected.
void startFocusOn(QWidget* control);

// A control of a dialog, owned by it: named, given its text size (0 keeps the default size)
// before anything else, and placed in the dialog's coordinates.
template <class Control>
Control* makeControl(QWidget* dialog, const char* name, const QRect& place, int textSize) {
    auto* control = new Control(dialog);
    control->setObjectName(QLatin1StringView(name));
    if (textSize > 0) {
        setTextSize(control, textSize);
    }
    control->setGeometry(place);
    return control;
}

// A push button that Return presses while it has the focus, or while it is the dialog's
// default button and no other button has the focus.
QPushButton* makeButton(QWidget* dialog, const char* name, const QString& caption,
                        const QRect& place, int textSize, bool isDefault = false);

// A plain-text area in which Tab moves the focus; it has a vertical scroll bar or none, and
// never a horizontal one (lines wrap).
QPlainTextEdit* makeTextArea(QWidget* dialog, const char* name, const QRect& place, int textSize,
                             bool scrollBar);

// A key as key handlers read it: "\r" for Return, the character 3 for Enter, otherwise the
// character typed; empty for a key that types none (arrows, Ctrl combinations). Return and
// Enter are told by their keys, never by the character a key types: Ctrl+C types 3 too.
QString keyText(const QKeyEvent* event);
