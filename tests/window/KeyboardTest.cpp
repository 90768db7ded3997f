// The document window from the keyboard: where the keyboard starts, Tab's way through its
// controls, the keys that step its number fields, Return and Space on its buttons, toggles and
// colour swatch, the keys of the puzzle, typing on under a notice, and the close question.

#include "WindowTestSupport.h"

#include "files/DocumentTestSupport.h"
#include "files/PuzzleDatabase.h"
#include "framework/Messages.h"
#include "puzzle/SortedList.h"
#include "shell/MsgWindow.h"
#include "support/KeyboardWalk.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWindow>

namespace {

class KeyboardTest : public WindowTest {
protected:
    QString directions(const Window1& w) const {
        QString s;
        for (int i = 0; i < 8; ++i) {
            s += w.form().dirCheck(i)->isChecked() ? u'1' : u'0';
        }
        return s;
    }

    // The case button that is checked.
    static QWidget* checkedCase(const Window1& w) {
        for (QRadioButton* button :
             {w.form().RadioButton1, w.form().RadioButton2, w.form().RadioButton3}) {
            if (button->isChecked()) {
                return button;
            }
        }
        return nullptr;
    }
};

// Keys as the keyboard sends them: to whatever window has the focus, and there to its focused
// control.
void typeToFocus(const QString& text) {
    for (const QChar c : text) {
        QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1());
    }
}

void pressToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QGuiApplication::focusWindow(), key, modifiers);
}

MsgWindow* shownNotice() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* notice = qobject_cast<MsgWindow*>(w); notice != nullptr && notice->isVisible()) {
            return notice;
        }
    }
    return nullptr;
}

} // namespace

// Tab walks the left column from the top, each row left to right, then the page in front
// (a block, such as the direction grid, the case buttons or the lengths, read whole), then the
// puzzle, and round again. The canvas's scroll bars are the mouse's: its keys scroll it.
TEST_F(KeyboardTest, TabFollowsReadingOrderOnEveryPage) {
    Window1* w = frontWindow();
    ControlNames names;
    QList<QWidget*> grid;
    for (int i : {7, 0, 1, 6, -1, 2, 5, 4, 3}) {
        QWidget* control =
            i < 0 ? static_cast<QWidget*>(w->form().flipDirs) : w->form().dirCheck(i);
        grid << control;
        names.name(control,
                   i < 0 ? QStringLiteral("flipDirs") : QStringLiteral("dirCheck %1").arg(i));
    }
    QList<QWidget*> lengths;
    for (int i = 0; i < 16; ++i) {
        lengths << w->form().CBLength1(i);
        names.name(w->form().CBLength1(i),
                   QStringLiteral("length ") + w->form().CBLength1(i)->text());
    }
    // Every control but the page's: enabled, as a word makes Delete and a puzzle Nudge.
    enterWords(*w, {QStringLiteral("cab")});
    w->form().NudgeButton->setEnabled(true);
    QTabBar* tabs = w->form().TabPanel1->tabBar();
    const QList<QWidget*> column{w->form().ListBox1,    w->form().EditField1, w->form().PushButton1,
                                 w->form().StartStop,   w->form().EditField5, w->form().PushButton2,
                                 w->form().NudgeButton, w->form().EFSpacing,  tabs};
    const std::vector<QList<QWidget*>> pages = {
        QList<QWidget*>{w->form().EditField3, w->form().EditField4} + grid,
        QList<QWidget*>{checkedCase(*w)} + lengths, // the case buttons: one stop
        {w->form().CBFillUsed, w->form().CBDuplicates, w->form().CBShowSolution,
         w->form().ColourPick, w->form().CBPrintHeader, w->form().CheckBox1, w->form().EditHeader},
        {w->form().CBPrintWords, w->form().UseCluesCheckBox, w->form().UsePhraseCheckBox,
         w->form().useInstructionsCheckBox, w->form().ListBelowCheckBox,
         w->form().theUseLockedCheckbox},
    };
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(w->form().TabPanel1->tabText(page).toStdString());
        w->form().TabPanel1->setCurrentIndex(page);
        const QList<QWidget*> order = column.mid(1) + pages.at(static_cast<std::size_t>(page)) +
                                      QList<QWidget*>{w->form().WordCanvas, w->form().ListBox1};
        EXPECT_EQ(names.of(tabWalk(w->form().ListBox1, order.size())), names.of(order));
    }
}

