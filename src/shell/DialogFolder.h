#pragma once

#include <QString>

// Where every file dialog starts, so the user finds the folder being worked in: the folder of
// the front document's file, else the folder of the last file chosen in a file dialog during
// this run, else the user's Documents folder (the home folder when there is none). A folder
// that is gone is passed over. Main thread only.

// documentPath: the front document's file; empty when it has none (never saved, or no
// document in front).
QString dialogStartFolder(const QString& documentPath);

// Notes the folder of a file the user chose in a file dialog and hands the path back; an
// empty path (the dialog was cancelled) notes nothing.
QString noteDialogChoice(const QString& chosenPath);

// Forgets the last folder chosen, as at start (tests).
void forgetDialogChoice();
