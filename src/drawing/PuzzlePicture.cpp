// Rendering a puzzle: the one drawing function every painter shares, and the window's picture.
#include "PuzzlePicture.h"

#include "drawing/BandBoxes.h"
#include "drawing/BoxPainter.h"
#include "drawing/DrawGeometry.h"
#include "drawing/WordFinding.h"
#include "framework/Errors.h"
#include "framework/Memory.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace {

QImage whitePicture(QSize size) {
    QImage picture(size, kPictureFormat);
    if (picture.isNull()) {
        throw std::bad_alloc();
    }
    picture.fill(Qt::white);
    return picture;
}

// A large new picture in memory the system may back with huge pages, where that pays; null
// when it does not (a smaller picture) or there is no such memory.
QImage largePicture(QSize size) {
    const auto perLine = static_cast<std::size_t>(size.width()) * 4; // 32 bits a pixel
    void* memory = framework::allocateLargeBlock(perLine * static_cast<std::size_t>(size.height()));
    if (memory == nullptr) {
        return {};
    }
    QImage picture(static_cast<uchar*>(memory), size.width(), size.height(),
                   static_cast<qsizetype>(perLine), kPictureFormat, framework::freeLargeBlock,
                   memory);
    if (picture.isNull()) {
        framework::freeLargeBlock(memory);
    }
    return picture;
}

// A picture of the size, not yet painted, made in the spare when it has that size and format
// and no one else holds it: a large picture's memory, mapped afresh, costs more to fault in
// than to draw. A spare that is shared (a drag, an export) is left to its holders, never
// drawn on.
QImage blankPicture(QSize size, QImage spare) {
    if (spare.size() != size || spare.format() != kPictureFormat || !spare.isDetached()) {
        spare = QImage(); // freed before a new one is made
        QImage picture = largePicture(size);
        if (picture.isNull()) {
            picture = QImage(size, kPictureFormat);
        }
        if (picture.isNull()) {
            throw std::bad_alloc();
        }
        return picture;
    }
    return spare;
}

} // namespace

namespace {

// The letters of one drawing, a row at a time: each letter is laid out once, as drawText lays
// out a text of that one letter (with any fallback font it needs), and the row is drawn as one
// run of glyphs per font at the positions drawText would give them. For a raster painter,
// whose cost is in the per-call layout rather than in the pixels.
class LetterRows {
public:
    explicit LetterRows(QPainter& g) : g_(g) {}

    // The letter with its left edge at x on the baseline y.
    void add(char32_t code, int x, int y) {
        for (const Glyph& glyph : glyphsOf(code)) {
            Run& run = runs_[glyph.font];
            run.indexes.push_back(glyph.index);
            run.positions.push_back(QPointF(x + glyph.offset.x(), y + glyph.offset.y()));
            inkBottom_ = std::max(inkBottom_, y + glyph.bottom);
        }
    }

    // How far down the letters added since the last draw() reach with their ink.
    double inkBottom() const { return inkBottom_; }

    // Lays the letter out without adding it: letters laid out in the order a drawing first
    // meets them are drawn in the same order of fonts.
    void layOutFirst(char32_t code) { glyphsOf(code); }
    // How far above and below its baseline the ink of any letter laid out so far reaches.
    double reachAbove() const { return reachAbove_; }
    double reachBelow() const { return reachBelow_; }
    // How far above its baseline the ink of any of the letters in cells reaches.
    double rise(std::span<const char32_t> cells) {
        double rise = -std::numeric_limits<double>::infinity();
        char32_t last = kEmptyCell;
        for (const char32_t code : cells) {
            if (code == last || code == kMaskedCell || code == kEmptyCell || code == kNoText) {
                continue;
            }
            last = code;
            for (const Glyph& glyph : glyphsOf(code)) {
                rise = std::max(rise, -glyph.top);
            }
        }
        return rise;
    }

