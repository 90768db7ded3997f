#include "MessageBoxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// What a title bar holds besides the title: the window's icon, its buttons and margins.
constexpr int kTitleBarRoom = 160;
constexpr qreal kTitleScale = 1.2;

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
