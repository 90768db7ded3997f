// Edit > Mask: the document window opens the mask editor on its document and applies what
// OK gives back; a new puzzle then leaves the masked cells empty.

#include "WindowTestSupport.h"

#include "editors/MaskWindow.h"
#include "framework/Messages.h"
#include "shell/Menu.h"
#include "shell/MenuNames.h"
#include "support/Waits.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {

// The refusal tests compare every notice against this text, so a grid the editor cannot take is
// never reported as a lack of memory, whatever its cause.
const QString kNotEnoughMemory =
    QStringLiteral("Not enough memory. Allocate the program more memory before trying this again.");

class MaskEditorWindowTest : public WindowTest {
protected:
    // Opens a document window and waits until it is active and settled. A window that never
    // becomes active is only recorded as a failure, so the caller still gets the pointer and the
    // test goes on.
    Window1* frontWindow() {
        Window1* w = openWindow();
        w->activateWindow();
        EXPECT_TRUE(waitActive(w));
        settle();
        return w;
    }

    // Edit > Mask, as the user chooses it; the editor it opened, or none.
    MaskWindow* chooseMask(Window1* w) {
        // Refreshing the menu items before the lookup lets the enabled check see this window's
        // present state.
        app_->EnableMenuItems();
        QAction* item = menuItem(MenuNames::EditMask);
        EXPECT_TRUE(item != nullptr && item->isEnabled());
        // Triggering the action runs its handler as a menu choice would. settle() lets the editor
        // show before it is looked up; a refused choice leaves no MaskWindow child, so the result
        // is null.
        item->trigger();
        settle();
        return w->findChild<MaskWindow*>();
    }

    // A press on a cell and a drag along its row to another cell, in the editor's canvas.
    static void dragRow(MaskWindow* m, int fromX, int toX, int y) {
        // Events go straight to the canvas with sendEvent rather than through a real pointer. Each
        // one still carries a global position mapped from the canvas point.
        QWidget* canvas = m->form().Canvas1;
        const auto send = [canvas](QEvent::Type type, QPoint at, Qt::MouseButton button,
                                   Qt::MouseButtons held) {
            QMouseEvent event(type, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(canvas, &event);
        };
        send(QEvent::MouseButtonPress, {fromX, y}, Qt::LeftButton, Qt::LeftButton);
        // Moves come every 3 pixels while x stays at or below toX: 15 to 45 gives moves at 15, 18,
        // …, 45. The release at toX ends the drag even when the last move falls short of it. With
        // fromX equal to toX there is one move, so only one cell is touched.
        for (int x = fromX; x <= toX; x += 3) {
            send(QEvent::MouseMove, {x, y}, Qt::NoButton, Qt::LeftButton);
        }
        send(QEvent::MouseButtonRelease, {toX, y}, Qt::LeftButton, Qt::NoButton);
    }
};

} // namespace

TEST_F(MaskEditorWindowTest, OKAppliesTheEditedMaskAndMarksTheDocumentChanged) {
    Window1* w = frontWindow();
    showEdited(*w, [](PuzzleDocument& d) { d.picScale = 40; });
    MaskWindow* m = chooseMask(w);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(m->windowTitle(), w->Title() + QStringLiteral(" Mask Edit"));
    EXPECT_EQ(m->form().pScale->value(), 40);

    // Cells of 12 pixels (the spacing field): cells 2..4 of row 3.
    dragRow(m, 15, 45, 30);
    // The pasted picture's 20 × 10 size is what the document's maskBD must have after OK.
    const QImage picture(20, 10, QImage::Format_RGB32);
    QGuiApplication::clipboard()->setImage(picture);
    m->form().EditPaste->trigger();
    // The drag and the paste stay in the editor; only OK copies them into the document.
    EXPECT_FALSE(w->document().maskValid) << "nothing reaches the document before OK";
    EXPECT_FALSE(w->document().modified());

    QTest::mouseClick(m->form().OKButton, Qt::LeftButton);
    settle();
    EXPECT_EQ(w->findChild<MaskWindow*>(), nullptr);
    const PuzzleDocument& d = w->document();
    EXPECT_TRUE(d.maskValid);
    EXPECT_EQ(d.picScale, 40);
    EXPECT_EQ(d.maskBD.size(), picture.size());
    // These are assertions because the loop reads columns 0 to 12 inclusive and would be
    // meaningless on a mask of another size.
    ASSERT_EQ(d.mask.upperColumn(), 12);
    ASSERT_EQ(d.mask.upperRow(), 10);
    for (int c = 0; c <= 12; ++c) {
        EXPECT_EQ(d.mask.value(c, 3), c >= 2 && c <= 4 ? 1 : 0) << c;
    }
    EXPECT_TRUE(d.modified());
    // Clearing the clipboard keeps the picture from reaching a later test's paste.
    QGuiApplication::clipboard()->clear();
}

