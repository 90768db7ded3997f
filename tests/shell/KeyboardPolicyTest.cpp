// The keyboard as every window's controls share it: Return on a focused button, Tab's order,
// and the keys of a number field.

#include "shell/ControlLook.h"
#include "shell/UpDownArrows.h"
#include "support/Waits.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A dialog with OK as its default button, Cancel, an Apply that is off, a box and a field.
struct Dialog {
    QDialog dialog;
    QPushButton* ok = makeButton(&dialog, "OK", QStringLiteral("OK"), {10, 10, 60, 20}, 12, true);
    QPushButton* cancel =
        makeButton(&dialog, "Cancel", QStringLiteral("Cancel"), {80, 10, 60, 20}, 12);
    QPushButton* apply =
        makeButton(&dialog, "Apply", QStringLiteral("Apply"), {150, 10, 60, 20}, 12);
    QCheckBox* box = makeControl<QCheckBox>(&dialog, "box", {10, 40, 60, 20}, 12);
    QLineEdit* field = makeControl<QLineEdit>(&dialog, "field", {10, 70, 60, 20}, 12);
    QSignalSpy okClicks{ok, &QPushButton::clicked};
    QSignalSpy cancelClicks{cancel, &QPushButton::clicked};

    Dialog() {
        apply->setEnabled(false);
        dialog.show();
    }
};

} // namespace

// Return and Enter press the button the key reaches, never the default one instead; from
// any other control they press the default. Modified, they press nothing.
TEST(PressOnReturn, TheFocusedButtonElseTheDefault) {
    struct Case {
        QWidget* (*focused)(Dialog&);
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int ok;
        int cancel;
    };
    const Case cases[] = {
        {[](Dialog& d) -> QWidget* { return d.cancel; }, Qt::Key_Return, {}, 0, 1},
        {[](Dialog& d) -> QWidget* { return d.cancel; }, Qt::Key_Enter, Qt::KeypadModifier, 0, 1},
        {[](Dialog& d) -> QWidget* { return d.cancel; }, Qt::Key_Space, {}, 0, 1},
        {[](Dialog& d) -> QWidget* { return d.cancel; }, Qt::Key_Return, Qt::ControlModifier, 0, 0},
        {[](Dialog& d) -> QWidget* { return d.ok; }, Qt::Key_Return, {}, 1, 0},
        {[](Dialog& d) -> QWidget* { return d.box; }, Qt::Key_Return, {}, 1, 0},
        {[](Dialog& d) -> QWidget* { return d.field; }, Qt::Key_Enter, {}, 1, 0},
    };
    for (const Case& c : cases) {
        Dialog d;
        ASSERT_TRUE(waitExposed(&d.dialog));
        QWidget* focused = c.focused(d);
        SCOPED_TRACE(::testing::Message()
                     << focused->objectName().toStdString() << ' ' << c.key << ' ' << c.modifiers);
        focused->setFocus();
        QTest::keyClick(focused, c.key, c.modifiers);
        EXPECT_EQ(d.okClicks.count(), c.ok);
        EXPECT_EQ(d.cancelClicks.count(), c.cancel);
        EXPECT_TRUE(d.ok->isDefault()) << "OK stays the default";
        EXPECT_FALSE(d.cancel->isDefault());
    }
}

// A click presses a button and leaves the keyboard where it was; Return then presses the
// default button, not the one clicked. Tab still reaches every button.
TEST(PressOnReturn, AClickLeavesTheKeyboardWhereItWas) {
    Dialog d;
    ASSERT_TRUE(waitExposed(&d.dialog));
    d.field->setFocus();
    QTest::mouseClick(d.cancel, Qt::LeftButton);
    EXPECT_EQ(d.cancelClicks.count(), 1);
    EXPECT_EQ(d.dialog.focusWidget(), d.field);
    QTest::keyClick(d.field, Qt::Key_Return);
    EXPECT_EQ(d.okClicks.count(), 1);
    EXPECT_EQ(d.cancelClicks.count(), 1);
    EXPECT_FALSE(d.cancel->isDefault());
    for (QPushButton* button : {d.ok, d.cancel, d.apply}) {
        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << button->objectName().toStdString();
    }
}

