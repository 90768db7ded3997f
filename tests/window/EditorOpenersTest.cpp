// The option editors as the document window opens them from its Edit menu: what they start
// from, what OK writes back into the document, that Cancel writes nothing, and a phrase set in
// its editor coming out of Create in the leftover cells.

#include "WindowTestSupport.h"

#include "editors/EditAllowedChars.h"
#include "editors/EditCluesWindow.h"
#include "editors/EditInstructionsWindow.h"
#include "editors/EditPhraseWindow.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleText.h"
#include "shell/Menu.h"
#include "shell/MenuNames.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace N = MenuNames;

namespace {

// Helpers shared by every test here; each test takes the front window from WindowTest and works
// through the Edit menu as a user would.
class EditorOpenersTest : public WindowTest {
protected:
    // Holding no unsaved change.
    static void saved(Window1* w) {
        // Clearing the unsaved-change state before the test acts means a later modified() of true
        // can only come from the editor under test.
        showEdited(*w, [](PuzzleDocument& d) { holdNoChange(d); });
    }

    // Checks that the document's flag and the window's modified mark agree, so each assertion on
    // it covers both at once; it answers the document's flag.
    static bool modified(const Window1* w) {
        EXPECT_EQ(w->document().modified(), w->isWindowModified());
        return w->document().modified();
    }

    // Chooses the Edit menu command and answers the editor it opened: shown over the window,
    // modal to it alone.
    template <class Editor> static Editor* choose(Window1* w, QLatin1StringView item) {
        // The editor is looked for straight after the trigger, so the command must show it at once
        // rather than after later events.
        menuItem(item)->trigger();
        Editor* found = nullptr;
        // Only visible editors count, so one already ended but still among the window's children
        // is not taken for the new one.
        for (Editor* editor : w->findChildren<Editor*>()) {
            if (editor->isVisible()) {
                EXPECT_EQ(found, nullptr) << "one editor per command";
                found = editor;
            }
        }
        // On failure nullptr is returned, which is why callers ASSERT_NE before using the editor.
        EXPECT_NE(found, nullptr) << item.data();
        if (found != nullptr) {
            EXPECT_EQ(found->windowModality(), Qt::WindowModal);
            EXPECT_EQ(found->parentWidget(), w);
        }
        return found;
    }

