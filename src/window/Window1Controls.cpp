// Building the document window: its layout and its controls, created in three batches.

#include "Window1.h"
#include "Window1Handlers.h"

#include "Anchors.h"
#include "Controls.h"
#include "framework/Memory.h"
#include "puzzle/Nudge.h"
#include "puzzle/SortedList.h"
#include "shell/BundlePictures.h"
#include "shell/ControlLook.h"
#include "shell/UpDownArrows.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// The window's content area as laid out, and its limits.
constexpr QSize kDesignSize(600, 400);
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

// ---- Construction

Window1::Window1(Shell& shell, PrefContainer& prefs, WindowServices services)
    : DocumentWindow(shell), services_(std::move(services)), prefs_(prefs),
      anchors_(std::make_unique<Anchors>(kDesignSize)) {
    if (!services_.handlerObserver) {
        services_.handlerObserver = [] {};
    }
    listImport_.setReader(services_.listReader);
    run_.setStarter(services_.runStarter);
    Layout();
    CreateControls();
    AddMenuHandlers();
}

Window1::~Window1() {
    // The controls go first, while the window is whole, and reach no handler as they go.
    alive_ = false;
    Timer1_->stop();
    Timer2_->stop();
    delete takeCentralWidget();
    // The document goes with the window, after this: what it held is given back then.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { framework::giveBackFreeMemory(); });
}

void Window1::Layout() {
    // The menu bar is already installed.
    setTitle(QStringLiteral("Untitled"));
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("contents"));
    setCentralWidget(content_);
    content_->setMinimumSize(kMinimumSize);
    content_->setMaximumSize(kMaximumSize);
    content_->resize(kDesignSize);
    content_->installEventFilter(this);
    const int barHeight = menuBar() != nullptr ? menuBar()->sizeHint().height() : 0;
    resize(kDesignSize.width(), kDesignSize.height() + barHeight);
}

void Window1::CreateControls() {
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    setUpKeyboard();
}

QWidget* Window1::page(int number) const {
    return TabPanel1_->widget(number - 1);
}

QPoint Window1::layoutOrigin(const QWidget* container) const {
    if (container == content_) {
        return {0, 0};
    }
    for (int i = 0; i < TabPanel1_->count(); ++i) {
        if (container == TabPanel1_->widget(i)) {
            return kPageOrigin;
        }
    }
    return layoutOrigin(container->parentWidget()) + container->pos();
}

void Window1::place(QWidget* control, const QRect& windowRect) {
    QRect local = windowRect.translated(-layoutOrigin(control->parentWidget()));
    // A control laid out to start left of its container keeps its right edge.
    if (local.left() < 0) {
        local.setLeft(0);
    }
    control->setGeometry(local);
}

void Window1::keepInDocument(QAbstractButton* control,
                             std::function<DocumentChange(bool on)> operation) {
    connect(control, &QAbstractButton::toggled, this,
            [this, operation = std::move(operation)](bool on) {
                if (alive_) {
                    documentChanged(operation(on));
                }
            });
}

void Window1::keepInDocument(QAbstractButton* control, PuzzleDocument::Check box) {
    keepInDocument(control, [this, box](bool on) { return doc_.setCheck(box, on); });
}

void Window1::keepInDocument(QLineEdit* control, PuzzleDocument::Text field) {
    connect(control, &QLineEdit::textChanged, this, [this, field](const QString& text) {
        if (alive_) {
            documentChanged(doc_.setText(field, text));
        }
    });
}

void Window1::makeLengthBox(int index, QWidget* parent, QPoint topLeft) {
    auto* element = new CBLength1Element(index, parent);
    CBLength1_.at(static_cast<std::size_t>(index)) = element;
    element->setObjectName(QStringLiteral("CBLength1"));
    setTextSize(element, 8);
    element->setText(lengthCaption(index));
    place(element, {topLeft, kLengthBoxSize});
    element->setChecked(true);
    keepInDocument(element, [this, index](bool on) { return doc_.setLength(index, on); });
    connectHandler(element, &QCheckBox::toggled, [this, index] { CBLength1_Action(index); });
}

