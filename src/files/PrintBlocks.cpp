// The print blocks and the order they fill a page in.
#include "PrintBlocks.h"

#include "document/PuzzleDocument.h"
#include "drawing/DrawGeometry.h"
#include "framework/Errors.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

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
    // An entry wider than the page gets a column as wide as the page and wraps in it.
    w.c = std::min(w.c, printableWidth);
    if (w.c > 0) {
        w.n = printableWidth / w.c;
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

namespace {

// How much of text, from its start, fits in room: at least one character, never half of a
// surrogate pair.
qsizetype fittingPrefix(const PrintSurface& g, const QString& text, double room) {
    qsizetype fits = 1;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype mid = fits + (tooLong - fits) / 2;
        if (g.textWidth(text.left(mid)) <= room) {
            fits = mid;
        } else {
            tooLong = mid;
        }
    }
    if (fits < text.size() && text[fits].isLowSurrogate()) {
        fits += fits > 1 ? -1 : 1;
    }
    return fits;
}

// text as the lines it takes in a column room wide: broken at spaces, and a word wider than
// the column where the column ends.
QStringList wrapEntry(const PrintSurface& g, const QString& text, double room) {
    if (g.textWidth(text) <= room) {
        return {text};
    }
    QStringList lines;
    QString line;
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (g.textWidth(joined) <= room) {
            line = joined;
            continue;
        }
        if (!line.isEmpty()) {
            lines << line;
        }
        // A word wider than the column breaks where the column ends.
        while (word.size() > 1 && g.textWidth(word) > room) {
            const qsizetype n = fittingPrefix(g, word, room);
            lines << word.left(n);
            word.remove(0, n);
        }
        line = word;
    }
    if (!line.isEmpty() || lines.isEmpty()) {
        lines << line;
    }
    return lines;
}

// The display list cut into pages: entries in columns, each entry wrapped to its column,
// rows as high as their tallest entry.
class ListLayout {
public:
    ListLayout(PrintSurface& g, const PageArea& ps, std::vector<QStringList> entries,
               const WordColumns& columns, int h, int descent)
        : g_(g), entries_(std::move(entries)), h_(h),
          // The last line's letters reach below its line.
          foot_(ps.printableHeight - std::max(0, descent)),
          // With no column at all every entry stands in the one row.
          n_(columns.n > 0 ? columns.n : static_cast<int>(entries_.size())), s_(columns.s) {}

    // Draws the entries from offset y, going on to new pages as they fill, and answers the
    // offset under the last row.
    int draw(int y) {
        const int count = static_cast<int>(entries_.size());
        int first = 0; // the first entry not drawn yet
        while (first < count) {
            const int wanted = rowsFor(count - first);
            // Every row takes one line at least.
            int rows = std::min(wanted, std::max(0, (foot_ - y) / h_));
            while (rows > 0 && y + height(first, rows) > foot_) {
                --rows;
            }
            if (rows == 0 && y > 0) {
                // A continued list starts at the top margin of the next page.
                g_.newPage();
                y = 0;
                continue;
            }
            if (rows == 0) {
                y = drawTallRow(first, y);
                first += n_;
                continue;
            }
            y = drawRows(first, rows, y);
            first += rows * n_;
            if (first < count) {
                g_.newPage();
                y = 0;
            }
        }
        return y;
    }

private:
    int rowsFor(int entries) const { return (entries + n_ - 1) / n_; }

    // The entry in column k, row j of the block of rows starting at entry first; null when
    // the last column ends above row j.
    const QStringList* at(int first, int rows, int k, int j) const {
        const std::int64_t i = first + std::int64_t{k} * rows + j;
        return i < static_cast<std::int64_t>(entries_.size())
                   ? &entries_[static_cast<std::size_t>(i)]
                   : nullptr;
    }

    int rowLines(int first, int rows, int j) const {
        int lines = 1;
        for (int k = 0; k < n_; ++k) {
            if (const QStringList* e = at(first, rows, k, j)) {
                lines = std::max(lines, static_cast<int>(e->size()));
            }
        }
        return lines;
    }

    int height(int first, int rows) const {
        std::int64_t lines = 0;
        for (int j = 0; j < rows; ++j) {
            lines += rowLines(first, rows, j);
        }
        return truncToInt(std::min<std::int64_t>(lines * h_, std::numeric_limits<int>::max()));
    }

