#pragma once

#include <QWidget>

#include <optional>

class QToolButton;

// The number one step up (direction > 0) or down (direction < 0) from value, or none when the
// step would leave floor..ceiling. A number already outside the range, as a hand-edited
// preferences file may hold, steps back towards it and never further out.
std::optional<int> boundedStep(int value, int direction, int floor, int ceiling);

// Two small arrows beside a number field, up above down. Pressing one steps at once; holding it
// repeats. Takes no keyboard focus. Whoever owns the field decides what a step does.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

    QToolButton* upArrow() const { return up_; }
    QToolButton* downArrow() const { return down_; }

signals:
    void up();
    void down();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};
