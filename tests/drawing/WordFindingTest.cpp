// Geometry of the drawn puzzle and its word boxes, and finding words in the display grid.
#include "DrawingTestSupport.h"

#include "drawing/BoxPainter.h"
#include "drawing/DrawGeometry.h"
#include "drawing/PuzzlePicture.h"
#include "drawing/WordFinding.h"
#include "drawing/WordStarts.h"
#include "framework/Errors.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

using testsupport::FindAllWords;
using testsupport::FindingPuzzle;
using testsupport::FindWords;
using testsupport::showCorrectWords;

// The expected sizes show a border of one cell on every side. For example, pictureSize(10, 8, 23)
// is (10 + 2) * 23 = 276 by (8 + 2) * 23 = 230, and puzzleBottom adds that same 230 to the offset
// it is given, so an offset of 100 gives 330.
TEST(DrawingGeometry, CellSizePictureSizeAndBottom) {
    EXPECT_EQ(cellSize(15, 20, 12), 23);
    EXPECT_EQ(pictureSize(10, 8, 23), QSize(276, 230));
    EXPECT_EQ(puzzleBottom(100, 8, 23), 330);
    EXPECT_EQ(puzzleBottom(0, 8, 23), 230);

    // No picture for a cell or grid below one, nor one beyond what a picture may be.
    EXPECT_TRUE(pictureSize(10, 8, 0).isEmpty());
    // A negative cell size is treated like zero: the picture is empty rather than having negative
    // extents.
    EXPECT_TRUE(pictureSize(10, 8, -5).isEmpty());
    EXPECT_TRUE(pictureSize(0, 8, 23).isEmpty());
    EXPECT_TRUE(pictureSize(10, 0, 23).isEmpty());
    // 4096 cells a side at 23 pixels is beyond the limit, so the result is empty rather than an
    // oversized picture.
    EXPECT_TRUE(pictureSize(4096, 4096, 23).isEmpty());
    // A cell size of INT_MAX would overflow int when multiplied by the grid, and the expected
    // result is empty rather than a wrapped size.
    EXPECT_TRUE(pictureSize(10, 8, INT_MAX).isEmpty());

    // These inputs cannot give an int result, for example INT_MAX * (INT_MAX + 2) pixels for the
    // bottom. Both functions are expected to throw instead of returning.
    EXPECT_THROW(cellSize(INT_MAX, INT_MAX, 0), framework::OutOfBoundsException);
    EXPECT_THROW(puzzleBottom(0, INT_MAX, INT_MAX), framework::OutOfBoundsException);
}

// A grid too large for its cell size says so and offers the largest of its shape that fits.
TEST(DrawingGeometry, AGridTooLargeToShowGetsTheLargestOfItsShapeThatFits) {
    // t is the cell size in pixels, and the letter size is always passed as 12. An empty largest
    // means the expected text is empty too.
    struct Case {
        int width, height, t;
        QSize largest; // none: it fits
    };
    // For the wide grid, (817 + 2) * 40 = 32760 pixels, while 818 columns would need 32800. For
    // the square grid, (825 + 2) * 14 = 11578 pixels a side.
    const std::vector<Case> cases = {
        {999, 999, 14, {825, 825}}, // 827 x 14 pixels a side: the most within the pixel count
        {999, 10, 40, {817, 8}},    // 819 x 40 pixels: the widest picture
        {10, 999, 40, {8, 817}},    {500, 300, 14, {}},
        {999, 999, 0, {}}, // no cell size: nothing to say here
    };
    // Only the opening and closing sentences of the text are checked. Whatever lies between them
    // is left free.
    for (const Case& c : cases) {
        const QString text = tooLargeToShow(c.width, c.height, 12, c.t);
        if (c.largest.isEmpty()) {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            continue;
        }
        EXPECT_TRUE(text.startsWith(QStringLiteral("A grid of %1 \u00D7 %2 is too large to show at "
                                                   "letter size 12.")
                                        .arg(c.width)
                                        .arg(c.height)))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(" The largest grid of its shape that fits is "
                                                 "%1 \u00D7 %2.")
                                      .arg(c.largest.width())
                                      .arg(c.largest.height())))
            << text.toStdString();
        // The size the text offers must itself give a non-empty picture at the same cell size, so
        // the suggestion is one that really fits.
        EXPECT_FALSE(pictureSize(c.largest.width(), c.largest.height(), c.t).isEmpty());
    }
}

