// The mask editor's dialog on the offscreen platform: its controls driving the editing state,
// the picture sources (drop, paste, import), resizing, OK and Cancel.

#include "editors/MaskWindow.h"
#include "editors/MaskTestSupport.h"
#include "framework/Messages.h"
#include "shell/Canvas.h"
#include "support/Waits.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

QImage rgb(const QImage& picture) {
    return picture.convertToFormat(QImage::Format_RGB32);
}

void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held) {
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A drag that enters the widget and is dropped there.
void drop(QWidget* w, const QMimeData& item) {
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The wheel turned over the middle of a widget: a notch is 120; a trackpad also gives pixels.
void turnWheel(QWidget* w, QPoint angleDelta, Qt::KeyboardModifiers modifiers = {},
               QPoint pixelDelta = {}) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(at, w->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class MaskWindowTest : public ::testing::Test {
protected:
    // An editor set up from the setup, owned by the test's parent widget.
    MaskWindow* open(const MaskSetup& setup) {
        auto* editor = new MaskWindow(&owner_);
        editor->init(setup);
        editor->setOKHandler([this](const MaskValue& v) {
            ++okCalls_;
            ok_ = v;
        });
        return editor;
    }

    // A picture file in the test's folder.
    QString pictureFile(const QString& name, const QImage& picture) const {
        const QString path = folder_.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    QString textFile(const QString& name) const {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a list of words\n");
        return path;
    }

    QWidget owner_;
    QTemporaryDir folder_;
    int okCalls_ = 0;
    std::optional<MaskValue> ok_;
};

} // namespace

TEST_F(MaskWindowTest, TheSetupShowsTheDocumentsTitleScaleAndScrollRanges) {
    MaskSetup s = setupOf(12, 10, 18);
    s.value.picScale = 40;
    MaskWindow* e = open(s);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Puzzle A Mask Edit"));
    EXPECT_EQ(e->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(e->form().pScale->value(), 40);
    EXPECT_EQ(e->edit()->scale(), 40);
    EXPECT_EQ(e->form().Canvas1->size(), QSize(441, 351));
    // 216 x 180 pixels fit in the canvas: nothing to scroll.
    EXPECT_EQ(e->form().hScrollBar->maximum(), 0);
    EXPECT_EQ(e->form().vScrollBar->maximum(), 0);
    EXPECT_EQ(e->form().hScrollBar->minimum(), 0);

    MaskWindow* wide = open(setupOf(30, 25, 18)); // 540 x 450
    EXPECT_EQ(wide->form().pScale->value(), 100);
    EXPECT_EQ(wide->form().hScrollBar->maximum(), 99);
    EXPECT_EQ(wide->form().vScrollBar->maximum(), 99);
    wide->form().hScrollBar->setValue(50);
    EXPECT_EQ(wide->edit()->ScrollX(), 50);
    // The same canvas point now presses a cell further right.
    QTest::mouseClick(wide->form().Canvas1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(wide->edit()->grid().getgridSelected(4, 1), 1);
}

TEST_F(MaskWindowTest, ADragPaintsARunOfCellsAndTheCanvasShowsThem) {
    MaskWindow* e = open(setupOf(12, 10, 18));
    QWidget* canvas = e->form().Canvas1;
    mouse(canvas, QEvent::MouseButtonPress, {9, 27}, Qt::LeftButton, Qt::LeftButton);
    for (int x = 12; x <= 80; x += 4) {
        mouse(canvas, QEvent::MouseMove, {x, 27}, Qt::NoButton, Qt::LeftButton);
    }
    mouse(canvas, QEvent::MouseButtonRelease, {80, 27}, Qt::LeftButton, Qt::NoButton);
    // A move after the release paints nothing.
    mouse(canvas, QEvent::MouseMove, {120, 27}, Qt::NoButton, Qt::NoButton);

    for (int c = 1; c <= 12; ++c) {
        EXPECT_EQ(e->edit()->grid().getgridSelected(c, 2), c <= 5 ? 1 : 0) << c;
    }
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(45, 27), e->edit()->grid().ColourOn.rgb());
    EXPECT_EQ(shown.pixel(45 + 5 * 18, 27), qRgb(255, 255, 255));
}

// The grid's cells that are on, by column and row from 1.
QList<QPoint> cellsOn(const MaskWindow& e) {
    QList<QPoint> on;
    const osGrid& g = e.edit()->grid();
    for (int r = 1; r <= g.getHeight(); ++r) {
        for (int c = 1; c <= g.getWidth(); ++c) {
            if (g.getgridSelected(c, r) == 1) {
                on << QPoint(c, r);
            }
        }
    }
    return on;
}

// Space switches the cell under the cell cursor, which a press puts on the cell it switched,
// grid lines included: so Space after a click undoes it, and again redoes it.
TEST_F(MaskWindowTest, SpaceSwitchesTheCellAClickSwitches) {
    MaskWindow* e = open(setupOf(12, 10, 18));
    Canvas* canvas = e->form().Canvas1;
    struct Case {
        const char* name;
        QPoint at;
        QPoint cell;
    };
    const Case cases[] = {
        {"inside a cell", {3 * 18 + 9, 2 * 18 + 9}, {4, 3}},
        {"on the line right of a cell", {5 * 18, 18 + 2}, {5, 2}},
        {"on the line below a cell", {18 + 2, 3 * 18}, {2, 3}},
        {"the first pixel", {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mouse(canvas, QEvent::MouseButtonPress, c.at, Qt::LeftButton, Qt::LeftButton);
        mouse(canvas, QEvent::MouseButtonRelease, c.at, Qt::LeftButton, Qt::NoButton);
        ASSERT_EQ(cellsOn(*e), QList<QPoint>{c.cell});
        EXPECT_EQ(canvas->cellCursor().cell(), c.cell - QPoint(1, 1));
        QTest::keyClick(canvas, Qt::Key_Space);
        EXPECT_TRUE(cellsOn(*e).isEmpty());
        QTest::keyClick(canvas, Qt::Key_Space);
        EXPECT_EQ(cellsOn(*e), QList<QPoint>{c.cell});
        QTest::keyClick(canvas, Qt::Key_Space);
    }
    // The cursor moves by the arrows; Space switches where it went.
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down);
    QTest::keyClick(canvas, Qt::Key_Space);
    EXPECT_EQ(cellsOn(*e), QList<QPoint>{QPoint(2, 2)});
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(18 + 9, 18 + 9), e->edit()->grid().ColourOn.rgb());
}

// An arrow pressed and let go while Shift stays held.
void shiftArrow(QWidget* w, Qt::Key key) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::ShiftModifier);
        QApplication::sendEvent(w, &event);
    }
}

// Shift+arrows mark the cells they pass as a mouse drag along the same cells does: the first
// cell switched, the state it took painted into the others. A run ends when Shift goes up or
// another key moves the cursor; the next starts afresh.
TEST_F(MaskWindowTest, ShiftArrowsMarkWhatADragMarks) {
    struct Step {
        Qt::Key key;
        QPoint to; // the cell reached, from 1
    };
    struct Run {
        QPoint from;
        std::vector<Step> steps;
    };
    // From an empty cell (painting on), then back over those cells from one now on (painting
    // off), passing the first run's start again.
    const std::vector<Run> runs = {
        {{2, 2},
         {{Qt::Key_Right, {3, 2}},
          {Qt::Key_Right, {4, 2}},
          {Qt::Key_Down, {4, 3}},
          {Qt::Key_Down, {4, 4}},
          {Qt::Key_Left, {3, 4}}}},
        {{4, 3},
         {{Qt::Key_Up, {4, 2}},
          {Qt::Key_Left, {3, 2}},
          {Qt::Key_Left, {2, 2}},
          {Qt::Key_Left, {1, 2}},
          {Qt::Key_Down, {1, 3}}}},
    };
    const auto centre = [](QPoint cell) { return (cell - QPoint(1, 1)) * 18 + QPoint(9, 9); };

    MaskWindow* dragged = open(setupOf(12, 10, 18));
    MaskWindow* keyed = open(setupOf(12, 10, 18));
    Canvas* canvas = keyed->form().Canvas1;
    for (const Run& run : runs) {
        QWidget* target = dragged->form().Canvas1;
        mouse(target, QEvent::MouseButtonPress, centre(run.from), Qt::LeftButton, Qt::LeftButton);
        for (const Step& step : run.steps) {
            mouse(target, QEvent::MouseMove, centre(step.to), Qt::NoButton, Qt::LeftButton);
        }
        mouse(target, QEvent::MouseButtonRelease, centre(run.steps.back().to), Qt::LeftButton,
              Qt::NoButton);

        // To the run's start by keys alone, then the run with Shift held; Shift goes up.
        QTest::keyClick(canvas, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 1; i < run.from.x(); ++i) {
            QTest::keyClick(canvas, Qt::Key_Right);
        }
        for (int i = 1; i < run.from.y(); ++i) {
            QTest::keyClick(canvas, Qt::Key_Down);
        }
        QTest::keyPress(canvas, Qt::Key_Shift);
        for (const Step& step : run.steps) {
            shiftArrow(canvas, step.key);
            EXPECT_EQ(canvas->cellCursor().cell(), step.to - QPoint(1, 1));
        }
        QTest::keyRelease(canvas, Qt::Key_Shift);
        EXPECT_EQ(cellsOn(*keyed), cellsOn(*dragged));
    }
    ASSERT_FALSE(cellsOn(*dragged).isEmpty());

    // Without Shift going up, another key ends the run: the next Shift+arrow switches the cell
    // it leaves again.
    QTest::keyClick(canvas, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyPress(canvas, Qt::Key_Shift);
    shiftArrow(canvas, Qt::Key_Right);      // (1, 1) on, (2, 1) on
    QTest::keyClick(canvas, Qt::Key_Right); // to (3, 1), the run over
    shiftArrow(canvas, Qt::Key_Left);       // (3, 1) on, (2, 1) stays on
    const osGrid& g = keyed->edit()->grid();
    EXPECT_EQ(g.getgridSelected(1, 1), 1);
    EXPECT_EQ(g.getgridSelected(2, 1), 1);
    EXPECT_EQ(g.getgridSelected(3, 1), 1);
    EXPECT_EQ(g.getgridSelected(4, 1), 0);
}

// On the largest grid the cursor reaches the far corner by keys, the view following it, and
// Space switches that cell.
TEST_F(MaskWindowTest, TheCursorReachesTheFarCornerOfTheLargestGrid) {
    MaskWindow* e = open(setupOf(679, 679, 4));
    Canvas* canvas = e->form().Canvas1;
    QTest::keyClick(canvas, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(canvas->cellCursor().cell(), QPoint(678, 678));
    EXPECT_EQ(e->form().hScrollBar->value(), e->form().hScrollBar->maximum());
    EXPECT_EQ(e->form().vScrollBar->value(), e->form().vScrollBar->maximum());
    EXPECT_EQ(e->edit()->ScrollY(), e->form().vScrollBar->maximum());
    QTest::keyClick(canvas, Qt::Key_Space);
    EXPECT_EQ(cellsOn(*e), QList<QPoint>{QPoint(679, 679)});
    QTest::keyClick(canvas, Qt::Key_PageUp);
    QTest::keyClick(canvas, Qt::Key_Home);
    EXPECT_EQ(canvas->cellCursor().cell().x(), 0);
    EXPECT_EQ(e->form().hScrollBar->value(), 0);
    EXPECT_LT(canvas->cellCursor().cell().y(), 678);
    EXPECT_TRUE(QRect(QPoint(e->edit()->ScrollX(), e->edit()->ScrollY()), canvas->size())
                    .contains(canvas->cellCursor().rect()));
}

// Only the left button marks: another button's press marks nothing, and pressed during a drag
// leaves the drag going.
TEST_F(MaskWindowTest, OnlyTheLeftButtonMarksCells) {
    MaskWindow* e = open(setupOf(12, 10, 18));
    QWidget* canvas = e->form().Canvas1;
    for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        mouse(canvas, QEvent::MouseButtonPress, {9, 27}, other, other);
        mouse(canvas, QEvent::MouseMove, {45, 27}, Qt::NoButton, other);
        mouse(canvas, QEvent::MouseButtonRelease, {45, 27}, other, Qt::NoButton);
    }
    for (int c = 1; c <= 12; ++c) {
        EXPECT_EQ(e->edit()->grid().getgridSelected(c, 2), 0) << c;
    }

    mouse(canvas, QEvent::MouseButtonPress, {9, 27}, Qt::LeftButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, {30, 27}, Qt::NoButton, Qt::LeftButton);
    const Qt::MouseButtons both = Qt::LeftButton | Qt::RightButton;
    mouse(canvas, QEvent::MouseButtonPress, {45, 27}, Qt::RightButton, both);
    for (int x = 48; x <= 80; x += 4) {
        mouse(canvas, QEvent::MouseMove, {x, 27}, Qt::NoButton, both);
    }
    mouse(canvas, QEvent::MouseButtonRelease, {80, 27}, Qt::RightButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, {80, 27}, Qt::LeftButton, Qt::NoButton);
    for (int c = 1; c <= 12; ++c) {
        EXPECT_EQ(e->edit()->grid().getgridSelected(c, 2), c <= 5 ? 1 : 0) << c;
    }
}

// The canvas shows the part of the picture in view, the grid over the backdrop, wherever the bars
// stand and after cells were pressed and painted at any offset.
TEST_F(MaskWindowTest, TheCanvasShowsThePartInViewAfterPaintingAndScrolling) {
    MaskSetup s = setupOf(60, 50, 18);           // 1080 x 900 in a 441 x 351 canvas
    const QImage backdrop = noise(1080, 900, 3); // the layer pixel for pixel at scale 100
    s.value.maskBD = backdrop;
    MaskWindow* e = open(s);
    QWidget* canvas = e->form().Canvas1;
    struct Step {
        QPoint scroll;
        QPoint press;
        QPoint dragTo; // along the press's row
    };
    // The end of the bars is 639, 549: neither is a whole number of cells.
    const Step steps[] = {
        {{0, 0}, {9, 27}, {80, 27}},
        {{639, 549}, {440, 350}, {400, 350}},
        {{333, 222}, {200, 100}, {200, 100}},
        {{18, 36}, {1, 1}, {1, 1}},
    };
    for (const Step& step : steps) {
        e->form().hScrollBar->setValue(step.scroll.x());
        e->form().vScrollBar->setValue(step.scroll.y());
        mouse(canvas, QEvent::MouseButtonPress, step.press, Qt::LeftButton, Qt::LeftButton);
        const int dx = step.dragTo.x() < step.press.x() ? -4 : 4;
        for (int x = step.press.x(); x != step.dragTo.x() && dx * (step.dragTo.x() - x) > 0;
             x += dx) {
            mouse(canvas, QEvent::MouseMove, {x, step.press.y()}, Qt::NoButton, Qt::LeftButton);
        }
        mouse(canvas, QEvent::MouseMove, step.dragTo, Qt::NoButton, Qt::LeftButton);
        mouse(canvas, QEvent::MouseButtonRelease, step.dragTo, Qt::LeftButton, Qt::NoButton);

        const QImage expected =
            referencePicture(e->edit()->grid(), backdrop).copy(QRect(step.scroll, canvas->size()));
        EXPECT_EQ(canvas->grab().toImage().convertToFormat(QImage::Format_RGB32), expected)
            << "scrolled to " << step.scroll.x() << "," << step.scroll.y();
    }
    const osGrid& g = e->edit()->grid();
    const std::vector<std::pair<QPoint, int>> cells = {
        {{1, 2}, 1},   {{5, 2}, 1},   {{6, 2}, 0},   {{60, 50}, 1},
        {{58, 50}, 1}, {{57, 50}, 0}, {{30, 18}, 1}, {{2, 3}, 1},
    };
    for (const auto& [cell, value] : cells) {
        EXPECT_EQ(g.getgridSelected(cell.x(), cell.y()), value) << cell.x() << "," << cell.y();
    }
}

// A picture that is slow to arrive (fetched from the drag's source, decoded) shows the busy
// cursor while it comes; the cursor is the ordinary one again when the editor is done.
TEST_F(MaskWindowTest, TheBusyCursorShowsWhileAPictureArrivesAndGoesAfter) {
    // Notes the cursor each time its data is read.
    class WatchedItem : public QMimeData {
    public:
        mutable std::vector<std::optional<Qt::CursorShape>> seen;

    protected:
        QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            seen.push_back(cursor != nullptr ? std::optional(cursor->shape()) : std::nullopt);
            return QMimeData::retrieveData(mimeType, type);
        }
    };

    MaskWindow* e = open(setupOf(12, 10, 18));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "none left by the set-up";
    const QImage picture = filled(30, 20, Qt::red);
    WatchedItem item;
    item.setImageData(picture);
    drop(e->form().Canvas1, item);
    ASSERT_FALSE(item.seen.empty());
    for (const std::optional<Qt::CursorShape>& shape : item.seen) {
        EXPECT_EQ(shape, std::optional(Qt::WaitCursor));
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(rgb(e->edit()->backdrop()), picture);

    QTest::mouseClick(e->form().BevelAutoMask, Qt::LeftButton);
    EXPECT_EQ(e->edit()->grid().getgridSelected(6, 5), 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The file dialog comes up with the ordinary cursor; the wait is the reading after it.
    std::optional<Qt::CursorShape> atChooser = Qt::BlankCursor;
    const QString path = pictureFile(QStringLiteral("map.png"), filled(8, 8, Qt::blue));
    e->setFileChooser([&](QWidget*, const QString&) {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        atChooser = cursor != nullptr ? std::optional(cursor->shape()) : std::nullopt;
        return path;
    });
    e->form().FileImportPicture->trigger();
    EXPECT_EQ(atChooser, std::nullopt);
    EXPECT_EQ(e->edit()->backdrop().size(), QSize(8, 8));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MaskWindowTest, TheButtonsChangeTheCellsAndThePicture) {
    MaskSetup s = setupOf(4, 3, 10);
    s.value.maskBD = filled(40, 30, Qt::black);
    MaskWindow* e = open(s);
    QTest::mouseClick(e->form().BevelAutoMask, Qt::LeftButton);
    EXPECT_EQ(e->edit()->grid().getgridSelected(4, 3), 1);
    QTest::mouseClick(e->form().BevelInvertMask, Qt::LeftButton);
    EXPECT_EQ(e->edit()->grid().getgridSelected(4, 3), 0);
    EXPECT_EQ(e->edit()->grid().getgridSelected(0, 0), 1) << "the corner flips with the cells";
    QTest::mouseClick(e->form().BevelInvertMask, Qt::LeftButton);
    QTest::mouseClick(e->form().BevelClearMask, Qt::LeftButton);
    EXPECT_EQ(e->edit()->grid().getgridSelected(4, 3), 0);
    EXPECT_FALSE(e->edit()->backdrop().isNull());
    QTest::mouseClick(e->form().BevelClearPicture, Qt::LeftButton);
    EXPECT_TRUE(e->edit()->backdrop().isNull());

    // The slider scales the backdrop while it moves.
    MaskSetup big = setupOf(12, 10, 18);
    big.value.maskBD = filled(400, 200, Qt::blue);
    MaskWindow* scaled = open(big);
    EXPECT_EQ(scaled->edit()->backdropPlace(), QRect(0, 36, 216, 108));
    scaled->form().pScale->setValue(50);
    EXPECT_EQ(scaled->edit()->backdropPlace(), QRect(54, 63, 108, 54));
    EXPECT_EQ(scaled->edit()->scale(), 50);
}

TEST_F(MaskWindowTest, ADroppedPictureFileBecomesTheBackdrop) {
    framework::ScopedMessageCapture messages;
    MaskWindow* e = open(setupOf(12, 10, 18));
    const QImage picture = filled(30, 20, QColor(200, 40, 40));
    QMimeData item;
    item.setUrls({QUrl::fromLocalFile(pictureFile(QStringLiteral("heart.png"), picture))});
    drop(e->form().Canvas1, item);
    EXPECT_EQ(rgb(e->edit()->backdrop()), picture);
    EXPECT_EQ(layerAt(*e->edit(), 108, 90), qRgb(200, 40, 40)) << "composed at once";

    // A file that holds no picture changes nothing and says so.
    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(textFile(QStringLiteral("words.txt")))});
    drop(e->form().Canvas1, text);
    EXPECT_TRUE(messages.alerts().isEmpty()) << "not while the drop is being answered";
    settle();
    EXPECT_EQ(rgb(e->edit()->backdrop()), picture);
    EXPECT_EQ(messages.alerts(),
              QStringList{MaskTexts::kNotAPicture.arg(QStringLiteral("words.txt"))});
    EXPECT_TRUE(messages.alerts().constFirst().contains(QStringLiteral("words.txt")));

    // An item that carries a picture as well as a file gives the picture.
    const QImage carried = filled(10, 10, Qt::green);
    QMimeData both;
    both.setUrls({QUrl::fromLocalFile(pictureFile(QStringLiteral("tree.png"), picture))});
    both.setImageData(carried);
    drop(e->form().Canvas1, both);
    EXPECT_EQ(rgb(e->edit()->backdrop()), carried);
}

TEST_F(MaskWindowTest, PasteTakesAPictureFromTheClipboardOnly) {
    MaskWindow* e = open(setupOf(12, 10, 18));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("not a picture"));
    e->form().EditPaste->trigger();
    EXPECT_TRUE(e->edit()->backdrop().isNull());

    const QImage picture = filled(16, 16, QColor(10, 120, 10));
    clipboard->setImage(picture);
    e->form().EditPaste->trigger();
    EXPECT_EQ(rgb(e->edit()->backdrop()), picture);

    // Ctrl+V is the dialog's own shortcut.
    const QImage second = filled(16, 16, QColor(10, 10, 120));
    clipboard->setImage(second);
    e->show();
    e->activateWindow();
    ASSERT_TRUE(waitActive(e));
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rgb(e->edit()->backdrop()), second);
    clipboard->clear();
}

