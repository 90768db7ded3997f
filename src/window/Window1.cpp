#include "Window1.h"
#include "Window1Handlers.h"

#include "Anchors.h"
#include "Controls.h"
#include "document/PreferenceSettings.h"
#include "framework/Messages.h"
#include "prefs/PreferenceValues.h"
#include "puzzle/SortedList.h"
#include "shell/ControlLook.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <utility>

// ---- Accessors

CBLength1Element* Window1::CBLength1(int i) const {
    return i >= 0 && i < kLengthFlagCount ? CBLength1_.at(static_cast<std::size_t>(i)) : nullptr;
}

dirCheckElement* Window1::dirCheck(int i) const {
    return i >= 0 && i < kDirectionCount ? dirCheck_.at(static_cast<std::size_t>(i)) : nullptr;
}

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
    hScrollBar_->setMaximum(std::max(0, view_.pictureSize().width() - WordCanvas_->width()));
    vScrollBar_->setMaximum(std::max(0, view_.pictureSize().height() - WordCanvas_->height()));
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
    WordCanvas_->update();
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
        WordCanvas_->update();
    }
    if (change.marksShown) {
        ListBox1_->viewport()->update();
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
    text(EditField3_, doc_.EditField3);
    text(EditField4_, doc_.EditField4);
    text(EditField5_, QString::number(doc_.theFontSize));
    text(EFSpacing_, QString::number(doc_.theFontSpacing));
    text(EditHeader_, doc_.EditHeader);
    showOptions();
}

void Window1::showOptions() {
    const auto check = [](QAbstractButton* control, bool on) {
        const QSignalBlocker quiet(control);
        control->setChecked(on);
    };
    for (int i = 0; i < kDirectionCount; ++i) {
        check(dirCheck(i), doc_.dirCheck.at(static_cast<std::size_t>(i)));
    }
    for (int i = 0; i < kLengthFlagCount; ++i) {
        check(CBLength1(i), doc_.CBLength1.at(static_cast<std::size_t>(i)));
    }
    // A document may hold any combination of the case buttons.
    const std::array<std::pair<QRadioButton*, bool>, 3> cases{{{RadioButton1_, doc_.RadioButton1},
                                                               {RadioButton2_, doc_.RadioButton2},
                                                               {RadioButton3_, doc_.RadioButton3}}};
    for (const auto& [button, on] : cases) {
        button->setAutoExclusive(false);
    }
    for (const auto& [button, on] : cases) {
        check(button, on);
    }
    for (const auto& [button, on] : cases) {
        button->setAutoExclusive(true);
    }
    check(CBFillUsed_, doc_.CBFillUsed);
    check(CBDuplicates_, doc_.CBDuplicates);
    check(CBShowSolution_, doc_.CBShowSolution);
    check(CBPrintHeader_, doc_.CBPrintHeader);
    check(CheckBox1_, doc_.drawBorder);
    check(CBPrintWords_, doc_.CBPrintWords);
    check(UseCluesCheckBox_, doc_.UseCluesCheckBox);
    check(UsePhraseCheckBox_, doc_.UsePhraseCheckBox);
    check(ListBelowCheckBox_, doc_.ListBelowCheckBox);
    check(theUseLockedCheckbox_, doc_.theUseLockedCheckbox);
    check(useInstructionsCheckBox_, doc_.useInstructionsCheckBox);

    // What the handlers of these boxes would have shown.
    CBDuplicates_->setEnabled(doc_.CBShowSolution);
    UseCluesCheckBox_->setEnabled(doc_.CBPrintWords);
    ColourPick_->update();
}

void Window1::showBusy() {
    for (QPushButton* button : {PushButton1_, PushButton2_, NudgeButton_, StartStop_}) {
        button->setEnabled(false);
    }
    ChasingArrows1_->setVisible(true);
}

void Window1::unshowBusy() {
    PushButton1_->setEnabled(true);
    PushButton2_->setEnabled(true);
    if (runActive()) {
        // The run's own state: Stop while it creates, nothing until its end restores Create.
        StartStop_->setEnabled(creating());
    } else if (nudgeOver_) {
        // Nudge even with no puzzle: its handler then does nothing.
        NudgeButton_->setEnabled(true);
        StartStop_->setEnabled(true);
    }
    ChasingArrows1_->setVisible(false);
}

// ---- Events

bool Window1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && event->type() == QEvent::Resize) {
        anchors_->resizeTo(static_cast<QResizeEvent*>(event)->size());
        if (alive_) {
            runHandler([this] { Event_Resized(); });
        }
    } else if (watched == EditField1_ && event->type() == QEvent::KeyPress && alive_) {
        // Ctrl combinations type no key: the field copies, cuts, pastes and undoes with them.
        const QString key = keyText(static_cast<QKeyEvent*>(event));
        if (!key.isEmpty()) {
            services_.handlerObserver();
            if (runHandler([&] { return EditField1_KeyDown(key); })) {
                return true;
            }
        }
    } else if (watched == ListBox1_ && event->type() == QEvent::KeyPress && alive_) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->modifiers() == Qt::NoModifier ||
            keyEvent->modifiers() == Qt::KeypadModifier) {
            services_.handlerObserver();
            if (runHandler([&] { return ListBox1_KeyDown(keyEvent->key()); })) {
                return true;
            }
        }
    } else if (watched == ColourPick_ && event->type() == QEvent::KeyPress && alive_) {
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
        content_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return DocumentWindow::focusNextPrevChild(next);
}

void Window1::restoreParkedFocus() {
    if (parkedFocus_ == nullptr || !parkedFocus_->isEnabled()) {
        return;
    }
    QWidget* control = parkedFocus_;
    control->removeEventFilter(this);
    parkedFocus_ = nullptr;
    // Unless the user has put the focus somewhere else meanwhile.
    if (focusWidget() == content_) {
        control->setFocus(Qt::OtherFocusReason);
    }
}
