#include "MsgWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// The windows a user turns to: not menus, tool tips or other popups, and not notices.
bool isUsersWindow(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return (type == Qt::Window || type == Qt::Dialog) &&
           qobject_cast<const MsgWindow*>(w) == nullptr;
}

bool isWindowOf(const QWidget* widget, const QWindow* window) {
    return widget != nullptr && window != nullptr && widget->windowHandle() == window;
}

} // namespace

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
    timer1_->start();

    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this](const QWindow* now) { activeWindowChanged(now); });
}

void MsgWindow::showOver(QWidget* window) {
    over_ = window;
    // A window under it that is not in front yet is on its way there.
    if (window != nullptr && window->isVisible() && !window->isActiveWindow()) {
        awaited_.append(window);
    }
    // The windows the program shows before this step is over come forward with the notice.
    inShowingStep_ = true;
    QTimer::singleShot(0, this, [this] { inShowingStep_ = false; });
    qApp->installEventFilter(this);
    standOver(window);
    show();
}

void MsgWindow::standOver(QWidget* window) {
    centreOver(window);
    // The window manager reads the transient parent when the notice is mapped. With none, a
    // tool window stands above all of the program's windows.
    winId();
    windowHandle()->setTransientParent(window != nullptr ? window->windowHandle() : nullptr);
}

void MsgWindow::centreOver(const QWidget* window) {
    QRect area;
    if (window != nullptr) {
        area = window->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (area.isValid()) {
        QRect placed(0, 0, kWidth, kHeight);
        placed.moveCenter(area.center());
        move(placed.topLeft());
    }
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
    // Mapped anew, so that the window manager keeps it above its new window.
    hide();
    standOver(window);
    show();
}

void MsgWindow::activeWindowChanged(const QWindow* now) {
    if (!isVisible() || isWindowOf(this, now)) {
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
    if (!watched->isWidgetType() || !isVisible()) {
        return false;
    }
    // A window shown before the window manager placed it moves once placed: the notice goes
    // along, so that it stays centred over it.
    if ((type == QEvent::Move || type == QEvent::Resize) && watched == over_.data()) {
        centreOver(over_);
        return false;
    }
    if (type != QEvent::Show && type != QEvent::MouseButtonPress) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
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