    // Columns fill from top to bottom, then from left to right, drawn in the list's order.
    int drawRows(int first, int rows, int y) {
        std::vector<int> tops;
        tops.reserve(static_cast<std::size_t>(rows));
        for (int j = 0; j < rows; ++j) {
            tops.push_back(y);
            y += rowLines(first, rows, j) * h_;
        }
        for (int k = 0; k < n_; ++k) {
            for (int j = 0; j < rows; ++j) {
                if (const QStringList* e = at(first, rows, k, j)) {
                    drawLines(*e, 0, e->size(), k * s_, tops[static_cast<std::size_t>(j)]);
                }
            }
        }
        return y;
    }

    // A row taller than a whole page: its lines run on over the pages.
    int drawTallRow(int first, int y) {
        const int lines = rowLines(first, 1, 0);
        for (int line = 0; line < lines; ++line) {
            if (y > 0 && y + h_ > foot_) {
                g_.newPage();
                y = 0;
            }
            for (int k = 0; k < n_; ++k) {
                if (const QStringList* e = at(first, 1, k, 0)) {
                    drawLines(*e, line, line + 1, k * s_, y);
                }
            }
            y += h_;
        }
        return y;
    }

    // Lines from to before until of an entry, the first of them on the line under y.
    void drawLines(const QStringList& e, qsizetype from, qsizetype until, int x, int y) {
        for (qsizetype i = from; i < std::min(until, e.size()); ++i) {
            // An entry without a clue keeps its place, blank.
            if (!e[i].isEmpty()) {
                g_.drawText(x, y + h_ * static_cast<int>(1 + i - from), e[i]);
            }
        }
    }

    PrintSurface& g_;
    std::vector<QStringList> entries_;
    int h_;
    int foot_; // the lowest a line may end
    int n_;
    int s_;
};

} // namespace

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

    // An entry that would reach into the next column, or past the margin, wraps in its own,
    // a space short of its end.
    const int column = columns.n > 0 ? columns.s : ps.printableWidth;
    const double room = std::max(1.0, column - g.textWidth(QStringLiteral(" ")));
    std::vector<QStringList> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        entries.push_back(wrapEntry(g, clues ? list.GetClue(i) : list.GetWord(i), room));
    }
    // A font without height still moves down a unit a line, so the pages fill up.
    const int bottom =
        ListLayout(g, ps, std::move(entries), columns, std::max(1, h), g.textDescent()).draw(y);
    return bottom + h * doc.eSpaceUnderList;
}

GridPlacement placeGrid(const PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc,
                        int tSize, int y) {
    if (!doc.z) {
        throw framework::NilObjectException(QStringLiteral("no puzzle to print"));
    }
    GridPlacement at;
    at.top = y;
    at.columns = doc.z->getWidth();
    at.rows = doc.z->getHeight();
    at.cellSize = tSize;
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

int printGrid(PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc, int tSize, int y,
              bool solution) {
    g.setTextFont(doc.theFont, doc.theFontSize, doc.theTextColour);
    GridPlacement at = placeGrid(g, ps, doc, tSize, y);
    if (y > 0) {
        // Rather than shrink to less than half the size it has alone on a page, the grid
        // takes a page of its own.
        const GridPlacement alone = placeGrid(g, ps, doc, tSize, 0);
        if (at.scale < alone.scale / 2) {
            g.newPage();
            at = alone;
        }
    }
    if (doc.drawBorder) {
        g.drawFrame(at.frame(), at.frameRadius());
    }
    g.drawGrid(at, solution);
    return at.bottom();
}

void puzzlePage(PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc, int tSize,
                const QString& title) {
    int y = doc.CBPrintHeader ? printTitle(g, ps, doc, title) : 0;
    if (doc.useInstructionsCheckBox) {
        y = printInstructions(g, ps, doc, y);
    }
    const bool list = doc.CBPrintWords;
    if (list && !doc.ListBelowCheckBox) {
        y = printwordlist(g, ps, doc, y);
    }
    y = printGrid(g, ps, doc, tSize, y, false);
    if (list && doc.ListBelowCheckBox) {
        printwordlist(g, ps, doc, y);
    }
}

void solutionPage(PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc, int tSize,
                  const QString& title, bool withTitle) {
    const int y = withTitle ? printTitle(g, ps, doc, title) : 0;
    printGrid(g, ps, doc, tSize, y, true);
}

} // namespace

void printPages(PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc, int tSize,
                const QString& title, PrintJob job) {
    switch (job) {
    case PrintJob::Puzzle:
        puzzlePage(g, ps, doc, tSize, title);
        break;
    case PrintJob::Solution:
        solutionPage(g, ps, doc, tSize, title, doc.CBPrintHeader);
        break;
    case PrintJob::Both:
        puzzlePage(g, ps, doc, tSize, title);
        g.newPage();
        solutionPage(g, ps, doc, tSize, title, true);
        break;
    }
}
