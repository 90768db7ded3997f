/*
 * Runs the preferences dialog. It shows the stored settings in its controls, lets the arrows step
 * the numbers, and on OK or Apply writes what the controls hold back to the store and to the
 * preferences file. The constructor builds the controls, connects the handlers and loads the
 * values, so the fields are filled before the dialog first shows; that first show then gives the
 * focus to the dialog itself. value() gathers the controls into a PreferenceValues, the one form
 * that stepping, storing and applying all start from. Apply also emits those values when the top
 * puzzle window is visible.
 */
#include "Prefs.h"

#include "framework/Messages.h"
#include "framework/Text.h"
#include "prefs/PrefContainer.h"
#include "shell/BevelButton.h"
#include "shell/ControlLook.h"
#include "shell/FontFamilies.h"
#include "shell/UpDownArrows.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <tuple>

namespace {

// Fixed through setFixedSize in the constructor, so every page has to fit this width and height.
constexpr QSize kDialogSize(340, 410);

// A font menu's list as wide as its longest name, also where the style keeps a pop-up's list
// to the pop-up's own width, which is narrower than many family names.
void fitListToNames(QComboBox* menu) {
    // The names are measured in the list view's own font, the one the open list draws them in.
    QAbstractItemView* list = menu->view();
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < menu->count(); ++i) {
        widest = std::max(widest, metrics.horizontalAdvance(menu->itemText(i)));
    }
    const QStyle* style = list->style();
    // Example: a focus-frame margin of 2 gives 2 * (2 + 1) = 6 pixels for the space on both sides
    // of the text.
    const int textMargins =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // Only a minimum, so a list that is already wider keeps its width.
    list->setMinimumWidth(widest + textMargins + scrollBar + 2 * list->frameWidth());
}

// A letter set as its area holds it: line ends only lay the set out. The raw text, so a
// no-break space stays one.
QString letterSet(const QPlainTextEdit* area) {
    return framework::withoutLineEnds(area->document()->toRawText());
}

} // namespace

// ---- Prefs

