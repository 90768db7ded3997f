// The puzzle canvas: painting at the scroll offset, the cell under a point, the contextual
// menu of words, hand placement and dragging the picture out.

#include "WindowTestSupport.h"

#include "framework/Messages.h"
#include "puzzle/Puzzle.h"
#include "shell/MenuNames.h"

#include <QAction>
#include <QCheckBox>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

namespace {

// Pixels of a red box (drawn smoothed, so reddish rather than pure red).
int redPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100) {
                ++n;
            }
        }
    }
    return n;
}

// The canvas's left button pressed, moved and released as the user would, with modifiers.
void sendMouse(QWidget* canvas, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, canvas->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(canvas, &event);
}

// The wheel turned over the middle of the canvas: a notch is 120; a trackpad also gives pixels.
void turnWheel(QWidget* canvas, QPoint angleDelta, Qt::KeyboardModifiers modifiers = {},
               QPoint pixelDelta = {}) {
    const QPointF at(canvas->width() / 2.0, canvas->height() / 2.0);
    QWheelEvent event(at, canvas->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &event);
}

QStringList squareRows(int side) {
    return QStringList(side, QString(side, u'Q'));
}

// Rows whose letters change along each row and down each column: cell (c, r) holds letter
// (c + 3 r) mod 26 of the alphabet, so a cell one off in either direction holds another.
QStringList mixedRows(int width, int height) {
    QStringList rows;
    for (int r = 0; r < height; ++r) {
        QString row;
        for (int c = 0; c < width; ++c) {
            row += QChar(u'A' + (c + 3 * r) % 26);
        }
        rows << row;
    }
    return rows;
}

} // namespace

TEST_F(WindowTest, TheWheelOverTheCanvasMovesTheScrollBars) {
    Window1* w = openWindow();
    PuzzleDocument doc = w->document();
    doc.z = letterPuzzle(squareRows(80));
    w->setDocument(doc);
    QScrollBar* h = w->form().hScrollBar;
    QScrollBar* v = w->form().vScrollBar;
    const int notch = QApplication::wheelScrollLines() * w->view().GSIZE();
    ASSERT_GT(v->maximum(), 3 * notch);
    ASSERT_GT(h->maximum(), 3 * notch);

    turnWheel(w->form().WordCanvas, {0, -120}); // towards the user: further down the puzzle
    EXPECT_EQ(v->value(), notch);
    EXPECT_EQ(w->view().ScrollY(), notch);
    turnWheel(w->form().WordCanvas, {0, 60});
    EXPECT_EQ(v->value(), notch / 2);
    turnWheel(w->form().WordCanvas, {0, -120}, Qt::ShiftModifier); // sideways
    EXPECT_EQ(h->value(), notch);
    EXPECT_EQ(v->value(), notch / 2);
    turnWheel(w->form().WordCanvas, {-120, 0});
    EXPECT_EQ(h->value(), 2 * notch);
    turnWheel(w->form().WordCanvas, {0, 0}, {}, {-7, 11}); // a trackpad, pixel by pixel
    EXPECT_EQ(h->value(), 2 * notch + 7);
    EXPECT_EQ(v->value(), notch / 2 - 11);
    turnWheel(w->form().WordCanvas, {0, -120 * 1000}); // no further than the picture's end
    EXPECT_EQ(v->value(), v->maximum());
    EXPECT_EQ(w->view().ScrollY(), v->maximum());
}

// The scroll bars reach the picture as it is after any redraw, not as the last run left it.
TEST_F(WindowTest, EveryRedrawRenewsTheScrollRanges) {
    Window1* w = openWindow();
    PuzzleDocument doc = w->document();
    doc.z = letterPuzzle(squareRows(25));
    w->setDocument(doc);
    const auto expectRangesOfThePicture = [w](const char* after) {
        EXPECT_EQ(w->form().hScrollBar->maximum(),
                  w->view().p().width() - w->form().WordCanvas->width())
            << after;
        EXPECT_EQ(w->form().vScrollBar->maximum(),
                  w->view().p().height() - w->form().WordCanvas->height())
            << after;
    };
    expectRangesOfThePicture("opening");
    const int before = w->form().vScrollBar->maximum();
    for (int i = 0; i < 6; ++i) {
        emit w->form().LittleArrows1->up();
    }
    ASSERT_GT(w->view().p().height() - w->form().WordCanvas->height(), before);
    expectRangesOfThePicture("a larger letter size");
    w->form().vScrollBar->setValue(w->form().vScrollBar->maximum());
    for (int i = 0; i < 6; ++i) {
        emit w->form().LASpacing->down();
    }
    expectRangesOfThePicture("a smaller spacing");
    EXPECT_EQ(w->view().ScrollY(), w->form().vScrollBar->maximum())
        << "the view keeps within the picture";
    w->handleMenuItem(MenuNames::FontFontName, 0);
    expectRangesOfThePicture("a font chosen");
}

