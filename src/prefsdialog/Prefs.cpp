#include "Prefs.h"

#include "framework/Messages.h"
#include "framework/Text.h"
#include "prefs/PrefContainer.h"
#include "shell/BundlePictures.h"
#include "shell/ControlLook.h"
#include "shell/FontFamilies.h"
#include "shell/UpDownArrows.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

namespace {

enum Page { Chars = 1, Puzzle = 2, Print = 3, File = 4 };

constexpr QSize kDialogSize(340, 410);
constexpr int kDefaultTextSize = 0;
constexpr int kMacCodeLength = 4;
constexpr int kToggleSize = 28;
constexpr QSize kArrowIconSize(24, 24);

// The length boxes in four rows of four, in index order.
constexpr std::array<int, 4> kLengthLefts{31, 65, 99, 133};
constexpr std::array<int, 4> kLengthTops{200, 222, 245, 268};
constexpr QSize kLengthBoxSize(32, 18);

// The direction grid, with flipDirs in its centre: toggles in the order they are made.
struct TogglePlace {
    int direction;
    int left;
    int top;
};
constexpr std::array<TogglePlace, kDirectionCount> kToggles{{
    {2, 262, 232},
    {1, 262, 200},
    {0, 226, 200},
    {7, 190, 200},
    {6, 190, 232},
    {5, 190, 265},
    {4, 226, 265},
    {3, 262, 265},
}};
constexpr QRect kFlipDirs(226, 232, kToggleSize, kToggleSize);

QString lengthCaption(int index) {
    return index == kLengthFlagCount - 1 ? QStringLiteral("+") : QString::number(index + 2);
}

QLabel* makeLabel(QWidget* dialog, const char* name, const QString& text, const QRect& place,
                  int textSize, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = makeControl<QLabel>(dialog, name, place, textSize);
    label->setText(text);
    label->setAlignment(alignment);
    return label;
}

template <class Box>
Box* makeCheck(QWidget* parent, const char* name, const QString& caption, const QRect& place,
               int textSize, bool checked) {
    auto* box = makeControl<Box>(parent, name, place, textSize);
    box->setText(caption);
    box->setChecked(checked);
    return box;
}

// Read-only: the arrows beside it change it.
QLineEdit* makeNumberField(QWidget* dialog, const char* name, const QString& text,
                           const QRect& place) {
    auto* field = makeControl<QLineEdit>(dialog, name, place, 12);
    field->setText(text);
    field->setReadOnly(true);
    return field;
}

QLineEdit* makeCodeField(QWidget* dialog, const char* name, const QRect& place) {
    auto* field = makeControl<QLineEdit>(dialog, name, place, 12);
    field->setMaxLength(kMacCodeLength);
    return field;
}

QGroupBox* makeGroup(QWidget* dialog, const char* name, const QString& title, const QRect& place) {
    auto* group = makeControl<QGroupBox>(dialog, name, place, 10);
    group->setTitle(title);
    return group;
}

// Qt sets a group's title above its frame line, in more height than the layout gives it, so
// the line would cross the group's first row of controls. The frame's top moves up and its
// bottom stays: the controls keep their places and clear the line.
void clearFrameLine(QGroupBox* group, int firstRowTop) {
    constexpr int kLineRoom = 3; // the frame's line lies just below where the contents begin
    const QRect place = group->geometry();
    const int lacking = group->contentsMargins().top() + kLineRoom - (firstRowTop - place.top());
    if (lacking > 0) {
        group->setGeometry(place.adjusted(0, -lacking, 0, 0));
    }
}

// A font menu's list as wide as its longest name, also where the style keeps a pop-up's list
// to the pop-up's own width, which is narrower than many family names.
void fitListToNames(QComboBox* menu) {
    QAbstractItemView* list = menu->view();
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < menu->count(); ++i) {
        widest = std::max(widest, metrics.horizontalAdvance(menu->itemText(i)));
    }
    const QStyle* style = list->style();
    const int textMargins =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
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
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kDialogSize);
    createControls();
    Event_Open();
}

QCheckBox* Prefs::CBLength1(int i) const {
    return i >= 0 && i < kLengthFlagCount ? CBLength1_.at(static_cast<std::size_t>(i)) : nullptr;
}

