#pragma once

#include <QWidget>

// A vertical bar the user drags sideways. It keeps at least minimumBefore pixels of its
// parent to its left and minimumAfter to its right, moves live and reports each move the
// user makes with the distance moved. It holds no controls: its owner moves them.
class WindowSplitter : public QWidget {
    Q_OBJECT
public:
    explicit WindowSplitter(QWidget* parent = nullptr);

    void setMinimumBefore(int pixels) { minimumBefore_ = pixels; }
    void setMinimumAfter(int pixels) { minimumAfter_ = pixels; }
    int minimumBefore() const { return minimumBefore_; }
    int minimumAfter() const { return minimumAfter_; }
    // The highest left edge the user can drag it to in its parent now; the lowest is
    // minimumBefore.
    int highestLeft() const;

signals:
    void splitterMoved(int dx, int dy);
    void mouseEntered();
    void mouseExited();
    void mousePressed(int x, int y);
    void mouseReleased(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int minimumBefore_ = 0;
    int minimumAfter_ = 0;
    bool dragging_ = false;
    int grabOffset_ = 0; // where in the bar the press happened
};