// OK hands back everything the editor shows; what it did not change is no change to the
// document, which then asks nothing on closing.
TEST_F(MaskEditorWindowTest, OKWithoutAChangeLeavesTheDocumentUnmodified) {
    Window1* w = frontWindow();
    // An ASSERT inside this lambda only returns from the lambda, not from the test, so the checks
    // after each call still run.
    const auto okUntouched = [this, w] {
        MaskWindow* m = chooseMask(w);
        ASSERT_NE(m, nullptr);
        QTest::mouseClick(m->form().OKButton, Qt::LeftButton);
        settle();
    };
    ASSERT_FALSE(w->document().modified());
    okUntouched(); // a new document: no mask, no picture, no scale
    EXPECT_FALSE(w->document().modified());
    EXPECT_FALSE(w->isWindowModified());

    // A mask, a picture and a scale of the user's, kept as they are.
    MaskWindow* m = chooseMask(w);
    ASSERT_NE(m, nullptr);
    dragRow(m, 15, 45, 30);
    QGuiApplication::clipboard()->setImage(QImage(20, 10, QImage::Format_RGB32));
    m->form().EditPaste->trigger();
    QGuiApplication::clipboard()->clear();
    m->form().pScale->setValue(60);
    QTest::mouseClick(m->form().OKButton, Qt::LeftButton);
    settle();
    ASSERT_TRUE(w->document().modified());
    // The state left by the first OK becomes the baseline. The snapshot taken next is what an
    // untouched OK must leave unchanged, both the mask value and the unmodified flag.
    showEdited(*w, [](PuzzleDocument& d) { holdNoChange(d); });
    const MaskValue held = w->document().maskValue();
    okUntouched();
    EXPECT_TRUE(w->document().maskValue() == held);
    EXPECT_FALSE(w->document().modified());
    EXPECT_FALSE(w->isWindowModified());

    // A cell switched: a change.
    m = chooseMask(w);
    ASSERT_NE(m, nullptr);
    // A drag that starts and ends on one cell switches just that cell, which is enough to count as
    // a change.
    dragRow(m, 15, 15, 30);
    QTest::mouseClick(m->form().OKButton, Qt::LeftButton);
    settle();
    EXPECT_TRUE(w->document().modified());
    EXPECT_TRUE(w->isWindowModified());
}

TEST_F(MaskEditorWindowTest, CancelLeavesTheDocumentAsItWas) {
    Window1* w = frontWindow();
    // A full copy of the document is kept so that the whole document can be compared with == after
    // Cancel, not just the mask fields.
    const PuzzleDocument before = w->document();
    MaskWindow* m = chooseMask(w);
    ASSERT_NE(m, nullptr);
    dragRow(m, 15, 45, 30);
    // The invert and the drag are both discarded by Cancel.
    QTest::mouseClick(m->form().BevelInvertMask, Qt::LeftButton);
    QTest::mouseClick(m->form().CancelButton, Qt::LeftButton);
    settle();
    EXPECT_EQ(w->findChild<MaskWindow*>(), nullptr);
    EXPECT_TRUE(w->document() == before);
    EXPECT_FALSE(w->document().modified());
}

