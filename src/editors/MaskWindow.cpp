#include "MaskWindow.h"

#include "EditorSupport.h"
#include "framework/Errors.h"
#include "framework/Messages.h"
#include "shell/Canvas.h"
#include "shell/DialogFolder.h"
#include "shell/WheelScroll.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <exception>

namespace {

// The busy cursor over the application while the editor works, whatever way the work ends.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// What the canvas takes when dropped: files of any kind and pictures.
bool takesDrop(const QMimeData& item) {
    return item.hasImage() || item.hasUrls();
}

} // namespace

MaskWindow::MaskWindow(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Mask Edit"));
    setSizeGripEnabled(true);
    ui_.setUp(*this);
    connectHandlers();
}

MaskWindow::~MaskWindow() = default;

void MaskWindow::connectHandlers() {
    Canvas* canvas = ui_.Canvas1;
    canvas->setPaintHandler([this](QPainter& g, const QRect& exposed) {
        runHandler([&] { Canvas1_Paint(g, exposed); });
    });
    canvas->setMouseDownHandler([this, canvas](int x, int y) {
        // Only the left button marks. Every press keeps the mouse, so another button pressed
        // during a drag leaves it going: drags are reported only while the left one is held.
        if (canvas->pressButton() == Qt::LeftButton) {
            runHandler([&] { Canvas1_MouseDown(x, y); });
        }
        return true;
    });
    canvas->setMouseDragHandler(
        [this](int x, int y) { runHandler([&] { Canvas1_MouseDrag(x, y); }); });
    canvas->setKeyHandler([this](int key, Qt::KeyboardModifiers mods) {
        bool used = false;
        runHandler([&] { used = Canvas1_KeyDown(key, mods); });
        return used;
    });
    canvas->setCursorHandler(
        [this](const Canvas::CursorMove& move) { runHandler([&] { Canvas1_CursorMoved(move); }); });
    // The cursor scrolls the picture through the bars, which hold it to their ranges.
    canvas->setScrollAccess(
        [this] { return edit_ ? QPoint(edit_->ScrollX(), edit_->ScrollY()) : QPoint(); },
        [this](QPoint to) {
            ui_.hScrollBar->setValue(to.x());
            ui_.vScrollBar->setValue(to.y());
        });
    canvas->setDropHandlers(takesDrop, [this](const QMimeData& item) {
        runHandler([&] { Canvas1_DropObject(item); });
    });
    canvas->setWheelHandler(
        [this](QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers mods) {
            bool scrolled = false;
            runHandler([&] { scrolled = Canvas1_MouseWheel(angleDelta, pixelDelta, mods); });
            return scrolled;
        });
    const auto bind = [this](auto* sender, auto signal, void (MaskWindow::*handler)()) {
        connect(sender, signal, this, [this, handler] { runHandler([&] { (this->*handler)(); }); });
    };
    bind(ui_.vScrollBar, &QScrollBar::valueChanged, &MaskWindow::vScrollBar_ValueChanged);
    bind(ui_.hScrollBar, &QScrollBar::valueChanged, &MaskWindow::hScrollBar_ValueChanged);
    bind(ui_.OKButton, &QPushButton::clicked, &MaskWindow::OKButton_Action);
    bind(ui_.CancelButton, &QPushButton::clicked, &MaskWindow::CancelButton_Action);
    bind(ui_.pScale, &QSlider::valueChanged, &MaskWindow::pScale_ValueChanged);
    bind(ui_.BevelClearMask, &QPushButton::clicked, &MaskWindow::BevelClearMask_Action);
    bind(ui_.BevelClearPicture, &QPushButton::clicked, &MaskWindow::BevelClearPicture_Action);
    bind(ui_.BevelAutoMask, &QPushButton::clicked, &MaskWindow::BevelAutoMask_Action);
    bind(ui_.BevelInvertMask, &QPushButton::clicked, &MaskWindow::BevelInvertMask_Action);
    bind(ui_.EditPaste, &QAction::triggered, &MaskWindow::EditPaste_Action);
    bind(ui_.FileImportPicture, &QAction::triggered, &MaskWindow::FileImportPicture_Action);
    ui_.content->installEventFilter(this);
}

