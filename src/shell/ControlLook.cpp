#include "ControlLook.h"

#include <QFont>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

#include <array>
#include <utility>

void setTextSize(QWidget* control, int size) {
    QFont font = control->font();
    font.setPixelSize(size);
    control->setFont(font);
}

namespace {

// Presses its button on Return or Enter, before the key could travel on to the dialog, whose
// own handling would press the default button instead.
class ReturnPresses : public QObject {
public:
    explicit ReturnPresses(QAbstractButton* button) : QObject(button), button_(button) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool returnKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!returnKey || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        if (button_->isEnabled()) {
            button_->click();
        }
        return true;
    }

private:
    QAbstractButton* button_;
};

} // namespace

void pressOnReturnWhenFocused(QAbstractButton* button) {
    // Qt's own way, auto-default, would leave the last button focused as the default one.
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        push->setAutoDefault(false);
    }
    // A click leaves the keyboard where it was: what is typed next goes on where it went.
    button->setFocusPolicy(Qt::TabFocus);
    button->installEventFilter(new ReturnPresses(button));
}

void setTabChain(const QList<QWidget*>& controls) {
    for (qsizetype i = 1; i < controls.size(); ++i) {
        QWidget::setTabOrder(controls.at(i - 1), controls.at(i));
    }
}

void keepTabOnCheckedButton(const QWidget* window, bool next) {
    auto* arrived = qobject_cast<QAbstractButton*>(window->focusWidget());
    if (arrived == nullptr || !arrived->autoExclusive() || !arrived->isCheckable() ||
        arrived->isChecked() || arrived->parentWidget() == nullptr) {
        return;
    }
    // Qt makes the buttons of one parent an exclusive group.
    for (QAbstractButton* button :
         arrived->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->autoExclusive() && button->isChecked() && button->isVisible() &&
            button->isEnabled()) {
            button->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void turnPagesByKeys(QWidget* window, QTabWidget* panel, std::function<void()> beforeTurn) {
    // Ctrl+Shift+Tab is bound under Tab: X sends it as Backtab, which shortcuts match as
    // Ctrl+Shift+Tab or Ctrl+Backtab, never as Ctrl+Shift+Backtab.
    const std::array<std::pair<QKeySequence, int>, 4> keys{{
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    }};
    for (const auto& entry : keys) {
        auto* shortcut = new QShortcut(entry.first, window);
        const int by = entry.second;
        QObject::connect(shortcut, &QShortcut::activated, panel, [panel, by, beforeTurn] {
            const int count = panel->count();
            if (count == 0) {
                return;
            }
            if (beforeTurn) {
                beforeTurn();
            }
            panel->setCurrentIndex((panel->currentIndex() + by + count) % count);
        });
    }
}

namespace {

// Marks its window as one the keyboard moves in each time it is shown: Qt clears the mark as
// a window shows, and styles draw the focus frame of a button or a box only with it.
class KeyboardMark : public QObject {
public:
    explicit KeyboardMark(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            window_->setAttribute(Qt::WA_KeyboardFocusChange);
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void startFocusOn(QWidget* control) {
    // A dialog hands a preset focus widget a Tab's focus as it shows: a line edit would select
    // its text. Buttons, boxes and text areas take it as it is.
    control->setFocus(Qt::OtherFocusReason);
    new KeyboardMark(control->window());
}

QPushButton* makeButton(QWidget* dialog, const char* name, const QString& caption,
                        const QRect& place, int textSize, bool isDefault) {
    auto* button = makeControl<QPushButton>(dialog, name, place, textSize);
    button->setText(caption);
    pressOnReturnWhenFocused(button);
    button->setDefault(isDefault);
    return button;
}

QPlainTextEdit* makeTextArea(QWidget* dialog, const char* name, const QRect& place, int textSize,
                             bool scrollBar) {
    auto* area = makeControl<QPlainTextEdit>(dialog, name, place, textSize);
    area->setTabChangesFocus(true);
    area->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

QString keyText(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Enter:
        return QString(QChar(3));
    default:
        break;
    }
    const QString text = event->text();
    // Ctrl combinations type control characters (Ctrl+C is 3): they are commands, not keys.
    if (text.isEmpty() || text.front().unicode() < 0x20 || text.front().unicode() == 0x7F) {
        return {};
    }
    return text;
}
