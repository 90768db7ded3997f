// Starting, watching and stopping a generation run and a fill re-roll.
// Placeholders: the run control fills these in.

#include "Window1.h"

void Window1::StartStop_Action() {}

void Window1::Timer1_Action() {}

void Window1::NudgeButton_Action() {}

void Window1::Timer2_Action() {}

bool Window1::Event_CancelClose(bool appQuitting) {
    return DocumentWindow::Event_CancelClose(appQuitting);
}
