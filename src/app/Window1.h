#pragma once

#include "DocumentWindow.h"

// The document window as far as the application core needs one: an empty window with the menu
// bar that registers itself. The real document window replaces it.
class Window1 : public DocumentWindow {
    Q_OBJECT
public:
    Window1();
};
