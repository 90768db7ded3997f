// Jobs too long for one page, printed to PDF and read back word by word: every entry of the list
// once, the grid whole, nothing outside the printable area.

#include "document/PuzzleDocument.h"
#include "drawing/DrawingTestSupport.h"
#include "files/PdfPages.h"
#include "files/Printing.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

using testsupport::PdfPage;
using testsupport::pdfWords;
using testsupport::textLines;

namespace {

constexpr double kMargin = 36;
const QString kTitle = QStringLiteral("Kestrane Test");
const QString kInstructions = QStringLiteral("Circle every word.");

// A4 with half-inch margins, in page units from the sheet's corner.
const QRectF kPrintable(kMargin, kMargin, 595.276 - 2 * kMargin, 841.89 - 2 * kMargin);

// A short lower-case code for n, distinct for every n.
QString code(int n) {
    QString s;
    do {
        s += QChar(u'a' + n % 26);
        n /= 26;
    } while (n > 0);
    return s;
}

struct Job {
    int width;
    int height;
    int words;
    bool longWord; // the first word is 45 letters long
    int longClue;  // > 0: clues are printed, the first of this many characters
    bool listBelow;
    int puzzlePages;     // pages of Print Puzzle
    int solutionPages;   // pages of Print Solution
    double puzzleCell;   // the grid's printed cell on the puzzle's pages, in page units
    double solutionCell; // and on the solution's
};

// The document's own defaults (letters 12 with spacing 12, list and instructions 10, title
// 24, no lines under the list) in DejaVu Sans, with title, instructions, list and border on.
PuzzleDocument documentFor(const Job& job, QStringList& gridRows, QStringList& listed) {
    PuzzleDocument d;
    const QString font = QStringLiteral("DejaVu Sans");
    d.theFont = d.theTitleFont = d.theWordFont = d.theInstructionFont = font;
    d.theFontSize = 12;
    d.theFontSpacing = 12;
    d.theTitleFontSize = 24;
    d.theWordFontSize = 10;
    d.theInstructionFontSize = 10;
    d.eSpaceUnderList = 0;
    d.CBPrintHeader = true;
    d.useInstructionsCheckBox = true;
    d.theInstructions = kInstructions;
    d.CBPrintWords = true;
    d.ListBelowCheckBox = job.listBelow;
    d.UseCluesCheckBox = job.longClue > 0;
    d.drawBorder = true;

    std::uint32_t seed = 12345;
    gridRows.clear();
    for (int r = 0; r < job.height; ++r) {
        QString row;
        for (int c = 0; c < job.width; ++c) {
            seed = seed * 1103515245u + 12345u;
            row += QChar(u'A' + (seed >> 16) % 26);
        }
        gridRows << row;
    }
    d.z = testsupport::FindingPuzzle::make(gridRows);

    listed.clear();
    for (int i = 0; i < job.words; ++i) {
        QString word = QStringLiteral("zq") + code(i) + QString(i % 9, u'o');
        if (i == 0 && job.longWord) {
            word = QStringLiteral("zl") + QString(43, u'x');
        }
        QString clue;
        if (job.longClue > 0) {
            clue = QStringLiteral("ca%1 cb%1").arg(code(i));
            if (i == 0) {
                // Words of six, one space apart, cut to the length asked.
                clue.clear();
                for (int k = 0; clue.size() < job.longClue; ++k) {
                    clue += QStringLiteral("lc") + code(k + 26 * 26).left(3) + u'x' + u' ';
                }
                clue = clue.left(job.longClue).trimmed();
            }
            listed << clue.split(u' ');
        } else {
            listed << word;
        }
        d.wordList.Add(word, clue);
    }
    d.wordList.CleanAlpha();
    return d;
}

class PrintLongJobsTest : public ::testing::Test {
protected:
    std::vector<PdfPage> print(const PuzzleDocument& d, PrintJob job) {
        const QString pdf = dir_.filePath(QStringLiteral("out.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(kMargin, kMargin, kMargin, kMargin),
                                          QPageLayout::Point));
        // A puzzle not drawn: the cell size comes from the letter font on the page.
        EXPECT_TRUE(printDocument(printer, d, 0, kTitle, job).printed);
        return pdfWords(pdf);
    }

