// Starting, watching and stopping a generation run; the fill re-roll.
//
// The run controller (run_) holds the run's state and its worker; the search runs there over
// a snapshot of the settings. The result comes back once, on the main thread, and is applied
// here (notices, fill, drawing, which puzzle is current). Timer1 ends the run only after
// that, so the buttons are always restored and the picture is always the kept puzzle's.
//
// While the run is not creating, `z` is never a puzzle the worker is still building: Stop
// puts the previous puzzle back at once, and a result that arrives later decides for good.

#include "Window1.h"
#include "shell/Canvas.h"
#include "shell/WindowTimer.h"

#include "drawing/PuzzlePicture.h"
#include "framework/Errors.h"
#include "framework/Messages.h"
#include "prefs/PrefKeys.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SortedList.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <optional>

namespace {

const QString kCreateCaption = QStringLiteral("Create");
const QString kStopCaption = QStringLiteral("Stop");
const QString kNilInCancelClose = QStringLiteral("Nil object in CancelClose");
const QString kNudgeFailed = QStringLiteral("Nil object in Nudge");

// Sets a flag for as long as it lives.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

} // namespace

// ---- The document as a run reads it

PuzzleSettings Window1::puzzleSettings() const {
    return doc_.puzzleSettings(allowedFillCharacters(prefs_));
}

FillSettings Window1::fillSettings() const {
    return doc_.fillSettings();
}

void Window1::keyPressEvent(QKeyEvent* event) {
    // Keys no control took reach the window; Escape is the platform's cancel key.
    if (event->key() == Qt::Key_Escape && runActive()) {
        run_.cancelByUser();
        event->accept();
        return;
    }
    DocumentWindow::keyPressEvent(event);
}

// ---- Create and Stop

void Window1::StartStop_Action() {
    // A stopped run still waiting for the generator's answer takes no press.
    if (ActionDisabled || (run_.active() && !run_.creating())) {
        return;
    }
    const FlagGuard busy(ActionDisabled);
    ui_.NudgeButton->setEnabled(false);
    ui_.StartStop->setEnabled(false);

    if (run_.creating()) {
        // A run is stopped whatever the list holds now: words deleted during the run must not
        // leave the user without a way to stop it.
        stopRun();
        return;
    }
    const auto refuse = [this](const QString& why) {
        framework::notice(why);
        ui_.StartStop->setEnabled(true);
        // The puzzle there is can still be re-rolled.
        ui_.NudgeButton->setEnabled(doc_.z != nullptr);
    };
    // The puzzle shown stays.
    if (const std::optional<QString> why = doc_.createRefusal()) {
        refuse(*why);
        return;
    }
    startRun();
}

void Window1::startRun() {
    run_.begin(doc_.z);
    ui_.StartStop->setText(kStopCaption);
    ui_.StartStop->setEnabled(true);

    std::shared_ptr<Puzzle> made = Puzzle::create(puzzleSettings(), run_.searchMemory());
    if (!made) {
        // Nothing was built: the puzzle there is stays, as valid as it is.
        framework::notice(RunTexts::kNotEnoughMemory);
        endRunWithoutPuzzle();
        return;
    }
    ui_.ProgressBar1->setRange(0, made->getnumberofwords());
    ui_.ProgressBar1->setValue(0);
    documentChanged(doc_.buildPuzzle(made));
    try {
        run_.start(std::move(made), [this](const RunResult& result) { applyRunResult(result); });
    } catch (...) {
        documentChanged(doc_.keepPuzzle(run_.previous()));
        endRunWithoutPuzzle();
        throw;
    }
    ui_.Timer1->setSingleShot(false);
    ui_.Timer1->start();
}

void Window1::endRunWithoutPuzzle() {
    // Back to Idle with the previous puzzle current, as if Create had not been pressed.
    run_.abandon();
    ui_.StartStop->setText(kCreateCaption);
    ui_.StartStop->setEnabled(true);
    ui_.NudgeButton->setEnabled(doc_.z != nullptr);
}

void Window1::stopRun() {
    run_.stop(doc_.wordList.GetNumber() + 1);
    // The previous puzzle is current again at once; a success that was already on its way
    // still replaces it when it arrives.
    documentChanged(doc_.keepPuzzle(run_.previous()));
    // Both buttons stay off: the result's arrival ends the run and Timer1 restores them.
}

