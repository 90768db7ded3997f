// The phrase and locked-text editor and the instructions editor: what they show, the keys
// the phrase field refuses, and their ways out.

#include "EditorsTestSupport.h"
#include "support/KeyboardWalk.h"

#include "editors/EditInstructionsWindow.h"
#include "editors/EditPhraseWindow.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

// Drives the phrase/locked-text editor and the instructions editor with Qt Test key and mouse
// events, and checks with GoogleTest what each shows after init, which keys reach its text, and
// whether each way out accepts or rejects. Each case builds a fresh editor, calls init before
// reading any value, and calls openDialog before sending events. It then judges the result with
// acceptedAndClosed or rejectedAndClosed. PrintTo lets GoogleTest print a PhraseText in failure
// messages as its text followed by its two flags, and SCOPED_TRACE labels each combination taken
// from a case table.
inline void PrintTo(const PhraseText& p, std::ostream* os) {
    *os << '{' << p.text.toStdString() << '|' << p.rightToLeft << p.bottomToTop << '}';
}

namespace {

// The line end the editors hand back: both inserted newlines and typed Return come out as this
// lone carriage return in the expected strings below.
const QString kCR = QStringLiteral("\r");

} // namespace

// ---- Phrase and locked text

TEST(PhraseEditorTest, EachModeShowsItsTitleTextAndBoxes) {
    // Pairs the mode flag given to init with the value loaded and the window title that mode must
    // set.
    struct Case {
        bool phrase;
        PhraseText value;
        const char* title;
    };
    // The two cases differ in every field, including which box is ticked, so a mode mix-up or
    // swapped boxes would fail a check.
    const Case cases[] = {
        {true, {QStringLiteral("Hidden Words"), true, false}, "Edit Phrase Text"},
        {false, {QStringLiteral("LOCK ME"), false, true}, "Edit Locked Text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EditPhraseWindow editor;
        // Before init the title is the generic one, so the check after init proves that init
        // replaced it.
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit Phrase"));
        editor.init(c.phrase, c.value);
        EXPECT_EQ(editor.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(editor.phraseMode(), c.phrase);
        EXPECT_EQ(editor.EditField1()->toPlainText(), c.value.text);
        EXPECT_EQ(editor.RighttoLeftCB()->isChecked(), c.value.rightToLeft);
        EXPECT_EQ(editor.BottomtoTopCB()->isChecked(), c.value.bottomToTop);
        // value() must return exactly what init was given, with no trimming and no flag changed.
        EXPECT_EQ(editor.value(), c.value) << "read back unchanged";
    }
}

// Return and Enter never reach the text; a space does only in locked-text mode. Nothing
// closes the editor.
TEST(PhraseEditorTest, TheFieldRefusesReturnEnterAndInPhraseModeSpace) {
    // For one key, whether it lands in the text in each of the two modes.
    struct Case {
        Qt::Key key;
        bool phraseTakesIt;
        bool lockedTakesIt;
    };
    const Case cases[] = {
        {Qt::Key_Return, false, false}, {Qt::Key_Enter, false, false}, {Qt::Key_Space, false, true},
        {Qt::Key_A, true, true},        {Qt::Key_5, true, true},       {Qt::Key_Period, true, true},
    };
    // Every key is tried in both modes on a new editor, so no press can affect the next one.
    for (const bool phrase : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (phrase ? "phrase " : "locked ") << c.key);
            EditPhraseWindow editor;
            // The text starts as "ab" and the cursor is moved to its end, so a key that lands
            // makes the length 3 and a refused key leaves it at 2.
            editor.init(phrase, {QStringLiteral("ab"), false, false});
            openDialog(editor);
            editor.EditField1()->setFocus();
            editor.EditField1()->moveCursor(QTextCursor::End);
            QTest::keyClick(editor.EditField1(), c.key);
            const bool takes = phrase ? c.phraseTakesIt : c.lockedTakesIt;
            EXPECT_EQ(editor.value().text.size(), takes ? 3 : 2)
                << editor.value().text.toStdString();
            // Refusing Return in the field must not also hand the key on to the dialog's default
            // button.
            EXPECT_TRUE(editor.isVisible()) << "no default button fired";
        }
    }
}