// Up and Down step a number field as its arrows do, Page Up and Page Down ten steps, each
// within its range; the letter size carries the spacing along. Digits still type into the
// grid-size fields.
TEST_F(KeyboardTest, KeysStepTheNumberFieldsWithinTheirRanges) {
    Window1* w = openWindow();
    struct Case {
        QLineEdit* field;
        int start;
        Qt::Key pressed;
        const char* shown;
        int spacing; // afterwards
        bool puzzleValid;
    };
    const std::vector<Case> cases = {
        {w->form().EditField3, 2, Qt::Key_Down, "1", 30, false},
        {w->form().EditField3, 1, Qt::Key_Down, "1", 30, true},
        {w->form().EditField3, 1, Qt::Key_PageUp, "11", 30, true},
        {w->form().EditField4, 995, Qt::Key_PageUp, "999", 30, true},
        {w->form().EditField4, 15, Qt::Key_PageDown, "5", 30, false},
        {w->form().EditField5, 12, Qt::Key_Up, "13", 13, true},
        {w->form().EditField5, 12, Qt::Key_PageDown, "8", 8, true},
        {w->form().EditField5, 8, Qt::Key_Down, "8", 30, true},
        {w->form().EFSpacing, 9, Qt::Key_Down, "8", 8, true},
        {w->form().EFSpacing, 8, Qt::Key_Down, "8", 8, true},
        {w->form().EFSpacing, 12, Qt::Key_PageUp, "22", 22, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.field->objectName().toStdString() << ' ' << c.start << ' ' << c.pressed);
        showEdited(*w, [&](PuzzleDocument& d) {
            d.theFontSize = c.field == w->form().EditField5 ? c.start : 20;
            d.theFontSpacing = c.field == w->form().EFSpacing ? c.start : 30;
            d.EditField3 = QString::number(c.field == w->form().EditField3 ? c.start : 10);
            d.EditField4 = QString::number(c.field == w->form().EditField4 ? c.start : 10);
            makeValid(d);
        });
        w->form().TabPanel1->setCurrentIndex(0);
        pressOn(c.field, c.pressed);
        EXPECT_EQ(c.field->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(w->document().theFontSpacing, c.spacing);
        EXPECT_EQ(w->form().EFSpacing->text(), QString::number(c.spacing));
        EXPECT_EQ(w->document().puzzleValid(), c.puzzleValid);
    }
    w->form().EditField3->selectAll();
    QTest::keyClicks(w->form().EditField3, QStringLiteral("42"));
    EXPECT_EQ(w->document().EditField3, QStringLiteral("42"));
}

// Return presses the focused button, as Space does; in the entry field it adds the word and
// presses no button.
TEST_F(KeyboardTest, ReturnPressesTheFocusedButton) {
    useFakeRuns();
    Window1* w = openWindow();
    w->form().EditField1->setText(QStringLiteral("cab"));
    pressOn(w->form().PushButton1, Qt::Key_Return);
    EXPECT_EQ(rowsOf(w->form().ListBox1), QStringList{QStringLiteral("cab")}) << "Add";
    w->form().EditField1->setText(QStringLiteral("dog"));
    pressOn(w->form().EditField1, Qt::Key_Enter);
    EXPECT_EQ(rowsOf(w->form().ListBox1),
              (QStringList{QStringLiteral("cab"), QStringLiteral("dog")}));
    EXPECT_EQ(engine_.starts(), 0) << "Return in the field starts no run";

    w->form().ListBox1->selectRow(1);
    pressOn(w->form().PushButton2, Qt::Key_Enter);
    EXPECT_EQ(rowsOf(w->form().ListBox1), QStringList{QStringLiteral("cab")}) << "Delete";

    pressOn(w->form().StartStop, Qt::Key_Return);
    EXPECT_EQ(engine_.starts(), 1) << "Create";
    EXPECT_TRUE(w->generationRun().creating());
    EXPECT_EQ(w->form().StartStop->text(), QStringLiteral("Stop"));
}

// A click on Add or Create presses it and leaves the keyboard in the word field: the next word
// typed, and Return, add it there; Return presses neither button again, and the puzzle made
// stays.
TEST_F(KeyboardTest, AClickOnAButtonLeavesTheKeyboardInTheWordField) {
    useFakeRuns();
    Window1* w = frontWindow();
    const auto enter = [](const QString& word) {
        typeToFocus(word);
        pressToFocus(Qt::Key_Return);
    };
    for (const char* word : {"pear", "plum", "kiwi", "lime"}) {
        enter(QString::fromLatin1(word));
    }
    typeToFocus(QStringLiteral("fig"));
    QTest::mouseClick(w->form().PushButton1, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), w->form().EditField1) << "after Add";
    enter(QStringLiteral("date"));
    EXPECT_TRUE(rowsOf(w->form().ListBox1).contains(QStringLiteral("fig")));
    EXPECT_TRUE(rowsOf(w->form().ListBox1).contains(QStringLiteral("date")));
    EXPECT_EQ(shownNotice(), nullptr) << "no empty word added";

    QTest::mouseClick(w->form().StartStop, Qt::LeftButton);
    w->form().Timer1->stop(); // the test ticks for itself
    ASSERT_TRUE(engine_.finish());
    settle();
    fire(w->form().Timer1);
    ASSERT_EQ(w->form().StartStop->text(), QStringLiteral("Create"));
    const std::shared_ptr<Puzzle> made = w->document().z;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), w->form().EditField1) << "after Create";
    enter(QStringLiteral("yam"));
    EXPECT_TRUE(rowsOf(w->form().ListBox1).contains(QStringLiteral("yam")));
    EXPECT_EQ(rowsOf(w->form().ListBox1).size(), 7);
    EXPECT_EQ(engine_.starts(), 1) << "Return made no puzzle again";
    EXPECT_EQ(w->document().z, made);
}