// A change of letter size, spacing or font keeps the cell in the middle of the view where it
// was, or the cell cursor's cell when the view shows it: an offset in pixels would show
// another part of the puzzle.
TEST_F(WindowTest, ANewCellSizeKeepsTheMiddleCellOrTheCursorInPlace) {
    Window1* w = openWindow();
    showEdited(*w, [](PuzzleDocument& d) { d.z = letterPuzzle(squareRows(120)); });
    Canvas* canvas = w->form().WordCanvas;
    QScrollBar* h = w->form().hScrollBar;
    QScrollBar* v = w->form().vScrollBar;
    const QPoint middle = canvas->rect().center();
    const auto scroll = [&] { return QPoint(h->value(), v->value()); };
    // The grid point under a point of the view, in cells (the picture's margin is one cell).
    const auto cellsAt = [&](QPoint inView) {
        const double t = w->view().GSIZE();
        return (QPointF(inView + scroll()) - QPointF(t, t)) / t;
    };
    struct Change {
        const char* name;
        std::function<void()> apply;
        bool resizes; // the cells surely change size
    };
    const Change changes[] = {
        {"a larger letter size",
         [&] {
             for (int i = 0; i < 3; ++i) {
                 emit w->form().LittleArrows1->up();
             }
         },
         true},
        {"a smaller spacing",
         [&] {
             for (int i = 0; i < 3; ++i) {
                 emit w->form().LASpacing->down();
             }
         },
         true},
        {"another font", [&] { w->handleMenuItem(MenuNames::FontFontName, 0); }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const int t = w->view().GSIZE();
        h->setValue(47 * t + 3);
        v->setValue(31 * t + 5);
        const QPointF before = cellsAt(middle);
        c.apply();
        if (c.resizes) {
            ASSERT_NE(w->view().GSIZE(), t);
        }
        const QPointF after = cellsAt(middle);
        EXPECT_EQ(int(after.x()), int(before.x()));
        EXPECT_EQ(int(after.y()), int(before.y()));
        // Each redraw may round by half a pixel.
        EXPECT_NEAR(after.x(), before.x(), 2.0 / w->view().GSIZE());
        EXPECT_NEAR(after.y(), before.y(), 2.0 / w->view().GSIZE());
    }

    // The cell cursor in view: its cell stays at its place.
    const int t = w->view().GSIZE();
    h->setValue(20 * t);
    v->setValue(10 * t);
    const QPoint near(3 * t + t / 2, 2 * t + t / 2); // not the middle
    QTest::mouseClick(canvas, Qt::LeftButton, {}, near);
    ASSERT_EQ(canvas->cellCursor().cell(), QPoint(22, 11));
    const QPoint cursorWas = canvas->cellCursor().rect().center() - scroll();
    for (int i = 0; i < 3; ++i) {
        emit w->form().LittleArrows1->up();
    }
    ASSERT_NE(w->view().GSIZE(), t);
    EXPECT_EQ(canvas->cellCursor().cell(), QPoint(22, 11));
    EXPECT_LE((canvas->cellCursor().rect().center() - scroll() - cursorWas).manhattanLength(), 2);
}

// The menu offers the words that begin with the letter of the cell under the point: the cell
// follows the scroll, the cell size and the picture's margin of one cell.
TEST_F(WindowTest, TheCellUnderAPointFollowsScrollCellSizeAndMargin) {
    Window1* w = openWindow();
    constexpr int kWidth = 60;
    constexpr int kHeight = 60;
    showEdited(*w, [](PuzzleDocument& d) {
        d.z = letterPuzzle(mixedRows(kWidth, kHeight));
        for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
            d.wordList.Add(QString(QChar(letter)) + QStringLiteral("a"), {});
        }
        d.wordList.CleanAlpha();
    });
    const auto wordOf = [](int column, int row) {
        return QString(QChar(u'A' + (column + 3 * row) % 26)) + QStringLiteral("a");
    };
    for (const bool smaller : {false, true}) {
        SCOPED_TRACE(smaller ? "smaller cells" : "cells of the letter size");
        if (smaller) {
            for (int i = 0; i < 3; ++i) {
                emit w->form().LittleArrows1->down();
            }
        }
        const int t = w->view().GSIZE();
        ASSERT_GT(t, 0);
        const int canvasWidth = w->form().WordCanvas->width();
        const int canvasHeight = w->form().WordCanvas->height();
        struct Case {
            const char* name;
            QPoint scroll; // in cells; -1: as far as the picture goes
            QPoint at;     // on the canvas
            std::optional<QPoint> cell;
        };
        const std::vector<Case> cases = {
            {"the first cell", {0, 0}, {t + t / 2, t + t / 2}, QPoint(0, 0)},
            {"scrolled right three cells", {3, 0}, {t / 2, t + t / 2}, QPoint(2, 0)},
            {"scrolled down two cells", {0, 2}, {t + 1, t + 1}, QPoint(0, 2)},
            {"both, further in", {5, 4}, {4 * t + 1, 2 * t + 1}, QPoint(8, 5)},
            {"the margin", {0, 0}, {t / 2, t / 2}, std::nullopt},
            {"right of the last column", {-1, 0}, {canvasWidth - t / 2, 2 * t}, std::nullopt},
            {"below the last row", {0, -1}, {2 * t, canvasHeight - t / 2}, std::nullopt},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_GT(w->form().hScrollBar->maximum(), 5 * t);
            ASSERT_GT(w->form().vScrollBar->maximum(), 4 * t);
            w->form().hScrollBar->setValue(c.scroll.x() < 0 ? w->form().hScrollBar->maximum()
                                                            : c.scroll.x() * t);
            w->form().vScrollBar->setValue(c.scroll.y() < 0 ? w->form().vScrollBar->maximum()
                                                            : c.scroll.y() * t);
            const std::optional<MenuOffer> offer = contextMenuAt(*w, c.at);
            if (!c.cell) {
                EXPECT_FALSE(offer.has_value());
                continue;
            }
            ASSERT_TRUE(offer.has_value());
            EXPECT_EQ(offer->words, QStringList{wordOf(c.cell->x(), c.cell->y())});
        }
    }
    showEdited(*w, [](PuzzleDocument& d) { d.z.reset(); });
    w->form().hScrollBar->setValue(0);
    w->form().vScrollBar->setValue(0);
    EXPECT_FALSE(contextMenuAt(*w, {25, 25}).has_value()) << "no puzzle";
}

