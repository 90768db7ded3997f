#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <vector>

// Keeps controls at their distance from the edges of their container they are anchored to.
// A control anchored to both edges of an axis stretches with the container; anchored to the
// far edge only, it moves; anchored to the near edge or to none, it stays. Changes are applied
// as differences, so a control moved by other code keeps that move.
class Anchors {
public:
    // The container's size the controls are laid out for.
    explicit Anchors(QSize designSize) : size_(designSize) {}

    void add(QWidget* control, Qt::Edges edges);
    // The container now has this size: move and size the anchored controls.
    void resizeTo(QSize newSize);
    QSize size() const { return size_; }

private:
    struct Entry {
        QPointer<QWidget> control;
        Qt::Edges edges;
    };
    std::vector<Entry> entries_;
    QSize size_;
};
