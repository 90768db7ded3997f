#pragma once

class QMessageBox;

// Widens a message box so that the window manager shows its title whole, naming the
// application when the box has no title of its own (the window manager would show the
// application's name then anyway). Qt sizes a box by its text, and a short text gives a box
// too narrow for the title beside the title bar's buttons. Called once the box has its texts,
// just before it is shown.
void fitToTitle(QMessageBox& box);
