#pragma once

#include "DialogValues.h"
#include "prefs/PreferenceValues.h"
#include "puzzle/PuzzleTypes.h"
#include "shell/UpDownArrows.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <utility>
#include <vector>

class PrefContainer;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

// The preferences dialog: the program's stored default settings on four pages ("Chars",
// "Puzzle", "Print", "File"). It opens loaded from the preferences store and always on the
// "Chars" page. OK stores every value and writes the preferences file; Apply does the same and
// then hands the stored values to the document window it was opened from (applied); Cancel,
// Escape and the close button store nothing. Numbers change only through their arrows, and
// the Up, Down, Page Up and Page Down keys of their fields, which step as the arrows do.
class Prefs : public QDialog {
    Q_OBJECT
public:
    // A dialog over this store, offering these fonts in its four font menus, each family
    // once as the Font menu lists it.
    Prefs(PrefContainer& prefs, QStringList installedFonts, QWidget* parent = nullptr);

    // The document window the dialog was opened from. Apply hands it the stored values only
    // while it is still open; once it has closed, Apply does what OK does.
    QPointer<QWidget> topPuzzleWindow;

    // The values as the controls hold them now.
    PreferenceValues value() const;

    // ---- Controls
    QTabWidget* TabPanel1() const { return TabPanel1_; }
    QPushButton* OKbutton() const { return OKbutton_; }
    QPushButton* ApplyPB() const { return ApplyPB_; }
    QPushButton* CancelButton() const { return CancelButton_; }
    // "Chars"
    QCheckBox* CheckBox1() const { return CheckBox1_; }
    QPlainTextEdit* EditField6() const { return EditField6_; }
    QCheckBox* CheckBoxAsFill() const { return CheckBoxAsFill_; }
    QPlainTextEdit* EditField7() const { return EditField7_; }
    // "Puzzle"
    QComboBox* PopupMenu1() const { return PopupMenu1_; }
    QLineEdit* EditField3() const { return EditField3_; }
    QLineEdit* EditField4() const { return EditField4_; }
    QLineEdit* EditField5() const { return EditField5_; }
    QLineEdit* EditField1() const { return EditField1_; }
    UpDownArrows* LittleArrows1() const { return LittleArrows1_; }
    UpDownArrows* LittleArrows2() const { return LittleArrows2_; }
    UpDownArrows* LittleArrows3() const { return LittleArrows3_; }
    UpDownArrows* LittleArrows4() const { return LittleArrows4_; }
    QGroupBox* GroupBox1() const { return GroupBox1_; }
    QRadioButton* RadioButton1() const { return RadioButton1_; }
    QRadioButton* RadioButton2() const { return RadioButton2_; }
    QRadioButton* RadioButton3() const { return RadioButton3_; }
    QCheckBox* CBLength1(int i) const;
    QToolButton* dirCheck(int i) const;
    QToolButton* flipDirs() const { return flipDirs_; }
    QCheckBox* CBDuplicates() const { return CBDuplicates_; }
    QCheckBox* CBShowSolution() const { return CBShowSolution_; }
    // "Print"
    QComboBox* PMHeaderFontName() const { return PMHeaderFontName_; }
    QLineEdit* EFHFontSize() const { return EFHFontSize_; }
    UpDownArrows* LAHFontSize() const { return LAHFontSize_; }
    QCheckBox* CBHeaderPrint() const { return CBHeaderPrint_; }
    QComboBox* PMListFont() const { return PMListFont_; }
    QLineEdit* EFListFontSize() const { return EFListFontSize_; }
    UpDownArrows* LAListFontSize() const { return LAListFontSize_; }
    QCheckBox* CBListPrint() const { return CBListPrint_; }
    QComboBox* PMInstructionsFont() const { return PMInstructionsFont_; }
    QLineEdit* EFInstructionsFontSize() const { return EFInstructionsFontSize_; }
    UpDownArrows* LAInstructionsFontSize() const { return LAInstructionsFontSize_; }
    QCheckBox* CBInstructionsPrint() const { return CBInstructionsPrint_; }
    QLineEdit* EFESB() const { return EFESB_; }
    UpDownArrows* LAesbList() const { return LAesbList_; }
    // "File"
    QLineEdit* EFTextFileMacType() const { return EFTextFileMacType_; }
    QLineEdit* EFTextFileMacCreator() const { return EFTextFileMacCreator_; }
    QLineEdit* EFStyledMacType() const { return EFStyledMacType_; }
    QLineEdit* EFStyledMacCreator() const { return EFStyledMacCreator_; }

    // ---- Handlers
    void TabPanel1_Open();
    void LittleArrows2_Up();
    void LittleArrows2_Down();
    void LittleArrows3_Up();
    void LittleArrows3_Down();
    void LittleArrows1_Up();
    void LittleArrows1_Down();
    void LittleArrows4_Up();
    void LittleArrows4_Down();
    void LAHFontSize_Up();
    void LAHFontSize_Down();
    void LAListFontSize_Up();
    void LAListFontSize_Down();
    void LAesbList_Up();
    void LAesbList_Down();
    void LAInstructionsFontSize_Up();
    void LAInstructionsFontSize_Down();
    void flipDirs_Action();
    void OKbutton_Action();
    void CancelButton_Action();
    void ApplyPB_Action();
    // Loads every control from the store.
    void Event_Open();

signals:
    // Apply stored these values; the window the dialog was opened from applies them.
    void applied(const PreferenceValues& stored);

protected:
    // Stores every control and writes the preferences file; a file that cannot be written is
    // reported, and the store keeps the values all the same.
    void setPrefs();

