#include "MsgWindow.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

// Between a notice and the controls it keeps clear of.
constexpr int kGap = 6;

// The windows a user turns to: not menus, tool tips or other popups, and not notices.
bool isUsersWindow(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return (type == Qt::Window || type == Qt::Dialog) &&
           qobject_cast<const MsgWindow*>(w) == nullptr;
}

bool isWindowOf(const QWidget* widget, const QWindow* window) {
    return widget != nullptr && window != nullptr && widget->windowHandle() == window;
}

// The rectangle moved (not resized) so that it lies within the screen's area, as far as it can.
QRect within(QRect placed, const QRect& screen) {
    if (!screen.isValid()) {
        return placed;
    }
    placed.moveLeft(
        std::max(screen.left(), std::min(placed.left(), screen.right() + 1 - placed.width())));
    placed.moveTop(
        std::max(screen.top(), std::min(placed.top(), screen.bottom() + 1 - placed.height())));
    return placed;
}

QRect globalRect(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// What the user works with in the window: its focused control and, in a dialog, the buttons
// that answer it.
QList<QRect> controlsInUse(const QWidget& window) {
    QList<QRect> controls;
    const QWidget* focused = window.focusWidget();
    if (focused != nullptr && focused != &window && focused->isVisible()) {
        controls << globalRect(focused);
    }
    if (qobject_cast<const QDialog*>(&window) != nullptr) {
        for (const QPushButton* button : window.findChildren<QPushButton*>()) {
            if (button->isVisible() && !button->isCheckable() && button->window() == &window) {
                controls << globalRect(button);
            }
        }
    }
    return controls;
}

bool isUserInput(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::ShortcutOverride ||
           type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

} // namespace

QRect noticePlace(QSize size, const QRect& over, const QRect& screen,
                  const QList<QRect>& keepClear) {
    QRect middle(QPoint(0, 0), size);
    middle.moveCenter(over.isValid() ? over.center() : screen.center());
    // The middle first, then beside the controls (all of them together, then each one).
    QList<QRect> tries{middle};
    const auto beside = [&tries, &middle](const QRect& control) {
        tries << middle.translated(0, control.top() - kGap - middle.bottom())
              << middle.translated(0, control.bottom() + kGap - middle.top())
              << middle.translated(control.left() - kGap - middle.right(), 0)
              << middle.translated(control.right() + kGap - middle.left(), 0);
    };
    QRect all;
    for (const QRect& control : keepClear) {
        all |= control;
    }
    if (!all.isNull()) {
        beside(all);
    }
    for (const QRect& control : keepClear) {
        beside(control);
    }
    std::optional<QRect> best;
    int bestDistance = 0;
    for (const QRect& tried : tries) {
        const QRect placed = within(tried, screen);
        if (std::any_of(keepClear.begin(), keepClear.end(),
                        [&placed](const QRect& control) { return placed.intersects(control); })) {
            continue;
        }
        const int distance = (placed.center() - middle.center()).manhattanLength();
        if (!best || distance < bestDistance) {
            best = placed;
            bestDistance = distance;
        }
    }
    return best.value_or(within(middle, screen));
}

MsgWindow::MsgWindow() : staticText1_(new QLabel(this)), timer1_(new QTimer(this)) {
    // A tool window stands above the window it belongs to (its transient parent), and one that
    // takes no focus leaves the keyboard where it is; shown without activating, the window
    // manager does not give it the keyboard either.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_DeleteOnClose);
    // A notice alone does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Untitled"));
    setFixedSize(kWidth, kHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 234, 24));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    staticText1_->setObjectName(QStringLiteral("StaticText1"));
    staticText1_->setGeometry(10, 10, 280, 80);
    staticText1_->setWordWrap(true);
    staticText1_->setTextFormat(Qt::PlainText);
    staticText1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    staticText1_->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont font = QGuiApplication::font();
    font.setPixelSize(12);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    staticText1_->setFont(font);

    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setSingleShot(true);
    timer1_->setInterval(kLifetimeMs);
    connect(timer1_, &QTimer::timeout, this, &MsgWindow::Timer1_Action);

    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this](const QWindow* now) { activeWindowChanged(now); });
}

void MsgWindow::showOver(QWidget* window) {
    over_ = window;
    qApp->installEventFilter(this);
    if (heldBack()) {
        return; // until the dialog in front of its window has gone
    }
    // A window under it that is not in front yet is on its way there.
    if (window != nullptr && window->isVisible() && !window->isActiveWindow()) {
        awaited_.append(window);
    }
    // The windows the program shows before this step is over come forward with the notice.
    inShowingStep_ = true;
    QTimer::singleShot(0, this, [this] { inShowingStep_ = false; });
    standOver(window);
    show();
}

bool MsgWindow::heldBack() const {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && over_ != nullptr && over_->window() != modal;
}

void MsgWindow::showWhenFree() {
    if (seen_ || heldBack()) {
        return;
    }
    standOver(over_);
    show();
}

void MsgWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!seen_) {
        seen_ = true;
        timer1_->start();
    }
}

void MsgWindow::standOver(QWidget* window) {
    placeOver(window);
    // The window manager reads the transient parent when the notice is mapped. With none, a
    // tool window stands above all of the program's windows.
    winId();
    windowHandle()->setTransientParent(window != nullptr ? window->windowHandle() : nullptr);
}

