#pragma once

#include <QWidget>

// A one-pixel black line between two points given in its parent's coordinates. The widget
// covers the line's bounding box and takes no mouse input.
class LineControl : public QWidget {
    Q_OBJECT
public:
    explicit LineControl(QWidget* parent = nullptr);

    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    void setPoints(int x1, int y1, int x2, int y2);
    void setX1(int x) { setPoints(x, y1_, x2_, y2_); }
    void setX2(int x) { setPoints(x1_, y1_, x, y2_); }
    void setY2(int y) { setPoints(x1_, y1_, x2_, y); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int x1_ = 0;
    int y1_ = 0;
    int x2_ = 0;
    int y2_ = 0;
};