// Ctrl+Tab and Ctrl+Page Down turn to the next page, Ctrl+Shift+Tab (as Backtab, or as Tab
// with Shift, as keyboards send it) and Ctrl+Page Up to the one before, round at the ends,
// from a control outside the panel as from one on its page. What the window asks runs first.
TEST(TurnPagesByKeys, FromAnyControlOfTheWindow) {
    QWidget window;
    auto* panel = new QTabWidget(&window);
    panel->setGeometry(0, 40, 200, 100);
    for (const char* name : {"one", "two", "three"}) {
        panel->addTab(new QLineEdit, QString::fromLatin1(name));
    }
    auto* outside = new QLineEdit(&window);
    outside->setGeometry(0, 0, 100, 20);
    int asked = 0;
    turnPagesByKeys(&window, panel, [&asked] { ++asked; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitActive(&window));
    struct Case {
        bool onPage; // else from the field outside the panel
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Case cases[] = {
        {false, Qt::Key_Tab, Qt::ControlModifier, 1},
        {false, Qt::Key_Backtab, kCtrlShift, 0},
        {false, Qt::Key_Tab, kCtrlShift, 2},               // round from the first
        {false, Qt::Key_PageDown, Qt::ControlModifier, 0}, // and from the last
        {false, Qt::Key_PageUp, Qt::ControlModifier, 2},
        {true, Qt::Key_Backtab, kCtrlShift, 1},
        {true, Qt::Key_Tab, Qt::ControlModifier, 2},
        {true, Qt::Key_Tab, kCtrlShift, 1},
        {false, Qt::Key_Tab, Qt::ShiftModifier, 1}, // no Ctrl: not a page key
        {false, Qt::Key_PageDown, {}, 1},
    };
    int turns = 0;
    for (const Case& c : cases) {
        QWidget* from = c.onPage ? panel->currentWidget() : outside;
        SCOPED_TRACE(::testing::Message() << c.onPage << ' ' << c.key << ' ' << c.modifiers);
        from->setFocus(Qt::TabFocusReason);
        const int before = panel->currentIndex();
        QTest::keyClick(from, c.key, c.modifiers);
        EXPECT_EQ(panel->currentIndex(), c.page);
        turns += c.page != before ? 1 : 0;
        EXPECT_EQ(asked, turns) << "asked before each turn, and only then";
    }
}

// Up, Down, Page Up and Page Down reach the field's owner as the arrows' steps, one or ten;
// every other key, Shift+Up included, is the field's.
TEST(UpDownArrowsKeys, TheFieldsKeysStepAsTheArrowsDo) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* arrows = new UpDownArrows(&window);
    arrows->stepWithKeysOf(field);
    QSignalSpy ups(arrows, &UpDownArrows::up);
    QSignalSpy downs(arrows, &UpDownArrows::down);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int up;
        int down;
    };
    const Case cases[] = {
        {Qt::Key_Up, {}, 1, 0},
        {Qt::Key_Down, {}, 0, 1},
        {Qt::Key_Up, Qt::KeypadModifier, 1, 0},
        {Qt::Key_PageUp, {}, UpDownArrows::kPageSteps, 0},
        {Qt::Key_PageDown, {}, 0, UpDownArrows::kPageSteps},
        {Qt::Key_Up, Qt::ShiftModifier, 0, 0},
        {Qt::Key_7, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << ' ' << c.modifiers);
        ups.clear();
        downs.clear();
        QTest::keyClick(field, c.key, c.modifiers);
        EXPECT_EQ(ups.count(), c.up);
        EXPECT_EQ(downs.count(), c.down);
    }
    EXPECT_EQ(field->text(), QStringLiteral("7"));
}
