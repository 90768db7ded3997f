#pragma once

#include "document/DocumentParts.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// The editor of the hidden phrase or of the locked text, chosen by init for the editor's
// life. OK accepts, and value() then holds the text as typed and the two reading-order boxes;
// Cancel, Escape and the close button reject. Return and Enter never reach the text, nor does
// a space in phrase mode (the phrase fills single cells); text pasted in is taken as it is.
class EditPhraseWindow : public QDialog {
    Q_OBJECT
public:
    explicit EditPhraseWindow(QWidget* parent = nullptr);

    // phrase: the hidden phrase ("Edit Phrase Text"), else the locked text ("Edit Locked
    // Text"); the editor starts from the value.
    void init(bool phrase, const PhraseText& value);
    bool phraseMode() const { return phrasewindow_; }
    // The text and the two boxes as they are now.
    PhraseText value() const;

    QPlainTextEdit* EditField1() const { return EditField1_; }
    QPushButton* OKButton() const { return OKButton_; }
    QPushButton* CancelButton() const { return CancelButton_; }
    QCheckBox* RighttoLeftCB() const { return RighttoLeftCB_; }
    QCheckBox* BottomtoTopCB() const { return BottomtoTopCB_; }

    // True refuses the key: the field inserts nothing.
    bool EditField1_KeyDown(const QString& key) const;
    void OKButton_Action();
    void CancelButton_Action();

private:
    bool phrasewindow_ = true;

    QPlainTextEdit* EditField1_;
    QPushButton* OKButton_;
    QPushButton* CancelButton_;
    QCheckBox* RighttoLeftCB_;
    QCheckBox* BottomtoTopCB_;
};
