#include "OverrideCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

int busyHolders = 0;
int dialogHolders = 0;
// Whether one entry of Qt's override stack is ours. The only other (the mask editor's wait
// cursor) is pushed and popped within one handler, with no event loop between: never over ours
// while ours changes.
bool overriding = false;

void showHeld() {
    if (qGuiApp == nullptr) {
        return;
    }
    if (busyHolders == 0 && dialogHolders == 0) {
        if (overriding) {
            QGuiApplication::restoreOverrideCursor();
            overriding = false;
        }
        return;
    }
    const QCursor cursor(dialogHolders > 0 ? Qt::ArrowCursor : Qt::BusyCursor);
    if (overriding) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        overriding = true;
    }
}

} // namespace

BusyCursor::BusyCursor() {
    ++busyHolders;
    showHeld();
}

BusyCursor::~BusyCursor() {
    --busyHolders;
    showHeld();
}

DialogCursor::DialogCursor() {
    ++dialogHolders;
    showHeld();
}

DialogCursor::~DialogCursor() {
    --dialogHolders;
    showHeld();
}