TEST_F(WindowTest, TheContextualMenuOffersUnmarkedWordsStartingWithTheLetter) {
    useFakeRuns();
    Window1* w = openWindow();
    showEdited(*w, [](PuzzleDocument& d) {
        makeValid(d, letterPuzzle({"bxx", "xxx"}));
        for (const char* word : {"bun", "cat", "bat", "Bee", "b&b", "bar", "ab"}) {
            d.wordList.Add(QString::fromUtf8(word), {});
        }
        d.wordList.CleanAlpha();
        d.wordList.MarkWord(QStringLiteral("bun"), 0, 0, 2);
    });
    const int t = w->view().GSIZE();
    ASSERT_GT(t, 0);

    const std::optional<MenuOffer> offer = contextMenuAt(*w, {t + t / 2, t + t / 2});
    ASSERT_TRUE(offer.has_value());
    // Alphabetical by character code, case counting; the marked word left out.
    EXPECT_EQ(offer->words, (QStringList{"b&b", "bar", "bat"}));
    EXPECT_EQ(offer->texts.front(), QStringLiteral("b&&b")) << "no mnemonic";

    // Nothing under the point, or a run going on: no menu.
    struct NoMenu {
        const char* name;
        QPoint at;
    };
    for (const NoMenu& c :
         {NoMenu{"margin", {t / 2, t / 2}}, NoMenu{"beyond the grid", {4 * t + t / 2, t + t / 2}},
          NoMenu{"below the grid", {t + t / 2, 3 * t + t / 2}}}) {
        EXPECT_FALSE(contextMenuAt(*w, c.at).has_value()) << c.name;
    }

    // Stopped, the drawn puzzle is current again while the run waits for the generator.
    const std::shared_ptr<Puzzle> shown = w->document().z;
    framework::ScopedMessageCapture messages; // the cancel notice
    startCreating(*w);
    QTest::mouseClick(w->form().StartStop, Qt::LeftButton);
    ASSERT_TRUE(w->generationRun().active());
    ASSERT_EQ(w->document().z, shown);
    EXPECT_FALSE(contextMenuAt(*w, {t + t / 2, t + t / 2}).has_value());
    ASSERT_TRUE(engine_.finish());
    settle();
}

