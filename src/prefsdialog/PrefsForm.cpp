// The preferences dialog's controls and their places on its four pages.

#include "PrefsForm.h"

#include "shell/BevelButton.h"
#include "shell/BundlePictures.h"
#include "shell/ControlLook.h"
#include "shell/UpDownArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace {

// The text size given to the arrows, the "Chars" page controls and the direction toggles; the
// other controls pass 8, 10 or 12.
constexpr int kDefaultTextSize = 0;
// Each of the four code fields on the "File" page accepts at most this many characters, and
// QLineEdit also cuts longer text set on it to this length.
constexpr int kMacCodeLength = 4;
// The side of each direction toggle and of flipDirs. Toggle lefts lie 36 apart (190, 226, 262) and
// tops 32 or 33 apart (200, 232, 265), so the grid leaves small gaps between cells.
constexpr int kToggleSize = 28;

// The length boxes in four rows of four, in index order.
constexpr std::array<int, 4> kLengthLefts{31, 65, 99, 133};
// Length box i sits in column i % 4 and row i / 4. For example, index 5 gives column 1 and row 1,
// which places it at (65, 222).
constexpr std::array<int, 4> kLengthTops{200, 222, 245, 268};
// Every length box has this size. Only the top-left corner changes from box to box.
constexpr QSize kLengthBoxSize(32, 18);

// The direction grid, with flipDirs in its centre: toggles in the order they are made.
struct TogglePlace {
    // Both the box's index in dirCheck and the picture it shows, so the order of kToggles decides
    // only the order in which the toggles are made.
    int direction;
    int left;
    int top;
};
// The eight cells surround the centre at (226, 232): direction 0 sits above it, 2 to its right, 4
// below and 6 to its left, and the odd directions take the corners.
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
// flipDirs takes the centre cell of the grid, the one no direction toggle uses.
constexpr QRect kFlipDirs(226, 232, kToggleSize, kToggleSize);

// Every box but the last is captioned with its index plus two, so index 0 reads "2" and index 1
// reads "3". The last box reads "+".
QString lengthCaption(int index) {
    return index == kLengthFlagCount - 1 ? QStringLiteral("+") : QString::number(index + 2);
}

// Labels are children of the parent given here. Unless an alignment is passed, the text sits at
// the left and is centred vertically.
QLabel* makeLabel(QWidget* dialog, const char* name, const QString& text, const QRect& place,
                  int textSize, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = makeControl<QLabel>(dialog, name, place, textSize);
    label->setText(text);
    label->setAlignment(alignment);
    return label;
}

// Serves both QCheckBox and QRadioButton, since the template only calls setText and setChecked on
// them. The checked state passed here is only the state shown until the dialog loads its values.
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
    // Number fields always use text size 12, and the text passed here shows until the dialog loads
    // its values.
    auto* field = makeControl<QLineEdit>(dialog, name, place, 12);
    field->setText(text);
    field->setReadOnly(true);
    return field;
}

// The arrows get the default text size and carry no caption. Which field they step is set later in
// setUpKeyboard.
UpDownArrows* makeArrows(QWidget* dialog, const char* name, const QRect& place) {
    return makeControl<UpDownArrows>(dialog, name, place, kDefaultTextSize);
}

// Code fields start empty, and only the length limit is set on them.
QLineEdit* makeCodeField(QWidget* dialog, const char* name, const QRect& place) {
    auto* field = makeControl<QLineEdit>(dialog, name, place, 12);
    field->setMaxLength(kMacCodeLength);
    return field;
}

// Group titles use text size 10, smaller than the size-12 controls they frame.
QGroupBox* makeGroup(QWidget* dialog, const char* name, const QString& title, const QRect& place) {
    auto* group = makeControl<QGroupBox>(dialog, name, place, 10);
    group->setTitle(title);
    return group;
}

// Qt sets a group's title above its frame line, in more height than the layout gives it, so
// the line would cross the group's first row of controls. The frame's top moves up and its
// bottom stays: the controls keep their places and clear the line.
void clearFrameLine(QGroupBox* group, int firstRowTop) {
    // Three pixels of room are kept between where the contents begin and the first row, for the
    // frame's line.
    constexpr int kLineRoom = 3; // the frame's line lies just below where the contents begin
    const QRect place = group->geometry();
    // The shortfall is the top margin plus the line's room, minus the space above the first row.
    // GroupBox1 has its top at 84 and its first row at 99, leaving 15. With a top margin of 20 the
    // shortfall is 20 + 3 - 15 = 8, so the top moves to 76 and the group grows 8 pixels taller.
    const int lacking = group->contentsMargins().top() + kLineRoom - (firstRowTop - place.top());
    // When the space above the first row is already enough, the group keeps the geometry it was
    // given.
    if (lacking > 0) {
        group->setGeometry(place.adjusted(0, -lacking, 0, 0));
    }
}

} // namespace

