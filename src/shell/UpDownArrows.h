#pragma once

#include <QWidget>

class QToolButton;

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
