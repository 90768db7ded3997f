/*
 * Edits a copy of a display list one word at a time: setup snapshots each row's clue, then Back,
 * Next, Return or Enter store the field's text into the copy and move the row, and every way of
 * closing stores once more and accepts. Each store is announced through clueStored, and
 * clueChanges compares the copy with the snapshot so an opener can apply only the edited clues.
 */
#include "EditCluesWindow.h"

#include "EditorSupport.h"
#include "framework/Messages.h"
#include "puzzle/WordRules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace {

constexpr int kTextSize = 12;
const QString kReturnKey = QStringLiteral("\r");
const QString kEnterKey = QString(QChar(3));

QPushButton* makeBevel(QWidget* dialog, const char* name, const QString& caption,
                       const QRect& place) {
    return editors::makeButton(dialog, name, caption, place, kTextSize);
}

// Every edit of the field passes here before it is made: one that would leave more than a
// document's clue is refused whole, never cut, and the user hears why once it is over.
class ClueLimit : public QValidator {
public:
    using QValidator::QValidator;

    // Never answers Intermediate, so an edit is either taken or refused whole. The beep and notice
    // are queued on the validator's parent, the field, so they run after the edit has been refused
    // and are dropped if the field is destroyed first.
    State validate(QString& input, int& /*pos*/) const override {
        if (!longerThan(input, kMaxClueLength)) {
            return Acceptable;
        }
        QMetaObject::invokeMethod(
            parent(),
            [] {
                framework::beep();
                framework::notice(clueTooLongText());
            },
            Qt::QueuedConnection);
        return Invalid;
    }
};

} // namespace

EditCluesWindow::EditCluesWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EditCluesWindow"));
    setWindowTitle(QStringLiteral("Edit Clues"));
    setFixedSize(427, 102);

    EditField1_ = editors::makeControl<QLineEdit>(this, "EditField1", {13, 45, 400, 22}, kTextSize);
    EditField1_->setValidator(new ClueLimit(EditField1_));
    StaticText1_ = editors::makeControl<QLabel>(this, "StaticText1", {13, 13, 65, 20}, kTextSize);
    StaticText1_->setText(QStringLiteral("Clue for:"));
    StaticTextWord_ =
        editors::makeControl<QLabel>(this, "StaticTextWord", {92, 13, 312, 20}, kTextSize);
    StaticTextWord_->setTextFormat(Qt::PlainText); // a word is never read as markup
    BackBevelButton_ =
        makeBevel(this, "BackBevelButton", QStringLiteral(" << Back"), {13, 73, 60, 22});
    NextBevelButton_ =
        makeBevel(this, "NextBevelButton", QStringLiteral("Next >>"), {78, 73, 60, 22});
    OKPushButton_ = editors::makeButton(this, "OKPushButton", QStringLiteral("OK"),
                                        {179, 75, 69, 20}, kTextSize);

    new editors::KeyFilter(EditField1_,
                           [this](const QString& key) { return EditField1_KeyDown(key); });
    connect(BackBevelButton_, &QPushButton::clicked, this, [this] { BackBevelButton_Action(); });
    connect(NextBevelButton_, &QPushButton::clicked, this, [this] { NextBevelButton_Action(); });
    connect(OKPushButton_, &QPushButton::clicked, this, [this] { OKPushButton_Action(); });
}

void EditCluesWindow::setup(SortedList wordList, int selectedRow) {
    wordList_ = std::move(wordList);
    startingClues_.clear();
    for (int i = 0; i < rowCount(); ++i) {
        startingClues_.append(wordList_.GetClue(i));
    }
    // A row outside the list, such as -1, or 5 in a three-row list, starts at 0. An empty list
    // also gives 0, which storeClue and showWord treat as no word.
    wordIndex_ = selectedRow >= 0 && selectedRow < rowCount() ? selectedRow : 0;
    showWord();
    checkBevels();
}

void EditCluesWindow::checkBevels() {
    BackBevelButton_->setEnabled(wordIndex_ != 0);
    // With three rows at index 2, 2 < 2 is false, so Next is off; an empty list turns both buttons
    // off.
    NextBevelButton_->setEnabled(wordIndex_ < rowCount() - 1);
}

bool EditCluesWindow::EditField1_KeyDown(const QString& key) {
    if (key != kReturnKey && key != kEnterKey) {
        return false;
    }
    // A disabled Next marks the last row or an empty list, where the key closes the sheet through
    // OK, which stores first.
    if (NextBevelButton_->isEnabled()) {
        nextAction();
    } else {
        OKPushButton_->click();
    }
    return true;
}

void EditCluesWindow::BackBevelButton_Action() {
    // The text is stored before the move because showWord overwrites the field with the new row's
    // clue.
    storeClue();
    wordIndex_ = std::max(0, wordIndex_ - 1);
    checkBevels();
    showWord();
}

void EditCluesWindow::NextBevelButton_Action() {
    nextAction();
}

void EditCluesWindow::nextAction() {
    storeClue();
    // The clamp holds the index at the last row: at index 2 of three rows, min(3, 2) stays 2; an
    // empty list stays at 0.
    wordIndex_ = std::min(wordIndex_ + 1, std::max(0, rowCount() - 1));
    checkBevels();
    showWord();
}

void EditCluesWindow::OKPushButton_Action() {
    storeClue();
    accept();
}

// Overriding reject makes Escape and the close button end with Accepted, after the field has been
// stored.
void EditCluesWindow::reject() {
    // No Cancel: whatever way the user leaves, the clue in the field is kept.
    OKPushButton_Action();
}

void EditCluesWindow::storeClue() {
    if (wordIndex_ >= rowCount()) {
        return; // an empty list: no word to hold a clue
    }
    const QString clue = EditField1_->text();
    wordList_.AddClue(wordIndex_, clue);
    emit clueStored(wordIndex_, clue);
}

QList<WordClue> EditCluesWindow::clueChanges() const {
    QList<WordClue> changes;
    for (int i = 0; i < rowCount(); ++i) {
        // value gives an empty string for a row past the snapshot; a clue edited and then set back
        // to its starting text is not a change.
        if (wordList_.GetClue(i) != startingClues_.value(i)) {
            changes.append({wordList_.GetWord(i), wordList_.GetClue(i)});
        }
    }
    return changes;
}

void EditCluesWindow::showWord() {
    if (wordIndex_ >= rowCount()) {
        StaticTextWord_->clear();
        EditField1_->clear();
        return;
    }
    StaticTextWord_->setText(wordList_.GetWord(wordIndex_));
    EditField1_->setText(wordList_.GetClue(wordIndex_));
}
