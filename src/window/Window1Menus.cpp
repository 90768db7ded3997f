// The document window's menu commands and its share of the menu-enabling pass.
// Placeholders: the menu work binds and fills these in.

#include "Window1.h"

void Window1::AddMenuHandlers() {}

void Window1::Event_EnableMenuItems() {}
