#include "Window1.h"
#include "Window1Handlers.h"

#include "Anchors.h"
#include "Window1GroupElements.h"
#include "document/PreferenceSettings.h"
#include "framework/Messages.h"
#include "prefs/PreferenceValues.h"
#include "puzzle/SortedList.h"
#include "shell/Canvas.h"
#include "shell/ControlLook.h"
#include "shell/ListBox.h"
#include "shell/ProgressWheel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <utility>

using window_detail::runHandler;

// ---- Opening

void Window1::Event_Open() {
    // The new document takes the stored preferences. The controls show them with no handler
    // run: with no words and no puzzle yet, all the handlers of the changed controls would add
    // is a pass over the menus. Nothing of it is a change.
    applyNewWindowPreferences(doc_, PreferenceValues::load(prefs_));
    showDocument();
    runControlOpenEvents();
    DocumentWindow::Event_Open(); // numbered, titled and shown
    menuStateChanged();

    QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    view_.setPicture(std::move(blank));
    // Nothing to scroll yet. A negative maximum would drag the minimum down with it.
    ui_.hScrollBar->setMaximum(std::max(0, view_.pictureSize().width() - ui_.WordCanvas->width()));
    ui_.vScrollBar->setMaximum(
        std::max(0, view_.pictureSize().height() - ui_.WordCanvas->height()));
}

void Window1::setDocument(PuzzleDocument document) {
    // The controls follow with no handler run, so no operation marks the document: showing it
    // changes nothing of it.
    isLoading_ = true;
    doc_ = std::move(document);
    showDocument();
    isLoading_ = false;

    fillListBox();
    if (doc_.z && !creating()) {
        drawPuzzle();
    }
    ui_.WordCanvas->update();
    setWindowModified(doc_.modified());
    menuStateChanged();
}

void Window1::documentChanged(const DocumentChange& change) {
    // What the operation refused is said before anything of the change is shown.
    if (!change.refusal.isEmpty()) {
        if (change.refusalBeeps) {
            framework::beep();
        }
        framework::notice(change.refusal);
    }
    if (change.settingsShown) {
        showDocument();
    } else if (change.optionsShown) {
        showOptions();
    }
    if (change.wordsShown) {
        fillListBox();
    } else if (change.cluesShown) {
        showClues();
    }
    // The changed mark follows the one the document keeps.
    if (change.contents || change.saved) {
        setWindowModified(doc_.modified());
    }
    if (change.picture) {
        reRender();
        ui_.WordCanvas->update();
    }
    if (change.marksShown) {
        ui_.ListBox1->viewport()->update();
    }
    if (change.any()) {
        menuStateChanged();
    }
}

void Window1::showDocument() {
    const auto text = [](QLineEdit* field, const QString& t) {
        const QSignalBlocker quiet(field);
        field->setText(t);
    };
    text(ui_.EditField3, doc_.EditField3);
    text(ui_.EditField4, doc_.EditField4);
    text(ui_.EditField5, QString::number(doc_.theFontSize));
    text(ui_.EFSpacing, QString::number(doc_.theFontSpacing));
    text(ui_.EditHeader, doc_.EditHeader);
    showOptions();
}

void Window1::showOptions() {
    const auto check = [](QAbstractButton* control, bool on) {
        const QSignalBlocker quiet(control);
        control->setChecked(on);
    };
    for (int i = 0; i < kDirectionCount; ++i) {
        check(ui_.dirCheck(i), doc_.dirCheck.at(static_cast<std::size_t>(i)));
    }
    for (int i = 0; i < kLengthFlagCount; ++i) {
        check(ui_.CBLength1(i), doc_.CBLength1.at(static_cast<std::size_t>(i)));
    }
    // A document may hold any combination of the case buttons.
    const std::array<std::pair<QRadioButton*, bool>, 3> cases{
        {{ui_.RadioButton1, doc_.RadioButton1},
         {ui_.RadioButton2, doc_.RadioButton2},
         {ui_.RadioButton3, doc_.RadioButton3}}};
    for (const auto& [button, on] : cases) {
        button->setAutoExclusive(false);
    }
    for (const auto& [button, on] : cases) {
        check(button, on);
    }
    for (const auto& [button, on] : cases) {
        button->setAutoExclusive(true);
    }
    check(ui_.CBFillUsed, doc_.CBFillUsed);
    check(ui_.CBDuplicates, doc_.CBDuplicates);
    check(ui_.CBShowSolution, doc_.CBShowSolution);
    check(ui_.CBPrintHeader, doc_.CBPrintHeader);
    check(ui_.CheckBox1, doc_.drawBorder);
    check(ui_.CBPrintWords, doc_.CBPrintWords);
    check(ui_.UseCluesCheckBox, doc_.UseCluesCheckBox);
    check(ui_.UsePhraseCheckBox, doc_.UsePhraseCheckBox);
    check(ui_.ListBelowCheckBox, doc_.ListBelowCheckBox);
    check(ui_.theUseLockedCheckbox, doc_.theUseLockedCheckbox);
    check(ui_.useInstructionsCheckBox, doc_.useInstructionsCheckBox);

    // What the handlers of these boxes would have shown.
    ui_.CBDuplicates->setEnabled(doc_.CBShowSolution);
    ui_.UseCluesCheckBox->setEnabled(doc_.CBPrintWords);
    ui_.ColourPick->update();
}