bool MaskWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.content && event->type() == QEvent::Resize) {
        ui_.placeControls();
        runHandler([this] { Event_Resized(); });
    }
    return QDialog::eventFilter(watched, event);
}

template <class Fn> void MaskWindow::runHandler(Fn&& handler) {
    try {
        handler();
    } catch (const framework::RuntimeException& e) {
        framework::alert(e.message());
    } catch (const std::exception& e) {
        framework::alert(QString::fromLocal8Bit(e.what()));
    }
}

// ---- Set-up

void MaskWindow::init(const MaskSetup& setup) {
    const BusyCursor busy;
    // Before the editing state exists: the slider's handler does nothing yet.
    ui_.pScale->setValue(setup.value.picScale != 0 ? setup.value.picScale : 100);
    edit_ = std::make_unique<MaskEdit>(setup);
    edit_->setViewSize(ui_.Canvas1->size());
    setScrollMaxima();
    setCursorGrid();
    setWindowTitle(setup.title + MaskTexts::kTitleSuffix);
    initialised = true;
}

void MaskWindow::setScrollMaxima() {
    ui_.hScrollBar->setMaximum(edit_->hScrollMaximum());
    ui_.vScrollBar->setMaximum(edit_->vScrollMaximum());
    // A click in a bar's trough moves by what the canvas shows.
    ui_.hScrollBar->setPageStep(std::max(1, ui_.Canvas1->width()));
    ui_.vScrollBar->setPageStep(std::max(1, ui_.Canvas1->height()));
}

void MaskWindow::setCursorGrid() {
    // Cell c of the grid (from 1) is pixels (c - 1) x size + 1 to c x size of the picture.
    const osGrid& grid = edit_->grid();
    ui_.Canvas1->setCellLayout({grid.getWidth(), grid.getHeight(), QPoint(1, 1), grid.cellSize()});
}

// ---- Canvas and view

void MaskWindow::Canvas1_Paint(QPainter& g, const QRect& exposed) {
    if (!edit_) {
        return;
    }
    // Only the part in view is drawn: the whole picture may be hundreds of megabytes.
    const QPoint scroll(edit_->ScrollX(), edit_->ScrollY());
    const QRect area = exposed.translated(scroll) & edit_->pictureRect();
    if (!area.isEmpty()) {
        g.drawImage(area.topLeft() - scroll, edit_->picture(area));
    }
}

void MaskWindow::repaintChange() {
    const QRect changed = edit_->lastChange().translated(-edit_->ScrollX(), -edit_->ScrollY());
    if (!changed.isEmpty()) {
        ui_.Canvas1->repaint(changed);
    }
}

void MaskWindow::Canvas1_MouseDown(int x, int y) {
    if (edit_ && edit_->mouseDown(x, y)) {
        // On the cell the press switched, which may be the grid line left of or above it.
        const int size = edit_->grid().cellSize();
        ui_.Canvas1->placeCursor(QPoint(gridCell(x + edit_->ScrollX(), size) - 1,
                                        gridCell(y + edit_->ScrollY(), size) - 1));
        repaintChange();
    }
}

bool MaskWindow::Canvas1_KeyDown(int key, Qt::KeyboardModifiers mods) {
    if (!edit_ || key != Qt::Key_Space || mods != Qt::NoModifier) {
        return false;
    }
    const QPoint cell = ui_.Canvas1->cellCursor().cell();
    if (edit_->cellDown(cell.x() + 1, cell.y() + 1)) {
        repaintChange();
    }
    return true;
}

void MaskWindow::Canvas1_CursorMoved(const Canvas::CursorMove& move) {
    if (!edit_ || !move.inRun) {
        return;
    }
    // A run starts with a press of the cell it leaves, and goes on as a drag from there.
    if (move.startsRun && edit_->cellDown(move.from.x() + 1, move.from.y() + 1)) {
        repaintChange();
    }
    if (edit_->cellDrag(move.to.x() + 1, move.to.y() + 1)) {
        repaintChange();
    }
}

void MaskWindow::Canvas1_MouseDrag(int x, int y) {
    if (edit_ && edit_->mouseDrag(x, y)) {
        repaintChange();
    }
}

