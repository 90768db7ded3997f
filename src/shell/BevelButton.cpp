/*
 * Paints a bevel button by hand: a vertical gradient face, a dark outline, a highlight along the
 * top and left edges, the picture centred, and a dotted focus frame. Sunken covers both a held
 * press and a checked state, so a checkable button stays sunken while on.
 */
#include "BevelButton.h"

#include <QLinearGradient>
#include <QPainter>

BevelButton::BevelButton(QWidget* parent) : QAbstractButton(parent) {
    // Tab focus only: clicking does not give the button the focus.
    setFocusPolicy(Qt::TabFocus);
}

void BevelButton::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void BevelButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter g(this);
    // Shrunk by one pixel on the right and bottom so the outline from drawRect stays inside the
    // widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const bool sunken = isDown() || isChecked();
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    if (sunken) {
        face.setColorAt(0, QColor(150, 150, 150));
        face.setColorAt(1, QColor(185, 185, 185));
    } else {
        face.setColorAt(0, QColor(252, 252, 252));
        face.setColorAt(1, QColor(214, 214, 214));
    }
    g.fillRect(r, face);
    g.setPen(QColor(110, 110, 110));
    g.drawRect(r);
    // Light from the top left; a pressed button has it the other way round.
    g.setPen(sunken ? QColor(120, 120, 120) : QColor(255, 255, 255));
    g.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
    g.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
    if (!picture_.isNull()) {
        const QSize room = r.adjusted(2, 2, -2, -2).size();
        QPixmap shown = picture_;
        // Only ever shrunk, never enlarged: a picture smaller than the room inside the bevel keeps
        // its size.
        if (shown.width() > room.width() || shown.height() > room.height()) {
            shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        if (!isEnabled()) {
            // A disabled button dims its picture. The opacity is put back afterwards so the focus
            // frame is drawn at full strength.
            g.setOpacity(0.4);
        }
        g.drawPixmap(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
        g.setOpacity(1.0);
    }
    if (hasFocus()) {
        g.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        g.drawRect(r.adjusted(2, 2, -2, -2));
    }
}
