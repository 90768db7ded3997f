// The plain-text and RTF exports of a puzzle, and how exports reach the disk.

#include "files/PuzzleExport.h"
#include "DocumentTestSupport.h"
#include "ExportTestSupport.h"
#include "files/PuzzleDatabase.h"
#include "files/RtfWriter.h"
#include "files/WordListFile.h"
#include "framework/FileIO.h"
#include "support/SmallDisk.h"

#include "document/PuzzleDocument.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using exporttest::smallPuzzle;

// Returns the file's bytes, or the marker text when it cannot be opened, so a missing file never
// matches an expected content, not even an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A failed open marks the test failed, but the fatal assertion returns only from this helper, so
// the caller goes on.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

// Words come first, in sorted order with Ä after the ASCII words, and backslash and brace are kept
// as they are. Then comes one empty line, then the grid rows with their cells apart and their
// trailing spaces kept. The astral letter U+1D538 takes one cell like any other.
TEST(PuzzleExport, PlainTextIsTheSortedWordsAnEmptyLineAndTheGridRows) {
    const QByteArray expected = QStringLiteral("back\\slash\n"
                                               "br{ace\n"
                                               "\u00c4rger\n"
                                               "\n"
                                               "X \u00dc    \n"
                                               "\U0001D538 { \\ \u00e9 \n")
                                    .toUtf8();
    EXPECT_EQ(PuzzleExport::plainText(smallPuzzle(false)), expected);
    // The same bytes must come out whether or not the document has clues.
    EXPECT_EQ(PuzzleExport::plainText(smallPuzzle(true)), expected) << "clues are not exported";
}

TEST(PuzzleExport, StyledTextIsAnRtfDocumentWithEveryTextEscaped) {
    const QByteArray expected = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                                "{\\fonttbl{\\f0\\fnil\\fcharset0 Word Sans;}"
                                "{\\f1\\fnil\\fcharset0 Grid Mono;}}\n"
                                "{\\colortbl;\\red0\\green0\\blue0;}\n"
                                "\\pard\\plain\\f0\\fs24\\cf1 back\\\\slash\\par\n"
                                "br\\{ace\\par\n"
                                "\\u196?rger\\par\n"
                                "\\par\n"
                                "\\plain\\f1\\fs36\\cf1 X \\u220?    \\par\n"
                                "\\u-10187?\\u-8904? \\{ \\\\ \\u233? \\par\n"
                                "}\n";
    EXPECT_EQ(PuzzleExport::styledText(smallPuzzle(false)), expected);
    EXPECT_EQ(PuzzleExport::styledText(smallPuzzle(true)), expected) << "clues are not exported";
}

// With no grid, the RTF ends at the empty separator paragraph and the letter font gets no
// font-table entry. With no words, the text starts at the separator line. An empty document yields
// only that single "\n".
TEST(PuzzleExport, WithoutAPuzzleOrWordsOnlyWhatThereIsIsWritten) {
    PuzzleDocument noPuzzle = smallPuzzle(false);
    noPuzzle.z.reset();
    EXPECT_EQ(PuzzleExport::plainText(noPuzzle),
              QStringLiteral("back\\slash\nbr{ace\n\u00c4rger\n\n").toUtf8());
    const QByteArray rtf = PuzzleExport::styledText(noPuzzle);
    EXPECT_TRUE(rtf.endsWith("\\u196?rger\\par\n\\par\n}\n")) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains("Grid Mono")) << "the letter font styles nothing";

    PuzzleDocument noWords = smallPuzzle(false);
    noWords.wordList = SortedList();
    EXPECT_TRUE(PuzzleExport::plainText(noWords).startsWith("\nX "));
    EXPECT_EQ(PuzzleExport::plainText(PuzzleDocument()), QByteArray("\n"));
}