    QTemporaryDir dir_;
};

bool isGridText(const QString& text) {
    static const QRegularExpression upper(QStringLiteral("^[A-Z]+$"));
    return upper.match(text).hasMatch();
}

// The grid's rows as printed: its letters line by line, left to right; the cell from the
// distance between the first and the last row.
struct PrintedGrid {
    QStringList rows;
    double cell = 0;
};

PrintedGrid gridOn(const PdfPage& page) {
    std::map<std::int64_t, std::map<double, QString>> lines; // by top, then left
    for (const testsupport::PdfWord& w : page.words) {
        if (isGridText(w.text)) {
            lines[std::llround(w.box.top() * 10)][w.box.left()] += w.text;
        }
    }
    PrintedGrid grid;
    for (const auto& [top, words] : lines) {
        grid.rows << QString();
        for (const auto& [left, text] : words) {
            grid.rows.back() += text;
        }
    }
    if (lines.size() > 1) {
        grid.cell = (lines.rbegin()->first - lines.begin()->first) / 10.0 /
                    static_cast<double>(lines.size() - 1);
    }
    return grid;
}

// Checks the pages of one command: each text inside the printable area, the grid whole on
// one page (puzzle and solution each), every listed text once on the puzzle's pages and
// nowhere on the solution's. Answers the cell of each grid printed.
std::vector<double> checkPages(const std::vector<PdfPage>& pages, const QStringList& gridRows,
                               const QStringList& listed, int puzzlePages) {
    std::vector<double> cells;
    const QRectF inside = kPrintable.adjusted(-1, -1, 1, 1);
    std::map<QString, int> puzzleTexts;
    int grids = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const bool puzzle = static_cast<int>(p) < puzzlePages;
        const PdfPage& page = pages[p];
        for (const testsupport::PdfWord& w : page.words) {
            EXPECT_TRUE(inside.contains(w.box))
                << w.text.toStdString() << " at " << w.box.left() << "," << w.box.top() << " "
                << w.box.width() << "x" << w.box.height();
            if (isGridText(w.text)) {
                continue;
            }
            if (puzzle) {
                ++puzzleTexts[w.text];
            } else {
                EXPECT_TRUE(w.text == QStringLiteral("Kestrane") ||
                            w.text == QStringLiteral("Test"))
                    << w.text.toStdString() << " on the solution's page";
            }
        }
        const PrintedGrid grid = gridOn(page);
        if (!grid.rows.isEmpty()) {
            ++grids;
            EXPECT_EQ(grid.rows.join(u'\n').toStdString(), gridRows.join(u'\n').toStdString());
            cells.push_back(grid.cell);
        }
    }
    EXPECT_EQ(grids, (puzzlePages > 0 ? 1 : 0) + (static_cast<int>(pages.size()) > puzzlePages));
    if (puzzlePages == 0) {
        return cells;
    }
    // The title and the instructions are printed once, on the first page.
    std::map<QString, int> expected;
    for (const QString& text : listed + kTitle.split(u' ') + kInstructions.split(u' ')) {
        ++expected[text];
    }
    for (const auto& [text, n] : expected) {
        EXPECT_EQ(puzzleTexts[text], n) << text.toStdString();
    }
    for (const auto& [text, n] : puzzleTexts) {
        EXPECT_TRUE(expected.count(text) > 0) << "unexpected " << text.toStdString();
    }
    QStringList first;
    for (const testsupport::PdfWord& w : pages[0].words) {
        first << w.text;
    }
    EXPECT_TRUE(first.join(u' ').startsWith(kTitle + u' ' + kInstructions))
        << first.join(u' ').toStdString();
    return cells;
}

} // namespace

TEST_F(PrintLongJobsTest, EveryEntryAndTheWholeGridArePrintedInsideThePage) {
    struct Case {
        const char* name;
        Job job;
    };
    const std::vector<Case> cases = {
        {"150 words, one of 45 letters, 50 x 50",
         {50, 50, 150, true, 0, false, 3, 1, 10.06, 10.06}},
        {"100 x 100, 200 words below", {100, 100, 200, false, 0, true, 2, 1, 5.13, 5.13}},
        {"40 x 40, 60 clues, one of 63 characters",
         {40, 40, 60, false, 63, false, 2, 1, 12.45, 12.45}},
        {"100 x 100, 200 words above", {100, 100, 200, false, 0, false, 2, 1, 5.13, 5.13}},
        {"a clue wider than the page wraps inside it",
         {12, 10, 20, false, 400, false, 1, 1, 14, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList gridRows;
        QStringList listed;
        const PuzzleDocument d = documentFor(c.job, gridRows, listed);
        const std::vector<PdfPage> puzzle = print(d, PrintJob::Puzzle);
        const std::vector<PdfPage> solution = print(d, PrintJob::Solution);
        const std::vector<PdfPage> both = print(d, PrintJob::Both);
        std::vector<double> cells;
        {
            SCOPED_TRACE("Print Puzzle");
            cells = checkPages(puzzle, gridRows, listed, static_cast<int>(puzzle.size()));
        }
        {
            SCOPED_TRACE("Print Solution");
            const std::vector<double> more = checkPages(solution, gridRows, listed, 0);
            cells.insert(cells.end(), more.begin(), more.end());
        }
        {
            SCOPED_TRACE("Print Both");
            const std::vector<double> same =
                checkPages(both, gridRows, listed, static_cast<int>(puzzle.size()));
            EXPECT_EQ(same, cells);
        }
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_NEAR(cells[0], c.job.puzzleCell, 0.01);
        EXPECT_NEAR(cells[1], c.job.solutionCell, 0.01);
        EXPECT_EQ(static_cast<int>(puzzle.size()), c.job.puzzlePages);
        EXPECT_EQ(static_cast<int>(solution.size()), c.job.solutionPages);
        // Both is the puzzle's pages, then the solution's, each as printed alone.
        ASSERT_EQ(both.size(), puzzle.size() + solution.size());
        for (std::size_t p = 0; p < both.size(); ++p) {
            const PdfPage& alone = p < puzzle.size() ? puzzle[p] : solution[p - puzzle.size()];
            EXPECT_EQ(textLines(both[p]), textLines(alone)) << "page " << p + 1;
        }
    }
}