    void showEvent(QShowEvent* event) override;
    // Tab lands on the checked case button.
    bool focusNextPrevChild(bool next) override;

private:
    void createControls();
    void createPuzzleControls();
    void createPrintControls();
    void createFileControls();
    void createCharsControls();
    void createDirectionControls();
    // Tab walks each page in reading order; the keys of the number fields step them.
    void setUpKeyboard();
    // Shows the page `by` pages on, round from the last to the first.
    void turnPage(int by);
    // The controls a page shows while it is in front; pages count from 1.
    void onPage(int page, QWidget* control);
    void showPage(int index);
    // An arrow pair whose Up and Down run the two named handlers.
    UpDownArrows* makeArrows(const char* name, const QRect& place, void (Prefs::*up)(),
                             void (Prefs::*down)());
    // A number field with its arrows: one step of the number, shown in its field.
    void stepNumber(SteppedNumber number, int direction);
    QLineEdit* fieldOf(SteppedNumber number) const;
    void showValues(const PreferenceValues& values);
    // Fills a font menu with the installed families and selects the stored one's family, else
    // an extra entry holding the stored name, so storing never loses it.
    void showFont(QComboBox* menu, const QString& name);

    PrefContainer& prefs_;
    QStringList installedFonts_;
    bool opened_ = false;
    std::vector<std::pair<int, QWidget*>> pageControls_;

    QTabWidget* TabPanel1_ = nullptr;
    QGroupBox* GroupBox1_ = nullptr;
    QRadioButton* RadioButton1_ = nullptr;
    QRadioButton* RadioButton2_ = nullptr;
    QRadioButton* RadioButton3_ = nullptr;
    QComboBox* PopupMenu1_ = nullptr;
    QCheckBox* CheckBoxAsFill_ = nullptr;
    QLineEdit* EditField3_ = nullptr;
    QLineEdit* EditField4_ = nullptr;
    QLabel* StaticText2_ = nullptr;
    QLabel* StaticText3_ = nullptr;
    UpDownArrows* LittleArrows2_ = nullptr;
    UpDownArrows* LittleArrows3_ = nullptr;
    QLineEdit* EditField5_ = nullptr;
    UpDownArrows* LittleArrows1_ = nullptr;
    QLabel* StaticText1_ = nullptr;
    QGroupBox* GroupBox3_ = nullptr;
    std::array<QCheckBox*, kLengthFlagCount> CBLength1_{};
    QCheckBox* CBDuplicates_ = nullptr;
    QCheckBox* CBShowSolution_ = nullptr;
    UpDownArrows* LittleArrows4_ = nullptr;
    QLineEdit* EditField1_ = nullptr;
    QLabel* StaticText8_ = nullptr;
    QGroupBox* GroupBox4_ = nullptr;
    QComboBox* PMHeaderFontName_ = nullptr;
    QLineEdit* EFHFontSize_ = nullptr;
    UpDownArrows* LAHFontSize_ = nullptr;
    QLabel* StaticText9_ = nullptr;
    QGroupBox* GroupBox5_ = nullptr;
    QComboBox* PMListFont_ = nullptr;
    QLineEdit* EFListFontSize_ = nullptr;
    UpDownArrows* LAListFontSize_ = nullptr;
    QLabel* StaticText10_ = nullptr;
    QCheckBox* CBHeaderPrint_ = nullptr;
    QCheckBox* CBListPrint_ = nullptr;
    QGroupBox* GroupBox6_ = nullptr;
    QLineEdit* EFESB_ = nullptr;
    UpDownArrows* LAesbList_ = nullptr;
    QLabel* StaticText11_ = nullptr;
    QGroupBox* GroupBox7_ = nullptr;
    QComboBox* PMInstructionsFont_ = nullptr;
    QLineEdit* EFInstructionsFontSize_ = nullptr;
    UpDownArrows* LAInstructionsFontSize_ = nullptr;
    QCheckBox* CBInstructionsPrint_ = nullptr;
    QLabel* StaticText12_ = nullptr;
    QLineEdit* EFTextFileMacType_ = nullptr;
    QLabel* StaticText13_ = nullptr;
    QLineEdit* EFTextFileMacCreator_ = nullptr;
    QLabel* StaticText14_ = nullptr;
    QLineEdit* EFStyledMacType_ = nullptr;
    QLabel* StaticText15_ = nullptr;
    QLineEdit* EFStyledMacCreator_ = nullptr;
    QLabel* StaticText16_ = nullptr;
    QPlainTextEdit* EditField6_ = nullptr;
    QLabel* StaticText17_ = nullptr;
    QPlainTextEdit* EditField7_ = nullptr;
    QLabel* StaticText18_ = nullptr;
    QCheckBox* CheckBox1_ = nullptr;
    std::array<QToolButton*, kDirectionCount> dirCheck_{};
    QToolButton* flipDirs_ = nullptr;
    QPushButton* OKbutton_ = nullptr;
    QPushButton* CancelButton_ = nullptr;
    QPushButton* ApplyPB_ = nullptr;
};
