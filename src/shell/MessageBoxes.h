#pragma once

class QMessageBox;
class QWidget;

// Widens a message box so that the window manager shows its title whole, naming the
// application when the box has no title of its own (the window manager would show the
// application's name then anyway). Qt sizes a box by its text, and a short text gives a box
// too narrow for the title beside the title bar's buttons. Called once the box has its texts,
// just before it is shown.
void fitToTitle(QMessageBox& box);

// Keeps the box, each time it is shown, centred over the window it belongs to (its parent's
// window, when that is shown), else over the middle of the screen, and whole on the screen.
// Qt places a box before the box knows its size, so that a box over a small window near the
// screen's corner went into the corner. Called before the box is shown.
void standOverItsWindow(QWidget& box);
