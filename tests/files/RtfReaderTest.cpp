// The styled export read by a real word processor: LibreOffice, which scripts/install-deps
// installs.

#include "ExportTestSupport.h"
#include "files/PuzzleExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The lines of a text, without the blanks a text export may drop at their ends.
QStringList trimmedLines(QString text) {
    text.remove(QChar(0xFEFF));
    text.remove(QLatin1Char('\r'));
    // LibreOffice reads a run of spaces as spaces each led by a six-per-em space.
    text.remove(QChar(0x2006));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        while (line.endsWith(QLatin1Char(' '))) {
            line.chop(1);
        }
    }
    while (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

} // namespace

TEST(RtfReader, LibreOfficeReadsBackTheLettersAndWords) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty())
        << "soffice is not installed: bash scripts/install-deps installs it";
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // Words and font names that would be markup if they were not escaped.
    PuzzleDocument doc = exporttest::smallPuzzle(false);
    doc.wordList.Add(QStringLiteral("}{\\b\\par bold"), QString());
    doc.wordList.CleanAlpha();
    doc.theWordFont = QStringLiteral("Evil;}{\\b Font");
    doc.theFont = QStringLiteral("Caf\u00e9 Mono");
    const QString rtf = QDir(dir.path()).filePath(QStringLiteral("Puzzle.rtf"));
    ASSERT_EQ(PuzzleExport::writeTextExport(rtf, PuzzleExport::styledText(doc), {}), QString());

    QProcess office;
    office.setProgram(soffice);
    office.setArguments({QStringLiteral("-env:UserInstallation=") +
                             QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile")))
                                 .toString(QUrl::FullyEncoded),
                         QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                         QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"),
                         dir.path(), rtf});
    office.setProcessChannelMode(QProcess::MergedChannels);
    office.start();
    ASSERT_TRUE(office.waitForFinished(180000)) << "soffice did not finish";
    const QString txt = QDir(dir.path()).filePath(QStringLiteral("Puzzle.txt"));
    QFile converted(txt);
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly))
        << "no text came back: " << office.readAll().toStdString();

    EXPECT_EQ(trimmedLines(QString::fromUtf8(converted.readAll())),
              trimmedLines(QString::fromUtf8(PuzzleExport::plainText(doc))));
}
