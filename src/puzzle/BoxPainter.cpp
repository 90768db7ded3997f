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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The painter's own image, when copying onto it by hand gives what drawImage gives: a format
// that source-over blends premultiplied pixels into, no clip, full opacity.
QImage* blendTarget(QPainter& g) {
    QPaintDevice* device = g.device();
    if (device == nullptr || device->devType() != QInternal::Image || g.hasClipping() ||
        g.compositionMode() != QPainter::CompositionMode_SourceOver || g.opacity() != 1.0) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32
               ? image
               : nullptr;
}

// Each colour byte of x times a / 255, rounded as the raster engine rounds.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
    std::uint32_t rb = (x & 0xff00ffu) * a;
    rb = ((rb + ((rb >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    std::uint32_t ag = ((x >> 8) & 0xff00ffu) * a;
    ag = (ag + ((ag >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return rb | ag;
}

// Premultiplied source over n pixels of d: the raster engine's arithmetic, bit for bit.
void blendOver(std::uint32_t* d, const std::uint32_t* s, int n) {
    for (int i = 0; i < n; ++i) {
        d[i] = s[i] + byteMul(d[i], 255u - (s[i] >> 24));
    }
}

// Premultiplied source over four pixels of d, as blendOver does them.
inline void blendFour(std::uint32_t* d, const std::uint32_t* s) {
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi32(0x00ff00ff);
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i* at = reinterpret_cast<__m128i*>(d);
    const __m128i dst = _mm_loadu_si128(at);
    __m128i a = _mm_srli_epi32(_mm_xor_si128(src, _mm_set1_epi32(-1)), 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    __m128i rb = _mm_mullo_epi16(_mm_and_si128(dst, low), a);
    __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(dst, 8), a);
    const __m128i half = _mm_set1_epi16(0x80);
    rb = _mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half);
    ag = _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half);
    rb = _mm_srli_epi16(rb, 8);
    ag = _mm_andnot_si128(low, ag);
    _mm_storeu_si128(at, _mm_add_epi32(src, _mm_or_si128(rb, ag)));
#else
    blendOver(d, s, 4);
#endif
}

} // namespace

std::size_t BoxShapes::KeyHash::operator()(const Key& k) const {
    std::size_t h = static_cast<std::size_t>(static_cast<unsigned>(k.dc)) * 0x9E3779B97F4A7C15u;
    h ^= static_cast<std::size_t>(static_cast<unsigned>(k.dr)) + 0x7F4A7C159E3779B9u + (h << 6) +
         (h >> 2);
    h ^= static_cast<std::size_t>(k.colour) + 0x9E3779B9u + (h << 6) + (h >> 2);
    return h;
}

void BoxShapes::begin(int t) {
    if (t != t_ || bytes_ > kBudget) {
        shapes_.clear();
        bytes_ = 0;
        t_ = t;
    }
}

const BoxShapes::Shape& BoxShapes::shapeOf(const Key& key, const WordBox& box,
                                           const QColor& colour) {
    auto found = shapes_.find(key);
    if (found == shapes_.end()) {
        found = shapes_.emplace(key, pictureOf(box, colour)).first;
        ++stroked_;
        const Shape& shape = found->second;
        bytes_ += static_cast<std::size_t>(shape.picture.sizeInBytes()) +
                  shape.fours.size() * sizeof(Four) +
                  (shape.rowStarts.size() + shape.ink.size()) * sizeof(std::uint32_t);
    }
    return found->second;
}

BoxPainter::BoxPainter(QPainter& g, int t, int y0, BoxShapes* kept)
    : g_(g), t_(t), y0_(y0), letterCentre_(letterCentre(g, t)), copying_(pixelForPixel(g)),
      shapes_(kept != nullptr ? *kept : own_) {
    if (copying_) {
        shapes_.begin(t);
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
    const Shape& shape =
        shapes_.shapeOf({ends.c2 - ends.c1, ends.r2 - ends.r1, colour.rgba()}, box, colour);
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
    QImage* const target = blendTarget(g_);
    for (std::size_t b = 0; b < bands_.size(); ++b) {
        if (bands_[b].empty()) {
            continue;
        }
        if (target != nullptr) {
            blendBand(*target, b);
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

void BoxPainter::blendBand(QImage& target, std::size_t band) {
    const int width = target.width();
    const long long top = static_cast<long long>(band) * kBand;
    const long long end = std::min<long long>(top + kBand, target.height());
    const auto pitch = static_cast<std::size_t>(target.bytesPerLine());
    uchar* const bits = target.bits();
    for (const std::uint32_t k : bands_[band]) {
        const Copy& copy = copies_[k];
        const Shape& shape = *copy.shape;
        const long long left = static_cast<long long>(copy.at.x()) + shift_.x();
        const long long y0 = static_cast<long long>(copy.at.y()) + shift_.y();
        const long long yFrom = std::max(top, y0);
        const long long yTo = std::min(end, y0 + shape.height);
        if (yFrom >= yTo) {
            continue;
        }
        const std::uint32_t* ink = shape.ink.data();
        const std::uint32_t from = shape.rowStarts[static_cast<std::size_t>(yFrom - y0)];
        const std::uint32_t to = shape.rowStarts[static_cast<std::size_t>(yTo - y0)];
        if (left >= 0 && left + shape.reach <= width) {
            // Wholly within the picture's width: no four needs cutting.
            for (std::uint32_t i = from; i < to; ++i) {
                const Four f = shape.fours[i];
                auto* d = reinterpret_cast<std::uint32_t*>(
                    bits + static_cast<std::size_t>(y0 + f.row) * pitch);
                blendFour(d + left + f.x, ink + 4 * static_cast<std::size_t>(i));
            }
            continue;
        }
        for (std::uint32_t i = from; i < to; ++i) {
            const Four f = shape.fours[i];
            auto* d = reinterpret_cast<std::uint32_t*>(bits + static_cast<std::size_t>(y0 + f.row) *
                                                                  pitch);
            const long long x0 = std::max(left + f.x, 0LL);
            const long long x1 = std::min(left + f.x + 4, static_cast<long long>(width));
            if (x0 < x1) {
                blendOver(d + x0, ink + 4 * static_cast<std::size_t>(i) + (x0 - left - f.x),
                          static_cast<int>(x1 - x0));
            }
        }
    }
    bands_[band].clear();
}

BoxShapes::Shape BoxShapes::pictureOf(const WordBox& box, const QColor& colour) {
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
    // The fours of pixels with ink, row by row: each begins at an inked pixel, and those past
    // the picture's edge are transparent (blending them leaves what is under them as it was).
    const int w = picture.width();
    shape.height = picture.height();
    shape.rowStarts.reserve(static_cast<std::size_t>(shape.height) + 1);
    for (int y = 0; y < shape.height; ++y) {
        shape.rowStarts.push_back(static_cast<std::uint32_t>(shape.fours.size()));
        const auto* line = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        for (int x = 0; x < w;) {
            if (line[x] == 0) {
                ++x;
                continue;
            }
            shape.fours.push_back({y, x});
            for (const int end = x + 4; x < end; ++x) {
                shape.ink.push_back(x < w ? line[x] : 0u);
            }
            shape.reach = std::max(shape.reach, x);
        }
    }
    shape.rowStarts.push_back(static_cast<std::uint32_t>(shape.fours.size()));
    shape.picture = std::move(picture);
    shape.fromCentre = room.topLeft();
    return shape;
}