TEST_F(MaskWindowTest, ImportPictureAsksForAFileAndTakesItsPicture) {
    framework::ScopedMessageCapture messages;
    MaskWindow* e = open(setupOf(12, 10, 18));
    QString answer;
    QStringList titles;
    e->setFileChooser([&](QWidget*, const QString& title) {
        titles << title;
        return answer;
    });

    e->form().FileImportPicture->trigger(); // cancelled
    EXPECT_EQ(titles, QStringList{QStringLiteral("Select a picture")});
    EXPECT_TRUE(e->edit()->backdrop().isNull());

    const QImage picture = filled(50, 40, QColor(90, 90, 200));
    answer = pictureFile(QStringLiteral("map.bmp"), picture);
    e->form().FileImportPicture->trigger();
    EXPECT_EQ(rgb(e->edit()->backdrop()), picture);

    answer = textFile(QStringLiteral("notes.txt"));
    e->form().FileImportPicture->trigger();
    settle();
    EXPECT_EQ(rgb(e->edit()->backdrop()), picture);
    EXPECT_EQ(messages.alerts().size(), 1);
}

TEST_F(MaskWindowTest, ResizingFollowsTheCanvasAndKeepsTheOffsetsInRange) {
    MaskWindow* e = open(setupOf(30, 25, 18)); // 540 x 450
    e->show();
    ASSERT_TRUE(waitExposed(e));
    ASSERT_EQ(e->form().Canvas1->size(), QSize(441, 351));
    e->form().hScrollBar->setValue(99);
    e->form().vScrollBar->setValue(99);

    e->resize(e->size() + QSize(60, 40));
    settle();
    EXPECT_EQ(e->form().Canvas1->size(), QSize(501, 391));
    EXPECT_EQ(e->form().OKButton->geometry(), QRect(13, 418, 60, 20)) << "kept to the bottom";
    EXPECT_EQ(e->form().vScrollBar->geometry().left(), 501);
    EXPECT_EQ(e->form().hScrollBar->maximum(), 39);
    EXPECT_EQ(e->form().vScrollBar->maximum(), 59);
    EXPECT_EQ(e->edit()->ScrollX(), 39);
    EXPECT_EQ(e->edit()->ScrollY(), 59);
    // The canvas's last pixel column reaches the grid's last column, no further.
    QTest::mouseClick(e->form().Canvas1, Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_EQ(e->edit()->grid().getgridSelected(30, 4), 1);
}

TEST_F(MaskWindowTest, OKHandsBackTheValueAndCancelHandsBackNothing) {
    MaskSetup s = setupOf(4, 3, 10);
    s.value.picScale = 60;
    MaskWindow* e = open(s);
    e->show();
    QPointer<MaskWindow> alive(e);
    QTest::mouseClick(e->form().Canvas1, Qt::LeftButton, {}, QPoint(15, 25));
    QTest::mouseClick(e->form().OKButton, Qt::LeftButton);
    ASSERT_EQ(okCalls_, 1);
    EXPECT_TRUE(ok_->maskValid);
    EXPECT_EQ(ok_->picScale, 60);
    EXPECT_EQ(ok_->mask.value(2, 3), 1);
    settle();
    EXPECT_TRUE(alive.isNull()) << "closed and gone";

    for (const bool closeBox : {false, true}) {
        MaskWindow* other = open(s);
        other->show();
        QPointer<MaskWindow> open(other);
        QTest::mouseClick(other->form().Canvas1, Qt::LeftButton, {}, QPoint(15, 25));
        if (closeBox) {
            other->close();
        } else {
            QTest::mouseClick(other->form().CancelButton, Qt::LeftButton);
        }
        settle();
        EXPECT_TRUE(open.isNull()) << closeBox;
        EXPECT_EQ(okCalls_, 1) << closeBox;
    }
}

TEST_F(MaskWindowTest, EscapeKeepsTheEditorOpenWithItsPainting) {
    MaskWindow* e = open(setupOf(4, 3, 10));
    e->show();
    e->activateWindow();
    ASSERT_TRUE(waitActive(e));
    QPointer<MaskWindow> alive(e);
    QTest::mouseClick(e->form().Canvas1, Qt::LeftButton, {}, QPoint(15, 25));
    for (QWidget* focused : std::initializer_list<QWidget*>{e, e->form().CancelButton,
                                                            e->form().pScale, e->form().Canvas1}) {
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Escape);
        settle();
        ASSERT_FALSE(alive.isNull()) << focused->objectName().toStdString();
        EXPECT_TRUE(e->isVisible());
    }
    EXPECT_EQ(okCalls_, 0);
    QTest::mouseClick(e->form().OKButton, Qt::LeftButton);
    ASSERT_EQ(okCalls_, 1);
    EXPECT_EQ(ok_->mask.value(2, 3), 1) << "the painting survived";
}

