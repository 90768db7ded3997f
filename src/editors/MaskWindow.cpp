#include "MaskWindow.h"

#include "EditorSupport.h"
#include "framework/Errors.h"
#include "framework/Messages.h"
#include "shell/DialogFolder.h"
#include "shell/WheelScroll.h"

#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <exception>

namespace {

// The content area the controls are laid out for, and the least it may shrink to.
constexpr QSize kDesignSize(457, 450);
constexpr QSize kMinimumSize(456, 200);

// The surface that shows the composed picture. Its owner paints it and hears of presses,
// drags with the button held, wheel turns, and drops of files or pictures.
class MaskCanvas : public QWidget {
public:
    explicit MaskCanvas(QWidget* parent) : QWidget(parent) {
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
        setAcceptDrops(true);
    }

    // Paints the exposed rectangle.
    std::function<void(QPainter&, const QRect&)> paint;
    std::function<void(int, int)> mouseDown;
    std::function<void(int, int)> mouseDrag;
    std::function<void(const QMimeData&)> drop;
    // Answers true when the turn scrolled.
    std::function<bool(QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers)> wheel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter g(this);
        paint(g, event->rect());
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        tracking_ = true;
        const QPoint p = event->position().toPoint();
        mouseDown(p.x(), p.y());
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (tracking_ && (event->buttons() & Qt::LeftButton)) {
            const QPoint p = event->position().toPoint();
            mouseDrag(p.x(), p.y());
        }
    }

    void mouseReleaseEvent(QMouseEvent* /*event*/) override { tracking_ = false; }

    void wheelEvent(QWheelEvent* event) override {
        event->setAccepted(wheel(event->angleDelta(), event->pixelDelta(), event->modifiers()));
    }

    void dragEnterEvent(QDragEnterEvent* event) override {
        if (accepts(event->mimeData())) {
            event->acceptProposedAction();
        }
    }

    void dragMoveEvent(QDragMoveEvent* event) override {
        if (accepts(event->mimeData())) {
            event->acceptProposedAction();
        }
    }

    void dropEvent(QDropEvent* event) override {
        if (accepts(event->mimeData())) {
            event->acceptProposedAction();
            drop(*event->mimeData());
        }
    }

private:
    // Files of any kind and pictures.
    static bool accepts(const QMimeData* item) {
        return item != nullptr && (item->hasImage() || item->hasUrls());
    }

    bool tracking_ = false;
};

// The busy cursor over the application while the editor works, whatever way the work ends.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    QFont font = button->font();
    font.setPixelSize(12);
    button->setFont(font);
    button->setText(caption);
    // None is pressed by Return unless it has the focus: the dialog has no default button.
    pressOnReturnWhenFocused(button);
    return button;
}

QScrollBar* makeScrollBar(QWidget* parent, const QString& name, Qt::Orientation orientation) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(name);
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    bar->setTracking(true);
    return bar;
}

} // namespace

MaskWindow::MaskWindow(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Mask Edit"));
    setSizeGripEnabled(true);
    CreateControls();
}

MaskWindow::~MaskWindow() = default;