void MsgWindow::placeOver(const QWidget* window) {
    const QScreen* screen = window != nullptr ? window->screen() : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    const QRect area = window != nullptr ? window->frameGeometry() : available;
    if (!area.isValid()) {
        return;
    }
    const QList<QRect> controls =
        window != nullptr ? controlsInUse(*window->window()) : QList<QRect>();
    move(noticePlace(size(), area, available, controls).topLeft());
}

qsizetype MsgWindow::awaitedIndex(const QWidget* window) const {
    for (qsizetype i = 0; i < awaited_.size(); ++i) {
        if (awaited_.at(i) == window) {
            return i;
        }
    }
    return -1;
}

void MsgWindow::settleOn(qsizetype index) {
    const QPointer<QWidget> window = awaited_.at(index);
    // The windows asked for before it have had their turn.
    awaited_.remove(0, index + 1);
    if (window == over_ || window.isNull()) {
        return;
    }
    over_ = window;
    raisedByProgram_.removeAll(window);
    // Mapped anew, so that the window manager keeps it above its new window.
    hide();
    standOver(window);
    show();
}

void MsgWindow::activeWindowChanged(const QWindow* now) {
    if (!seen_) {
        showWhenFree();
        return;
    }
    // No window with the keyboard: the window manager holds it, as it does while the user
    // moves a window, or another program has it. Neither is a turn to another of ours.
    if (!isVisible() || now == nullptr || isWindowOf(this, now)) {
        return;
    }
    for (qsizetype i = 0; i < awaited_.size(); ++i) {
        if (isWindowOf(awaited_.at(i), now)) {
            settleOn(i);
            return;
        }
    }
    if (isWindowOf(over_, now)) {
        return;
    }
    // The program brought it forward: the user did not turn to it.
    for (qsizetype i = 0; i < raisedByProgram_.size(); ++i) {
        if (isWindowOf(raisedByProgram_.at(i), now)) {
            raisedByProgram_.remove(i);
            return;
        }
    }
    // Popups and other windows that take no focus of their own are not a window turned to.
    if (now != nullptr && (now->type() == Qt::Popup || now->type() == Qt::ToolTip ||
                           now->flags().testFlag(Qt::WindowDoesNotAcceptFocus))) {
        return;
    }
    awaited_.removeIf([](const QPointer<QWidget>& w) { return w.isNull() || !w->isVisible(); });
    if (!awaited_.isEmpty()) {
        return; // the window manager hands the focus around until the program's windows are in
    }
    turnAway();
}

void MsgWindow::turnAway() {
    qApp->removeEventFilter(this);
    awaited_.clear();
    raisedByProgram_.clear();
    hide();
    emit gone();
}

void MsgWindow::Timer1_Action() {
    close();
    emit gone();
}

void MsgWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
    close();
    emit gone();
}

void MsgWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !isVisible()) {
        return;
    }
    // The keyboard goes back to the window the user works in: a dialog waiting for its answer,
    // else the window coming forward, else the one under the notice.
    QWidget* target = QApplication::activeModalWidget();
    if (target == nullptr) {
        target = !awaited_.isEmpty() ? awaited_.constLast().data() : over_.data();
    }
    if (target != nullptr && target->isVisible()) {
        target->activateWindow();
    }
}

bool MsgWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (!seen_) {
        // Perhaps the dialog it waits for: the modal state is over once the hiding is done.
        if (type == QEvent::Hide && widget->isWindow()) {
            QTimer::singleShot(0, this, &MsgWindow::showWhenFree);
        }
        return false;
    }
    if (!isVisible()) {
        return false;
    }
    if (isUserInput(type) && !inUserInput_) {
        inUserInput_ = true;
        QTimer::singleShot(0, this, [this] { inUserInput_ = false; });
    }
    // A window shown before the window manager placed it moves once placed, and the user may
    // move it: the notice goes along.
    if ((type == QEvent::Move || type == QEvent::Resize) && watched == over_.data()) {
        placeOver(over_);
        return false;
    }
    // Raised by the program on its own, not for a key or click the user gave it.
    if (type == QEvent::ZOrderChange && !inUserInput_ && widget->isWindow() &&
        isUsersWindow(widget) && widget != over_ && !raisedByProgram_.contains(widget)) {
        raisedByProgram_.append(widget);
        return false;
    }
    if (type != QEvent::Show && type != QEvent::MouseButtonPress) {
        return false;
    }
    if (type == QEvent::Show) {
        // A dialog that waits for an answer is not what the notice is about: it only comes in
        // front of it.
        if (inShowingStep_ && widget->isWindow() && isUsersWindow(widget) && !widget->isModal() &&
            awaitedIndex(widget) < 0) {
            awaited_.append(widget);
        }
        return false;
    }
    QWidget* window = widget->window();
    if (window == this || window == over_ || !isUsersWindow(window)) {
        return false;
    }
    const qsizetype awaited = awaitedIndex(window);
    if (awaited >= 0) {
        settleOn(awaited);
    } else {
        turnAway(); // a click in another window
    }
    return false;
}

MyMsg::MyMsg(const QString& text, QWidget* over)
    : window_(new MsgWindow) { // deletes itself when closed
    window_->showOver(over);
    window_->StaticText1()->setText(text);
}
