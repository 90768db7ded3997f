#pragma once

#include "document/DocumentParts.h"

#include <QDialog>
#include <QString>

class PrefContainer;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The allowed-characters sheet: the word and fill letter sets with "Restrict Words" and "Use
// for Fill". OK accepts, and value() then holds the four values for the document; "Make
// Preference" stores them in the preferences as the starting values of later windows, says
// so in a notice and leaves the sheet open; Cancel and the close button reject; Escape does
// nothing. A line end in either text area is never part of a set.
class EditAllowedChars : public QDialog {
    Q_OBJECT
public:
    // What "Make Preference" says once the sets are stored.
    static const QString kStoredNotice;

    explicit EditAllowedChars(PrefContainer& prefs, QWidget* parent = nullptr);

    void Setup(const LetterSets& sets);
    // The four values as the controls hold them now.
    LetterSets value() const;
    // Stores the four values in the preferences: "WordLetters", "FillLetters",
    // "OnlyWordLetters", "OnlyFillLetters", and nothing else.
    void BackToPrefs();

    QLabel* StaticText1() const { return StaticText1_; }
    QCheckBox* CBEACRestrict() const { return CBEACRestrict_; }
    QPlainTextEdit* EditField1() const { return EditField1_; }
    QCheckBox* CBEACFill() const { return CBEACFill_; }
    QPlainTextEdit* EditField2() const { return EditField2_; }
    QPushButton* PBEACOK() const { return PBEACOK_; }
    QPushButton* PBEACCancel() const { return PBEACCancel_; }
    QPushButton* PBEACPrefer() const { return PBEACPrefer_; }

    void PBEACOK_Action();
    void PBEACCancel_Action();
    void PBEACPrefer_Action();

private:
    PrefContainer& prefs_;

    QLabel* StaticText1_;
    QCheckBox* CBEACRestrict_;
    QPlainTextEdit* EditField1_;
    QCheckBox* CBEACFill_;
    QPlainTextEdit* EditField2_;
    QPushButton* PBEACOK_;
    QPushButton* PBEACCancel_;
    QPushButton* PBEACPrefer_;
};