TEST(PhraseEditorTest, OkHandsBackTheTextAsItStandsWithBothBoxes) {
    EditPhraseWindow editor;
    editor.init(true, {QStringLiteral("  Mixed Case  "), false, false});
    openDialog(editor);
    // Pasted text is not filtered: its line end is kept, stored as a carriage return.
    editor.EditField1()->moveCursor(QTextCursor::End);
    // insertPlainText goes around the key filter, so the newline gets into the text, unlike a
    // typed Return.
    editor.EditField1()->insertPlainText(QStringLiteral("x\ny"));
    editor.RighttoLeftCB()->setChecked(true);
    QTest::mouseClick(editor.OKButton(), Qt::LeftButton);
    EXPECT_TRUE(acceptedAndClosed(editor));
    // Leading and trailing spaces survive, the newline becomes kCR, right-to-left is now set and
    // bottom-to-top stays false.
    EXPECT_EQ(
        editor.value(),
        (PhraseText{QStringLiteral("  Mixed Case  x") + kCR + QStringLiteral("y"), true, false}));
}

TEST(PhraseEditorTest, CancelAndTheCloseButtonReject) {
    // Only these two ways are tried, because the Escape test shows that Escape does not close this
    // editor.
    for (const WayOut way : {WayOut::Cancel, WayOut::CloseButton}) {
        SCOPED_TRACE(static_cast<int>(way));
        EditPhraseWindow editor;
        editor.init(false, {QStringLiteral("text"), false, false});
        openDialog(editor);
        // Text is typed before leaving so that a rejection is seen to drop real edits.
        QTest::keyClicks(editor.EditField1(), QStringLiteral("more"));
        leaveBy(editor, way, editor.EditField1(), editor.CancelButton());
        EXPECT_TRUE(rejectedAndClosed(editor));
    }
}

// Return or Enter presses the button that has the focus, Cancel included; on another control
// they press the default button, OK.
TEST(PhraseEditorTest, ReturnPressesTheFocusedButtonElseOk) {
    struct Case {
        // A function rather than a widget pointer, because the widgets exist only once each loop
        // has built its editor; the captureless lambdas below convert to this type.
        QWidget* (*focused)(EditPhraseWindow&);
        bool accepted;
    };
    const Case cases[] = {
        {[](EditPhraseWindow& e) -> QWidget* { return e.OKButton(); }, true},
        {[](EditPhraseWindow& e) -> QWidget* { return e.CancelButton(); }, false},
        {[](EditPhraseWindow& e) -> QWidget* { return e.BottomtoTopCB(); }, true},
    };
    for (const bool phrase : {true, false}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            for (const Case& c : cases) {
                EditPhraseWindow editor;
                editor.init(phrase, {QStringLiteral("text"), false, false});
                openDialog(editor);
                QWidget* focused = c.focused(editor);
                SCOPED_TRACE(::testing::Message() << (phrase ? "phrase " : "locked ") << key << ' '
                                                  << focused->objectName().toStdString());
                editor.EditField1()->moveCursor(QTextCursor::End);
                // Typing first lets an accepted result prove the edits were kept as "textZZZ".
                QTest::keyClicks(editor.EditField1(), QStringLiteral("ZZZ"));
                pressOn(focused, key);
                if (c.accepted) {
                    EXPECT_TRUE(acceptedAndClosed(editor));
                    EXPECT_EQ(editor.value().text, QStringLiteral("textZZZ"));
                } else {
                    EXPECT_TRUE(rejectedAndClosed(editor)) << "the edits are dropped";
                }
            }
        }
    }
}

// Its Cancel is not the cancel button: Escape, wherever the focus is, neither closes the
// editor nor loses what was typed.
TEST(PhraseEditorTest, EscapeLeavesTheEditorOpenWithItsEdits) {
    for (const bool phrase : {true, false}) {
        SCOPED_TRACE(phrase ? "phrase" : "locked");
        EditPhraseWindow editor;
        editor.init(phrase, {QStringLiteral("text"), false, false});
        openDialog(editor);
        editor.EditField1()->setFocus();
        editor.EditField1()->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor.EditField1(), QStringLiteral("more"));
        editor.BottomtoTopCB()->setChecked(true);
        // Cancel is among the focus targets: even with Cancel focused, Escape does nothing.
        for (QWidget* focused : std::initializer_list<QWidget*>{
                 editor.EditField1(), editor.RighttoLeftCB(), editor.CancelButton()}) {
            focused->setFocus();
            QTest::keyClick(focused, Qt::Key_Escape);
            EXPECT_TRUE(editor.isVisible()) << focused->objectName().toStdString();
        }
        QTest::mouseClick(editor.OKButton(), Qt::LeftButton);
        EXPECT_TRUE(acceptedAndClosed(editor));
        // Both the typed text and the box ticked before the Escape presses survive to the accepted
        // value.
        EXPECT_EQ(editor.value(), (PhraseText{QStringLiteral("textmore"), false, true}));
    }
}

