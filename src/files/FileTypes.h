#pragma once

#include "framework/MacFileInfo.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <vector>

// A kind of file the program offers in its dialogs or recognises: a name, the file-name
// extension (without the dot, empty when none), the Mac type and creator codes, and what a
// file dialog calls such files.
struct FileType {
    QString name;
    QString extensions;
    QString macType;
    QString macCreator;
    QString description;
};

// The program's file-type set, built once at start-up.
namespace FileTypes {

// Builds the set; later calls change nothing.
void Initialize();

// Every type, in the order built: "text", "any", "mine", "prefs", "Puzzle", "NewPuzzle".
const std::vector<FileType>& all();
// The type of that name, or none.
const FileType* named(const QString& name);

// The older puzzle document ("zovi", "Zovi", "Yvet").
const FileType& Puzzle();
// The puzzle database document ("RezI", "ZovI", "Yvet").
const FileType& NewPuzzle();

// One file-dialog filter offering files of all the given types together, named for people:
// "Puzzle documents (*.RezI *.zovi)". A type without an extension ("any") offers every file:
// "All files (*)".
QString dialogFilter(std::initializer_list<const FileType*> types);

// A window's title without the suffix of the file it came from (a document, an imported
// list): what follows the last dot, when it has no space in it and a name is left before it.
QString withoutSuffix(const QString& title);

// The file name Save As suggests for a window of this title: the title without the suffix of
// the file it came from, and the database document's.
QString suggestedFileName(const QString& title);

// A file's Mac codes: those stamped on it, else the database document's codes for an SQLite
// file, else the codes of the set's type whose extension the name carries (letter case
// counts). Nothing when none applies or the path is no regular file.
std::optional<framework::MacFileCodes> macCodesOf(const QString& path);

} // namespace FileTypes