void PrefsForm::setUp(QDialog& dialog) {
    // The four pages are empty widgets. The tab panel only names them and switches between them,
    // and showPage shows the controls that lie on the dialog.
    TabPanel1 = makeControl<QTabWidget>(&dialog, "TabPanel1", {13, 16, 314, 354}, 12);
    for (const char* name : {"Chars", "Puzzle", "Print", "File"}) {
        auto* tab = new QWidget;
        tab->setObjectName(QString::fromLatin1(name));
        TabPanel1->addTab(tab, QString::fromLatin1(name));
    }
    // The dialog starts on "Chars", and the showPage call at the end of setUp matches the visible
    // controls to this index.
    TabPanel1->setCurrentIndex(0);

    // The order of creation matters: a sibling made later draws above one made earlier. Each group
    // is therefore made before the controls placed over it, so they lie above its frame.
    createPuzzleControls(dialog);
    createPrintControls(dialog);
    createFileControls(dialog);
    createCharsControls(dialog);
    createDirectionControls(dialog);

    OKbutton = makeButton(&dialog, "OKbutton", QStringLiteral("OK"), {13, 382, 60, 20}, 12, true);
    CancelButton =
        makeButton(&dialog, "CancelButton", QStringLiteral("Cancel"), {176, 382, 60, 20}, 12);
    ApplyPB = makeButton(&dialog, "ApplyPB", QStringLiteral("Apply"), {91, 382, 69, 20}, 12);
    // This must run after every control and button exists, because the tab chain and the stepper
    // pairs would otherwise hold null pointers.
    setUpKeyboard();
    // Until this call every control of every page is visible. This call hides all but the controls
    // of the page in front.
    showPage(TabPanel1->currentIndex());
}

// Each control is recorded with its page number. The record is what showPage and isOnAPage search.
void PrefsForm::onPage(Page page, std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls) {
        pageControls_.emplace_back(page, control);
    }
}

// Tab indexes start at 0 and page numbers at 1, so index 2 shows the Print controls (page 3). An
// index that matches no page hides every recorded control.
void PrefsForm::showPage(int index) const {
    for (const auto& [page, control] : pageControls_) {
        control->setVisible(page == index + 1);
    }
}

// The radio buttons are not recorded, since they are children of GroupBox1, and they count through
// isAncestorOf. The tab bar, the dialog buttons and null all give false.
bool PrefsForm::isOnAPage(const QWidget* control) const {
    return control != nullptr && std::any_of(pageControls_.begin(), pageControls_.end(),
                                             [control](const std::pair<int, QWidget*>& onPage) {
                                                 return onPage.second == control ||
                                                        onPage.second->isAncestorOf(control);
                                             });
}

