// Rendering a puzzle with a real font on the offscreen platform: the window's picture, the
// solution and duplicate boxes, hand-placed words, highlighting, the backdrop and drawing
// from an offset.
#include "DrawingTestSupport.h"

#include "drawing/BandBoxes.h"
#include "drawing/BoxPainter.h"
#include "drawing/DrawGeometry.h"
#include "drawing/PuzzlePicture.h"
#include "drawing/WordFinding.h"
#include "puzzle/SortedList.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

using testsupport::dodrawit;
using testsupport::FindingPuzzle;
using testsupport::Hilite;

namespace {

const QString kFont = QStringLiteral("DejaVu Sans");
constexpr int kFontSize = 20;
const QColor kBlue(0, 0, 255);

// CAT is placed in row 0 and occurs again in row 2; DOG is placed in row 4; the first two
// cells of row 3 are masked.
const QStringList kRows{QStringLiteral("CATBDF"), QStringLiteral("GHJKLM"),
                        QStringLiteral("NCATPS"), QStringLiteral("  VXYO"),
                        QStringLiteral("DOGUIE")};

std::unique_ptr<FindingPuzzle> placedPuzzle(const QStringList& rows = kRows) {
    auto z = FindingPuzzle::make(rows);
    z->place(QStringLiteral("CAT"), 0, 0, 2);
    z->place(QStringLiteral("DOG"), 0, 4, 2);
    return z;
}

DrawSettings look() {
    DrawSettings s;
    s.theFont = kFont;
    s.theFontSize = kFontSize;
    s.theFontSpacing = kFontSize;
    s.theTextColour = kBlue;
    return s;
}

int textHeight() {
    return QFontMetrics(letterFont(kFont, kFontSize)).height();
}

bool isWhite(QColor c) {
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}
bool isRed(QColor c) {
    return c.red() > 180 && c.green() < 80 && c.blue() < 80;
}
bool isBlue(QColor c) {
    return c.blue() > 180 && c.red() < 80 && c.green() < 80;
}

int countPixels(const QImage& image, QRect area, const std::function<bool(QColor)>& matches) {
    int n = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += matches(image.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return n;
}

int notWhite(const QImage& image, QRect area) {
    return countPixels(image, area, [](QColor c) { return !isWhite(c); });
}

// Where the boxes of a horizontal word in grid row r lie, and nothing of another row's box.
QRect rowBand(const QImage& p, int t, int r) {
    return QRect(0, (r * 10 + 12) * t / 10, p.width(), 9 * t / 10);
}

} // namespace

class PuzzleDrawing : public ::testing::Test {
protected:
    testsupport::Heard messages;
};

TEST_F(PuzzleDrawing, SizesThePictureByTheCellSizeAndSetsTheScrollRanges) {
    const auto z = placedPuzzle();
    DrawSettings s = look();
    s.theFontSpacing = kFontSize + 3;
    s.canvasWidth = 100;
    s.canvasHeight = 1000;
    const DrawResult r = messages.take(drawIt(*z, s));

    const int t = textHeight() + 3;
    ASSERT_TRUE(r.changed);
    EXPECT_EQ(r.GSIZE, t);
    EXPECT_EQ(r.p.size(), QSize(8 * t, 7 * t)) << "the grid and a one-cell margin";
    EXPECT_EQ(r.hsbMax, 8 * t - 100);
    EXPECT_EQ(r.vsbMax, 7 * t - 1000) << "a canvas larger than the picture stays negative";
    EXPECT_TRUE(messages.notices().isEmpty());

    // While a document loads nothing changes, not even the cell size.
    s.isLoading = true;
    s.theFontSpacing = kFontSize + 9;
    EXPECT_FALSE(drawIt(*z, s).changed);
}

TEST_F(PuzzleDrawing, ACellSizeBelowOneEndsInTheNoticeAndABlankPicture) {
    const auto z = placedPuzzle();
    DrawSettings s = look();
    s.theFontSpacing = -textHeight();
    s.canvasWidth = 50;
    const DrawResult r = messages.take(drawIt(*z, s));
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.GSIZE, -kFontSize);
    EXPECT_EQ(r.p.size(), QSize(1, 1));
    EXPECT_TRUE(isWhite(r.p.pixelColor(0, 0)));
    EXPECT_EQ(r.hsbMax, 1 - 50);
    EXPECT_EQ(messages.notices(),
              QStringList{QStringLiteral("Ran out of memory. Unable to complete.")});
    EXPECT_TRUE(messages.alerts().isEmpty());
}

TEST_F(PuzzleDrawing, AFailureWhileBoxingEndsInTheNoticeAndNoHalfDrawnPicture) {
    const auto z = placedPuzzle();
    z->setNumberOfWords(3); // one word more than the puzzle holds
    DrawSettings s = look();
    s.showSolution = true;
    s.checkDuplicates = true;
    const DrawResult r = messages.take(drawIt(*z, s));
    EXPECT_EQ(r.p.size(), QSize(1, 1));
    EXPECT_EQ(r.GSIZE, textHeight()) << "the cell size was set before the failure";
    EXPECT_EQ(messages.notices(),
              QStringList{QStringLiteral("Ran out of memory. Unable to complete.")});
    // What the check found before it failed comes first: CAT is found twice.
    EXPECT_EQ(messages.said,
              (UserMessages{UserMessage::beep(), UserMessage::notice(QStringLiteral(
                                                     "Ran out of memory. Unable to complete."))}));
}