    // Draws the letters added since the last time.
    void draw() {
        for (Run& run : runs_) {
            if (run.indexes.isEmpty()) {
                continue;
            }
            QGlyphRun glyphs;
            glyphs.setRawFont(run.font);
            glyphs.setGlyphIndexes(run.indexes);
            glyphs.setPositions(run.positions);
            g_.drawGlyphRun(QPointF(0, 0), glyphs);
            run.indexes.clear();
            run.positions.clear();
        }
        inkBottom_ = -std::numeric_limits<double>::infinity();
    }

private:
    struct Glyph {
        std::size_t font; // in runs_
        quint32 index;
        QPointF offset; // from the letter's left edge on the baseline
        double top;     // of its ink, below the baseline (above it when less than 0)
        double bottom;
    };
    struct Run {
        QRawFont font;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };

    const std::vector<Glyph>& glyphsOf(char32_t code) {
        if (code < ascii_.size()) {
            std::optional<std::vector<Glyph>>& known = ascii_[code];
            if (!known) {
                known = layOut(code);
            }
            return *known;
        }
        auto at = others_.find(code);
        if (at == others_.end()) {
            at = others_.insert(code, layOut(code));
        }
        return *at;
    }

    std::vector<Glyph> layOut(char32_t code) {
        QTextLayout layout(QString::fromUcs4(&code, 1), g_.font(), g_.device());
        QTextOption option;
        option.setTextDirection(g_.layoutDirection());
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        std::vector<Glyph> glyphs;
        if (!line.isValid()) {
            return glyphs;
        }
        for (const QGlyphRun& run : layout.glyphRuns()) {
            std::size_t font = 0;
            while (font < runs_.size() && runs_[font].font != run.rawFont()) {
                ++font;
            }
            if (font == runs_.size()) {
                runs_.push_back(Run{run.rawFont(), {}, {}});
            }
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype k = 0; k < indexes.size() && k < positions.size(); ++k) {
                // Laid out from the line's top left: the baseline is an ascent below.
                const QPointF offset = positions[k] - QPointF(line.x(), line.y() + line.ascent());
                const QRectF ink = run.rawFont().boundingRect(indexes[k]);
                glyphs.push_back(
                    {font, indexes[k], offset, offset.y() + ink.top(), offset.y() + ink.bottom()});
                reachAbove_ = std::max(reachAbove_, -(offset.y() + ink.top()));
                reachBelow_ = std::max(reachBelow_, offset.y() + ink.bottom());
            }
        }
        return glyphs;
    }

    QPainter& g_;
    std::vector<Run> runs_;
    std::array<std::optional<std::vector<Glyph>>, 128> ascii_{};
    QHash<char32_t, std::vector<Glyph>> others_;
    double inkBottom_ = -std::numeric_limits<double>::infinity();
    double reachAbove_ = 0;
    double reachBelow_ = 0;
};

// The unpainted picture under drawGrid's painter, filled down to a row as the letters need it
// and all the way once drawGrid is done with it. Fills nothing when the paper colour is not
// valid: the picture is painted already.
class Paper {
public:
    Paper(QPainter& g, const QColor& colour)
        : g_(g), colour_(colour), height_(colour.isValid() ? g.device()->height() : 0) {}
    ~Paper() { fillTo(height_); }
    Paper(const Paper&) = delete;
    Paper& operator=(const Paper&) = delete;

    // Rows above y are filled.
    void fillTo(int y) {
        y = std::min(y, height_);
        if (y > filled_) {
            g_.fillRect(QRect(0, filled_, g_.device()->width(), y - filled_), colour_);
            filled_ = y;
        }
    }
    void fillAll() { fillTo(height_); }
    // Rows above this one are filled, or painted before.
    int filled() const { return height_ == 0 ? std::numeric_limits<int>::max() : filled_; }

private:
    QPainter& g_;
    QColor colour_;
    int height_;
    int filled_ = 0;
};

// The letters and the backdrop of the settings, without boxes.
PuzzleContent lettersOf(const DrawSettings& s) {
    PuzzleContent what;
    what.maskValid = s.maskValid;
    what.maskBD = s.maskBD;
    what.picScale = s.picScale;
    return what;
}

} // namespace

void ViewState::take(const DrawResult& drawn) {
    tSize = drawn.GSIZE;
    letterFont = drawn.letterFont;
    CBlack = drawn.textColour;
}