    // Ends an editor with a button and lets it go.
    static void press(QPushButton* button) {
        // settle() lets the click's close and write-back finish before the test looks at the
        // document.
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
};

// The phrase and the locked text: each mode reads and writes only its own text, flags and
// "Use" box.
struct TextMode {
    // Pointers to members let one test body read and write either mode's fields on the document
    // and the form.
    const char* name;
    QLatin1StringView item;
    QString PuzzleDocument::*text;
    bool PuzzleDocument::*rightToLeft;
    bool PuzzleDocument::*bottomToTop;
    bool PuzzleDocument::*use;
    QCheckBox* Window1Form::*useBox;
};
// Both modes are edited by EditPhraseWindow (see the tests below); only these pointers and the
// menu item tell them apart.
const TextMode kPhrase{"phrase",
                       N::EditPhrase,
                       &PuzzleDocument::thePhrase,
                       &PuzzleDocument::phraseRightToLeft,
                       &PuzzleDocument::phraseBottomToTop,
                       &PuzzleDocument::UsePhraseCheckBox,
                       &Window1Form::UsePhraseCheckBox};
const TextMode kLocked{"locked",
                       N::EditLocked,
                       &PuzzleDocument::theLocked,
                       &PuzzleDocument::lockedRightToLeft,
                       &PuzzleDocument::lockedBottomToTop,
                       &PuzzleDocument::theUseLockedCheckbox,
                       &Window1Form::theUseLockedCheckbox};

} // namespace

// Each mode runs once with the other as the one that must stay untouched, so a write that lands in
// the wrong mode's text, flags or Use box is caught whichever editor is open.
TEST_F(EditorOpenersTest, PhraseAndLockedOkWriteTheirOwnTextFlagsAndUseBox) {
    for (const auto& [mode, other] : {std::pair{kPhrase, kLocked}, std::pair{kLocked, kPhrase}}) {
        SCOPED_TRACE(mode.name);
        Window1* w = frontWindow();
        const TextMode& edited = mode; // a lambda takes no structured binding (clang 14)
        const TextMode& untouched = other;
        // Only the edited text and its bottom-to-top flag are set, so the editor is expected to
        // open on "Old" with right-to-left off and bottom-to-top on, and the other mode holds
        // "Other".
        showEdited(*w, [&edited, &untouched](PuzzleDocument& held) {
            held.*edited.text = QStringLiteral("Old");
            held.*edited.bottomToTop = true;
            held.*untouched.text = QStringLiteral("Other");
            holdNoChange(held);
        });
        const PuzzleDocument& d = w->document();
        // A copy, because d is a reference that follows the live document.
        const PuzzleDocument before = d;

        auto* editor = choose<EditPhraseWindow>(w, mode.item);
        ASSERT_NE(editor, nullptr);
        // phraseMode() must be true only when the phrase editor is open; comparing member pointers
        // tells the two modes apart.
        EXPECT_EQ(editor->phraseMode(), mode.text == kPhrase.text);
        EXPECT_EQ(editor->value(), (PhraseText{QStringLiteral("Old"), false, true}));
        EXPECT_EQ(d, before) << "opening changes nothing";

        // Both flags are flipped against their starting values, so each written flag can be seen
        // to come from the editor.
        editor->EditField1()->setPlainText(QStringLiteral("New"));
        editor->RighttoLeftCB()->setChecked(true);
        editor->BottomtoTopCB()->setChecked(false);
        press(editor->OKButton());

        EXPECT_EQ(d.*mode.text, QStringLiteral("New"));
        EXPECT_TRUE(d.*mode.rightToLeft);
        EXPECT_FALSE(d.*mode.bottomToTop);
        // The Use flag and its form check box were never touched by the test; OK alone ticks them.
        EXPECT_TRUE(d.*mode.use);
        EXPECT_TRUE((w->form().*mode.useBox)->isChecked());
        EXPECT_TRUE(modified(w));
        // The other mode keeps its text, and its Use flag and box stay off.
        EXPECT_EQ(d.*other.text, QStringLiteral("Other"));
        EXPECT_FALSE(d.*other.use);
        EXPECT_FALSE((w->form().*other.useBox)->isChecked());
        // The window is closed before the next pass takes the front window again.
        w->close();
        settle();
    }
}

TEST_F(EditorOpenersTest, TextEditorsOkTicksTheUseBoxAndCancelWritesNothing) {
    struct Case {
        const char* name;
        QLatin1StringView item;
        QString PuzzleDocument::*text;
        bool PuzzleDocument::*use;
    };
    const Case cases[] = {
        {"phrase", N::EditPhrase, &PuzzleDocument::thePhrase, &PuzzleDocument::UsePhraseCheckBox},
        {"locked", N::EditLocked, &PuzzleDocument::theLocked,
         &PuzzleDocument::theUseLockedCheckbox},
        {"instructions", N::EditInstructions, &PuzzleDocument::theInstructions,
         &PuzzleDocument::useInstructionsCheckBox},
    };
    // Each editor's text area, OK and Cancel.
    const auto parts = [](Window1* w, QLatin1StringView item) {
        // The two editor classes share no base here, so the lambda copies each one's controls into
        // one Parts.
        struct Parts {
            QPlainTextEdit* area;
            QPushButton* ok;
            QPushButton* cancel;
        };
        // Instructions have their own editor class; phrase and locked text both open
        // EditPhraseWindow.
        if (item == N::EditInstructions) {
            auto* e = choose<EditInstructionsWindow>(w, item);
            return Parts{e->EditField1(), e->OKButton(), e->CancelButton()};
        }
        auto* e = choose<EditPhraseWindow>(w, item);
        return Parts{e->EditField1(), e->OKButton(), e->CancelButton()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window1* w = frontWindow();
        showEdited(*w, [&c](PuzzleDocument& d) {
            d.*c.text = QStringLiteral("kept");
            holdNoChange(d);
        });
        const PuzzleDocument before = w->document();

        // Text typed and then cancelled must leave the document equal to its copy and the window
        // unmarked.
        auto cancelled = parts(w, c.item);
        cancelled.area->setPlainText(QStringLiteral("changed"));
        press(cancelled.cancel);
        EXPECT_EQ(w->document(), before);
        EXPECT_FALSE(modified(w));

        // OK with the text as it was: the box is ticked all the same, a change to the document.
        auto unchanged = parts(w, c.item);
        // The reopened editor shows "kept", so the cancelled text did not linger in it.
        EXPECT_EQ(unchanged.area->toPlainText(), QStringLiteral("kept"));
        press(unchanged.ok);
        EXPECT_EQ(w->document().*c.text, QStringLiteral("kept"));
        EXPECT_TRUE(w->document().*c.use);
        EXPECT_TRUE(modified(w));

        // Nothing left to change: no mark.
        saved(w);
        press(parts(w, c.item).ok);
        EXPECT_FALSE(modified(w));

        // The empty text is stored, and the ticked box stays ticked.
        auto emptied = parts(w, c.item);
        emptied.area->clear();
        press(emptied.ok);
        // An emptied area is stored as the empty string, not ignored in favour of the old text.
        EXPECT_EQ(w->document().*c.text, QString());
        EXPECT_TRUE(w->document().*c.use);
        EXPECT_TRUE(modified(w));
        // The window is closed so the next case starts from a fresh front window.
        w->close();
        settle();
    }
}

TEST_F(EditorOpenersTest, InstructionsKeepTheirLinesAsCarriageReturns) {
    Window1* w = frontWindow();
    auto* editor = choose<EditInstructionsWindow>(w, N::EditInstructions);
    ASSERT_NE(editor, nullptr);
    // Focus is needed for the simulated key clicks to reach the text area.
    editor->EditField1()->setFocus();
    for (const char* line : {"Find", "every", "word"}) {
        QTest::keyClicks(editor->EditField1(), QString::fromUtf8(line));
        QTest::keyClick(editor->EditField1(), Qt::Key_Return);
    }
    press(editor->OKButton());
    // Each Return becomes a carriage return, so three lines each ended by Return store
    // "Find\revery\rword\r", with a trailing \r.
    EXPECT_EQ(w->document().theInstructions, QStringLiteral("Find\revery\rword\r"));

    editor = choose<EditInstructionsWindow>(w, N::EditInstructions);
    ASSERT_NE(editor, nullptr);
    // Four blocks are the three lines plus the empty one after the trailing \r, so the stored
    // carriage returns come back as line breaks.
    EXPECT_EQ(editor->EditField1()->document()->blockCount(), 4);
}

TEST_F(EditorOpenersTest, CluesShowInTheListAtOnceAndReachBothListsByOk) {
    Window1* w = frontWindow();
    enterWords(*w, {QStringLiteral("cat"), QStringLiteral("dog"), QStringLiteral("emu")});
    settle(); // the menus follow the rows
    saved(w);
    // With row 1 selected, the clue editor starts at that row's word, "dog".
    w->form().ListBox1->selectRow(1);

    auto* editor = choose<EditCluesWindow>(w, N::EditClues);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->StaticTextWord()->text(), QStringLiteral("dog"));
    editor->EditField1()->setText(QStringLiteral("barks"));
    // Return stores the clue and moves on to the next word (here "emu") while the editor stays
    // open; the list's clue column shows it at once.
    QTest::keyClick(editor->EditField1(), Qt::Key_Return);
    EXPECT_EQ(w->form().ListBox1->cell(1, 1), QStringLiteral("barks"))
        << "shown before the editor ends";
    editor->EditField1()->setText(QStringLiteral("flightless"));
    QTest::keyClick(editor->EditField1(), Qt::Key_Return); // the last word: stores and closes
    settle();
    EXPECT_EQ(w->findChild<EditCluesWindow*>(), nullptr) << "the editor went once closed";

    // Row 0 ("cat") was never given a clue, so its clue cell is empty.
    EXPECT_EQ(rowsOf(w->form().ListBox1, 1),
              (QStringList{QString(), QStringLiteral("barks"), QStringLiteral("flightless")}));
    // The display list and the full list both receive the clues: "barks" at index 1 of one,
    // "flightless" at index 2 of the other.
    EXPECT_EQ(w->document().wordList.GetClue(1), QStringLiteral("barks"));
    EXPECT_EQ(w->document().fullWordList.GetClue(2), QStringLiteral("flightless"));
    EXPECT_TRUE(modified(w)) << "closing must not lose edited clues silently";

    // The clues survive a rebuild of the display list, and the full list keeps its words as
    // entered.
    w->form().RadioButton1->setChecked(true); // UPPER
    EXPECT_EQ(rowsOf(w->form().ListBox1, 0),
              (QStringList{QStringLiteral("CAT"), QStringLiteral("DOG"), QStringLiteral("EMU")}));
    EXPECT_EQ(rowsOf(w->form().ListBox1, 1),
              (QStringList{QString(), QStringLiteral("barks"), QStringLiteral("flightless")}));
    // With nothing selected, the editor starts at the first word as displayed, "CAT".
    w->form().ListBox1->clearSelection();
    editor = choose<EditCluesWindow>(w, N::EditClues);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->StaticTextWord()->text(), QStringLiteral("CAT"));
    editor->EditField1()->setText(QStringLiteral("meows"));
    press(editor->OKPushButton());
    // The full list still holds the word as entered, "cat", yet gets the clue given to "CAT", so
    // clues are matched through the display to the stored word.
    ASSERT_EQ(w->document().fullWordList.GetNumber(), 3);
    EXPECT_EQ(w->document().fullWordList.GetWord(0), QStringLiteral("cat"));
    EXPECT_EQ(w->document().fullWordList.GetClue(0), QStringLiteral("meows"));
    EXPECT_EQ(w->form().ListBox1->cell(0, 1), QStringLiteral("meows"));
}

