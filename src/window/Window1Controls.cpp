// Building the document window: its form, then its handlers connected to the controls.

#include "Window1.h"
#include "Window1Handlers.h"

#include "Anchors.h"
#include "Window1GroupElements.h"
#include "framework/Memory.h"
#include "puzzle/SortedList.h"
#include "shell/Canvas.h"
#include "shell/ListBox.h"
#include "shell/UpDownArrows.h"
#include "shell/WindowSplitter.h"
#include "shell/WindowTimer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using window_detail::runHandler;

// Each handler is wrapped in a slot that takes whatever arguments the signal carries.
// callWithOrWithout lets the handlers below either take those arguments or ignore them, so
// CBShowSolution_Action can hang on toggled(bool) just as the radio buttons' lambdas take the
// bool. runHandler keeps an exception from leaving the slot.
template <class Sender, class Signal, class Fn>
void Window1::connectHandler(Sender* sender, Signal signal, Fn handler) {
    // The window is the context object, so Qt drops the connection when the window is destroyed.
    connect(sender, signal, this, [this, handler](const auto&... args) {
        // Off from the start of the destructor on, so controls torn down with the central widget
        // never reach a handler, even if they emit on the way out.
        if (!alive_) {
            return;
        }
        // The observer hears of each handler before it runs, and it hears of it even when the
        // handler then throws.
        services_.handlerObserver();
        runHandler([&] { window_detail::callWithOrWithout(handler, args...); });
    });
}

// ---- Construction

Window1::Window1(Shell& shell, PrefContainer& prefs, WindowServices services)
    : DocumentWindow(shell), services_(std::move(services)), prefs_(prefs),
      anchors_(std::make_unique<Anchors>(Window1Form::kDesignSize)) {
    // Every handler wrapper calls the observer unconditionally, and an empty std::function would
    // throw std::bad_function_call, so a missing observer becomes a no-op.
    if (!services_.handlerObserver) {
        services_.handlerObserver = [] {};
    }
    // The import's reader and the run's starter are handed over before any control is connected,
    // so no handler can start either with its default still in place.
    listImport_.setReader(services_.listReader);
    run_.setStarter(services_.runStarter);
    setTitle(QStringLiteral("Untitled"));
    // The form builds and sets every control before any connection exists, so the initial values
    // it gives them run no handler and change no document.
    ui_.setUp(*this, *anchors_);
    connectControls();
    AddMenuHandlers();
}

Window1::~Window1() {
    // The controls go first, while the window is whole, and reach no handler as they go.
    alive_ = false;
    // Stopped before the controls go, so no timeout is queued against a window being torn down.
    ui_.Timer1->stop();
    // takeCentralWidget releases the window's ownership of the controls, so this delete is the one
    // that destroys them, now, while doc_, run_ and the rest are still whole.
    delete takeCentralWidget();
    // The document and the memory its puzzles searched in go with the window, after this:
    // what they held is given back then.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { framework::giveBackFreeMemory(); });
}

// Listens to toggled, not clicked, so programmatic setChecked calls also reach the document;
// showOptions blocks signals to avoid exactly that. Qt calls slots in connection order, so
// connecting this before the control's handler means the handler already sees the updated
// document.
void Window1::keepInDocument(QAbstractButton* control,
                             std::function<DocumentChange(bool on)> operation) {
    connect(control, &QAbstractButton::toggled, this,
            [this, operation = std::move(operation)](bool on) {
                if (alive_) {
                    documentChanged(operation(on));
                }
            });
}

// Adapts a named document check to the general form, with the box captured by value.
void Window1::keepInDocument(QAbstractButton* control, PuzzleDocument::Check box) {
    keepInDocument(control, [this, box](bool on) { return doc_.setCheck(box, on); });
}

// textChanged fires on every keystroke and on setText, which is why showDocument sets these fields
// under a QSignalBlocker.
void Window1::keepInDocument(QLineEdit* control, PuzzleDocument::Text field) {
    connect(control, &QLineEdit::textChanged, this, [this, field](const QString& text) {
        if (alive_) {
            documentChanged(doc_.setText(field, text));
        }
    });
}

