#pragma once

#include "puzzle/PuzzleTypes.h"
#include "shell/ControlGroup.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTextEdit;
class QWidget;

class Anchors;
class BevelButton;
class CBLength1Element;
class Canvas;
class LineControl;
class ListBox;
class ProgressWheel;
class UpDownArrows;
class WindowSplitter;
class WindowTimer;
class dirCheckElement;

// The document window's controls: setUp creates, names, sets and lays them out in three
// batches and sets up the keyboard; it connects nothing, so the window connects its handlers
// afterwards and initial settings run none. The controls belong to the window's contents
// widget and the timers to the window; the form only names them.
class Window1Form {
public:
    // The contents' size the controls are laid out for.
    static constexpr QSize kDesignSize{600, 400};

    // Installs the contents as the window's central widget and sizes the window to them.
    void setUp(QMainWindow& window, Anchors& anchors);

    // The container of the window's controls: window coordinates are its coordinates.
    QWidget* content = nullptr;

    LineControl* Line2 = nullptr;
    LineControl* Line1 = nullptr;
    QTabWidget* TabPanel1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    UpDownArrows* LittleArrows2 = nullptr;
    UpDownArrows* LittleArrows3 = nullptr;
    QCheckBox* CBFillUsed = nullptr;
    QCheckBox* CBDuplicates = nullptr;
    QCheckBox* CBShowSolution = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    ControlGroup<CBLength1Element, kLengthFlagCount> CBLength1;
    QLineEdit* EditHeader = nullptr;
    QLabel* StaticText7 = nullptr;
    QCheckBox* CBPrintHeader = nullptr;
    Canvas* ColourPick = nullptr;
    QCheckBox* CBPrintWords = nullptr;
    QCheckBox* UseCluesCheckBox = nullptr;
    QCheckBox* UsePhraseCheckBox = nullptr;
    QCheckBox* ListBelowCheckBox = nullptr;
    QCheckBox* theUseLockedCheckbox = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* useInstructionsCheckBox = nullptr;
    BevelButton* flipDirs = nullptr;
    QLineEdit* EditField4 = nullptr;
    QLineEdit* EditField3 = nullptr;
    ControlGroup<dirCheckElement, kDirectionCount> dirCheck;
    Canvas* WordCanvas = nullptr;
    QLineEdit* EditField1 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* StartStop = nullptr;
    QScrollBar* hScrollBar = nullptr;
    QScrollBar* vScrollBar = nullptr;
    QLineEdit* EditField5 = nullptr;
    QPushButton* NudgeButton = nullptr;
    UpDownArrows* LittleArrows1 = nullptr;
    QLineEdit* EFSpacing = nullptr;
    UpDownArrows* LASpacing = nullptr;
    ProgressWheel* ChasingArrows1 = nullptr;
    WindowSplitter* WindowSplitter1 = nullptr;
    ListBox* ListBox1 = nullptr;
    QTextEdit* InvisibleEditField = nullptr;
    WindowTimer* Timer1 = nullptr;

private:
    void Layout(QMainWindow& window);
    void CreateControls0(Anchors& anchors);
    void CreateControls1(Anchors& anchors);
    void CreateControls2(QMainWindow& window, Anchors& anchors);
    // Tab walks the controls in reading order; the keys of the number fields step them;
    // Ctrl+Tab and its kin turn the settings pages from any control of the window.
    void setUpKeyboard(QMainWindow& window);
    // One of the sixteen length boxes: created, set and placed.
    void makeLengthBox(int index, QWidget* parent, QPoint topLeft);
    // Places a control given in window coordinates inside its container.
    void place(QWidget* control, const QRect& windowRect);
    QPoint layoutOrigin(const QWidget* container) const;
    QWidget* page(int number) const; // 1 "Basic" .. 4 "Extra"
};