// Ctrl+Tab and Ctrl+Page Down turn the settings pages, Ctrl+Shift+Tab and Ctrl+Page Up back,
// from any control of the window: the word field, the list and the buttons keep the keyboard;
// from a control on the page that goes it moves on to the new page.
TEST_F(KeyboardTest, PagesTurnByKeysFromAnyControl) {
    Window1* w = frontWindow();
    QTabWidget* panel = w->form().TabPanel1;
    const auto field = [](Window1& x) -> QWidget* { return x.form().EditField1; };
    const auto list = [](Window1& x) -> QWidget* { return x.form().ListBox1; };
    const auto create = [](Window1& x) -> QWidget* { return x.form().StartStop; };
    const auto height = [](Window1& x) -> QWidget* { return x.form().EditField3; };
    constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    struct Case {
        QWidget* (*from)(Window1&);
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    const Case cases[] = {
        {field, Qt::Key_Tab, Qt::ControlModifier, 1},     {field, Qt::Key_Backtab, kCtrlShift, 0},
        {list, Qt::Key_PageDown, Qt::ControlModifier, 1}, {create, Qt::Key_Tab, kCtrlShift, 0},
        {field, Qt::Key_PageUp, Qt::ControlModifier, 3}, // round from the first
        {create, Qt::Key_Tab, Qt::ControlModifier, 0},   // and from the last
        {height, Qt::Key_Tab, Qt::ControlModifier, 1},
    };
    panel->setCurrentIndex(0);
    for (const Case& c : cases) {
        QWidget* from = c.from(*w);
        SCOPED_TRACE(::testing::Message() << from->objectName().toStdString() << ' ' << c.key);
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, c.key, c.modifiers);
        EXPECT_EQ(panel->currentIndex(), c.page);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (from == w->form().EditField3) {
            EXPECT_TRUE(panel->currentWidget()->isAncestorOf(focus));
        } else {
            EXPECT_EQ(focus, from);
        }
    }
}

