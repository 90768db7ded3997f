// The puzzle canvas: painting at the scroll offset, the cell under a point, the contextual
// menu of words, hand placement and dragging the picture out.

#include "WindowTestSupport.h"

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

namespace {

// The words in the menu, from the items' data, and the items' texts.
QStringList menuWords(const QMenu& menu) {
    QStringList words;
    for (const QAction* item : menu.actions()) {
        words << item->data().toString();
    }
    return words;
}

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

// A drawing of the canvas's picture at cell size t, for the cell under a point; no picture.
DrawResult drawnAt(int t) {
    DrawResult drawn;
    drawn.changed = true;
    drawn.GSIZE = t;
    return drawn;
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

} // namespace

TEST_F(WindowTest, TheWheelOverTheCanvasMovesTheScrollBars) {
    TestWindow* w = openWindow();
    PuzzleDocument doc = w->document();
    doc.z = letterPuzzle(squareRows(80));
    w->setDocument(doc);
    QScrollBar* h = w->hScrollBar();
    QScrollBar* v = w->vScrollBar();
    const int notch = QApplication::wheelScrollLines() * w->view().GSIZE();
    ASSERT_GT(v->maximum(), 3 * notch);
    ASSERT_GT(h->maximum(), 3 * notch);

    turnWheel(w->WordCanvas(), {0, -120}); // towards the user: further down the puzzle
    EXPECT_EQ(v->value(), notch);
    EXPECT_EQ(w->view().ScrollY(), notch);
    turnWheel(w->WordCanvas(), {0, 60});
    EXPECT_EQ(v->value(), notch / 2);
    turnWheel(w->WordCanvas(), {0, -120}, Qt::ShiftModifier); // sideways
    EXPECT_EQ(h->value(), notch);
    EXPECT_EQ(v->value(), notch / 2);
    turnWheel(w->WordCanvas(), {-120, 0});
    EXPECT_EQ(h->value(), 2 * notch);
    turnWheel(w->WordCanvas(), {0, 0}, {}, {-7, 11}); // a trackpad, pixel by pixel
    EXPECT_EQ(h->value(), 2 * notch + 7);
    EXPECT_EQ(v->value(), notch / 2 - 11);
    turnWheel(w->WordCanvas(), {0, -120 * 1000}); // no further than the picture's end
    EXPECT_EQ(v->value(), v->maximum());
    EXPECT_EQ(w->view().ScrollY(), v->maximum());
}

// The scroll bars reach the picture as it is after any redraw, not as the last run left it.
TEST_F(WindowTest, EveryRedrawRenewsTheScrollRanges) {
    TestWindow* w = openWindow();
    PuzzleDocument doc = w->document();
    doc.z = letterPuzzle(squareRows(25));
    w->setDocument(doc);
    const auto expectRangesOfThePicture = [w](const char* after) {
        EXPECT_EQ(w->hScrollBar()->maximum(), w->view().p().width() - w->WordCanvas()->width())
            << after;
        EXPECT_EQ(w->vScrollBar()->maximum(), w->view().p().height() - w->WordCanvas()->height())
            << after;
    };
    expectRangesOfThePicture("opening");
    const int before = w->vScrollBar()->maximum();
    for (int i = 0; i < 6; ++i) {
        w->LittleArrows1_Up();
    }
    ASSERT_GT(w->view().p().height() - w->WordCanvas()->height(), before);
    expectRangesOfThePicture("a larger letter size");
    w->vScrollBar()->setValue(w->vScrollBar()->maximum());
    for (int i = 0; i < 6; ++i) {
        w->LASpacing_Down();
    }
    expectRangesOfThePicture("a smaller spacing");
    EXPECT_EQ(w->view().ScrollY(), w->vScrollBar()->maximum())
        << "the view keeps within the picture";
    w->handleMenuItem(MenuNames::FontFontName, 0);
    expectRangesOfThePicture("a font chosen");
}

TEST_F(WindowTest, TheCellUnderAPointFollowsScrollCellSizeAndMargin) {
    TestWindow* w = openWindow();
    w->doc_.z = letterPuzzle({"ABCD", "EFGH", "IJKL"});
    struct Case {
        int tSize;
        int scrollX;
        int scrollY;
        int x;
        int y;
        int column;
        int row;
        QString letter;
    };
    const std::vector<Case> cases = {
        {20, 30, 0, 15, 25, 1, 0, "B"},   // picture x 45: column 1
        {20, 0, 0, 25, 25, 0, 0, "A"},    // the first cell
        {20, 0, 20, 25, 45, 0, 2, "I"},   // scrolled up one cell
        {20, -40, -5, 25, 25, 0, 0, "A"}, // a negative scroll counts as none
        {20, 0, 0, 5, 5, -1, -1, ""},     // the margin
        {20, 0, 0, 105, 25, 4, 0, ""},    // right of the last column
        {20, 0, 0, 25, 85, 0, 3, ""},     // below the last row
        {10, 0, 0, 39, 39, 2, 2, "K"},    // smaller cells
        {0, 0, 0, 25, 25, -1, -1, ""},    // never drawn
    };
    for (const Case& c : cases) {
        w->view_.show(drawnAt(c.tSize));
        w->view_.setScrollX(c.scrollX);
        w->view_.setScrollY(c.scrollY);
        int column = 99;
        int row = 99;
        const QString letter = w->GetStartLetter(c.x, c.y, column, row);
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(letter, c.letter) << c.x << "," << c.y;
    }
    w->doc_.z.reset();
    int column = 0;
    int row = 0;
    EXPECT_TRUE(w->GetStartLetter(25, 25, column, row).isEmpty()) << "no puzzle";
}

TEST_F(WindowTest, TheContextualMenuOffersUnmarkedWordsStartingWithTheLetter) {
    TestWindow* w = openWindow();
    w->doc_.z = letterPuzzle({"bxx", "xxx"});
    w->view_.show(drawnAt(20));
    for (const char* word : {"bun", "cat", "bat", "Bee", "b&b", "bar", "ab"}) {
        w->doc_.wordList.Add(QString::fromUtf8(word), {});
    }
    w->doc_.wordList.CleanAlpha();
    w->doc_.wordList.MarkWord(QStringLiteral("bun"), 0, 0, 2);

    QMenu menu;
    EXPECT_TRUE(w->WordCanvas_ConstructContextualMenu(menu, 25, 25));
    // Alphabetical by character code, case counting; the marked word left out.
    EXPECT_EQ(menuWords(menu), (QStringList{"b&b", "bar", "bat"}));
    EXPECT_EQ(menu.actions().front()->text(), QStringLiteral("b&&b")) << "no mnemonic";

    // Nothing under the point, or a run going on: no menu, nothing read.
    struct NoMenu {
        const char* name;
        int x;
        int y;
    };
    for (const NoMenu& c : {NoMenu{"margin", 5, 5}, NoMenu{"beyond the grid", 85, 25},
                            NoMenu{"below the grid", 25, 65}}) {
        QMenu none;
        EXPECT_FALSE(w->WordCanvas_ConstructContextualMenu(none, c.x, c.y)) << c.name;
        EXPECT_TRUE(none.isEmpty()) << c.name;
    }

    FakeRunEngine engine;
    engine.install(*w);
    w->addWord(QStringLiteral("box"));
    const std::shared_ptr<Puzzle> shown = w->doc_.z;
    QTest::mouseClick(w->StartStop(), Qt::LeftButton);
    ASSERT_TRUE(w->runActive());
    w->doc_.z = shown; // even with a drawn puzzle current
    QMenu during;
    EXPECT_FALSE(w->WordCanvas_ConstructContextualMenu(during, 25, 25));
    EXPECT_TRUE(during.isEmpty());
}

TEST_F(WindowTest, HandPlacementMarksTheWordAndBoxesItInRed) {
    TestWindow* w = openWindow();
    w->CBShowSolution()->setChecked(false);
    w->doc_.z = letterPuzzle({"catq", "owlq", "wqqq"});
    for (const char* word : {"cat", "cow", "cob", "owl"}) {
        w->doc_.wordList.Add(QString::fromUtf8(word), {});
    }
    w->doc_.wordList.CleanAlpha();
    w->reRender();
    const int t = w->view().GSIZE();
    ASSERT_GT(t, 0);
    const QRect columnZero(t, t, 3 * t / 2, 3 * t); // around the picture's column 0
    EXPECT_EQ(redPixels(w->view().p(), w->view().p().rect()), 0);

    QMenu menu;
    ASSERT_TRUE(w->WordCanvas_ConstructContextualMenu(menu, t + t / 2, t + t / 2));
    EXPECT_EQ(menuWords(menu), (QStringList{"cat", "cob", "cow"}));

    // A word that does not read from the cell is refused without a word.
    QAction* cob = menu.actions().at(1);
    EXPECT_FALSE(w->WordCanvas_ContextualMenuAction(cob));
    EXPECT_FALSE(w->doc_.wordList.IsWordMarked(QStringLiteral("cob")));
    EXPECT_EQ(redPixels(w->view().p(), w->view().p().rect()), 0);

    // The word is taken from the item's data, whatever its text says.
    QAction* cow = menu.actions().at(2);
    cow->setText(QStringLiteral("something else"));
    EXPECT_TRUE(w->WordCanvas_ContextualMenuAction(cow));
    EXPECT_TRUE(w->doc_.wordList.IsWordMarked(QStringLiteral("cow")));
    int x = -1;
    int y = -1;
    int direction = -1;
    w->doc_.wordList.GetCoords(w->doc_.wordList.indexOfKey(QStringLiteral("cow")), x, y, direction);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(direction, 4) << "down";
    EXPECT_GT(redPixels(w->view().p(), columnZero), 0);
    EXPECT_EQ(redPixels(w->view().p(), QRect(3 * t, t, t, t)), 0) << "the row of cat stays unboxed";

    QMenu again;
    ASSERT_TRUE(w->WordCanvas_ConstructContextualMenu(again, t + t / 2, t + t / 2));
    EXPECT_EQ(menuWords(again), (QStringList{"cat", "cob"})) << "a placed word is not offered";
}

TEST_F(WindowTest, TheCanvasShowsThePictureAtTheScrollOffset) {
    TestWindow* w = openWindow();
    QImage picture(400, 500, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixelColor(x, y, QColor(x % 256, y % 256, 128));
        }
    }
    w->view_.setPicture(picture);
    w->hScrollBar()->setMaximum(picture.width() - w->WordCanvas()->width());
    w->vScrollBar()->setMaximum(picture.height() - w->WordCanvas()->height());
    w->hScrollBar()->setValue(30);
    w->vScrollBar()->setValue(7);
    EXPECT_EQ(w->view().ScrollX(), 30);
    EXPECT_EQ(w->view().ScrollY(), 7);
    QImage shown = w->WordCanvas()->grab().toImage();
    for (const QPoint at : {QPoint(0, 0), QPoint(10, 20), QPoint(200, 300)}) {
        EXPECT_EQ(shown.pixelColor(at), picture.pixelColor(at + QPoint(30, 7))) << at.x();
    }

    // Beyond a small picture the canvas is white.
    w->view_.setPicture(picture.copy(0, 0, 50, 40));
    w->hScrollBar()->setValue(0);
    w->vScrollBar()->setValue(0);
    shown = w->WordCanvas()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), picture.pixelColor(10, 10));
    EXPECT_EQ(shown.pixelColor(100, 100), QColor(Qt::white));
}

TEST_F(WindowTest, DraggingCarriesTheWholePictureOnceTheMouseHasMoved) {
    TestWindow* w = openWindow();
    QImage picture(60, 50, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(10, 200, 30));
    w->view_.setPicture(picture);
    w->hScrollBar()->setMaximum(10);
    w->hScrollBar()->setValue(10);
    QWidget* canvas = w->WordCanvas();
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
