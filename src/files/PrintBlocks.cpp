// The print blocks and the order they fill a page in.
#include "PrintBlocks.h"

#include "document/PuzzleDocument.h"
#include "framework/Errors.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleDrawing.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdint>

int GridPlacement::bottom() const {
    return truncToInt(top + scale * (rows + 2.0) * cellSize);
}

QRectF GridPlacement::frame() const {
    const double t = scale * cellSize;
    return {t / 2.0, top + t / 2.0, (columns + 1.0) * t, (rows + 1.0) * t};
}

double GridPlacement::frameRadius() const {
    return scale * cellSize / 2.0;
}

int printTitle(PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc,
               const QString& text) {
    g.setTextFont(doc.theTitleFont, doc.theTitleFontSize, doc.theTextColour);
    const int w = truncToInt(g.textWidth(text));
    const int h = g.textHeight();
    const int x = truncToInt((static_cast<std::int64_t>(ps.printableWidth) - w) / 2);
    g.drawText(x, h, text);
    return 3 * h;
}

int printInstructions(PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc, int y) {
    g.setTextFont(doc.theInstructionFont, doc.theInstructionFontSize, doc.theTextColour);
    const int h = g.textHeight();
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = doc.theInstructions.split(lineEnd);
    int baseline = y + h;
    for (const QString& line : lines) {
        if (!line.isEmpty()) {
            g.drawText(0, baseline, line);
        }
        baseline += h;
    }
    return y + h + g.wrappedHeight(lines.join(u'\n'), ps.fullWidth);
}

WordColumns wordColumns(int L, int t, int count, int printableWidth) {
    WordColumns w;
    if (L > 0) {
        w.c = truncToInt(((std::int64_t{L} + 4) * t) / L);
    }
    if (w.c > 0) {
        w.n = printableWidth / w.c;
    }
    if (w.n == 0 && L > 0) {
        // Not even one column fits: one under the other, each as wide as it is.
        return {w.c, 1, count, printableWidth};
    }
    if (w.n > 0) {
        w.r = count / w.n;
        w.s = truncToInt(static_cast<double>(printableWidth) / w.n);
    }
    if (static_cast<std::int64_t>(w.n) * w.r < count) {
        ++w.r;
    }
    return w;
}

int printwordlist(PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc, int y) {
    g.setTextFont(doc.theWordFont, doc.theWordFontSize, doc.theTextColour);
    const SortedList& list = doc.wordList;
    const int count = list.GetNumber();
    const int h = g.textHeight();
    if (count == 0) {
        return y + h * doc.eSpaceUnderList;
    }
    const bool clues = doc.UseCluesCheckBox;
    // The entry with the most characters, which need not be the widest on paper.
    int L = 0;
    int t = 0;
    if (clues) {
        t = truncToInt(g.textWidth(list.GetClue(0)));
        for (int i = 0; i < count; ++i) {
            const QString clue = list.GetClue(i);
            if (framework::Len(clue) > L) {
                L = framework::Len(clue);
                t = truncToInt(g.textWidth(clue));
            }
        }
    } else {
        const QString longest = list.GetWordL(0);
        L = framework::Len(longest);
        t = truncToInt(g.textWidth(longest));
    }
    const WordColumns columns = wordColumns(L, t, count, ps.printableWidth);

    const int last = y + columns.r * h;
    int x = 0;
    int baseline = y + h;
    for (int i = 0; i < count; ++i) {
        // An entry without a clue keeps its place, blank.
        const QString entry = clues ? list.GetClue(i) : list.GetWord(i);
        if (!entry.isEmpty()) {
            g.drawText(x, baseline, entry);
        }
        baseline += h;
        if (baseline > last) {
            baseline = y + h;
            x += columns.s;
        }
    }
    return y + h * (columns.r + doc.eSpaceUnderList);
}

GridPlacement placeGrid(const PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc,
                        int y) {
    if (!doc.z) {
        throw framework::NilObjectException(QStringLiteral("no puzzle to print"));
    }
    GridPlacement at;
    at.top = y;
    at.columns = doc.z->getWidth();
    at.rows = doc.z->getHeight();
    // The window's cell size, so the page shows the puzzle as the window does.
    at.cellSize = doc.z->getTSize();
    if (at.cellSize < 1) {
        at.cellSize = cellSize(g.textHeight(), doc.theFontSpacing, doc.theFontSize);
    }
    const double width = (at.columns + 2.0) * at.cellSize;
    const double height = (at.rows + 2.0) * at.cellSize;
    if (width > 0 && height > 0) {
        const double left = std::max(0, ps.printableHeight - y);
        at.scale = std::min({1.0, ps.printableWidth / width, left / height});
    }
    return at;
}

namespace {

int printGrid(PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc, int y,
              bool solution) {
    g.setTextFont(doc.theFont, doc.theFontSize, doc.theTextColour);
    const GridPlacement at = placeGrid(g, ps, doc, y);
    if (doc.drawBorder) {
        g.drawFrame(at.frame(), at.frameRadius());
    }
    g.drawGrid(at, solution);
    return at.bottom();
}

void puzzlePage(PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc,
                const QString& title) {
    int y = doc.CBPrintHeader ? printTitle(g, ps, doc, title) : 0;
    if (doc.useInstructionsCheckBox) {
        y = printInstructions(g, ps, doc, y);
    }
    const bool list = doc.CBPrintWords;
    if (list && !doc.ListBelowCheckBox) {
        y = printwordlist(g, ps, doc, y);
    }
    y = printGrid(g, ps, doc, y, false);
    if (list && doc.ListBelowCheckBox) {
        printwordlist(g, ps, doc, y);
    }
}

void solutionPage(PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc,
                  const QString& title, bool withTitle) {
    const int y = withTitle ? printTitle(g, ps, doc, title) : 0;
    printGrid(g, ps, doc, y, true);
}

} // namespace

void printPages(PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc,
                const QString& title, PrintJob job) {
    switch (job) {
    case PrintJob::Puzzle:
        puzzlePage(g, ps, doc, title);
        break;
    case PrintJob::Solution:
        solutionPage(g, ps, doc, title, doc.CBPrintHeader);
        break;
    case PrintJob::Both:
        puzzlePage(g, ps, doc, title);
        g.newPage();
        solutionPage(g, ps, doc, title, true);
        break;
    }
}
