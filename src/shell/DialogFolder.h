#pragma once

#include <QString>

// Where every file dialog starts, so the user finds the folder being worked in: the folder of
// the front document's file, else the folder of the last file read or written during this run
// (a document opened, a list imported, a picture taken, a document saved, an export written),
// else the user's Documents folder (the home folder when there is none). A folder that is gone
// is passed over. Main thread only.

// documentPath: the front document's file; empty when it has none (never saved, or no
// document in front).
QString dialogStartFolder(const QString& documentPath);

// Notes the folder of a file just read or written. A file only chosen in a dialog is not
// noted: a Save As that failed, or an Open that found no document, leaves the start folder
// where it was. An empty path notes nothing.
void noteFolderUsed(const QString& filePath);

// Forgets the last folder used, as at start (tests).
void forgetFolderUsed();
