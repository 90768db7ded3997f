#include "MaskEdit.h"

#include "document/PuzzleDocument.h"
#include "drawing/DrawGeometry.h"
#include "framework/Errors.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

const QString kSpacingBelowOne = QStringLiteral("The letter spacing must be at least 1.");

int heldScale(int percent) {
    return std::clamp(percent, 1, 100);
}

} // namespace

MaskSetup maskSetupOf(const PuzzleDocument& document, const QString& title) {
    MaskSetup setup;
    setup.title = title;
    setup.width = document.gridWidth();
    setup.height = document.gridHeight();
    setup.spacing = document.theFontSpacing;
    setup.value = document.maskValue();
    return setup;
}

std::optional<QString> maskRefusal(const PuzzleDocument& document) {
    const qint64 gsize = document.theFontSpacing;
    std::function<bool(int, int)> editorFits;
    if (gsize >= 1) {
        editorFits = [gsize](int width, int height) {
            return pictureSizeAllowed(width * gsize, height * gsize);
        };
    }
    if (std::optional<QString> why = document.gridSizeRefusal(editorFits)) {
        return why;
    }
    if (gsize < 1) {
        return kSpacingBelowOne;
    }
    return std::nullopt;
}

int dragCell(int v, int gsize) {
    return v / gsize + (v % gsize != 0 ? 1 : 0);
}

int gridCell(int v, int gsize) {
    return std::max(1, dragCell(v, gsize));
}

QImage readPicture(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage picture;
    if (!reader.read(&picture)) {
        return {};
    }
    return picture;
}

// ---- The backdrop layer, a square at a time

// The backdrop as the layer shows it, in squares of kSide pixels at fixed places of the layer.
// A square is drawn from the backdrop the same way whatever part of the layer is asked for, so
// a pixel does not change with the scroll. Squares drawn for the view are kept for the next
// paint, the least recently used going first when they would pass the cap.
class MaskEdit::BackdropTiles {
public:
    static constexpr int kSide = 256;

    // A new backdrop (or none): kept in a format the painter draws from without converting.
    void setBackdrop(const QImage& backdrop) {
        kept_.clear();
        scratch_ = QImage();
        drawable_ = backdrop;
        if (!backdrop.isNull() && backdrop.format() != QImage::Format_RGB32 &&
            backdrop.format() != QImage::Format_ARGB32_Premultiplied) {
            drawable_ = backdrop.convertToFormat(backdrop.hasAlphaChannel()
                                                     ? QImage::Format_ARGB32_Premultiplied
                                                     : QImage::Format_RGB32);
        }
    }

    // Where the backdrop lies in a layer of that extent; squares of another place are dropped.
    void setPlace(const QRect& placed, const QRect& extent) {
        if (placed != placed_ || extent != extent_) {
            kept_.clear();
        }
        placed_ = placed;
        extent_ = extent;
    }

    // fn(square, pixels) for every square that meets area and holds some of the backdrop:
    // the square's place in the layer and its pixels, white where the backdrop is not. With
    // keep, a square drawn here is kept.
    template <class Fn> void forEach(const QRect& area, bool keep, Fn&& fn) {
        const QRect wanted = area & placed_ & extent_;
        if (wanted.isEmpty() || drawable_.isNull()) {
            return;
        }
        for (int j = wanted.top() / kSide; j <= wanted.bottom() / kSide; ++j) {
            for (int i = wanted.left() / kSide; i <= wanted.right() / kSide; ++i) {
                const QRect square = QRect(i * kSide, j * kSide, kSide, kSide) & extent_;
                fn(square, pixelsOf(square, keep));
            }
        }
    }

    qint64 bytes() const {
        qint64 total = 0;
        for (const Square& s : kept_) {
            total += s.pixels.sizeInBytes();
        }
        return total;
    }

private:
    struct Square {
        QPoint corner;
        QImage pixels;
        std::uint64_t used;
    };

