#pragma once

#include "framework/MacFileInfo.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

class PuzzleDocument;

// The exports of a puzzle for use elsewhere: plain text, styled text (RTF) and a picture.
// The text exports hold the display list's words in its alphabetical order, an empty line,
// then, when there is a puzzle, its display grid row by row, each cell followed by a space
// (a masked cell shows as its space, a cell not filled yet as the separating space alone).
// No title, header, clues or instructions.
namespace PuzzleExport {

// UTF-8, every line ending in "\n".
QByteArray plainText(const PuzzleDocument& doc);
// RTF: the words and the empty line in the word-list font and size, the grid rows in the
// letter font and size, black.
QByteArray styledText(const PuzzleDocument& doc);

// What an export is called in the names offered for it.
inline constexpr QStringView kPuzzleWords = u" Puzzle";
inline constexpr QStringView kListWords = u" List";

// The file name offered for an export of the window with this title into a folder whose
// names take at most longestName bytes: the title without its file's suffix, the words saying
// what is exported (" Puzzle"), a dot and the suffix ("txt"). A title too long for the folder
// is cut short, at a whole character, so that the name fits.
QString suggestedName(const QString& windowTitle, QStringView words, const QString& suffix,
                      long longestName);

// What a text export's file is called: its suffix (without the dot) and its dialog filter.
struct TextFileKind {
    QString suffix;
    QString filter;
};
// "txt", "Text files (*.txt)".
const TextFileKind& plainTextFile();
// "rtf", "Rich text files (*.rtf)".
const TextFileKind& styledTextFile();
// The file a text export writes: the name chosen, with the kind's suffix added when it has
// none; any suffix typed is kept.
QString textExportPath(const QString& chosen, const TextFileKind& kind);

// Writes an export: an existing file is replaced only once the new one is written whole,
// and is left as it was when that fails. The codes are then stamped on the file when they
// are four characters each (a file system that keeps none is no failure). Answers the
// message telling the user why nothing was written; empty when written.
QString writeTextExport(const QString& path, const QByteArray& data,
                        const framework::MacFileCodes& codes);

// A picture format that can be written: its name for the image writer, its name for people
// and its file-name suffixes (without the dot).
struct PictureFormat {
    QByteArray format;
    QString name;
    QStringList suffixes;
    // "PNG pictures (*.png)"
    QString filter() const;
};

// The formats a picture is exported in: PNG, then JPEG, BMP, TIFF and WebP where the image
// writer has them.
std::vector<PictureFormat> pictureFormats();
// Where a picture is written and in which format.
struct PictureTarget {
    QString path;
    PictureFormat format;
};
// A name whose suffix names one of the formats is written in that format as it is; any other
// name, with no suffix or another one, gets the chosen filter's format (else PNG) and that
// format's suffix added, so the file is always what its name says.
PictureTarget pictureTarget(const QString& chosen, const QString& chosenFilter);
// Writes the picture in the format, on the terms of writeTextExport (no codes).
QString writePicture(const QString& path, const QImage& picture, const QByteArray& format);

} // namespace PuzzleExport
