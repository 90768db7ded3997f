#pragma once

#include "document/DocumentParts.h"
#include "puzzle/SortedList.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

// The clue editor: walks through the display list one word at a time and takes a clue for
// each. It works on a copy of the document's display list and stores the field's text as the
// current word's clue on every move and on OK; there is no Cancel, so Escape and the close
// button store and close as OK does. When it is accepted, the opener gives the clues that
// changed to the words as the document holds them then. The field holds a clue as long as a
// document does (kMaxClueLength): a key or a paste that would make it longer is refused whole,
// with a beep and a notice naming the limit.
class EditCluesWindow : public QDialog {
    Q_OBJECT
public:
    explicit EditCluesWindow(QWidget* parent = nullptr);

    // Starts at the row selected in the document's list (-1: none), or at the first row when
    // it names none.
    void setup(SortedList wordList, int selectedRow);
    // Back off at the first row, Next off at the last.
    void checkBevels();

    // The display list with every clue stored so far.
    const SortedList& wordList() const { return wordList_; }
    // Each word whose stored clue differs from the one it started with, in row order.
    QList<WordClue> clueChanges() const;
    // The row whose clue is being edited.
    int wordIndex() const { return wordIndex_; }

    QLineEdit* EditField1() const { return EditField1_; }
    QLabel* StaticText1() const { return StaticText1_; }
    QLabel* StaticTextWord() const { return StaticTextWord_; }
    QPushButton* BackBevelButton() const { return BackBevelButton_; }
    QPushButton* NextBevelButton() const { return NextBevelButton_; }
    QPushButton* OKPushButton() const { return OKPushButton_; }

    // Return and Enter walk to the next word, or store and close at the last; true when the
    // key was consumed.
    bool EditField1_KeyDown(const QString& key);
    void BackBevelButton_Action();
    void NextBevelButton_Action();
    void OKPushButton_Action();

public slots:
    void reject() override;

signals:
    // The clue was stored for this row of the display list.
    void clueStored(int row, const QString& clue);

protected:
    void nextAction();

private:
    void storeClue();
    void showWord();
    int rowCount() const { return wordList_.GetNumber(); }

    SortedList wordList_;
    QStringList startingClues_; // row by row
    int wordIndex_ = 0;

    QLineEdit* EditField1_;
    QLabel* StaticText1_;
    QLabel* StaticTextWord_;
    QPushButton* BackBevelButton_;
    QPushButton* NextBevelButton_;
    QPushButton* OKPushButton_;
};
