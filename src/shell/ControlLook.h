#pragma once

class QPushButton;
class QWidget;

// What every window does alike to its controls.

// Text sizes are pixel sizes: 72 units per inch.
void setTextSize(QWidget* control, int size);

// A button that Return never presses: neither the default button nor one that becomes it
// when focused.
void makePlain(QPushButton* button);
