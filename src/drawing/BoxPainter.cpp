// Drawing word boxes, and copying the boxes of one drawing from pictures of their shapes.
#include "BoxPainter.h"

#include "drawing/DrawGeometry.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace {

// Rotations of a box, in radians as the box drawing has always used them.
constexpr double kVertical = 1.570796327;
constexpr double kHorizontal = 0.0;
constexpr double kDownRight = 0.785398164; // top-left to bottom-right
constexpr double kDownLeft = 2.356194491;  // top-right to bottom-left

} // namespace

WordBox wordBox(int t, int c1, int r1, int c2, int r2, int y0, QPointF letterCentre) {
    const double td = t;
    const double dc = static_cast<double>(c1) - c2;
    const double dr = static_cast<double>(r1) - r2;
    WordBox box;
    if (c1 == c2) {
        box.length = std::abs(dr) * td + td;
        box.rotation = kVertical;
    } else if (r1 == r2) {
        box.length = std::abs(dc) * td + td;
        box.rotation = kHorizontal;
    } else {
        box.length = std::sqrt(td * td * (dc * dc + dr * dr)) + td;
        box.rotation = c1 < c2 ? kDownRight : kDownLeft;
    }
    box.thickness = 0.75 * td;
    box.cornerSize = box.thickness;
    box.penWidth = td / 30.0 + 1.0;
    // Halfway between the two end letters; the grid starts one cell in.
    box.centre = QPoint(
        truncToInt(((static_cast<double>(c1) + c2) / 2.0 + 1.0) * td + letterCentre.x()),
        truncToInt(((static_cast<double>(r1) + r2) / 2.0 + 1.0) * td + letterCentre.y() + y0));
    return box;
}

QRect wordBoxRoom(const WordBox& box) {
    // The rotated outline and its pen, and a pixel of antialiasing all round.
    const double pen = box.penWidth;
    const QRectF outline(-box.length / 2.0 - pen, -box.thickness / 2.0 - pen,
                         box.length + 2.0 * pen, box.thickness + 2.0 * pen);
    return QTransform()
        .rotate(box.rotation * 180.0 / std::numbers::pi)
        .mapRect(outline)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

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

// The pixel of a colour whose channels are all 0 or 255 at an alpha: the alpha in each of
// the colour's channels, as premultiplying gives it.
inline std::uint32_t coloured(std::uint8_t alpha, std::uint32_t channels) {
    return (alpha * 0x01010101u) & channels;
}

#if defined(__SSE2__)
// The source over four pixels at d, given the source and its alpha's complement in both
// halves of each pixel's 16-bit lanes: blendOver's arithmetic four at a time.
inline void blendFour(std::uint32_t* d, __m128i src, __m128i rest) {
    const __m128i low = _mm_set1_epi32(0x00ff00ff);
    __m128i* at = reinterpret_cast<__m128i*>(d);
    const __m128i dst = _mm_loadu_si128(at);
    __m128i rb = _mm_mullo_epi16(_mm_and_si128(dst, low), rest);
    __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(dst, 8), rest);
    const __m128i half = _mm_set1_epi16(0x80);
    rb = _mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half);
    ag = _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half);
    rb = _mm_srli_epi16(rb, 8);
    ag = _mm_andnot_si128(low, ag);
    _mm_storeu_si128(at, _mm_add_epi32(src, _mm_or_si128(rb, ag)));
}
#endif

// Four premultiplied pixels over four pixels of d, as blendOver does them.
inline void blendFour(std::uint32_t* d, const std::uint32_t* s) {
#if defined(__SSE2__)
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i rest = _mm_srli_epi32(_mm_xor_si128(src, _mm_set1_epi32(-1)), 24);
    rest = _mm_or_si128(rest, _mm_slli_epi32(rest, 16));
    blendFour(d, src, rest);
#else
    blendOver(d, s, 4);
#endif
}