void Window1::connectControls() {
    // In creation order; a control's document operation before its handler.
    ui_.content->installEventFilter(this);

    connectHandler(ui_.LittleArrows2, &UpDownArrows::up, [this] { LittleArrows2_Up(); });
    connectHandler(ui_.LittleArrows2, &UpDownArrows::down, [this] { LittleArrows2_Down(); });
    connectHandler(ui_.LittleArrows3, &UpDownArrows::up, [this] { LittleArrows3_Up(); });
    connectHandler(ui_.LittleArrows3, &UpDownArrows::down, [this] { LittleArrows3_Down(); });
    keepInDocument(ui_.CBFillUsed, PuzzleDocument::Check::CBFillUsed);
    keepInDocument(ui_.CBDuplicates, PuzzleDocument::Check::CBDuplicates);
    keepInDocument(ui_.CBShowSolution, PuzzleDocument::Check::CBShowSolution);
    connectHandler(ui_.CBShowSolution, &QCheckBox::toggled, [this] { CBShowSolution_Action(); });
    // In the auto-exclusive group, both the button turned off and the button turned on emit
    // toggled. The document operation records both, but the case handler runs only for the button
    // that came on, so one click runs one handler.
    keepInDocument(ui_.RadioButton1, PuzzleDocument::Check::RadioButton1);
    connectHandler(ui_.RadioButton1, &QRadioButton::toggled, [this](bool on) {
        if (on) {
            RadioButton1_Action();
        }
    });
    keepInDocument(ui_.RadioButton2, PuzzleDocument::Check::RadioButton2);
    connectHandler(ui_.RadioButton2, &QRadioButton::toggled, [this](bool on) {
        if (on) {
            RadioButton2_Action();
        }
    });
    keepInDocument(ui_.RadioButton3, PuzzleDocument::Check::RadioButton3);
    connectHandler(ui_.RadioButton3, &QRadioButton::toggled, [this](bool on) {
        if (on) {
            RadioButton3_Action();
        }
    });
    // index is captured by value, so each length box keeps its own slot: box 2 calls setLength(2,
    // on) and then CBLength1_Action(2).
    for (int index = 0; index < kLengthFlagCount; ++index) {
        CBLength1Element* box = ui_.CBLength1(index);
        keepInDocument(box, [this, index](bool on) { return doc_.setLength(index, on); });
        connectHandler(box, &QCheckBox::toggled, [this, index] { CBLength1_Action(index); });
    }
    keepInDocument(ui_.EditHeader, PuzzleDocument::Text::EditHeader);

    // A direct handler instead of a signal, because its return value tells the swatch whether the
    // press was taken.
    ui_.ColourPick->setMouseDownHandler([this](int x, int y) {
        services_.handlerObserver();
        return runHandler([&] { return ColourPick_MouseDown(x, y); });
    });
    // Paint can be requested during teardown, so once alive_ is off the swatch is left unpainted.
    ui_.ColourPick->setPaintHandler([this](QPainter& g, const QRect& /*exposed*/) {
        if (alive_) {
            runHandler([&] { ColourPick_Paint(g); });
        }
    });
    keepInDocument(ui_.CBPrintHeader, PuzzleDocument::Check::CBPrintHeader);
    keepInDocument(ui_.CBPrintWords, PuzzleDocument::Check::CBPrintWords);
    connectHandler(ui_.CBPrintWords, &QCheckBox::toggled, [this] { CBPrintWords_Action(); });
    keepInDocument(ui_.UseCluesCheckBox, PuzzleDocument::Check::UseCluesCheckBox);
    keepInDocument(ui_.UsePhraseCheckBox, PuzzleDocument::Check::UsePhraseCheckBox);
    keepInDocument(ui_.ListBelowCheckBox, PuzzleDocument::Check::ListBelowCheckBox);
    keepInDocument(ui_.theUseLockedCheckbox, PuzzleDocument::Check::theUseLockedCheckbox);
    connectHandler(ui_.CheckBox1, &QCheckBox::toggled, [this] { CheckBox1_Action(); });
    keepInDocument(ui_.useInstructionsCheckBox, PuzzleDocument::Check::useInstructionsCheckBox);
    connectHandler(ui_.flipDirs, &BevelButton::clicked, [this] { flipDirs_Action(); });
    keepInDocument(ui_.EditField4, PuzzleDocument::Text::EditField4);
    keepInDocument(ui_.EditField3, PuzzleDocument::Text::EditField3);
    // Direction boxes only keep the document in step; no window handler follows them.
    for (int i = 0; i < kDirectionCount; ++i) {
        keepInDocument(ui_.dirCheck(i), [this, i](bool on) { return doc_.setDirection(i, on); });
    }

    // The returned bool is whether the canvas keeps the mouse; WordCanvas_MouseDown returns true
    // for a plain press so that the drags after it arrive here.
    ui_.WordCanvas->setMouseDownHandler([this](int x, int y) {
        services_.handlerObserver();
        return runHandler([&] { return WordCanvas_MouseDown(x, y); });
    });
    ui_.WordCanvas->setMouseDragHandler([this](int x, int y) {
        services_.handlerObserver();
        runHandler([&] { WordCanvas_MouseDrag(x, y); });
    });
    ui_.WordCanvas->setPaintHandler([this](QPainter& g, const QRect& /*exposed*/) {
        if (alive_) {
            runHandler([&] { WordCanvas_Paint(g); });
        }
    });
    ui_.WordCanvas->setWheelHandler(
        [this](QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers mods) {
            services_.handlerObserver();
            return runHandler([&] { return WordCanvas_MouseWheel(angleDelta, pixelDelta, mods); });
        });
    // The cell cursor scrolls the picture through the bars, which hold it to their ranges.
    ui_.WordCanvas->setScrollAccess(
        [this] { return QPoint(ui_.hScrollBar->value(), ui_.vScrollBar->value()); },
        [this](QPoint to) {
            // setValue clamps to each bar's range and emits valueChanged, which runs the bar's
            // handler below, so the view and the repaint follow from here.
            ui_.hScrollBar->setValue(to.x());
            ui_.vScrollBar->setValue(to.y());
        });
    // Menus pop up through the service, which the header leaves empty for the platform's own.
    ui_.WordCanvas->setMenuRunner(services_.popUpMenu);
    ui_.WordCanvas->setContextMenuHandlers(
        [this](QMenu& base, int x, int y) {
            services_.handlerObserver();
            return runHandler([&] { return WordCanvas_ConstructContextualMenu(base, x, y); });
        },
        [this](QAction* item) {
            services_.handlerObserver();
            return runHandler([&] { return WordCanvas_ContextualMenuAction(item); });
        });

    // Keys typed in the entry field are judged in eventFilter; Ctrl combinations are left to the
    // field itself.
    ui_.EditField1->installEventFilter(this);
    connectHandler(ui_.PushButton1, &QPushButton::clicked, [this] { PushButton1_Action(); });
    connectHandler(ui_.PushButton2, &QPushButton::clicked, [this] { PushButton2_Action(); });
    connectHandler(ui_.StartStop, &QPushButton::clicked, [this] { StartStop_Action(); });
    // These also run when a range change moves a bar's value, as the maxima set in Event_Open can.
    connectHandler(ui_.hScrollBar, &QScrollBar::valueChanged,
                   [this] { hScrollBar_ValueChanged(); });
    connectHandler(ui_.vScrollBar, &QScrollBar::valueChanged,
                   [this] { vScrollBar_ValueChanged(); });
    connectHandler(ui_.NudgeButton, &QPushButton::clicked, [this] { NudgeButton_Action(); });
    connectHandler(ui_.LittleArrows1, &UpDownArrows::up, [this] { LittleArrows1_Up(); });
    connectHandler(ui_.LittleArrows1, &UpDownArrows::down, [this] { LittleArrows1_Down(); });
    connectHandler(ui_.LASpacing, &UpDownArrows::up, [this] { LASpacing_Up(); });
    connectHandler(ui_.LASpacing, &UpDownArrows::down, [this] { LASpacing_Down(); });

    connectHandler(ui_.WindowSplitter1, &WindowSplitter::splitterMoved,
                   [this](int dx, int dy) { WindowSplitter1_SplitterMoved(dx, dy); });
    connectHandler(ui_.WindowSplitter1, &WindowSplitter::mouseEntered,
                   [this] { WindowSplitter1_MouseEnter(); });
    connectHandler(ui_.WindowSplitter1, &WindowSplitter::mouseExited,
                   [this] { WindowSplitter1_MouseExit(); });
    connectHandler(ui_.WindowSplitter1, &WindowSplitter::mousePressed,
                   [this](int x, int y) { WindowSplitter1_MouseDown(x, y); });
    connectHandler(ui_.WindowSplitter1, &WindowSplitter::mouseReleased,
                   [this](int x, int y) { WindowSplitter1_MouseUp(x, y); });

    // Returns false without painting once teardown has begun.
    ui_.ListBox1->setBackgroundPainter([this](QPainter& g, const QRect& cell, int row, int column) {
        return alive_ &&
               runHandler([&] { return ListBox1_CellBackgroundPaint(g, cell, row, column); });
    });
    connectHandler(ui_.ListBox1, &ListBox::cellAction,
                   [this](int row, int column) { ListBox1_CellAction(row, column); });
    connectHandler(ui_.ListBox1, &ListBox::cellDoubleClicked, [this] { ListBox1_DoubleClick(); });
    // Return on a row does what a double-click does: the keyboard's way to highlight a word.
    connectHandler(ui_.ListBox1, &ListBox::cellActivated, [this] { ListBox1_DoubleClick(); });
    connectHandler(ui_.ListBox1, &ListBox::itemSelectionChanged, [this] { ListBox1_Change(); });
    // Not a user's event: no handler hears of it.
    ui_.ListBox1->installEventFilter(this);

    // Timer1 is stopped in the destructor before the controls are deleted.
    connectHandler(ui_.Timer1, &QTimer::timeout, [this] { Timer1_Action(); });

    // Space or Return on the swatch does what a click does.
    ui_.ColourPick->installEventFilter(this);
}

// Called from Event_Open after showDocument and before DocumentWindow::Event_Open, so the list box
// opens on the controls as the document set them.
void Window1::runControlOpenEvents() {
    // Once, in creation order, as the window opens and before its own Open event.
    ListBox1_Open();
}