bool MaskWindow::Canvas1_MouseWheel(QPoint angleDelta, QPoint pixelDelta,
                                    Qt::KeyboardModifiers mods) {
    // A line here is a row of cells.
    return edit_ && scrollByWheel(ui_.hScrollBar, ui_.vScrollBar, angleDelta, pixelDelta, mods,
                                  edit_->grid().cellSize());
}

void MaskWindow::hScrollBar_ValueChanged() {
    if (edit_) {
        edit_->setScrollX(ui_.hScrollBar->value());
        ui_.Canvas1->update();
    }
}

void MaskWindow::vScrollBar_ValueChanged() {
    if (edit_) {
        edit_->setScrollY(ui_.vScrollBar->value());
        ui_.Canvas1->update();
    }
}

void MaskWindow::Event_Resized() {
    if (!edit_) {
        return;
    }
    // The bars hold their values to the new ranges and report any change.
    edit_->setViewSize(ui_.Canvas1->size());
    setScrollMaxima();
    ui_.Canvas1->update();
}

void MaskWindow::pScale_ValueChanged() {
    if (initialised) {
        edit_->setScale(ui_.pScale->value());
        ui_.Canvas1->update();
    }
}

// ---- OK and Cancel

void MaskWindow::OKButton_Action() {
    if (edit_ && okHandler_) {
        okHandler_(edit_->result());
    }
    accept();
}

void MaskWindow::CancelButton_Action() {
    reject();
}

// ---- The buttons

void MaskWindow::BevelClearMask_Action() {
    edit_->clearMask();
    ui_.Canvas1->update();
}

void MaskWindow::BevelClearPicture_Action() {
    edit_->clearPicture();
    ui_.Canvas1->update();
}

void MaskWindow::BevelAutoMask_Action() {
    // Every pixel of the scaled backdrop is looked at: at the largest grids a good while.
    const BusyCursor busy;
    edit_->autoMask();
    ui_.Canvas1->update();
}

void MaskWindow::BevelInvertMask_Action() {
    edit_->invertMask();
    ui_.Canvas1->update();
}

// ---- Picture sources

void MaskWindow::replaceBackdrop(const QImage& picture) {
    edit_->setBackdrop(picture);
    ui_.Canvas1->update();
}

void MaskWindow::notAPicture(const QString& fileName) {
    // A message box over the editor, once the event that brought the file is over: a drop
    // is answered to its source first. A notice would give way to the modal editor at once.
    QTimer::singleShot(0, this,
                       [fileName] { framework::alert(MaskTexts::kNotAPicture.arg(fileName)); });
}

void MaskWindow::takePictureFile(const QString& path) {
    const BusyCursor busy;
    const QImage picture = readPicture(path);
    if (picture.isNull()) {
        notAPicture(QFileInfo(path).fileName());
        return;
    }
    noteFolderUsed(path);
    replaceBackdrop(picture);
}

void MaskWindow::Canvas1_DropObject(const QMimeData& item) {
    if (!edit_) {
        return;
    }
    // The picture may have to be fetched from the drag's source and decoded.
    const BusyCursor busy;
    // An item that carries a picture as well as a file gives the picture.
    if (item.hasImage()) {
        const QImage picture = qvariant_cast<QImage>(item.imageData());
        if (!picture.isNull()) {
            replaceBackdrop(picture);
            return;
        }
    }
    if (item.hasUrls()) {
        const QUrl url = item.urls().constFirst();
        if (url.isLocalFile()) {
            takePictureFile(url.toLocalFile());
        } else {
            notAPicture(url.fileName());
        }
    }
}

void MaskWindow::EditPaste_Action() {
    const BusyCursor busy;
    const QMimeData* item = QGuiApplication::clipboard()->mimeData();
    if (edit_ && item != nullptr && item->hasImage()) {
        const QImage picture = qvariant_cast<QImage>(item->imageData());
        if (!picture.isNull()) {
            replaceBackdrop(picture);
        }
    }
}

void MaskWindow::FileImportPicture_Action() {
    const QString path = fileChooser_
                             ? fileChooser_(this, MaskTexts::kSelectAPicture)
                             : QFileDialog::getOpenFileName(this, MaskTexts::kSelectAPicture,
                                                            dialogStartFolder(documentPath_));
    if (edit_ && !path.isEmpty()) {
        takePictureFile(path);
    }
}