    // The square's pixels: kept ones as they are; a square not kept is drawn into one
    // scratch picture, reused from square to square, valid until the next.
    const QImage& pixelsOf(const QRect& square, bool keep) {
        ++clock_;
        for (Square& s : kept_) {
            if (s.corner == square.topLeft()) {
                s.used = clock_;
                return s.pixels;
            }
        }
        if (!keep) {
            draw(square, scratch_);
            return scratch_;
        }
        QImage pixels;
        draw(square, pixels);
        const qint64 size = pixels.sizeInBytes();
        qint64 total = bytes();
        while (!kept_.empty() && total + size > kBackdropCacheBytes) {
            const auto oldest =
                std::min_element(kept_.begin(), kept_.end(),
                                 [](const Square& a, const Square& b) { return a.used < b.used; });
            total -= oldest->pixels.sizeInBytes();
            if (oldest != kept_.end() - 1) {
                *oldest = std::move(kept_.back());
            }
            kept_.pop_back();
        }
        kept_.push_back({square.topLeft(), std::move(pixels), clock_});
        return kept_.back().pixels;
    }

    // Draws the square into pixels, which is made anew only when its size differs.
    void draw(const QRect& square, QImage& pixels) const {
        if (pixels.size() != square.size()) {
            pixels = makePicture(square.width(), square.height(), QImage::Format_RGB32);
        }
        pixels.fill(Qt::white);
        QPainter g(&pixels);
        g.setRenderHint(QPainter::SmoothPixmapTransform, true);
        g.translate(-square.topLeft());
        g.drawImage(placed_, drawable_);
    }

    QImage drawable_;
    QRect placed_;
    QRect extent_;
    std::vector<Square> kept_;
    std::uint64_t clock_ = 0;
    QImage scratch_;
};

// ---- MaskEdit

MaskEdit::MaskEdit(const MaskSetup& setup)
    : GSIZE(setup.spacing),
      scale_(heldScale(setup.value.picScale != 0 ? setup.value.picScale : 100)),
      bd(setup.value.maskBD), tiles_(std::make_unique<BackdropTiles>()) {
    try {
        osg = std::make_unique<osGrid>(setup.width, setup.height, GSIZE);
    } catch (const framework::NilObjectException&) {
        throw myErr(QStringLiteral("Low Memory"));
    }
    if (setup.value.maskValid) {
        // A mask stored before the grid grew has no values for the new cells: they stay off.
        for (int i = 0; i <= osg->getWidth(); ++i) {
            for (int j = 0; j <= osg->getHeight(); ++j) {
                if (setup.value.mask.value(i, j) == 1) {
                    osg->setGrid(i, j);
                }
            }
        }
    }
    osg->refresh();
    tiles_->setBackdrop(bd);
    CPaint();
}

MaskEdit::~MaskEdit() = default;

MaskValue MaskEdit::result() const {
    MaskValue value;
    value.maskBD = bd;
    value.mask = PuzzleMask(osg->getWidth(), osg->getHeight());
    for (int i = 0; i <= osg->getWidth(); ++i) {
        for (int j = 0; j <= osg->getHeight(); ++j) {
            value.mask.setValue(i, j, osg->getgridSelected(i, j));
        }
    }
    value.maskValid = true;
    value.picScale = scale_;
    return value;
}

qint64 MaskEdit::backdropCacheBytes() const {
    return tiles_->bytes();
}

// ---- View

void MaskEdit::setViewSize(QSize canvas) {
    view_ = canvas;
    setScrollX(scrollX_);
    setScrollY(scrollY_);
}

int MaskEdit::hScrollMaximum() const {
    return std::max(0, pictureRect().width() - view_.width());
}

int MaskEdit::vScrollMaximum() const {
    return std::max(0, pictureRect().height() - view_.height());
}

void MaskEdit::setScrollX(int value) {
    scrollX_ = std::clamp(value, 0, hScrollMaximum());
}

void MaskEdit::setScrollY(int value) {
    scrollY_ = std::clamp(value, 0, vScrollMaximum());
}

// ---- Composition

void MaskEdit::CPaint() {
    placed_ = QRect();
    if (!bd.isNull()) {
        const QRect area = pictureRect();
        placed_ = backdropRect(bd.size(), 0, 0, area.width(), area.height(), scale_);
    }
    tiles_->setPlace(placed_, pictureRect());
}

void MaskEdit::setScale(int percent) {
    scale_ = heldScale(percent);
    CPaint();
}