// ---- Instructions

TEST(InstructionsEditorTest, ReturnBreaksLinesAndOkHandsBackTheLines) {
    EditInstructionsWindow editor;
    // Unlike the phrase editor, the title is already final before init.
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit Instructions"));
    // An empty QString starts the field empty, so the result holds only what is typed.
    editor.init(QString());
    openDialog(editor);
    editor.EditField1()->setFocus();
    QTest::keyClicks(editor.EditField1(), QStringLiteral(" Find"));
    QTest::keyClick(editor.EditField1(), Qt::Key_Return);
    // A second Return leaves an empty line, which comes back as two kCRs in a row.
    QTest::keyClick(editor.EditField1(), Qt::Key_Return);
    QTest::keyClicks(editor.EditField1(), QStringLiteral("every word "));
    // Enter at the end also breaks a line, giving a trailing kCR, and the editor stays open.
    QTest::keyClick(editor.EditField1(), Qt::Key_Enter);
    EXPECT_TRUE(editor.isVisible()) << "Return belongs to the text";
    QTest::mouseClick(editor.OKButton(), Qt::LeftButton);
    EXPECT_TRUE(acceptedAndClosed(editor));
    EXPECT_EQ(editor.instructions(),
              QStringLiteral(" Find") + kCR + kCR + QStringLiteral("every word ") + kCR);
}

TEST(InstructionsEditorTest, StoredLinesShowOnTheirOwnLinesWhateverTheirEnds) {
    EditInstructionsWindow editor;
    // The lines end in CR, CRLF, LF and nothing, in that order.
    editor.init(QStringLiteral("one\rtwo\r\nthree\nfour"));
    // Four blocks means CRLF counts as one break, not two.
    EXPECT_EQ(editor.EditField1()->document()->blockCount(), 4);
    // On the way out, every kind of line end becomes a lone CR.
    EXPECT_EQ(editor.instructions(), QStringLiteral("one\rtwo\rthree\rfour"));
}

// Return breaks lines in the text, and presses OK or Cancel when that button has the focus.
TEST(InstructionsEditorTest, ReturnPressesTheFocusedButton) {
    // There is no non-button case here, because Return on the text field breaks a line instead of
    // pressing OK.
    for (const bool ok : {true, false}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(::testing::Message() << (ok ? "OK " : "Cancel ") << key);
            EditInstructionsWindow editor;
            editor.init(QStringLiteral("Circle"));
            openDialog(editor);
            editor.EditField1()->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor.EditField1(), QStringLiteral(" them"));
            pressOn(ok ? editor.OKButton() : editor.CancelButton(), key);
            if (ok) {
                EXPECT_TRUE(acceptedAndClosed(editor));
                EXPECT_EQ(editor.instructions(), QStringLiteral("Circle them"));
            } else {
                EXPECT_TRUE(rejectedAndClosed(editor));
            }
        }
    }
}

TEST(InstructionsEditorTest, CancelEscapeAndTheCloseButtonReject) {
    // Every way in kWaysOut must reject here, whereas the phrase editor test tries only Cancel and
    // the close button.
    for (const WayOut way : kWaysOut) {
        SCOPED_TRACE(static_cast<int>(way));
        EditInstructionsWindow editor;
        editor.init(QStringLiteral("Circle the words."));
        openDialog(editor);
        QTest::keyClicks(editor.EditField1(), QStringLiteral("!"));
        leaveBy(editor, way, editor.EditField1(), editor.CancelButton());
        EXPECT_TRUE(rejectedAndClosed(editor));
    }
}