TEST_F(WindowTest, HandPlacementMarksTheWordAndBoxesItInRed) {
    Window1* w = openWindow();
    w->form().CBShowSolution->setChecked(false);
    showEdited(*w, [](PuzzleDocument& d) {
        d.z = letterPuzzle({"catq", "owlq", "wqqq"});
        for (const char* word : {"cat", "cow", "cob", "owl"}) {
            d.wordList.Add(QString::fromUtf8(word), {});
        }
        d.wordList.CleanAlpha();
        holdNoChange(d);
    });
    const int t = w->view().GSIZE();
    ASSERT_GT(t, 0);
    const QRect columnZero(t, t, 3 * t / 2, 3 * t); // around the picture's column 0
    EXPECT_EQ(redPixels(w->view().p(), w->view().p().rect()), 0);
    const QPoint cellZero(t + t / 2, t + t / 2);

    std::optional<MenuOffer> offer = contextMenuAt(*w, cellZero);
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(offer->words, (QStringList{"cat", "cob", "cow"}));

    // A word that does not read from the cell is refused without a word.
    contextMenuAt(*w, cellZero, QStringLiteral("cob"));
    EXPECT_FALSE(w->document().wordList.IsWordMarked(QStringLiteral("cob")));
    EXPECT_EQ(redPixels(w->view().p(), w->view().p().rect()), 0);

    // The word is taken from the item's data, whatever its text says.
    contextMenuAt(*w, cellZero, QStringLiteral("cow"), QStringLiteral("something else"));
    const SortedList& words = w->document().wordList;
    EXPECT_TRUE(words.IsWordMarked(QStringLiteral("cow")));
    int x = -1;
    int y = -1;
    int direction = -1;
    words.GetCoords(words.indexOfKey(QStringLiteral("cow")), x, y, direction);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(direction, 4) << "down";
    EXPECT_GT(redPixels(w->view().p(), columnZero), 0);
    EXPECT_EQ(redPixels(w->view().p(), QRect(3 * t, t, t, t)), 0) << "the row of cat stays unboxed";
    EXPECT_FALSE(w->isWindowModified()) << "a mark is no part of what the file holds";

    offer = contextMenuAt(*w, cellZero);
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(offer->words, (QStringList{"cat", "cob"})) << "a placed word is not offered";
}

TEST_F(WindowTest, TheCanvasShowsThePictureAtTheScrollOffset) {
    Window1* w = openWindow();
    showEdited(*w, [](PuzzleDocument& d) { d.z = letterPuzzle(mixedRows(40, 40)); });
    const QImage picture = w->view().p().convertToFormat(QImage::Format_RGB32);
    ASSERT_GT(picture.width(), w->form().WordCanvas->width() + 30);
    ASSERT_GT(picture.height(), w->form().WordCanvas->height() + 7);
    w->form().hScrollBar->setValue(30);
    w->form().vScrollBar->setValue(7);
    EXPECT_EQ(w->view().ScrollX(), 30);
    EXPECT_EQ(w->view().ScrollY(), 7);
    QImage shown = w->form().WordCanvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area(0, 0, 200, 300);
    EXPECT_EQ(shown.copy(area), picture.copy(area.translated(30, 7)));

    // Beyond a small picture the canvas is white.
    showEdited(*w, [](PuzzleDocument& d) { d.z = letterPuzzle({"AB", "CD"}); });
    const QImage small = w->view().p().convertToFormat(QImage::Format_RGB32);
    ASSERT_LT(small.width(), 100);
    ASSERT_LT(small.height(), 100);
    shown = w->form().WordCanvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.copy(small.rect()), small);
    EXPECT_EQ(shown.pixelColor(150, 150), QColor(Qt::white));
}