// A focused direction toggle flips on Space; the invert button and the colour swatch do what
// a click does on Space or Return.
TEST_F(KeyboardTest, SpaceAndReturnWorkTheTogglesTheInvertButtonAndTheSwatch) {
    Window1* w = openWindow();
    w->form().TabPanel1->setCurrentIndex(0);
    pressOn(w->form().dirCheck(2), Qt::Key_Space);
    EXPECT_EQ(directions(*w), QStringLiteral("11011111"));
    EXPECT_EQ(directions(*w), [&] {
        QString s;
        for (bool on : w->document().dirCheck) {
            s += on ? u'1' : u'0';
        }
        return s;
    }()) << "the document follows";
    pressOn(w->form().flipDirs, Qt::Key_Return);
    EXPECT_EQ(directions(*w), QStringLiteral("00100000"));
    pressOn(w->form().flipDirs, Qt::Key_Space);
    EXPECT_EQ(directions(*w), QStringLiteral("11011111"));

    int asked = 0;
    colourChooser_ = [&](const QString&, const QColor&) {
        ++asked;
        return QColor(10, 20, 30);
    };
    w->form().TabPanel1->setCurrentIndex(2);
    pressOn(w->form().ColourPick, Qt::Key_Space);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w->document().theTextColour, QColor(10, 20, 30));
    pressOn(w->form().ColourPick, Qt::Key_Return);
    EXPECT_EQ(asked, 2);
    pressOn(w->form().ColourPick, Qt::Key_A);
    EXPECT_EQ(asked, 2) << "no other key";
}

// The close question's answers carry access keys; a letter alone answers. The box is wide
// enough for its title.
TEST_F(KeyboardTest, TheCloseQuestionsAnswersHaveAccessKeys) {
    app_->setDocumentFactory([this](Shell& shell, PrefContainer& prefs) {
        WindowServices own = services();
        own.closeQuestion = nullptr; // the real question
        return new Window1(shell, prefs, std::move(own));
    });
    QPointer<Window1> w = openWindow();
    enterWords(*w, {QStringLiteral("cab")});
    ASSERT_TRUE(w->isWindowModified());

    QStringList answers;
    QList<QKeySequence> keys;
    int boxWidth = 0;
    int titleWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons()) {
            answers << button->text();
            keys << button->shortcut();
        }
        boxWidth = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        QTest::keyClick(box, Qt::Key_D); // Don't Save
    });
    w->close();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); })) << "closed without saving";
    answers.sort();
    EXPECT_EQ(answers, (QStringList{QStringLiteral("&Cancel"), QStringLiteral("&Don't Save"),
                                    QStringLiteral("&Save")}));
    for (const QKeySequence& key : keys) {
        EXPECT_EQ(key.count(), 1);
        EXPECT_TRUE(key[0].keyboardModifiers() & Qt::AltModifier) << key.toString().toStdString();
    }
    EXPECT_GT(titleWidth, 0) << "the box has a title";
    EXPECT_GT(boxWidth, titleWidth);
}

// A new window, and one showing a document read from a file, start with the keyboard in the
// word entry field: typing a word and Return adds it.
TEST_F(KeyboardTest, ANewOrOpenedWindowStartsInTheWordEntryField) {
    Window1* w = frontWindow();
    EXPECT_EQ(QApplication::focusWidget(), w->form().EditField1);
    typeToFocus(QStringLiteral("cab"));
    pressToFocus(Qt::Key_Return);
    EXPECT_EQ(rowsOf(w->form().ListBox1), QStringList{QStringLiteral("cab")});

    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("animals.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(docs::sampleDocument(), file).saved);
    app_->Event_OpenDocument(file);
    ASSERT_TRUE(waitUntil([this] { return !app_->opening(); }));
    auto* opened = static_cast<Window1*>(app_->placeholder.data());
    ASSERT_NE(opened, w);
    ASSERT_TRUE(waitActive(opened));
    EXPECT_EQ(QApplication::focusWidget(), opened->form().EditField1);
}

// A notice leaves the keyboard in the window: after "x" and Return is refused with its notice,
// the next words typed are added while the notice is still up.
TEST_F(KeyboardTest, TypingGoesOnInTheWindowUnderANotice) {
    Window1* w = frontWindow();
    QList<QWindow*> focused; // the windows that had the focus, in turn
    const QObject context;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &context,
                     [&focused](QWindow* now) { focused << now; });
    typeToFocus(QStringLiteral("x"));
    pressToFocus(Qt::Key_Return);
    QPointer<MsgWindow> notice = shownNotice();
    ASSERT_FALSE(notice.isNull());
    // The offscreen platform gives every window it shows the focus; the notice hands it back.
    ASSERT_TRUE(waitUntil([&] { return focused.size() >= 2; }));
    ASSERT_EQ(focused, (QList<QWindow*>{notice->windowHandle(), w->windowHandle()}));

    typeToFocus(QStringLiteral("kiwi"));
    pressToFocus(Qt::Key_Return);
    typeToFocus(QStringLiteral("lime"));
    pressToFocus(Qt::Key_Return);
    EXPECT_EQ(rowsOf(w->form().ListBox1),
              (QStringList{QStringLiteral("kiwi"), QStringLiteral("lime")}));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->form().EditField1);
}