void Window1::_CreateControls0() {
    Line2_ = new LineControl(content_);
    Line2_->setObjectName(QStringLiteral("Line2"));
    Line2_->setPoints(279, 12, 279, 370);

    Line1_ = new LineControl(content_);
    Line1_->setObjectName(QStringLiteral("Line1"));
    Line1_->setPoints(280, 12, 577, 12);

    TabPanel1_ = new QTabWidget(content_);
    TabPanel1_->setObjectName(QStringLiteral("TabPanel1"));
    setTextSize(TabPanel1_->tabBar(), 10); // small tabs; the pages keep the usual size
    TabPanel1_->setUsesScrollButtons(false);
    for (const char* name : {"Basic", "Words", "Options", "Extra"}) {
        auto* tab = new QWidget;
        tab->setObjectName(QString::fromLatin1(name));
        TabPanel1_->addTab(tab, QString::fromLatin1(name));
    }
    TabPanel1_->setCurrentIndex(0);
    place(TabPanel1_, kTabPanel);
    anchors_->add(TabPanel1_, kLeftBottom);

    StaticText2_ = new QLabel(QStringLiteral("Height"), page(1));
    StaticText2_->setObjectName(QStringLiteral("StaticText2"));
    setTextSize(StaticText2_, 12);
    StaticText2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(StaticText2_, {4, 292, 49, 16});

    StaticText3_ = new QLabel(QStringLiteral("Width"), page(1));
    StaticText3_->setObjectName(QStringLiteral("StaticText3"));
    setTextSize(StaticText3_, 12);
    StaticText3_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(StaticText3_, {7, 324, 45, 16});

    LittleArrows2_ = new UpDownArrows(page(1));
    LittleArrows2_->setObjectName(QStringLiteral("LittleArrows2"));
    place(LittleArrows2_, {90, 287, 13, 23});
    connectHandler(LittleArrows2_, &UpDownArrows::up, [this] { LittleArrows2_Up(); });
    connectHandler(LittleArrows2_, &UpDownArrows::down, [this] { LittleArrows2_Down(); });

    LittleArrows3_ = new UpDownArrows(page(1));
    LittleArrows3_->setObjectName(QStringLiteral("LittleArrows3"));
    place(LittleArrows3_, {90, 319, 13, 23});
    connectHandler(LittleArrows3_, &UpDownArrows::up, [this] { LittleArrows3_Up(); });
    connectHandler(LittleArrows3_, &UpDownArrows::down, [this] { LittleArrows3_Down(); });

    CBFillUsed_ = new QCheckBox(QStringLiteral("Fill with letters used"), page(3));
    CBFillUsed_->setObjectName(QStringLiteral("CBFillUsed"));
    setTextSize(CBFillUsed_, 12);
    place(CBFillUsed_, {17, 268, 155, 20});
    CBFillUsed_->setChecked(true);
    keepInDocument(CBFillUsed_, PuzzleDocument::Check::CBFillUsed);

    CBDuplicates_ = new QCheckBox(QStringLiteral("Check for duplicates"), page(3));
    CBDuplicates_->setObjectName(QStringLiteral("CBDuplicates"));
    setTextSize(CBDuplicates_, 12);
    place(CBDuplicates_, {17, 285, 151, 20});
    CBDuplicates_->setChecked(true);
    keepInDocument(CBDuplicates_, PuzzleDocument::Check::CBDuplicates);

    CBShowSolution_ = new QCheckBox(QStringLiteral("Show solution"), page(3));
    CBShowSolution_->setObjectName(QStringLiteral("CBShowSolution"));
    setTextSize(CBShowSolution_, 12);
    place(CBShowSolution_, {17, 303, 142, 20});
    CBShowSolution_->setChecked(true);
    keepInDocument(CBShowSolution_, PuzzleDocument::Check::CBShowSolution);
    connectHandler(CBShowSolution_, &QCheckBox::toggled, [this] { CBShowSolution_Action(); });

    GroupBox1_ = new QGroupBox(QStringLiteral("Case:"), page(2));
    GroupBox1_->setObjectName(QStringLiteral("GroupBox1"));
    setTextSize(GroupBox1_, 10);
    place(GroupBox1_, {18, 266, 69, 106});

    // The three case buttons are one exclusive group on the page; the group box only frames
    // them.
    const auto makeRadio = [this](const QString& name, const QString& caption, const QRect& r) {
        auto* button = new QRadioButton(caption, page(2));
        button->setObjectName(name);
        setTextSize(button, 12);
        place(button, r);
        return button;
    };
    RadioButton1_ =
        makeRadio(QStringLiteral("RadioButton1"), QStringLiteral("UPPER"), {23, 283, 62, 19});
    keepInDocument(RadioButton1_, PuzzleDocument::Check::RadioButton1);
    connectHandler(RadioButton1_, &QRadioButton::toggled, [this](bool on) {
        if (on) {
            RadioButton1_Action();
        }
    });
    RadioButton2_ =
        makeRadio(QStringLiteral("RadioButton2"), QStringLiteral("lower"), {23, 315, 62, 20});
    RadioButton2_->setChecked(true);
    keepInDocument(RadioButton2_, PuzzleDocument::Check::RadioButton2);
    connectHandler(RadioButton2_, &QRadioButton::toggled, [this](bool on) {
        if (on) {
            RadioButton2_Action();
        }
    });
    RadioButton3_ =
        makeRadio(QStringLiteral("RadioButton3"), QStringLiteral("MiXeD"), {23, 348, 62, 20});
    keepInDocument(RadioButton3_, PuzzleDocument::Check::RadioButton3);
    connectHandler(RadioButton3_, &QRadioButton::toggled, [this](bool on) {
        if (on) {
            RadioButton3_Action();
        }
    });

    GroupBox3_ = new QGroupBox(QStringLiteral("Lengths:"), page(2));
    GroupBox3_->setObjectName(QStringLiteral("GroupBox3"));
    setTextSize(GroupBox3_, 10);
    place(GroupBox3_, {99, 266, 139, 106});

    for (const LengthBoxPlace& box : kFirstLengthBoxes) {
        makeLengthBox(box.index, box.inGroup ? GroupBox3_ : page(2), {box.left, box.top});
    }

    EditHeader_ = new QLineEdit(page(3));
    EditHeader_->setObjectName(QStringLiteral("EditHeader"));
    setTextSize(EditHeader_, 12);
    place(EditHeader_, {17, 348, 156, 22});
    keepInDocument(EditHeader_, PuzzleDocument::Text::EditHeader);
}