QImage MaskEdit::layer(const QRect& area) const {
    if (area.isEmpty()) {
        return {};
    }
    QImage out = makePicture(area.width(), area.height(), QImage::Format_RGB32);
    out.fill(KWhite);
    tiles_->forEach(area, true, [&](const QRect& square, const QImage& pixels) {
        const QRect part = square & area;
        const auto bytes = static_cast<std::size_t>(part.width()) * sizeof(QRgb);
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const auto* from =
                reinterpret_cast<const QRgb*>(pixels.constScanLine(y - square.top()));
            auto* to = reinterpret_cast<QRgb*>(out.scanLine(y - area.top()));
            std::memcpy(to + (part.left() - area.left()), from + (part.left() - square.left()),
                        bytes);
        }
    });
    return out;
}

QImage MaskEdit::picture(const QRect& area) const {
    QImage out = layer(area);
    if (!out.isNull()) {
        osg->gridDraw(out, area.topLeft());
    }
    return out;
}

// ---- The pointer

bool MaskEdit::mouseDown(int x, int y) {
    LastClickX = x;
    LastClickY = y;
    return TrackClick(x, y, false);
}

bool MaskEdit::mouseDrag(int x, int y) {
    // The press point stays the reference for the whole drag: every event in another band
    // than the press is handled again.
    if (dragCell(LastClickX, GSIZE) != dragCell(x, GSIZE) ||
        dragCell(LastClickY, GSIZE) != dragCell(y, GSIZE)) {
        return TrackClick(x, y, true);
    }
    return false;
}

bool MaskEdit::TrackClick(int x, int y, bool drag) {
    const int W = osg->getWidth() * GSIZE;
    const int H = osg->getHeight() * GSIZE;
    if (x >= W || y >= H || x >= view_.width() || y >= view_.height()) {
        return false;
    }
    return switchCell(gridCell(x + scrollX_, GSIZE), gridCell(y + scrollY_, GSIZE), drag);
}

bool MaskEdit::cellDown(int c, int r) {
    lastKeyColumn_ = c;
    lastKeyRow_ = r;
    return switchCell(c, r, false);
}

bool MaskEdit::cellDrag(int c, int r) {
    // As a drag, which leaves the pressed cell alone while it stays over it.
    if (c == lastKeyColumn_ && r == lastKeyRow_) {
        return false;
    }
    return switchCell(c, r, true);
}

bool MaskEdit::switchCell(int c, int r, bool drag) {
    if (c < 1 || r < 1 || c > osg->getWidth() || r > osg->getHeight()) {
        return false;
    }
    const bool on = drag ? lastClickedCellSetting_ : osg->getgridSelected(c, r) != 1;
    if (!drag) {
        lastClickedCellSetting_ = on;
    }
    osg->setCell(c, r, on);
    lastChange_ = QRect((c - 1) * GSIZE + 1, (r - 1) * GSIZE + 1, GSIZE - 1, GSIZE - 1);
    return true;
}

// ---- The buttons

void MaskEdit::autoMask() {
    // Only squares holding some of the backdrop can hold a pixel that is not white. They are
    // drawn one at a time and not kept: the whole layer would not fit the cap.
    const QRgb white = KWhite.rgb();
    tiles_->forEach(pictureRect(), false, [&](const QRect& square, const QImage& pixels) {
        for (int j = square.top(); j <= square.bottom(); ++j) {
            const auto* line =
                reinterpret_cast<const QRgb*>(pixels.constScanLine(j - square.top()));
            int lastColumn = 0; // a run of pixels in one cell sets it once
            for (int i = square.left(); i <= square.right(); ++i) {
                if (line[i - square.left()] != white) {
                    const int column = gridCell(i, GSIZE);
                    if (column != lastColumn) {
                        maskSet(i, j);
                        lastColumn = column;
                    }
                }
            }
        }
    });
    osg->refresh();
    CPaint();
}

void MaskEdit::maskSet(int x, int y) {
    osg->setGrid(gridCell(x, GSIZE), gridCell(y, GSIZE));
}

void MaskEdit::clearMask() {
    osg->clearGrid();
    CPaint();
}

void MaskEdit::invertMask() {
    osg->invertGrid();
    CPaint();
}

void MaskEdit::clearPicture() {
    setBackdrop(QImage());
}

void MaskEdit::setBackdrop(const QImage& picture) {
    bd = picture;
    tiles_->setBackdrop(bd);
    CPaint();
}
