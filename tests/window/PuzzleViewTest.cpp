// The canvas's view of its picture: what a drawing leaves in it and whose highlight it holds.
#include "window/PuzzleView.h"

#include "drawing/DrawGeometry.h"
#include "drawing/DrawingTestSupport.h"
#include "drawing/PuzzlePicture.h"
#include "framework/Messages.h"
#include "puzzle/SortedList.h"
#include "support/UserMessagePrint.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QColor kBlue(0, 0, 255);

DrawSettings look() {
    DrawSettings s;
    s.theFont = QStringLiteral("DejaVu Sans");
    s.theFontSize = 20;
    s.theFontSpacing = 20;
    s.theTextColour = kBlue;
    return s;
}

// CAT in row 0, DOG in row 2.
std::shared_ptr<const Puzzle> catAndDog() {
    auto z = testsupport::FindingPuzzle::make(
        {QStringLiteral("CATBDF"), QStringLiteral("GHJKLM"), QStringLiteral("DOGUIE")});
    z->place(QStringLiteral("CAT"), 0, 0, 2);
    z->place(QStringLiteral("DOG"), 0, 2, 2);
    return z;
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

bool isRed(QColor c) {
    return c.red() > 180 && c.green() < 80 && c.blue() < 80;
}
bool isBlue(QColor c) {
    return c.blue() > 180 && c.red() < 80 && c.green() < 80;
}

// Where the boxes of a horizontal word in grid row r lie; left of its first letter only the
// box's rounded end has ink.
QRect rowBand(const QImage& p, int t, int r) {
    return QRect(0, (r * 10 + 12) * t / 10, p.width(), 9 * t / 10);
}
QRect leftEnd(const QImage& p, int t, int r) {
    return QRect(11 * t / 10, 0, t / 4, p.height()) & rowBand(p, t, r);
}

} // namespace

TEST(PuzzleViewTest, ADrawingSetsTheCellSizeLetterFontAndTextColourAndKeepsTheScroll) {
    const auto z = catAndDog();
    PuzzleView view;
    view.setScrollX(7);
    DrawSettings s = look();
    s.canvasWidth = 40;
    const DrawResult drawn = drawIt(*z, s);
    view.show(drawn);
    EXPECT_GT(view.GSIZE(), 0);
    EXPECT_EQ(view.GSIZE(), drawn.GSIZE);
    EXPECT_EQ(view.p().size(), pictureSize(6, 3, view.GSIZE()));
    EXPECT_EQ(view.look().letterFont, letterFont(s.theFont, s.theFontSize));
    EXPECT_EQ(view.look().CBlack, kBlue);
    EXPECT_EQ(view.hsbMax(), view.p().width() - 40);
    EXPECT_EQ(view.ScrollX(), 7);
}

// Highlighting a word boxes the word highlighted before again in the text colour, but only
// while the picture shows the puzzle it was highlighted in: a new puzzle (here made after the
// first was freed, perhaps at its address) starts with no highlight to undo.
TEST(PuzzleViewTest, AHighlightIsUndoneOnlyInItsOwnPuzzle) {
    struct Case {
        const char* name;
        bool samePuzzle;
        bool catBoxedInTextColour;
    };
    for (const Case& c :
         {Case{"the same puzzle drawn again", true, true}, Case{"a new puzzle", false, false}}) {
        SCOPED_TRACE(c.name);
        framework::ScopedMessageCapture messages;
        PuzzleView view;
        std::shared_ptr<const Puzzle> shown = catAndDog();
        view.show(drawIt(*shown, look()));
        view.highlight(shown, QStringLiteral("CAT"));
        const int t = view.GSIZE();
        ASSERT_GT(countPixels(view.p(), rowBand(view.p(), t, 0), isRed), 0);

        if (!c.samePuzzle) {
            shown.reset();
            shown = catAndDog();
        }
        view.show(drawIt(*shown, look()));
        ASSERT_EQ(countPixels(view.p(), leftEnd(view.p(), t, 0), isBlue), 0) << "drawn afresh";
        view.highlight(shown, QStringLiteral("DOG"));
        const QImage& p = view.p();
        EXPECT_GT(countPixels(p, rowBand(p, t, 2), isRed), 0);
        EXPECT_EQ(countPixels(p, rowBand(p, t, 0), isRed), 0);
        EXPECT_EQ(countPixels(p, leftEnd(p, t, 0), isBlue) > 0, c.catBoxedInTextColour);
        EXPECT_TRUE(messages.alerts().isEmpty());
    }
}