// The canvas draws the part of a new picture it shows as it is scrolled to it: each part shown
// is that part of the whole picture.
TEST_F(WindowTest, TheCanvasShowsEachPartOfTheWholePictureAsItIsScrolledTo) {
    Window1* w = openWindow();
    showEdited(*w, [](PuzzleDocument& d) { d.z = letterPuzzle(mixedRows(60, 60)); });
    const int right = w->form().hScrollBar->maximum();
    const int down = w->form().vScrollBar->maximum();
    ASSERT_GT(down, 400);
    const std::vector<QPoint> offsets = {
        {0, 0}, {30, 7}, {0, 63}, {5, 130}, {right, down / 2}, {right / 3, down}, {0, 1}};
    std::vector<QImage> shown;
    for (const QPoint& at : offsets) {
        w->form().hScrollBar->setValue(at.x());
        w->form().vScrollBar->setValue(at.y());
        shown.push_back(
            w->form().WordCanvas->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
    const QImage picture = w->view().p().convertToFormat(QImage::Format_RGB32);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect area(offsets[i], shown[i].size());
        ASSERT_TRUE(picture.rect().contains(area));
        EXPECT_EQ(shown[i], picture.copy(area));
    }
}

TEST_F(WindowTest, DraggingCarriesTheWholePictureOnceTheMouseHasMoved) {
    Window1* w = openWindow();
    showEdited(*w, [](PuzzleDocument& d) { d.z = letterPuzzle({"AB", "CD"}); });
    const QImage picture = w->view().p();
    w->form().hScrollBar->setMaximum(10);
    w->form().hScrollBar->setValue(10);
    QWidget* canvas = w->form().WordCanvas;
    const int distance = QApplication::startDragDistance();

    struct Seen {
        bool dragged = false;
        QImage image;
        QPoint hotSpot;
    };
    // Looks for the drag while its loop runs, then ends it with Escape.
    const auto watch = [canvas](Seen& seen) {
        QTimer::singleShot(0, canvas, [canvas, &seen] {
            if (auto* drag = canvas->findChild<QDrag*>()) {
                seen.dragged = true;
                seen.image = qvariant_cast<QImage>(drag->mimeData()->imageData());
                seen.hotSpot = drag->hotSpot();
                QTest::keyPress(canvas->window(), Qt::Key_Escape);
            }
        });
    };

    struct Case {
        const char* name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int move;
        bool drags;
    };
    const std::vector<Case> cases = {
        {"a short move", Qt::LeftButton, Qt::NoModifier, distance - 1, false},
        {"far enough", Qt::LeftButton, Qt::NoModifier, distance + 2, true},
        {"with the command key", Qt::LeftButton, Qt::ControlModifier, distance + 20, false},
        {"a contextual click", Qt::RightButton, Qt::NoModifier, distance + 20, false},
    };
    const QPoint press(15, 12);
    for (const Case& c : cases) {
        Seen seen;
        sendMouse(canvas, QEvent::MouseButtonPress, press, c.button, c.modifiers);
        watch(seen);
        sendMouse(canvas, QEvent::MouseMove, press + QPoint(c.move, 0), c.button, c.modifiers);
        settle();
        sendMouse(canvas, QEvent::MouseButtonRelease, press + QPoint(c.move, 0), c.button,
                  c.modifiers);
        EXPECT_EQ(seen.dragged, c.drags) << c.name;
        if (c.drags) {
            EXPECT_EQ(seen.image, picture) << "the whole picture, whatever is scrolled";
            EXPECT_EQ(seen.hotSpot, press) << "shown from the canvas's corner";
        }
    }
}
