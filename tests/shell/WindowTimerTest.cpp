// A window's timer and the window it knows.

#include "shell/WindowTimer.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

TEST(WindowTimer, KnowsItsWindowOnlyWhileTheWindowLives) {
    WindowTimer timer;
    // A new timer runs every 50 ms once started and is not running yet.
    EXPECT_EQ(timer.interval(), 50);
    EXPECT_FALSE(timer.isActive());
    auto window = std::make_unique<QWidget>();
    timer.SetWindow(window.get());
    EXPECT_EQ(timer.Window(), window.get());
    // Once the window is destroyed, Window() gives null instead of a pointer to a dead widget.
    window.reset();
    EXPECT_EQ(timer.Window(), nullptr);
}