// Four pixels of a colour at their alphas over four pixels of d, as blendOver does them.
inline void blendFour(std::uint32_t* d, const std::uint8_t* alphas, std::uint32_t channels) {
#if defined(__SSE2__)
    std::int32_t four = 0;
    std::memcpy(&four, alphas, sizeof four);
    __m128i each = _mm_cvtsi32_si128(four);
    each = _mm_unpacklo_epi8(each, each);
    each = _mm_unpacklo_epi16(each, each); // a pixel's alpha in all its bytes
    const __m128i src = _mm_and_si128(each, _mm_set1_epi32(static_cast<int>(channels)));
    blendFour(d, src, _mm_srli_epi16(_mm_xor_si128(each, _mm_set1_epi32(-1)), 8));
#else
    std::uint32_t s[4];
    for (int k = 0; k < 4; ++k) {
        s[k] = coloured(alphas[k], channels);
    }
    blendOver(d, s, 4);
#endif
}

// Fours of a shape, from .from to .to, to blend into a picture: each at its row and x from
// the shape's top-left corner, which lies at (left, top) of the picture.
struct FourRun {
    std::uint32_t* bits;
    std::ptrdiff_t pitch; // pixels a row
    std::ptrdiff_t left;
    std::ptrdiff_t top;
    const BoxShapes::Four* fours;
    std::uint32_t from;
    std::uint32_t to;
    const std::uint8_t* cover; // or ink
    const std::uint32_t* ink;
    std::uint32_t channels;
};

// Where each four goes. Held apart from the run: a blend's store may alias anything, and the
// run's fields would be read again for every four.
class FourPlaces {
public:
    explicit FourPlaces(const FourRun& run)
        : bits_(run.bits), corner_(run.top * run.pitch + run.left), pitch_(run.pitch),
          fours_(run.fours) {}
    std::uint32_t* operator()(std::uint32_t i) const {
        const BoxShapes::Four f = fours_[i];
        return bits_ + (corner_ + f.row * pitch_ + f.x);
    }

private:
    std::uint32_t* bits_;
    std::ptrdiff_t corner_; // may lie above the picture; the fours in the run do not
    std::ptrdiff_t pitch_;
    const BoxShapes::Four* fours_;
};

void blendFours(const FourRun& run) {
    const FourPlaces at(run);
    const std::uint32_t to = run.to;
    if (const std::uint8_t* const cover = run.cover; cover != nullptr) {
        const std::uint32_t channels = run.channels;
        for (std::uint32_t i = run.from; i < to; ++i) {
            blendFour(at(i), cover + 4 * static_cast<std::size_t>(i), channels);
        }
    } else {
        const std::uint32_t* const ink = run.ink;
        for (std::uint32_t i = run.from; i < to; ++i) {
            blendFour(at(i), ink + 4 * static_cast<std::size_t>(i));
        }
    }
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define KESTRANE_BLEND_AVX2 1
// blendFours two fours at a time, eight pixels a step: the fours of a shape never overlap.
__attribute__((target("avx2"))) void blendFoursAvx2(const FourRun& run) {
    const __m256i low = _mm256_set1_epi32(0x00ff00ff);
    const __m256i half = _mm256_set1_epi16(0x80);
    const __m256i ones = _mm256_set1_epi32(-1);
    const __m256i channels = _mm256_set1_epi32(static_cast<int>(run.channels));
    // Each of eight alphas into all four bytes of its pixel.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4,
                                            4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
    const FourPlaces at(run);
    const std::uint8_t* const cover = run.cover;
    const std::uint32_t* const ink = run.ink;
    const std::uint32_t to = run.to;
    std::uint32_t i = run.from;
    for (; i + 1 < to; i += 2) {
        __m256i src;
        __m256i rest;
        if (cover != nullptr) {
            long long eight = 0;
            std::memcpy(&eight, cover + 4 * static_cast<std::size_t>(i), sizeof eight);
            const __m256i each = _mm256_shuffle_epi8(_mm256_set1_epi64x(eight), spread);
            src = _mm256_and_si256(each, channels);
            rest = _mm256_srli_epi16(_mm256_xor_si256(each, ones), 8);
        } else {
            src = _mm256_loadu_si256(
                reinterpret_cast<const __m256i*>(ink + 4 * static_cast<std::size_t>(i)));
            rest = _mm256_srli_epi32(_mm256_xor_si256(src, ones), 24);
            rest = _mm256_or_si256(rest, _mm256_slli_epi32(rest, 16));
        }
        auto* first = reinterpret_cast<__m128i*>(at(i));
        auto* second = reinterpret_cast<__m128i*>(at(i + 1));
        const __m256i dst = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(first)),
                                                    _mm_loadu_si128(second), 1);
        __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(dst, low), rest);
        __m256i ag = _mm256_mullo_epi16(_mm256_srli_epi16(dst, 8), rest);
        rb = _mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half);
        ag = _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half);
        rb = _mm256_srli_epi16(rb, 8);
        ag = _mm256_andnot_si256(low, ag);
        const __m256i out = _mm256_add_epi32(src, _mm256_or_si256(rb, ag));
        _mm_storeu_si128(first, _mm256_castsi256_si128(out));
        _mm_storeu_si128(second, _mm256_extracti128_si256(out, 1));
    }
    if (i < to) {
        FourRun rest = run;
        rest.from = i;
        blendFours(rest);
    }
}
#endif

