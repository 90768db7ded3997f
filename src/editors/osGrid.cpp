#include "osGrid.h"

#include "framework/Errors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

// The raster painter works in 16.16 fixed point: a side beyond this it cannot address.
constexpr qint64 kMaxSide = 32767;
// The largest grid picture the editor takes, counted at four bytes a pixel, though it only
// ever draws the part in view: a larger grid is refused as low memory.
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

namespace {

// The colour a fill of that colour leaves on white: what the picture holds where a cell is on.
QRgb inkOnWhite(const QColor& colour) {
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::white);
    QPainter(&dot).fillRect(0, 0, 1, 1, colour);
    return dot.pixel(0, 0);
}

} // namespace

osGrid::osGrid(int width, int height, int gsize)
    : ColourOn(QGuiApplication::palette().color(QPalette::Highlight)), gWidth(width),
      gHeight(height), GSIZE(gsize) {
    // The picture's size first: it refuses every size below 1 before the values are sized by it.
    if (!pictureSizeAllowed(qint64{width} * gsize, qint64{height} * gsize)) {
        throw framework::NilObjectException(QStringLiteral("Nil object: no picture"));
    }
    GridSelected.assign(
        static_cast<std::size_t>(gWidth + 1) * static_cast<std::size_t>(gHeight + 1), 0);
    drawnOn_.assign(static_cast<std::size_t>(gWidth) * static_cast<std::size_t>(gHeight), 0);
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
    // Row and column 0 carry no cell and are never drawn.
    if (x >= 1 && y >= 1) {
        drawnOn_[static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(gWidth) +
                 static_cast<std::size_t>(x - 1)] = on ? 1 : 0;
    }
}

QImage osGrid::picture(const QRect& area) const {
    if (area.isEmpty()) {
        return {};
    }
    QImage part = makePicture(area.width(), area.height(), QImage::Format_RGB32);
    part.fill(Qt::white);
    gridDraw(part, area.topLeft());
    return part;
}

void osGrid::gridDraw(QImage& target, QPoint origin) const {
    const QRect area = QRect(origin, target.size()) & pictureRect();
    if (area.isEmpty()) {
        return;
    }
    const int W = gWidth * GSIZE;
    const int H = gHeight * GSIZE;
    // Fills the pixels (x0..x1, y0..y1) that lie in the area.
    const auto fill = [&](int x0, int y0, int x1, int y1, QRgb ink) {
        x0 = std::max(x0, area.left());
        y0 = std::max(y0, area.top());
        x1 = std::min(x1, area.right());
        y1 = std::min(y1, area.bottom());
        if (x0 > x1) {
            return;
        }
        for (int y = y0; y <= y1; ++y) {
            auto* line = reinterpret_cast<QRgb*>(target.scanLine(y - origin.y()));
            std::fill(line + (x0 - origin.x()), line + (x1 - origin.x()) + 1, ink);
        }
    };
    const QRgb black = qRgb(0, 0, 0);
    // The frame on the outermost pixels, a line on every multiple of the cell size.
    fill(0, 0, 0, H - 1, black);
    fill(W - 1, 0, W - 1, H - 1, black);
    fill(0, 0, W - 1, 0, black);
    fill(0, H - 1, W - 1, H - 1, black);
    for (int x = std::max(1, area.left() / GSIZE) * GSIZE; x <= area.right(); x += GSIZE) {
        fill(x, 0, x, H - 1, black);
    }
    for (int y = std::max(1, area.top() / GSIZE) * GSIZE; y <= area.bottom(); y += GSIZE) {
        fill(0, y, W - 1, y, black);
    }
    // Then the cells drawn on, over the lines: the last column and row cover the frame. A
    // colour that lands as white lets the backdrop show, as white does.
    const QRgb on = inkOnWhite(ColourOn);
    if (GSIZE < 2 || on == qRgb(255, 255, 255)) {
        return;
    }
    const int c0 = std::max(1, area.left() / GSIZE);
    const int c1 = std::min(gWidth, area.right() / GSIZE + 1);
    const int r0 = std::max(1, area.top() / GSIZE);
    const int r1 = std::min(gHeight, area.bottom() / GSIZE + 1);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            if (drawnOn(c, r)) {
                const int x = (c - 1) * GSIZE + 1;
                const int y = (r - 1) * GSIZE + 1;
                fill(x, y, x + GSIZE - 2, y + GSIZE - 2, on);
            }
        }
    }
}

void osGrid::refresh() {
    for (int r = 1; r <= gHeight; ++r) {
        for (int c = 1; c <= gWidth; ++c) {
            drawnOn_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(gWidth) +
                     static_cast<std::size_t>(c - 1)] = GridSelected[indexOf(c, r)] == 1 ? 1 : 0;
        }
    }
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
