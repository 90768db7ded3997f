#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A square bevel button showing a picture and no caption. Checkable buttons flip their
// pressed state on every click by themselves and show it sunken.
class BevelButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit BevelButton(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return picture_; }
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};
