/*
 * Gives each window timer a 50 ms interval; it is not started here.
 */
#include "WindowTimer.h"

WindowTimer::WindowTimer(QObject* parent) : QTimer(parent) {
    setInterval(50);
}
