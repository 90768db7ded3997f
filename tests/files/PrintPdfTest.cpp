// Printed pages as they come out of the printer: each print command to a PDF file on A4 with
// half-inch margins, rendered and read back.

#include "document/PuzzleDocument.h"
#include "drawing/DrawingTestSupport.h"
#include "files/PdfPages.h"
#include "files/Printing.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using testsupport::inkAdded;
using testsupport::inkBounds;
using testsupport::inkIn;
using testsupport::PdfPage;
using testsupport::pdfText;
using testsupport::pdfWords;
using testsupport::renderPdf;
using testsupport::textLines;

namespace {

// Margins are in points because the page layout below is built with QPageLayout::Point, so 36 is
// half an inch on each side of the A4 sheet.
constexpr int kMargin = 36;
// Passed to printDocument as the grid's cell size, so the letters land 24 units apart, as the x
// positions 69, 93, 117 in the layout test show.
constexpr int kCell = 24;

// A4 is 595 x 842 units; the printable area lies inside the margins.
const QRect kPrintable(kMargin, kMargin, 595 - 2 * kMargin, 842 - 2 * kMargin);

// An 8 x 6 puzzle with three placed words, in DejaVu Sans, every print option off.
PuzzleDocument sampleDocument() {
    PuzzleDocument d;
    const QString font = QStringLiteral("DejaVu Sans");
    d.theFont = d.theTitleFont = d.theWordFont = d.theInstructionFont = font;
    d.theFontSize = 16;
    d.theFontSpacing = 12;
    d.theTitleFontSize = 24;
    d.theWordFontSize = 12;
    d.theInstructionFontSize = 12;
    d.CBPrintHeader = false;
    d.CBPrintWords = false;
    d.useInstructionsCheckBox = false;
    d.drawBorder = false;
    d.theInstructions = QStringLiteral("Circle every word.");
    auto z = testsupport::FindingPuzzle::make(
        {"CATQWERT", "XDOGPLMK", "BNVHJEMU", "ZXCVBNMQ", "POIUYTRE", "ASDFGHJK"});
    // The three placed words are the list's words, so the solution page can draw a box around each
    // one, which the first test measures as ink the puzzle page lacks.
    z->place(QStringLiteral("CAT"), 0, 0, 2);
    z->place(QStringLiteral("DOG"), 1, 1, 2);
    z->place(QStringLiteral("EMU"), 5, 2, 2);
    d.z = std::move(z);
    for (const char* word : {"cat", "dog", "emu"}) {
        d.wordList.Add(QString::fromLatin1(word), QString());
    }
    // Later tests attach clues by index, and their expected text shows that index 0 to 2 reads
    // cat, dog, emu.
    d.wordList.CleanAlpha();
    return d;
}

class PrintPdfTest : public ::testing::Test {
protected:
    // The pages of the job for d, printed to a PDF file.
    std::vector<QImage> print(const PuzzleDocument& d, PrintJob job,
                              const QString& title = QStringLiteral("Kestrane Test")) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Every print writes the same file, so each job overwrites the last one, and pdfText or
        // pdfWords reads only the most recent job.
        printer.setOutputFileName(pdf());
        // The margins are given in points to match kPrintable, so anything inked outside that
        // rectangle lies in the margins.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(kMargin, kMargin, kMargin, kMargin),
                                          QPageLayout::Point));
        // EXPECT rather than ASSERT, so a failed print is recorded but the helper still returns
        // whatever pages the file holds.
        EXPECT_TRUE(printDocument(printer, d, kCell, title, job).printed);
        return renderPdf(pdf());
    }

    QString pdf() const { return dir_.filePath(QStringLiteral("out.pdf")); }

    QTemporaryDir dir_;
};

// The grid drawn from the printable area's top: its letter block, one cell in.
QRect letterBlock(int top) {
    // Worked for top 0: x = 36 + 24 = 60, y = 36 + 0 + 24 = 60, and the block is 8 × 24 = 192 wide
    // by 6 × 24 = 144 high.
    return {kMargin + kCell, kMargin + top + kCell, 8 * kCell, 6 * kCell};
}

} // namespace

