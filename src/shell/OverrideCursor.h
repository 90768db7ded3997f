#pragma once

// The application's cursor, shared by the work going on and the dialogs that are up: while a
// dialog is up it shows the arrow, else while any work goes on the busy cursor, else the
// windows' own. Each holder stands only for itself, so what shows follows the holders alive,
// whatever order they come and go in. Main thread only.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Held while a dialog is up.
class DialogCursor {
public:
    DialogCursor();
    ~DialogCursor();
    DialogCursor(const DialogCursor&) = delete;
    DialogCursor& operator=(const DialogCursor&) = delete;
};
