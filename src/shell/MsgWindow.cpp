#include "MsgWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

MsgWindow::MsgWindow() : staticText1_(new QLabel(this)), timer1_(new QTimer(this)) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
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
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) {
        hide();
        emit gone();
    }
}

MyMsg::MyMsg(const QString& text, const QWidget* over)
    : window_(new MsgWindow) { // deletes itself when closed
    QRect area;
    if (over != nullptr) {
        area = over->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (area.isValid()) {
        QRect placed(0, 0, MsgWindow::kWidth, MsgWindow::kHeight);
        placed.moveCenter(area.center());
        window_->move(placed.topLeft());
    }
    window_->show();
    window_->StaticText1()->setText(text);
}