void Window1::applyRunResult(const RunResult& result) {
    // A message below runs a nested event loop: the run stays active until its outcome is in
    // place, so no tick ends it and no press starts another, and the puzzle is held here.
    // The window may close meanwhile (which drops the run) or even go.
    const QPointer<Window1> alive(this);
    const std::shared_ptr<Puzzle> built = run_.puzzle();
    bool complete = false;
    try {
        if (!result.alertText.isEmpty()) {
            framework::alert(result.alertText);
            if (alive.isNull()) {
                return;
            }
        }
        const RunEnd end = endOfRun(result.outcome, run_.killed(), run_.showBreakAlert(), Title());
        if (!end.notice.isEmpty()) {
            framework::notice(end.notice);
            if (alive.isNull()) {
                return;
            }
        }
        if (end.complete) {
            // The fill follows the settings of this moment, not those of the run's start.
            built->fillGrid(fillSettings());
            complete = true;
        }
    } catch (const framework::RuntimeException& e) {
        framework::alert(e.message());
    } catch (const std::exception& e) {
        framework::alert(QString::fromLocal8Bit(e.what()));
    }
    if (alive.isNull() || !run_.active()) {
        return; // the window closed meanwhile and dropped the run
    }
    run_.setApplied();
    runDrawFailed_ = false;
    UserMessages said;
    if (complete) {
        DrawResult drawn = view_.drawApart(*built, drawSettings());
        // A puzzle that cannot be shown (the drawing says why) is not kept: the previous
        // puzzle and its picture stay.
        complete = !drawn.failed;
        runDrawFailed_ = drawn.failed;
        said = std::move(drawn.messages);
        if (complete) {
            showPicture(std::move(drawn));
        }
    }
    documentChanged(doc_.keepPuzzle(complete ? built : run_.previous()));
    // Said once the outcome is in place: a message's nested event loop may see the run over.
    framework::say(said);
}

// ---- Watching the run

void Window1::Timer1_Action() {
    if (run_.active()) {
        // The bar ignores values outside its range; the run's end is decided above, never by
        // the bar.
        ui_.ProgressBar1->setValue(std::clamp(run_.progress(), 0, ui_.ProgressBar1->maximum()));
        return;
    }
    ui_.Timer1->stop();
    run_.finish();
    ui_.ProgressBar1->setValue(0);
    ui_.WordCanvas->update();
    ui_.StartStop->setEnabled(true);
    // A stopped, cancelled or failed run leaves the puzzle there was: nothing changed.
    documentChanged(doc_.endRun());
    applyScrollRanges();
    ui_.StartStop->setText(kCreateCaption);
    ui_.NudgeButton->setEnabled(doc_.z != nullptr && !run_.creating() && !runDrawFailed_);
}

// ---- The fill re-roll

void Window1::NudgeButton_Action() {
    if (run_.creating() || run_.active() || !doc_.z || !nudgeOver_) {
        return;
    }
    ui_.StartStop->setEnabled(false);
    ui_.NudgeButton->setEnabled(false);
    nudgeOver_ = false;
    // The fill of this moment's settings; the new letters are a change, drawn at once. A
    // failure's message runs a nested event loop, in which the window may close.
    const QPointer<Window1> alive(this);
    try {
        documentChanged(doc_.reRollFill());
    } catch (const std::exception&) {
        framework::alert(kNudgeFailed);
    }
    if (alive.isNull()) {
        return;
    }
    nudgeOver_ = true;
    ui_.WordCanvas->update();
    ui_.NudgeButton->setEnabled(true);
    ui_.StartStop->setEnabled(true);
}

// ---- Closing

bool Window1::Event_CancelClose(bool appQuitting) {
    // A quit has asked every window already (or cannot ask: a quit signal).
    if (!appQuitting && !askToSaveChanges()) {
        return true;
    }
    try {
        // The worker looks at the kill often, so the wait for it is short; its result is
        // dropped with the run.
        if (run_.close()) {
            documentChanged(doc_.keepPuzzle(run_.previous()));
        }
    } catch (const std::exception&) {
        framework::alert(kNilInCancelClose);
    }
    // A word list still being read is dropped with its words.
    listImport_.cancel();
    ui_.Timer1->stop();
    return false;
}
