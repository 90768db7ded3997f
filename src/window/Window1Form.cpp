// The document window's controls and their layout, created in three batches.

#include "Window1Form.h"

#include "Anchors.h"
#include "Window1GroupElements.h"
#include "shell/BundlePictures.h"
#include "shell/Canvas.h"
#include "shell/ControlLook.h"
#include "shell/LineControl.h"
#include "shell/ListBox.h"
#include "shell/ProgressWheel.h"
#include "shell/UpDownArrows.h"
#include "shell/WindowSplitter.h"
#include "shell/WindowTimer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// The contents' limits.
constexpr QSize kMinimumSize(500, 381);
constexpr QSize kMaximumSize(32000, 32000);

// The tab panel, and where its pages begin in window coordinates. The controls of a page are
// laid out below a tab strip this high; Qt's own strip may differ, and the pages start below
// whichever it is.
constexpr QRect kTabPanel(10, 238, 240, 142);
constexpr int kLaidOutTabStrip = 24;
constexpr QPoint kPageOrigin(kTabPanel.left(), kTabPanel.top() + kLaidOutTabStrip);

constexpr Qt::Edges kLeftBottom = Qt::LeftEdge | Qt::BottomEdge;
constexpr Qt::Edges kAllEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

constexpr int kScrollPageStep = 10;

// The length boxes made by the first batch, in creation order, with their places.
struct LengthBoxPlace {
    int index;
    int left;
    int top;
    bool inGroup; // inside the "Lengths:" group box, else on the page
};
constexpr std::array<LengthBoxPlace, 14> kFirstLengthBoxes{{
    {5, 136, 303, true},
    {4, 102, 303, true},
    {3, 204, 280, true},
    {2, 170, 280, true},
    {1, 136, 280, true},
    {0, 102, 280, true},
    {7, 204, 304, false},
    {8, 102, 327, false},
    {9, 136, 327, false},
    {10, 170, 327, false},
    {11, 204, 327, false},
    {12, 102, 351, false},
    {13, 136, 351, false},
    {14, 169, 351, false},
}};
constexpr QSize kLengthBoxSize(32, 18);

// The direction grid: toggle i at (left, top); flipDirs sits in the middle.
constexpr std::array<QPoint, kDirectionCount> kDirectionPlaces{{
    {168, 274}, // 0 up
    {204, 274}, // 1 up-right
    {204, 306}, // 2 right
    {204, 339}, // 3 down-right
    {168, 339}, // 4 down
    {132, 339}, // 5 down-left
    {132, 306}, // 6 left
    {132, 274}, // 7 up-left
}};
constexpr int kToggleSize = 28;

// What a control with no label of its own is, for its tooltip and for screen readers.
void describe(QWidget* control, const QString& what) {
    control->setToolTip(what);
    control->setAccessibleName(what);
}

QString lengthCaption(int index) {
    return index == kLengthFlagCount - 1 ? QStringLiteral("+") : QString::number(index + 2);
}

} // namespace

void Window1Form::setUp(QMainWindow& window, Anchors& anchors) {
    Layout(window);
    CreateControls0(anchors);
    CreateControls1(anchors);
    CreateControls2(window, anchors);
    setUpKeyboard(window);
}

void Window1Form::Layout(QMainWindow& window) {
    // The menu bar is already installed.
    content = new QWidget;
    content->setObjectName(QStringLiteral("contents"));
    window.setCentralWidget(content);
    content->setMinimumSize(kMinimumSize);
    content->setMaximumSize(kMaximumSize);
    content->resize(kDesignSize);
    const int barHeight = window.menuBar() != nullptr ? window.menuBar()->sizeHint().height() : 0;
    window.resize(kDesignSize.width(), kDesignSize.height() + barHeight);
}

QWidget* Window1Form::page(int number) const {
    return TabPanel1->widget(number - 1);
}

QPoint Window1Form::layoutOrigin(const QWidget* container) const {
    if (container == content) {
        return {0, 0};
    }
    for (int i = 0; i < TabPanel1->count(); ++i) {
        if (container == TabPanel1->widget(i)) {
            return kPageOrigin;
        }
    }
    return layoutOrigin(container->parentWidget()) + container->pos();
}

void Window1Form::place(QWidget* control, const QRect& windowRect) {
    QRect local = windowRect.translated(-layoutOrigin(control->parentWidget()));
    // A control laid out to start left of its container keeps its right edge.
    if (local.left() < 0) {
        local.setLeft(0);
    }
    control->setGeometry(local);
}

