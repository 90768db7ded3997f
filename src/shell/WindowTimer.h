#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

// A timer of a window: off at first, 50 ms.
class WindowTimer : public QTimer {
    Q_OBJECT
public:
    explicit WindowTimer(QObject* parent = nullptr);

    void SetWindow(QWidget* window) { ownerWindow_ = window; }
    QWidget* Window() const { return ownerWindow_; }

private:
    QPointer<QWidget> ownerWindow_;
};
