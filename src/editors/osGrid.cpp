#include "osGrid.h"

#include "framework/Errors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

// The raster painter works in 16.16 fixed point: a side beyond this it cannot address.
constexpr qint64 kMaxSide = 32767;
// What one picture of the editor may take: a grid this large is refused as low memory
// rather than allowed to exhaust it.
constexpr qint64 kMaxBytes = qint64{256} * 1024 * 1024;

} // namespace

bool pictureSizeAllowed(qint64 width, qint64 height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           width * height * 4 <= kMaxBytes;
}

QImage makePicture(qint64 width, qint64 height, QImage::Format format) {
    const auto fail = [] {
        return framework::NilObjectException(QStringLiteral("Nil object: no picture"));
    };
    if (!pictureSizeAllowed(width, height)) {
        throw fail();
    }
    QImage picture(static_cast<int>(width), static_cast<int>(height), format);
    if (picture.isNull()) {
        throw fail();
    }
    return picture;
}

osGrid::osGrid(int width, int height, int gsize)
    : ColourOn(QGuiApplication::palette().color(QPalette::Highlight)), gWidth(width),
      gHeight(height), GSIZE(gsize) {
    // The picture first: it refuses every size below 1 before the values are sized by it.
    p = makePicture(qint64{width} * gsize, qint64{height} * gsize, QImage::Format_RGB32);
    GridSelected.assign(
        static_cast<std::size_t>(gWidth + 1) * static_cast<std::size_t>(gHeight + 1), 0);
    refresh();
}

std::size_t osGrid::indexOf(int x, int y) const {
    if (x < 0 || y < 0 || x > gWidth || y > gHeight) {
        throw framework::OutOfBoundsException(
            QStringLiteral("Out of bounds: mask cell (%1, %2)").arg(x).arg(y));
    }
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(gHeight + 1) +
           static_cast<std::size_t>(y);
}

int osGrid::getgridSelected(int x, int y) const {
    return GridSelected[indexOf(x, y)];
}

void osGrid::setGrid(int x, int y) {
    GridSelected[indexOf(x, y)] = 1;
}

void osGrid::setCell(int x, int y, bool on) {
    GridSelected[indexOf(x, y)] = on ? 1 : 0;
    QPainter g(&p);
    g.fillRect((x - 1) * GSIZE + 1, (y - 1) * GSIZE + 1, GSIZE - 1, GSIZE - 1,
               on ? ColourOn : ColourOff);
}

void osGrid::gridDraw(QPainter& g) const {
    const int W = gWidth * GSIZE;
    const int H = gHeight * GSIZE;
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(0, 0, W, H, ColourOff);
    g.setPen(QPen(Qt::black, 0));
    g.setBrush(Qt::NoBrush);
    // The outline covers one pixel more than the rectangle: the frame ends on the last pixels.
    g.drawRect(0, 0, W - 1, H - 1);
    for (int x = GSIZE; x <= W; x += GSIZE) {
        g.drawLine(x, 0, x, H);
    }
    for (int y = GSIZE; y <= H; y += GSIZE) {
        g.drawLine(0, y, W, y);
    }
    for (int r = 1; r <= gHeight; ++r) {
        for (int c = 1; c <= gWidth; ++c) {
            if (getgridSelected(c, r) == 1) {
                g.fillRect((c - 1) * GSIZE + 1, (r - 1) * GSIZE + 1, GSIZE - 1, GSIZE - 1,
                           ColourOn);
            }
        }
    }
    g.restore();
}

void osGrid::refresh() {
    QPainter g(&p);
    gridDraw(g);
}

void osGrid::clearGrid() {
    std::fill(GridSelected.begin(), GridSelected.end(), 0);
    refresh();
}

void osGrid::invertGrid() {
    for (std::int32_t& value : GridSelected) {
        value = value == 0 ? 1 : 0;
    }
    refresh();
}