void MaskWindow::CreateControls() {
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    // The menus the editor takes over while it is in front.
    menuBar_ = new QMenuBar(this);
    QMenu* file = menuBar_->addMenu(QStringLiteral("&File"));
    FileImportPicture_ = file->addAction(QStringLiteral("&Import Picture\u2026"));
    FileImportPicture_->setObjectName(QStringLiteral("FileImportPicture"));
    QMenu* edit = menuBar_->addMenu(QStringLiteral("&Edit"));
    EditPaste_ = edit->addAction(QStringLiteral("&Paste"));
    EditPaste_->setObjectName(QStringLiteral("EditPaste"));
    EditPaste_->setShortcut(QKeySequence::Paste);
    frame->setMenuBar(menuBar_);

    content_ = new QWidget(this);
    content_->setMinimumSize(kMinimumSize);
    content_->resize(kDesignSize);
    frame->addWidget(content_);

    auto* canvas = new MaskCanvas(content_);
    canvas->setObjectName(QStringLiteral("Canvas1"));
    Canvas1_ = canvas;
    lock(Canvas1_, {0, 0, 441, 351}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);

    vScrollBar_ = makeScrollBar(content_, QStringLiteral("vScrollBar"), Qt::Vertical);
    lock(vScrollBar_, {441, 0, 16, 353}, Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    hScrollBar_ = makeScrollBar(content_, QStringLiteral("hScrollBar"), Qt::Horizontal);
    lock(hScrollBar_, {0, 352, 442, 16}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

    const Qt::Edges leftBottom = Qt::LeftEdge | Qt::BottomEdge;
    OKButton_ = makeButton(content_, QStringLiteral("OKButton"), QStringLiteral("OK"));
    lock(OKButton_, {13, 378, 60, 20}, leftBottom);
    CancelButton_ = makeButton(content_, QStringLiteral("CancelButton"), QStringLiteral("Cancel"));
    lock(CancelButton_, {86, 378, 60, 20}, leftBottom);

    pScale_ = new QSlider(Qt::Horizontal, content_);
    pScale_->setObjectName(QStringLiteral("pScale"));
    pScale_->setRange(1, 100);
    pScale_->setValue(100);
    pScale_->setSingleStep(1);
    pScale_->setPageStep(10);
    pScale_->setTracking(true);
    lock(pScale_, {168, 379, 273, 16}, leftBottom);

    BevelClearMask_ =
        makeButton(content_, QStringLiteral("BevelClearMask"), QStringLiteral("Clear Mask"));
    lock(BevelClearMask_, {13, 406, 92, 22}, leftBottom);
    BevelClearPicture_ =
        makeButton(content_, QStringLiteral("BevelClearPicture"), QStringLiteral("Clear Picture"));
    lock(BevelClearPicture_, {125, 406, 92, 22}, leftBottom);
    BevelAutoMask_ =
        makeButton(content_, QStringLiteral("BevelAutoMask"), QStringLiteral("Auto Mask"));
    lock(BevelAutoMask_, {237, 406, 92, 22}, leftBottom);
    BevelInvertMask_ =
        makeButton(content_, QStringLiteral("BevelInvertMask"), QStringLiteral("Invert Mask"));
    lock(BevelInvertMask_, {350, 406, 92, 22}, leftBottom);
    placeControls();
    // Tab walks the controls below the picture in reading order.
    setTabOrder(OKButton_, CancelButton_);
    setTabOrder(CancelButton_, pScale_);
    setTabOrder(pScale_, BevelClearMask_);
    setTabOrder(BevelClearMask_, BevelClearPicture_);
    setTabOrder(BevelClearPicture_, BevelAutoMask_);
    setTabOrder(BevelAutoMask_, BevelInvertMask_);
    startFocusOn(OKButton_);
    // No cancel button: Escape must not throw the painting away. The close box still cancels.
    editors::keepOpenOnEscape(this);

    // Handlers are bound once every control has its settings.
    canvas->paint = [this](QPainter& g, const QRect& exposed) {
        runHandler([&] { Canvas1_Paint(g, exposed); });
    };
    canvas->mouseDown = [this](int x, int y) { runHandler([&] { Canvas1_MouseDown(x, y); }); };
    canvas->mouseDrag = [this](int x, int y) { runHandler([&] { Canvas1_MouseDrag(x, y); }); };
    canvas->drop = [this](const QMimeData& item) { runHandler([&] { Canvas1_DropObject(item); }); };
    canvas->wheel = [this](QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers mods) {
        bool scrolled = false;
        runHandler([&] { scrolled = Canvas1_MouseWheel(angleDelta, pixelDelta, mods); });
        return scrolled;
    };
    const auto bind = [this](auto* sender, auto signal, void (MaskWindow::*handler)()) {
        connect(sender, signal, this, [this, handler] { runHandler([&] { (this->*handler)(); }); });
    };
    bind(vScrollBar_, &QScrollBar::valueChanged, &MaskWindow::vScrollBar_ValueChanged);
    bind(hScrollBar_, &QScrollBar::valueChanged, &MaskWindow::hScrollBar_ValueChanged);
    bind(OKButton_, &QPushButton::clicked, &MaskWindow::OKButton_Action);
    bind(CancelButton_, &QPushButton::clicked, &MaskWindow::CancelButton_Action);
    bind(pScale_, &QSlider::valueChanged, &MaskWindow::pScale_ValueChanged);
    bind(BevelClearMask_, &QPushButton::clicked, &MaskWindow::BevelClearMask_Action);
    bind(BevelClearPicture_, &QPushButton::clicked, &MaskWindow::BevelClearPicture_Action);
    bind(BevelAutoMask_, &QPushButton::clicked, &MaskWindow::BevelAutoMask_Action);
    bind(BevelInvertMask_, &QPushButton::clicked, &MaskWindow::BevelInvertMask_Action);
    connect(EditPaste_, &QAction::triggered, this,
            [this] { runHandler([this] { _EditPaste_Action(); }); });
    connect(FileImportPicture_, &QAction::triggered, this,
            [this] { runHandler([this] { _FileImportPicture_Action(); }); });
    content_->installEventFilter(this);

    // The dialog opens with its content at the design size.
    resize(kDesignSize.width(), kDesignSize.height() + menuBar_->sizeHint().height());
}

void MaskWindow::lock(QWidget* control, const QRect& designRect, Qt::Edges edges) {
    control->setGeometry(designRect);
    locked_.push_back({control, designRect, edges});
}

void MaskWindow::placeControls() {
    const int dx = content_->width() - kDesignSize.width();
    const int dy = content_->height() - kDesignSize.height();
    for (const Locked& l : locked_) {
        QRect r = l.designRect;
        if (l.edges & Qt::RightEdge) {
            if (l.edges & Qt::LeftEdge) {
                r.setWidth(r.width() + dx);
            } else {
                r.translate(dx, 0);
            }
        }
        if (l.edges & Qt::BottomEdge) {
            if (l.edges & Qt::TopEdge) {
                r.setHeight(r.height() + dy);
            } else {
                r.translate(0, dy);
            }
        }
        l.control->setGeometry(r);
    }
}

bool MaskWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && event->type() == QEvent::Resize) {
        placeControls();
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
    pScale_->setValue(setup.value.picScale != 0 ? setup.value.picScale : 100);
    edit_ = std::make_unique<MaskEdit>(setup);
    edit_->setViewSize(Canvas1_->size());
    setScrollMaxima();
    setWindowTitle(setup.title + MaskTexts::kTitleSuffix);
    initialised = true;
}

void MaskWindow::setScrollMaxima() {
    hScrollBar_->setMaximum(edit_->hScrollMaximum());
    vScrollBar_->setMaximum(edit_->vScrollMaximum());
    // A click in a bar's trough moves by what the canvas shows.
    hScrollBar_->setPageStep(std::max(1, Canvas1_->width()));
    vScrollBar_->setPageStep(std::max(1, Canvas1_->height()));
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
        Canvas1_->repaint(changed);
    }
}