namespace {
// The letters drawGrid draws, a row of width cells after another. For a band of the picture
// drawn alone: the band's rows of pixels in the painter's coordinates, and each letter once in
// the order the rows first show it.
struct GridPart {
    std::span<const char32_t> cells;
    int width = 0;
    int height = 0;
    int top = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::max();
    std::span<const char32_t> firstMet;
};

std::optional<int> drawGrid(const GridPart& grid, QPainter& g, const PuzzleLayout& layout,
                            const PuzzleContent& what, BoxPainter* held = nullptr);

// What paintPuzzle answers for the bottom layer drawGrid drew: the position below it, or 0 when
// it failed, the failure's alert added to said.
int gridBottom(std::optional<int> bottom, UserMessages& said) {
    if (!bottom) {
        said.push_back(UserMessage::alert(DrawTexts::kNilInDodrawit));
        return 0;
    }
    return *bottom;
}

// The boxes the content shows, in the layout's colours.
BoxLayers layersOf(const PuzzleLayout& layout, const PuzzleContent& content) {
    BoxLayers layers;
    layers.duplicates = content.duplicateBoxes;
    layers.solution = content.solutionBoxes;
    layers.handPlaced = content.handPlaced;
    layers.text = layout.textColour;
    layers.red = layout.cRed;
    return layers;
}

// A backdrop is scaled and drawn over the whole picture at once, as it always was.
bool hasBackdrop(const PuzzleContent& what) {
    return what.maskValid && !what.maskBD.isNull();
}

// How the window's picture is painted once it is prepared.
enum class Painting { Now, InBands };

// What the bands of a picture are drawn from, taken from the puzzle now (or kept from a drawing
// before, while it still holds): the letters and the boxes found, what finding them has for the
// user added to said.
void copyForBands(const Puzzle& z, PreparedPicture& prepared, KeptBoxes* kept, UserMessages& said) {
    const BoxLayers layers = layersOf(prepared.layout, prepared.content);
    if (!layers.duplicates && !layers.solution && layers.handPlaced == nullptr) {
        prepared.grid = GridCopy::of(z);
        return;
    }
    const BandBoxes::Look look{layers, prepared.layout.cellSize, prepared.font,
                               PictureBands::kRows};
    prepared.boxes = kept != nullptr
                         ? kept->boxesFor(z, look, said)
                         : std::make_shared<const BandBoxes>(z, GridCopy::of(z), look, said);
    prepared.grid = prepared.boxes->grid();
}

// The first step of drawing the window's picture: everything it is drawn from, worked out once,
// and the blank picture to draw it in, made in the spare where it fits. Sets in result what the
// window is told even of a drawing that fails: the blank 1 x 1 picture first, then the letter
// font and the cell size, and what finding the boxes had for the user. Throws on a failure,
// with the notice for it in failure.
PreparedPicture preparePicture(const Puzzle& z, const DrawSettings& s, QImage spare,
                               Painting painting, DrawResult& result, QString& failure,
                               KeptBoxes* kept = nullptr) {
    result.p = whitePicture(QSize(1, 1));
    result.letterFont = letterFont(s.theFont, s.theFontSize);
    result.GSIZE = letterCellSize(s.theFont, s.theFontSize, s.theFontSpacing);
    const int t = result.GSIZE;

    const QSize size = pictureSize(z.getWidth(), z.getHeight(), t);
    if (size.isEmpty()) {
        // Beyond a picture's limits memory is not what is missing.
        const QString tooLarge = tooLargeToShow(z.getWidth(), z.getHeight(), s.theFontSize, t);
        if (!tooLarge.isEmpty()) {
            failure = tooLarge;
        }
        throw framework::OutOfBoundsException(QStringLiteral("no picture for this cell size"));
    }
    PreparedPicture prepared;
    prepared.layout = PuzzleLayout{t, 0, s.theTextColour};
    prepared.content = lettersOf(s);
    prepared.content.solutionBoxes = s.showSolution;
    prepared.content.duplicateBoxes = s.showSolution && s.checkDuplicates;
    prepared.content.handPlaced = s.wordList;
    prepared.content.paper = Qt::white;
    prepared.font = result.letterFont;
    // Drawn apart and handed over whole, so no one ever shows a half-drawn puzzle (or handed
    // over to be drawn a band at a time by its holder, from what is copied now).
    prepared.picture = blankPicture(size, std::move(spare));
    if (painting == Painting::InBands && !hasBackdrop(prepared.content)) {
        copyForBands(z, prepared, kept, result.messages);
    }
    return prepared;
}

// The second step at once: the whole picture painted.
void paintNow(const Puzzle& z, PreparedPicture& prepared, BoxShapes* shapes, UserMessages& said) {
    QPainter g(&prepared.picture);
    if (!g.isActive()) {
        prepared.picture.fill(Qt::white); // nothing draws on it, the paper not even
    }
    g.setFont(prepared.font);
    paintPuzzle(g, z, prepared.layout, prepared.content, said, shapes);
}

// A drawing of the window's picture begun: the window changes to what it gives.
DrawResult begun(const DrawSettings& s) {
    DrawResult result;
    result.changed = true;
    result.textColour = s.theTextColour;
    return result;
}

// A drawing that failed ends in its notice; the picture handed back is the blank one made
// first.
void failed(DrawResult& result, const QString& failure) {
    result.failed = true;
    result.messages.push_back(UserMessage::notice(failure));
}

// The ranges always describe the picture handed back.
DrawResult handedBack(DrawResult result, const DrawSettings& s) {
    result.hsbMax = result.p.width() - s.canvasWidth;
    result.vsbMax = result.p.height() - s.canvasHeight;
    return result;
}

// The window's picture, whole or in bands: nothing while a document loads (the spare comes
// back as it was); otherwise prepared, and then finished by finish(prepared, result), which
// paints it or hands it over to be painted later. A failure on the way ends in the blank
// picture and its notice.
template <class Finish>
DrawResult drawWindowPicture(const Puzzle& z, const DrawSettings& s, QImage spare,
                             Painting painting, KeptBoxes* kept, Finish&& finish) {
    if (s.isLoading) {
        DrawResult unchanged;
        unchanged.p = std::move(spare);
        return unchanged;
    }
    DrawResult result = begun(s);
    QString failure = DrawTexts::kRanOutOfMemory;
    try {
        PreparedPicture prepared =
            preparePicture(z, s, std::move(spare), painting, result, failure, kept);
        finish(prepared, result);
    } catch (...) {
        failed(result, failure);
    }
    return handedBack(std::move(result), s);
}

} // namespace

