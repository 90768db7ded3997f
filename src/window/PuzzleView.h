#pragma once

#include "puzzle/PuzzleDrawing.h"

#include <QImage>

#include <utility>

// What the document window's canvas shows: the picture of the current puzzle, its cell size,
// the scroll ranges its drawing gave, and how far the canvas is scrolled.
class PuzzleView {
public:
    // The rendered puzzle; null until the window opens.
    const QImage& p() const { return p_; }
    // The same picture, for marking a word in it.
    QImage& p() { return p_; }
    // The cell size the picture was drawn with; 0 before the first drawing.
    int GSIZE() const { return GSIZE_; }
    // How far the picture reaches past the canvas, as the drawing gave it (may be negative).
    int hsbMax() const { return hsbMax_; }
    int vsbMax() const { return vsbMax_; }
    // The picture point shown at the canvas's top-left corner.
    int ScrollX() const { return ScrollX_; }
    int ScrollY() const { return ScrollY_; }

    // A drawing's picture, cell size and scroll ranges.
    void show(DrawResult drawn) {
        p_ = std::move(drawn.p);
        GSIZE_ = drawn.GSIZE;
        hsbMax_ = drawn.hsbMax;
        vsbMax_ = drawn.vsbMax;
    }
    // A picture of no drawing (the new window's blank); cell size and ranges stay.
    void setPicture(QImage picture) { p_ = std::move(picture); }
    void setScrollX(int x) { ScrollX_ = x; }
    void setScrollY(int y) { ScrollY_ = y; }

private:
    QImage p_;
    int GSIZE_ = 0;
    int hsbMax_ = 0;
    int vsbMax_ = 0;
    int ScrollX_ = 0;
    int ScrollY_ = 0;
};
