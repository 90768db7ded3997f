#include "MaskEdit.h"

#include "document/PuzzleDocument.h"
#include "framework/Errors.h"
#include "puzzle/PuzzleDrawing.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace {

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

// ---- MaskEdit

MaskEdit::MaskEdit(const MaskSetup& setup)
    : GSIZE(setup.spacing),
      scale_(heldScale(setup.value.picScale != 0 ? setup.value.picScale : 100)),
      bd(setup.value.maskBD) {
    try {
        osg = std::make_unique<osGrid>(setup.width, setup.height, GSIZE);
        displayIt = makePicture(osg->p.width(), osg->p.height(), QImage::Format_RGB32);
        tPic = makePicture(osg->p.width(), osg->p.height(), QImage::Format_RGB32);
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
    CPaint();
}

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

// ---- View

void MaskEdit::setViewSize(QSize canvas) {
    view_ = canvas;
    setScrollX(scrollX_);
    setScrollY(scrollY_);
}

int MaskEdit::hScrollMaximum() const {
    return std::max(0, displayIt.width() - view_.width());
}

int MaskEdit::vScrollMaximum() const {
    return std::max(0, displayIt.height() - view_.height());
}

void MaskEdit::setScrollX(int value) {
    scrollX_ = std::clamp(value, 0, hScrollMaximum());
}

void MaskEdit::setScrollY(int value) {
    scrollY_ = std::clamp(value, 0, vScrollMaximum());
}

// ---- Composition

void MaskEdit::CPaint() {
    tPic.fill(KWhite);
    placed_ = QRect();
    if (!bd.isNull()) {
        placed_ = backdropRect(bd.size(), 0, 0, tPic.width(), tPic.height(), scale_);
        if (!placed_.isEmpty()) {
            QPainter g(&tPic);
            g.setRenderHint(QPainter::SmoothPixmapTransform, true);
            g.drawImage(placed_, bd);
        }
    }
    overlay(displayIt.rect());
}

void MaskEdit::setScale(int percent) {
    scale_ = heldScale(percent);
    CPaint();
}

void MaskEdit::overlay(const QRect& area) {
    // The grid picture's white lets the layer show through; everything else covers it.
    const QRect r = area & displayIt.rect();
    const QRgb white = KWhite.rgb();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* under = reinterpret_cast<const QRgb*>(tPic.constScanLine(y));
        const auto* over = reinterpret_cast<const QRgb*>(osg->p.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(displayIt.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            out[x] = over[x] == white ? under[x] : over[x];
        }
    }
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
    const int c = gridCell(x + scrollX_, GSIZE);
    const int r = gridCell(y + scrollY_, GSIZE);
    if (c > osg->getWidth() || r > osg->getHeight()) {
        return false;
    }
    const bool on = drag ? lastClickedCellSetting_ : osg->getgridSelected(c, r) != 1;
    if (!drag) {
        lastClickedCellSetting_ = on;
    }
    osg->setCell(c, r, on);
    overlay(QRect((c - 1) * GSIZE + 1, (r - 1) * GSIZE + 1, GSIZE - 1, GSIZE - 1));
    return true;
}

// ---- The buttons

void MaskEdit::autoMask() {
    const QRgb white = KWhite.rgb();
    for (int j = 0; j < tPic.height(); ++j) {
        const auto* line = reinterpret_cast<const QRgb*>(tPic.constScanLine(j));
        for (int i = 0; i < tPic.width(); ++i) {
            if (line[i] != white) {
                maskSet(i, j);
            }
        }
    }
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
    CPaint();
}