TEST_F(PrintPdfTest, EachCommandPrintsItsPagesWithTheGridInked) {
    const PuzzleDocument d = sampleDocument();
    const std::vector<QImage> puzzle = print(d, PrintJob::Puzzle);
    const std::vector<QImage> solution = print(d, PrintJob::Solution);
    const std::vector<QImage> both = print(d, PrintJob::Both);
    // The sample fits one page, so Both must give exactly the puzzle's page plus the solution's.
    ASSERT_EQ(puzzle.size(), 1u);
    ASSERT_EQ(solution.size(), 1u);
    ASSERT_EQ(both.size(), 2u);

    // Six rows of eight letters leave ink in the block, none outside the printable area.
    EXPECT_GT(inkIn(puzzle[0], letterBlock(0)), 300);
    EXPECT_TRUE(kPrintable.contains(inkBounds(puzzle[0])));
    EXPECT_TRUE(kPrintable.contains(inkBounds(solution[0])));

    // The boxes around CAT, DOG and EMU: a few hundred pixels the puzzle page lacks.
    EXPECT_GT(inkAdded(puzzle[0], solution[0]), 200);
    // Some ink may differ from rendering, but the letters themselves must match, so the reverse
    // difference stays small.
    EXPECT_LT(inkAdded(solution[0], puzzle[0]), 20) << "the letters are the same";

    // Both: the puzzle page as printed alone, then the solution page with its title over a
    // grid three title lines down, whatever Print Header says.
    EXPECT_EQ(inkAdded(puzzle[0], both[0]) + inkAdded(both[0], puzzle[0]), 0);
    // The solution page carries its title in the top 30 units even though sampleDocument turns
    // Print Header off.
    EXPECT_GT(inkIn(both[1], QRect(kMargin, kMargin, kPrintable.width(), 30)), 100);
    // 3 × 28 = 84 puts the block's top at 36 + 84 + 24 = 144, matching the solution page's first
    // grid row at 144.15 in the layout test.
    EXPECT_GT(inkIn(both[1], letterBlock(3 * 28)), 300);
    EXPECT_TRUE(pdfText(pdf(), 2).contains(QStringLiteral("Kestrane Test")));
    // Page 1 is the puzzle page, which follows Print Header and so prints no title here.
    EXPECT_FALSE(pdfText(pdf(), 1).contains(QStringLiteral("Kestrane Test")));
}

TEST_F(PrintPdfTest, ThePuzzlePageCarriesItsTextBlocksAndTheSolutionPageDoesNot) {
    PuzzleDocument d = sampleDocument();
    d.CBPrintHeader = true;
    d.useInstructionsCheckBox = true;
    d.CBPrintWords = true;
    // Only cat and emu get clues, so dog's entry shows how a word without a clue prints.
    d.UseCluesCheckBox = true;
    d.wordList.AddClue(0, QStringLiteral("purrs"));
    d.wordList.AddClue(2, QStringLiteral("tall bird"));
    d.drawBorder = true;

    print(d, PrintJob::Both);
    // simplified() folds line breaks and runs of spaces into single spaces, so the checks below
    // depend only on word order.
    const QString puzzle = pdfText(pdf(), 1).simplified();
    const QString solution = pdfText(pdf(), 2).simplified();
    // The title comes first, then the instructions, then the first clue, with the grid letters
    // after these blocks.
    EXPECT_TRUE(puzzle.startsWith(QStringLiteral("Kestrane Test Circle every word. purrs")))
        << puzzle.toStdString();
    EXPECT_TRUE(puzzle.contains(QStringLiteral("tall bird")));
    EXPECT_TRUE(solution.startsWith(QStringLiteral("Kestrane Test")));
    // The solution page keeps only the title; instructions and clues must not appear on it.
    for (const char* text : {"Circle", "purrs", "tall bird"}) {
        EXPECT_FALSE(solution.contains(QString::fromLatin1(text))) << text;
    }
}