void Window1Form::makeLengthBox(int index, QWidget* parent, QPoint topLeft) {
    auto* element = new CBLength1Element(index, parent);
    CBLength1.set(index, element);
    element->setObjectName(QStringLiteral("CBLength1"));
    setTextSize(element, 8);
    element->setText(lengthCaption(index));
    place(element, {topLeft, kLengthBoxSize});
    element->setChecked(true);
}

void Window1Form::CreateControls0(Anchors& anchors) {
    Line2 = new LineControl(content);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setPoints(279, 12, 279, 370);

    Line1 = new LineControl(content);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setPoints(280, 12, 577, 12);

    TabPanel1 = new QTabWidget(content);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    setTextSize(TabPanel1->tabBar(), 10); // small tabs; the pages keep the usual size
    TabPanel1->setUsesScrollButtons(false);
    for (const char* name : {"Basic", "Words", "Options", "Extra"}) {
        auto* tab = new QWidget;
        tab->setObjectName(QString::fromLatin1(name));
        TabPanel1->addTab(tab, QString::fromLatin1(name));
    }
    TabPanel1->setCurrentIndex(0);
    place(TabPanel1, kTabPanel);
    anchors.add(TabPanel1, kLeftBottom);

    StaticText2 = new QLabel(QStringLiteral("Height"), page(1));
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    setTextSize(StaticText2, 12);
    StaticText2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(StaticText2, {4, 292, 49, 16});

    StaticText3 = new QLabel(QStringLiteral("Width"), page(1));
    StaticText3->setObjectName(QStringLiteral("StaticText3"));
    setTextSize(StaticText3, 12);
    StaticText3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(StaticText3, {7, 324, 45, 16});

    LittleArrows2 = new UpDownArrows(page(1));
    LittleArrows2->setObjectName(QStringLiteral("LittleArrows2"));
    place(LittleArrows2, {90, 287, 13, 23});

    LittleArrows3 = new UpDownArrows(page(1));
    LittleArrows3->setObjectName(QStringLiteral("LittleArrows3"));
    place(LittleArrows3, {90, 319, 13, 23});

    CBFillUsed = new QCheckBox(QStringLiteral("Fill with letters used"), page(3));
    CBFillUsed->setObjectName(QStringLiteral("CBFillUsed"));
    setTextSize(CBFillUsed, 12);
    place(CBFillUsed, {17, 268, 155, 20});
    CBFillUsed->setChecked(true);

    CBDuplicates = new QCheckBox(QStringLiteral("Check for duplicates"), page(3));
    CBDuplicates->setObjectName(QStringLiteral("CBDuplicates"));
    setTextSize(CBDuplicates, 12);
    place(CBDuplicates, {17, 285, 151, 20});
    CBDuplicates->setChecked(true);

    CBShowSolution = new QCheckBox(QStringLiteral("Show solution"), page(3));
    CBShowSolution->setObjectName(QStringLiteral("CBShowSolution"));
    setTextSize(CBShowSolution, 12);
    place(CBShowSolution, {17, 303, 142, 20});
    CBShowSolution->setChecked(true);

    GroupBox1 = new QGroupBox(QStringLiteral("Case:"), page(2));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    setTextSize(GroupBox1, 10);
    place(GroupBox1, {18, 266, 69, 106});

    // The three case buttons are one exclusive group on the page; the group box only frames
    // them.
    const auto makeRadio = [this](const QString& name, const QString& caption, const QRect& r) {
        auto* button = new QRadioButton(caption, page(2));
        button->setObjectName(name);
        setTextSize(button, 12);
        place(button, r);
        return button;
    };
    RadioButton1 =
        makeRadio(QStringLiteral("RadioButton1"), QStringLiteral("UPPER"), {23, 283, 62, 19});
    RadioButton2 =
        makeRadio(QStringLiteral("RadioButton2"), QStringLiteral("lower"), {23, 315, 62, 20});
    RadioButton2->setChecked(true);
    RadioButton3 =
        makeRadio(QStringLiteral("RadioButton3"), QStringLiteral("MiXeD"), {23, 348, 62, 20});

    GroupBox3 = new QGroupBox(QStringLiteral("Lengths:"), page(2));
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    setTextSize(GroupBox3, 10);
    place(GroupBox3, {99, 266, 139, 106});

    for (const LengthBoxPlace& box : kFirstLengthBoxes) {
        makeLengthBox(box.index, box.inGroup ? GroupBox3 : page(2), {box.left, box.top});
    }

    EditHeader = new QLineEdit(page(3));
    EditHeader->setObjectName(QStringLiteral("EditHeader"));
    setTextSize(EditHeader, 12);
    place(EditHeader, {17, 348, 156, 22});
}

