#include "MessageBoxes.h"

#include "MsgWindow.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

namespace {

// What a title bar holds besides the title: the window's icon, its buttons and margins.
constexpr int kTitleBarRoom = 160;
constexpr qreal kTitleScale = 1.2;

void placeOverItsWindow(QWidget& box) {
    const QWidget* over = box.parentWidget() != nullptr ? box.parentWidget()->window() : nullptr;
    if (over != nullptr && !over->isVisible()) {
        over = nullptr;
    }
    const QScreen* screen = over != nullptr ? over->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // Moving a window moves its frame, where the window system has told its size. Placed as a
    // notice with nothing to keep clear.
    box.move(noticePlace(box.frameGeometry().size(),
                         over != nullptr ? over->frameGeometry() : QRect(),
                         screen->availableGeometry(), {})
                 .topLeft());
}

// Places the box once shown and again once it has taken its size (a message box sizes itself
// as it is shown), before the window system shows it; and again when its window moves while
// it is up, as a window shown just before the box does once the window manager places it.
class StandOver : public QObject {
public:
    explicit StandOver(QWidget& box) : QObject(&box), box_(box) {
        box.installEventFilter(this);
        if (QWidget* parent = box.parentWidget()) {
            parent->window()->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &box_
                ? (type == QEvent::Show || type == QEvent::Resize)
                : (type == QEvent::Move || type == QEvent::Resize) && box_.isVisible()) {
            placeOverItsWindow(box_);
        }
        return false;
    }

private:
    QWidget& box_; // its owner
};

} // namespace

void fitToTitle(QMessageBox& box) {
    if (box.windowTitle().isEmpty()) {
        box.setWindowTitle(QApplication::applicationDisplayName());
    }
    // Window managers set titles bold and often larger than the text of the box.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    if (titleFont.pointSizeF() > 0) {
        titleFont.setPointSizeF(titleFont.pointSizeF() * kTitleScale);
    } else {
        titleFont.setPixelSize(qRound(titleFont.pixelSize() * kTitleScale));
    }
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    // The box takes the least width its layout needs: a spacer across it raises that.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

void standOverItsWindow(QWidget& box) {
    new StandOver(box); // owned by the box
}