TEST_F(EditorOpenersTest, CluesLeftAsTheyWereLeaveTheDocumentUnchanged) {
    Window1* w = frontWindow();
    enterWords(*w, {QStringLiteral("cat"), QStringLiteral("dog")});
    settle();
    saved(w);
    const PuzzleDocument before = w->document();
    auto* editor = choose<EditCluesWindow>(w, N::EditClues);
    ASSERT_NE(editor, nullptr);
    // Next moves to "dog" without any clue being typed for "cat".
    QTest::mouseClick(editor->NextBevelButton(), Qt::LeftButton);
    QTest::keyClick(editor->EditField1(), Qt::Key_Escape); // stores and closes, like OK
    settle();
    // Every clue is left as it was, so storing them must change nothing and set no mark.
    EXPECT_EQ(w->document(), before);
    EXPECT_FALSE(modified(w));
}

TEST_F(EditorOpenersTest, CharactersOkChangesThisDocumentOnlyAndRefreshesTheList) {
    Window1* w = frontWindow();
    enterWords(*w, {QStringLiteral("cab"), QStringLiteral("dog"), QStringLiteral("bad")});
    saved(w);
    // Both values are captured before the editor opens, to show later that OK touches neither the
    // Use for Fill box nor the stored preferences.
    const bool fillUsed = w->form().CBFillUsed->isChecked();
    const QString storedWords = prefs().GetString(PrefKeys::WordLetters);

    auto* editor = choose<EditAllowedChars>(w, N::EditCharacters);
    ASSERT_NE(editor, nullptr);
    // A fresh window's editor starts from the default letters for both sets, with both restrict
    // boxes off.
    EXPECT_EQ(editor->value(),
              (LetterSets{PrefKeys::kDefaultLetters, PrefKeys::kDefaultLetters, false, false}));
    editor->EditField1()->setPlainText(QStringLiteral("abcd"));
    editor->EditField2()->setPlainText(QStringLiteral("xyz"));
    // The two boxes set OnlyWordLetters and OnlyFillLetters, as the checks after OK show.
    editor->CBEACRestrict()->setChecked(true);
    editor->CBEACFill()->setChecked(true);
    press(editor->PBEACOK());

    EXPECT_EQ(w->document().WordLetters, QStringLiteral("abcd"));
    EXPECT_EQ(w->document().FillLetters, QStringLiteral("xyz"));
    EXPECT_TRUE(w->document().OnlyWordLetters);
    EXPECT_TRUE(w->document().OnlyFillLetters);
    EXPECT_TRUE(modified(w));
    EXPECT_EQ(w->form().CBFillUsed->isChecked(), fillUsed) << "Use for Fill is not that box";
    EXPECT_EQ(prefs().GetString(PrefKeys::WordLetters), storedWords);
    // "dog" holds letters outside the set: no longer shown, still in the full list.
    EXPECT_EQ(rowsOf(w->form().ListBox1),
              (QStringList{QStringLiteral("bad"), QStringLiteral("cab")}));
    EXPECT_EQ(w->document().fullWordList.GetNumber(), 3);
    // The document's own word rules now reject "dog" for its characters, not just the display.
    EXPECT_EQ(WordValidator(w->document().wordRules()).isLegal(QStringLiteral("dog")).code,
              WordValidity::Code::BadCharacter);
}