using BlendRun = void (*)(const FourRun&);

// The fastest of the above this processor runs.
BlendRun fastestBlend() {
#if defined(KESTRANE_BLEND_AVX2)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        return blendFoursAvx2;
    }
#endif
    return blendFours;
}

// The blend a test forced, and how many runs it has blended.
std::atomic<ScopedBoxBlend::Blend> forcedBlend{ScopedBoxBlend::Blend::Fastest};
std::atomic<std::size_t> forcedRunCount{0};

} // namespace

ScopedBoxBlend::ScopedBoxBlend(Blend blend)
    : before_(forcedBlend.exchange(blend)), runsBefore_(forcedRunCount.load()) {}

ScopedBoxBlend::~ScopedBoxBlend() {
    forcedBlend.store(before_);
}

std::size_t ScopedBoxBlend::forcedRuns() const {
    return forcedRunCount.load() - runsBefore_;
}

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
        plainColours_.clear();
        bytes_ = 0;
        t_ = t;
    }
}

namespace {

// An opaque colour whose channels are all 0 or 255 (black, red, blue): its antialiased
// strokes are the alpha in each of its channels, so one outline's strokes in two such colours
// differ in their channels alone.
bool isPlain(const QColor& colour) {
    const auto full = [](int c) { return c == 0 || c == 255; };
    return colour.alpha() == 255 && full(colour.red()) && full(colour.green()) &&
           full(colour.blue());
}

} // namespace

const BoxShapes::Shape& BoxShapes::shapeOf(const Key& key, const WordBox& box,
                                           const QColor& colour) {
    auto found = shapes_.find(key);
    if (found == shapes_.end()) {
        // The same outline in another plain colour is the same cover: not stroked again.
        const Shape* sibling = nullptr;
        if (isPlain(colour)) {
            for (const QRgb other : plainColours_) {
                const auto met = shapes_.find({key.dc, key.dr, other});
                if (met != shapes_.end() && !met->second.picture.isNull() &&
                    met->second.channels != 0) {
                    sibling = &met->second;
                    break;
                }
            }
            if (std::find(plainColours_.begin(), plainColours_.end(), key.colour) ==
                plainColours_.end()) {
                plainColours_.push_back(key.colour);
            }
        }
        found = shapes_
                    .emplace(key, sibling != nullptr ? recoloured(*sibling, colour)
                                                     : pictureOf(box, colour))
                    .first;
        ++stroked_;
        recoloured_ += sibling != nullptr ? 1 : 0;
        const Shape& shape = found->second;
        bytes_ += static_cast<std::size_t>(shape.picture.sizeInBytes()) +
                  (shape.rowStarts.size() + shape.ink.size()) * sizeof(std::uint32_t) +
                  shape.fours.size() * sizeof(Four) + shape.cover.size();
    }
    return found->second;
}