// The cases show how each font name and size is written. Two equal names share the one entry f0.
// Inside the font table, ';' becomes \'3b, and braces and backslashes are escaped, so a name
// cannot close its entry. A size of 0 writes no \fs at all. A size of 100000 would double to
// 200000 and is held at fs32766.
TEST(PuzzleExport, TheFontTableNamesEachFontOnceAndKeepsNamesAsText) {
    struct Case {
        const char* what;
        QString wordFont;
        QString letterFont;
        int wordSize;
        QByteArray fontTable;
        QByteArray wordStyle;
    };
    const std::vector<Case> cases = {
        {"one font for both", QStringLiteral("Same"), QStringLiteral("Same"), 10,
         "{\\fonttbl{\\f0\\fnil\\fcharset0 Same;}}", "\\plain\\f0\\fs20\\cf1 "},
        {"a name that would end the entry and open groups", QStringLiteral("Evil;}{\\b Bold}{"),
         QStringLiteral("Caf\u00e9"), 11,
         "{\\fonttbl{\\f0\\fnil\\fcharset0 Evil\\'3b\\}\\{\\\\b Bold\\}\\{;}"
         "{\\f1\\fnil\\fcharset0 Caf\\u233?;}}",
         "\\plain\\f0\\fs22\\cf1 "},
        {"no size: the reader's default", QStringLiteral("A"), QStringLiteral("B"), 0,
         "{\\fonttbl{\\f0\\fnil\\fcharset0 A;}{\\f1\\fnil\\fcharset0 B;}}", "\\plain\\f0\\cf1 "},
        {"a size beyond what RTF holds", QStringLiteral("A"), QStringLiteral("B"), 100000,
         "{\\fonttbl{\\f0\\fnil\\fcharset0 A;}{\\f1\\fnil\\fcharset0 B;}}",
         "\\plain\\f0\\fs32766\\cf1 "},
    };
    for (const Case& c : cases) {
        PuzzleDocument doc = smallPuzzle(false);
        doc.theWordFont = c.wordFont;
        doc.theFont = c.letterFont;
        doc.theWordFontSize = c.wordSize;
        const QByteArray rtf = PuzzleExport::styledText(doc);
        // The newlines on both sides make the match a whole line of its own.
        EXPECT_TRUE(rtf.contains("\n" + c.fontTable + "\n")) << c.what << "\n" << rtf.toStdString();
        // The word style must follow \pard directly and must come just before the first word.
        EXPECT_TRUE(rtf.contains("\\pard" + c.wordStyle + "back")) << c.what << "\n"
                                                                   << rtf.toStdString();
    }
}

// The name offered for an export: the window's title without its document's suffix, and no
// longer than the folder's longest name, cut at a whole character.
TEST(PuzzleExport, SuggestedNamesDropTheDocumentsSuffixAndFitTheFolder) {
    // 250 z plus ".rezi"; the suffix is dropped. With a 255-byte limit, 244 z plus the 11-byte "
    // Puzzle.txt" fill it exactly. With a 64-byte limit, 55 z plus the 9-byte " List.txt" make 64.
    const QString longTitle = QString(250, QLatin1Char('z')) + QStringLiteral(".rezi");
    // 2-byte and 3-byte characters, so that a cut at a byte count falls inside one.
    const QString wideTitle = QString(120, QChar(0x00E9)) + QString(10, QChar(0x20AC));
    // The cases show that the suffix is matched without regard to case ("RezI"). A title with no
    // suffix is kept whole.
    struct Case {
        QString title;
        QStringView words;
        QString suffix;
        long longest;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("zoo.rezi"), PuzzleExport::kPuzzleWords, QStringLiteral("txt"), 255,
         QStringLiteral("zoo Puzzle.txt")},
        {QStringLiteral("zoo.RezI"), PuzzleExport::kPuzzleWords, QStringLiteral("rtf"), 255,
         QStringLiteral("zoo Puzzle.rtf")},
        {QStringLiteral("zoo"), PuzzleExport::kListWords, QStringLiteral("txt"), 255,
         QStringLiteral("zoo List.txt")},
        {QStringLiteral("Untitled 3"), PuzzleExport::kPuzzleWords, QStringLiteral("png"), 255,
         QStringLiteral("Untitled 3 Puzzle.png")},
        {QStringLiteral("Mr. Smith"), PuzzleExport::kPuzzleWords, QStringLiteral("txt"), 255,
         QStringLiteral("Mr. Smith Puzzle.txt")}, // a dot with a space after it is no suffix
        {longTitle, PuzzleExport::kPuzzleWords, QStringLiteral("txt"), 255,
         QString(244, QLatin1Char('z')) + QStringLiteral(" Puzzle.txt")},
        {longTitle, PuzzleExport::kListWords, QStringLiteral("txt"), 64,
         QString(55, QLatin1Char('z')) + QStringLiteral(" List.txt")},
        // 240 bytes of é, then €: 244 bytes leave room for 1 € (3 bytes), not 2.
        {wideTitle, PuzzleExport::kPuzzleWords, QStringLiteral("txt"), 255,
         QString(120, QChar(0x00E9)) + QChar(0x20AC) + QStringLiteral(" Puzzle.txt")},
        {wideTitle, PuzzleExport::kPuzzleWords, QStringLiteral("txt"), 30,
         QString(9, QChar(0x00E9)) + QStringLiteral(" Puzzle.txt")},
    };
    // With a 30-byte limit, 30−11 = 19 bytes remain; 9 é take 18 bytes, and a tenth would need 20.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.left(20).toStdString());
        const QString name = PuzzleExport::suggestedName(c.title, c.words, c.suffix, c.longest);
        EXPECT_EQ(name, c.expected);
        // The limit is counted in encoded bytes, not in characters.
        EXPECT_LE(QFile::encodeName(name).size(), c.longest);
    }
}