QToolButton* Prefs::dirCheck(int i) const {
    return i >= 0 && i < kDirectionCount ? dirCheck_.at(static_cast<std::size_t>(i)) : nullptr;
}

void Prefs::onPage(int page, QWidget* control) {
    pageControls_.emplace_back(page, control);
}

// The controls lie on the dialog in its own coordinates, each shown while its page is in
// front.
void Prefs::showPage(int index) {
    for (const auto& [page, control] : pageControls_) {
        control->setVisible(page == index + 1);
    }
}

void Prefs::createControls() {
    TabPanel1_ = makeControl<QTabWidget>(this, "TabPanel1", {13, 16, 314, 354}, 12);
    for (const char* name : {"Chars", "Puzzle", "Print", "File"}) {
        auto* tab = new QWidget;
        tab->setObjectName(QString::fromLatin1(name));
        TabPanel1_->addTab(tab, QString::fromLatin1(name));
    }
    TabPanel1_->setCurrentIndex(0);

    createPuzzleControls();
    createPrintControls();
    createFileControls();
    createCharsControls();
    createDirectionControls();

    OKbutton_ = makeButton(this, "OKbutton", QStringLiteral("OK"), {13, 382, 60, 20}, 12, true);
    CancelButton_ =
        makeButton(this, "CancelButton", QStringLiteral("Cancel"), {176, 382, 60, 20}, 12);
    ApplyPB_ = makeButton(this, "ApplyPB", QStringLiteral("Apply"), {91, 382, 69, 20}, 12);
    setUpKeyboard();

    connect(OKbutton_, &QPushButton::clicked, this, [this] { OKbutton_Action(); });
    connect(ApplyPB_, &QPushButton::clicked, this, [this] { ApplyPB_Action(); });
    connect(CancelButton_, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
    connect(TabPanel1_, &QTabWidget::currentChanged, this, [this](int index) { showPage(index); });
    showPage(TabPanel1_->currentIndex());
}

void Prefs::createPuzzleControls() {
    GroupBox1_ = makeGroup(this, "GroupBox1", QStringLiteral("Case:"), {27, 84, 80, 80});
    clearFrameLine(GroupBox1_, 99);
    onPage(Puzzle, GroupBox1_);
    // Children of the group, which makes them one exclusive set.
    const QPoint inGroup = -GroupBox1_->pos();
    RadioButton1_ = makeCheck<QRadioButton>(GroupBox1_, "RadioButton1", QStringLiteral("UPPER"),
                                            QRect(32, 99, 64, 19).translated(inGroup), 12, false);
    RadioButton2_ = makeCheck<QRadioButton>(GroupBox1_, "RadioButton2", QStringLiteral("lower"),
                                            QRect(31, 119, 64, 20).translated(inGroup), 12, true);
    RadioButton3_ = makeCheck<QRadioButton>(GroupBox1_, "RadioButton3", QStringLiteral("MiXeD"),
                                            QRect(31, 139, 65, 20).translated(inGroup), 12, false);
    PopupMenu1_ = makeControl<QComboBox>(this, "PopupMenu1", {23, 53, 126, 20}, 12);
    onPage(Puzzle, PopupMenu1_);

    CheckBoxAsFill_ = makeCheck<QCheckBox>(this, "CheckBoxAsFill", QStringLiteral("Use for fill"),
                                           {176, 209, 131, 20}, 12, false);
    onPage(Chars, CheckBoxAsFill_);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    EditField3_ = makeNumberField(this, "EditField3", QStringLiteral("2"), {209, 51, 31, 23});
    EditField4_ = makeNumberField(this, "EditField4", QStringLiteral("2"), {209, 83, 31, 23});
    StaticText2_ =
        makeLabel(this, "StaticText2", QStringLiteral("Height"), {156, 56, 49, 16}, 10, right);
    StaticText3_ =
        makeLabel(this, "StaticText3", QStringLiteral("Width"), {159, 88, 45, 16}, 10, right);
    LittleArrows2_ = makeArrows("LittleArrows2", {242, 83, 13, 23}, &Prefs::LittleArrows2_Up,
                                &Prefs::LittleArrows2_Down);
    LittleArrows3_ = makeArrows("LittleArrows3", {242, 114, 13, 23}, &Prefs::LittleArrows3_Up,
                                &Prefs::LittleArrows3_Down);
    EditField5_ = makeNumberField(this, "EditField5", QStringLiteral("18"), {209, 114, 31, 23});
    LittleArrows1_ = makeArrows("LittleArrows1", {242, 51, 13, 23}, &Prefs::LittleArrows1_Up,
                                &Prefs::LittleArrows1_Down);
    StaticText1_ =
        makeLabel(this, "StaticText1", QStringLiteral("Font Size"), {145, 117, 60, 16}, 10, right);
    for (QWidget* control : std::initializer_list<QWidget*>{
             EditField3_, EditField4_, StaticText2_, StaticText3_, LittleArrows2_, LittleArrows3_,
             EditField5_, LittleArrows1_, StaticText1_}) {
        onPage(Puzzle, control);
    }

    GroupBox3_ = makeGroup(this, "GroupBox3", QStringLiteral("Lengths:"), {29, 185, 139, 104});
    clearFrameLine(GroupBox3_, kLengthTops.front());
    onPage(Puzzle, GroupBox3_);
    for (int i = 0; i < kLengthFlagCount; ++i) {
        const auto column = static_cast<std::size_t>(i % 4);
        const auto row = static_cast<std::size_t>(i / 4);
        auto* box = makeCheck<QCheckBox>(
            this, "CBLength1", lengthCaption(i),
            {QPoint(kLengthLefts.at(column), kLengthTops.at(row)), kLengthBoxSize}, 8, true);
        CBLength1_.at(static_cast<std::size_t>(i)) = box;
        onPage(Puzzle, box);
    }
    CBDuplicates_ =
        makeCheck<QCheckBox>(this, "CBDuplicates", QStringLiteral("Check for duplicates"),
                             {165, 316, 151, 20}, 12, true);
    CBShowSolution_ = makeCheck<QCheckBox>(this, "CBShowSolution", QStringLiteral("Show solution"),
                                           {165, 334, 142, 20}, 12, true);
    LittleArrows4_ = makeArrows("LittleArrows4", {242, 146, 13, 23}, &Prefs::LittleArrows4_Up,
                                &Prefs::LittleArrows4_Down);
    EditField1_ = makeNumberField(this, "EditField1", QStringLiteral("18"), {209, 146, 31, 23});
    StaticText8_ = makeLabel(this, "StaticText8", QStringLiteral("Font Spacing"),
                             {133, 149, 72, 16}, 10, right);
    for (QWidget* control : std::initializer_list<QWidget*>{
             CBDuplicates_, CBShowSolution_, LittleArrows4_, EditField1_, StaticText8_}) {
        onPage(Puzzle, control);
    }
}

void Prefs::createPrintControls() {
    const QString size = QStringLiteral("Size");
    const QString print = QStringLiteral("Print");
    GroupBox4_ = makeGroup(this, "GroupBox4", QStringLiteral("Header"), {26, 51, 289, 82});
    PMHeaderFontName_ = makeControl<QComboBox>(this, "PMHeaderFontName", {40, 74, 117, 20}, 12);
    EFHFontSize_ = makeNumberField(this, "EFHFontSize", QString(), {167, 75, 80, 22});
    LAHFontSize_ = makeArrows("LAHFontSize", {250, 74, 13, 23}, &Prefs::LAHFontSize_Up,
                              &Prefs::LAHFontSize_Down);
    StaticText9_ = makeLabel(this, "StaticText9", size, {267, 78, 60, 16}, 12);
    GroupBox5_ = makeGroup(this, "GroupBox5", QStringLiteral("Word List"), {26, 136, 288, 82});
    PMListFont_ = makeControl<QComboBox>(this, "PMListFont", {40, 159, 117, 20}, 12);
    EFListFontSize_ = makeNumberField(this, "EFListFontSize", QString(), {167, 160, 80, 22});
    LAListFontSize_ = makeArrows("LAListFontSize", {250, 159, 13, 23}, &Prefs::LAListFontSize_Up,
                                 &Prefs::LAListFontSize_Down);
    StaticText10_ = makeLabel(this, "StaticText10", size, {267, 161, 60, 16}, 12);
    CBHeaderPrint_ =
        makeCheck<QCheckBox>(this, "CBHeaderPrint", print, {165, 105, 80, 20}, 12, false);
    CBListPrint_ = makeCheck<QCheckBox>(this, "CBListPrint", print, {164, 191, 80, 20}, 12, false);
    GroupBox6_ =
        makeGroup(this, "GroupBox6", QStringLiteral("Extra Space Below List"), {25, 312, 288, 54});
    EFESB_ = makeNumberField(this, "EFESB", QStringLiteral("0"), {166, 333, 80, 22});
    LAesbList_ =
        makeArrows("LAesbList", {249, 332, 13, 23}, &Prefs::LAesbList_Up, &Prefs::LAesbList_Down);
    StaticText11_ =
        makeLabel(this, "StaticText11", QStringLiteral("Lines"), {266, 336, 43, 16}, 12);
    GroupBox7_ = makeGroup(this, "GroupBox7", QStringLiteral("Instructions"), {26, 222, 288, 82});
    PMInstructionsFont_ =
        makeControl<QComboBox>(this, "PMInstructionsFont", {40, 245, 117, 20}, 12);
    EFInstructionsFontSize_ =
        makeNumberField(this, "EFInstructionsFontSize", QString(), {167, 246, 80, 22});
    LAInstructionsFontSize_ =
        makeArrows("LAInstructionsFontSize", {250, 245, 13, 23}, &Prefs::LAInstructionsFontSize_Up,
                   &Prefs::LAInstructionsFontSize_Down);
    CBInstructionsPrint_ =
        makeCheck<QCheckBox>(this, "CBInstructionsPrint", print, {164, 277, 80, 20}, 12, false);
    StaticText12_ = makeLabel(this, "StaticText12", size, {267, 249, 60, 16}, 12);
    for (QWidget* control : std::initializer_list<QWidget*>{GroupBox4_,
                                                            PMHeaderFontName_,
                                                            EFHFontSize_,
                                                            LAHFontSize_,
                                                            StaticText9_,
                                                            GroupBox5_,
                                                            PMListFont_,
                                                            EFListFontSize_,
                                                            LAListFontSize_,
                                                            StaticText10_,
                                                            CBHeaderPrint_,
                                                            CBListPrint_,
                                                            GroupBox6_,
                                                            EFESB_,
                                                            LAesbList_,
                                                            StaticText11_,
                                                            GroupBox7_,
                                                            PMInstructionsFont_,
                                                            EFInstructionsFontSize_,
                                                            LAInstructionsFontSize_,
                                                            CBInstructionsPrint_,
                                                            StaticText12_}) {
        onPage(Print, control);
    }
}

void Prefs::createFileControls() {
    EFTextFileMacType_ = makeCodeField(this, "EFTextFileMacType", {20, 51, 80, 22});
    StaticText13_ = makeLabel(this, "StaticText13", QStringLiteral("Text File Mac Type"),
                              {112, 51, 207, 21}, 12);
    EFTextFileMacCreator_ = makeCodeField(this, "EFTextFileMacCreator", {20, 78, 80, 22});
    StaticText14_ = makeLabel(this, "StaticText14", QStringLiteral("Text File Mac Creator"),
                              {112, 78, 207, 21}, 12);
    EFStyledMacType_ = makeCodeField(this, "EFStyledMacType", {20, 106, 80, 22});
    StaticText15_ = makeLabel(this, "StaticText15", QStringLiteral("Styled Text Mac Type"),
                              {112, 106, 207, 21}, 12);
    EFStyledMacCreator_ = makeCodeField(this, "EFStyledMacCreator", {20, 134, 80, 22});
    StaticText16_ = makeLabel(this, "StaticText16", QStringLiteral("Styled Text Mac Creator"),
                              {112, 134, 207, 21}, 12);
    for (QWidget* control : std::initializer_list<QWidget*>{
             EFTextFileMacType_, StaticText13_, EFTextFileMacCreator_, StaticText14_,
             EFStyledMacType_, StaticText15_, EFStyledMacCreator_, StaticText16_}) {
        onPage(File, control);
    }
}

void Prefs::createCharsControls() {
    EditField6_ = makeTextArea(this, "EditField6", {26, 78, 288, 111}, kDefaultTextSize, false);
    StaticText17_ = makeLabel(this, "StaticText17", QStringLiteral("Word Letters"),
                              {26, 56, 100, 20}, kDefaultTextSize);
    EditField7_ = makeTextArea(this, "EditField7", {26, 229, 288, 111}, kDefaultTextSize, true);
    StaticText18_ = makeLabel(this, "StaticText18", QStringLiteral("Fill Letters"),
                              {25, 209, 100, 20}, kDefaultTextSize);
    CheckBox1_ = makeCheck<QCheckBox>(this, "CheckBox1", QStringLiteral("Restrict Words"),
                                      {176, 56, 137, 20}, kDefaultTextSize, false);
    for (QWidget* control : std::initializer_list<QWidget*>{EditField6_, StaticText17_, EditField7_,
                                                            StaticText18_, CheckBox1_}) {
        onPage(Chars, control);
    }
}

void Prefs::createDirectionControls() {
    for (const TogglePlace& place : kToggles) {
        auto* toggle = makeControl<QToolButton>(
            this, "dirCheck", {place.left, place.top, kToggleSize, kToggleSize}, kDefaultTextSize);
        toggle->setCheckable(true);
        toggle->setChecked(true);
        toggle->setIcon(QIcon(arrowPicture(place.direction)));
        toggle->setIconSize(kArrowIconSize);
        dirCheck_.at(static_cast<std::size_t>(place.direction)) = toggle;
        onPage(Puzzle, toggle);
    }
    flipDirs_ = makeControl<QToolButton>(this, "flipDirs", kFlipDirs, 12);
    pressOnReturnWhenFocused(flipDirs_);
    onPage(Puzzle, flipDirs_);
    connect(flipDirs_, &QToolButton::clicked, this, [this] { flipDirs_Action(); });
}

void Prefs::setUpKeyboard() {
    const std::array<std::pair<UpDownArrows*, QLineEdit*>, 8> steppers{{
        {LittleArrows1_, EditField3_},
        {LittleArrows2_, EditField4_},
        {LittleArrows3_, EditField5_},
        {LittleArrows4_, EditField1_},
        {LAHFontSize_, EFHFontSize_},
        {LAListFontSize_, EFListFontSize_},
        {LAesbList_, EFESB_},
        {LAInstructionsFontSize_, EFInstructionsFontSize_},
    }};
    for (const auto& [arrows, field] : steppers) {
        arrows->stepWithKeysOf(field);
    }

    // Tab walks the tab bar, then the page in front in reading order, then the buttons; the
    // controls of the other pages are hidden and skipped. A block (the number fields, the
    // case buttons, the lengths, the direction grid, a print group) is read whole. The case
    // buttons, exclusive, are one stop, on the checked one: the arrow keys choose among them.
    QList<QWidget*> order{TabPanel1_->tabBar(),
                          // "Chars"
                          CheckBox1_, EditField6_, CheckBoxAsFill_, EditField7_,
                          // "Puzzle"
                          PopupMenu1_, EditField3_, EditField4_, EditField5_, EditField1_,
                          RadioButton1_, RadioButton2_, RadioButton3_};
    for (QCheckBox* box : CBLength1_) {
        order << box;
    }
    for (int direction : {7, 0, 1, 6}) {
        order << dirCheck(direction);
    }
    order << flipDirs_;
    for (int direction : {2, 5, 4, 3}) {
        order << dirCheck(direction);
    }
    order << CBDuplicates_
          << CBShowSolution_
          // "Print"
          << PMHeaderFontName_ << EFHFontSize_ << CBHeaderPrint_ << PMListFont_ << EFListFontSize_
          << CBListPrint_ << PMInstructionsFont_ << EFInstructionsFontSize_ << CBInstructionsPrint_
          << EFESB_
          // "File"
          << EFTextFileMacType_ << EFTextFileMacCreator_ << EFStyledMacType_
          << EFStyledMacCreator_
          // the buttons, left to right
          << OKbutton_ << ApplyPB_ << CancelButton_;
    setTabChain(order);

    // The pages turn from any control, as the tab bar alone would turn them: the controls lie
    // on the dialog, outside the tab panel that hears these keys from its own pages.
    const auto turnPages = [this](int by, const QList<QKeySequence>& keys) {
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, this);
            connect(shortcut, &QShortcut::activated, this, [this, by] { turnPage(by); });
        }
    };
    turnPages(1, {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    turnPages(-1, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                   QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
}

bool Prefs::focusNextPrevChild(bool next) {
    const bool moved = QDialog::focusNextPrevChild(next);
    keepTabOnCheckedButton(this, next);
    return moved;
}

void Prefs::turnPage(int by) {
    // The focus on a control of the page that goes would pass to whatever comes next in the
    // Tab order: it waits on the tab bar instead, from where Tab enters the new page.
    const QWidget* focus = focusWidget();
    const bool onPage =
        std::any_of(pageControls_.begin(), pageControls_.end(),
                    [focus](const std::pair<int, QWidget*>& control) {
                        return focus != nullptr &&
                               (control.second == focus || control.second->isAncestorOf(focus));
                    });
    if (onPage) {
        TabPanel1_->tabBar()->setFocus(Qt::ShortcutFocusReason);
    }
    const int count = TabPanel1_->count();
    TabPanel1_->setCurrentIndex((TabPanel1_->currentIndex() + by + count) % count);
}

UpDownArrows* Prefs::makeArrows(const char* name, const QRect& place, void (Prefs::*up)(),
                                void (Prefs::*down)()) {
    auto* arrows = makeControl<UpDownArrows>(this, name, place, kDefaultTextSize);
    connect(arrows, &UpDownArrows::up, this, up);
    connect(arrows, &UpDownArrows::down, this, down);
    return arrows;
}

QLineEdit* Prefs::fieldOf(SteppedNumber number) const {
    switch (number) {
    case SteppedNumber::Height:
        return EditField3_;
    case SteppedNumber::Width:
        return EditField4_;
    case SteppedNumber::FontSize:
        return EditField5_;
    case SteppedNumber::FontSpacing:
        return EditField1_;
    case SteppedNumber::TitleFontSize:
        return EFHFontSize_;
    case SteppedNumber::WordFontSize:
        return EFListFontSize_;
    case SteppedNumber::ESBWords:
        return EFESB_;
    case SteppedNumber::InstructionFontSize:
        return EFInstructionsFontSize_;
    }
    return EditField3_;
}

void Prefs::stepNumber(SteppedNumber number, int direction) {
    PreferenceValues values = value();
    if (!stepValue(values, number, direction)) {
        return;
    }
    fieldOf(number)->setText(QString::number(steppedValue(values, number)));
    // A letter-size step carries the spacing along.
    if (number == SteppedNumber::FontSize) {
        EditField1_->setText(QString::number(values.FontSpacing));
    }
}

// ---- The arrows

void Prefs::LittleArrows2_Up() {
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
    for (QToolButton* toggle : dirCheck_) {
        toggle->setChecked(!toggle->isChecked());
    }
    TabPanel1_->update();
}

// ---- Opening

void Prefs::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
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
    showValues(PreferenceValues::load(prefs_));
}

void Prefs::showValues(const PreferenceValues& v) {
    EFTextFileMacCreator_->setText(v.plainMacCreator);
    EFTextFileMacType_->setText(v.plainMacType);
    EFStyledMacType_->setText(v.styledMacType);
    EFStyledMacCreator_->setText(v.styledMacCreator);
    for (SteppedNumber number :
         {SteppedNumber::ESBWords, SteppedNumber::Height, SteppedNumber::Width,
          SteppedNumber::FontSize, SteppedNumber::FontSpacing, SteppedNumber::TitleFontSize,
          SteppedNumber::WordFontSize, SteppedNumber::InstructionFontSize}) {
        fieldOf(number)->setText(QString::number(steppedValue(v, number)));
    }
    // Exclusivity off while they are set: the values may hold none on.
    const std::array<std::pair<QRadioButton*, bool>, 3> cases{
        {{RadioButton1_, v.UCase}, {RadioButton2_, v.LCase}, {RadioButton3_, v.MCase}}};
    for (const auto& [button, on] : cases) {
        button->setAutoExclusive(false);
        button->setChecked(on);
    }
    for (const auto& [button, on] : cases) {
        button->setAutoExclusive(true);
    }
    CBDuplicates_->setChecked(v.Duplicates);
    CBShowSolution_->setChecked(v.ShowSolution);
    CBHeaderPrint_->setChecked(v.PrintTitle);
    CBListPrint_->setChecked(v.PrintWords);
    CBInstructionsPrint_->setChecked(v.PrintInstructions);
    for (int i = 0; i < kDirectionCount; ++i) {
        dirCheck(i)->setChecked(v.Directions.at(static_cast<std::size_t>(i)));
    }
    for (int i = 0; i < kLengthFlagCount; ++i) {
        CBLength1(i)->setChecked(v.Lengths.at(static_cast<std::size_t>(i)));
    }
    EditField6_->setPlainText(v.WordLetters);
    EditField7_->setPlainText(v.FillLetters);
    CheckBox1_->setChecked(v.OnlyWordLetters);
    CheckBoxAsFill_->setChecked(v.OnlyFillLetters);
    showFont(PopupMenu1_, v.FontName);
    showFont(PMListFont_, v.WordFontName);
    showFont(PMHeaderFontName_, v.TitleFontName);
    showFont(PMInstructionsFont_, v.InstructionFontName);
}

void Prefs::showFont(QComboBox* menu, const QString& name) {
    menu->clear();
    menu->addItems(installedFonts_);
    // A name stored with a foundry tag still names its family.
    int row = fontRow(installedFonts_, fontFamilyName(name));
    if (row < 0 && !name.isEmpty()) {
        menu->addItem(name);
        row = menu->count() - 1;
    }
    menu->setCurrentIndex(row);
    fitListToNames(menu);
}

PreferenceValues Prefs::value() const {
    PreferenceValues v;
    v.plainMacType = EFTextFileMacType_->text();
    v.plainMacCreator = EFTextFileMacCreator_->text();
    v.styledMacType = EFStyledMacType_->text();
    v.styledMacCreator = EFStyledMacCreator_->text();
    v.FontName = PopupMenu1_->currentText();
    v.Height = framework::ValInt(EditField3_->text());
    v.Width = framework::ValInt(EditField4_->text());
    v.FontSize = framework::ValInt(EditField5_->text());
    v.FontSpacing = framework::ValInt(EditField1_->text());
    v.UCase = RadioButton1_->isChecked();
    v.LCase = RadioButton2_->isChecked();
    v.MCase = RadioButton3_->isChecked();
    for (int i = 0; i < kDirectionCount; ++i) {
        v.Directions.at(static_cast<std::size_t>(i)) = dirCheck(i)->isChecked();
    }
    for (int i = 0; i < kLengthFlagCount; ++i) {
        v.Lengths.at(static_cast<std::size_t>(i)) = CBLength1(i)->isChecked();
    }
    v.Duplicates = CBDuplicates_->isChecked();
    v.ShowSolution = CBShowSolution_->isChecked();
    v.TitleFontName = PMHeaderFontName_->currentText();
    v.TitleFontSize = framework::ValInt(EFHFontSize_->text());
    v.PrintTitle = CBHeaderPrint_->isChecked();
    v.WordFontName = PMListFont_->currentText();
    v.WordFontSize = framework::ValInt(EFListFontSize_->text());
    v.PrintWords = CBListPrint_->isChecked();
    v.InstructionFontName = PMInstructionsFont_->currentText();
    v.InstructionFontSize = framework::ValInt(EFInstructionsFontSize_->text());
    v.PrintInstructions = CBInstructionsPrint_->isChecked();
    v.ESBWords = framework::ValInt(EFESB_->text());
    v.WordLetters = letterSet(EditField6_);
    v.OnlyWordLetters = CheckBox1_->isChecked();
    v.FillLetters = letterSet(EditField7_);
    // "Use for fill" is kept in both of its keys.
    v.OnlyFillLetters = v.UseAsFill = CheckBoxAsFill_->isChecked();
    return v;
}

// ---- Storing and the buttons

void Prefs::setPrefs() {
    value().store(prefs_);
    // Written now, so a later failure loses nothing the user confirmed.
    if (!prefs_.Write()) {
        framework::alert(PrefContainer::kNotSaved);
    }
}

void Prefs::OKbutton_Action() {
    setPrefs();
    accept();
}

void Prefs::CancelButton_Action() {
    reject();
}

void Prefs::ApplyPB_Action() {
    setPrefs();
    if (topPuzzleWindow && topPuzzleWindow->isVisible()) {
        emit applied(value());
    }
    accept();
}