BoxPainter::BoxPainter(QPainter& g, int t, int y0, BoxShapes* kept)
    : g_(g), t_(t), y0_(y0), letterCentre_(letterCentre(g.font(), g.device(), t)),
      copying_(pixelForPixel(g)), shapes_(kept != nullptr ? *kept : own_) {
    if (copying_) {
        shapes_.begin(t);
        const QTransform m = g.deviceTransform();
        shift_ = QPoint(static_cast<int>(m.dx()), static_cast<int>(m.dy()));
        bands_.resize(
            static_cast<std::size_t>((std::max(g.device()->height(), 0) + kBand - 1) / kBand));
        target_ = blendTarget(g);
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
        if (holding_) {
            // Stroked in its turn when the held boxes are drawn, all at the end.
            copies_.push_back({nullptr, QPoint(static_cast<int>(strokes_.size()), 0)});
            strokes_.push_back({box, colour});
            return;
        }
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
    copies_.push_back({&shape, at});
    for (long long b = first; b <= last; ++b) {
        bands_[static_cast<std::size_t>(b)].push_back({&shape, at});
    }
}

void BoxPainter::drawAbove(int y) {
    if (!holding_ || !strokes_.empty()) {
        return;
    }
    const long long below = static_cast<long long>(y) + shift_.y();
    if (drawn_ >= bands_.size() || static_cast<long long>(drawn_ + 1) * kBand > below) {
        return;
    }
    const Pixels pixels(*target_);
    for (; drawn_ < bands_.size() && static_cast<long long>(drawn_ + 1) * kBand <= below;
         ++drawn_) {
        blendBand(pixels, drawn_);
    }
}

void BoxPainter::finish() {
    if (copies_.empty()) {
        return;
    }
    if (!strokes_.empty()) {
        // Held back with boxes to stroke among them: one box after the other.
        const Pixels pixels(*target_);
        for (const Copy& copy : copies_) {
            if (copy.shape == nullptr) {
                const Stroke& stroke = strokes_[static_cast<std::size_t>(copy.at.x())];
                strokeWordBox(g_, stroke.box, stroke.colour);
            } else {
                blendCopy(pixels, copy, static_cast<long long>(drawn_) * kBand, target_->height());
            }
        }
        for (std::vector<Copy>& band : bands_) {
            band.clear();
        }
        copies_.clear();
        strokes_.clear();
        return;
    }
    const int width = g_.device()->width();
    const int height = g_.device()->height();
    QImage* const target = holding_ ? target_ : blendTarget(g_);
    for (std::size_t b = 0; b < bands_.size(); ++b) {
        if (bands_[b].empty()) {
            continue;
        }
        if (target != nullptr) {
            blendBand(Pixels(*target), b);
            continue;
        }
        const int top = static_cast<int>(b) * kBand;
        const QRect band(QPoint(0, top) - shift_, QSize(width, std::min(kBand, height - top)));
        g_.save();
        g_.setClipRect(band, Qt::IntersectClip);
        for (const Copy& copy : bands_[b]) {
            g_.drawImage(copy.at, copy.shape->picture);
        }
        g_.restore();
        bands_[b].clear();
    }
    copies_.clear();
}

BoxPainter::Pixels::Pixels(QImage& target)
    : bits(target.bits()), pitch(static_cast<std::size_t>(target.bytesPerLine())),
      width(target.width()) {}

void BoxPainter::blendBand(const Pixels& target, std::size_t band) {
    const long long top = static_cast<long long>(band) * kBand;
    const long long end = std::min<long long>(top + kBand, g_.device()->height());
    for (const Copy& copy : bands_[band]) {
        blendCopy(target, copy, top, end);
    }
    bands_[band].clear();
}

void BoxPainter::blendCopy(const Pixels& target, const Copy& copy, long long top,
                           long long end) const {
    const Shape& shape = *copy.shape;
    const long long left = static_cast<long long>(copy.at.x()) + shift_.x();
    const long long y0 = static_cast<long long>(copy.at.y()) + shift_.y();
    const long long yFrom = std::max(top, y0);
    const long long yTo = std::min(end, y0 + shape.height);
    if (yFrom >= yTo) {
        return;
    }
    const Four* fours = shape.fours.data();
    const std::uint32_t* rowStarts = shape.rowStarts.data();
    const bool covered = !shape.cover.empty();
    const std::uint8_t* cover = shape.cover.data();
    const std::uint32_t* ink = shape.ink.data();
    const std::uint32_t channels = shape.channels;
    const auto from = rowStarts[static_cast<std::size_t>(yFrom - y0)];
    const auto to = rowStarts[static_cast<std::size_t>(yTo - y0)];
    if (left >= 0 && left + shape.reach <= target.width) {
        // Wholly within the picture's width: no four needs cutting.
        static const BlendRun fastest = fastestBlend();
        BlendRun blendRun = fastest;
        if (forcedBlend.load(std::memory_order_relaxed) == ScopedBoxBlend::Blend::FourPixels) {
            forcedRunCount.fetch_add(1, std::memory_order_relaxed);
            blendRun = blendFours;
        }
        blendRun({reinterpret_cast<std::uint32_t*>(target.bits),
                  static_cast<std::ptrdiff_t>(target.pitch / sizeof(std::uint32_t)),
                  static_cast<std::ptrdiff_t>(left), static_cast<std::ptrdiff_t>(y0), fours, from,
                  to, covered ? cover : nullptr, ink, channels});
        return;
    }
    const auto line = [&](long long y) {
        return reinterpret_cast<std::uint32_t*>(target.bits +
                                                static_cast<std::size_t>(y) * target.pitch);
    };
    // Across an edge: each four cut to the picture.
    for (std::uint32_t i = from; i < to; ++i) {
        const long long x = left + fours[i].x;
        const long long x0 = std::max(x, 0LL);
        const long long x1 = std::min(x + 4, static_cast<long long>(target.width));
        if (x0 >= x1) {
            continue;
        }
        std::uint32_t four[4];
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t at = 4 * static_cast<std::size_t>(i) + k;
            four[k] = covered ? coloured(cover[at], channels) : ink[at];
        }
        blendOver(line(y0 + fours[i].row) + x0, four + (x0 - x), static_cast<int>(x1 - x0));
    }
}