void PrefsForm::createPuzzleControls(QDialog& dialog) {
    QWidget* d = &dialog;
    // 99 is the top of RadioButton1, the group's first row.
    GroupBox1 = makeGroup(d, "GroupBox1", QStringLiteral("Case:"), {27, 84, 80, 80});
    clearFrameLine(GroupBox1, 99);
    // Only the group is recorded, and its radio buttons show and hide with it.
    onPage(Puzzle, {GroupBox1});
    // Children of the group, which makes them one exclusive set.
    const QPoint inGroup = -GroupBox1->pos();
    RadioButton1 = makeCheck<QRadioButton>(GroupBox1, "RadioButton1", QStringLiteral("UPPER"),
                                           QRect(32, 99, 64, 19).translated(inGroup), 12, false);
    // "lower" starts checked. Because the three buttons share a parent, checking one unchecks the
    // others.
    RadioButton2 = makeCheck<QRadioButton>(GroupBox1, "RadioButton2", QStringLiteral("lower"),
                                           QRect(31, 119, 64, 20).translated(inGroup), 12, true);
    RadioButton3 = makeCheck<QRadioButton>(GroupBox1, "RadioButton3", QStringLiteral("MiXeD"),
                                           QRect(31, 139, 65, 20).translated(inGroup), 12, false);
    PopupMenu1 = makeControl<QComboBox>(d, "PopupMenu1", {23, 53, 126, 20}, 12);
    onPage(Puzzle, {PopupMenu1});

    // Made with the Puzzle controls, but onPage puts it on "Chars". A control's page comes from
    // onPage, not from the function that creates it.
    CheckBoxAsFill = makeCheck<QCheckBox>(d, "CheckBoxAsFill", QStringLiteral("Use for fill"),
                                          {176, 209, 131, 20}, 12, false);
    onPage(Chars, {CheckBoxAsFill});

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    EditField3 = makeNumberField(d, "EditField3", QStringLiteral("2"), {209, 51, 31, 23});
    EditField4 = makeNumberField(d, "EditField4", QStringLiteral("2"), {209, 83, 31, 23});
    StaticText2 =
        makeLabel(d, "StaticText2", QStringLiteral("Height"), {156, 56, 49, 16}, 10, right);
    StaticText3 =
        makeLabel(d, "StaticText3", QStringLiteral("Width"), {159, 88, 45, 16}, 10, right);
    // The arrows pair with the fields by position, not by number: LittleArrows1 sits beside
    // EditField3 (top 51), LittleArrows2 beside EditField4 (83), LittleArrows3 beside EditField5
    // (114) and LittleArrows4 beside EditField1 (146).
    LittleArrows2 = makeArrows(d, "LittleArrows2", {242, 83, 13, 23});
    LittleArrows3 = makeArrows(d, "LittleArrows3", {242, 114, 13, 23});
    EditField5 = makeNumberField(d, "EditField5", QStringLiteral("18"), {209, 114, 31, 23});
    LittleArrows1 = makeArrows(d, "LittleArrows1", {242, 51, 13, 23});
    StaticText1 =
        makeLabel(d, "StaticText1", QStringLiteral("Font Size"), {145, 117, 60, 16}, 10, right);
    onPage(Puzzle, {EditField3, EditField4, StaticText2, StaticText3, LittleArrows2, LittleArrows3,
                    EditField5, LittleArrows1, StaticText1});

    GroupBox3 = makeGroup(d, "GroupBox3", QStringLiteral("Lengths:"), {29, 185, 139, 104});
    // The first row of length boxes sets how far the frame must rise. The boxes are dialog
    // children, so moving the group does not move them.
    clearFrameLine(GroupBox3, kLengthTops.front());
    onPage(Puzzle, {GroupBox3});
    // Every length box gets the same object name, and only its index in CBLength1 tells them
    // apart.
    for (int i = 0; i < kLengthFlagCount; ++i) {
        const auto column = static_cast<std::size_t>(i % 4);
        const auto row = static_cast<std::size_t>(i / 4);
        // Length boxes use text size 8 and all start checked.
        auto* box = makeCheck<QCheckBox>(
            d, "CBLength1", lengthCaption(i),
            {QPoint(kLengthLefts.at(column), kLengthTops.at(row)), kLengthBoxSize}, 8, true);
        CBLength1.set(i, box);
        onPage(Puzzle, {box});
    }
    CBDuplicates = makeCheck<QCheckBox>(d, "CBDuplicates", QStringLiteral("Check for duplicates"),
                                        {165, 316, 151, 20}, 12, true);
    CBShowSolution = makeCheck<QCheckBox>(d, "CBShowSolution", QStringLiteral("Show solution"),
                                          {165, 334, 142, 20}, 12, true);
    LittleArrows4 = makeArrows(d, "LittleArrows4", {242, 146, 13, 23});
    EditField1 = makeNumberField(d, "EditField1", QStringLiteral("18"), {209, 146, 31, 23});
    StaticText8 =
        makeLabel(d, "StaticText8", QStringLiteral("Font Spacing"), {133, 149, 72, 16}, 10, right);
    onPage(Puzzle, {CBDuplicates, CBShowSolution, LittleArrows4, EditField1, StaticText8});
}

