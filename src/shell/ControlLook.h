#pragma once

#include <QString>

class QKeyEvent;
class QPushButton;
class QWidget;

// What every window does alike to its controls.

// Text sizes are pixel sizes: 72 units per inch.
void setTextSize(QWidget* control, int size);

// A button that Return never presses: neither the default button nor one that becomes it
// when focused.
void makePlain(QPushButton* button);

// A key as key handlers read it: "\r" for Return, the character 3 for Enter, otherwise the
// character typed; empty for a key that types none (arrows, Ctrl combinations). Return and
// Enter are told by their keys, never by the character a key types: Ctrl+C types 3 too.
QString keyText(const QKeyEvent* event);