TEST_F(PrintPdfTest, ALargeGridIsShrunkInsideTheMargins) {
    PuzzleDocument d = sampleDocument();
    QStringList rows;
    // Each row repeats a single letter, so the grid is solidly inked wherever it lands.
    for (int r = 0; r < 60; ++r) {
        rows << QString(60, QChar(u'A' + r % 26));
    }
    // 62 cells of 24 units: almost three times the printable width.
    d.z = testsupport::FindingPuzzle::make(rows);
    d.CBPrintHeader = true;
    d.drawBorder = true;

    for (const PrintJob job : {PrintJob::Puzzle, PrintJob::Solution}) {
        const std::vector<QImage> pages = print(d, job);
        ASSERT_EQ(pages.size(), 1u);
        const QRect ink = inkBounds(pages[0]);
        EXPECT_TRUE(kPrintable.contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        // Shrunk to the width, not lost: the frame spans nearly all of it.
        EXPECT_GT(ink.width(), kPrintable.width() * 9 / 10);
        // A band 300 to 400 units below the top margin must hold over 1000 inked pixels, so the
        // shrunk grid still fills the middle of the page.
        EXPECT_GT(inkIn(pages[0], QRect(kMargin, kMargin + 300, kPrintable.width(), 100)), 1000);
    }
}

// A job that fits one page (two for Both) keeps every text where it has always been.
TEST_F(PrintPdfTest, AJobThatFitsItsPageKeepsEveryTextInPlace) {
    struct Case {
        const char* name;
        std::function<void(PuzzleDocument&)> setup;
        PrintJob job;
        std::vector<QStringList> pages;
    };
    // Each expected line is a vertical position, then the left edge of each word on that line, in
    // page units with two decimals.
    const std::vector<Case> cases = {
        {"every block above the grid, then the solution page",
         [](PuzzleDocument& d) {
             d.CBPrintHeader = true;
             d.useInstructionsCheckBox = true;
             // The newline gives a second instructions line, 14 units below the first (122.86,
             // then 136.86).
             d.theInstructions = QStringLiteral("Circle every word.\nThey run eight ways.");
             d.CBPrintWords = true;
             d.drawBorder = true;
             d.eSpaceUnderList = 1;
             // With cat, dog and emu this makes 14 words, laid out in five columns 87 units apart
             // (36, 123, 210, 297, 384) and filled top to bottom in rows of three.
             for (const char* word : {"antelope", "bee", "camel", "dingo", "eel", "ferret", "gnu",
                                      "hare", "ibis", "jackal", "koala"}) {
                 d.wordList.Add(QString::fromLatin1(word), QString());
             }
             d.wordList.CleanAlpha();
         },
         PrintJob::Both,
         {{"41.72: 217.00 Kestrane 330.37 Test", "122.86: 36.00 Circle 73.47 every 111.14 word.",
           "136.86: 36.00 They 69.20 run 93.13 eight 127.55 ways.",
           "164.86: 36.00 antelope 123.00 cat 210.00 eel 297.00 gnu 384.00 jackal",
           "178.86: 36.00 bee 123.00 dingo 210.00 emu 297.00 hare 384.00 koala",
           "192.86: 36.00 camel 123.00 dog 210.00 ferret 297.00 ibis",
           "242.15: 69.00 C 93.00 A 117.00 T 141.00 Q 165.00 W 189.00 E 213.00 R 237.00 T",
           "266.15: 69.00 X 93.00 D 117.00 O 141.00 G 165.00 P 189.00 L 213.00 M 237.00 K",
           "290.15: 69.00 B 93.00 N 117.00 V 141.00 H 165.00 J 189.00 E 213.00 M 237.00 U",
           "314.15: 69.00 Z 93.00 X 117.00 C 141.00 V 165.00 B 189.00 N 213.00 M 237.00 Q",
           "338.15: 69.00 P 93.00 O 117.00 I 141.00 U 165.00 Y 189.00 T 213.00 R 237.00 E",
           "362.15: 69.00 A 93.00 S 117.00 D 141.00 F 165.00 G 189.00 H 213.00 J 237.00 K"},
          {"41.72: 217.00 Kestrane 330.37 Test",
           "144.15: 69.00 C 93.00 A 117.00 T 141.00 Q 165.00 W 189.00 E 213.00 R 237.00 T",
           "168.15: 69.00 X 93.00 D 117.00 O 141.00 G 165.00 P 189.00 L 213.00 M 237.00 K",
           "192.15: 69.00 B 93.00 N 117.00 V 141.00 H 165.00 J 189.00 E 213.00 M 237.00 U",
           "216.15: 69.00 Z 93.00 X 117.00 C 141.00 V 165.00 B 189.00 N 213.00 M 237.00 Q",
           "240.15: 69.00 P 93.00 O 117.00 I 141.00 U 165.00 Y 189.00 T 213.00 R 237.00 E",
           "264.15: 69.00 A 93.00 S 117.00 D 141.00 F 165.00 G 189.00 H 213.00 J 237.00 K"}}},
        {"the clues under the grid",
         [](PuzzleDocument& d) {
             // The list goes under the grid, so the grid starts at the top (60.15) and the clues
             // follow after its last row at 180.15.
             d.CBPrintWords = true;
             d.ListBelowCheckBox = true;
             d.UseCluesCheckBox = true;
             d.wordList.AddClue(0, QStringLiteral("purrs"));
             d.wordList.AddClue(1, QStringLiteral("barks at the post"));
             d.wordList.AddClue(2, QStringLiteral("tall bird"));
         },
         PrintJob::Puzzle,
         {{"60.15: 69.00 C 93.00 A 117.00 T 141.00 Q 165.00 W 189.00 E 213.00 R 237.00 T",
           "84.15: 69.00 X 93.00 D 117.00 O 141.00 G 165.00 P 189.00 L 213.00 M 237.00 K",
           "108.15: 69.00 B 93.00 N 117.00 V 141.00 H 165.00 J 189.00 E 213.00 M 237.00 U",
           "132.15: 69.00 Z 93.00 X 117.00 C 141.00 V 165.00 B 189.00 N 213.00 M 237.00 Q",
           "156.15: 69.00 P 93.00 O 117.00 I 141.00 U 165.00 Y 189.00 T 213.00 R 237.00 E",
           "180.15: 69.00 A 93.00 S 117.00 D 141.00 F 165.00 G 189.00 H 213.00 J 237.00 K",
           "230.86: 36.00 purrs 166.00 barks 202.87 at 218.73 the 242.22 post 296.00 tall "
           "318.52 bird"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleDocument d = sampleDocument();
        c.setup(d);
        // The returned images are not needed here; the file is read back as positioned words
        // instead.
        print(d, c.job);
        const std::vector<PdfPage> pages = pdfWords(pdf());
        // Both gives two pages and Puzzle one, matching each case's list of expected pages.
        ASSERT_EQ(pages.size(), c.pages.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(textLines(pages[i]).join(u'\n').toStdString(),
                      c.pages[i].join(u'\n').toStdString());
        }
    }
}
