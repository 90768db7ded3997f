#pragma once

#include "puzzle/PuzzleTypes.h"
#include "shell/BevelButton.h"
#include "shell/ControlGroup.h"

#include <initializer_list>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class UpDownArrows;

// The preferences dialog's controls on its four pages: setUp creates, names, sets and places
// them, and sets up the keyboard; it connects nothing, so the dialog connects its handlers
// afterwards. The controls lie on the dialog in its own coordinates, outside the tab panel;
// each shows while its page is in front. The controls belong to the dialog; the form only
// names them.
class PrefsForm {
public:
    void setUp(QDialog& dialog);

    // Shows the controls of the page at this index of the tab panel, and hides the others.
    void showPage(int index) const;
    // The control is one of a page's, or inside one.
    bool isOnAPage(const QWidget* control) const;

    QTabWidget* TabPanel1 = nullptr;
    QPushButton* OKbutton = nullptr;
    QPushButton* ApplyPB = nullptr;
    QPushButton* CancelButton = nullptr;
    // "Chars"
    QCheckBox* CheckBox1 = nullptr;
    QLabel* StaticText17 = nullptr;
    QPlainTextEdit* EditField6 = nullptr;
    QCheckBox* CheckBoxAsFill = nullptr;
    QLabel* StaticText18 = nullptr;
    QPlainTextEdit* EditField7 = nullptr;
    // "Puzzle"
    QComboBox* PopupMenu1 = nullptr;
    QLineEdit* EditField3 = nullptr;
    QLineEdit* EditField4 = nullptr;
    QLineEdit* EditField5 = nullptr;
    QLineEdit* EditField1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* StaticText8 = nullptr;
    UpDownArrows* LittleArrows1 = nullptr;
    UpDownArrows* LittleArrows2 = nullptr;
    UpDownArrows* LittleArrows3 = nullptr;
    UpDownArrows* LittleArrows4 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    ControlGroup<QCheckBox, kLengthFlagCount> CBLength1;
    ControlGroup<BevelButton, kDirectionCount> dirCheck;
    QToolButton* flipDirs = nullptr;
    QCheckBox* CBDuplicates = nullptr;
    QCheckBox* CBShowSolution = nullptr;
    // "Print"
    QGroupBox* GroupBox4 = nullptr;
    QComboBox* PMHeaderFontName = nullptr;
    QLineEdit* EFHFontSize = nullptr;
    UpDownArrows* LAHFontSize = nullptr;
    QLabel* StaticText9 = nullptr;
    QCheckBox* CBHeaderPrint = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QComboBox* PMListFont = nullptr;
    QLineEdit* EFListFontSize = nullptr;
    UpDownArrows* LAListFontSize = nullptr;
    QLabel* StaticText10 = nullptr;
    QCheckBox* CBListPrint = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QComboBox* PMInstructionsFont = nullptr;
    QLineEdit* EFInstructionsFontSize = nullptr;
    UpDownArrows* LAInstructionsFontSize = nullptr;
    QLabel* StaticText12 = nullptr;
    QCheckBox* CBInstructionsPrint = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    QLineEdit* EFESB = nullptr;
    UpDownArrows* LAesbList = nullptr;
    QLabel* StaticText11 = nullptr;
    // "File"
    QLineEdit* EFTextFileMacType = nullptr;
    QLabel* StaticText13 = nullptr;
    QLineEdit* EFTextFileMacCreator = nullptr;
    QLabel* StaticText14 = nullptr;
    QLineEdit* EFStyledMacType = nullptr;
    QLabel* StaticText15 = nullptr;
    QLineEdit* EFStyledMacCreator = nullptr;
    QLabel* StaticText16 = nullptr;

private:
    enum Page { Chars = 1, Puzzle = 2, Print = 3, File = 4 };

    void createPuzzleControls(QDialog& dialog);
    void createPrintControls(QDialog& dialog);
    void createFileControls(QDialog& dialog);
    void createCharsControls(QDialog& dialog);
    void createDirectionControls(QDialog& dialog);
    // Tab walks each page in reading order; the keys of the number fields step them.
    void setUpKeyboard();
    // The controls a page shows while it is in front.
    void onPage(Page page, std::initializer_list<QWidget*> controls);

    std::vector<std::pair<int, QWidget*>> pageControls_;
};
