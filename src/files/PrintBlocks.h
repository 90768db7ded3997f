#pragma once

#include "files/PageSetup.h"

#include <QColor>
#include <QRectF>
#include <QString>

class PuzzleDocument;

// Where a puzzle's grid goes on a page: drawn from top with the cell size, shrunk by scale
// when it would not fit the page otherwise.
struct GridPlacement {
    int top = 0;
    int cellSize = 0;
    double scale = 1.0;
    int columns = 0;
    int rows = 0;

    // Where the next block begins: under the grid and its one-cell margin.
    int bottom() const;
    // The border frame: half a cell outside the letter block, corners one cell across.
    QRectF frame() const;
    double frameRadius() const;
};

// A page the print blocks draw on, measuring text as they go. The printer's implementation
// draws with a painter scaled to 72 units per inch; tests put fixed metrics behind it.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    // The font of the text measured and drawn next (the family at a pixel size) and its colour.
    virtual void setTextFont(const QString& family, int size, const QColor& colour) = 0;
    // The line height of that font, and how far its letters reach below their baseline.
    virtual int textHeight() const = 0;
    virtual int textDescent() const = 0;
    virtual double textWidth(const QString& text) const = 0;
    // The height of text wrapped at width; its own line ends break lines too.
    virtual int wrappedHeight(const QString& text, int width) const = 0;
    // One line, its left end at x and its baseline at y.
    virtual void drawText(int x, int y, const QString& line) = 0;
    // A rounded rectangle in black, not filled.
    virtual void drawFrame(const QRectF& frame, double radius) = 0;
    // The current puzzle's letters (and backdrop), in the current font; its solution boxes too
    // when asked.
    virtual void drawGrid(const GridPlacement& at, bool solution) = 0;
    // What follows goes on a new page of the same job.
    virtual void newPage() = 0;
};

// ---- The print blocks. Each sets its own font and colour, draws from a vertical offset and
// answers the offset at which the next block begins.

// The title, centred on the first line of the page (it is always a page's first block).
int printTitle(PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc, const QString& text);
// The instructions from y, unwrapped; the room they take is measured wrapped at the full
// page width.
int printInstructions(PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc, int y);
// The display list (words, or clues with "Print Clues") in columns from y, with the document's
// empty lines under it. An entry too wide for its column wraps in it. What does not fit above
// the page's foot goes on in the same columns on the next page, from its top; the answer is
// then an offset on the last page the list took.
int printwordlist(PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc, int y);

// The word list's columns for count entries whose measured entry has L characters and is t
// wide: column width c, columns n, rows r and column step s. A column never gets wider than
// the printable width, so the entries then stand in one column, one under the other.
struct WordColumns {
    int c = 0;
    int n = 0;
    int r = 0;
    int s = 0;
};
WordColumns wordColumns(int L, int t, int count, int printableWidth);

// ---- Pages

enum class PrintJob {
    Puzzle,   // title, instructions, word list and grid
    Solution, // title and grid with every placed word boxed
    Both,     // the puzzle page, then the solution page, whose title is always printed
};

// Where the grid of doc's puzzle goes when drawn from y: at cell size tSize, or shrunk (keeping its
// aspect) to the width of the page and the height left under y. A cell size below one is
// measured from the letter font on the page.
GridPlacement placeGrid(const PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc,
                        int tSize, int y);

// The pages of a job for doc, which holds a puzzle, its grid at cell size tSize (see placeGrid).
// title is the text of the title block.
// A page's blocks go on to the next page when they do not fit: the word list where it reaches
// the page's foot, and the grid when the room left would shrink it to less than half the size
// it has alone on a page. The solution's pages follow the puzzle's.
void printPages(PrintSurface& g, const PageArea& ps, const PuzzleDocument& doc, int tSize,
                const QString& title, PrintJob job);