// The folder's longest name is the system's: a name of that length can be made there, and
// the name offered for the longest title is one that can.
TEST(PuzzleExport, ASuggestedNameCanBeMadeInTheFolder) {
    // The real limit comes from the system for a temporary folder, so the name is checked against
    // what the file system actually takes.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const long longest = framework::longestFileName(dir.path());
    ASSERT_GT(longest, 20);
    const QString title = QString(300, QChar(0x00E9)) + QStringLiteral(".rezi");
    const QString name = PuzzleExport::suggestedName(title, PuzzleExport::kPuzzleWords,
                                                     QStringLiteral("txt"), longest);
    // Each é is two bytes, so after the 11-byte ending the cut may leave one byte unused, but
    // never more.
    EXPECT_GE(QFile::encodeName(name).size(), longest - 1);
    QFile file(QDir(dir.path()).filePath(name));
    // Creating the file proves that the suggested name is accepted as it is.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
}

// Each case shows how escaped() writes a text in the body and in the font table.
TEST(RtfWriter, EscapesEveryCharacterThatIsNotPlainText) {
    struct Case {
        QString text;
        QByteArray body;
        QByteArray inFontTable;
    };
    // Only the font-table form escapes ';', as \'3b. Tab, NUL, CR and DEL become \'hh in both
    // forms. U+FFFF is written as −1. U+1F600 is the pair D83D DE00: 55357−65536 = −10179 and
    // 56832−65536 = −8704.
    const std::vector<Case> cases = {
        {QStringLiteral("plain ASCII; text"), "plain ASCII; text", "plain ASCII\\'3b text"},
        {QStringLiteral("\\par{\\b}"), "\\\\par\\{\\\\b\\}", "\\\\par\\{\\\\b\\}"},
        {QStringLiteral("tab\tnul") + QChar(0) + QStringLiteral("cr\r\x7f"),
         "tab\\'09nul\\'00cr\\'0d\\'7f", "tab\\'09nul\\'00cr\\'0d\\'7f"},
        {QStringLiteral("\u00e9\u20ac\uffff"), "\\u233?\\u8364?\\u-1?", "\\u233?\\u8364?\\u-1?"},
        {QStringLiteral("\U0001F600"), "\\u-10179?\\u-8704?", "\\u-10179?\\u-8704?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RtfWriter::escaped(c.text), c.body) << c.text.toStdString();
        EXPECT_EQ(RtfWriter::escaped(c.text, true), c.inFontTable) << c.text.toStdString();
    }
}

// ---- Writing

class ExportWriting : public ::testing::Test {
protected:
    // A probe file finds out whether this file system keeps the codes, so the checks on codes run
    // only where they can pass. The probe is removed afterwards so that entries() sees only what
    // the tests write.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QString probe = path(QStringLiteral(".probe"));
        writeFile(probe, "");
        attributesKept_ =
            framework::writeMacFileCodes(probe, {QStringLiteral("TEXT"), QStringLiteral("ttxt")});
        QFile::remove(probe);
    }
    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    QStringList entries() const {
        // Hidden entries are listed too, so a leftover hidden temporary file would show up in the
        // checks.
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
    // Set once in SetUp and read by the tests that check the stored codes.
    bool attributesKept_ = false; // the file system keeps extended attributes
};

// The new text is shorter than the old, so the check on content also proves the file was replaced
// whole and not just written over at its start. Codes are stored only when both are four letters
// long; empty or three-letter codes leave none.
TEST_F(ExportWriting, ATextExportReplacesTheFileAndCarriesItsCodes) {
    struct Case {
        const char* what;
        framework::MacFileCodes codes;
        std::optional<framework::MacFileCodes> stamped;
    };
    const std::vector<Case> cases = {
        {"four-letter codes",
         {QStringLiteral("TEXT"), QStringLiteral("ttxt")},
         framework::MacFileCodes{QStringLiteral("TEXT"), QStringLiteral("ttxt")}},
        {"codes never set", {QString(), QString()}, std::nullopt},
        {"codes too short", {QStringLiteral("RTF"), QStringLiteral("MSWD")}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case writes to a file named after its own description, so the cases do not touch
        // one another.
        const QString file = path(QString::fromLatin1(c.what));
        writeFile(file, "an older, longer file that is replaced whole");
        EXPECT_EQ(PuzzleExport::writeTextExport(file, "new\n", c.codes), QString()) << c.what;
        EXPECT_EQ(readAll(file), QByteArray("new\n")) << c.what;
        // Where attributes are dropped, only the content is checked.
        if (!attributesKept_) {
            continue;
        }
        EXPECT_EQ(framework::readMacFileCodes(file), c.stamped) << c.what;
    }
}

TEST_F(ExportWriting, AFailedWriteSaysWhyAndLeavesTheOldFileWhole) {
    // Nowhere to create the file.
    const QString nowhere = path(QStringLiteral("missing/folder/Puzzle"));
    // The message names only the last part of the path, "Puzzle", and not the whole path.
    const QString message = PuzzleExport::writeTextExport(nowhere, "text\n", {});
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("The puzzle could not be exported to \"Puzzle\": ")))
        << message.toStdString();
    // No file appears, and no folders are made along the way.
    EXPECT_FALSE(QFile::exists(nowhere));

    // The disk fills up part way: the file size limit stands in for a full disk.
    const QString file = path(QStringLiteral("Puzzle"));
    writeFile(file, "the old export");
    // The file-size limit is lowered to 4096 bytes, so the 64 KiB write runs out of room part way.
    // SIGXFSZ is ignored so that going over the limit fails the write instead of ending the
    // process.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString fullDisk = PuzzleExport::writeTextExport(file, QByteArray(64 * 1024, 'x'), {});
    // The limit and the signal are restored before any check, so the reads that follow and the
    // later tests write freely.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(fullDisk.isEmpty());
    // After the failed write, the old content must still be there and no partial file may sit
    // beside it.
    EXPECT_EQ(readAll(file), QByteArray("the old export"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Puzzle")}) << "no partial file is left";
}

TEST_F(ExportWriting, APictureComesBackPixelForPixel) {
    // A premultiplied format with a half-transparent fill, so that alpha and colour blending must
    // survive the round trip.
    QImage picture(37, 23, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    {
        QPainter g(&picture);
        g.setPen(Qt::red);
        g.drawRect(2, 3, 20, 10);
        g.setBrush(QColor(0, 0, 255, 128));
        g.drawEllipse(10, 5, 25, 15);
    }
    // A single pixel of its own value, to be caught if it comes back wrong.
    picture.setPixel(0, 0, qRgb(1, 2, 3));
    const QString file = path(QStringLiteral("Puzzle.png"));
    ASSERT_EQ(PuzzleExport::writePicture(file, picture, "png"), QString());
    const QImage back(file);
    ASSERT_FALSE(back.isNull());
    // The loaded image may come in another format, so it is converted back before the pixels are
    // compared.
    EXPECT_EQ(back.convertToFormat(picture.format()), picture);

    // A picture that cannot be written leaves the file there as it was.
    const QString message = PuzzleExport::writePicture(file, QImage(), "png");
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(QImage(file).convertToFormat(picture.format()), picture);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Puzzle.png")});
}

namespace {

// A document whose exports are each about ten kilobytes, less than the buffers of a writer
// that would hold them back: a display list of about 9 KB and a grid.
PuzzleDocument exportedDocument() {
    PuzzleDocument doc = smallPuzzle(false);
    for (int i = 0; i < 1000; ++i) {
        // Numbers are padded to four digits (word0000…word0999), so sorting by text keeps them in
        // numeric order. Each line is 9 bytes, about 9000 in all.
        doc.wordList.Add(QStringLiteral("word%1").arg(i, 4, 10, QLatin1Char('0')), QString());
    }
    doc.wordList.CleanAlpha();
    return doc;
}

// A picture of noise, which PNG cannot squeeze much.
QImage noisePicture() {
    // 56 × 56 × 3 colour bytes come to 9408 bytes, about ten kilobytes.
    QImage picture(56, 56, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // A linear congruential step that wraps modulo 2^32 with a fixed seed, so every run
            // draws the same picture.
            state = state * 1664525u + 1013904223u;
            // Shifting right by 8 keeps the upper 24 bits, which change more from step to step
            // than the low ones, as the pixel's RGB.
            picture.setPixel(x, y, state >> 8);
        }
    }
    return picture;
}

// Each export the window offers, through the writer the window calls, and the start of its
// failure message.
struct ExportCommand {
    const char* name;
    std::function<QString(const QString& path)> write;
    QString failure;
};

// Each lambda captures a copy of the document, so the commands still work after this function
// returns. The picture is drawn afresh on each call, and equal calls write equal files.
std::vector<ExportCommand> exportCommands() {
    const PuzzleDocument doc = exportedDocument();
    const QString puzzleFailure = QStringLiteral("The puzzle could not be exported to ");
    return {
        {"Export List", [doc](const QString& p) { return WordListFile::write(p, doc.wordList); },
         QStringLiteral("The word list could not be exported to ")},
        {"As Text",
         [doc](const QString& p) {
             return PuzzleExport::writeTextExport(p, PuzzleExport::plainText(doc), {});
         },
         puzzleFailure},
        {"As Styled Text",
         [doc](const QString& p) {
             return PuzzleExport::writeTextExport(p, PuzzleExport::styledText(doc), {});
         },
         puzzleFailure},
        {"As Picture",
         [](const QString& p) { return PuzzleExport::writePicture(p, noisePicture(), "png"); },
         puzzleFailure},
    };
}

} // namespace

// The parameter is how many bytes stay free on the disk when the export starts.
class ExportFullDisk : public ::testing::TestWithParam<off_t> {};

// A disk too full for the export: the command says so with the file and the reason, and the
// earlier file of that name stays byte for byte, with nothing beside it. On a real small disk
// when this process may mount one (an export small enough to sit in a buffer then fails only
// when the buffer is written), else on a device that runs out of room at the same point.
TEST_P(ExportFullDisk, EveryExportSaysSoAndKeepsTheEarlierFile) {
    const off_t freeBytes = GetParam();
    // Written before the disk is filled, so that the earlier file exists in full.
    const QByteArray earlier(900, 'e');
    for (const ExportCommand& command : exportCommands()) {
        SCOPED_TRACE(command.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("disk"));
        // Each command gets its own disk, so what one leaves behind cannot change the room the
        // next one has.
        SmallTmpfs disk(folder, 64);
        const QString file = QDir(folder).filePath(QStringLiteral("Untitled 1 Puzzle"));
        writeFile(file, earlier);
        // What the export would write, measured on a disk with room.
        const QString roomy = QDir(dir.path()).filePath(QStringLiteral("roomy"));
        // Measured outside the small disk, so this write always has room.
        ASSERT_EQ(command.write(roomy), QString());
        ASSERT_GT(QFileInfo(roomy).size(), freeBytes + 1024) << "the export must not fit";

        // The injected device is used only when the small disk could not be mounted.
        std::optional<framework::ScopedFileSystemCalls> device;
        if (disk.mounted()) {
            ASSERT_TRUE(disk.fillLeaving(QStringLiteral("filler"), freeBytes));
        } else {
            device.emplace(deviceWithRoom(static_cast<std::size_t>(freeBytes), ENOSPC));
        }
        const QString message = command.write(file);
        // Dropped right after the write, so the reads that follow go to the real file system.
        device.reset();
        EXPECT_TRUE(message.startsWith(command.failure + QStringLiteral("\"Untitled 1 Puzzle\": ")))
            << (disk.mounted() ? "tmpfs: " : "injected device: ") << message.toStdString();
        EXPECT_TRUE(message.endsWith(framework::errorText(ENOSPC))) << message.toStdString();
        EXPECT_EQ(readAll(file), earlier);
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        // The filler is made only to take up room, so it is left out of the comparison.
        left.removeAll(QStringLiteral("filler"));
        EXPECT_EQ(left, QStringList{QStringLiteral("Untitled 1 Puzzle")});
    }
}

// With 0 bytes the very first write fails; with 4096 bytes part of the export lands before the
// disk is full.
INSTANTIATE_TEST_SUITE_P(FreeBytes, ExportFullDisk, ::testing::Values(off_t{0}, off_t{4096}));

// An export over a file that may not be written leaves it as it is, as a write into it would.
TEST_F(ExportWriting, AReadOnlyFileIsNotReplaced) {
    // The folder is open to everyone, so a new file could be made there and renamed over the
    // target. The expected EACCES shows the export refuses anyway, as a direct write into the
    // read-only file would.
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0777), 0);
    for (const ExportCommand& command : exportCommands()) {
        SCOPED_TRACE(command.name);
        const QString file = path(QStringLiteral("Untitled 1 Puzzle"));
        writeFile(file, "read only");
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
        QString message;
        {
            // Write rights are dropped only for the length of this block.
            const docs::WithoutWriteRights user;
            message = command.write(file);
        }
        EXPECT_EQ(message, command.failure + QStringLiteral("\"Untitled 1 Puzzle\": ") +
                               framework::errorText(EACCES));
        EXPECT_EQ(readAll(file), QByteArray("read only"));
        EXPECT_EQ(entries(), QStringList{QStringLiteral("Untitled 1 Puzzle")});
        // Removed so that the next command can write a fresh file. Otherwise writeFile would have
        // to open this read-only one.
        QFile::remove(file);
    }
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0700);
}

