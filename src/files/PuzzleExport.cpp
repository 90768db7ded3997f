#include "PuzzleExport.h"

#include "RtfWriter.h"
#include "SaveWhole.h"
#include "document/PuzzleDocument.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>

namespace PuzzleExport {

namespace {

// One grid row as the exports show it: each cell's letter and a space.
QString rowText(const Puzzle& z, int row) {
    QString text;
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

// Aliases the image writer lists as formats of their own.
const QList<QList<QByteArray>> kSameFormat = {{"jpeg", "jpg"}, {"tiff", "tif"}};

} // namespace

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

QString suggestedName(const QString& windowTitle) {
    return windowTitle + QStringLiteral(" Puzzle");
}

QString writeTextExport(const QString& path, const QByteArray& data,
                        const framework::MacFileCodes& codes) {
    if (const auto reason = saveWhole(path, data)) {
        return failureMessage(path, *reason);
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
    return QString::fromLatin1(format.toUpper()) + QStringLiteral(" (") +
           patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

std::vector<PictureFormat> pictureFormats() {
    QList<QByteArray> names = QImageWriter::supportedImageFormats();
    std::vector<PictureFormat> formats;
    for (const QByteArray& name : names) {
        const QByteArray lower = name.toLower();
        PictureFormat format{lower, {QString::fromLatin1(lower)}};
        bool alias = false;
        for (const QList<QByteArray>& same : kSameFormat) {
            if (same.contains(lower)) {
                alias = lower != same.front();
                format = PictureFormat{same.front(), {}};
                for (const QByteArray& suffix : same) {
                    format.suffixes << QString::fromLatin1(suffix);
                }
            }
        }
        const bool listed = std::any_of(formats.begin(), formats.end(),
                                        [&](const auto& f) { return f.format == format.format; });
        if (!alias && !listed) {
            formats.push_back(std::move(format));
        }
    }
    std::stable_sort(formats.begin(), formats.end(), [](const auto& a, const auto& b) {
        if ((a.format == "png") != (b.format == "png")) {
            return a.format == "png";
        }
        return a.format < b.format;
    });
    return formats;
}

PictureFormat pictureFormatFor(const QString& path, const QString& chosenFilter) {
    const std::vector<PictureFormat> formats = pictureFormats();
    const QString suffix = QFileInfo(path).suffix();
    for (const PictureFormat& f : formats) {
        if (f.suffixes.contains(suffix, Qt::CaseInsensitive)) {
            return f;
        }
    }
    for (const PictureFormat& f : formats) {
        if (f.filter() == chosenFilter) {
            return f;
        }
    }
    return PictureFormat{"png", {QStringLiteral("png")}};
}

QString writePicture(const QString& path, const QImage& picture, const QByteArray& format) {
    // Encoded whole in memory first, so the file is written by the one checked writer.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (!writer.write(picture)) {
            return failureMessage(path, writer.errorString());
        }
    }
    if (const auto reason = saveWhole(path, bytes)) {
        return failureMessage(path, *reason);
    }
    return {};
}

} // namespace PuzzleExport