void Window1::_CreateControls1() {
    StaticText7_ = new QLabel(QStringLiteral("Header"), page(3));
    StaticText7_->setObjectName(QStringLiteral("StaticText7"));
    setTextSize(StaticText7_, 12);
    place(StaticText7_, {175, 351, 55, 19});

    const auto makeCheckBox = [this](int pageNumber, const QString& name, const QString& caption,
                                     const QRect& r, bool checked) {
        auto* box = new QCheckBox(caption, page(pageNumber));
        box->setObjectName(name);
        setTextSize(box, 12);
        place(box, r);
        box->setChecked(checked);
        return box;
    };

    CBPrintHeader_ = makeCheckBox(3, QStringLiteral("CBPrintHeader"),
                                  QStringLiteral("Print Header"), {17, 322, 98, 20}, true);

    ColourPick_ = new Canvas(page(3));
    ColourPick_->setObjectName(QStringLiteral("ColourPick"));
    describe(ColourPick_, QStringLiteral("Text colour"));
    place(ColourPick_, {193, 273, 38, 38});
    ColourPick_->setMouseDownHandler([this](int x, int y) {
        services_.handlerObserver();
        return runHandler([&] { return ColourPick_MouseDown(x, y); });
    });
    ColourPick_->setPaintHandler([this](QPainter& g) {
        if (alive_) {
            runHandler([&] { ColourPick_Paint(g); });
        }
    });

    CBPrintWords_ = makeCheckBox(4, QStringLiteral("CBPrintWords"),
                                 QStringLiteral("Print Guidance"), {15, 268, 121, 20}, true);
    keepInDocument(CBPrintHeader_, PuzzleDocument::Check::CBPrintHeader);
    keepInDocument(CBPrintWords_, PuzzleDocument::Check::CBPrintWords);
    connectHandler(CBPrintWords_, &QCheckBox::toggled, [this] { CBPrintWords_Action(); });
    UseCluesCheckBox_ = makeCheckBox(4, QStringLiteral("UseCluesCheckBox"),
                                     QStringLiteral("Print Clues"), {23, 287, 93, 20}, false);
    UsePhraseCheckBox_ = makeCheckBox(4, QStringLiteral("UsePhraseCheckBox"),
                                      QStringLiteral("Use Phrase"), {15, 307, 93, 20}, false);
    ListBelowCheckBox_ = makeCheckBox(4, QStringLiteral("ListBelowCheckBox"),
                                      QStringLiteral("List Below"), {15, 327, 93, 20}, false);
    theUseLockedCheckbox_ = makeCheckBox(4, QStringLiteral("theUseLockedCheckbox"),
                                         QStringLiteral("Use Locked"), {15, 347, 93, 20}, false);
    CheckBox1_ = makeCheckBox(3, QStringLiteral("CheckBox1"), QStringLiteral("Draw Border"),
                              {121, 322, 101, 20}, false);
    keepInDocument(UseCluesCheckBox_, PuzzleDocument::Check::UseCluesCheckBox);
    keepInDocument(UsePhraseCheckBox_, PuzzleDocument::Check::UsePhraseCheckBox);
    keepInDocument(ListBelowCheckBox_, PuzzleDocument::Check::ListBelowCheckBox);
    keepInDocument(theUseLockedCheckbox_, PuzzleDocument::Check::theUseLockedCheckbox);
    connectHandler(CheckBox1_, &QCheckBox::toggled, [this] { CheckBox1_Action(); });
    useInstructionsCheckBox_ =
        makeCheckBox(4, QStringLiteral("useInstructionsCheckBox"),
                     QStringLiteral("Use Instructions"), {115, 307, 123, 20}, false);
    keepInDocument(useInstructionsCheckBox_, PuzzleDocument::Check::useInstructionsCheckBox);

    flipDirs_ = new BevelButton(page(1));
    flipDirs_->setObjectName(QStringLiteral("flipDirs"));
    setTextSize(flipDirs_, 12);
    place(flipDirs_, {168, 306, kToggleSize, kToggleSize});
    pressOnReturnWhenFocused(flipDirs_);
    connectHandler(flipDirs_, &BevelButton::clicked, [this] { flipDirs_Action(); });

    // Digits only, at most three typed; code may set longer texts.
    const auto makeSizeField = [this](const QString& name, const QRect& r) {
        auto* field = new QLineEdit(page(1));
        field->setObjectName(name);
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), field));
        place(field, r);
        return field;
    };
    EditField4_ = makeSizeField(QStringLiteral("EditField4"), {57, 319, 27, 22});
    EditField3_ = makeSizeField(QStringLiteral("EditField3"), {57, 287, 27, 22});
    keepInDocument(EditField4_, PuzzleDocument::Text::EditField4);
    keepInDocument(EditField3_, PuzzleDocument::Text::EditField3);

    for (int i = 0; i < kDirectionCount; ++i) {
        auto* toggle = new dirCheckElement(i, page(1));
        dirCheck_.at(static_cast<std::size_t>(i)) = toggle;
        toggle->setObjectName(QStringLiteral("dirCheck"));
        toggle->setPicture(arrowPicture(i));
        place(toggle,
              {kDirectionPlaces.at(static_cast<std::size_t>(i)), QSize(kToggleSize, kToggleSize)});
        toggle->setChecked(true);
        keepInDocument(toggle, [this, i](bool on) { return doc_.setDirection(i, on); });
    }

    makeLengthBox(15, page(2), {204, 351});
    makeLengthBox(6, page(2), {170, 304});

    WordCanvas_ = new Canvas(content_);
    WordCanvas_->setObjectName(QStringLiteral("WordCanvas"));
    place(WordCanvas_, {280, 13, 298, 349});
    anchors_->add(WordCanvas_, kAllEdges);
    WordCanvas_->setMouseDownHandler([this](int x, int y) {
        services_.handlerObserver();
        return runHandler([&] { return WordCanvas_MouseDown(x, y); });
    });
    WordCanvas_->setMouseDragHandler([this](int x, int y) {
        services_.handlerObserver();
        runHandler([&] { WordCanvas_MouseDrag(x, y); });
    });
    WordCanvas_->setPaintHandler([this](QPainter& g) {
        if (alive_) {
            runHandler([&] { WordCanvas_Paint(g); });
        }
    });
    WordCanvas_->setWheelHandler(
        [this](QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers mods) {
            services_.handlerObserver();
            return runHandler([&] { return WordCanvas_MouseWheel(angleDelta, pixelDelta, mods); });
        });
    WordCanvas_->setMenuRunner(services_.popUpMenu);
    WordCanvas_->setContextMenuHandlers(
        [this](QMenu& base, int x, int y) {
            services_.handlerObserver();
            return runHandler([&] { return WordCanvas_ConstructContextualMenu(base, x, y); });
        },
        [this](QAction* item) {
            services_.handlerObserver();
            return runHandler([&] { return WordCanvas_ContextualMenuAction(item); });
        });

    EditField1_ = new QLineEdit(content_);
    EditField1_->setObjectName(QStringLiteral("EditField1"));
    setTextSize(EditField1_, 12);
    place(EditField1_, {12, 143, 130, 27});
    anchors_->add(EditField1_, kLeftBottom);
    EditField1_->installEventFilter(this);

    const auto makeButton = [this](const QString& name, const QString& caption, const QRect& r) {
        auto* button = new QPushButton(caption, content_);
        button->setObjectName(name);
        setTextSize(button, 12);
        pressOnReturnWhenFocused(button); // in the word-entry field it adds the word
        place(button, r);
        anchors_->add(button, kLeftBottom);
        return button;
    };
    PushButton1_ =
        makeButton(QStringLiteral("PushButton1"), QStringLiteral("Add"), {12, 177, 60, 20});
    connectHandler(PushButton1_, &QPushButton::clicked, [this] { PushButton1_Action(); });
    PushButton2_ =
        makeButton(QStringLiteral("PushButton2"), QStringLiteral("Delete"), {12, 208, 60, 20});
    connectHandler(PushButton2_, &QPushButton::clicked, [this] { PushButton2_Action(); });

    ProgressBar1_ = new QProgressBar(content_);
    ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    place(ProgressBar1_, {6, 385, 577, 12});
    ProgressBar1_->setRange(0, 10000);
    ProgressBar1_->setValue(0);
    ProgressBar1_->setTextVisible(false);
    anchors_->add(ProgressBar1_, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

    StartStop_ =
        makeButton(QStringLiteral("StartStop"), QStringLiteral("Create"), {83, 177, 60, 20});
    connectHandler(StartStop_, &QPushButton::clicked, [this] { StartStop_Action(); });

    const auto makeScrollBar = [this](const QString& name, Qt::Orientation orientation,
                                      const QRect& r, Qt::Edges edges) {
        auto* bar = new QScrollBar(orientation, content_);
        bar->setObjectName(name);
        place(bar, r);
        bar->setRange(0, 1);
        bar->setValue(0);
        bar->setSingleStep(1);
        bar->setPageStep(kScrollPageStep);
        bar->setTracking(true);
        anchors_->add(bar, edges);
        return bar;
    };
    hScrollBar_ = makeScrollBar(QStringLiteral("hScrollBar"), Qt::Horizontal, {279, 364, 298, 18},
                                Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    connectHandler(hScrollBar_, &QScrollBar::valueChanged, [this] { hScrollBar_ValueChanged(); });
}

void Window1::_CreateControls2() {
    vScrollBar_ = new QScrollBar(Qt::Vertical, content_);
    vScrollBar_->setObjectName(QStringLiteral("vScrollBar"));
    place(vScrollBar_, {580, 13, 18, 350});
    vScrollBar_->setRange(0, 1);
    vScrollBar_->setValue(0);
    vScrollBar_->setSingleStep(1);
    vScrollBar_->setPageStep(kScrollPageStep);
    vScrollBar_->setTracking(true);
    anchors_->add(vScrollBar_, Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    connectHandler(vScrollBar_, &QScrollBar::valueChanged, [this] { vScrollBar_ValueChanged(); });

    const auto makeNumberField = [this](const QString& name, const QRect& r) {
        auto* field = new QLineEdit(QStringLiteral("18"), content_);
        field->setObjectName(name);
        setTextSize(field, 12);
        field->setReadOnly(true);
        place(field, r);
        anchors_->add(field, kLeftBottom);
        return field;
    };
    const auto makeArrows = [this](const QString& name, const QRect& r) {
        auto* arrows = new UpDownArrows(content_);
        arrows->setObjectName(name);
        place(arrows, r);
        anchors_->add(arrows, kLeftBottom);
        return arrows;
    };

    EditField5_ = makeNumberField(QStringLiteral("EditField5"), {188, 176, 31, 23});
    describe(EditField5_, QStringLiteral("Letter size"));

    NudgeButton_ = new QPushButton(QStringLiteral("Nudge"), content_);
    NudgeButton_->setObjectName(QStringLiteral("NudgeButton"));
    setTextSize(NudgeButton_, 12);
    pressOnReturnWhenFocused(NudgeButton_);
    place(NudgeButton_, {83, 208, 60, 20});
    NudgeButton_->setEnabled(false);
    anchors_->add(NudgeButton_, kLeftBottom);
    connectHandler(NudgeButton_, &QPushButton::clicked, [this] { NudgeButton_Action(); });

    LittleArrows1_ = makeArrows(QStringLiteral("LittleArrows1"), {221, 176, 13, 23});
    connectHandler(LittleArrows1_, &UpDownArrows::up, [this] { LittleArrows1_Up(); });
    connectHandler(LittleArrows1_, &UpDownArrows::down, [this] { LittleArrows1_Down(); });

    EFSpacing_ = makeNumberField(QStringLiteral("EFSpacing"), {188, 203, 31, 23});
    describe(EFSpacing_, QStringLiteral("Letter spacing"));

    LASpacing_ = makeArrows(QStringLiteral("LASpacing"), {221, 203, 13, 23});
    connectHandler(LASpacing_, &UpDownArrows::up, [this] { LASpacing_Up(); });
    connectHandler(LASpacing_, &UpDownArrows::down, [this] { LASpacing_Down(); });

    ChasingArrows1_ = new ProgressWheel(content_);
    ChasingArrows1_->setObjectName(QStringLiteral("ChasingArrows1"));
    place(ChasingArrows1_, {161, 195, 16, 16});
    ChasingArrows1_->setVisible(false);
    anchors_->add(ChasingArrows1_, kLeftBottom);

    WindowSplitter1_ = new WindowSplitter(content_);
    WindowSplitter1_->setObjectName(QStringLiteral("WindowSplitter1"));
    place(WindowSplitter1_, {264, 0, 8, 386});
    WindowSplitter1_->setMinimumBefore(250);
    WindowSplitter1_->setMinimumAfter(100);
    anchors_->add(WindowSplitter1_, Qt::TopEdge | Qt::BottomEdge);
    connectHandler(WindowSplitter1_, &WindowSplitter::splitterMoved,
                   [this](int dx, int dy) { WindowSplitter1_SplitterMoved(dx, dy); });
    connectHandler(WindowSplitter1_, &WindowSplitter::mouseEntered,
                   [this] { WindowSplitter1_MouseEnter(); });
    connectHandler(WindowSplitter1_, &WindowSplitter::mouseExited,
                   [this] { WindowSplitter1_MouseExit(); });
    connectHandler(WindowSplitter1_, &WindowSplitter::mousePressed,
                   [this](int x, int y) { WindowSplitter1_MouseDown(x, y); });
    connectHandler(WindowSplitter1_, &WindowSplitter::mouseReleased,
                   [this](int x, int y) { WindowSplitter1_MouseUp(x, y); });

    ListBox1_ = new ListBox(content_);
    ListBox1_->setObjectName(QStringLiteral("ListBox1"));
    setTextSize(ListBox1_, 12);
    ListBox1_->setColumnCount(2);
    ListBox1_->setHorizontalHeaderLabels({QStringLiteral("Words"), QStringLiteral("Clues")});
    place(ListBox1_, {12, 12, 238, 124});
    // Two columns of equal width; the user may resize them.
    ListBox1_->setColumnWidth(0, (ListBox1_->width() - 2 * ListBox1_->frameWidth()) / 2);
    ListBox1_->verticalHeader()->setDefaultSectionSize(ListBox1_->fontMetrics().height() + 4);
    anchors_->add(ListBox1_, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
    ListBox1_->setBackgroundPainter([this](QPainter& g, const QRect& cell, int row, int column) {
        return alive_ &&
               runHandler([&] { return ListBox1_CellBackgroundPaint(g, cell, row, column); });
    });
    connectHandler(ListBox1_, &ListBox::cellAction,
                   [this](int row, int column) { ListBox1_CellAction(row, column); });
    connectHandler(ListBox1_, &ListBox::cellDoubleClicked, [this] { ListBox1_DoubleClick(); });
    connectHandler(ListBox1_, &ListBox::itemSelectionChanged, [this] { ListBox1_Change(); });
    // Not a user's event: no handler hears of it.
    ListBox1_->installEventFilter(this);

    InvisibleEditField_ = new QTextEdit(content_);
    InvisibleEditField_->setObjectName(QStringLiteral("InvisibleEditField"));
    setTextSize(InvisibleEditField_, 12);
    InvisibleEditField_->setAcceptRichText(true);
    InvisibleEditField_->setFrameShape(QFrame::NoFrame);
    InvisibleEditField_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(InvisibleEditField_, {151, 148, 80, 22});
    InvisibleEditField_->setEnabled(false);
    InvisibleEditField_->setVisible(false);

    const auto makeTimer = [this](const QString& name) {
        auto* timer = new WindowTimer(this);
        timer->setObjectName(name);
        timer->_SetWindow(this);
        return timer;
    };
    Timer1_ = makeTimer(QStringLiteral("Timer1"));
    connectHandler(Timer1_, &QTimer::timeout, [this] { Timer1_Action(); });
    Timer2_ = makeTimer(QStringLiteral("Timer2"));
    connectHandler(Timer2_, &QTimer::timeout, [this] { Timer2_Action(); });
}

void Window1::setUpKeyboard() {
    LittleArrows2_->stepWithKeysOf(EditField3_);
    LittleArrows3_->stepWithKeysOf(EditField4_);
    LittleArrows1_->stepWithKeysOf(EditField5_);
    LASpacing_->stepWithKeysOf(EFSpacing_);
    // Tab leaves the list for the next control; the arrow keys move within it.
    ListBox1_->setTabKeyNavigation(false);
    // The tab bar is a stop of its own in the order below; the panel, made first, would be
    // another one at its place, leading to the bar too.
    TabPanel1_->setFocusProxy(nullptr);
    TabPanel1_->setFocusPolicy(Qt::NoFocus);
    // The swatch opens the colour dialog on Space or Return too.
    ColourPick_->setFocusPolicy(Qt::StrongFocus);
    ColourPick_->installEventFilter(this);

    // Reading order: the left column from the top, each row left to right, the page in front
    // last; on a page, a block of controls (the case buttons, the lengths, the direction grid)
    // is read whole. The case buttons, exclusive, are one stop: the arrow keys choose among
    // them. The canvas's scroll bars take no part.
    QList<QWidget*> order{
        ListBox1_,    EditField1_, PushButton1_,         StartStop_,  EditField5_, PushButton2_,
        NudgeButton_, EFSpacing_,  TabPanel1_->tabBar(), EditField3_, EditField4_};
    for (int direction : {7, 0, 1, 6}) {
        order << dirCheck(direction);
    }
    order << flipDirs_;
    for (int direction : {2, 5, 4, 3}) {
        order << dirCheck(direction);
    }
    order << RadioButton1_ << RadioButton2_ << RadioButton3_;
    for (int i = 0; i < kLengthFlagCount; ++i) {
        order << CBLength1(i);
    }
    order << CBFillUsed_ << CBDuplicates_ << CBShowSolution_ << ColourPick_ << CBPrintHeader_
          << CheckBox1_ << EditHeader_;
    order << CBPrintWords_ << UseCluesCheckBox_ << UsePhraseCheckBox_ << useInstructionsCheckBox_
          << ListBelowCheckBox_ << theUseLockedCheckbox_;
    setTabChain(order);
}

void Window1::runControlOpenEvents() {
    // Once, in creation order, as the window opens and before its own Open event.
    ListBox1_Open();
}