void Window1Form::CreateControls1(Anchors& anchors) {
    StaticText7 = new QLabel(QStringLiteral("Header"), page(3));
    StaticText7->setObjectName(QStringLiteral("StaticText7"));
    setTextSize(StaticText7, 12);
    place(StaticText7, {175, 351, 55, 19});

    const auto makeCheckBox = [this](int pageNumber, const QString& name, const QString& caption,
                                     const QRect& r, bool checked) {
        auto* box = new QCheckBox(caption, page(pageNumber));
        box->setObjectName(name);
        setTextSize(box, 12);
        place(box, r);
        box->setChecked(checked);
        return box;
    };

    CBPrintHeader = makeCheckBox(3, QStringLiteral("CBPrintHeader"), QStringLiteral("Print Header"),
                                 {17, 322, 98, 20}, true);

    ColourPick = new Canvas(page(3));
    ColourPick->setObjectName(QStringLiteral("ColourPick"));
    describe(ColourPick, QStringLiteral("Text colour"));
    place(ColourPick, {193, 273, 38, 38});

    CBPrintWords = makeCheckBox(4, QStringLiteral("CBPrintWords"), QStringLiteral("Print Guidance"),
                                {15, 268, 121, 20}, true);
    UseCluesCheckBox = makeCheckBox(4, QStringLiteral("UseCluesCheckBox"),
                                    QStringLiteral("Print Clues"), {23, 287, 93, 20}, false);
    UsePhraseCheckBox = makeCheckBox(4, QStringLiteral("UsePhraseCheckBox"),
                                     QStringLiteral("Use Phrase"), {15, 307, 93, 20}, false);
    ListBelowCheckBox = makeCheckBox(4, QStringLiteral("ListBelowCheckBox"),
                                     QStringLiteral("List Below"), {15, 327, 93, 20}, false);
    theUseLockedCheckbox = makeCheckBox(4, QStringLiteral("theUseLockedCheckbox"),
                                        QStringLiteral("Use Locked"), {15, 347, 93, 20}, false);
    CheckBox1 = makeCheckBox(3, QStringLiteral("CheckBox1"), QStringLiteral("Draw Border"),
                             {121, 322, 101, 20}, false);
    useInstructionsCheckBox =
        makeCheckBox(4, QStringLiteral("useInstructionsCheckBox"),
                     QStringLiteral("Use Instructions"), {115, 307, 123, 20}, false);

    flipDirs = new BevelButton(page(1));
    flipDirs->setObjectName(QStringLiteral("flipDirs"));
    setTextSize(flipDirs, 12);
    place(flipDirs, {168, 306, kToggleSize, kToggleSize});
    pressOnReturnWhenFocused(flipDirs);

    // Digits only, at most three typed; code may set longer texts.
    const auto makeSizeField = [this](const QString& name, const QRect& r) {
        auto* field = new QLineEdit(page(1));
        field->setObjectName(name);
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), field));
        place(field, r);
        return field;
    };
    EditField4 = makeSizeField(QStringLiteral("EditField4"), {57, 319, 27, 22});
    EditField3 = makeSizeField(QStringLiteral("EditField3"), {57, 287, 27, 22});

    for (int i = 0; i < kDirectionCount; ++i) {
        auto* toggle = new dirCheckElement(i, page(1));
        dirCheck.set(i, toggle);
        toggle->setObjectName(QStringLiteral("dirCheck"));
        toggle->setPicture(arrowPicture(i));
        place(toggle,
              {kDirectionPlaces.at(static_cast<std::size_t>(i)), QSize(kToggleSize, kToggleSize)});
        toggle->setChecked(true);
    }

    makeLengthBox(15, page(2), {204, 351});
    makeLengthBox(6, page(2), {170, 304});

    WordCanvas = new Canvas(content);
    WordCanvas->setObjectName(QStringLiteral("WordCanvas"));
    place(WordCanvas, {280, 13, 298, 349});
    anchors.add(WordCanvas, kAllEdges);

    EditField1 = new QLineEdit(content);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    setTextSize(EditField1, 12);
    place(EditField1, {12, 143, 130, 27});
    anchors.add(EditField1, kLeftBottom);

    const auto makeButton = [this, &anchors](const QString& name, const QString& caption,
                                             const QRect& r) {
        auto* button = new QPushButton(caption, content);
        button->setObjectName(name);
        setTextSize(button, 12);
        // Taken by Tab only: after a click, typing and Return go on in the word-entry field.
        pressOnReturnWhenFocused(button);
        place(button, r);
        anchors.add(button, kLeftBottom);
        return button;
    };
    PushButton1 =
        makeButton(QStringLiteral("PushButton1"), QStringLiteral("Add"), {12, 177, 60, 20});
    PushButton2 =
        makeButton(QStringLiteral("PushButton2"), QStringLiteral("Delete"), {12, 208, 60, 20});

    ProgressBar1 = new QProgressBar(content);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    place(ProgressBar1, {6, 385, 577, 12});
    ProgressBar1->setRange(0, 10000);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    anchors.add(ProgressBar1, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

    StartStop =
        makeButton(QStringLiteral("StartStop"), QStringLiteral("Create"), {83, 177, 60, 20});

    const auto makeScrollBar = [this, &anchors](const QString& name, Qt::Orientation orientation,
                                                const QRect& r, Qt::Edges edges) {
        auto* bar = new QScrollBar(orientation, content);
        bar->setObjectName(name);
        place(bar, r);
        bar->setRange(0, 1);
        bar->setValue(0);
        bar->setSingleStep(1);
        bar->setPageStep(kScrollPageStep);
        bar->setTracking(true);
        anchors.add(bar, edges);
        return bar;
    };
    hScrollBar = makeScrollBar(QStringLiteral("hScrollBar"), Qt::Horizontal, {279, 364, 298, 18},
                               Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
}

void Window1Form::CreateControls2(QMainWindow& window, Anchors& anchors) {
    vScrollBar = new QScrollBar(Qt::Vertical, content);
    vScrollBar->setObjectName(QStringLiteral("vScrollBar"));
    place(vScrollBar, {580, 13, 18, 350});
    vScrollBar->setRange(0, 1);
    vScrollBar->setValue(0);
    vScrollBar->setSingleStep(1);
    vScrollBar->setPageStep(kScrollPageStep);
    vScrollBar->setTracking(true);
    anchors.add(vScrollBar, Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);

    const auto makeNumberField = [this, &anchors](const QString& name, const QRect& r) {
        auto* field = new QLineEdit(QStringLiteral("18"), content);
        field->setObjectName(name);
        setTextSize(field, 12);
        field->setReadOnly(true);
        place(field, r);
        anchors.add(field, kLeftBottom);
        return field;
    };
    const auto makeArrows = [this, &anchors](const QString& name, const QRect& r) {
        auto* arrows = new UpDownArrows(content);
        arrows->setObjectName(name);
        place(arrows, r);
        anchors.add(arrows, kLeftBottom);
        return arrows;
    };

    EditField5 = makeNumberField(QStringLiteral("EditField5"), {188, 176, 31, 23});
    describe(EditField5, QStringLiteral("Letter size"));

    NudgeButton = new QPushButton(QStringLiteral("Nudge"), content);
    NudgeButton->setObjectName(QStringLiteral("NudgeButton"));
    setTextSize(NudgeButton, 12);
    pressOnReturnWhenFocused(NudgeButton);
    place(NudgeButton, {83, 208, 60, 20});
    NudgeButton->setEnabled(false);
    anchors.add(NudgeButton, kLeftBottom);

    LittleArrows1 = makeArrows(QStringLiteral("LittleArrows1"), {221, 176, 13, 23});

    EFSpacing = makeNumberField(QStringLiteral("EFSpacing"), {188, 203, 31, 23});
    describe(EFSpacing, QStringLiteral("Letter spacing"));

    LASpacing = makeArrows(QStringLiteral("LASpacing"), {221, 203, 13, 23});

    ChasingArrows1 = new ProgressWheel(content);
    ChasingArrows1->setObjectName(QStringLiteral("ChasingArrows1"));
    place(ChasingArrows1, {161, 195, 16, 16});
    ChasingArrows1->setVisible(false);
    anchors.add(ChasingArrows1, kLeftBottom);

    WindowSplitter1 = new WindowSplitter(content);
    WindowSplitter1->setObjectName(QStringLiteral("WindowSplitter1"));
    place(WindowSplitter1, {264, 0, 8, 386});
    WindowSplitter1->setMinimumBefore(250);
    WindowSplitter1->setMinimumAfter(100);
    anchors.add(WindowSplitter1, Qt::TopEdge | Qt::BottomEdge);

    ListBox1 = new ListBox(content);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    setTextSize(ListBox1, 12);
    ListBox1->setColumnCount(2);
    ListBox1->setHorizontalHeaderLabels({QStringLiteral("Words"), QStringLiteral("Clues")});
    place(ListBox1, {12, 12, 238, 124});
    // Two columns of equal width; the user may resize them.
    ListBox1->setColumnWidth(0, (ListBox1->width() - 2 * ListBox1->frameWidth()) / 2);
    ListBox1->verticalHeader()->setDefaultSectionSize(ListBox1->fontMetrics().height() + 4);
    anchors.add(ListBox1, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);

    InvisibleEditField = new QTextEdit(content);
    InvisibleEditField->setObjectName(QStringLiteral("InvisibleEditField"));
    setTextSize(InvisibleEditField, 12);
    InvisibleEditField->setAcceptRichText(true);
    InvisibleEditField->setFrameShape(QFrame::NoFrame);
    InvisibleEditField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(InvisibleEditField, {151, 148, 80, 22});
    InvisibleEditField->setEnabled(false);
    InvisibleEditField->setVisible(false);

    Timer1 = new WindowTimer(&window);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->SetWindow(&window);
}

void Window1Form::setUpKeyboard(QMainWindow& window) {
    LittleArrows2->stepWithKeysOf(EditField3);
    LittleArrows3->stepWithKeysOf(EditField4);
    LittleArrows1->stepWithKeysOf(EditField5);
    LASpacing->stepWithKeysOf(EFSpacing);
    // Tab leaves the list for the next control; the arrow keys move within it.
    ListBox1->setTabKeyNavigation(false);
    // The tab bar is a stop of its own in the order below; the panel, made first, would be
    // another one at its place, leading to the bar too.
    TabPanel1->setFocusProxy(nullptr);
    TabPanel1->setFocusPolicy(Qt::NoFocus);
    // The pages turn from the word field, the list and the buttons too, not only from their
    // own controls.
    turnPagesByKeys(&window, TabPanel1);
    // The swatch opens the colour dialog on Space or Return too (the window hears the keys).
    ColourPick->setFocusPolicy(Qt::StrongFocus);
    // Once a click or Tab has put the focus on the puzzle, its keys move the cell cursor and
    // the view follows.
    WordCanvas->setFocusPolicy(Qt::StrongFocus);

    // Reading order: the left column from the top, each row left to right, the page in front
    // last; on a page, a block of controls (the case buttons, the lengths, the direction grid)
    // is read whole. The case buttons, exclusive, are one stop, on the checked one: the arrow
    // keys choose among them. The puzzle on the right comes last; its keys scroll it, so its
    // scroll bars take no part.
    QList<QWidget*> order{ListBox1,    EditField1,  PushButton1, StartStop,           EditField5,
                          PushButton2, NudgeButton, EFSpacing,   TabPanel1->tabBar(), EditField3,
                          EditField4};
    for (int direction : {7, 0, 1, 6}) {
        order << dirCheck(direction);
    }
    order << flipDirs;
    for (int direction : {2, 5, 4, 3}) {
        order << dirCheck(direction);
    }
    order << RadioButton1 << RadioButton2 << RadioButton3;
    for (int i = 0; i < kLengthFlagCount; ++i) {
        order << CBLength1(i);
    }
    order << CBFillUsed << CBDuplicates << CBShowSolution << ColourPick << CBPrintHeader
          << CheckBox1 << EditHeader;
    order << CBPrintWords << UseCluesCheckBox << UsePhraseCheckBox << useInstructionsCheckBox
          << ListBelowCheckBox << theUseLockedCheckbox;
    order << WordCanvas;
    setTabChain(order);
    // A new window is ready for its first word.
    EditField1->setFocus(Qt::OtherFocusReason);
}
