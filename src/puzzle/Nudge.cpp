/*
 * Runs the stored re-roll callback, if any, and shows an alert instead of letting a standard
 * exception escape.
 */
#include "Nudge.h"

#include "framework/Errors.h"
#include "framework/Messages.h"

#include <exception>
#include <utility>

namespace {
const QString kNudgeFailed = QStringLiteral("Nil object in Nudge");
}

Nudge::Nudge(std::function<void()> reRoll) : reRoll_(std::move(reRoll)) {}

void Nudge::Event_Run() {
    try {
        if (reRoll_) {
            reRoll_();
        }
    } catch (const std::exception&) {
        framework::alert(kNudgeFailed);
    }
}