BoxShapes::Shape BoxShapes::pictureOf(const WordBox& box, const QColor& colour) {
    const QRect room = wordBoxRoom(box);
    Shape shape;
    constexpr int kMost = std::numeric_limits<std::uint16_t>::max() - 4;
    if (room.width() > kMost || room.height() > kMost) {
        return shape; // larger than a four's place can say: stroked as it comes
    }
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
            shape.fours.push_back({static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(x)});
            for (const int end = x + 4; x < end; ++x) {
                shape.ink.push_back(x < w ? line[x] : 0u);
            }
            shape.reach = std::max(shape.reach, x);
        }
    }
    shape.rowStarts.push_back(static_cast<std::uint32_t>(shape.fours.size()));
    // A byte a pixel when every pixel is the colour at its alpha.
    bool plain = isPlain(colour);
    const std::uint32_t channels = colour.rgba() | 0xff000000u;
    plain = plain && std::all_of(shape.ink.begin(), shape.ink.end(), [channels](std::uint32_t p) {
                return p == coloured(static_cast<std::uint8_t>(p >> 24), channels);
            });
    if (plain) {
        shape.channels = channels;
        shape.cover.reserve(shape.ink.size());
        for (const std::uint32_t p : shape.ink) {
            shape.cover.push_back(static_cast<std::uint8_t>(p >> 24));
        }
        shape.ink = {};
    }
    shape.picture = std::move(picture);
    shape.fromCentre = room.topLeft();
    return shape;
}

BoxShapes::Shape BoxShapes::recoloured(const Shape& from, const QColor& colour) {
    Shape shape;
    QImage picture(from.picture.size(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        return shape; // no memory for it
    }
    picture.fill(Qt::transparent);
    shape.channels = colour.rgba() | 0xff000000u;
    const int w = picture.width();
    for (int y = 0; y < from.height; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
        for (std::uint32_t i = from.rowStarts[static_cast<std::size_t>(y)];
             i < from.rowStarts[static_cast<std::size_t>(y) + 1]; ++i) {
            const int x = from.fours[i].x;
            for (int k = 0; k < 4 && x + k < w; ++k) {
                line[x + k] =
                    coloured(from.cover[4 * static_cast<std::size_t>(i) + k], shape.channels);
            }
        }
    }
    shape.picture = std::move(picture);
    shape.fromCentre = from.fromCentre;
    shape.height = from.height;
    shape.reach = from.reach;
    shape.rowStarts = from.rowStarts;
    shape.fours = from.fours;
    shape.cover = from.cover;
    return shape;
}