// The formats offered are those of png, jpeg, bmp, tiff and webp that this writer supports, in
// that order. Formats that lose size or colour never appear.
TEST(PictureFormats, OnlyFormatsThatKeepTheWholePicturePngFirst) {
    const std::vector<PuzzleExport::PictureFormat> formats = PuzzleExport::pictureFormats();
    QStringList filters;
    for (const auto& f : formats) {
        filters << f.filter();
    }
    // What this machine's image writer has of the five, in their order.
    QStringList expected;
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    const std::vector<std::pair<QByteArray, QString>> offered = {
        {"png", QStringLiteral("PNG pictures (*.png)")},
        {"jpeg", QStringLiteral("JPEG pictures (*.jpg *.jpeg)")},
        {"bmp", QStringLiteral("BMP pictures (*.bmp)")},
        {"tiff", QStringLiteral("TIFF pictures (*.tif *.tiff)")},
        {"webp", QStringLiteral("WebP pictures (*.webp)")},
    };
    for (const auto& [name, filter] : offered) {
        if (writable.contains(name)) {
            expected << filter;
        }
    }
    EXPECT_EQ(filters, expected);
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_EQ(filters.front(), QStringLiteral("PNG pictures (*.png)"));
    for (const char* shrinking : {"ico", "cur", "xbm", "pbm"}) {
        // The filters are joined so that a suffix anywhere in any filter is found.
        EXPECT_FALSE(filters.join(u' ').contains(QLatin1String(shrinking))) << shrinking;
    }
}

