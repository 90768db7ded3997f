#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QPaintDevice;

// The geometry of a drawn puzzle, which everything that draws one or sizes a view for it
// shares: the letter font and the cell size, where a letter stands in its cell, how large the
// picture is and whether it can be made.

// The window's picture, in the raster engine's own format: antialiased letters and boxes draw
// about six times faster than at 16 bits per pixel.
inline constexpr QImage::Format kPictureFormat = QImage::Format_RGB32;

// A letter's left edge, in cells from the picture's left edge for column 0: the margin cell
// and a little more.
inline constexpr double kLetterLeft = 1.4;

// The letter font: the family at a pixel size, so a cell measures the same on screen and
// on a page scaled to 72 units per inch. A size below 1 keeps the family's default size.
QFont letterFont(const QString& family, int pixelSize);

// Cell size from the font's text height, the spacing and the font size.
int cellSize(int textHeight, int fontSpacing, int fontSize);

// The cell size of a puzzle drawn in the letter font at this size and spacing.
int letterCellSize(const QString& family, int fontSize, int fontSpacing);

// Where the ink of a drawn letter is centred within its cell, from the cell's top-left corner,
// for the font as a painter on the device holds it and cell size t: half a capital's width
// right of the letter's left edge, half a capital's height above its baseline. Word boxes are
// centred on it.
QPointF letterCentre(const QFont& font, const QPaintDevice* device, int t);

// The drawn puzzle: the grid with a one-cell margin all round. Empty when it cannot be
// made (a cell size or grid below one, or larger than a picture may be).
QSize pictureSize(int width, int height, int tSize);

// The vertical position just below a puzzle drawn from y0.
int puzzleBottom(int y0, int height, int tSize);

// Whether a width x height grid with cells of tSize can be shown; false when a size is
// below one.
bool fitsOnScreen(int width, int height, int tSize);

// Why a width x height grid cannot be shown with cells of tSize at this letter size, giving
// the largest grid of its shape that can; empty when it can, or when a size is below one.
QString tooLargeToShow(int width, int height, int letterSize, int tSize);
// The same notice for a grid the caller's test says does not fit (the test must only get
// harder as the grid grows); empty when it fits, or when a size is below one.
QString tooLargeToShow(int width, int height, int letterSize,
                       const std::function<bool(int width, int height)>& fits);

// Where a backdrop of the given size goes in a grid area: fitted keeping its aspect ratio,
// scaled by picScale percent and centred. Throws framework::OutOfBoundsException for an
// empty picture or area, or a placement outside the integer range.
QRect backdropRect(QSize picture, double areaLeft, double areaTop, double areaWidth,
                   double areaHeight, int picScale);

// Integer part of a real, truncating; throws framework::OutOfBoundsException when it is not
// a finite number within the Int32 range.
int truncToInt(double v);
