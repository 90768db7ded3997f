#pragma once

#include "editors/MaskEdit.h"

#include <QColor>
#include <QImage>
#include <QPainter>

// A mask editor's start for a document titled "Puzzle A" with no mask and no picture.
inline MaskSetup setupOf(int width, int height, int spacing) {
    MaskSetup s;
    s.title = QStringLiteral("Puzzle A");
    s.width = width;
    s.height = height;
    s.spacing = spacing;
    return s;
}

// A picture of one colour.
inline QImage filled(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// One pixel of the backdrop layer and of what the canvas shows, in picture coordinates.
inline QRgb layerAt(const MaskEdit& e, int x, int y) {
    return e.layer(QRect(x, y, 1, 1)).pixel(0, 0);
}
inline QRgb layerAt(const MaskEdit& e, QPoint at) {
    return layerAt(e, at.x(), at.y());
}
inline QRgb shownAt(const MaskEdit& e, int x, int y) {
    return e.picture(QRect(x, y, 1, 1)).pixel(0, 0);
}

// The grid picture drawn whole, with a painter, the way it is laid out: white, the frame on the
// outermost pixels, a line on every multiple of the cell size, then the inside of each cell
// that is on, in its colour as it lands on white.
inline QImage referenceGrid(const osGrid& g) {
    const int s = g.cellSize();
    const int W = g.getWidth() * s;
    const int H = g.getHeight() * s;
    QImage p(W, H, QImage::Format_RGB32);
    QPainter painter(&p);
    painter.fillRect(0, 0, W, H, Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(0, 0, W - 1, H - 1);
    for (int x = s; x <= W; x += s) {
        painter.drawLine(x, 0, x, H);
    }
    for (int y = s; y <= H; y += s) {
        painter.drawLine(0, y, W, y);
    }
    for (int r = 1; r <= g.getHeight(); ++r) {
        for (int c = 1; c <= g.getWidth(); ++c) {
            if (g.getgridSelected(c, r) == 1) {
                painter.fillRect((c - 1) * s + 1, (r - 1) * s + 1, s - 1, s - 1, g.ColourOn);
            }
        }
    }
    return p;
}

// The grid picture laid over a backdrop layer of its size: white lets the layer show through.
inline QImage referencePicture(const osGrid& g, const QImage& layer) {
    const QImage grid = referenceGrid(g);
    QImage out = layer.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            if (grid.pixel(x, y) != qRgb(255, 255, 255)) {
                out.setPixel(x, y, grid.pixel(x, y));
            }
        }
    }
    return out;
}

// A picture of random colours, the same for the same seed.
inline QImage noise(int width, int height, quint32 seed) {
    QImage picture(width, height, QImage::Format_RGB32);
    quint32 state = seed;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = 0xff000000u | (state >> 8);
        }
    }
    return picture;
}