// A redrawn picture is drawn as its parts are asked for, and whole before a highlight goes on
// it: the pictures a whole drawing gives.
TEST(PuzzleViewTest, ARedrawnPictureIsDrawnAsItsPartsAreAskedFor) {
    framework::ScopedMessageCapture messages;
    const auto z = catAndDog();
    DrawSettings s = look();
    s.showSolution = true;
    PuzzleView whole;
    whole.show(drawIt(*z, s));
    PuzzleView view;
    ASSERT_TRUE(view.redraw(z, s));
    ASSERT_EQ(view.pictureSize(), whole.p().size());
    ASSERT_GT(view.pictureSize().height(), PictureBands::kRows) << "more than one band";
    const QRect top(0, 0, view.pictureSize().width(), 10);
    EXPECT_EQ(view.drawnPart(top).copy(top), whole.p().copy(top));

    for (const QString& word : {QStringLiteral("CAT"), QStringLiteral("DOG")}) {
        whole.highlight(z, word);
        view.highlight(z, word);
    }
    EXPECT_EQ(view.p(), whole.p());
    EXPECT_TRUE(messages.alerts().isEmpty());
}

// The view redraws into its own picture's memory. A copy of the picture someone holds (an
// export, a drag) keeps what it showed; a smaller puzzle after a larger one, and a highlight
// after a redraw, give the pictures a new drawing gives.
TEST(PuzzleViewTest, RedrawingNeverChangesAPictureHeldElsewhere) {
    framework::ScopedMessageCapture messages;
    const auto z = catAndDog();
    const auto larger = std::shared_ptr<const Puzzle>(
        testsupport::FindingPuzzle::make(QStringList(9, QStringLiteral("CATCATCATCAT"))));
    PuzzleView view;
    ASSERT_TRUE(view.redraw(larger, look()));
    const QImage held = view.p();
    const QImage heldBefore = held.copy();

    DrawSettings solution = look();
    solution.showSolution = true;
    ASSERT_TRUE(view.redraw(z, solution));
    EXPECT_EQ(view.p(), drawIt(*z, solution).p) << "a smaller puzzle after a larger one";
    EXPECT_EQ(held, heldBefore);

    const uchar* const memory = view.p().constBits();
    ASSERT_TRUE(view.redraw(z, look()));
    EXPECT_EQ(view.p().constBits(), memory) << "the same size is drawn in the same memory";
    EXPECT_EQ(view.p(), drawIt(*z, look()).p) << "the solution boxes are gone";

    const QImage exported = view.p();
    const QImage exportedBefore = exported.copy();
    view.highlight(z, QStringLiteral("CAT"));
    ASSERT_TRUE(view.redraw(z, solution));
    EXPECT_EQ(exported, exportedBefore) << "neither the highlight nor the redraw touched it";
    EXPECT_EQ(view.p(), drawIt(*z, solution).p);

    DrawSettings loading = solution;
    loading.isLoading = true;
    loading.showSolution = false;
    EXPECT_FALSE(view.redraw(z, loading));
    EXPECT_EQ(view.p(), drawIt(*z, solution).p) << "while loading the picture stays";
    EXPECT_TRUE(messages.alerts().isEmpty());
}