DrawResult drawIt(const Puzzle& z, const DrawSettings& s, QImage spare, BoxShapes* shapes) {
    return drawWindowPicture(z, s, std::move(spare), Painting::Now, nullptr,
                             [&](PreparedPicture& prepared, DrawResult& result) {
                                 paintNow(z, prepared, shapes, result.messages);
                                 result.p = std::move(prepared.picture);
                             });
}

DrawResult drawInBands(const Puzzle& z, const DrawSettings& s, QImage spare, PictureBands& bands,
                       BoxShapes* shapes, KeptBoxes* kept) {
    bands = PictureBands();
    return drawWindowPicture(z, s, std::move(spare), Painting::InBands, kept,
                             [&](PreparedPicture& prepared, DrawResult& result) {
                                 if (hasBackdrop(prepared.content)) {
                                     paintNow(z, prepared, shapes, result.messages);
                                     result.p = std::move(prepared.picture);
                                 } else {
                                     result.p = std::move(prepared.picture);
                                     bands = PictureBands(std::move(prepared), result.p.height());
                                 }
                             });
}

PictureBands::PictureBands(PreparedPicture prepared, int pictureHeight)
    : from_(std::move(prepared)), left_((pictureHeight + kRows - 1) / kRows) {
    // Each band is whitened as it is drawn, and its boxes are found already.
    from_.content = PuzzleContent();
    from_.picture = QImage();
    drawn_.assign(static_cast<std::size_t>(left_), false);
}