// A window redraws into the picture it showed. The spare is drawn into only when it has the
// new picture's size and format and nothing else holds it; whatever it held before, the result
// is the picture a new drawing gives, and a picture someone else holds is never drawn on.
TEST_F(PuzzleDrawing, ASparePictureIsReusedOnlyWhenItFitsAndIsNotShared) {
    const auto z = placedPuzzle();
    const auto larger = placedPuzzle(QStringList(8, QStringLiteral("CATCATCAT")));
    DrawSettings s = look();
    s.showSolution = true;
    s.checkDuplicates = true;
    const QImage expected = drawIt(*z, s).p;
    DrawSettings other = look(); // the spare shows no boxes, so leftovers would show
    other.theTextColour = Qt::green;

    struct Case {
        const char* name;
        std::function<QImage()> spare;
        bool shared;
        bool reused;
    };
    const auto drawnWith = [&](const DrawSettings& settings) { return drawIt(*z, settings).p; };
    const std::vector<Case> cases{
        {"same size", [&] { return drawnWith(other); }, false, true},
        {"same size, still held elsewhere", [&] { return drawnWith(other); }, true, false},
        {"a larger puzzle's", [&] { return drawIt(*larger, other).p; }, false, false},
        {"another format",
         [&] { return drawnWith(other).convertToFormat(QImage::Format_ARGB32_Premultiplied); },
         false, false},
        {"none", [] { return QImage(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The spare lives in memory the test holds, so a picture refused and freed cannot have
        // its address handed straight back to the new one.
        const QImage made = c.spare();
        std::vector<uchar> ownMemory(static_cast<std::size_t>(made.sizeInBytes()));
        QImage spare = made.isNull() ? QImage()
                                     : QImage(ownMemory.data(), made.width(), made.height(),
                                              made.bytesPerLine(), made.format());
        if (!made.isNull()) {
            std::copy_n(made.constBits(), made.sizeInBytes(), ownMemory.begin());
        }
        const uchar* const memory = spare.constBits();
        const QImage held = c.shared ? spare : QImage();
        const QImage heldBefore = held.copy();
        const DrawResult r = drawIt(*z, s, std::move(spare));
        EXPECT_EQ(r.p, expected);
        EXPECT_EQ(r.p.format(), expected.format());
        EXPECT_EQ(r.p.constBits() == memory, c.reused);
        EXPECT_EQ(held, heldBefore) << "a picture held elsewhere is never drawn on";
    }

    // While a document loads the spare comes back as it was.
    QImage spare = drawnWith(other);
    const QImage before = spare.copy();
    const uchar* const memory = spare.constBits();
    s.isLoading = true;
    const DrawResult r = drawIt(*z, s, std::move(spare));
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(r.p.constBits(), memory);
    EXPECT_EQ(r.p, before);
}

// The picture is whitened a band at a time ahead of its letters. With cells lower than the
// letters, descenders reach into the row below and accents into the row above; over a spare
// that was all black, every letter is whole and nothing of the spare shows.
TEST_F(PuzzleDrawing, LettersReachingIntoTheNextRowSurviveTheWhiteningOfIt) {
    const auto z =
        FindingPuzzle::make({QStringLiteral("gjpqy\u00C9"), QStringLiteral("\u00C5\u00C7jg\u4E2Dy"),
                             QStringLiteral("y\u00DCpqj\u00C1"), QStringLiteral("gyj\u00D6pq")});
    DrawSettings s = look();
    s.theFontSpacing = kFontSize - textHeight() / 2; // cells half as high as the letters
    QImage spare = messages.take(drawIt(*z, s)).p;
    ASSERT_FALSE(spare.isNull());
    spare.fill(Qt::black);
    const uchar* const memory = spare.constBits();
    const DrawResult r = messages.take(drawIt(*z, s, std::move(spare)));
    ASSERT_FALSE(r.failed);
    ASSERT_EQ(r.p.constBits(), memory);
    ASSERT_LT(r.GSIZE, textHeight());

    QImage expected(r.p.size(), r.p.format());
    expected.fill(Qt::white);
    {
        QPainter g(&expected);
        g.setFont(letterFont(s.theFont, s.theFontSize));
        dodrawit(*z, g, 0, r.GSIZE, s, messages);
    }
    EXPECT_EQ(r.p, expected);
    EXPECT_TRUE(messages.alerts().isEmpty());
}

// A picture past 32 MiB is made in memory of its own: it is drawn whole, a copy held elsewhere
// keeps it alive through the next drawing (which then takes new memory), and once it is the
// view's alone the next drawing reuses it.
TEST_F(PuzzleDrawing, APictureOfOver32MiBIsDrawnWholeAndReused) {
    constexpr int kSide = 130;
    QStringList rows;
    for (int r = 0; r < kSide; ++r) {
        QString row;
        for (int c = 0; c < kSide; ++c) {
            row += QChar(u'A' + (r * 7 + c * 3) % 26);
        }
        rows << row;
    }
    const auto z = FindingPuzzle::make(rows);
    const DrawSettings s = look();
    DrawSettings green = s;
    green.theTextColour = Qt::green;
    const auto lettersAlone = [&](const DrawSettings& settings, QSize size, int t) {
        QImage expected(size, QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter g(&expected);
        g.setFont(letterFont(settings.theFont, settings.theFontSize));
        dodrawit(*z, g, 0, t, settings, messages);
        return expected;
    };

    const DrawResult first = messages.take(drawIt(*z, s));
    ASSERT_FALSE(first.failed);
    ASSERT_GE(first.p.sizeInBytes(), qsizetype{32} << 20);
    const QImage expected = lettersAlone(s, first.p.size(), first.GSIZE);
    EXPECT_EQ(first.p, expected);

    QImage held = first.p;
    DrawResult second = messages.take(drawIt(*z, green, first.p));
    EXPECT_NE(second.p.constBits(), held.constBits());
    EXPECT_EQ(second.p, lettersAlone(green, second.p.size(), second.GSIZE));
    EXPECT_EQ(held, expected) << "the held copy is never drawn on";
    held = QImage();

    QImage spare = std::move(second.p);
    const uchar* const memory = spare.constBits();
    const DrawResult third = messages.take(drawIt(*z, s, std::move(spare)));
    EXPECT_EQ(third.p.constBits(), memory);
    EXPECT_EQ(third.p, expected);
    EXPECT_TRUE(messages.alerts().isEmpty());
}

// A failure while boxing leaves the blank picture, even when a spare was drawn into.
TEST_F(PuzzleDrawing, AFailureAfterReusingTheSpareStillEndsInTheBlankPicture) {
    const auto z = placedPuzzle();
    DrawSettings s = look();
    QImage spare = drawIt(*z, s).p;
    z->setNumberOfWords(3); // one word more than the puzzle holds
    s.showSolution = true;
    s.checkDuplicates = true;
    const DrawResult r = drawIt(*z, s, std::move(spare));
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.p.size(), QSize(1, 1));
    EXPECT_TRUE(isWhite(r.p.pixelColor(0, 0)));
}

// The window's picture fails alike whether it is drawn whole or in bands, over a spare or not:
// the notice, the blank 1 x 1 picture with its scroll ranges, the cell size, and no bands left
// to draw.
TEST_F(PuzzleDrawing, AFailureEndsAlikeWholeOrInBands) {
    const auto failing = placedPuzzle();
    failing->setNumberOfWords(3); // one word more than the puzzle holds
    const auto wide = FindingPuzzle::make(QStringList(3, QString(2000, u'A')));
    const QString ranOut = QStringLiteral("Ran out of memory. Unable to complete.");
    const QString tooLarge =
        QStringLiteral("A grid of 2000 \u00D7 3 is too large to show at letter size 20.");
    struct Case {
        const char* name;
        const FindingPuzzle* z;
        bool inBands;
        bool spare;
        QString notice; // how it begins
    };
    const Case cases[] = {
        {"boxing, whole", failing.get(), false, false, ranOut},
        {"boxing, in bands", failing.get(), true, false, ranOut},
        {"boxing, in bands over a spare", failing.get(), true, true, ranOut},
        {"too large, whole", wide.get(), false, false, tooLarge},
        {"too large, in bands", wide.get(), true, true, tooLarge},
    };
    DrawSettings s = look();
    s.showSolution = true;
    s.checkDuplicates = true;
    s.canvasWidth = 60;
    s.canvasHeight = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::Heard caught;
        QImage spare = c.spare ? drawIt(*placedPuzzle(), look()).p : QImage();
        PictureBands bands;
        const DrawResult r = caught.take(c.inBands ? drawInBands(*c.z, s, std::move(spare), bands)
                                                   : drawIt(*c.z, s, std::move(spare)));
        EXPECT_TRUE(r.changed);
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(r.p.size(), QSize(1, 1));
        EXPECT_TRUE(isWhite(r.p.pixelColor(0, 0)));
        EXPECT_EQ(r.GSIZE, textHeight());
        EXPECT_EQ(r.hsbMax, 1 - 60);
        EXPECT_EQ(r.vsbMax, 1 - 40);
        EXPECT_FALSE(bands.pending());
        ASSERT_EQ(caught.notices().size(), 1);
        EXPECT_TRUE(caught.notices().front().startsWith(c.notice))
            << caught.notices().front().toStdString();
    }
}

// A box's shape in a second colour whose channels are all 0 or 255 is taken from the cover of
// the same outline in the first, not stroked again: it gives exactly the pixels of the shape
// stroked in that colour, blended into a window's picture and copied under a clip, at cell
// sizes whose pens cover pixels in part. A colour with another channel is stroked anew.
TEST_F(PuzzleDrawing, AShapeTakenFromAnotherColoursCoverIsTheOneStrokedInIt) {
    std::vector<BoxEnds> boxes;
    std::set<std::pair<int, int>> outlines; // a word read either way has one
    for (int direction = 0; direction < kDirectionCount; ++direction) {
        for (int length = 1; length <= 7; ++length) {
            const BoxEnds ends = boxEnds(4 + length % 3, 5 + direction % 4, direction, length);
            boxes.push_back(ends);
            outlines.emplace(ends.c2 - ends.c1, ends.r2 - ends.r1);
        }
    }
    const auto paint = [&boxes](int cell, bool clipped, const QColor& colour, BoxShapes* kept) {
        QImage p(cell * 20, cell * 20, QImage::Format_RGB32);
        p.fill(Qt::white);
        QPainter g(&p);
        g.setFont(letterFont(kFont, kFontSize));
        if (clipped) {
            g.setClipRect(p.rect());
        }
        BoxPainter painter(g, cell, 0, kept);
        for (const BoxEnds& ends : boxes) {
            painter.draw(ends, colour);
        }
        painter.finish();
        return p;
    };
    struct Case {
        QColor colour;
        bool taken; // from the cover of another colour met before
    };
    const Case cases[] = {{Qt::black, false},
                          {QColor(255, 0, 0), true},
                          {kBlue, true},
                          {QColor(255, 0, 255), true},
                          {QColor(40, 90, 200), false}};
    for (const int cell : {9, 14, 23, 31}) {
        for (const bool clipped : {false, true}) {
            SCOPED_TRACE(testing::Message() << "cell " << cell << (clipped ? ", clipped" : ""));
            BoxShapes kept;
            for (const Case& c : cases) {
                SCOPED_TRACE(c.colour.name().toStdString());
                const std::size_t before = kept.recoloured();
                const QImage taken = paint(cell, clipped, c.colour, &kept);
                EXPECT_EQ(kept.recoloured() - before, c.taken ? outlines.size() : 0u);
                const QImage stroked = paint(cell, clipped, c.colour, nullptr);
                ASSERT_NE(stroked, paint(cell, clipped, Qt::white, nullptr)) << "no boxes drawn";
                for (int y = 0; y < taken.height(); ++y) {
                    const auto* a = reinterpret_cast<const QRgb*>(taken.constScanLine(y));
                    const auto* b = reinterpret_cast<const QRgb*>(stroked.constScanLine(y));
                    const auto at = std::mismatch(a, a + taken.width(), b);
                    ASSERT_EQ(at.first, a + taken.width())
                        << "at " << at.first - a << ", " << y << ": " << std::hex << *at.first
                        << " not " << *at.second;
                }
            }
        }
    }
}

// A view keeps its box shapes from one drawing to the next: a shape is stroked again only for
// a new cell size or colour, and every drawing gives the picture a drawing of its own gives.
TEST_F(PuzzleDrawing, KeptBoxShapesAreStrokedOnceAndGiveTheSamePictures) {
    const auto z = placedPuzzle();
    DrawSettings solution = look();
    solution.showSolution = true;
    solution.checkDuplicates = true;
    DrawSettings green = solution;
    green.theTextColour = Qt::green;
    DrawSettings wider = solution;
    wider.theFontSpacing += 5;
    struct Step {
        const char* name;
        DrawSettings settings;
        bool strokesNew;
    };
    const std::vector<Step> steps{
        {"first", solution, true},        {"again", solution, false}, {"text colour", green, true},
        {"cell size", wider, true},       {"back", solution, true}, // the size changed meanwhile
        {"letters alone", look(), false},
    };
    BoxShapes kept;
    QImage spare;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::size_t before = kept.stroked();
        const DrawResult r = drawIt(*z, step.settings, std::move(spare), &kept);
        EXPECT_EQ(kept.stroked() > before, step.strokesNew);
        EXPECT_EQ(r.p, drawIt(*z, step.settings).p);
        spare = r.p;
    }

    // A highlight takes its shapes from the same store.
    const DrawResult drawn = drawIt(*z, solution, QImage(), &kept);
    ViewState view;
    view.take(drawn);
    ViewState alone = view;
    QImage p = drawn.p;
    QImage expected = drawn.p;
    messages.add(HiLiteSingleWord(*z, view, QStringLiteral("CAT"), p, &kept));
    messages.add(HiLiteSingleWord(*z, alone, QStringLiteral("CAT"), expected));
    const std::size_t before = kept.stroked();
    messages.add(HiLiteSingleWord(*z, view, QStringLiteral("DOG"), p, &kept));
    messages.add(HiLiteSingleWord(*z, alone, QStringLiteral("DOG"), expected));
    EXPECT_EQ(kept.stroked(), before) << "both words are three letters across";
    EXPECT_EQ(p, expected);
    EXPECT_TRUE(messages.alerts().isEmpty());
}

struct MaskedCase {
    const char* name;
    QString row3;
    bool inkExpected;
};

class MaskedCells : public PuzzleDrawing, public ::testing::WithParamInterface<MaskedCase> {};

TEST_P(MaskedCells, WhiteBackgroundAndNoInkWhereCellsAreMasked) {
    QStringList rows = kRows;
    rows[3] = GetParam().row3;
    const auto z = placedPuzzle(rows);
    const DrawResult r = drawIt(*z, look());
    const int t = r.GSIZE;
    const QImage& p = r.p;

    EXPECT_EQ(notWhite(p, QRect(0, 0, p.width(), t)), 0) << "top margin";
    EXPECT_EQ(notWhite(p, QRect(0, 0, t, p.height())), 0) << "left margin";
    EXPECT_GT(notWhite(p, QRect(3 * t, t, t, t)), 0) << "the letter of cell (2, 0)";
    // Cells (0, 3) and (1, 3) with the letters' overhang to the right.
    const int ink = notWhite(p, QRect(t, 4 * t, 23 * t / 10, t));
    EXPECT_EQ(ink > 0, GetParam().inkExpected) << ink;
}

INSTANTIATE_TEST_SUITE_P(Cases, MaskedCells,
                         ::testing::Values(MaskedCase{"masked", QStringLiteral("  VXYO"), false},
                                           MaskedCase{"letters", QStringLiteral("WZVXYO"), true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Letters stand with their left edge at 1.4 cells into their column and on a baseline one
// ascent below the top of their row. H sits on the baseline with a small left bearing.
TEST_F(PuzzleDrawing, ALetterStandsAtItsLeftEdgeAndBaseline) {
    const auto z =
        FindingPuzzle::make({QStringLiteral("   "), QStringLiteral("  H"), QStringLiteral("   ")});
    const DrawResult r = drawIt(*z, look());
    const int t = r.GSIZE;
    const QImage& p = r.p;
    int left = p.width();
    int bottom = -1;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            if (!isWhite(p.pixelColor(x, y))) {
                left = std::min(left, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    const int edge = (2 + 1.4) * t;
    const int baseline = 2 * t + QFontMetrics(letterFont(kFont, kFontSize)).ascent();
    EXPECT_GE(left, edge);
    EXPECT_LE(left, edge + t / 6) << "no more than the glyph's left bearing";
    EXPECT_EQ(bottom, baseline - 1) << "ink stops on the baseline";
}

struct SolutionCase {
    const char* name;
    bool showSolution;
    bool checkDuplicates;
    bool redInRow2;
    bool boxInRow0;
    int beeps;
};

class SolutionBoxes : public PuzzleDrawing, public ::testing::WithParamInterface<SolutionCase> {};

TEST_P(SolutionBoxes, PlacedWordsInTheTextColourAndOnlyExtraOccurrencesInRed) {
    const SolutionCase& c = GetParam();
    const auto z = placedPuzzle();
    DrawSettings s = look();
    s.showSolution = c.showSolution;
    s.checkDuplicates = c.checkDuplicates;
    const DrawResult r = messages.take(drawIt(*z, s));
    const int t = r.GSIZE;
    const QImage& p = r.p;

    EXPECT_EQ(countPixels(p, rowBand(p, t, 2), isRed) > 0, c.redInRow2);
    EXPECT_EQ(countPixels(p, rowBand(p, t, 0), isRed), 0) << "the solution box covers the red one";
    EXPECT_EQ(countPixels(p, rowBand(p, t, 4), isRed), 0);
    // The box's rounded left end, left of the first letter.
    const QRect leftEnd(11 * t / 10, 0, t / 4, p.height());
    EXPECT_EQ(countPixels(p, leftEnd & rowBand(p, t, 0), isBlue) > 0, c.boxInRow0);
    EXPECT_EQ(messages.beeps(), c.beeps) << "one beep for the word found twice";
    EXPECT_TRUE(messages.alerts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolutionBoxes,
    ::testing::Values(SolutionCase{"solution_and_duplicates", true, true, true, true, 1},
                      SolutionCase{"solution_only", true, false, false, true, 0},
                      SolutionCase{"duplicates_without_solution", false, true, false, false, 0},
                      SolutionCase{"neither", false, false, false, false, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PuzzleDrawing, HandPlacedWordsAreBoxedInRedOnlyWhileTheyStillRead) {
    const auto z = placedPuzzle();
    SortedList list;
    list.Add(QStringLiteral("DOG"), {});
    list.Add(QStringLiteral("VXZ"), {}); // the grid reads VXY there now
    list.Add(QStringLiteral("GHJ"), {}); // left from a larger grid
    list.Add(QStringLiteral("KLM"), {}); // not marked
    list.CleanAlpha();
    list.MarkWord(QStringLiteral("DOG"), 0, 4, 2);
    list.MarkWord(QStringLiteral("VXZ"), 2, 3, 2);
    list.MarkWord(QStringLiteral("GHJ"), 40, 1, 2);
    DrawSettings s = look();
    s.wordList = &list;
    const DrawResult r = messages.take(drawIt(*z, s));
    const int t = r.GSIZE;

    EXPECT_GT(countPixels(r.p, rowBand(r.p, t, 4), isRed), 0);
    EXPECT_EQ(countPixels(r.p, rowBand(r.p, t, 3), isRed), 0);
    EXPECT_EQ(countPixels(r.p, rowBand(r.p, t, 1), isRed), 0);
    EXPECT_TRUE(messages.notices().isEmpty());
}

TEST_F(PuzzleDrawing, HighlightingRedrawsThePreviousWordInTheTextColour) {
    const auto z = placedPuzzle();
    const DrawResult drawn = drawIt(*z, look());
    QImage p = drawn.p;
    ViewState view;
    view.take(drawn);
    const int t = view.tSize;
    const auto redIn = [&](int row) { return countPixels(p, rowBand(p, t, row), isRed); };

    EXPECT_TRUE(HiLiteSingleWord(*z, view, QStringLiteral("CAT"), p).empty());
    EXPECT_GT(redIn(0), 0);
    EXPECT_GT(redIn(2), 0) << "every occurrence";
    EXPECT_EQ(redIn(4), 0);

    EXPECT_TRUE(HiLiteSingleWord(*z, view, QStringLiteral("DOG"), p).empty());
    EXPECT_EQ(redIn(0), 0);
    EXPECT_EQ(redIn(2), 0);
    EXPECT_GT(redIn(4), 0);
    const QRect leftEnd(11 * t / 10, 0, t / 4, p.height());
    EXPECT_GT(countPixels(p, leftEnd & rowBand(p, t, 0), isBlue), 0) << "CAT now in CBlack";

    EXPECT_TRUE(HiLiteSingleWord(*z, view, QStringLiteral("DOG"), p).empty());
    EXPECT_GT(redIn(4), 0) << "the same word again stays red";

    // An empty word is no word: the answer has the alert for the user.
    EXPECT_EQ(HiLiteSingleWord(*z, view, QString(), p),
              UserMessages{UserMessage::alert(FindTexts::kNullWord)});
}

struct BoxFontCase {
    const char* name;
    const char* family;
    int size;
    int spacing;
};

class BoxesAroundLetters : public PuzzleDrawing,
                           public ::testing::WithParamInterface<BoxFontCase> {};

namespace {

// The smallest rectangle holding every pixel that matches.
QRect inkOf(const QImage& image, const std::function<bool(QColor)>& matches) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (matches(image.pixelColor(x, y))) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

QPointF middleOf(const QRect& r) {
    return {r.left() + r.width() / 2.0, r.top() + r.height() / 2.0};
}

} // namespace

// The letters in blue and the box of a hand-placed word in red: the box surrounds the letters
// and its middle is theirs, whatever the font's ascent and the spacing.
TEST_P(BoxesAroundLetters, ABoxIsCentredOnItsLetters) {
    const BoxFontCase& c = GetParam();
    const auto z = FindingPuzzle::make(
        {QStringLiteral("     "), QStringLiteral(" HEH "), QStringLiteral("     ")});
    SortedList list;
    list.Add(QStringLiteral("HEH"), {});
    list.CleanAlpha();
    list.MarkWord(QStringLiteral("HEH"), 1, 1, 2);
    DrawSettings s = look();
    s.theFont = QString::fromLatin1(c.family);
    s.theFontSize = c.size;
    s.theFontSpacing = c.spacing;
    s.wordList = &list;
    const DrawResult r = messages.take(drawIt(*z, s));
    ASSERT_FALSE(r.p.size() == QSize(1, 1));

    const auto bluish = [](QColor k) {
        return k.blue() > k.red() + 60 && k.blue() > k.green() + 60;
    };
    const auto reddish = [](QColor k) {
        return k.red() > k.blue() + 60 && k.red() > k.green() + 60;
    };
    const QRect letters = inkOf(r.p, bluish);
    const QRect box = inkOf(r.p, reddish);
    ASSERT_FALSE(letters.isEmpty());
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LT(box.top(), letters.top());
    EXPECT_GT(box.bottom(), letters.bottom());
    EXPECT_LT(box.left(), letters.left());
    EXPECT_GT(box.right(), letters.right());
    const QPointF offCentre = middleOf(box) - middleOf(letters);
    EXPECT_LE(std::abs(offCentre.y()), 1.5)
        << "box " << box.top() << ".." << box.bottom() << ", letters " << letters.top() << ".."
        << letters.bottom();
    EXPECT_LE(std::abs(offCentre.x()), 2.0)
        << "box " << box.left() << ".." << box.right() << ", letters " << letters.left() << ".."
        << letters.right();
    EXPECT_TRUE(messages.notices().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxesAroundLetters,
                         ::testing::Values(BoxFontCase{"dejavu_12", "DejaVu Sans", 12, 12},
                                           BoxFontCase{"c059_12", "C059", 12, 12},
                                           BoxFontCase{"dejavu_20_wide", "DejaVu Sans", 20, 36},
                                           BoxFontCase{"c059_30", "C059", 30, 30}),
                         [](const auto& p) { return std::string(p.param.name); });

// The cases above mean two fonts only while both are installed: their ascents differ.
TEST(BoxFonts, TheTwoFontsOfTheBoxCheckDifferInAscent) {
    EXPECT_NE(QFontMetrics(letterFont(QStringLiteral("DejaVu Sans"), 12)).ascent(),
              QFontMetrics(letterFont(QStringLiteral("C059"), 12)).ascent());
}

struct BackdropCase {
    const char* name;
    bool maskValid;
    bool withPicture;
    int scale;
    QPoint inside;  // green when the backdrop is drawn
    QPoint outside; // always white
};

class Backdrop : public PuzzleDrawing, public ::testing::WithParamInterface<BackdropCase> {};

// A 10 x 10 grid of masked cells with cells of 30: a 400 x 200 backdrop goes to (30, 105),
// 300 x 150 at full scale, (105, 142) 150 x 75 at half scale.
TEST_P(Backdrop, DrawnByThePlacementRuleOnlyWhileTheMaskIsInForce) {
    const BackdropCase& c = GetParam();
    const auto z = FindingPuzzle::make(QStringList(10, QString(10, u' ')));
    DrawSettings s = look();
    s.theFontSpacing = 30 - textHeight() + kFontSize;
    s.maskValid = c.maskValid;
    if (c.withPicture) {
        s.maskBD = QImage(400, 200, QImage::Format_RGB32);
        s.maskBD.fill(Qt::green);
    }
    s.picScale = c.scale;
    const DrawResult r = drawIt(*z, s);
    ASSERT_EQ(r.GSIZE, 30);

    const bool drawn = c.maskValid && c.withPicture;
    const QColor in = r.p.pixelColor(c.inside);
    EXPECT_EQ(in.green() > 200 && in.red() < 50, drawn) << in.name().toStdString();
    EXPECT_TRUE(isWhite(r.p.pixelColor(c.outside)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Backdrop,
    ::testing::Values(BackdropCase{"full_top_edge", true, true, 100, {180, 107}, {180, 102}},
                      BackdropCase{"full_bottom_edge", true, true, 100, {320, 252}, {320, 257}},
                      BackdropCase{"half", true, true, 50, {107, 144}, {102, 144}},
                      BackdropCase{"half_far_corner", true, true, 50, {252, 214}, {252, 219}},
                      BackdropCase{"mask_off", false, true, 100, {180, 180}, {180, 102}},
                      BackdropCase{"no_picture", true, false, 100, {180, 180}, {180, 102}}),
    [](const auto& p) { return std::string(p.param.name); });

// A white page with the letter font, as printing and export prepare one.
class Page {
public:
    Page(QSize size, const DrawSettings& s) : image_(size, QImage::Format_RGB32) {
        image_.fill(Qt::white);
        g_.begin(&image_);
        g_.setFont(letterFont(s.theFont, s.theFontSize));
    }
    QPainter& g() { return g_; }
    const QImage& image() {
        g_.end();
        return image_;
    }

private:
    QImage image_;
    QPainter g_;
};

TEST_F(PuzzleDrawing, DodrawitDrawsTheSameLettersFromAnOffset) {
    const auto z = placedPuzzle();
    const DrawSettings s = look();
    const DrawResult r = messages.take(drawIt(*z, s));
    const QImage& p = r.p;
    const int t = r.GSIZE;

    Page page(p.size() + QSize(0, 100), s);
    EXPECT_EQ(dodrawit(*z, page.g(), 100, t, s, messages), 100 + 7 * t);
    EXPECT_EQ(page.image().copy(0, 100, p.width(), p.height()), p);
    EXPECT_EQ(notWhite(page.image(), QRect(0, 0, p.width(), 100)), 0);
    EXPECT_TRUE(messages.alerts().isEmpty());
}

// The cell size given is the one used, whatever an earlier drawIt drew with.
TEST_F(PuzzleDrawing, DodrawitTakesTheCellSizeItIsGiven) {
    constexpr int kCell = 30;
    DrawSettings s = look();
    s.theFontSpacing = kCell - textHeight() + kFontSize;
    const auto reference = placedPuzzle();
    const DrawResult drawn = messages.take(drawIt(*reference, s));
    const QImage& expected = drawn.p;
    ASSERT_EQ(drawn.GSIZE, kCell);

    const auto z = placedPuzzle();
    Page fresh(expected.size(), s);
    EXPECT_EQ(dodrawit(*z, fresh.g(), 0, kCell, s, messages), 7 * kCell) << "never drawn before";
    EXPECT_EQ(fresh.image(), expected);

    ASSERT_NE(messages.take(drawIt(*z, look())).GSIZE, kCell);
    Page after(expected.size(), s);
    EXPECT_EQ(dodrawit(*z, after.g(), 0, kCell, s, messages), 7 * kCell)
        << "after a drawIt at another size";
    EXPECT_EQ(after.image(), expected);
    EXPECT_TRUE(messages.alerts().isEmpty());
}

TEST_F(PuzzleDrawing, DodrawitWithACellSizeBelowOneReportsAndAnswersZero) {
    const auto z = placedPuzzle();
    Page page(QSize(50, 50), look());
    EXPECT_EQ(dodrawit(*z, page.g(), 100, 0, look(), messages), 0);
    EXPECT_EQ(messages.alerts(), QStringList{QStringLiteral("Nil object in dodrawIt")});
}

// Every layer the window's picture can hold, drawn onto a page below 100 units of other
// matter: the same pixels as the picture, moved down.
TEST_F(PuzzleDrawing, PaintPuzzleDrawsTheWindowsPictureAtTheLayoutsOffset) {
    const auto z = placedPuzzle();
    SortedList list;
    list.Add(QStringLiteral("HJK"), {});
    list.CleanAlpha();
    list.MarkWord(QStringLiteral("HJK"), 1, 1, 2);
    QImage backdrop(40, 10, QImage::Format_RGB32);
    backdrop.fill(Qt::green);

    DrawSettings s = look();
    s.showSolution = true;
    s.checkDuplicates = true;
    s.wordList = &list;
    s.maskValid = true;
    s.maskBD = backdrop;
    const DrawResult r = messages.take(drawIt(*z, s));
    const int t = r.GSIZE;
    ASSERT_EQ(r.p.size(), pictureSize(6, 5, t));
    EXPECT_GT(countPixels(r.p, rowBand(r.p, t, 2), isRed), 0) << "the duplicate";
    EXPECT_GT(countPixels(r.p, rowBand(r.p, t, 1), isRed), 0) << "the hand-placed word";
    EXPECT_GT(countPixels(r.p, rowBand(r.p, t, 4), isBlue), 0) << "a solution box";
    const int beeps = messages.beeps();

    PuzzleContent what;
    what.maskValid = true;
    what.maskBD = backdrop;
    what.duplicateBoxes = true;
    what.solutionBoxes = true;
    what.handPlaced = &list;
    Page page(r.p.size() + QSize(0, 100), s);
    EXPECT_EQ(paintPuzzle(page.g(), *z, PuzzleLayout{t, 100, kBlue}, what, messages.said),
              100 + 7 * t);
    EXPECT_EQ(page.image().copy(0, 100, r.p.width(), r.p.height()), r.p);
    EXPECT_EQ(notWhite(page.image(), QRect(0, 0, r.p.width(), 100)), 0);
    EXPECT_EQ(messages.beeps(), 2 * beeps);
    EXPECT_TRUE(messages.alerts().isEmpty());
    EXPECT_TRUE(messages.notices().isEmpty());
}

// ---- The same pictures as drawing each letter and each box on its own

namespace {

// The largest difference of any colour channel between two pictures of one size, and where.
struct Difference {
    int most = 0;
    QPoint at;
};

Difference differenceOf(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            if (most > d.most) {
                d = {most, QPoint(x, y)};
            }
        }
    }
    return d;
}

// Antialiased edges may round differently; a letter or box out of place differs by far more.
constexpr int kWithinAntialiasing = 16;

// The letters as they were drawn before rows: each cell a text of its own at its left edge and
// baseline.
void drawLettersCellByCell(QPainter& g, const FindingPuzzle& z, int t, int y0,
                           const QColor& colour) {
    g.setPen(colour);
    const double ascent = g.fontMetrics().ascent();
    for (int r = 0; r < z.getHeight(); ++r) {
        const int y = static_cast<int>(y0 + (r + 1.0) * t + ascent);
        for (int c = 0; c < z.getWidth(); ++c) {
            const char32_t code = z.dgridCell(c, r);
            if (code == kMaskedCell || code == kEmptyCell || code == kNoText) {
                continue;
            }
            g.drawText(static_cast<int>((c + 1.4) * t), y, QString::fromUcs4(&code, 1));
        }
    }
}

// Every occurrence of the word in the display grid, by column, row and direction.
std::vector<BoxEnds> occurrences(const FindingPuzzle& z, const QString& word) {
    std::vector<BoxEnds> found;
    const int n = static_cast<int>(word.toUcs4().size());
    for (int c = 0; c < z.getWidth(); ++c) {
        for (int r = 0; r < z.getHeight(); ++r) {
            for (int d = 0; d < kDirectionCount; ++d) {
                if (z.foundWord(word, c, r, d)) {
                    found.push_back(boxEnds(c, r, d, n));
                }
            }
        }
    }
    return found;
}

} // namespace

struct LetterRowsCase {
    const char* name;
    int offset;
    double scale; // of the painter
};

class LetterRows : public PuzzleDrawing, public ::testing::WithParamInterface<LetterRowsCase> {};

// Letters of several scripts, some from fallback fonts, a masked cell, an empty one and one not
// yet filled: drawn a row at a time, exactly where drawing each on its own put them.
TEST_P(LetterRows, PutEveryLetterWhereDrawingItAloneDid) {
    const LetterRowsCase& c = GetParam();
    const auto z = FindingPuzzle::make({QStringLiteral("AbgQ\u00C9\u00DFj"),
                                        QStringLiteral("\u0416\u03A9 W\u4E2D\u05D0y"),
                                        QStringLiteral("MiW|\u00E7@8")});
    z->setdGrid(3, 2, QString());                           // not filled
    z->setdGrid(6, 0, QString(QChar(u'\0')));               // empty
    z->setdGrid(5, 2, QString::fromUcs4(U"\U0001F600", 1)); // outside the basic plane
    const DrawSettings s = look();
    const int t = messages.take(drawIt(*z, s)).GSIZE;
    const QSize size(static_cast<int>(9 * t * c.scale),
                     static_cast<int>((5 * t + c.offset) * c.scale));

    QImage rows(size, QImage::Format_RGB32);
    rows.fill(Qt::white);
    {
        QPainter g(&rows);
        g.scale(c.scale, c.scale);
        g.setFont(letterFont(s.theFont, s.theFontSize));
        EXPECT_EQ(dodrawit(*z, g, c.offset, t, s, messages), c.offset + 5 * t);
    }
    QImage cells(size, QImage::Format_RGB32);
    cells.fill(Qt::white);
    {
        QPainter g(&cells);
        g.scale(c.scale, c.scale);
        g.setFont(letterFont(s.theFont, s.theFontSize));
        drawLettersCellByCell(g, *z, t, c.offset, kBlue);
    }
    ASSERT_GT(notWhite(cells, cells.rect()), 0);
    const Difference d = differenceOf(rows, cells);
    EXPECT_LE(d.most, kWithinAntialiasing) << "at " << d.at.x() << ", " << d.at.y();
    EXPECT_TRUE(messages.alerts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LetterRows,
                         ::testing::Values(LetterRowsCase{"picture", 0, 1.0},
                                           LetterRowsCase{"from_an_offset", 37, 1.0},
                                           LetterRowsCase{"scaled", 0, 1.5}),
                         [](const auto& p) { return std::string(p.param.name); });

namespace {

// A crowded grid of few letters, so the duplicate check finds words many times over in every
// direction and their boxes overlap; words of one letter up to six are placed where the grid
// reads them.
std::unique_ptr<FindingPuzzle> crowdedPuzzle(const std::u32string& letters, std::uint32_t seed) {
    constexpr int kWidth = 13;
    constexpr int kHeight = 11;
    std::mt19937 random(seed);
    QStringList rows;
    for (int r = 0; r < kHeight; ++r) {
        QString row;
        for (int col = 0; col < kWidth; ++col) {
            const char32_t code = letters[random() % letters.size()];
            row += QString::fromUcs4(&code, 1);
        }
        rows << row;
    }
    auto z = FindingPuzzle::make(rows);
    // Words read from the grid where they are placed: of one letter up to six.
    for (const int length : {6, 5, 4, 4, 3, 3, 3, 2, 2, 1}) {
        const int d = static_cast<int>(random() % kDirectionCount);
        const int dx = kDirX[static_cast<std::size_t>(d)];
        const int dy = kDirY[static_cast<std::size_t>(d)];
        const int c0 = (dx < 0 ? length - 1 : 0) +
                       static_cast<int>(random() % static_cast<unsigned>(kWidth - length + 1));
        const int r0 = (dy < 0 ? length - 1 : 0) +
                       static_cast<int>(random() % static_cast<unsigned>(kHeight - length + 1));
        QString word;
        for (int k = 0; k < length; ++k) {
            word += z->getdGrid(c0 + dx * k, r0 + dy * k);
        }
        z->place(word, c0, r0, d);
    }
    return z;
}

} // namespace

namespace {

// The picture drawing gives with the solution and the duplicates shown, as it was drawn before
// boxes were copied from their shapes: each letter on its own, then every occurrence of every
// word stroked in red, then every placed word stroked in the text colour. With how many words
// occur more than once.
struct StrokedInTurn {
    QImage picture;
    int repeated = 0;
};

StrokedInTurn strokedInTurn(const FindingPuzzle& z, const DrawSettings& s, QSize size, int t) {
    StrokedInTurn stroked;
    stroked.picture = QImage(size, QImage::Format_RGB32);
    stroked.picture.fill(Qt::white);
    QPainter g(&stroked.picture);
    g.setFont(letterFont(s.theFont, s.theFontSize));
    drawLettersCellByCell(g, z, t, 0, s.theTextColour);
    const QColor red(255, 0, 0);
    for (const QString& word : z.wordList()) {
        const std::vector<BoxEnds> found = occurrences(z, word);
        stroked.repeated += found.size() > 1 ? 1 : 0;
        for (const BoxEnds& e : found) {
            Hilite(g, t, e.c1, e.r1, e.c2, e.r2, red, 0);
        }
    }
    for (std::size_t i = 0; i < z.wordList().size(); ++i) {
        const PopLetter first = *z.lettersPlaced()[i].first();
        const BoxEnds e = boxEnds(first.xpos, first.ypos, first.direction,
                                  static_cast<int>(z.wordList()[i].toUcs4().size()));
        Hilite(g, t, e.c1, e.r1, e.c2, e.r2, s.theTextColour, 0);
    }
    return stroked;
}

} // namespace

// The boxes copied from pictures of their shapes, in bands, give the picture that stroking
// every box in turn gave, and each repeated word beeps once.
TEST_F(PuzzleDrawing, CopiedBoxesGiveThePictureOfStrokingEachBoxInTurn) {
    const auto z = crowdedPuzzle(U"AB\u00C9\u0416", 2024);
    DrawSettings s = look();
    s.showSolution = true;
    s.checkDuplicates = true;
    const DrawResult r = messages.take(drawIt(*z, s));
    ASSERT_FALSE(r.failed);

    const StrokedInTurn expected = strokedInTurn(*z, s, r.p.size(), r.GSIZE);
    ASSERT_GT(expected.repeated, 3) << "the grid should repeat words";
    EXPECT_EQ(messages.beeps(), expected.repeated);
    const Difference d = differenceOf(r.p, expected.picture);
    EXPECT_LE(d.most, kWithinAntialiasing) << "at " << d.at.x() << ", " << d.at.y();
    EXPECT_TRUE(messages.alerts().isEmpty());
}

// The four-pixel blend, which by default does only the last fours of a run where the processor
// has AVX2, forced to do every four: the window's picture of a puzzle with its solution and
// duplicates is the default one pixel for pixel, and the one of stroking every box in turn
// within rounding.
TEST_F(PuzzleDrawing, TheFourPixelBlendGivesThePictureOfTheDefaultBlend) {
    const auto z = crowdedPuzzle(U"AB\u00C9\u0416", 2024);
    DrawSettings s = look();
    s.showSolution = true;
    s.checkDuplicates = true;
    // Blue and red boxes are kept as coverage; boxes in a colour with a channel neither 0 nor
    // 255, as pixels.
    DrawSettings mixed = s;
    mixed.theTextColour = QColor(40, 90, 200);
    for (const DrawSettings& settings : {s, mixed}) {
        SCOPED_TRACE(settings.theTextColour.name().toStdString());
        const DrawResult fastest = messages.take(drawIt(*z, settings));
        ASSERT_FALSE(fastest.failed);
        QImage fourPixels;
        {
            const ScopedBoxBlend forced(ScopedBoxBlend::Blend::FourPixels);
            fourPixels = messages.take(drawIt(*z, settings)).p;
            EXPECT_GT(forced.forcedRuns(), 0u) << "the forced blend did nothing";
        }
        ASSERT_EQ(fourPixels.size(), fastest.p.size());
        for (int y = 0; y < fourPixels.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(fourPixels.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(fastest.p.constScanLine(y));
            const auto at = std::mismatch(a, a + fourPixels.width(), b);
            ASSERT_EQ(at.first, a + fourPixels.width())
                << "at " << at.first - a << ", " << y << ": " << std::hex << *at.first << " not "
                << *at.second;
        }
        const StrokedInTurn stroked = strokedInTurn(*z, settings, fourPixels.size(), fastest.GSIZE);
        const Difference d = differenceOf(fourPixels, stroked.picture);
        EXPECT_LE(d.most, kWithinAntialiasing) << "at " << d.at.x() << ", " << d.at.y();
    }
    EXPECT_TRUE(messages.alerts().isEmpty());
}

// On a window's picture the boxes are found first and blended over the letters a band at a time
// while the letters go down: that gives exactly the picture of all the letters first and then
// the boxes in turn (which a clip forces), also where letters reach above or below their rows
// (accents, descenders, rows closer than the letters are tall), from an offset, in colours
// kept as coverage (black, red) and as pixels.
struct HeldCase {
    const char* name;
    std::u32string letters;
    int spacing; // the font spacing, from the letter size
    int top;
    QColor text;
};

class HeldBoxes : public ::testing::TestWithParam<HeldCase> {
protected:
    testsupport::Heard messages;
};

TEST_P(HeldBoxes, GiveThePictureOfTheLettersAndThenTheBoxes) {
    const HeldCase& c = GetParam();
    const auto z = crowdedPuzzle(c.letters, 7);
    const int t = letterCellSize(kFont, kFontSize, kFontSize + c.spacing);
    const QSize size = pictureSize(z->getWidth(), z->getHeight(), t) + QSize(0, c.top);
    const auto paint = [&](bool boxes, bool clipped) {
        QImage p(size, QImage::Format_RGB32);
        p.fill(Qt::black); // a picture drawn before: the paper covers it
        QPainter g(&p);
        g.setFont(letterFont(kFont, kFontSize));
        if (clipped) {
            g.setClipRect(p.rect());
        }
        PuzzleContent what;
        what.paper = Qt::white;
        what.duplicateBoxes = boxes;
        what.solutionBoxes = boxes;
        paintPuzzle(g, *z, PuzzleLayout{t, c.top, c.text}, what, messages.said);
        return p;
    };
    const QImage held = paint(true, false);
    const QImage inTurn = paint(true, true);
    ASSERT_NE(held, paint(false, false)) << "no boxes drawn";
    for (int y = 0; y < held.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(held.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(inTurn.constScanLine(y));
        const auto at = std::mismatch(a, a + held.width(), b);
        ASSERT_EQ(at.first, a + held.width()) << "at " << at.first - a << ", " << y << ": "
                                              << std::hex << *at.first << " not " << *at.second;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldBoxes,
    ::testing::Values(HeldCase{"capitals", U"ABCE", 0, 0, Qt::black},
                      HeldCase{"accents_rows_closer", U"\u00C5\u00CA\u0178A", -8, 0, Qt::black},
                      HeldCase{"descenders_rows_closer", U"gjyQ", -8, 0, QColor(40, 90, 200)},
                      HeldCase{"from_an_offset", U"\u00C5g\u0416B", -4, 37, kBlue}),
    [](const auto& p) { return std::string(p.param.name); });

// The boxes of a 200 x 200 puzzle, blended straight into a picture, give exactly the pixels that
// copying each with drawImage gives - which the painter does under a clip, even one around the
// whole picture: on either format of picture, opaque or not, and from an offset. Some boxes
// reach past the picture's edges; some colours are kept as coverage (red, blue), one as pixels,
// one is translucent. The same with the four-pixel blend forced to do every four.
struct BlendCase {
    const char* name;
    QImage::Format format;
    QColor background;
    QPoint offset;
    bool fourPixels = false; // every four blended by the four-pixel blend (see ScopedBoxBlend)
};

class BlendedBoxes : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendedBoxes, GiveThePixelsOfCopyingEachBox) {
    const BlendCase& c = GetParam();
    constexpr int kSide = 200;
    constexpr int kCell = 14;
    std::mt19937 random(7);
    const auto draw = [&random](int below) { return static_cast<int>(random() % below); };
    const std::vector<QColor> colours{QColor(255, 0, 0), kBlue, QColor(40, 90, 200),
                                      QColor(0, 128, 0, 160)};
    std::vector<std::pair<BoxEnds, QColor>> boxes;
    for (int i = 0; i < 3000; ++i) {
        const int column = draw(kSide + 4) - 2;
        const int row = draw(kSide + 4) - 2;
        const int direction = draw(kDirectionCount);
        const BoxEnds ends = boxEnds(column, row, direction, 1 + draw(10));
        boxes.emplace_back(ends, colours[static_cast<std::size_t>(draw(4))]);
    }
    const auto paint = [&](bool clipped) {
        QImage p(kSide * kCell, kSide * kCell, c.format);
        p.fill(c.background);
        QPainter g(&p);
        g.setFont(letterFont(kFont, 12));
        g.translate(c.offset);
        if (clipped) {
            g.setClipRect(QRect(-c.offset, p.size()));
        }
        BoxPainter painter(g, kCell, 0);
        for (const auto& [ends, colour] : boxes) {
            painter.draw(ends, colour);
        }
        painter.finish();
        return p;
    };
    QImage blended;
    {
        const ScopedBoxBlend blend(c.fourPixels ? ScopedBoxBlend::Blend::FourPixels
                                                : ScopedBoxBlend::Blend::Fastest);
        blended = paint(false);
        EXPECT_EQ(blend.forcedRuns() > 0, c.fourPixels);
    }
    const QImage copied = paint(true);
    QImage blank(blended.size(), c.format);
    blank.fill(c.background);
    ASSERT_NE(blended, blank);
    for (int y = 0; y < blended.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(blended.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(copied.constScanLine(y));
        const auto at = std::mismatch(a, a + blended.width(), b);
        ASSERT_EQ(at.first, a + blended.width()) << "at " << at.first - a << ", " << y << ": "
                                                 << std::hex << *at.first << " not " << *at.second;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlendedBoxes,
    ::testing::Values(BlendCase{"window", QImage::Format_RGB32, Qt::white, QPoint(0, 0)},
                      BlendCase{"translucent", QImage::Format_ARGB32_Premultiplied,
                                QColor(200, 220, 40, 128), QPoint(0, 0)},
                      BlendCase{"offset", QImage::Format_ARGB32_Premultiplied, QColor(30, 60, 90),
                                QPoint(9, -23)},
                      BlendCase{"window_four_pixels", QImage::Format_RGB32, Qt::white, QPoint(0, 0),
                                true},
                      BlendCase{"translucent_four_pixels", QImage::Format_ARGB32_Premultiplied,
                                QColor(200, 220, 40, 128), QPoint(0, 0), true}),
    [](const auto& p) { return std::string(p.param.name); });

namespace {

// Ten rows of eight with descenders, accents and a letter from a fallback font; CAT and DOG
// each occur three times, across and down, so their boxes cross cells and bands.
std::unique_ptr<FindingPuzzle> bandPuzzle() {
    auto z =
        FindingPuzzle::make({QStringLiteral("CATgjpqy"), QStringLiteral("A\u00C5\u00C7jg\u4E2DyC"),
                             QStringLiteral("Ty\u00DCpqj\u00C1A"), QStringLiteral("gyj\u00D6pqCT"),
                             QStringLiteral("DOGCATxq"), QStringLiteral("jg\u00C9yCATp"),
                             QStringLiteral("qpCyjg\u00C5A"), QStringLiteral("\u00C7\u00D6AgDOGT"),
                             QStringLiteral("yjTqp\u00DCjg"), QStringLiteral("DOG  qp\u00C9")});
    z->place(QStringLiteral("CAT"), 0, 0, 2);
    z->place(QStringLiteral("DOG"), 0, 4, 2);
    return z;
}

} // namespace

// Any band of the window's picture drawn alone has the pixels of the whole picture there: over
// a spare filled black, the rows asked for equal the whole drawing, the band after them is not
// drawn yet, and once every band is drawn the picture is the whole drawing. With a backdrop
// the picture is drawn whole at once.
TEST_F(PuzzleDrawing, AnyBandDrawnAloneIsThatPartOfTheWholePicture) {
    const auto z = bandPuzzle();
    SortedList list;
    list.Add(QStringLiteral("DOG"), {});
    list.Add(QStringLiteral("CAT"), {});
    list.CleanAlpha();
    list.MarkWord(QStringLiteral("DOG"), 4, 7, 2);
    list.MarkWord(QStringLiteral("CAT"), 4, 5, 2);
    QImage backdrop(40, 30, QImage::Format_RGB32);
    backdrop.fill(Qt::green);

    struct Content {
        const char* name;
        bool solution;
        bool duplicates;
        bool handPlaced;
        bool lowCells; // cells half as high as the letters: ink crosses every row's edge
        bool backdrop;
    };
    const Content contents[] = {
        {"letters", false, false, false, false, false},
        {"letters in low cells", false, false, false, true, false},
        {"solution and duplicates", true, true, false, false, false},
        {"hand placed", false, false, true, false, false},
        {"everything in low cells", true, true, true, true, false},
        {"backdrop", true, true, true, false, true},
    };
    constexpr int kBand = PictureBands::kRows;
    struct Part {
        const char* name;
        int top;
        int bottom;   // exclusive
        bool fromEnd; // both counted from the picture's bottom
    };
    const Part parts[] = {
        {"the first row", 0, 1, false},
        {"across the first band's edge", kBand - 1, kBand + 1, false},
        {"the second band", kBand, 2 * kBand, false},
        {"a row within a band", kBand + 7, kBand + 8, false},
        {"from above the picture", -20, 5, false},
        {"the last row", -1, 0, true},
        {"to below the picture", -kBand - 5, 40, true},
    };
    for (const Content& c : contents) {
        SCOPED_TRACE(c.name);
        DrawSettings s = look();
        s.showSolution = c.solution;
        s.checkDuplicates = c.duplicates;
        s.wordList = c.handPlaced ? &list : nullptr;
        if (c.lowCells) {
            s.theFontSpacing = kFontSize - textHeight() / 2;
        }
        s.maskValid = c.backdrop;
        s.maskBD = c.backdrop ? backdrop : QImage();
        const QImage whole = messages.take(drawIt(*z, s)).p;
        ASSERT_GT(whole.height(), 2 * kBand + 1);
        if (c.lowCells) {
            ASSERT_LT(whole.height() / 12, textHeight());
        }
        for (const Part& part : parts) {
            SCOPED_TRACE(part.name);
            QImage spare = whole.copy();
            spare.fill(Qt::black);
            PictureBands bands;
            DrawResult r = messages.take(drawInBands(*z, s, std::move(spare), bands));
            ASSERT_FALSE(r.failed);
            ASSERT_EQ(r.p.size(), whole.size());
            ASSERT_EQ(bands.pending(), !c.backdrop);
            const int top = part.fromEnd ? whole.height() + part.top : part.top;
            const int bottom = part.fromEnd ? whole.height() + part.bottom : part.bottom;
            messages.add(bands.draw(r.p, top, bottom));
            const QRect asked = QRect(0, top, whole.width(), bottom - top) & whole.rect();
            EXPECT_EQ(r.p.copy(asked), whole.copy(asked));
            const int next = (asked.bottom() / kBand + 1) * kBand;
            if (!c.backdrop && next < whole.height()) {
                EXPECT_EQ(r.p.pixelColor(0, next), QColor(Qt::black)) << "the next band waits";
            }
            messages.add(bands.drawAll(r.p));
            EXPECT_FALSE(bands.pending());
            EXPECT_EQ(r.p, whole);
        }
    }
    EXPECT_TRUE(messages.alerts().isEmpty());
    EXPECT_TRUE(messages.notices().isEmpty());
}

// The bands drawn later show the puzzle as it was when the drawing was asked for.
TEST_F(PuzzleDrawing, BandsDrawnLaterShowThePuzzleAsItWas) {
    const auto z = bandPuzzle();
    DrawSettings s = look();
    s.showSolution = true;
    const QImage before = drawIt(*z, s).p;
    PictureBands bands;
    DrawResult r = messages.take(drawInBands(*z, s, QImage(), bands));
    messages.add(bands.draw(r.p, 0, 1));
    for (int row = 0; row < z->getHeight(); ++row) {
        z->setdGrid(1, row, QStringLiteral("W"));
    }
    messages.add(bands.drawAll(r.p));
    EXPECT_EQ(r.p, before);
    EXPECT_NE(drawIt(*z, s).p, before) << "the change shows in a new drawing";
    EXPECT_TRUE(messages.said.empty());
}

// Each band drawn alone gets only the boxes that reach into it, sorted out when the boxes are
// found: in a crowded grid, at letter sizes that put many boxes in a band or one box across
// several bands, and in cells lower than the letters, the bands drawn one at a time from the
// bottom up give the whole picture. Kept boxes serve a second drawing of the same puzzle
// without a second finding, and give it the same picture and the same messages.
TEST_F(PuzzleDrawing, BandsGetEveryBoxThatReachesThemFromKeptBoxes) {
    const auto z = crowdedPuzzle(U"AB\u00C9\u0416", 2024);
    struct Size {
        const char* name;
        int letters;
        int spacing; // from the letter size
    };
    for (const Size& size : {Size{"small", 7, 0}, Size{"default", kFontSize, 0},
                             Size{"low cells", kFontSize, -kFontSize / 2}, Size{"large", 70, 0}}) {
        SCOPED_TRACE(size.name);
        DrawSettings s = look();
        s.theFontSize = size.letters;
        s.theFontSpacing = size.letters + size.spacing;
        s.showSolution = true;
        s.checkDuplicates = true;
        const DrawResult drawn = messages.take(drawIt(*z, s));
        const QImage whole = drawn.p;
        ASSERT_GT(messages.beeps(), 0) << "the grid should repeat words";
        KeptBoxes kept;
        for (const int round : {1, 2}) {
            SCOPED_TRACE(round);
            PictureBands bands;
            DrawResult r = messages.take(drawInBands(*z, s, QImage(), bands, nullptr, &kept));
            ASSERT_FALSE(r.failed);
            // Found or kept, the boxes have for the user what a whole drawing has, once.
            EXPECT_EQ(r.messages, drawn.messages);
            ASSERT_GT(r.p.height(), PictureBands::kRows);
            for (int top = (r.p.height() - 1) / PictureBands::kRows * PictureBands::kRows; top >= 0;
                 top -= PictureBands::kRows) {
                messages.add(bands.draw(r.p, top, top + 1));
            }
            EXPECT_FALSE(bands.pending());
            EXPECT_EQ(r.p, whole);
            EXPECT_EQ(kept.findings(), 1u);
        }
    }
    EXPECT_TRUE(messages.alerts().isEmpty());
}
