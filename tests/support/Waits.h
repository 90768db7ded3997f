#pragma once

#include "support/CoreWaits.h"
#include "support/HangGuard.h"

#include <QTest>
#include <QWidget>

// Waits on the event loop that end as soon as what they wait for has happened, and give up
// only at the hang limit: how long the machine takes to get there is no part of a test.

inline bool waitExposed(QWidget* window) {
    return QTest::qWaitForWindowExposed(window, hang::kLimitMs);
}

inline bool waitActive(QWidget* window) {
    return QTest::qWaitForWindowActive(window, hang::kLimitMs);
}