// A size the editor cannot work with is named for what it is, never as a lack of memory.
TEST_F(MaskEditorWindowTest, AGridTheEditorCannotShowIsRefusedWithItsCauseAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(Window1*)> set;
        QString notice; // the whole notice, or how it begins
    };
    // Builds a setter for one case. The width goes into EditField4 and the height into EditField3,
    // and the spacing is applied through setLetterSize with the current letter size kept.
    const auto setSize = [](const char* width, const char* height, int spacing) {
        return [=](Window1* w) {
            w->form().EditField4->setText(QString::fromUtf8(width));
            w->form().EditField3->setText(QString::fromUtf8(height));
            w->apply(&PuzzleDocument::setLetterSize, w->document().theFontSize, spacing);
        };
    };
    const QString widthBelowOne = QStringLiteral("The width must be at least 1.");
    const QString heightBelowOne = QStringLiteral("The height must be at least 1.");
    const std::vector<Case> cases = {
        {"width 0", setSize("0", "10", 12), widthBelowOne},
        {"no width", setSize("", "10", 12), widthBelowOne},
        {"height 0", setSize("12", "0", 12), heightBelowOne},
        {"no height", setSize("12", "", 12), heightBelowOne},
        {"neither", setSize("", "", 12), widthBelowOne},
        {"spacing 0", setSize("12", "10", 0),
         QStringLiteral("The letter spacing must be at least 1.")},
        {"999 x 999 at the default sizes", setSize("999", "999", 12),
         QStringLiteral("A grid of 999 \u00D7 999 is too large to show at letter size 12. "
                        "The largest grid of its shape that fits is ")},
        // Cells of 40 pixels: the window could show it, the editor's pictures could not.
        {"a grid too large for the editor's pictures alone", setSize("250", "250", 40),
         QStringLiteral("A grid of 250 \u00D7 250 is too large to show at letter size 12. "
                        "The largest grid of its shape that fits is 204 \u00D7 204.")},
    };
    // Each case gets a fresh window, which is closed at the end so that windows do not pile up
    // across the cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window1* w = frontWindow();
        c.set(w);
        const PuzzleDocument before = w->document();
        // notices() returns the notices raised while this capture is alive. Exactly one is
        // expected for each refused choice.
        framework::ScopedMessageCapture messages;
        EXPECT_EQ(chooseMask(w), nullptr);
        ASSERT_EQ(messages.notices().size(), 1);
        const QString shown = messages.notices().first();
        // An expected notice ending in a space is only a prefix: the 999 × 999 case stops at "fits
        // is ", so the size that follows is not pinned. Every other expected notice must match
        // whole.
        EXPECT_TRUE(shown == c.notice || (c.notice.endsWith(u' ') && shown.startsWith(c.notice)))
            << shown.toStdString();
        EXPECT_NE(shown, kNotEnoughMemory);
        EXPECT_TRUE(w->document() == before);
        w->close();
        settle();
    }
}

TEST_F(MaskEditorWindowTest, AMaskStoredBeforeTheGridGrewOpensWithTheNewCellsOff) {
    Window1* w = frontWindow();
    // The mask is first stored for a grid 6 wide and 5 high, with every cell switched by the
    // invert. The width then grows to 9 while that stored mask stays as it was.
    w->form().EditField4->setText(QStringLiteral("6"));
    w->form().EditField3->setText(QStringLiteral("5"));
    MaskWindow* m = chooseMask(w);
    ASSERT_NE(m, nullptr);
    QTest::mouseClick(m->form().BevelInvertMask, Qt::LeftButton);
    QTest::mouseClick(m->form().OKButton, Qt::LeftButton);
    settle();

    w->form().EditField4->setText(QStringLiteral("9"));
    framework::ScopedMessageCapture messages;
    m = chooseMask(w);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(messages.notices().isEmpty());
    // The editor's grid already has the new width. Cells from the stored mask keep their state and
    // the added columns open switched off.
    const osGrid& g = m->edit()->grid();
    EXPECT_EQ(g.getWidth(), 9);
    EXPECT_EQ(g.getgridSelected(6, 5), 1);
    EXPECT_EQ(g.getgridSelected(7, 1), 0);
    QTest::mouseClick(m->form().OKButton, Qt::LeftButton);
    settle();
    // After OK the document's mask takes the grown width too.
    EXPECT_EQ(w->document().mask.upperColumn(), 9);
    EXPECT_EQ(w->document().mask.value(9, 5), 0);
    EXPECT_EQ(w->document().mask.value(1, 1), 1);
}

