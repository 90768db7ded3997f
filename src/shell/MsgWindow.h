#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;
class QWindow;

// A notice: a small borderless yellow window with a short text, standing over a window (or the
// middle of the screen) and kept above it. It never takes the keyboard: typing goes on in the
// window under it. It closes itself after 10 seconds or when clicked, and hides when the user
// turns to another window: a click in, or a switch to, a window other than the one it stands
// over. A window the program itself brings forward in the same step as the notice (the
// document the notice is about) does not hide it: the notice moves over that window instead.
// Nothing keeps a reference to it; closing deletes it.
class MsgWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 100;
    static constexpr int kLifetimeMs = 10000;

    MsgWindow();

    QLabel* StaticText1() const { return staticText1_; }
    QTimer* Timer1() const { return timer1_; }
    // The window the notice stands over; none: the screen.
    QWidget* over() const { return over_; }

    // Shows the notice centred over the window (none: the screen), without taking the keyboard.
    void showOver(QWidget* window);

    void Timer1_Action();

signals:
    // The notice went away (closed or hidden): the menus' window list must follow.
    void gone();

protected:
    void mousePressEvent(QMouseEvent* event) override; // the click that closes it
    // A window system that activates it anyway gets the keyboard handed back at once.
    void changeEvent(QEvent* event) override;
    // Watches the program's windows: those shown in the notice's own step, and clicks in the
    // others.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activeWindowChanged(const QWindow* now);
    // Centres the notice over the window and keeps it above it.
    void standOver(QWidget* window);
    // Centres the notice over the window (none: the screen).
    void centreOver(const QWidget* window);
    // The awaited window at index came forward: the notice stands over it.
    void settleOn(qsizetype index);
    qsizetype awaitedIndex(const QWidget* window) const;
    // The user turned to another window: hidden (still open) until the timer closes it.
    void turnAway();

    QLabel* staticText1_;
    QTimer* timer1_;
    QPointer<QWidget> over_;
    // Windows the program is bringing forward, in the order it asked: the window under the
    // notice while it is not yet active, then the windows shown in the notice's step. Until
    // the last of them has come forward, other windows passing through the front are the
    // program's doing, not the user's.
    QList<QPointer<QWidget>> awaited_;
    bool inShowingStep_ = false;
};

// Shows one notice with the text, centred over the window `over` (none: the screen). Main
// thread only.
class MyMsg {
public:
    MyMsg(const QString& text, QWidget* over);
    MsgWindow* window() const { return window_; }

private:
    MsgWindow* window_;
};