void MaskWindow::Canvas1_MouseDown(int x, int y) {
    if (edit_ && edit_->mouseDown(x, y)) {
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
    return edit_ && scrollByWheel(hScrollBar_, vScrollBar_, angleDelta, pixelDelta, mods,
                                  edit_->grid().cellSize());
}

void MaskWindow::hScrollBar_ValueChanged() {
    if (edit_) {
        edit_->setScrollX(hScrollBar_->value());
        Canvas1_->update();
    }
}

void MaskWindow::vScrollBar_ValueChanged() {
    if (edit_) {
        edit_->setScrollY(vScrollBar_->value());
        Canvas1_->update();
    }
}

void MaskWindow::Event_Resized() {
    if (!edit_) {
        return;
    }
    // The bars hold their values to the new ranges and report any change.
    edit_->setViewSize(Canvas1_->size());
    setScrollMaxima();
    Canvas1_->update();
}

void MaskWindow::pScale_ValueChanged() {
    if (initialised) {
        edit_->setScale(pScale_->value());
        Canvas1_->update();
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
    Canvas1_->update();
}

void MaskWindow::BevelClearPicture_Action() {
    edit_->clearPicture();
    Canvas1_->update();
}

void MaskWindow::BevelAutoMask_Action() {
    // Every pixel of the scaled backdrop is looked at: at the largest grids a good while.
    const BusyCursor busy;
    edit_->autoMask();
    Canvas1_->update();
}

void MaskWindow::BevelInvertMask_Action() {
    edit_->invertMask();
    Canvas1_->update();
}

// ---- Picture sources

void MaskWindow::replaceBackdrop(const QImage& picture) {
    edit_->setBackdrop(picture);
    Canvas1_->update();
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

bool MaskWindow::_EditPaste_Action() {
    const BusyCursor busy;
    const QMimeData* item = QGuiApplication::clipboard()->mimeData();
    if (edit_ && item != nullptr && item->hasImage()) {
        const QImage picture = qvariant_cast<QImage>(item->imageData());
        if (!picture.isNull()) {
            replaceBackdrop(picture);
        }
    }
    return false;
}

bool MaskWindow::_FileImportPicture_Action() {
    const QString path = fileChooser_
                             ? fileChooser_(this, MaskTexts::kSelectAPicture)
                             : QFileDialog::getOpenFileName(this, MaskTexts::kSelectAPicture,
                                                            dialogStartFolder(documentPath_));
    if (edit_ && !path.isEmpty()) {
        takePictureFile(path);
    }
    return false;
}
