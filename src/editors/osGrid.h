#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

// The mask editor's cells and the picture that shows them. Values are addressed (column, row)
// from 0 to the grid's width and height, like the document's mask: the cells are 1..width by
// 1..height, row and column 0 exist but carry no cell. Value 1 is on (the cell is masked out
// of the puzzle); anything else is off.
//
// The picture is width x gsize by height x gsize pixels: white, a black one-pixel frame on its
// outermost pixels, a grid line on every multiple of gsize, and the inside of each cell that
// is on (from one pixel in, gsize - 1 square) in ColourOn. White is the colour that lets the
// backdrop show through when the picture is laid over it.
//
// The picture is never held whole: at the largest grid it would be hundreds of megabytes.
// It is drawn from the cells, a part at a time, as the cells stood when it was last drawn:
// refresh, clearGrid, invertGrid and setCell draw; setGrid only changes a value.
class osGrid {
public:
    // Every cell off, the picture drawn. Throws framework::NilObjectException when the
    // picture could not be made: a size below 1, or too large for a picture.
    osGrid(int width, int height, int gsize);

    QColor ColourOn; // the platform's highlight colour when the grid was made

    // The whole picture's extent: (0, 0) to width x gsize by height x gsize.
    QRect pictureRect() const { return {0, 0, gWidth * GSIZE, gHeight * GSIZE}; }
    // The picture's pixels within area (picture coordinates), as a Format_RGB32 picture of
    // the area's size; what lies outside the picture is white.
    QImage picture(const QRect& area) const;
    // Lays the picture's lines and the cells drawn on over target, whose pixel (0, 0) is the
    // picture's pixel origin; where the picture is white, target keeps what it has.
    // target is Format_RGB32 or Format_ARGB32_Premultiplied.
    void gridDraw(QImage& target, QPoint origin) const;

    int getWidth() const { return gWidth; }
    int getHeight() const { return gHeight; }
    int cellSize() const { return GSIZE; }

    // The value at (x, y); throws framework::OutOfBoundsException outside 0..width, 0..height.
    int getgridSelected(int x, int y) const;
    // Turns (x, y) on without redrawing; throws like getgridSelected.
    void setGrid(int x, int y);
    // Turns the cell (x, y) on or off and draws its inside to match; the lines stay.
    // Throws like getgridSelected.
    void setCell(int x, int y, bool on);

    // Redraws the picture from the values.
    void refresh();
    // Every value 0, then refresh.
    void clearGrid();
    // Every value 1 where it was 0 and 0 elsewhere, row and column 0 included; then refresh.
    void invertGrid();

private:
    std::size_t indexOf(int x, int y) const; // throws outside the bounds
    // Whether the picture shows the cell (c, r), 1..width by 1..height, on.
    bool drawnOn(int c, int r) const {
        return drawnOn_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(gWidth) +
                        static_cast<std::size_t>(c - 1)] != 0;
    }

    int gWidth = 0;
    int gHeight = 0;
    int GSIZE = 0;
    std::vector<std::int32_t> GridSelected; // (gWidth + 1) x (gHeight + 1), column-major
    std::vector<std::uint8_t> drawnOn_;     // the cells as last drawn, gWidth x gHeight, by rows
};

// A picture of that size and format, or framework::NilObjectException when it cannot be made:
// a side below 1, a side beyond what a painter can address, or more bytes than a picture of
// the program may take.
QImage makePicture(qint64 width, qint64 height, QImage::Format format);
// Whether makePicture would try a picture of that size.
bool pictureSizeAllowed(qint64 width, qint64 height);