UserMessages PictureBands::draw(QImage& picture, int top, int bottom, BoxShapes* shapes) {
    UserMessages said;
    top = std::max(top, 0);
    bottom = std::min(bottom, picture.height());
    if (!pending() || top >= bottom) {
        return said;
    }
    const int last = std::min((bottom - 1) / kRows, static_cast<int>(drawn_.size()) - 1);
    for (int band = top / kRows; band <= last; ++band) {
        if (!drawn_[static_cast<std::size_t>(band)]) {
            drawBand(picture, band, shapes, said);
        }
    }
    return said;
}

UserMessages PictureBands::drawAll(QImage& picture, BoxShapes* shapes) {
    return draw(picture, 0, picture.height(), shapes);
}

void PictureBands::drawBand(QImage& picture, int band, BoxShapes* shapes, UserMessages& said) {
    drawn_[static_cast<std::size_t>(band)] = true;
    --left_;
    const int top = band * kRows;
    const int rows = std::min(kRows, picture.height() - top);
    // The band's rows of the picture itself, not a copy of them.
    QImage part(picture.bits() + static_cast<std::ptrdiff_t>(top) * picture.bytesPerLine(),
                picture.width(), rows, picture.bytesPerLine(), picture.format());
    part.fill(Qt::white);
    QPainter g(&part);
    if (!g.isActive()) {
        return;
    }
    g.translate(0, -top);
    g.setFont(from_.font);
    const GridCopy& copy = *from_.grid;
    const GridPart grid{{copy.cells.data(), copy.cells.size()},
                        copy.width,
                        copy.height,
                        top,
                        top + rows,
                        copy.codes};
    gridBottom(drawGrid(grid, g, from_.layout, PuzzleContent()), said);
    if (!from_.boxes || from_.boxes->empty()) {
        return;
    }
    try {
        BoxPainter boxes(g, from_.layout.cellSize, 0, shapes);
        from_.boxes->drawBand(band, boxes);
    } catch (...) {
        said.push_back(UserMessage::notice(DrawTexts::kRanOutOfMemory));
    }
}

