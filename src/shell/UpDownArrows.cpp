/*
 * Two stacked arrow buttons and a key filter all end in the up and down signals, so a click, a
 * held arrow and a key step alike. Each signal is one step; the owner connects to them and applies
 * it.
 */
#include "UpDownArrows.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QToolButton>

#include <cstdlib>
#include <utility>

namespace {

constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 80;

} // namespace

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    setFocusPolicy(Qt::NoFocus);
    for (auto [arrow, type] : {std::pair{up_, Qt::UpArrow}, std::pair{down_, Qt::DownArrow}}) {
        arrow->setArrowType(type);
        arrow->setFocusPolicy(Qt::NoFocus);
        // A held arrow repeats first after 400 ms, then every 80 ms.
        arrow->setAutoRepeat(true);
        arrow->setAutoRepeatDelay(kRepeatDelayMs);
        arrow->setAutoRepeatInterval(kRepeatIntervalMs);
    }
    // A held arrow reports pressed again at each repeat.
    connect(up_, &QToolButton::pressed, this, &UpDownArrows::up);
    connect(down_, &QToolButton::pressed, this, &UpDownArrows::down);
}

void UpDownArrows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // An odd height gives the extra pixel to the down arrow: 21 high makes 10 and 11.
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

void UpDownArrows::stepWithKeysOf(QWidget* field) {
    field->installEventFilter(this);
}

bool UpDownArrows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // A key with any modifier but the keypad one, such as Shift+Up, is left to the field.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    int steps = 0;
    switch (key->key()) {
    case Qt::Key_Up:
        steps = 1;
        break;
    case Qt::Key_Down:
        steps = -1;
        break;
    case Qt::Key_PageUp:
        steps = kPageSteps;
        break;
    case Qt::Key_PageDown:
        steps = -kPageSteps;
        break;
    default:
        return false;
    }
    // One arrow step at a time: the owner keeps the number within its range at each.
    for (int i = 0; i < std::abs(steps); ++i) {
        if (steps > 0) {
            emit up();
        } else {
            emit down();
        }
    }
    return true;
}