void PrefsForm::createPrintControls(QDialog& dialog) {
    QWidget* d = &dialog;
    // The three print groups share these captions.
    const QString size = QStringLiteral("Size");
    const QString print = QStringLiteral("Print");
    // No clearFrameLine call is made for the Print groups. Their contents are dialog children,
    // each placed by hand below its title and recorded on its own.
    GroupBox4 = makeGroup(d, "GroupBox4", QStringLiteral("Header"), {26, 51, 289, 82});
    PMHeaderFontName = makeControl<QComboBox>(d, "PMHeaderFontName", {40, 74, 117, 20}, 12);
    // The three font-size fields start empty, while EFESB starts at "0".
    EFHFontSize = makeNumberField(d, "EFHFontSize", QString(), {167, 75, 80, 22});
    LAHFontSize = makeArrows(d, "LAHFontSize", {250, 74, 13, 23});
    StaticText9 = makeLabel(d, "StaticText9", size, {267, 78, 60, 16}, 12);
    GroupBox5 = makeGroup(d, "GroupBox5", QStringLiteral("Word List"), {26, 136, 288, 82});
    PMListFont = makeControl<QComboBox>(d, "PMListFont", {40, 159, 117, 20}, 12);
    EFListFontSize = makeNumberField(d, "EFListFontSize", QString(), {167, 160, 80, 22});
    LAListFontSize = makeArrows(d, "LAListFontSize", {250, 159, 13, 23});
    StaticText10 = makeLabel(d, "StaticText10", size, {267, 161, 60, 16}, 12);
    CBHeaderPrint = makeCheck<QCheckBox>(d, "CBHeaderPrint", print, {165, 105, 80, 20}, 12, false);
    CBListPrint = makeCheck<QCheckBox>(d, "CBListPrint", print, {164, 191, 80, 20}, 12, false);
    GroupBox6 =
        makeGroup(d, "GroupBox6", QStringLiteral("Extra Space Below List"), {25, 312, 288, 54});
    EFESB = makeNumberField(d, "EFESB", QStringLiteral("0"), {166, 333, 80, 22});
    LAesbList = makeArrows(d, "LAesbList", {249, 332, 13, 23});
    StaticText11 = makeLabel(d, "StaticText11", QStringLiteral("Lines"), {266, 336, 43, 16}, 12);
    GroupBox7 = makeGroup(d, "GroupBox7", QStringLiteral("Instructions"), {26, 222, 288, 82});
    PMInstructionsFont = makeControl<QComboBox>(d, "PMInstructionsFont", {40, 245, 117, 20}, 12);
    EFInstructionsFontSize =
        makeNumberField(d, "EFInstructionsFontSize", QString(), {167, 246, 80, 22});
    LAInstructionsFontSize = makeArrows(d, "LAInstructionsFontSize", {250, 245, 13, 23});
    CBInstructionsPrint =
        makeCheck<QCheckBox>(d, "CBInstructionsPrint", print, {164, 277, 80, 20}, 12, false);
    StaticText12 = makeLabel(d, "StaticText12", size, {267, 249, 60, 16}, 12);
    // Every Print control is listed, because none is a child of a group that could hide it.
    onPage(Print, {GroupBox4,
                   PMHeaderFontName,
                   EFHFontSize,
                   LAHFontSize,
                   StaticText9,
                   GroupBox5,
                   PMListFont,
                   EFListFontSize,
                   LAListFontSize,
                   StaticText10,
                   CBHeaderPrint,
                   CBListPrint,
                   GroupBox6,
                   EFESB,
                   LAesbList,
                   StaticText11,
                   GroupBox7,
                   PMInstructionsFont,
                   EFInstructionsFontSize,
                   LAInstructionsFontSize,
                   CBInstructionsPrint,
                   StaticText12});
}

void PrefsForm::createFileControls(QDialog& dialog) {
    QWidget* d = &dialog;
    // Each code field sits beside its label on the same row.
    EFTextFileMacType = makeCodeField(d, "EFTextFileMacType", {20, 51, 80, 22});
    StaticText13 =
        makeLabel(d, "StaticText13", QStringLiteral("Text File Mac Type"), {112, 51, 207, 21}, 12);
    EFTextFileMacCreator = makeCodeField(d, "EFTextFileMacCreator", {20, 78, 80, 22});
    StaticText14 = makeLabel(d, "StaticText14", QStringLiteral("Text File Mac Creator"),
                             {112, 78, 207, 21}, 12);
    EFStyledMacType = makeCodeField(d, "EFStyledMacType", {20, 106, 80, 22});
    StaticText15 = makeLabel(d, "StaticText15", QStringLiteral("Styled Text Mac Type"),
                             {112, 106, 207, 21}, 12);
    EFStyledMacCreator = makeCodeField(d, "EFStyledMacCreator", {20, 134, 80, 22});
    StaticText16 = makeLabel(d, "StaticText16", QStringLiteral("Styled Text Mac Creator"),
                             {112, 134, 207, 21}, 12);
    onPage(File, {EFTextFileMacType, StaticText13, EFTextFileMacCreator, StaticText14,
                  EFStyledMacType, StaticText15, EFStyledMacCreator, StaticText16});
}

