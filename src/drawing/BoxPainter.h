#pragma once

#include "drawing/WordFinding.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class QPainter;

// What a word box looks like, how its shapes are kept from one drawing to the next, and how
// the boxes of a drawing are blended into its picture.

// The box between two end cells for cell size t and a grid drawn from y0. It is centred on the
// letters: letterCentre is where a letter's ink is centred within its cell (see letterCentre
// in DrawGeometry.h).
struct WordBox {
    double length = 0;     // along the word
    double thickness = 0;  // across it
    double cornerSize = 0; // full width and height of a corner's ellipse
    double penWidth = 0;
    double rotation = 0; // radians, clockwise on screen
    QPoint centre;
};

// Throws framework::OutOfBoundsException when the centre lies outside the Int32 range.
WordBox wordBox(int t, int c1, int r1, int c2, int r2, int y0, QPointF letterCentre);

// The pixels a word box's stroke may ink, around its centre (at 0, 0): its rotated outline
// with the pen, and a pixel of antialiasing, all round.
QRect wordBoxRoom(const WordBox& box);

// Strokes a word box on g: a rounded outline, antialiased, in the colour.
void strokeWordBox(QPainter& g, const WordBox& box, const QColor& colour);

// The stroked shapes of word boxes, kept from one drawing to the next: a view keeps one, so a
// shape is stroked only the first time its cell size and colours are met. It starts over when
// a drawing comes with another cell size, or once it holds more than kBudget bytes.
class BoxShapes {
public:
    BoxShapes() = default;
    BoxShapes(const BoxShapes&) = delete;
    BoxShapes& operator=(const BoxShapes&) = delete;
    BoxShapes(BoxShapes&&) noexcept = default;
    BoxShapes& operator=(BoxShapes&&) noexcept = default;
    ~BoxShapes() = default;

    // How many shapes were made in it, over its life: stroked, or, for an outline met before
    // in another colour whose channels are all 0 or 255, taken from that one's cover.
    std::size_t stroked() const { return stroked_; }
    // How many of those were taken from another colour's cover.
    std::size_t recoloured() const { return recoloured_; }

    static constexpr std::size_t kBudget = std::size_t{16} << 20;

    // A shape is blended four pixels of a row at a time, from where its outline has ink.
    struct Four {
        std::uint16_t row;
        std::uint16_t x;
    };

private:
    friend class BoxPainter;

    // A box's shape: the second end less the first, in cells, and its colour.
    struct Key {
        int dc = 0;
        int dr = 0;
        QRgb colour = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    // Kept small, so that the shapes stay in the cache while the picture goes through.
    struct Shape {
        QImage picture;      // null when there was no memory for it: the box is stroked
        QPoint fromCentre{}; // the picture's top-left corner from the box's centre
        int height = 0;
        int reach = 0;                        // the pixels from 0 that the fours cover
        std::vector<std::uint32_t> rowStarts; // row y's fours begin at rowStarts[y]; one more
        std::vector<Four> fours;              // row by row, left to right
        // A pixel is its alpha in each of the colour's channels when the colour's channels are
        // all 0 or 255 (black, red): then a byte a pixel, four a four (cover), and channels
        // says which bytes of a pixel take it. Otherwise the pixels themselves, four a four
        // (ink). Past the picture's edge, transparent.
        std::uint32_t channels = 0;
        std::vector<std::uint8_t> cover;
        std::vector<std::uint32_t> ink;
    };

    // Before a drawing with cells of t: what was kept for another size, or beyond the budget,
    // goes. Never during a drawing, whose copies point at the shapes.
    void begin(int t);
    // The shape of the box in the colour, stroked the first time it is asked for.
    const Shape& shapeOf(const Key& key, const WordBox& box, const QColor& colour);
    static Shape pictureOf(const WordBox& box, const QColor& colour);
    // The shape of a cover in another plain colour (see isPlain in BoxPainter.cpp).
    static Shape recoloured(const Shape& from, const QColor& colour);