TEST_F(MaskWindowTest, TheWheelAndTheTroughsScrollThePicture) {
    MaskWindow* e = open(setupOf(100, 80, 18)); // 1800 x 1440 in a 441 x 351 canvas
    e->show();
    ASSERT_TRUE(waitExposed(e));
    QScrollBar* h = e->form().hScrollBar;
    QScrollBar* v = e->form().vScrollBar;
    const int notch = QApplication::wheelScrollLines() * 18; // a line is a row of cells

    turnWheel(e->form().Canvas1, {0, -120}); // towards the user: further down
    EXPECT_EQ(v->value(), notch);
    EXPECT_EQ(e->edit()->ScrollY(), notch);
    turnWheel(e->form().Canvas1, {0, 60});
    EXPECT_EQ(v->value(), notch / 2);
    turnWheel(e->form().Canvas1, {0, -120}, Qt::ShiftModifier); // sideways
    EXPECT_EQ(h->value(), notch);
    EXPECT_EQ(e->edit()->ScrollX(), notch);
    EXPECT_EQ(v->value(), notch / 2);
    turnWheel(e->form().Canvas1, {0, 0}, {}, {-7, 11}); // a trackpad, pixel by pixel
    EXPECT_EQ(h->value(), notch + 7);
    EXPECT_EQ(v->value(), notch / 2 - 11);
    turnWheel(e->form().Canvas1, {0, 120 * 1000}); // no further than the picture's edge
    EXPECT_EQ(v->value(), 0);

    // A click in a trough moves by what the canvas shows.
    h->setValue(0);
    v->setValue(0);
    QTest::mouseClick(h, Qt::LeftButton, {}, QPoint(h->width() - 30, h->height() / 2));
    EXPECT_EQ(h->value(), e->form().Canvas1->width());
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(v->width() / 2, v->height() - 30));
    EXPECT_EQ(v->value(), e->form().Canvas1->height());
    // Still so after the window grows.
    e->resize(e->size() + QSize(100, 50));
    settle();
    v->setValue(0);
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(v->width() / 2, v->height() - 30));
    EXPECT_EQ(v->value(), e->form().Canvas1->height());
    EXPECT_EQ(e->form().Canvas1->height(), 401);
}