TEST_F(EditorOpenersTest, MakePreferenceThenCancelReachesOnlyLaterWindows) {
    Window1* w = frontWindow();
    saved(w);
    const PuzzleDocument before = w->document();
    const bool useAsFill = prefs().GetBoolean(PrefKeys::UseAsFill);

    auto* editor = choose<EditAllowedChars>(w, N::EditCharacters);
    ASSERT_NE(editor, nullptr);
    editor->EditField1()->setPlainText(QStringLiteral("xyz"));
    editor->EditField2()->setPlainText(QStringLiteral("aeiou"));
    editor->CBEACRestrict()->setChecked(true);
    editor->CBEACFill()->setChecked(true);
    // Make Preference writes the editor's values to the preferences; the Cancel that follows must
    // not undo that, nor write anything into this document.
    press(editor->PBEACPrefer());
    press(editor->PBEACCancel());
    EXPECT_EQ(w->document(), before);
    EXPECT_FALSE(modified(w));
    EXPECT_EQ(prefs().GetString(PrefKeys::WordLetters), QStringLiteral("xyz"));
    EXPECT_EQ(prefs().GetString(PrefKeys::FillLetters), QStringLiteral("aeiou"));
    // The two restrict flags are stored as the string "1" when ticked.
    EXPECT_EQ(prefs().GetString(PrefKeys::OnlyWordLetters), QStringLiteral("1"));
    EXPECT_EQ(prefs().GetString(PrefKeys::OnlyFillLetters), QStringLiteral("1"));
    // The editor has no field for UseAsFill, so that preference must stay as it was.
    EXPECT_EQ(prefs().GetBoolean(PrefKeys::UseAsFill), useAsFill);

    // A window opened afterwards starts from the new preferences.
    Window1* later = openWindow();
    EXPECT_EQ(later->document().WordLetters, QStringLiteral("xyz"));
    EXPECT_EQ(later->document().FillLetters, QStringLiteral("aeiou"));
    EXPECT_TRUE(later->document().OnlyWordLetters);
    EXPECT_TRUE(later->document().OnlyFillLetters);
}