Prefs::Prefs(PrefContainer& prefs, QStringList installedFonts, QWidget* parent)
    : QDialog(parent), prefs_(prefs), installedFonts_(fontMenuFamilies(installedFonts)) {
    setObjectName(QStringLiteral("Prefs"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // Application modal: no other window of the program takes input while the dialog is open.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kDialogSize);
    ui_.setUp(*this);
    // The order counts: the controls must exist before they are connected, and Event_Open fills
    // them through showValues only once setUp has built them.
    connectHandlers();
    Event_Open();
}

void Prefs::connectHandlers() {
    // Each arrow control is paired with its up and down handlers; the loop below connects both
    // signals for every entry.
    const std::array<std::tuple<UpDownArrows*, void (Prefs::*)(), void (Prefs::*)()>, 8> arrows{{
        {ui_.LittleArrows2, &Prefs::LittleArrows2_Up, &Prefs::LittleArrows2_Down},
        {ui_.LittleArrows3, &Prefs::LittleArrows3_Up, &Prefs::LittleArrows3_Down},
        {ui_.LittleArrows1, &Prefs::LittleArrows1_Up, &Prefs::LittleArrows1_Down},
        {ui_.LittleArrows4, &Prefs::LittleArrows4_Up, &Prefs::LittleArrows4_Down},
        {ui_.LAHFontSize, &Prefs::LAHFontSize_Up, &Prefs::LAHFontSize_Down},
        {ui_.LAListFontSize, &Prefs::LAListFontSize_Up, &Prefs::LAListFontSize_Down},
        {ui_.LAesbList, &Prefs::LAesbList_Up, &Prefs::LAesbList_Down},
        {ui_.LAInstructionsFontSize, &Prefs::LAInstructionsFontSize_Up,
         &Prefs::LAInstructionsFontSize_Down},
    }};
    for (const auto& [control, up, down] : arrows) {
        connect(control, &UpDownArrows::up, this, up);
        connect(control, &UpDownArrows::down, this, down);
    }
    connect(ui_.flipDirs, &QToolButton::clicked, this, [this] { flipDirs_Action(); });
    connect(ui_.OKbutton, &QPushButton::clicked, this, [this] { OKbutton_Action(); });
    connect(ui_.ApplyPB, &QPushButton::clicked, this, [this] { ApplyPB_Action(); });
    connect(ui_.CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
    connect(ui_.TabPanel1, &QTabWidget::currentChanged, this,
            [this](int index) { ui_.showPage(index); });

    // The controls lie on the dialog, outside the tab panel that hears these keys from its
    // own pages.
    turnPagesByKeys(this, ui_.TabPanel1, [this] { leavePage(); });
}

bool Prefs::focusNextPrevChild(bool next) {
    const bool moved = QDialog::focusNextPrevChild(next);
    // Runs after the base class has moved the focus, with the same direction; the result returned
    // is still the base class's.
    keepTabOnCheckedButton(this, next);
    return moved;
}

void Prefs::leavePage() {
    // The focus on a control of the page that goes would pass to whatever comes next in the
    // Tab order: it waits on the tab bar instead, from where Tab enters the new page.
    if (ui_.isOnAPage(focusWidget())) {
        ui_.TabPanel1->tabBar()->setFocus(Qt::ShortcutFocusReason);
    }
}

// The field names do not follow the numbers, so showValues and stepNumber both go through this
// switch to find the edit field for a number.
QLineEdit* Prefs::fieldOf(SteppedNumber number) const {
    switch (number) {
    case SteppedNumber::Height:
        return ui_.EditField3;
    case SteppedNumber::Width:
        return ui_.EditField4;
    case SteppedNumber::FontSize:
        return ui_.EditField5;
    case SteppedNumber::FontSpacing:
        return ui_.EditField1;
    case SteppedNumber::TitleFontSize:
        return ui_.EFHFontSize;
    case SteppedNumber::WordFontSize:
        return ui_.EFListFontSize;
    case SteppedNumber::ESBWords:
        return ui_.EFESB;
    case SteppedNumber::InstructionFontSize:
        return ui_.EFInstructionsFontSize;
    }
    // Reached only for a value outside the enum's eight; it falls back to the height field.
    return ui_.EditField3;
}

void Prefs::stepNumber(SteppedNumber number, int direction) {
    // Starts from the numbers parsed from the fields now, not from the loaded values, so a number
    // the user typed is stepped from. Example: the width field reads 12; up writes 13 into it.
    PreferenceValues values = value();
    if (!stepValue(values, number, direction)) {
        // A refused step changes no field, so a number typed out of range stays as it was typed.
        return;
    }
    fieldOf(number)->setText(QString::number(steppedValue(values, number)));
    // A letter-size step carries the spacing along.
    if (number == SteppedNumber::FontSize) {
        ui_.EditField1->setText(QString::number(values.FontSpacing));
    }
}

// ---- The arrows

void Prefs::LittleArrows2_Up() {
    // LittleArrows2 steps the width, LittleArrows1 the height, LittleArrows3 the letter size and
    // LittleArrows4 the spacing; the LA-named arrows step the print numbers.
    stepNumber(SteppedNumber::Width, 1);
}

void Prefs::LittleArrows2_Down() {
    stepNumber(SteppedNumber::Width, -1);
}

void Prefs::LittleArrows3_Up() {
    stepNumber(SteppedNumber::FontSize, 1);
}

void Prefs::LittleArrows3_Down() {
    stepNumber(SteppedNumber::FontSize, -1);
}

void Prefs::LittleArrows1_Up() {
    stepNumber(SteppedNumber::Height, 1);
}

void Prefs::LittleArrows1_Down() {
    stepNumber(SteppedNumber::Height, -1);
}

void Prefs::LittleArrows4_Up() {
    stepNumber(SteppedNumber::FontSpacing, 1);
}

void Prefs::LittleArrows4_Down() {
    stepNumber(SteppedNumber::FontSpacing, -1);
}

void Prefs::LAHFontSize_Up() {
    stepNumber(SteppedNumber::TitleFontSize, 1);
}

void Prefs::LAHFontSize_Down() {
    stepNumber(SteppedNumber::TitleFontSize, -1);
}

void Prefs::LAListFontSize_Up() {
    stepNumber(SteppedNumber::WordFontSize, 1);
}

void Prefs::LAListFontSize_Down() {
    stepNumber(SteppedNumber::WordFontSize, -1);
}

void Prefs::LAesbList_Up() {
    stepNumber(SteppedNumber::ESBWords, 1);
}

void Prefs::LAesbList_Down() {
    stepNumber(SteppedNumber::ESBWords, -1);
}

void Prefs::LAInstructionsFontSize_Up() {
    stepNumber(SteppedNumber::InstructionFontSize, 1);
}

void Prefs::LAInstructionsFontSize_Down() {
    stepNumber(SteppedNumber::InstructionFontSize, -1);
}

void Prefs::flipDirs_Action() {
    // Every direction toggle is inverted. Example: four of the eight on becomes the other four on.
    for (BevelButton* toggle : ui_.dirCheck) {
        toggle->setChecked(!toggle->isChecked());
    }
    ui_.TabPanel1->update();
}

// ---- Opening

void Prefs::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // opened_ limits TabPanel1_Open to the first show, so a later show leaves the focus where it
    // is.
    if (!opened_) {
        opened_ = true;
        TabPanel1_Open();
    }
}

void Prefs::TabPanel1_Open() {
    // The dialog itself holds the focus, so no control has it and Return and Escape still
    // reach the dialog's buttons.
    setFocus(Qt::OtherFocusReason);
}

void Prefs::Event_Open() {
    // The values come straight from the store, not from any document.
    showValues(PreferenceValues::load(prefs_));
}

void Prefs::showValues(const PreferenceValues& v) {
    ui_.EFTextFileMacCreator->setText(v.plainMacCreator);
    ui_.EFTextFileMacType->setText(v.plainMacType);
    ui_.EFStyledMacType->setText(v.styledMacType);
    ui_.EFStyledMacCreator->setText(v.styledMacCreator);
    // One loop fills all eight number fields through fieldOf.
    for (SteppedNumber number :
         {SteppedNumber::ESBWords, SteppedNumber::Height, SteppedNumber::Width,
          SteppedNumber::FontSize, SteppedNumber::FontSpacing, SteppedNumber::TitleFontSize,
          SteppedNumber::WordFontSize, SteppedNumber::InstructionFontSize}) {
        fieldOf(number)->setText(QString::number(steppedValue(v, number)));
    }
    // Exclusivity off while they are set: the values may hold none on.
    const std::array<std::pair<QRadioButton*, bool>, 3> cases{
        {{ui_.RadioButton1, v.UCase}, {ui_.RadioButton2, v.LCase}, {ui_.RadioButton3, v.MCase}}};
    for (const auto& [button, on] : cases) {
        button->setAutoExclusive(false);
        button->setChecked(on);
    }
    for (const auto& [button, on] : cases) {
        // Exclusivity comes back only after all three buttons are set, so none of the sets above
        // could uncheck another, and the user's clicks are exclusive again.
        button->setAutoExclusive(true);
    }
    ui_.CBDuplicates->setChecked(v.Duplicates);
    ui_.CBShowSolution->setChecked(v.ShowSolution);
    ui_.CBHeaderPrint->setChecked(v.PrintTitle);
    ui_.CBListPrint->setChecked(v.PrintWords);
    ui_.CBInstructionsPrint->setChecked(v.PrintInstructions);
    for (int i = 0; i < kDirectionCount; ++i) {
        // at() checks each index against the array's size before it is read.
        ui_.dirCheck(i)->setChecked(v.Directions.at(static_cast<std::size_t>(i)));
    }
    for (int i = 0; i < kLengthFlagCount; ++i) {
        ui_.CBLength1(i)->setChecked(v.Lengths.at(static_cast<std::size_t>(i)));
    }
    ui_.EditField6->setPlainText(v.WordLetters);
    ui_.EditField7->setPlainText(v.FillLetters);
    ui_.CheckBox1->setChecked(v.OnlyWordLetters);
    // The box shows OnlyFillLetters; the separate UseAsFill key is not shown anywhere in the
    // dialog.
    ui_.CheckBoxAsFill->setChecked(v.OnlyFillLetters);
    showFont(ui_.PopupMenu1, v.FontName);
    showFont(ui_.PMListFont, v.WordFontName);
    showFont(ui_.PMHeaderFontName, v.TitleFontName);
    showFont(ui_.PMInstructionsFont, v.InstructionFontName);
}

void Prefs::showFont(QComboBox* menu, const QString& name) {
    // The menu is cleared first, so each call rebuilds the items instead of adding to the old
    // ones.
    menu->clear();
    menu->addItems(installedFonts_);
    // A name stored with a foundry tag still names its family.
    int row = fontRow(installedFonts_, fontFamilyName(name));
    // A stored name that is not installed is appended as its own last row and so is kept. Example:
    // 40 installed fonts give row 40. An empty name leaves row -1, so the menu has no current
    // item.
    if (row < 0 && !name.isEmpty()) {
        menu->addItem(name);
        row = menu->count() - 1;
    }
    menu->setCurrentIndex(row);
    // Measured after the menu holds its final items, an appended stored name included.
    fitListToNames(menu);
}

PreferenceValues Prefs::value() const {
    // Every control is read into a fresh value; the numbers go through framework::ValInt with no
    // range check here.
    PreferenceValues v;
    v.plainMacType = ui_.EFTextFileMacType->text();
    v.plainMacCreator = ui_.EFTextFileMacCreator->text();
    v.styledMacType = ui_.EFStyledMacType->text();
    v.styledMacCreator = ui_.EFStyledMacCreator->text();
    v.FontName = ui_.PopupMenu1->currentText();
    v.Height = framework::ValInt(ui_.EditField3->text());
    v.Width = framework::ValInt(ui_.EditField4->text());
    v.FontSize = framework::ValInt(ui_.EditField5->text());
    v.FontSpacing = framework::ValInt(ui_.EditField1->text());
    v.UCase = ui_.RadioButton1->isChecked();
    v.LCase = ui_.RadioButton2->isChecked();
    v.MCase = ui_.RadioButton3->isChecked();
    for (int i = 0; i < kDirectionCount; ++i) {
        v.Directions.at(static_cast<std::size_t>(i)) = ui_.dirCheck(i)->isChecked();
    }
    for (int i = 0; i < kLengthFlagCount; ++i) {
        v.Lengths.at(static_cast<std::size_t>(i)) = ui_.CBLength1(i)->isChecked();
    }
    v.Duplicates = ui_.CBDuplicates->isChecked();
    v.ShowSolution = ui_.CBShowSolution->isChecked();
    v.TitleFontName = ui_.PMHeaderFontName->currentText();
    v.TitleFontSize = framework::ValInt(ui_.EFHFontSize->text());
    v.PrintTitle = ui_.CBHeaderPrint->isChecked();
    v.WordFontName = ui_.PMListFont->currentText();
    v.WordFontSize = framework::ValInt(ui_.EFListFontSize->text());
    v.PrintWords = ui_.CBListPrint->isChecked();
    v.InstructionFontName = ui_.PMInstructionsFont->currentText();
    v.InstructionFontSize = framework::ValInt(ui_.EFInstructionsFontSize->text());
    v.PrintInstructions = ui_.CBInstructionsPrint->isChecked();
    v.ESBWords = framework::ValInt(ui_.EFESB->text());
    v.WordLetters = letterSet(ui_.EditField6);
    v.OnlyWordLetters = ui_.CheckBox1->isChecked();
    v.FillLetters = letterSet(ui_.EditField7);
    // "Use for fill" is kept in both of its keys.
    v.OnlyFillLetters = v.UseAsFill = ui_.CheckBoxAsFill->isChecked();
    return v;
}

// ---- Storing and the buttons

void Prefs::setPrefs() {
    // Stores value(), what the controls hold now, so each edit made since opening reaches the
    // store.
    value().store(prefs_);
    // Written now, so a later failure loses nothing the user confirmed.
    if (const PrefContainer::WriteResult written = prefs_.WriteFile();
        written.outcome != PrefContainer::WriteOutcome::Written) {
        // A failed write only raises an alert; the store in memory already holds the values, and
        // the dialog still closes.
        framework::alert(PrefContainer::kNotSaved, written.why);
    }
}

void Prefs::OKbutton_Action() {
    // Stored before accept, so the store holds the values by the time the dialog closes.
    setPrefs();
    accept();
}

void Prefs::CancelButton_Action() {
    // Nothing is stored; the store keeps what it held when the dialog opened.
    reject();
}

void Prefs::ApplyPB_Action() {
    setPrefs();
    // The values go out only to a visible top puzzle window; with none, or a hidden one, Apply
    // behaves like OK.
    if (topPuzzleWindow_ && topPuzzleWindow_->isVisible()) {
        // value() is read again from the controls, which storing leaves untouched.
        emit applied(value());
    }
    // Apply also closes the dialog, as OK does.
    accept();
}
