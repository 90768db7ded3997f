// Drawing word boxes, and copying the boxes of one drawing from pictures of their shapes.
#include "BoxPainter.h"

#include "puzzle/PuzzleDrawing.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

void strokeWordBox(QPainter& g, const WordBox& box, const QColor& colour) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(colour, box.penWidth);
    pen.setCapStyle(Qt::FlatCap);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    g.translate(box.centre);
    g.rotate(box.rotation * 180.0 / std::numbers::pi);
    // The corners' ellipses are as high as the box (the corner size is their full width and
    // height), so the outline is two straight sides between two half circles. It is drawn
    // piece by piece: the antialiased rasterizer's cost grows with the area a shape spans,
    // which for one long box at an angle is many times its outline.
    const double r = box.cornerSize / 2.0;
    const double straight = box.length / 2.0 - r;
    g.drawLine(QPointF(-straight, -r), QPointF(straight, -r));
    g.drawLine(QPointF(-straight, r), QPointF(straight, r));
    constexpr int kHalfTurn = 180 * 16; // arcs are in sixteenths of a degree, 0 at 3 o'clock
    g.drawArc(QRectF(straight - r, -r, 2 * r, 2 * r), -kHalfTurn / 2, kHalfTurn);
    g.drawArc(QRectF(-straight - r, -r, 2 * r, 2 * r), kHalfTurn / 2, kHalfTurn);
    g.restore();
}

namespace {

// Whether g puts pixels one for one on a raster picture: then a box stroked elsewhere and
// moved there by whole pixels covers exactly the pixels it would have covered.
bool pixelForPixel(const QPainter& g) {
    const QPaintEngine* engine = g.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) {
        return false;
    }
    const QTransform m = g.deviceTransform();
    return m.type() <= QTransform::TxTranslate && m.dx() == std::trunc(m.dx()) &&
           m.dy() == std::trunc(m.dy());
}

} // namespace

std::size_t BoxPainter::KeyHash::operator()(const Key& k) const {
    std::size_t h = static_cast<std::size_t>(static_cast<unsigned>(k.dc)) * 0x9E3779B97F4A7C15u;
    h ^= static_cast<std::size_t>(static_cast<unsigned>(k.dr)) + 0x7F4A7C159E3779B9u + (h << 6) +
         (h >> 2);
    h ^= static_cast<std::size_t>(k.colour) + 0x9E3779B9u + (h << 6) + (h >> 2);
    return h;
}

BoxPainter::BoxPainter(QPainter& g, int t, int y0)
    : g_(g), t_(t), y0_(y0), letterCentre_(letterCentre(g, t)), copying_(pixelForPixel(g)) {
    if (copying_) {
        const QTransform m = g.deviceTransform();
        shift_ = QPoint(static_cast<int>(m.dx()), static_cast<int>(m.dy()));
        bands_.resize(
            static_cast<std::size_t>((std::max(g.device()->height(), 0) + kBand - 1) / kBand));
    }
}

BoxPainter::~BoxPainter() {
    finish();
}

void BoxPainter::draw(const BoxEnds& ends, const QColor& colour) {
    const WordBox box = wordBox(t_, ends.c1, ends.r1, ends.c2, ends.r2, y0_, letterCentre_);
    if (!copying_) {
        strokeWordBox(g_, box, colour);
        return;
    }
    const Key key{ends.c2 - ends.c1, ends.r2 - ends.r1, colour.rgba()};
    auto found = shapes_.find(key);
    if (found == shapes_.end()) {
        found = shapes_.emplace(key, pictureOf(box, colour)).first;
    }
    const Shape& shape = found->second;
    if (shape.picture.isNull()) {
        // In order: what is waiting goes first.
        finish();
        strokeWordBox(g_, box, colour);
        return;
    }
    const QPoint at = box.centre + shape.fromCentre;
    // The bands of the picture it reaches into; none when it lies wholly above or below.
    const long long top = static_cast<long long>(at.y()) + shift_.y();
    const long long bottom = top + shape.picture.height() - 1;
    const auto bands = static_cast<long long>(bands_.size());
    const long long first = std::max(top / kBand, 0LL);
    const long long last = std::min(bottom / kBand, bands - 1);
    if (bottom < 0 || first > last) {
        return;
    }
    const auto index = static_cast<std::uint32_t>(copies_.size());
    copies_.push_back({&shape, at});
    for (long long b = first; b <= last; ++b) {
        bands_[static_cast<std::size_t>(b)].push_back(index);
    }
}

void BoxPainter::finish() {
    if (copies_.empty()) {
        return;
    }
    const int width = g_.device()->width();
    const int height = g_.device()->height();
    for (std::size_t b = 0; b < bands_.size(); ++b) {
        if (bands_[b].empty()) {
            continue;
        }
        const int top = static_cast<int>(b) * kBand;
        const QRect band(QPoint(0, top) - shift_, QSize(width, std::min(kBand, height - top)));
        g_.save();
        g_.setClipRect(band, Qt::IntersectClip);
        for (const std::uint32_t k : bands_[b]) {
            g_.drawImage(copies_[k].at, copies_[k].shape->picture);
        }
        g_.restore();
        bands_[b].clear();
    }
    copies_.clear();
}

BoxPainter::Shape BoxPainter::pictureOf(const WordBox& box, const QColor& colour) {
    // Room for the rotated outline and its pen, and a pixel of antialiasing all round.
    const double pen = box.penWidth;
    const QRectF outline(-box.length / 2.0 - pen, -box.thickness / 2.0 - pen,
                         box.length + 2.0 * pen, box.thickness + 2.0 * pen);
    const QRect room = QTransform()
                           .rotate(box.rotation * 180.0 / std::numbers::pi)
                           .mapRect(outline)
                           .toAlignedRect()
                           .adjusted(-1, -1, 1, 1);
    Shape shape;
    QImage picture(room.size(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        return shape; // no memory for it
    }
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        WordBox there = box;
        there.centre = -room.topLeft();
        strokeWordBox(p, there, colour);
    }
    shape.picture = std::move(picture);
    shape.fromCentre = room.topLeft();
    return shape;
}