// The puzzle takes the keyboard by a click or by Tab and shows a cell cursor, put by a click on
// the cell clicked. Its keys move the cursor (the arrows a cell, Page Up and Page Down a view,
// sideways with Shift, Home and End to the row's ends, with Ctrl to the corners), held to the
// grid, and the view follows it; the wheel and the scroll bars leave it where it is. No key
// moves the focus off the puzzle or changes a setting.
TEST_F(KeyboardTest, TheCellCursorMovesByKeysAndTheViewFollowsIt) {
    Window1* w = frontWindow();
    constexpr int kSide = 120;
    showEdited(*w, [](PuzzleDocument& d) {
        d.z = letterPuzzle(QStringList(kSide, QString(kSide, u'Q')));
    });
    Canvas* canvas = w->form().WordCanvas;
    QScrollBar* h = w->form().hScrollBar;
    QScrollBar* v = w->form().vScrollBar;
    const int t = w->view().GSIZE();
    ASSERT_GT(t, 0);
    const int pageDown = std::max(canvas->height() / t - 1, 1);
    const int pageAcross = std::max(canvas->width() / t - 1, 1);
    const int letterSize = w->document().theFontSize;
    const auto scroll = [&] { return QPoint(h->value(), v->value()); };
    const auto cursor = [&] { return canvas->cellCursor().cell(); };

    // The picture has a margin of one cell.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(6 * t + 2, 4 * t + t / 2));
    ASSERT_EQ(QApplication::focusWidget(), canvas);
    EXPECT_EQ(cursor(), QPoint(5, 3));
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint cell;
    };
    constexpr int kLast = kSide - 1;
    const Case cases[] = {
        {Qt::Key_Right, {}, {6, 3}},
        {Qt::Key_Down, {}, {6, 4}},
        {Qt::Key_Left, {}, {5, 4}},
        {Qt::Key_Up, {}, {5, 3}},
        {Qt::Key_Home, {}, {0, 3}},
        {Qt::Key_Left, {}, {0, 3}}, // at the left edge
        {Qt::Key_End, {}, {kLast, 3}},
        {Qt::Key_Right, {}, {kLast, 3}}, // at the right edge
        {Qt::Key_PageDown, {}, {kLast, 3 + pageDown}},
        {Qt::Key_PageUp, Qt::ShiftModifier, {kLast - pageAcross, 3 + pageDown}},
        {Qt::Key_PageDown, Qt::ShiftModifier, {kLast, 3 + pageDown}},
        {Qt::Key_End, Qt::ControlModifier, {kLast, kLast}},
        {Qt::Key_Down, {}, {kLast, kLast}}, // at the bottom
        {Qt::Key_PageUp, {}, {kLast, kLast - pageDown}},
        {Qt::Key_Home, Qt::ControlModifier, {0, 0}},
        {Qt::Key_Up, {}, {0, 0}},     // at the top
        {Qt::Key_PageUp, {}, {0, 0}}, // no further than the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << ' ' << c.modifiers);
        pressToFocus(c.key, c.modifiers);
        EXPECT_EQ(cursor(), c.cell);
        EXPECT_TRUE(QRect(scroll(), canvas->size()).contains(canvas->cellCursor().rect()))
            << "the view follows";
        EXPECT_EQ(w->view().ScrollX(), h->value());
        EXPECT_EQ(w->view().ScrollY(), v->value());
        EXPECT_EQ(QApplication::focusWidget(), canvas);
        EXPECT_EQ(w->document().theFontSize, letterSize);
    }
    pressToFocus(Qt::Key_End, Qt::ControlModifier);
    // All but the picture's margin.
    EXPECT_GE(h->value(), h->maximum() - t);
    EXPECT_GE(v->value(), v->maximum() - t);

    // The wheel and the bars scroll the view away and leave the cursor; a key brings it back.
    pressToFocus(Qt::Key_Home, Qt::ControlModifier);
    QWheelEvent wheel(QPointF(20, 20), canvas->mapToGlobal(QPointF(20, 20)), {}, {0, -1200},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    h->setValue(h->value() + 5 * t);
    ASSERT_GT(v->value(), 2 * t);
    EXPECT_EQ(cursor(), QPoint(0, 0));
    pressToFocus(Qt::Key_Right);
    EXPECT_EQ(cursor(), QPoint(1, 0));
    EXPECT_TRUE(QRect(scroll(), canvas->size()).contains(canvas->cellCursor().rect()));

    // Its frame shows on the cell, and the canvas's frame the focus.
    const QImage shown = canvas->grab().toImage();
    const QColor highlight = canvas->palette().color(QPalette::Highlight);
    const QRect cell = canvas->cellCursor().rect().translated(-scroll());
    EXPECT_EQ(shown.pixelColor(cell.left() - 1, cell.center().y()), highlight);
    EXPECT_EQ(shown.pixelColor(cell.center().x(), cell.bottom()), highlight);
    EXPECT_EQ(shown.pixelColor(1, canvas->height() / 2), highlight);

    // Tab leaves it for the first control, Shift+Tab comes back.
    pressToFocus(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->form().ListBox1);
    pressToFocus(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), canvas);
    EXPECT_EQ(cursor(), QPoint(1, 0));
}

