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

// The file name offered for an export of the window with this title.
QString suggestedName(const QString& windowTitle);

// Writes an export: an existing file is replaced only once the new one is written whole,
// and is left as it was when that fails. The codes are then stamped on the file when they
// are four characters each (a file system that keeps none is no failure). Answers the
// message telling the user why nothing was written; empty when written.
QString writeTextExport(const QString& path, const QByteArray& data,
                        const framework::MacFileCodes& codes);

// A picture format that can be written: its name for the image writer and its file-name
// suffixes (without the dot).
struct PictureFormat {
    QByteArray format;
    QStringList suffixes;
    // "PNG (*.png)"
    QString filter() const;
};

// The formats a picture is exported in: PNG, then JPEG, BMP, TIFF and WebP where the image
// writer has them.
std::vector<PictureFormat> pictureFormats();
// The format to write the chosen file in: the one its suffix names, else the one of the
// chosen filter, else PNG.
PictureFormat pictureFormatFor(const QString& path, const QString& chosenFilter);
// The file to write: path, with the format's suffix added when path has none.
QString picturePath(const QString& path, const PictureFormat& format);
// Writes the picture in the format, on the terms of writeTextExport (no codes).
QString writePicture(const QString& path, const QImage& picture, const QByteArray& format);

} // namespace PuzzleExport
