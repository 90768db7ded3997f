#pragma once

#include <QWidget>

class QToolButton;

// Two small arrows beside a number field, up above down. Pressing one steps at once; holding it
// repeats. Takes no keyboard focus: the field does, and its keys step it as the arrows do.
// Whoever owns the field decides what a step does.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    // How many steps Page Up and Page Down take.
    static constexpr int kPageSteps = 10;

    explicit UpDownArrows(QWidget* parent = nullptr);

    // While the field has the focus, Up and Down step once as the arrows do, and Page Up and
    // Page Down kPageSteps times; the field sees none of these keys.
    void stepWithKeysOf(QWidget* field);

    QToolButton* upArrow() const { return up_; }
    QToolButton* downArrow() const { return down_; }

signals:
    void up();
    void down();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};
