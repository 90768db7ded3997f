#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

// A notice: a small borderless yellow window with a short text. It closes itself after
// 10 seconds or when clicked, and hides when another window comes to the front. Nothing keeps
// a reference to it; closing deletes it.
class MsgWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 100;
    static constexpr int kLifetimeMs = 10000;

    MsgWindow();

    QLabel* StaticText1() const { return staticText1_; }
    QTimer* Timer1() const { return timer1_; }

    void Timer1_Action();

signals:
    // The notice went away (closed or hidden): the menus' window list must follow.
    void gone();

protected:
    void mousePressEvent(QMouseEvent* event) override; // the click that closes it
    void changeEvent(QEvent* event) override;          // hides on deactivation

private:
    QLabel* staticText1_;
    QTimer* timer1_;
};

// Shows one notice with the text, centred over the window `over` (none: the screen). Main
// thread only.
class MyMsg {
public:
    MyMsg(const QString& text, const QWidget* over);
    MsgWindow* window() const { return window_; }

private:
    MsgWindow* window_;
};
