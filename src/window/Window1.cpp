#include "Window1.h"
#include "Window1Handlers.h"

#include "Anchors.h"
#include "Controls.h"
#include "prefs/PrefKeys.h"
#include "puzzle/SortedList.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

void setRadioValue(QRadioButton* button, bool on) {
    if (on) {
        button->setChecked(true);
        return;
    }
    if (!button->isChecked()) {
        return;
    }
    // An exclusive group will not let its chosen button go; the stored values may want none
    // chosen, and validation then reads MiXeD.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

} // namespace

// ---- Accessors

CBLength1Element* Window1::CBLength1(int i) const {
    return i >= 0 && i < kLengthFlagCount ? CBLength1_.at(static_cast<std::size_t>(i)) : nullptr;
}

dirCheckElement* Window1::dirCheck(int i) const {
    return i >= 0 && i < kDirectionCount ? dirCheck_.at(static_cast<std::size_t>(i)) : nullptr;
}

// ---- Opening

void Window1::Event_Open() {
    runControlOpenEvents();
    DocumentWindow::Event_Open(); // numbered, titled and shown
    wordList = std::make_unique<SortedList>();
    wordList->Empty();
    fullWordList = std::make_unique<SortedList>();
    fullWordList->Empty();
    saved = false;
    setWindowModified(!saved);

    const PrefContainer& prefs = prefs_;
    OnlyFillLetters = prefs.GetBoolean(PrefKeys::OnlyFillLetters);
    OnlyWordLetters = prefs.GetBoolean(PrefKeys::OnlyWordLetters);
    WordLetters = prefs.GetString(PrefKeys::WordLetters);
    FillLetters = prefs.GetString(PrefKeys::FillLetters);
    styledMacCreator = prefs.GetString(PrefKeys::styledMacCreator);
    styledMacType = prefs.GetString(PrefKeys::styledMacType);
    plainMacCreator = prefs.GetString(PrefKeys::plainMacCreator);
    plainMacType = prefs.GetString(PrefKeys::plainMacType);
    eSpaceUnderList = prefs.GetInteger(PrefKeys::ESBWords);
    theFont = prefs.GetString(PrefKeys::FontName);
    theFontSize = prefs.GetInteger(PrefKeys::FontSize);
    theWordFont = prefs.GetString(PrefKeys::WordFontName);
    theWordFontSize = prefs.GetInteger(PrefKeys::WordFontSize);
    theTitleFont = prefs.GetString(PrefKeys::TitleFontName);
    theTitleFontSize = prefs.GetInteger(PrefKeys::TitleFontSize);
    theInstructionFont = prefs.GetString(PrefKeys::InstructionFontName);
    theInstructionFontSize = prefs.GetInteger(PrefKeys::InstructionFontSize);
    CBFillUsed_->setChecked(!prefs.GetBoolean(PrefKeys::UseAsFill));
    EditField3_->setText(QString::number(prefs.GetInteger(PrefKeys::Height)));
    EditField4_->setText(QString::number(prefs.GetInteger(PrefKeys::Width)));
    EditField5_->setText(QString::number(prefs.GetInteger(PrefKeys::FontSize)));
    // The spacing field's change handler gives theFontSize and theFontSpacing their values.
    setSpacingText(QString::number(prefs.GetInteger(PrefKeys::FontSpacing)));
    setRadioValue(RadioButton1_, prefs.GetBoolean(PrefKeys::UCase));
    setRadioValue(RadioButton2_, prefs.GetBoolean(PrefKeys::LCase));
    setRadioValue(RadioButton3_, prefs.GetBoolean(PrefKeys::MCase));
    CBDuplicates_->setChecked(prefs.GetBoolean(PrefKeys::Duplicates));
    CBShowSolution_->setChecked(prefs.GetBoolean(PrefKeys::ShowSolution));
    const std::vector<bool> directions =
        readFlags(prefs.GetString(PrefKeys::Directions), kDirectionCount);
    for (int i = 0; i < kDirectionCount; ++i) {
        dirCheck(i)->setChecked(directions.at(static_cast<std::size_t>(i)));
    }
    const std::vector<bool> lengths =
        readFlags(prefs.GetString(PrefKeys::Lengths), kLengthFlagCount);
    for (int i = 0; i < kLengthFlagCount; ++i) {
        CBLength1(i)->setChecked(lengths.at(static_cast<std::size_t>(i)));
    }

    p = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    p.fill(Qt::white);
    // Nothing to scroll yet. A negative maximum would drag the minimum down with it.
    hScrollBar_->setMaximum(std::max(0, p.width() - WordCanvas_->width()));
    vScrollBar_->setMaximum(std::max(0, p.height() - WordCanvas_->height()));
    theTextColour = Qt::black;
}

void Window1::showBusy() {
    for (QPushButton* button : {PushButton1_, PushButton2_, NudgeButton_, StartStop_}) {
        button->setEnabled(false);
    }
    ChasingArrows1_->setVisible(true);
}

void Window1::unshowBusy() {
    for (QPushButton* button : {PushButton1_, PushButton2_, NudgeButton_, StartStop_}) {
        button->setEnabled(true);
    }
    ChasingArrows1_->setVisible(false);
}

void Window1::markContentsChanged() {
    ContentsChanged = true;
    setWindowModified(true);
}

void Window1::reRender() {
    if (!creating() && z) {
        drawPuzzle();
    }
}

// ---- Events

bool Window1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && event->type() == QEvent::Resize) {
        anchors_->resizeTo(static_cast<QResizeEvent*>(event)->size());
        if (alive_) {
            runHandler([this] { Event_Resized(); });
        }
    } else if (watched == EditField1_ && event->type() == QEvent::KeyPress && alive_) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        QString key = keyEvent->text();
        if (keyEvent->key() == Qt::Key_Return) {
            key = QStringLiteral("\r");
        } else if (keyEvent->key() == Qt::Key_Enter) {
            key = QString(QChar(3));
        }
        ++handlerRuns_;
        if (runHandler([&] { return EditField1_KeyDown(key); })) {
            return true;
        }
    }
    return DocumentWindow::eventFilter(watched, event);
}

void Window1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            Event_Activate();
        } else {
            Event_Deactivate();
        }
    }
    DocumentWindow::changeEvent(event);
}