// The phrase typed into its editor, read in the chosen order, opens the leftover cells of the
// next puzzle.
TEST_F(EditorOpenersTest, APhraseFromItsEditorFillsTheLeftoverCellsInItsReadingOrder) {
    // Runs go through the fixture's engine_, which the test finishes itself further down.
    useFakeRuns();
    Window1* w = frontWindow();
    // EditField4 and EditField3 give the width 5 and height 4 that are asserted once the puzzle is
    // made.
    w->form().EditField4->setText(QStringLiteral("5"));
    w->form().EditField3->setText(QStringLiteral("4"));
    enterWords(*w, {QStringLiteral("cat"), QStringLiteral("dog")});

    auto* editor = choose<EditPhraseWindow>(w, N::EditPhrase);
    ASSERT_NE(editor, nullptr);
    editor->EditField1()->setFocus();
    // The space is dropped as it is typed, so "Hid den" is stored as "Hidden".
    QTest::keyClicks(editor->EditField1(), QStringLiteral("Hid den")); // the space is refused
    editor->RighttoLeftCB()->setChecked(true);
    editor->BottomtoTopCB()->setChecked(true);
    press(editor->OKButton());
    ASSERT_EQ(w->document().thePhrase, QStringLiteral("Hidden"));

    // Start begins a run; the timer is stopped so that it only polls when the test fires it after
    // the engine has finished and settle() has run.
    QTest::mouseClick(w->form().StartStop, Qt::LeftButton);
    w->form().Timer1->stop();
    ASSERT_TRUE(engine_.finish());
    settle();
    fire(w->form().Timer1);
    ASSERT_NE(w->document().z, nullptr);
    ASSERT_TRUE(w->document().puzzleValid());

    const Puzzle& z = *w->document().z;
    ASSERT_EQ(z.getWidth(), 5);
    ASSERT_EQ(z.getHeight(), 4);
    QString leftover;
    // The two true arguments match the ticked right-to-left and bottom-to-top boxes, so the
    // leftover cells are read in the same order the phrase was laid in, and the display letters of
    // the empty solution cells are gathered in that order.
    forEachCellInReadingOrder(5, 4, true, true, [&](int c, int r) {
        if (z.gridCell(c, r) == kEmptyCell) {
            leftover += z.getdGrid(c, r);
        }
        return true;
    });
    // "cat" and "dog" take at most 6 of the 20 cells, which leaves at least 14 empty ones, enough
    // to hold the six letters.
    ASSERT_GE(leftover.size(), 6);
    EXPECT_EQ(leftover.left(6), QStringLiteral("Hidden")) << leftover.toStdString();
}