namespace {

// The backdrop and the letters: paintPuzzle's bottom layer. A band drawn alone gets the
// letters whose ink may reach it, laid out and drawn in the order the whole grid draws them.
// Held boxes, when given, are drawn over the rows done as the letters go down. Answers the
// position just below the puzzle; none when it failed.
std::optional<int> drawGrid(const GridPart& grid, QPainter& g, const PuzzleLayout& layout,
                            const PuzzleContent& what, BoxPainter* held) {
    try {
        Paper paper(g, what.paper);
        const int t = layout.cellSize;
        if (t < 1) {
            throw framework::NilObjectException(QStringLiteral("no cell size"));
        }
        const int offset = layout.top;
        const int width = grid.width;
        const int height = grid.height;
        if (what.maskValid && !what.maskBD.isNull()) {
            paper.fillAll();
            const QRect where = backdropRect(what.maskBD.size(), t, static_cast<double>(offset) + t,
                                             static_cast<double>(t) * width,
                                             static_cast<double>(t) * height, what.picScale);
            if (where.width() > 0 && where.height() > 0) {
                g.save();
                g.setRenderHint(QPainter::SmoothPixmapTransform, true);
                g.drawImage(where, what.maskBD);
                g.restore();
            }
        }

        g.setPen(layout.textColour);
        const double ascent = g.fontMetrics().ascent();
        // Pages and other painters get each letter as a text of its own.
        std::optional<LetterRows> rows;
        if (g.paintEngine() != nullptr && g.paintEngine()->type() == QPaintEngine::Raster) {
            rows.emplace(g);
        } else {
            paper.fillAll();
        }
        // A row is left out only when its ink, and a pixel of antialiasing either way, stays
        // clear of the band.
        double reachUp = std::numeric_limits<double>::infinity();
        double reachDown = std::numeric_limits<double>::infinity();
        if (rows && !grid.firstMet.empty()) {
            for (const char32_t code : grid.firstMet) {
                rows->layOutFirst(code);
            }
            reachUp = rows->reachAbove() + 2.0;
            reachDown = rows->reachBelow() + 2.0;
        }
        const std::span<const char32_t> cells = grid.cells;
        const auto baseline = [&](int r) {
            return truncToInt(static_cast<double>(offset) + (r + 1.0) * t + ascent);
        };
        // How far above its baseline a row's letters may reach, a pixel of antialiasing more.
        const double rise = held != nullptr && rows ? rows->rise(cells) + 2.0 : 0.0;
        QString text;
        for (int r = 0; r < height; ++r) {
            const int y = baseline(r);
            if (y - reachUp >= grid.bottom || y + reachDown < grid.top) {
                continue;
            }
            const std::span<const char32_t> row =
                cells.subspan(static_cast<std::size_t>(r) * static_cast<std::size_t>(width),
                              static_cast<std::size_t>(width));
            for (int c = 0; c < width; ++c) {
                const char32_t code = row[static_cast<std::size_t>(c)];
                // A masked cell leaves the backdrop visible; an unfilled one has no text.
                if (code == kMaskedCell || code == kEmptyCell || code == kNoText) {
                    continue;
                }
                const int x = truncToInt((c + kLetterLeft) * t);
                if (rows) {
                    rows->add(code, x, y);
                } else {
                    text = QString::fromUcs4(&code, 1);
                    g.drawText(x, y, text);
                }
            }
            if (rows) {
                // The ink's last row and a pixel of antialiasing either way are paper first.
                const double below = rows->inkBottom();
                if (below > 0) {
                    paper.fillTo(truncToInt(std::min(std::ceil(below) + 2.0, 2147483647.0)));
                }
                rows->draw();
                if (held != nullptr) {
                    // Done above the paper still to fill and the reach of the next letters.
                    double done = paper.filled();
                    if (r + 1 < height && rise > -std::numeric_limits<double>::infinity()) {
                        done = std::min(done, std::floor(baseline(r + 1) - rise));
                    }
                    held->drawAbove(truncToInt(std::clamp(done, -2147483648.0, 2147483647.0)));
                }
            }
        }
        return puzzleBottom(offset, height, t);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

int paintPuzzle(QPainter& g, const Puzzle& z, const PuzzleLayout& layout,
                const PuzzleContent& content, UserMessages& said, BoxShapes* kept) {
    GridPart grid;
    grid.cells = z.dgridCells();
    grid.width = z.getWidth();
    grid.height = z.getHeight();
    if (!content.duplicateBoxes && !content.solutionBoxes && content.handPlaced == nullptr) {
        return gridBottom(drawGrid(grid, g, layout, content), said);
    }
    // One set of boxes for every layer: a shape drawn in one is copied in the next.
    BoxPainter boxes(g, layout.cellSize, layout.top, kept);
    if (!boxes.canHold()) {
        const int bottom = gridBottom(drawGrid(grid, g, layout, content), said);
        findBoxes(z, layersOf(layout, content), boxes, said);
        return bottom;
    }
    // Found first and drawn over the letters band by band, while each band is in the cache.
    boxes.hold();
    std::exception_ptr failed;
    try {
        findBoxes(z, layersOf(layout, content), boxes, said);
    } catch (...) {
        failed = std::current_exception(); // after the letters and the boxes found before it
    }
    const int bottom = gridBottom(drawGrid(grid, g, layout, content, &boxes), said);
    boxes.finish();
    if (failed) {
        std::rethrow_exception(failed);
    }
    return bottom;
}

UserMessages HiLiteSingleWord(const Puzzle& z, ViewState& view, const QString& word, QImage& p,
                              BoxShapes* kept) {
    UserMessages said;
    if (!p.isNull()) {
        // The picture was drawn in the view's cell size and letter font.
        QPainter g(&p);
        g.setFont(view.letterFont);
        BoxPainter boxes(g, view.tSize, 0, kept);
        if (!view.lastHiliteWord.isEmpty()) {
            findWords(z, view.lastHiliteWord, true, boxes, view.CBlack, nullptr, said);
        }
        findWords(z, word, true, boxes, view.cRed, nullptr, said);
    }
    view.lastHiliteWord = word;
    return said;
}