// The file a picture goes to is always what its name says: a suffix naming a format written
// decides the format, and any other name gets the picked format's suffix.
TEST(PictureFormats, TheNameWrittenSaysTheFormatWritten) {
    const QString png = QStringLiteral("PNG pictures (*.png)");
    const QString bmp = QStringLiteral("BMP pictures (*.bmp)");
    const QString jpeg = QStringLiteral("JPEG pictures (*.jpg *.jpeg)");
    const bool tiffWritten = QImageWriter::supportedImageFormats().contains("tiff");
    struct Case {
        const char* chosen;
        QString filter;
        QByteArray format;
        const char* written;
    };
    const std::vector<Case> cases = {
        {"a.png", bmp, "png", "a.png"},
        {"a.BMP", png, "bmp", "a.BMP"},
        {"a.jpeg", png, "jpeg", "a.jpeg"},
        {"a", bmp, "bmp", "a.bmp"},
        {"a", jpeg, "jpeg", "a.jpg"},
        {"dir.v2/a", png, "png", "dir.v2/a.png"},
        {"a.puzzle", QString(), "png", "a.puzzle.png"},
        {"a.ico", png, "png", "a.ico.png"},
        {"sfx.tiff", png, tiffWritten ? "tiff" : "png", tiffWritten ? "sfx.tiff" : "sfx.tiff.png"},
        {"a.", png, "png", "a..png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        const PuzzleExport::PictureTarget target =
            PuzzleExport::pictureTarget(QString::fromLatin1(c.chosen), c.filter);
        EXPECT_EQ(target.format.format, c.format);
        EXPECT_EQ(target.path, QString::fromLatin1(c.written));
    }
}

// Unlike pictures, any suffix the user gives is kept, even one that names another kind (".doc" for
// rich text). A dot in a folder name is again not taken as a suffix.
TEST(TextExports, ANameWithoutSuffixGetsTheExportsOwn) {
    const PuzzleExport::TextFileKind& text = PuzzleExport::plainTextFile();
    const PuzzleExport::TextFileKind& rtf = PuzzleExport::styledTextFile();
    EXPECT_EQ(text.filter, QStringLiteral("Text files (*.txt)"));
    EXPECT_EQ(rtf.filter, QStringLiteral("Rich text files (*.rtf)"));
    struct Case {
        const PuzzleExport::TextFileKind& kind;
        const char* chosen;
        const char* written;
    };
    const std::vector<Case> cases = {
        {text, "/d/Untitled 1 Puzzle", "/d/Untitled 1 Puzzle.txt"},
        {rtf, "/d/Untitled 1 Puzzle", "/d/Untitled 1 Puzzle.rtf"},
        {text, "/d/notes.txt", "/d/notes.txt"},
        {rtf, "/d/notes.doc", "/d/notes.doc"},
        {text, "/d.v2/notes", "/d.v2/notes.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PuzzleExport::textExportPath(QString::fromLatin1(c.chosen), c.kind),
                  QString::fromLatin1(c.written))
            << c.chosen;
    }
}

// Any name the system takes can be written: the longest, of one-byte and of three-byte
// characters, by every export and by a save, and each file reads back as under a short name.
TEST_F(ExportWriting, TheLongestNamesAreWrittenAndReadBack) {
    // 255 one-byte characters, and 85 characters of U+4E2D at three bytes each, both come to 255
    // bytes.
    const QStringList names{QString(255, u'n'), QString(85, u'\u4E2D')};
    const PuzzleDocument document = docs::sampleDocument();
    for (const QString& name : names) {
        ASSERT_EQ(QFile::encodeName(name).size(), 255);
        SCOPED_TRACE(name.left(3).toStdString() + "…");
        for (const ExportCommand& command : exportCommands()) {
            SCOPED_TRACE(command.name);
            const QString shortName = path(QStringLiteral("short"));
            ASSERT_EQ(command.write(shortName), QString());
            EXPECT_EQ(command.write(path(name)), QString());
            // The file under the long name must read back byte for byte the same as the one under
            // the short name.
            EXPECT_EQ(readAll(path(name)), readAll(shortName));
            QStringList written = entries();
            QStringList expected{name, QStringLiteral("short")};
            // Both lists are sorted so the comparison does not depend on the listing order.
            written.sort();
            expected.sort();
            EXPECT_EQ(written, expected);
            QFile::remove(path(name));
            QFile::remove(shortName);
        }
        const PuzzleDatabase::SaveResult saved = PuzzleDatabase::write(document, path(name));
        ASSERT_TRUE(saved.saved) << saved.detail.toStdString();
        // Saved again over itself, then opened.
        ASSERT_TRUE(PuzzleDatabase::write(document, path(name)).saved);
        const LoadedDocument loaded =
            PuzzleDatabase::read(path(name), PuzzleDocument(), U"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded) << loaded.message().toStdString();
        docs::expectSameStoredDocument(document, loaded.document);
        // After the save, nothing but the saved file may remain in the folder.
        EXPECT_EQ(entries(), QStringList{name});
        QFile::remove(path(name));
    }
}
