/*
 * Draws eight spokes around the centre, each fainter the longer ago the turning step passed it. A
 * timer that runs only while the widget is shown advances the step every 100 ms and repaints.
 */
#include "ProgressWheel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr int kWheelSpokes = 8;
constexpr int kWheelStepMs = 100;
} // namespace

ProgressWheel::ProgressWheel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    turn_.setInterval(kWheelStepMs);
    connect(&turn_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % kWheelSpokes;
        update();
    });
}

void ProgressWheel::paintEvent(QPaintEvent* /*event*/) {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    const double outer = std::min(width(), height()) / 2.0 - 1.0;
    const double inner = outer / 2.0;
    for (int i = 0; i < kWheelSpokes; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kWheelSpokes;
        // Steps since spoke i was the newest: with step 2, spoke 2 has age 0 and spoke 3 has age
        // 7.
        const int age = (step_ - i + kWheelSpokes) % kWheelSpokes;
        QColor ink = palette().color(QPalette::WindowText);
        // Age 0 gives alpha 1.0 and age 7 gives 0.2.
        ink.setAlphaF(1.0 - 0.8 * age / (kWheelSpokes - 1));
        g.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
        // Angle 0 points up, since screen y grows downward, and the spokes go clockwise.
        const QPointF dir(std::sin(angle), -std::cos(angle));
        g.drawLine(c + dir * inner, c + dir * outer);
    }
}

void ProgressWheel::showEvent(QShowEvent* event) {
    turn_.start();
    QWidget::showEvent(event);
}

void ProgressWheel::hideEvent(QHideEvent* event) {
    turn_.stop();
    QWidget::hideEvent(event);
}
