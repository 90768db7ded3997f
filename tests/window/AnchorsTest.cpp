// The window's anchoring of its controls to the edges of its contents.

#include "window/Anchors.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

TEST(Anchors, ControlsFollowTheEdgesTheyAreAnchoredTo) {
    QWidget container;
    struct Case {
        Qt::Edges edges;
        QRect after; // from (10, 10, 50, 20) when the container grows by (30, 40)
    };
    const std::vector<Case> cases = {
        {{}, {10, 10, 50, 20}},
        {Qt::LeftEdge | Qt::TopEdge, {10, 10, 50, 20}},
        {Qt::RightEdge, {40, 10, 50, 20}},
        {Qt::BottomEdge, {10, 50, 50, 20}},
        {Qt::LeftEdge | Qt::RightEdge, {10, 10, 80, 20}},
        {Qt::TopEdge | Qt::BottomEdge | Qt::RightEdge, {40, 10, 50, 60}},
    };
    Anchors anchors(QSize(100, 100));
    std::vector<QWidget*> controls;
    for (const Case& c : cases) {
        auto* control = new QWidget(&container);
        control->setGeometry(10, 10, 50, 20);
        anchors.add(control, c.edges);
        controls.push_back(control);
    }
    anchors.resizeTo(QSize(130, 140));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(controls[i]->geometry(), cases[i].after) << i;
    }

    // Moves made by other code are kept: only the change of size is applied.
    controls[4]->setGeometry(0, 10, 100, 20);
    anchors.resizeTo(QSize(120, 140));
    EXPECT_EQ(controls[4]->geometry(), QRect(0, 10, 90, 20));
}
