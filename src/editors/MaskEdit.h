#pragma once

#include "document/DocumentParts.h"
#include "editors/osGrid.h"
#include "puzzle/PuzzleSettings.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class PuzzleDocument;

// What the mask editor starts from.
struct MaskSetup {
    QString title;   // the document window's title
    int width = 0;   // grid width in cells: the width field's number
    int height = 0;  // grid height in cells: the height field's number
    int spacing = 0; // cell size in pixels: the spacing field's number
    MaskValue value;
};

MaskSetup maskSetupOf(const PuzzleDocument& document, const QString& title);

// Why the mask editor cannot open on the document, as the notice to show; none when it can.
// The grid's own refusals first (a size below 1, a grid too large to show, where the editor's
// pictures count too), then a letter spacing below 1.
std::optional<QString> maskRefusal(const PuzzleDocument& document);

// The cell a grid pixel belongs to: pixels 0..gsize are cell 1, gsize + 1..2 x gsize cell 2,
// and so on (each inner grid line belongs to the cell left of or above it); anything below 0
// is cell 1.
int gridCell(int v, int gsize);
// The band a drag compares: v / gsize, plus 1 unless v is a multiple of gsize (0 gives 0).
int dragCell(int v, int gsize);

// A picture file in any format Qt reads, within Qt's allocation limit; null when the file
// holds no picture that can be read.
QImage readPicture(const QString& path);

// One opening of the mask editor, without its widgets: the cells, the backdrop, the view's
// scroll offsets and the pointer's press. Everything stays here until result() is taken on OK.
//
// Three pictures of the grid's size make up what the canvas shows: the grid picture (the
// cells), the backdrop layer (white, with the backdrop fitted, scaled and centred) and the
// composed picture (the layer with the grid over it). At the largest grid each would be
// hundreds of megabytes, so none is held whole: each is drawn for the part asked for, the
// layer from squares of the scaled backdrop kept within a memory cap.
class MaskEdit {
public:
    // The grid sized from the setup, the cells of a mask in force taken over where they fall
    // inside it (a mask stored for a smaller grid leaves the new cells off), the scale from
    // picScale (100 when never set, held to 1..100), then composed. Throws myErr "Low Memory"
    // when the pictures could not be made: a grid or cell size below 1, or a grid too large.
    explicit MaskEdit(const MaskSetup& setup);
    ~MaskEdit();
    MaskEdit(const MaskEdit&) = delete;
    MaskEdit& operator=(const MaskEdit&) = delete;

    // The document's value as it stands in the editor now; the mask is in force.
    MaskValue result() const;

    const osGrid& grid() const { return *osg; }
    const QImage& backdrop() const { return bd; }
    // The extent of the grid picture, the layer and the composed picture alike.
    QRect pictureRect() const { return osg->pictureRect(); }
    // The backdrop layer's pixels within area (picture coordinates): white, with the backdrop
    // drawn where backdropPlace says. Format_RGB32, the area's size.
    QImage layer(const QRect& area) const;
    // What the canvas shows within area: the layer with the grid picture over it.
    QImage picture(const QRect& area) const;
    // Where the last composition drew the backdrop in the layer.
    QRect backdropPlace() const { return placed_; }
    int scale() const { return scale_; }
    bool lastClickedCellSetting() const { return lastClickedCellSetting_; }
    // The part of the picture the last handled press or drag changed.
    QRect lastChange() const { return lastChange_; }
    // The scaled backdrop's pixels kept for drawing, in bytes; never above kBackdropCacheBytes.
    qint64 backdropCacheBytes() const;
    static constexpr qint64 kBackdropCacheBytes = qint64{32} * 1024 * 1024;

    // ---- The view: a canvas of this size shows picture pixel (x + ScrollX, y + ScrollY) at
    // (x, y). The offsets stay within 0..the scroll maximum, so a point inside the canvas is
    // inside the grid whenever it is inside the picture.
    void setViewSize(QSize canvas);
    QSize viewSize() const { return view_; }
    // The picture's size less the canvas's, never below 0.
    int hScrollMaximum() const;
    int vScrollMaximum() const;
    void setScrollX(int value);
    void setScrollY(int value);
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }

    // ---- Composition
    // Places the backdrop fitted, scaled and centred in the layer; the pictures follow.
    void CPaint();
    // A new scale (held to 1..100), then CPaint.
    void setScale(int percent);

    // ---- The pointer, in canvas coordinates. Each answers whether the picture changed.
    // A press switches the cell under it and remembers the state it gave.
    bool mouseDown(int x, int y);
    // While the button is held: paints the remembered state into the cell under the pointer
    // whenever the pointer's band differs from the press point's.
    bool mouseDrag(int x, int y);
    bool TrackClick(int x, int y, bool drag);
    // ---- The same from the keyboard, by grid cell (1-based, outside the grid nothing): a
    // press of the cell, and a drag from the cell last pressed reaching another.
    bool cellDown(int c, int r);
    bool cellDrag(int c, int r);

    // ---- The buttons; each recomposes.
    // Every cell holding a pixel of the layer that is not pure white goes on; none goes off.
    void autoMask();
    void maskSet(int x, int y);
    void clearMask();
    void invertMask();
    void clearPicture();
    // A new backdrop (any picture, or none); the cells stay.
    void setBackdrop(const QImage& picture);

private:
    class BackdropTiles;

    QColor KWhite = Qt::white;
    std::unique_ptr<osGrid> osg;
    int GSIZE = 0;
    int scale_ = 100;
    QImage bd;
    std::unique_ptr<BackdropTiles> tiles_; // the layer's backdrop, drawn a square at a time
    QRect placed_;                         // xS, yS, dW, dH

    QSize view_;
    int scrollX_ = 0;
    int scrollY_ = 0;

    // Switches a cell to the state a press gives or a drag paints.
    bool switchCell(int c, int r, bool drag);

    int LastClickX = 0;
    int LastClickY = 0;
    int lastKeyColumn_ = 0; // the cell last pressed by key
    int lastKeyRow_ = 0;
    bool lastClickedCellSetting_ = false;
    QRect lastChange_;
};