// The boxes of a redrawn picture are found once and kept: a redraw of the same puzzle drawn
// the same way finds none, while a change to what they come from finds them again. Every
// redraw gives the picture a whole drawing gives, and says what the duplicate check says (a
// beep for a word found twice, an alert for one not found) as a drawing that finds them does.
TEST(PuzzleViewTest, ARedrawFindsTheBoxesAgainOnlyWhenWhatTheyComeFromChanged) {
    framework::ScopedMessageCapture messages;
    // CAT twice (a duplicate), DOG once.
    const QStringList rows{QStringLiteral("CATBDF"), QStringLiteral("GHJKLM"),
                           QStringLiteral("DOGCAT")};
    const auto makePuzzle = [&rows] {
        std::shared_ptr<testsupport::FindingPuzzle> z = testsupport::FindingPuzzle::make(rows);
        z->place(QStringLiteral("CAT"), 0, 0, 2);
        z->place(QStringLiteral("DOG"), 0, 2, 2);
        return z;
    };
    std::shared_ptr<testsupport::FindingPuzzle> z = makePuzzle();
    bool lacksAWord = false; // a word placed that the grid does not spell
    SortedList list;
    list.Add(QStringLiteral("CAT"), {});
    list.Add(QStringLiteral("DOG"), {});
    list.CleanAlpha();
    DrawSettings s = look();
    s.showSolution = true;
    s.checkDuplicates = true;
    s.wordList = &list;

    PuzzleView view;
    struct Step {
        const char* name;
        std::function<void()> change;
        bool findsAgain;
    };
    const Step steps[] = {
        {"first", [] {}, true},
        {"the same again", [] {}, false},
        {"the canvas resized", [&s] { s.canvasWidth += 100; }, false},
        {"the same letters in another puzzle", [&z, &makePuzzle] { z = makePuzzle(); }, true},
        {"a letter changed in it", [&z] { z->setdGrid(4, 1, QStringLiteral("Q")); }, true},
        {"a word placed where the grid lacks it",
         [&z, &lacksAWord] {
             z->place(QStringLiteral("HJX"), 1, 1, 2);
             lacksAWord = true;
         },
         true},
        {"the same again", [] {}, false},
        {"the letter size", [&s] { s.theFontSize += 4; }, true},
        {"the text colour", [&s] { s.theTextColour = Qt::darkGreen; }, true},
        {"the duplicate check off", [&s] { s.checkDuplicates = false; }, true},
        {"a word marked", [&list] { list.MarkWord(QStringLiteral("DOG"), 0, 2, 2); }, true},
        {"the same again", [] {}, false},
        {"the mark moved", [&list] { list.MarkWord(QStringLiteral("DOG"), 3, 2, 6); }, true},
        {"the solution off", [&s] { s.showSolution = false; }, true},
        {"a picture drawn apart shown", [&view, &z, &s] { view.show(view.drawApart(*z, s)); },
         true},
        {"no boxes at all", [&s] { s.wordList = nullptr; }, false},
        {"the same again", [] {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const std::size_t before = view.boxFindings();
        messages.clear();
        ASSERT_TRUE(view.redraw(z, s));
        EXPECT_EQ(view.boxFindings() - before, step.findsAgain ? 1u : 0u);
        const bool checked = s.showSolution && s.checkDuplicates;
        EXPECT_EQ(messages.beeps(), checked ? 1 : 0) << "CAT is found twice";
        const QStringList lacking{FindTexts::kWordNotFound + QStringLiteral("HJX")};
        EXPECT_EQ(messages.alerts(), checked && lacksAWord ? lacking : QStringList());
        const DrawResult whole = drawIt(*z, s);
        EXPECT_EQ(messages.heard(), whole.messages) << "what a whole drawing has, said once";
        EXPECT_EQ(view.p(), whole.p);
    }
}

// A view scrolled down and back up its redrawn picture, a canvas of rows at a time that
// straddle the bands, shows the whole drawing's pixels in every part: first with the boxes
// found, then with them kept. CAT and DOG run across, down and at angles, so boxes cross bands.
TEST(PuzzleViewTest, AScrolledRedrawWithKeptBoxesShowsTheWholePicture) {
    framework::ScopedMessageCapture messages;
    const QStringList rows{
        QStringLiteral("CATDOGCATX"), QStringLiteral("ADOGQWERTY"), QStringLiteral("TOCATZXCVB"),
        QStringLiteral("DGDOGPLMKN"), QStringLiteral("OCATBVCXZQ"), QStringLiteral("GDOGCATWER"),
        QStringLiteral("CQAWTDOGEC"), QStringLiteral("AHTJKLOMNA"), QStringLiteral("TCATDOGGHT"),
        QStringLiteral("ZDXOCGVBNM"), QStringLiteral("QWOERGTCAT"), QStringLiteral("DOGASGFCAT")};
    const std::shared_ptr<testsupport::FindingPuzzle> z = testsupport::FindingPuzzle::make(rows);
    z->place(QStringLiteral("CAT"), 0, 0, 2);
    z->place(QStringLiteral("DOG"), 3, 0, 2);
    DrawSettings s = look();
    s.showSolution = true;
    s.checkDuplicates = true;
    const QImage whole = drawIt(*z, s).p;
    constexpr int kCanvasHeight = 100;

    PuzzleView view;
    for (const int round : {1, 2}) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(view.redraw(z, s));
        ASSERT_EQ(view.pictureSize(), whole.size());
        ASSERT_GT(whole.height(), 4 * PictureBands::kRows);
        std::vector<int> tops;
        for (int y = 0; y + kCanvasHeight < whole.height(); y += 45) {
            tops.push_back(y);
        }
        tops.push_back(whole.height() - kCanvasHeight);
        tops.insert(tops.end(), tops.rbegin(), tops.rend()); // and back up
        for (const int y : tops) {
            const QRect shown(0, y, whole.width(), kCanvasHeight);
            ASSERT_EQ(view.drawnPart(shown).copy(shown), whole.copy(shown)) << "at " << y;
        }
        EXPECT_EQ(view.p(), whole);
        EXPECT_EQ(view.boxFindings(), 1u);
    }
    EXPECT_TRUE(messages.alerts().isEmpty());
    EXPECT_GT(messages.beeps(), 0) << "CAT and DOG repeat";
}