void PrefsForm::createCharsControls(QDialog& dialog) {
    QWidget* d = &dialog;
    EditField6 = makeTextArea(d, "EditField6", {26, 78, 288, 111}, kDefaultTextSize, false);
    StaticText17 = makeLabel(d, "StaticText17", QStringLiteral("Word Letters"), {26, 56, 100, 20},
                             kDefaultTextSize);
    EditField7 = makeTextArea(d, "EditField7", {26, 229, 288, 111}, kDefaultTextSize, true);
    StaticText18 = makeLabel(d, "StaticText18", QStringLiteral("Fill Letters"), {25, 209, 100, 20},
                             kDefaultTextSize);
    // "Restrict Words" sits to the right of the Word Letters label on the same row.
    CheckBox1 = makeCheck<QCheckBox>(d, "CheckBox1", QStringLiteral("Restrict Words"),
                                     {176, 56, 137, 20}, kDefaultTextSize, false);
    onPage(Chars, {EditField6, StaticText17, EditField7, StaticText18, CheckBox1});
}

void PrefsForm::createDirectionControls(QDialog& dialog) {
    // Every toggle gets the object name "dirCheck", and dirCheck tells them apart by direction.
    for (const TogglePlace& place : kToggles) {
        // Drawn as the document window's toggles are: sunken when on, whether focused or not.
        auto* toggle = makeControl<BevelButton>(&dialog, "dirCheck",
                                                {place.left, place.top, kToggleSize, kToggleSize},
                                                kDefaultTextSize);
        // Every direction starts on until the dialog loads its values.
        toggle->setCheckable(true);
        toggle->setChecked(true);
        toggle->setPicture(arrowPicture(place.direction));
        // Stored by direction, so dirCheck(d) is the toggle showing arrowPicture(d) whatever its
        // place in kToggles.
        dirCheck.set(place.direction, toggle);
        onPage(Puzzle, {toggle});
    }
    flipDirs = makeControl<QToolButton>(&dialog, "flipDirs", kFlipDirs, 12);
    pressOnReturnWhenFocused(flipDirs);
    onPage(Puzzle, {flipDirs});
}

void PrefsForm::setUpKeyboard() {
    // The same pairs of arrows and fields as their places on the page, so each field's keys step
    // its own neighbour.
    const std::array<std::pair<UpDownArrows*, QLineEdit*>, 8> steppers{{
        {LittleArrows1, EditField3},
        {LittleArrows2, EditField4},
        {LittleArrows3, EditField5},
        {LittleArrows4, EditField1},
        {LAHFontSize, EFHFontSize},
        {LAListFontSize, EFListFontSize},
        {LAesbList, EFESB},
        {LAInstructionsFontSize, EFInstructionsFontSize},
    }};
    for (const auto& [arrows, field] : steppers) {
        arrows->stepWithKeysOf(field);
    }

    // Tab walks the tab bar, then the page in front in reading order, then the buttons; the
    // controls of the other pages are hidden and skipped. A block (the number fields, the
    // case buttons, the lengths, the direction grid, a print group) is read whole. The case
    // buttons, exclusive, are one stop, on the checked one: the arrow keys choose among them.
    QList<QWidget*> order{TabPanel1->tabBar(),
                          // "Chars"
                          CheckBox1, EditField6, CheckBoxAsFill, EditField7,
                          // "Puzzle"
                          PopupMenu1, EditField3, EditField4, EditField5, EditField1, RadioButton1,
                          RadioButton2, RadioButton3};
    // CBLength1 is walked in index order, so Tab reads each row of four from left to right, top
    // row first.
    for (QCheckBox* box : CBLength1) {
        order << box;
    }
    // Directions 7, 0 and 1 make the top row from left to right, and 6 is the left cell of the
    // middle row. Then comes flipDirs in the centre, then 2 on the right, then 5, 4 and 3 along
    // the bottom.
    for (int direction : {7, 0, 1, 6}) {
        order << dirCheck(direction);
    }
    order << flipDirs;
    for (int direction : {2, 5, 4, 3}) {
        order << dirCheck(direction);
    }
    // The Print groups follow their tops: Header (51), Word List (136), Instructions (222) and
    // Extra Space (312). Within each group the font menu comes first, then the size field, then
    // the print box.
    order << CBDuplicates
          << CBShowSolution
          // "Print"
          << PMHeaderFontName << EFHFontSize << CBHeaderPrint << PMListFont << EFListFontSize
          << CBListPrint << PMInstructionsFont << EFInstructionsFontSize << CBInstructionsPrint
          << EFESB
          // "File"
          << EFTextFileMacType << EFTextFileMacCreator << EFStyledMacType
          << EFStyledMacCreator
          // the buttons, left to right
          << OKbutton << ApplyPB << CancelButton;
    // Arrows, labels and group boxes are not in the list, so Tab never stops on them.
    setTabChain(order);
}