    int t_ = 0;
    std::size_t bytes_ = 0;
    std::size_t stroked_ = 0;
    std::size_t recoloured_ = 0;
    std::unordered_map<Key, Shape, KeyHash> shapes_;
    std::vector<QRgb> plainColours_; // of the shapes in it, each once
};

// The word boxes of one drawing: one painter, one cell size, one vertical offset, in the order
// they are drawn. Where the painter puts pixels one for one on a picture (moved by whole pixels
// at most), each shape is stroked once into a picture of its own, and the boxes are copied from
// those when finish() draws them: the same pixels within rounding, for a fraction of the
// stroking. They are copied a band of the picture at a time, in order within the band, so that
// a large picture is not fetched from memory again for every box. On a window's picture (no
// clip, plain source-over) only the inked pixels of a shape are blended, straight into it and
// as QPainter::drawImage blends them, without a call into the painter per box. There the boxes
// can also be held back and drawn under way, a band as soon as what lies under it is drawn, so
// that the band is still in the cache. Elsewhere (a page, a scaled painter) each box is stroked
// as it comes.
class BoxPainter final : public BoxSink {
public:
    // The shapes come from and go to kept when given; else they last this drawing.
    BoxPainter(QPainter& g, int t, int y0, BoxShapes* kept = nullptr);
    // Draws what finish() has not drawn yet.
    ~BoxPainter();
    BoxPainter(const BoxPainter&) = delete;
    BoxPainter& operator=(const BoxPainter&) = delete;

    void draw(const BoxEnds& ends, const QColor& colour) override;
    // Draws the boxes still to be drawn.
    void finish();

    // Whether the boxes can be held back and drawn under way (see drawAbove).
    bool canHold() const { return target_ != nullptr; }
    // From now on draw() only takes the boxes down, for drawAbove and finish to draw; they
    // are all taken down before the first drawAbove. Only where canHold().
    void hold() { holding_ = canHold(); }
    // Draws the boxes held back, as far as they lie above y in the painter's coordinates: what
    // is under those rows is drawn and will not change.
    void drawAbove(int y);

private:
    using Shape = BoxShapes::Shape;
    using Four = BoxShapes::Four;
    struct Copy {
        const Shape* shape; // null for a box to stroke: strokes[at.x()]
        QPoint at;          // the picture's top-left corner, in the painter's coordinates
    };
    struct Stroke {
        WordBox box;
        QColor colour;
    };
    // The painter's own picture's pixels.
    struct Pixels {
        uchar* bits;
        std::size_t pitch;
        int width;
        explicit Pixels(QImage& target);
    };
    // Blends the copies in a band of the painter's own picture straight into it.
    void blendBand(const Pixels& target, std::size_t band);
    // Blends the rows of a copy from top to end (device rows) into the picture.
    void blendCopy(const Pixels& target, const Copy& copy, long long top, long long end) const;

    static constexpr int kBand = 32; // rows: a band of a large picture stays in the cache

    QPainter& g_;
    int t_;
    int y0_;
    QPointF letterCentre_;
    bool copying_;
    QPoint shift_;             // from the painter's coordinates to the device's
    BoxShapes own_;            // when none is kept
    BoxShapes& shapes_;        // own_ or the kept ones
    QImage* target_ = nullptr; // the picture the boxes are blended into, when they can be
    bool holding_ = false;
    std::size_t drawn_ = 0;                // bands above this one are drawn
    std::vector<Copy> copies_;             // not yet drawn
    std::vector<Stroke> strokes_;          // boxes held back without a shape, in order
    std::vector<std::vector<Copy>> bands_; // per band of the device, the copies in it
};

// For tests: while one lives, the boxes blended straight into a picture (see BoxPainter) take
// the blend it names, whatever the processor runs. By default a run of fours goes two fours a
// step where the processor has AVX2, and the four-pixel (SSE2) blend only does a run's last
// four; forced, the four-pixel blend does every four. Main thread, as all drawing is.
class ScopedBoxBlend {
public:
    enum class Blend { Fastest, FourPixels };

    explicit ScopedBoxBlend(Blend blend);
    ~ScopedBoxBlend();
    ScopedBoxBlend(const ScopedBoxBlend&) = delete;
    ScopedBoxBlend& operator=(const ScopedBoxBlend&) = delete;

    // How many runs of fours were blended by a forced blend since it began: none says the
    // blend was never put to work.
    std::size_t forcedRuns() const;

private:
    Blend before_;
    std::size_t runsBefore_;
};
