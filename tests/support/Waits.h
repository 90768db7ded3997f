#pragma once

#include "support/HangGuard.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>
#include <QWidget>

// Waits on the event loop that end as soon as what they wait for has happened, and give up
// only at the hang limit: how long the machine takes to get there is no part of a test.

template <typename Pred> bool waitUntil(Pred pred) {
    return QTest::qWaitFor(pred, hang::kLimitMs);
}

inline bool waitExposed(QWidget* window) {
    return QTest::qWaitForWindowExposed(window, hang::kLimitMs);
}

inline bool waitActive(QWidget* window) {
    return QTest::qWaitForWindowActive(window, hang::kLimitMs);
}

// Waits, without running the event loop, for what another thread does.
template <typename Pred> bool waitOffTheLoop(Pred pred) {
    const QDeadlineTimer deadline(hang::kLimitMs);
    while (!pred()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(1);
    }
    return true;
}
