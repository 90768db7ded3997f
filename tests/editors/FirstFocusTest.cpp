// Where the keyboard is when an editor opens: on its first control, its focus frame showing
// as it does after a Tab.

#include "EditorsTestSupport.h"

#include "editors/EditAllowedChars.h"
#include "editors/EditCluesWindow.h"
#include "editors/EditInstructionsWindow.h"
#include "editors/EditPhraseWindow.h"
#include "prefs/PrefContainer.h"
#include "prefs/PrefDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleOption>

#include <functional>
#include <memory>

TEST(FirstFocusTest, EveryEditorOpensWithTheFocusFrameOnItsFirstControl) {
    PrefContainer prefs;
    SetDefaultPrefs(prefs, QStringLiteral("Alpha Sans"));
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        std::function<QWidget*(QDialog&)> first;
        // A button's or a box's frame shows only in a window the keyboard moves in; a text
        // field shows its focus by itself.
        bool framedByTheKeyboard;
    };
    const Case cases[] = {
        {"allowed characters", [&prefs] { return std::make_unique<EditAllowedChars>(prefs); },
         [](QDialog& d) -> QWidget* { return static_cast<EditAllowedChars&>(d).CBEACRestrict(); },
         true},
        {"clues",
         [] {
             auto editor = std::make_unique<EditCluesWindow>();
             editor->setup(wordsWithClues({{QStringLiteral("ant"), QStringLiteral("small")}}), 0);
             return editor;
         },
         [](QDialog& d) -> QWidget* { return static_cast<EditCluesWindow&>(d).EditField1(); },
         false},
        {"phrase", [] { return std::make_unique<EditPhraseWindow>(); },
         [](QDialog& d) -> QWidget* { return static_cast<EditPhraseWindow&>(d).EditField1(); },
         false},
        {"instructions", [] { return std::make_unique<EditInstructionsWindow>(); },
         [](QDialog& d) -> QWidget* {
             return static_cast<EditInstructionsWindow&>(d).EditField1();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog = c.make();
        openDialog(*dialog);
        dialog->activateWindow();
        ASSERT_TRUE(waitActive(dialog.get()));
        QWidget* first = c.first(*dialog);
        EXPECT_EQ(QApplication::focusWidget(), first);
        if (!c.framedByTheKeyboard) {
            continue;
        }
        // What the style reads when it paints the control, and the frame it then draws.
        QStyleOption option;
        option.initFrom(first);
        EXPECT_TRUE(option.state & QStyle::State_HasFocus);
        EXPECT_TRUE(option.state & QStyle::State_KeyboardFocusChange);
        const QImage framed = first->grab().toImage();
        dialog->setAttribute(Qt::WA_KeyboardFocusChange, false);
        EXPECT_NE(first->grab().toImage(), framed) << "the frame shows";
    }
}

// The clue field opens with the clue as it was, nothing selected: a key adds to it.
TEST(FirstFocusTest, TheClueEditorOpensWithTheClueUnselected) {
    EditCluesWindow editor;
    editor.setup(wordsWithClues({{QStringLiteral("ant"), QStringLiteral("small")}}), 0);
    openDialog(editor);
    editor.activateWindow();
    ASSERT_TRUE(waitActive(&editor));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
    EXPECT_EQ(editor.EditField1()->text(), QStringLiteral("smalls"));
}
