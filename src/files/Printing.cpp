// Printing a document's pages on a printer through a painter.
#include "Printing.h"

#include "document/PuzzleDocument.h"
#include "drawing/DrawGeometry.h"
#include "drawing/PuzzlePicture.h"
#include "puzzle/Puzzle.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPrinter>

namespace {

// Draws the print blocks with a painter that printDocument has already begun and scaled to 72
// units per inch. Messages from drawing the puzzle go into the result's list, in order.
class PainterSurface : public PrintSurface {
public:
    PainterSurface(QPainter& g, QPrinter& printer, const PuzzleDocument& doc, UserMessages& said)
        : g_(g), printer_(printer), doc_(doc), said_(said) {}

    void setTextFont(const QString& family, int size, const QColor& colour) override {
        g_.setFont(letterFont(family, size));
        g_.setPen(colour);
    }

    int textHeight() const override { return g_.fontMetrics().height(); }

    int textDescent() const override { return g_.fontMetrics().descent(); }

    double textWidth(const QString& text) const override {
        // Measured in fractional units against the printer device, while the heights use the
        // whole-unit metrics of the painter.
        return QFontMetricsF(g_.font(), g_.device()).horizontalAdvance(text);
    }

    int wrappedHeight(const QString& text, int width) const override {
        return g_.fontMetrics().boundingRect(0, 0, width, 0, Qt::TextWordWrap, text).height();
    }

    void drawText(int x, int y, const QString& line) override { g_.drawText(x, y, line); }

    void drawFrame(const QRectF& frame, double radius) override {
        // Its own pen: the painter's is the text colour.
        g_.save();
        g_.setRenderHint(QPainter::Antialiasing, true);
        g_.setPen(QPen(Qt::black, 1));
        g_.setBrush(Qt::NoBrush);
        g_.drawRoundedRect(frame, radius, radius);
        g_.restore();
    }

    void drawGrid(const GridPlacement& at, bool solution) override {
        PuzzleContent what;
        what.maskValid = doc_.maskValid;
        what.maskBD = doc_.maskBD;
        what.picScale = doc_.picScale;
        what.solutionBoxes = solution;
        // Translating to the grid's top before scaling lets the puzzle draw from its own origin at
        // full cell size and shrink by at.scale. Save and restore keep this transform from
        // reaching later blocks.
        g_.save();
        g_.translate(0, at.top);
        g_.scale(at.scale, at.scale);
        paintPuzzle(g_, *doc_.z, PuzzleLayout{at.cellSize, 0, doc_.theTextColour}, what, said_);
        g_.restore();
    }

    void newPage() override { printer_.newPage(); }

private:
    QPainter& g_;
    QPrinter& printer_;
    const PuzzleDocument& doc_;
    UserMessages& said_;
};

} // namespace

PrintResult printDocument(QPrinter& printer, const PuzzleDocument& doc, int tSize,
                          const QString& title, PrintJob job) {
    PrintResult result;
    QPainter g;
    if (!g.begin(&printer)) {
        return result;
    }
    // Logical dots per inch over 72 turns each page unit into a point: at 600 dpi the scale is
    // 600/72, about 8.33.
    g.scale(printer.logicalDpiX() / 72.0, printer.logicalDpiY() / 72.0);
    g.setPen(doc.theTextColour);
    PainterSurface page(g, printer, doc, result.messages);
    printPages(page, pageArea(printer), doc, tSize, title, job);
    // end() reports whether the job was finished. When begin fails, the result stays unprinted
    // with no messages.
    result.printed = g.end();
    return result;
}
