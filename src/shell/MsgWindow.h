#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;
class QWindow;

// Where a notice of the size goes: as near the middle of `over` (the window it is about, or
// the screen) as it can stand without covering any of `keepClear` (the controls the user works
// with), and always whole within `screen` (the screen's available area). When no place keeps
// them all clear, the middle of `over`, moved into the screen.
QRect noticePlace(QSize size, const QRect& over, const QRect& screen,
                  const QList<QRect>& keepClear);

// A notice: a small borderless yellow window with a short text, standing over a window (or the
// middle of the screen) and kept above it, clear of that window's focused control and, in a
// dialog, of its buttons. It never takes the keyboard: typing goes on in the window under it.
// It closes itself 10 seconds after it was first seen, or when clicked, and hides when the user
// turns to another window: a click in, or a switch to, a window other than the one it stands
// over. Neither a window the program brings forward by itself nor a move of its window (the
// window manager holds the keyboard meanwhile) hides it; a window the program brings forward
// in the same step as the notice (the document the notice is about) takes it along. A notice
// about a window held back under a dialog waits with it. Nothing keeps a reference to it;
// closing deletes it.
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

    // Shows the notice over the window (none: the screen), without taking the keyboard; when
    // the window is held back under a dialog, once that dialog has gone.
    void showOver(QWidget* window);

    void Timer1_Action();

signals:
    // The notice went away (closed or hidden): the menus' window list must follow.
    void gone();

protected:
    void showEvent(QShowEvent* event) override;        // its time counts from when it is first seen
    void mousePressEvent(QMouseEvent* event) override; // the click that closes it
    // A window system that activates it anyway gets the keyboard handed back at once.
    void changeEvent(QEvent* event) override;
    // Watches the program's windows: those shown in the notice's own step, those the program
    // brings forward, and clicks in the others.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activeWindowChanged(const QWindow* now);
    // Places the notice over the window and keeps it above it.
    void standOver(QWidget* window);
    // Places the notice over the window (none: the screen), clear of its controls in use.
    void placeOver(const QWidget* window);
    // The window it is about waits under a dialog that is not it.
    bool heldBack() const;
    // Shown once the window it is about is no longer held back.
    void showWhenFree();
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
    // Windows the program itself brought forward, while no key or click was being handled:
    // their coming to the front is not the user turning to them.
    QList<QPointer<QWidget>> raisedByProgram_;
    // A key or click is being handled in this step.
    bool inUserInput_ = false;
    bool seen_ = false;
};

// Shows one notice with the text over the window `over` (none: the screen). Main thread only.
class MyMsg {
public:
    MyMsg(const QString& text, QWidget* over);
    MsgWindow* window() const { return window_; }

private:
    MsgWindow* window_;
};