TEST_F(MaskEditorWindowTest, CreateAfterOKLeavesTheMaskedCellsEmptyAndASavedFileKeepsTheShape) {
    Window1* w = frontWindow();
    enterWords(*w, {"orchard", "pebble", "river", "owl", "ant", "rain"});
    w->form().EditField3->setText(QStringLiteral("9"));
    w->form().EditField4->setText(QStringLiteral("9"));
    MaskWindow* m = chooseMask(w);
    ASSERT_NE(m, nullptr);
    // A picture with transparency behind the grid.
    QImage picture(7, 5, QImage::Format_ARGB32);
    picture.fill(QColor(0, 128, 255, 100));
    picture.setPixelColor(3, 2, QColor(255, 0, 0, 255));
    QGuiApplication::clipboard()->setImage(picture);
    m->form().EditPaste->trigger();
    QGuiApplication::clipboard()->clear();
    // Row 5 and, by a second drag, the first three cells of row 8.
    dragRow(m, 5, 9 * 12 - 2, 4 * 12 + 5);
    dragRow(m, 5, 3 * 12 - 2, 7 * 12 + 5);
    QTest::mouseClick(m->form().OKButton, Qt::LeftButton);
    settle();

    QTest::mouseClick(w->form().StartStop, Qt::LeftButton);
    // The button reads Create again once the run has ended, so the puzzle is complete here.
    ASSERT_TRUE(waitUntil([w] { return w->form().StartStop->text() == QStringLiteral("Create"); }));
    ASSERT_NE(w->document().z, nullptr);
    const Puzzle& z = *w->document().z;
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            const bool masked = r == 4 || (r == 7 && c < 3);
            if (masked) {
                // Masked cells hold a single space in both grids. Unmasked cells must show a
                // letter in the display grid.
                EXPECT_EQ(z.getGrid(c, r), QStringLiteral(" ")) << c << "," << r;
                EXPECT_EQ(z.getdGrid(c, r), QStringLiteral(" ")) << c << "," << r;
            } else {
                EXPECT_NE(z.getdGrid(c, r).trimmed(), QString()) << c << "," << r;
            }
        }
    }

    // Saved and opened again: the same shape over the same picture.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = QDir(folder.path()).filePath(QStringLiteral("shape.RezI"));
    // Replacing the file chooser lets Save As write to the temporary path without showing a
    // dialog.
    saveFileChooser_ = [&file](const QString&, const QString&, const QString&) { return file; };
    w->handleMenuItem(MenuNames::FileSaveAs, 0);
    ASSERT_TRUE(w->document().saved);
    // A copy: the file itself is shown by w already.
    const QString copy = QDir(folder.path()).filePath(QStringLiteral("copy.RezI"));
    ASSERT_TRUE(QFile::copy(file, copy));
    app_->Event_OpenDocument(copy);
    ASSERT_TRUE(waitUntil([this] { return !app_->opening(); }));
    auto* opened = static_cast<Window1*>(app_->placeholder.data());
    ASSERT_NE(opened, w);
    EXPECT_TRUE(opened->document().maskValid);
    EXPECT_TRUE(opened->document().mask == w->document().mask);
    EXPECT_EQ(opened->document().picScale, w->document().picScale);
    // Both pictures are converted to ARGB32, so a format change from reading the file does not
    // fail a comparison of the pixels themselves.
    EXPECT_EQ(opened->document().maskBD.convertToFormat(QImage::Format_ARGB32),
              w->document().maskBD.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(opened->document().maskBD.pixelColor(3, 2), QColor(255, 0, 0, 255));
    for (int c = 0; c < 9; ++c) {
        // The reopened puzzle keeps the masked row empty.
        EXPECT_EQ(opened->document().z->getdGrid(c, 4), QStringLiteral(" ")) << c;
    }
}