// The Menu key and Shift+F10 open the puzzle's contextual menu for the cursor's cell, below
// it, also on the small default grid that does not reach the canvas's middle, and what is
// chosen there is placed at that cell as by the mouse.
TEST_F(KeyboardTest, TheMenuKeyOpensTheContextualMenuForTheCursorsCell) {
    Window1* w = frontWindow();
    constexpr int kWidth = 10;
    constexpr int kHeight = 12;
    const auto letterAt = [](QPoint cell) {
        return QString(QChar(u'A' + (cell.x() + 3 * cell.y()) % 26));
    };
    showEdited(*w, [&](PuzzleDocument& d) {
        QStringList rows;
        for (int r = 0; r < kHeight; ++r) {
            QString row;
            for (int c = 0; c < kWidth; ++c) {
                row += letterAt(QPoint(c, r));
            }
            rows << row;
        }
        d.z = letterPuzzle(rows);
        for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
            d.wordList.Add(QString(QChar(letter)) + QStringLiteral("q"), {});
        }
        d.wordList.Add(QStringLiteral("DEF"), {}); // reads right from cell (0, 1)
        d.wordList.CleanAlpha();
    });
    Canvas* canvas = w->form().WordCanvas;
    const int t = w->view().GSIZE();
    QStringList offered;
    menuChoice_ = [&](QMenu& menu) -> QAction* {
        for (QAction* item : menu.actions()) {
            offered << item->data().toString();
        }
        return nullptr;
    };
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(t / 2, t / 2)); // in the margin
    ASSERT_EQ(QApplication::focusWidget(), canvas);
    ASSERT_EQ(canvas->cellCursor().cell(), QPoint(0, 0));

    for (const QPoint cell : {QPoint(3, 5), QPoint(9, 11)}) {
        SCOPED_TRACE(::testing::Message() << cell.x() << ',' << cell.y());
        pressToFocus(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < cell.x(); ++i) {
            pressToFocus(Qt::Key_Right);
        }
        for (int i = 0; i < cell.y(); ++i) {
            pressToFocus(Qt::Key_Down);
        }
        const QRect shown = canvas->cellCursor().rect().translated(
            -QPoint(w->form().hScrollBar->value(), w->form().vScrollBar->value()));
        const QPoint below = canvas->mapToGlobal(QPoint(shown.left(), shown.bottom() + 1));
        // The Menu key reaches the focused control as a keyboard's contextual menu request,
        // at the pointer's place, which says nothing about the puzzle.
        offered.clear();
        menuAt_ = {};
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                  canvas->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(canvas, &menuKey);
        EXPECT_EQ(offered, QStringList{letterAt(cell) + QStringLiteral("q")}) << "the Menu key";
        EXPECT_EQ(menuAt_, below);
        offered.clear();
        menuAt_ = {};
        pressToFocus(Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_EQ(offered, QStringList{letterAt(cell) + QStringLiteral("q")}) << "Shift+F10";
        EXPECT_EQ(menuAt_, below);
    }

    // A word chosen there is placed at the cell.
    pressToFocus(Qt::Key_Home, Qt::ControlModifier);
    pressToFocus(Qt::Key_Down);
    const QString word = QStringLiteral("DEF");
    menuChoice_ = [&](QMenu& menu) -> QAction* {
        for (QAction* item : menu.actions()) {
            if (item->data().toString() == word) {
                return item;
            }
        }
        return nullptr;
    };
    pressToFocus(Qt::Key_F10, Qt::ShiftModifier);
    menuChoice_ = nullptr;
    const SortedList& words = w->document().wordList;
    ASSERT_TRUE(words.IsWordMarked(word));
    int x = -1;
    int y = -1;
    int direction = -1;
    words.GetCoords(words.indexOfKey(word), x, y, direction);
    EXPECT_EQ(QPoint(x, y), QPoint(0, 1));
}

