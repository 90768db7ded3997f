#pragma once

#include "support/HangGuard.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

// The waits that need no widgets: they end as soon as what they wait for has happened and give
// up only at the hang limit.

template <typename Pred> bool waitUntil(Pred pred) {
    return QTest::qWaitFor(pred, hang::kLimitMs);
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
