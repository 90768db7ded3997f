#pragma once

#include "drawing/BandBoxes.h"
#include "drawing/BoxPainter.h"
#include "drawing/PuzzlePicture.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstddef>
#include <memory>
#include <utility>

class Puzzle;

// What the document window's canvas shows: the picture of the current puzzle, the view it was
// drawn in (cell size, letter font, colours, highlighted word), the scroll ranges its drawing
// gave, and how far the canvas is scrolled. A redrawn picture is drawn a band at a time as its
// parts are shown, and whole when it is asked for whole. What its drawings have for the user
// (the duplicate check's beeps and alerts, failures) it says as it draws.
class PuzzleView {
public:
    // The rendered puzzle, drawn whole; null until the window opens. Drawing its parts still to
    // be drawn changes nothing that can be seen.
    const QImage& p() const;
    // Its size, drawn or not.
    QSize pictureSize() const { return p_.size(); }
    // The picture with (at least) the area drawn, in picture coordinates: for showing that
    // part of it.
    const QImage& drawnPart(const QRect& area);
    // The view the picture was drawn in.
    const ViewState& look() const { return look_; }
    // The cell size the picture was drawn with; 0 before the first drawing.
    int GSIZE() const { return look_.tSize; }
    // How far the picture reaches past the canvas, as the drawing gave it (may be negative).
    int hsbMax() const { return hsbMax_; }
    int vsbMax() const { return vsbMax_; }
    // The picture point shown at the canvas's top-left corner.
    int ScrollX() const { return ScrollX_; }
    int ScrollY() const { return ScrollY_; }

    // Draws z afresh and shows it, in the memory of the picture shown so far when the size
    // stays (a large picture costs more to map than to draw); its parts are drawn as they are
    // asked for, from the puzzle as it is now. The boxes found in z are kept for its next
    // redraw, and found again only when z or how it is drawn has changed. False while a
    // document loads, or without a puzzle: then nothing changes.
    bool redraw(const std::shared_ptr<const Puzzle>& z, const DrawSettings& settings);
    // How many times redraw found a puzzle's boxes, over the view's life.
    std::size_t boxFindings() const { return boxes_.findings(); }
    // Draws z into a new picture and leaves the one shown as it is: for a picture that may yet
    // be refused. The view's kept box shapes serve it. What the drawing has for the user is in
    // the result, not said: the caller says it.
    DrawResult drawApart(const Puzzle& z, const DrawSettings& settings) {
        return drawIt(z, settings, QImage(), &shapes_);
    }
    // A drawing's picture, cell size, letter font, text colour and scroll ranges. The boxes
    // kept for a redraw go: the drawing may be of another puzzle.
    void show(DrawResult drawn) {
        forgetBoxes();
        take(std::move(drawn));
    }
    // A picture of no drawing (the new window's blank); the view and ranges stay.
    void setPicture(QImage picture) {
        bands_ = PictureBands();
        forgetBoxes();
        p_ = std::move(picture);
    }
    // The window's text colour, in which a word no longer highlighted is boxed.
    void setTextColour(const QColor& colour) { look_.CBlack = colour; }
    void setScrollX(int x) { ScrollX_ = x; }
    void setScrollY(int y) { ScrollY_ = y; }

    // Boxes every occurrence of word in red in the picture, a drawing of z, after boxing the
    // word highlighted before again in the text colour when that was a word of z too.
    void highlight(const std::shared_ptr<const Puzzle>& z, const QString& word);

private:
    // A drawing's picture, all drawn or with its bands still to draw.
    void take(DrawResult drawn, PictureBands bands = PictureBands()) {
        look_.take(drawn);
        bands_ = std::move(bands);
        p_ = std::move(drawn.p);
        hsbMax_ = drawn.hsbMax;
        vsbMax_ = drawn.vsbMax;
    }
    void forgetBoxes() {
        boxes_.forget();
        boxesOf_.reset();
    }

    mutable QImage p_;
    mutable PictureBands bands_; // of p_, still to be drawn
    ViewState look_;
    mutable BoxShapes shapes_; // of the boxes drawn in p_, for the next drawing and highlight
    // The puzzle whose word look_ holds as highlighted; a weak reference, so a later puzzle is
    // never taken for it.
    std::weak_ptr<const Puzzle> highlighted_;
    // The boxes of the puzzle last redrawn, for its next redraw, and that puzzle: a weak
    // reference, so a later puzzle is never taken for it.
    KeptBoxes boxes_;
    std::weak_ptr<const Puzzle> boxesOf_;
    int hsbMax_ = 0;
    int vsbMax_ = 0;
    int ScrollX_ = 0;
    int ScrollY_ = 0;
};