// The editor opens with the keyboard on OK, its focus frame showing as after a Tab.
TEST_F(MaskWindowTest, OpensWithTheFocusFrameOnOk) {
    MaskWindow* e = open(setupOf(4, 3, 10));
    e->show();
    e->activateWindow();
    ASSERT_TRUE(waitActive(e));
    EXPECT_EQ(QApplication::focusWidget(), e->form().OKButton);
    QStyleOptionButton option;
    option.initFrom(e->form().OKButton);
    EXPECT_TRUE(option.state & QStyle::State_HasFocus);
    EXPECT_TRUE(option.state & QStyle::State_KeyboardFocusChange);
    const QImage framed = e->form().OKButton->grab().toImage();
    e->setAttribute(Qt::WA_KeyboardFocusChange, false);
    EXPECT_NE(e->form().OKButton->grab().toImage(), framed) << "the frame shows";
}

TEST_F(MaskWindowTest, TheKeyboardReachesAndPressesEveryButton) {
    MaskSetup s = setupOf(4, 3, 10);
    s.value.maskBD = filled(40, 30, Qt::black);
    MaskWindow* e = open(s);
    e->show();
    e->activateWindow();
    ASSERT_TRUE(waitActive(e));

    // Tab walks the controls below the picture in reading order, then the picture, and round
    // again.
    e->form().OKButton->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> order{
        e->form().OKButton,        e->form().CancelButton,      e->form().pScale,
        e->form().BevelClearMask,  e->form().BevelClearPicture, e->form().BevelAutoMask,
        e->form().BevelInvertMask, e->form().Canvas1,           e->form().OKButton};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order.at(i)) << i;
    }

    // Return presses the focused button, and no other.
    e->form().BevelAutoMask->setFocus(Qt::TabFocusReason);
    QTest::keyClick(e->form().BevelAutoMask, Qt::Key_Return);
    EXPECT_EQ(e->edit()->grid().getgridSelected(4, 3), 1);
    e->form().BevelInvertMask->setFocus(Qt::TabFocusReason);
    QTest::keyClick(e->form().BevelInvertMask, Qt::Key_Enter);
    EXPECT_EQ(e->edit()->grid().getgridSelected(4, 3), 0);
    e->form().pScale->setFocus(Qt::TabFocusReason);
    QTest::keyClick(e->form().pScale, Qt::Key_Return);
    EXPECT_TRUE(e->isVisible()) << "no default button";
    EXPECT_EQ(okCalls_, 0);
    QPointer<MaskWindow> alive(e);
    e->form().OKButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(e->form().OKButton, Qt::Key_Return);
    EXPECT_EQ(okCalls_, 1);
    settle();
    EXPECT_TRUE(alive.isNull());
}

TEST_F(MaskWindowTest, ItsMenusOpenByTheirAccessKeys) {
    MaskWindow* e = open(setupOf(12, 10, 18));
    e->show();
    e->activateWindow();
    ASSERT_TRUE(waitActive(e));
    const QImage picture = filled(16, 16, QColor(10, 120, 10));
    QGuiApplication::clipboard()->setImage(picture);

    // Alt+E opens Edit; P there is Paste.
    QTest::keyClick(e, Qt::Key_E, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_P);
    EXPECT_EQ(rgb(e->edit()->backdrop()), picture);
    QGuiApplication::clipboard()->clear();

    // Alt+F opens File; I there is Import Picture.
    int asked = 0;
    e->setFileChooser([&asked](QWidget*, const QString&) {
        ++asked;
        return QString();
    });
    QTest::keyClick(e, Qt::Key_F, Qt::AltModifier);
    menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_I);
    EXPECT_EQ(asked, 1);
}