void Window1::showBusy() {
    for (QPushButton* button : {ui_.PushButton1, ui_.PushButton2, ui_.NudgeButton, ui_.StartStop}) {
        button->setEnabled(false);
    }
    ui_.ChasingArrows1->setVisible(true);
}

void Window1::unshowBusy() {
    ui_.PushButton1->setEnabled(true);
    ui_.PushButton2->setEnabled(true);
    if (runActive()) {
        // The run's own state: Stop while it creates, nothing until its end restores Create.
        ui_.StartStop->setEnabled(creating());
    } else if (nudgeOver_) {
        // Nudge even with no puzzle: its handler then does nothing.
        ui_.NudgeButton->setEnabled(true);
        ui_.StartStop->setEnabled(true);
    }
    ui_.ChasingArrows1->setVisible(false);
}

void Window1::showReading(const QString& fileName) {
    DocumentWindow::showReading(fileName);
    // The import shows the same wheel, and hides it at its own end.
    ui_.ChasingArrows1->setVisible(!fileName.isEmpty() || listImport_.active());
}

// ---- Events

bool Window1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.content && event->type() == QEvent::Resize) {
        anchors_->resizeTo(static_cast<QResizeEvent*>(event)->size());
        if (alive_) {
            runHandler([this] { Event_Resized(); });
        }
    } else if (watched == ui_.EditField1 && event->type() == QEvent::KeyPress && alive_) {
        // Ctrl combinations type no key: the field copies, cuts, pastes and undoes with them.
        const QString key = keyText(static_cast<QKeyEvent*>(event));
        if (!key.isEmpty()) {
            services_.handlerObserver();
            if (runHandler([&] { return EditField1_KeyDown(key); })) {
                return true;
            }
        }
    } else if (watched == ui_.ListBox1 && event->type() == QEvent::KeyPress && alive_) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->modifiers() == Qt::NoModifier ||
            keyEvent->modifiers() == Qt::KeypadModifier) {
            services_.handlerObserver();
            if (runHandler([&] { return ListBox1_KeyDown(keyEvent->key()); })) {
                return true;
            }
        }
    } else if (watched == ui_.ColourPick && event->type() == QEvent::KeyPress && alive_) {
        // Space or Return on the swatch does what a click does.
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        if ((keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            services_.handlerObserver();
            runHandler([this] { return ColourPick_MouseDown(0, 0); });
            return true;
        }
    } else if (watched == parkedFocus_ && event->type() == QEvent::EnabledChange) {
        restoreParkedFocus();
    }
    return DocumentWindow::eventFilter(watched, event);
}

bool Window1::focusNextPrevChild(bool next) {
    // A control turned off while it had the focus (Create, Stop, Nudge while they work) would
    // hand it on to the next field, selecting its text: the focus waits on the window instead
    // and comes back when the control does.
    QWidget* focus = focusWidget();
    if (focus != nullptr && !focus->isEnabled() && alive_) {
        if (parkedFocus_ != nullptr) {
            parkedFocus_->removeEventFilter(this);
        }
        parkedFocus_ = focus;
        focus->installEventFilter(this);
        ui_.content->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const bool moved = DocumentWindow::focusNextPrevChild(next);
    keepTabOnCheckedButton(this, next);
    return moved;
}

void Window1::restoreParkedFocus() {
    if (parkedFocus_ == nullptr || !parkedFocus_->isEnabled()) {
        return;
    }
    QWidget* control = parkedFocus_;
    control->removeEventFilter(this);
    parkedFocus_ = nullptr;
    // Unless the user has put the focus somewhere else meanwhile.
    if (focusWidget() == ui_.content) {
        control->setFocus(Qt::OtherFocusReason);
    }
}
