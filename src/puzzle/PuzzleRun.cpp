/*
 * Builds the texts of a run's end and turns a RunOutcome, with the killed and showBreakAlert
 * flags, into the notice the window shows and whether the puzzle counts as complete.
 */
#include "PuzzleRun.h"

QString RunTexts::couldNotCreate(const QString& title) {
    return QStringLiteral("Could not create the puzzle ") + title +
           QStringLiteral(". Try increasing the size or number of directions, or reducing the "
                          "number of words.");
}

QString RunTexts::cancelled(const QString& title) {
    return QStringLiteral("You cancelled the creation of puzzle ") + title + QStringLiteral(".");
}

RunEnd endOfRun(RunOutcome outcome, bool killed, bool showBreakAlert, const QString& title) {
    switch (outcome) {
    case RunOutcome::Success:
        return {{}, true};
    case RunOutcome::Killed:
        return {};
    case RunOutcome::Failed:
    case RunOutcome::InternalError:
        // Failed with killed false gives the could-not-create notice; with killed true it gives no
        // notice; both leave complete false.
        return {killed ? QString() : RunTexts::couldNotCreate(title), false};
    case RunOutcome::Stopped:
    case RunOutcome::Cancelled:
        return {!killed && showBreakAlert ? RunTexts::cancelled(title) : QString(), false};
    }
    // Reached only by a value outside the listed outcomes, which then reads as an incomplete run
    // with no notice.
    return {};
}
