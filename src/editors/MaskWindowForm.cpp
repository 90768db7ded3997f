// The mask editor's controls and their places.

#include "MaskWindowForm.h"

#include "EditorSupport.h"
#include "shell/Canvas.h"
#include "shell/ControlLook.h"

#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The least the content area may shrink to.
constexpr QSize kMinimumSize(456, 200);

// Makes a push button named for the form's lookups, with a 12-pixel font and the given caption;
// the caller places it with lock.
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

// The range 0..1 and page step 10 hold only until the window sets the maximum and page step from
// the editor. Tracking is on, so valueChanged fires all through a thumb drag and the picture
// scrolls with it.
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

// Builds a menu bar above a content widget. Each control in the content gets its design rectangle
// through lock, and placeControls later refits them all to the content's size.
void MaskWindowForm::setUp(QDialog& dialog) {
    auto* frame = new QVBoxLayout(&dialog);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    menuBar = new QMenuBar(&dialog);
    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    FileImportPicture = file->addAction(QStringLiteral("&Import Picture\u2026"));
    FileImportPicture->setObjectName(QStringLiteral("FileImportPicture"));
    QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
    EditPaste = edit->addAction(QStringLiteral("&Paste"));
    EditPaste->setObjectName(QStringLiteral("EditPaste"));
    EditPaste->setShortcut(QKeySequence::Paste);
    // Given to the layout as its menu bar, it sits above the content rather than inside it. So the
    // content's geometry, which placeControls measures, excludes it.
    frame->setMenuBar(menuBar);

    // Sized to the design size, so the placeControls call below finds dx and dy of 0 and leaves
    // every control at its design rectangle.
    content = new QWidget(&dialog);
    content->setMinimumSize(kMinimumSize);
    content->resize(kDesignSize);
    frame->addWidget(content);

    Canvas1 = new Canvas(content);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    // Locked on all four edges, the canvas grows and shrinks with the content both ways; the
    // window reads its size for the view and the page steps.
    lock(Canvas1, {0, 0, 441, 351}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);

    vScrollBar = makeScrollBar(content, QStringLiteral("vScrollBar"), Qt::Vertical);
    // Locked top, right and bottom, the vertical bar follows the right edge and stretches with the
    // height.
    lock(vScrollBar, {441, 0, 16, 353}, Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    hScrollBar = makeScrollBar(content, QStringLiteral("hScrollBar"), Qt::Horizontal);
    lock(hScrollBar, {0, 352, 442, 16}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

    const Qt::Edges leftBottom = Qt::LeftEdge | Qt::BottomEdge;
    OKButton = makeButton(content, QStringLiteral("OKButton"), QStringLiteral("OK"));
    lock(OKButton, {13, 378, 60, 20}, leftBottom);
    CancelButton = makeButton(content, QStringLiteral("CancelButton"), QStringLiteral("Cancel"));
    lock(CancelButton, {86, 378, 60, 20}, leftBottom);

    pScale = new QSlider(Qt::Horizontal, content);
    pScale->setObjectName(QStringLiteral("pScale"));
    // The same 1..100 range MaskEdit holds its scale to, so every slider value reaches setScale
    // unchanged.
    pScale->setRange(1, 100);
    pScale->setValue(100);
    pScale->setSingleStep(1);
    pScale->setPageStep(10);
    pScale->setTracking(true);
    lock(pScale, {168, 379, 273, 16}, leftBottom);

    BevelClearMask =
        makeButton(content, QStringLiteral("BevelClearMask"), QStringLiteral("Clear Mask"));
    lock(BevelClearMask, {13, 406, 92, 22}, leftBottom);
    BevelClearPicture =
        makeButton(content, QStringLiteral("BevelClearPicture"), QStringLiteral("Clear Picture"));
    lock(BevelClearPicture, {125, 406, 92, 22}, leftBottom);
    BevelAutoMask =
        makeButton(content, QStringLiteral("BevelAutoMask"), QStringLiteral("Auto Mask"));
    lock(BevelAutoMask, {237, 406, 92, 22}, leftBottom);
    BevelInvertMask =
        makeButton(content, QStringLiteral("BevelInvertMask"), QStringLiteral("Invert Mask"));
    lock(BevelInvertMask, {350, 406, 92, 22}, leftBottom);
    placeControls();
    // Tab walks the picture, then the controls below it, in reading order. The picture's keys
    // move its cell cursor and scroll it, so its scroll bars take no part.
    Canvas1->setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(Canvas1, OKButton);
    QWidget::setTabOrder(OKButton, CancelButton);
    QWidget::setTabOrder(CancelButton, pScale);
    QWidget::setTabOrder(pScale, BevelClearMask);
    QWidget::setTabOrder(BevelClearMask, BevelClearPicture);
    QWidget::setTabOrder(BevelClearPicture, BevelAutoMask);
    QWidget::setTabOrder(BevelAutoMask, BevelInvertMask);
    startFocusOn(OKButton);
    // No cancel button: Escape must not throw the painting away. The close box still cancels.
    editors::keepOpenOnEscape(&dialog);

    // The dialog opens with its content at the design size.
    dialog.resize(kDesignSize.width(), kDesignSize.height() + menuBar->sizeHint().height());
}

// Remembers the design rectangle with its edges. placeControls always starts again from these, so
// repeated resizes never pile up offsets.
void MaskWindowForm::lock(QWidget* control, const QRect& designRect, Qt::Edges edges) {
    control->setGeometry(designRect);
    locked_.push_back({control, designRect, edges});
}

// dx and dy are how far the content is past its design size, negative when it is smaller; the
// minimum of 456 by 200 can make both negative.
void MaskWindowForm::placeControls() {
    const int dx = content->width() - kDesignSize.width();
    const int dy = content->height() - kDesignSize.height();
    // A control locked on both edges of an axis stretches by the difference, one locked on the far
    // edge only moves by it, and one locked on the near edge only stays. For example, with dx =
    // 100 the canvas widens from 441 to 541, while the vertical bar moves from x 441 to 541.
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