// scale is a percentage of the size that fits the area. expected is the rectangle backdropRect
// must return.
struct BackdropCase {
    const char* name;
    QSize picture;
    int scale;
    QRect expected;
};

class BackdropPlacement : public ::testing::TestWithParam<BackdropCase> {};

// A 10 x 10 grid with cells of 30 drawn from offset 0: the area starts at (30, 30).
TEST_P(BackdropPlacement, FitsScalesAndCentresInTheGridArea) {
    const BackdropCase& c = GetParam();
    // The picture keeps its shape. It is scaled to fit the 300 x 300 area, then by scale, and
    // centred. For wide_half, 400 x 200 fits as 300 x 150, and at 50% that is 150 x 75, placed at
    // 30 + (300 - 150) / 2 = 105 and 30 + (300 - 75) / 2 = 142.5, truncated to 142.
    EXPECT_EQ(backdropRect(c.picture, 30, 30, 300, 300, c.scale), c.expected);
}

// small_grows shows a picture smaller than the area is enlarged to fill it, not left at its own
// size. wide_zero collapses to a 0 x 0 rectangle at the area's centre, (180, 180).
INSTANTIATE_TEST_SUITE_P(
    Cases, BackdropPlacement,
    ::testing::Values(BackdropCase{"wide_full", {400, 200}, 100, {30, 105, 300, 150}},
                      BackdropCase{"wide_half", {400, 200}, 50, {105, 142, 150, 75}},
                      BackdropCase{"wide_zero", {400, 200}, 0, {180, 180, 0, 0}},
                      BackdropCase{"tall_full", {100, 300}, 100, {130, 30, 100, 300}},
                      BackdropCase{"small_grows", {10, 10}, 100, {30, 30, 300, 300}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(BackdropPlacementFailures, EmptyPictureOrAreaOrHugeScaleIsAFailureNotGarbage) {
    // A picture with no pixels has no shape to scale, so it throws.
    EXPECT_THROW(backdropRect(QSize(0, 0), 30, 30, 300, 300, 100), framework::OutOfBoundsException);
    // An area of zero width or height throws rather than giving a degenerate rectangle.
    EXPECT_THROW(backdropRect(QSize(400, 200), 0, 0, 0, 0, 100), framework::OutOfBoundsException);
    EXPECT_THROW(backdropRect(QSize(400, 200), 0, 0, 300, 0, 100), framework::OutOfBoundsException);
    // A scale of INT_MAX percent would overflow the scaled size, so it throws.
    EXPECT_THROW(backdropRect(QSize(400, 200), 30, 30, 300, 300, INT_MAX),
                 framework::OutOfBoundsException);
}

// column and row are where reading starts, and letters is the word's length. t is the cell size
// and y0 the vertical offset of the grid. ends, length, rotation and centre are the expected
// results.
struct BoxCase {
    const char* name;
    int column, row, direction, letters, t, y0;
    BoxEnds ends;
    double length;
    double rotation;
    QPoint centre;
};

class WordBoxes : public ::testing::TestWithParam<BoxCase> {};

// Where the letters' ink is centred in their cells: the box is centred on the end letters.
const QPointF kLetterCentre(8, 11);

TEST_P(WordBoxes, EndsAndGeometry) {
    const BoxCase& c = GetParam();
    // Reading from either end must give the same ends. In every case the first end is on the upper
    // row, or on the left when both ends share a row.
    const BoxEnds ends = boxEnds(c.column, c.row, c.direction, c.letters);
    EXPECT_EQ(ends, c.ends);
    // The centre is the midpoint of the end cells, shifted by the one-cell border and
    // kLetterCentre. For "right", x = ((2 + 6) / 2 + 1) * 30 + 8 = 158 and y = (3 + 1) * 30 + 11 =
    // 131, and y0 = 100 moves it to 231.
    const WordBox box = wordBox(c.t, ends.c1, ends.r1, ends.c2, ends.r2, c.y0, kLetterCentre);
    // The length is the distance between the end cells plus one cell. Straight, that is 4 * 30 +
    // 30 = 150. Diagonal, it is 3 * 30 * sqrt(2) + 30 = 157.28, which is why a tolerance is used.
    EXPECT_NEAR(box.length, c.length, 0.005);
    EXPECT_DOUBLE_EQ(box.rotation, c.rotation);
    EXPECT_EQ(box.centre, c.centre);
    // Thickness, corner size and pen width all scale with the cell. At 30 pixels the thickness is
    // 22.5 and the pen is 2 wide.
    EXPECT_DOUBLE_EQ(box.thickness, 0.75 * c.t);
    EXPECT_DOUBLE_EQ(box.cornerSize, box.thickness);
    EXPECT_DOUBLE_EQ(box.penWidth, c.t / 30.0 + 1.0);
}

// Each word appears twice: read from one end and from the other; both give the same box.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordBoxes,
    ::testing::Values(
        BoxCase{"right", 2, 3, 2, 5, 30, 0, {2, 3, 6, 3}, 150, 0.0, {158, 131}},
        BoxCase{"left", 6, 3, 6, 5, 30, 0, {2, 3, 6, 3}, 150, 0.0, {158, 131}},
        BoxCase{"right_offset", 2, 3, 2, 5, 30, 100, {2, 3, 6, 3}, 150, 0.0, {158, 231}},
        BoxCase{"down", 1, 1, 4, 3, 20, 0, {1, 1, 1, 3}, 60, 1.570796327, {48, 71}},
        BoxCase{"up", 1, 3, 0, 3, 20, 0, {1, 1, 1, 3}, 60, 1.570796327, {48, 71}},
        BoxCase{"down_right", 0, 0, 3, 4, 30, 0, {0, 0, 3, 3}, 157.28, 0.785398164, {83, 86}},
        BoxCase{"up_left", 3, 3, 7, 4, 30, 0, {0, 0, 3, 3}, 157.28, 0.785398164, {83, 86}},
        BoxCase{"down_left", 3, 0, 5, 4, 30, 0, {3, 0, 0, 3}, 157.28, 2.356194491, {83, 86}},
        BoxCase{"up_right", 0, 3, 1, 4, 30, 0, {3, 0, 0, 3}, 157.28, 2.356194491, {83, 86}},
        BoxCase{"one_letter", 2, 2, 2, 1, 30, 0, {2, 2, 2, 2}, 30, 1.570796327, {98, 101}},
        BoxCase{"one_letter_up", 2, 2, 0, 1, 30, 0, {2, 2, 2, 2}, 30, 1.570796327, {98, 101}},
        BoxCase{"cell_23", 0, 0, 2, 2, 23, 0, {0, 0, 1, 0}, 46, 0.0, {42, 34}}),
    [](const auto& p) { return std::string(p.param.name); });

// Only directions 0 to 7 are valid, and either side of that range throws.
TEST(WordBoxFailures, DirectionOutsideTheEightIsOutOfBounds) {
    EXPECT_THROW(boxEnds(0, 0, 8, 3), framework::OutOfBoundsException);
    EXPECT_THROW(boxEnds(0, 0, -1, 3), framework::OutOfBoundsException);
}

namespace {

// CAT reads right and down from (0, 1); LEVEL reads from both ends of row 0.
const QStringList kRows{QStringLiteral("LEVELQ"), QStringLiteral("CATSUW"),
                        QStringLiteral("AHIJKM"), QStringLiteral("TNPRYZ")};

// Every test gets a fresh puzzle built from kRows, so words placed by one test are not seen by
// another. messages records the beeps and alerts that the functions under test raise.
class WordFinding : public ::testing::Test {
protected:
    std::unique_ptr<FindingPuzzle> z = FindingPuzzle::make(kRows);
    QImage picture{200, 200, QImage::Format_RGB32};
    PuzzleLayout layout{20, 0, Qt::black};
    testsupport::Heard messages;
};

} // namespace

// CAT reads right from (0, 1) and down from (0, 1), so counting every occurrence gives 2 while the
// false flag stops after the first. The lower-case "cat" finding nothing shows that matching is
// case-sensitive.
TEST_F(WordFinding, FindWordsCountsEveryOccurrenceFromEitherEnd) {
    QPainter g(&picture);
    EXPECT_EQ(FindWords(*z, QStringLiteral("LEVEL"), true, g, false, layout, messages), 2)
        << "a palindrome twice";
    EXPECT_EQ(FindWords(*z, QStringLiteral("CAT"), true, g, false, layout, messages), 2);
    EXPECT_EQ(FindWords(*z, QStringLiteral("CAT"), false, g, false, layout, messages), 1)
        << "stops at the first";
    EXPECT_EQ(FindWords(*z, QStringLiteral("cat"), true, g, false, layout, messages), 0);
    EXPECT_EQ(FindWords(*z, QStringLiteral("SUW"), true, g, false, layout, messages), 1)
        << "up to the last column";
    EXPECT_TRUE(messages.alerts().isEmpty());

    // A null word finds nothing, and an alert is raised as well.
    EXPECT_EQ(FindWords(*z, QString(), true, g, false, layout, messages), 0);
    EXPECT_EQ(messages.alerts(), QStringList{QStringLiteral("Null word in FindWords")});
}

TEST_F(WordFinding, DuplicateCheckBeepsOncePerRepeatedWordAndReportsAMissingOne) {
    // DOG is recorded at (0, 0) although that cell reads LEV, and the grid holds no D, so the
    // record can match nowhere.
    z->place(QStringLiteral("LEVEL"), 0, 0, 2);
    z->place(QStringLiteral("DOG"), 0, 0, 2);
    z->place(QStringLiteral("SUW"), 3, 1, 2);
    z->place(QStringLiteral("CAT"), 0, 1, 2);
    QPainter g(&picture);
    // LEVEL and CAT each read from two places and beep, SUW reads once and stays silent, and DOG
    // raises the alert. Each is reported in the order the words were placed.
    FindAllWords(*z, g, layout, messages);
    EXPECT_EQ(messages.beeps(), 2);
    EXPECT_EQ(messages.alerts(), QStringList{QStringLiteral(
                                     "Internal error: a word in the puzzle was not found: DOG")});
    // In the order of the words: LEVEL twice, DOG nowhere, SUW once, CAT twice.
    EXPECT_EQ(messages.said,
              (UserMessages{UserMessage::beep(),
                            UserMessage::alert(QStringLiteral(
                                "Internal error: a word in the puzzle was not found: DOG")),
                            UserMessage::beep()}));
}

struct ShowCorrectCase {
    const char* name;
    // The count set after placing the records. More words than records is what makes the index run
    // out of bounds.
    int numberOfWords; // after placing CAT (and a second record when asked)
    bool emptyStack;
    int direction;
    QString alert;
};

class ShowCorrectWordsFailures : public WordFinding,
                                 public ::testing::WithParamInterface<ShowCorrectCase> {};

// The expected alerts carry the failing index and then two upper bounds. With three words but two
// records, the index is 2 and both bounds are 1.
TEST_P(ShowCorrectWordsFailures, ReportTheIndexAndBothUpperBounds) {
    const ShowCorrectCase& c = GetParam();
    z->place(QStringLiteral("LEVEL"), 0, 0, 2);
    z->place(QStringLiteral("CAT"), 0, 1, c.direction);
    if (c.emptyStack) {
        // CAT's record, at index 1, is replaced with StackLetter(1), the case the emptyStack flag
        // names. The expected alert reports it as a nil object at index 1.
        z->lettersPlaced()[1] = StackLetter(1);
    }
    z->setNumberOfWords(c.numberOfWords);
    QPainter g(&picture);
    showCorrectWords(*z, g, layout, messages);
    if (c.alert.isEmpty()) {
        EXPECT_TRUE(messages.alerts().isEmpty());
    } else {
        EXPECT_EQ(messages.alerts(), QStringList{c.alert});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowCorrectWordsFailures,
    ::testing::Values(ShowCorrectCase{"all_placed", 2, false, 2, {}},
                      ShowCorrectCase{"more_words_than_records", 3, false, 2,
                                      QStringLiteral("Out of bounds in showCorrectWords 2 1 1")},
                      ShowCorrectCase{"empty_record", 2, true, 2,
                                      QStringLiteral("Nil object showCorrectWords1 1 1")},
                      ShowCorrectCase{"bad_direction", 2, false, 9,
                                      QStringLiteral("Out of bounds in showCorrectWords 1 1 1")}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- The index of word starts

namespace {

struct StartsCase {
    const char* name;
    int width;
    int height;
    int letters; // different letters in the grid
};

// A start as the index gives them: (column * height + row) * 8 + direction.
std::uint32_t startOf(int column, int row, int direction, int height) {
    return static_cast<std::uint32_t>((column * height + row) * kDirectionCount + direction);
}

} // namespace

class WordStartsIndex : public ::testing::TestWithParam<StartsCase> {};

// Runs of two to five letters read from the grid, and some that it does not hold: the index
// offers every start from which the grid reads the word, in the order of a scan by column, row
// and direction.
TEST_P(WordStartsIndex, OffersEveryStartOfAWordInScanOrder) {
    const StartsCase& c = GetParam();
    // The seed depends only on the case, so a failing case repeats exactly.
    std::mt19937 random(static_cast<unsigned>(c.width * 1000 + c.letters));
    // Capitals first, then letters beyond ASCII.
    const auto letter = [&](int k) { return k < 26 ? U'A' + k : U'\u0400' + k; };
    // The grid is stored row by row, which is the layout both `at` and WordStarts read it in.
    std::vector<char32_t> grid(static_cast<std::size_t>(c.width * c.height));
    for (char32_t& cell : grid) {
        cell = static_cast<char32_t>(letter(static_cast<int>(random() % c.letters)));
    }
    const auto at = [&](int column, int row) {
        return grid[static_cast<std::size_t>(row * c.width + column)];
    };
    // A reading must stay inside the grid for every letter, stepping kDirX and kDirY once per
    // letter.
    const auto reads = [&](const std::u32string& word, int column, int row, int d) {
        for (std::size_t k = 0; k < word.size(); ++k) {
            const int x = column + kDirX[static_cast<std::size_t>(d)] * static_cast<int>(k);
            const int y = row + kDirY[static_cast<std::size_t>(d)] * static_cast<int>(k);
            if (x < 0 || x >= c.width || y < 0 || y >= c.height || at(x, y) != word[k]) {
                return false;
            }
        }
        return true;
    };
    WordStarts starts(grid.data(), c.width, c.height);

    // Words read along a line of the grid, now and then ending in a letter it does not hold.
    std::vector<std::u32string> words;
    // Lengths cycle from 2 to 5. A start whose last letter would fall outside the grid is skipped
    // without adding a word, but k still advances.
    for (int k = 0; words.size() < 60; ++k) {
        const int length = 2 + k % 4;
        const int d = static_cast<int>(random() % kDirectionCount);
        const int dx = kDirX[static_cast<std::size_t>(d)];
        const int dy = kDirY[static_cast<std::size_t>(d)];
        const int column = static_cast<int>(random() % static_cast<unsigned>(c.width));
        const int row = static_cast<int>(random() % static_cast<unsigned>(c.height));
        const int endColumn = column + dx * (length - 1);
        const int endRow = row + dy * (length - 1);
        if (endColumn < 0 || endColumn >= c.width || endRow < 0 || endRow >= c.height) {
            continue;
        }
        std::u32string word;
        for (int m = 0; m < length; ++m) {
            word += at(column + dx * m, row + dy * m);
        }
        // U+4E2D can never be in the grid, because `letter` reaches at most U+0400 + 99 = U+0463.
        // Such words read nowhere, yet each must still be covered.
        if (k % 7 == 6) {
            word.back() = U'\u4E2D';
        }
        words.push_back(word);
    }
    for (const std::u32string& word : words) {
        ASSERT_TRUE(starts.covers(word));
        const std::span<const std::uint32_t> offered = starts.of(word);
        // The offered starts must be strictly increasing. That also makes the binary search below
        // valid.
        EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
        EXPECT_EQ(std::adjacent_find(offered.begin(), offered.end()), offered.end());
        // Every place the word reads from in a full scan must be among the offered starts.
        for (int column = 0; column < c.width; ++column) {
            for (int row = 0; row < c.height; ++row) {
                for (int d = 0; d < kDirectionCount; ++d) {
                    if (reads(word, column, row, d)) {
                        EXPECT_TRUE(std::binary_search(offered.begin(), offered.end(),
                                                       startOf(column, row, d, c.height)))
                            << "word " << words.size() << " at " << column << ", " << row
                            << " direction " << d;
                    }
                }
            }
        }
    }
    // Words of one letter are outside what the index covers.
    EXPECT_FALSE(starts.covers(std::u32string(1, at(0, 0)))) << "a word of one letter";
}

// too_many_letters_to_pair has 100 different letters in 576 cells. one_column and one_row leave
// only the vertical or horizontal directions able to hold a word.
INSTANTIATE_TEST_SUITE_P(Cases, WordStartsIndex,
                         ::testing::Values(StartsCase{"few_letters", 9, 7, 3},
                                           StartsCase{"alphabet", 20, 15, 26},
                                           StartsCase{"beyond_ascii", 16, 16, 40},
                                           StartsCase{"too_many_letters_to_pair", 24, 24, 100},
                                           StartsCase{"one_column", 1, 12, 2},
                                           StartsCase{"one_row", 12, 1, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(WordStartsIndex, AGridBeyondItsLimitIsNotIndexed) {
    const int width = 2048;
    // The height is chosen so that width * height is more than kMaxCells. The product is taken in
    // std::size_t, so it cannot overflow int.
    const int height = static_cast<int>(WordStarts::kMaxCells / 2048) + 1;
    const std::vector<char32_t> grid(static_cast<std::size_t>(width) * height, U'A');
    const WordStarts starts(grid.data(), width, height);
    // A grid past the limit is not indexed, so even a word that reads everywhere is not covered.
    EXPECT_FALSE(starts.covers(U"AAA"));
}

// ---- The duplicate check against a scan of every cell

struct ScanCase {
    const char* name;
    int width;
    int height;
    int letters; // different letters in the grid
};

class DuplicateCheckAsAScan : public ::testing::TestWithParam<ScanCase> {};

// Words read off random grids (of one letter up to seven, so short ones repeat), some changed
// to read nowhere or to hold a letter the grid lacks: the duplicate check beeps for every word
// a scan of every cell finds more than once and reports, in list order, those it finds nowhere.
TEST_P(DuplicateCheckAsAScan, BeepsAndReportsAsTheScanFinds) {
    const ScanCase& c = GetParam();
    // The seed depends only on the case, so a failing grid can be repeated.
    std::mt19937 random(static_cast<unsigned>(c.width * 100 + c.letters));
    // Capitals first, then letters beyond ASCII; one outside the basic plane.
    const auto letter = [](int k) -> char32_t {
        return k < 26 ? U'A' + static_cast<char32_t>(k)
                      : (k == 26 ? U'\U0001F600' : U'\u0400' + static_cast<char32_t>(k));
    };
    QStringList rows;
    for (int r = 0; r < c.height; ++r) {
        QString row;
        for (int col = 0; col < c.width; ++col) {
            const char32_t code =
                letter(static_cast<int>(random() % static_cast<unsigned>(c.letters)));
            row += QString::fromUcs4(&code, 1);
        }
        rows << row;
    }
    const auto z = FindingPuzzle::make(rows);
    // Lengths cycle from 1 to 7, so one- and two-letter words repeat often. A length longer than
    // the grid's shorter side is skipped, which in one_row leaves only single letters.
    for (int k = 0; k < 40; ++k) {
        const int length = 1 + k % 7;
        const int d = static_cast<int>(random() % kDirectionCount);
        const int dx = kDirX[static_cast<std::size_t>(d)];
        const int dy = kDirY[static_cast<std::size_t>(d)];
        if (length > std::min(c.width, c.height)) {
            continue;
        }
        // Going left starts the word at least length - 1 columns in, so it ends inside the grid.
        // With width 11 and length 4, the column lies in 3 to 10.
        const int column = (dx < 0 ? length - 1 : 0) +
                           static_cast<int>(random() % static_cast<unsigned>(c.width - length + 1));
        const int row = (dy < 0 ? length - 1 : 0) +
                        static_cast<int>(random() % static_cast<unsigned>(c.height - length + 1));
        QString word;
        for (int m = 0; m < length; ++m) {
            word += z->getdGrid(column + dx * m, row + dy * m);
        }
        // The grid's letters reach at most U+0400 + 89 = U+0459, so U+4E2D makes the word read
        // nowhere.
        if (k % 5 == 4) {
            word += QStringLiteral("\u4E2D"); // a letter the grid lacks
        } else if (k % 5 == 3 && length > 2) {
            // The rotation works on code points so that the letter outside the basic plane is not
            // split. It moves the last letter to the front, so ABC becomes CAB.
            std::u32string codes = word.toStdU32String();
            std::rotate(codes.rbegin(), codes.rbegin() + 1, codes.rend());
            word = QString::fromStdU32String(codes); // most likely read nowhere now
        }
        // The record keeps the start it was read from, even when the word has been changed.
        z->place(word, column, row, d);
    }

    // The expected results come from foundWord at every cell and direction. A word counts as
    // repeated when found more than once, and as missing, in list order, when found nowhere.
    int repeated = 0;
    QStringList missing;
    for (const QString& word : z->wordList()) {
        int found = 0;
        for (int column = 0; column < c.width; ++column) {
            for (int row = 0; row < c.height; ++row) {
                for (int d = 0; d < kDirectionCount; ++d) {
                    found += z->foundWord(word, column, row, d) ? 1 : 0;
                }
            }
        }
        repeated += found > 1 ? 1 : 0;
        if (found == 0) {
            missing << QStringLiteral("Internal error: a word in the puzzle was not found: ") +
                           word;
        }
    }
    // Both kinds must occur, or the comparison below would prove nothing for this seed.
    ASSERT_GT(repeated, 0);
    ASSERT_FALSE(missing.isEmpty());

    testsupport::Heard messages;
    QImage picture(c.width * 10 + 40, c.height * 10 + 40, QImage::Format_RGB32);
    QPainter g(&picture);
    FindAllWords(*z, g, PuzzleLayout{10, 0, Qt::black}, messages);
    // One beep is expected for each repeated word, however many extra times that word is found.
    EXPECT_EQ(messages.beeps(), repeated);
    EXPECT_EQ(messages.alerts(), missing);
}

// two_letters makes repeats of short words common. too_many_letters_to_group uses 90 different
// letters in 1600 cells.
INSTANTIATE_TEST_SUITE_P(Cases, DuplicateCheckAsAScan,
                         ::testing::Values(ScanCase{"two_letters", 11, 9, 2},
                                           ScanCase{"alphabet", 30, 20, 26},
                                           ScanCase{"beyond_ascii", 25, 25, 40},
                                           ScanCase{"too_many_letters_to_group", 40, 40, 90},
                                           ScanCase{"one_row", 30, 1, 3}),
                         [](const auto& p) { return std::string(p.param.name); });
