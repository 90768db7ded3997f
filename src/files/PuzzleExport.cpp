/*
 * Turns a puzzle document into exports: a plain text and a rich text listing of the words followed
 * by the display grid row by row, and a picture in a format the image writer supports. Both text
 * builders use rowText, so they show the grid the same way. Paths are settled first:
 * textExportPath and pictureTarget pick a suffix, and for pictures a format, from the chosen name
 * or the dialog's filter. The bytes are then written whole through framework::replaceFile, and
 * each writer returns an empty string on success or a message naming the file and the reason.
 */
#include "PuzzleExport.h"

#include "FileTypes.h"
#include "RtfWriter.h"
#include "document/PuzzleDocument.h"
#include "framework/FileIO.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>

namespace PuzzleExport {

namespace {

// One grid row as the exports show it: each cell's letter and a space.
QString rowText(const Puzzle& z, int row) {
    QString text;
    // One letter and one space per cell; this is only a size hint.
    text.reserve(2 * z.getWidth());
    for (int column = 0; column < z.getWidth(); ++column) {
        const char32_t cell = z.dgridCell(column, row);
        // A cell the fill has not reached holds no letter: only its separator is written.
        if (cell != kNoText && cell != kEmptyCell) {
            text.append(framework::Chr(cell));
        }
        text.append(QLatin1Char(' '));
    }
    return text;
}

QString failureMessage(const QString& path, const QString& reason) {
    return QStringLiteral("The puzzle could not be exported to \"%1\": %2")
        .arg(QFileInfo(path).fileName(), reason);
}

// The formats offered, in this order, where the image writer has them: each keeps the whole
// picture (an icon or cursor format would shrink it, a bitmap one drop its colours). The first
// suffix is the one a name without a suffix gets.
struct OfferedFormat {
    const char* format;
    const char* name; // as the file dialog shows it
    std::initializer_list<const char*> suffixes;
};
const OfferedFormat kOfferedFormats[] = {
    {"png", "PNG", {"png"}},           {"jpeg", "JPEG", {"jpg", "jpeg"}}, {"bmp", "BMP", {"bmp"}},
    {"tiff", "TIFF", {"tif", "tiff"}}, {"webp", "WebP", {"webp"}},
};

} // namespace

// The words come one per line, then a blank line, then the grid rows; with no puzzle the text ends
// after that blank line.
QByteArray plainText(const PuzzleDocument& doc) {
    QString text;
    for (int i = 0; i < doc.wordList.GetNumber(); ++i) {
        text.append(doc.wordList.GetWord(i));
        text.append(QLatin1Char('\n'));
    }
    text.append(QLatin1Char('\n'));
    if (doc.z) {
        for (int row = 0; row < doc.z->getHeight(); ++row) {
            text.append(rowText(*doc.z, row));
            text.append(QLatin1Char('\n'));
        }
    }
    return text.toUtf8();
}

// Follows plainText's layout: the words in the word font, the grid in the grid font, and the extra
// paragraph end gives the blank line between them.
QByteArray styledText(const PuzzleDocument& doc) {
    RtfWriter rtf;
    rtf.setStyle(rtf.font(doc.theWordFont), doc.theWordFontSize);
    for (int i = 0; i < doc.wordList.GetNumber(); ++i) {
        rtf.appendText(doc.wordList.GetWord(i));
        rtf.endParagraph();
    }
    rtf.endParagraph();
    if (doc.z) {
        rtf.setStyle(rtf.font(doc.theFont), doc.theFontSize);
        for (int row = 0; row < doc.z->getHeight(); ++row) {
            rtf.appendText(rowText(*doc.z, row));
            rtf.endParagraph();
        }
    }
    return rtf.document();
}

QString suggestedName(const QString& windowTitle, QStringView words, const QString& suffix,
                      long longestName) {
    // The suffix and the words are kept whole; only the title is cut.
    const QString tail = words.toString() + QLatin1Char('.') + suffix;
    // The room left for the title is counted in encoded bytes, e.g. a limit of 255 with the tail
    // "Words.txt" (9 bytes) leaves 246.
    const qsizetype room = longestName - QFile::encodeName(tail).size();
    return framework::fitFileName(FileTypes::withoutSuffix(windowTitle), room) + tail;
}

const TextFileKind& plainTextFile() {
    static const TextFileKind kind{QStringLiteral("txt"), QStringLiteral("Text files (*.txt)")};
    return kind;
}

const TextFileKind& styledTextFile() {
    static const TextFileKind kind{QStringLiteral("rtf"),
                                   QStringLiteral("Rich text files (*.rtf)")};
    return kind;
}

namespace {

QString withSuffix(const QString& path, const QString& suffix) {
    return path + QLatin1Char('.') + suffix;
}

} // namespace

QString textExportPath(const QString& chosen, const TextFileKind& kind) {
    // A name with any suffix is kept as it stands, even one of another kind: "list" becomes
    // "list.txt", but "list.doc" stays.
    return QFileInfo(chosen).suffix().isEmpty() ? withSuffix(chosen, kind.suffix) : chosen;
}

QString writeTextExport(const QString& path, const QByteArray& data,
                        const framework::MacFileCodes& codes) {
    if (const framework::Replacement written = framework::replaceFile(path, data);
        !written.done()) {
        return failureMessage(path, framework::errorText(written.error));
    }
    // Codes that are not four characters each are not stamped.
    framework::writeMacFileCodes(path, codes);
    return {};
}

QString PictureFormat::filter() const {
    QStringList patterns;
    for (const QString& suffix : suffixes) {
        patterns << QStringLiteral("*.") + suffix;
    }
    // E.g. "JPEG pictures (*.jpg *.jpeg)"; pictureTarget matches the dialog's filter against this
    // exact text.
    return name + QStringLiteral(" pictures (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

std::vector<PictureFormat> pictureFormats() {
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    std::vector<PictureFormat> formats;
    for (const OfferedFormat& offered : kOfferedFormats) {
        // A format the image writer lacks is left out, so the list can be shorter but keeps the
        // offered order.
        if (!writable.contains(QByteArray(offered.format))) {
            continue;
        }
        PictureFormat format{offered.format, QString::fromLatin1(offered.name), {}};
        for (const char* suffix : offered.suffixes) {
            format.suffixes << QString::fromLatin1(suffix);
        }
        formats.push_back(std::move(format));
    }
    return formats;
}

PictureTarget pictureTarget(const QString& chosen, const QString& chosenFilter) {
    const std::vector<PictureFormat> formats = pictureFormats();
    const QString suffix = QFileInfo(chosen).suffix();
    if (!suffix.isEmpty()) {
        for (const PictureFormat& f : formats) {
            // The comparison ignores case, so "grid.JPG" keeps its name and gets JPEG.
            if (f.suffixes.contains(suffix, Qt::CaseInsensitive)) {
                return {chosen, f};
            }
        }
    }
    // Used when no offered filter matches the chosen one; a suffix that names no format is kept
    // and another is added after it, as "grid.v2" becoming "grid.v2.png".
    PictureFormat format{"png", QStringLiteral("PNG"), {QStringLiteral("png")}};
    for (const PictureFormat& f : formats) {
        if (f.filter() == chosenFilter) {
            format = f;
            break;
        }
    }
    // The first suffix is added, e.g. "grid" under the TIFF filter becomes "grid.tif".
    return {withSuffix(chosen, format.suffixes.front()), format};
}

QString writePicture(const QString& path, const QImage& picture, const QByteArray& format) {
    // Encoded whole in memory first, so the file is written by the one checked writer.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        // A picture that cannot be encoded returns here, before anything is written to the path.
        if (!writer.write(picture)) {
            return failureMessage(path, writer.errorString());
        }
    }
    if (const framework::Replacement written = framework::replaceFile(path, bytes);
        !written.done()) {
        return failureMessage(path, framework::errorText(written.error));
    }
    return {};
}

} // namespace PuzzleExport
