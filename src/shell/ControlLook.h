#pragma once

#include <QLatin1StringView>
#include <QRect>
#include <QString>
#include <QWidget>

class QKeyEvent;
class QPlainTextEdit;
class QPushButton;

// What every window does alike to its controls.

// Text sizes are pixel sizes: 72 units per inch.
void setTextSize(QWidget* control, int size);

// A button that Return never presses: neither the default button nor one that becomes it
// when focused.
void makePlain(QPushButton* button);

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

// A push button that Return presses only when it is the dialog's default button.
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
