// Resizing the window and moving the splitter.
// Placeholders: the resizing work fills these in.

#include "Window1.h"

void Window1::Event_Resized() {}

void Window1::WindowSplitter1_SplitterMoved(int /*dx*/, int /*dy*/) {}

void Window1::WindowSplitter1_MouseEnter() {}

void Window1::WindowSplitter1_MouseExit() {}

bool Window1::WindowSplitter1_MouseDown(int /*x*/, int /*y*/) {
    return true;
}

void Window1::WindowSplitter1_MouseUp(int /*x*/, int /*y*/) {}