// Tab and Shift+Tab into the case buttons land on the checked one, whichever it is now.
TEST_F(KeyboardTest, TabEntersTheCaseButtonsOnTheCheckedOne) {
    Window1* w = frontWindow();
    w->form().TabPanel1->setCurrentIndex(1);
    QTabBar* tabs = w->form().TabPanel1->tabBar();
    const std::array<QRadioButton*, 3> buttons{w->form().RadioButton1, w->form().RadioButton2,
                                               w->form().RadioButton3};
    for (const int checked : {2, 0, 1, 2}) {
        SCOPED_TRACE(checked);
        showEdited(*w, [checked](PuzzleDocument& d) {
            d.RadioButton1 = checked == 0;
            d.RadioButton2 = checked == 1;
            d.RadioButton3 = checked == 2;
        });
        const QRadioButton* on = buttons.at(static_cast<std::size_t>(checked));
        ASSERT_TRUE(on->isChecked());
        EXPECT_EQ(tabWalk(tabs, 1), QList<QWidget*>{buttons.at(static_cast<std::size_t>(checked))})
            << "Tab";
        w->form().CBLength1(0)->setFocus(Qt::TabFocusReason);
        pressToFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), on) << "Shift+Tab";
        // The arrows move within the group; the next Tab in comes back to the checked one.
        pressToFocus(checked == 2 ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_NE(QApplication::focusWidget(), on);
        EXPECT_TRUE(buttons.at(0)->isChecked() + buttons.at(1)->isChecked() +
                        buttons.at(2)->isChecked() ==
                    1);
    }
}

// When Save cannot be offered, the close question says why and how to keep the work; when it
// can, it adds nothing.
TEST_F(KeyboardTest, TheCloseQuestionSaysWhySaveIsOff) {
    app_->setDocumentFactory([this](Shell& shell, PrefContainer& prefs) {
        WindowServices own = services();
        own.closeQuestion = nullptr; // the real question
        return new Window1(shell, prefs, std::move(own));
    });
    struct Case {
        const char* name;
        std::function<void(Window1&)> state;
        bool saveOn;
        const char* because; // the start of the informative text, when Save is off
    };
    const std::vector<Case> cases = {
        {"words and no puzzle", [](Window1& w) { enterWords(w, {QStringLiteral("cab")}); }, false,
         "The puzzle must be created before it can be saved."},
        {"a word added to a puzzle",
         [](Window1& w) {
             w.setDocument(docs::sampleDocument());
             enterWords(w, {QStringLiteral("newt")});
         },
         false, "The puzzle no longer fits its word list"},
        {"a valid puzzle changed",
         [](Window1& w) {
             w.setDocument(docs::sampleDocument());
             w.form().CBPrintHeader->click();
         },
         true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<Window1> w = openWindow();
        c.state(*w);
        ASSERT_TRUE(w->isWindowModified());
        bool saveEnabled = !c.saveOn;
        QString informative = QStringLiteral("(no box)");
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == QStringLiteral("&Save")) {
                    saveEnabled = button->isEnabled();
                }
            }
            informative = box->informativeText();
            QTest::keyClick(box, Qt::Key_D); // Don't Save
        });
        w->close();
        ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
        EXPECT_EQ(saveEnabled, c.saveOn);
        if (c.saveOn) {
            EXPECT_TRUE(informative.isEmpty()) << informative.toStdString();
        } else {
            EXPECT_TRUE(informative.startsWith(QString::fromUtf8(c.because)))
                << informative.toStdString();
            EXPECT_TRUE(informative.endsWith(
                QStringLiteral("To keep your work, choose Cancel, click Create, then save.")));
        }
    }
}
