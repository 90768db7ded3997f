// Word entry in the window: the entry field, Add, Delete, in-place edits of the list, the
// colour of hand-placed rows.

#include "WindowTestSupport.h"

#include "drawing/DrawingTestSupport.h"
#include "files/DocumentTestSupport.h"
#include "framework/Messages.h"

#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Focuses EditField1, types the text a key at a time and ends with the given key (Return unless
// told otherwise), so the window's own key handling decides what happens to the word, as it would
// for a user.
void typeWord(Window1& w, const QString& text, Qt::Key key = Qt::Key_Return) {
    w.form().EditField1->setFocus();
    QTest::keyClicks(w.form().EditField1, text);
    QTest::keyClick(w.form().EditField1, key);
}

// Clears the selection first, so rows chosen by an earlier call don't linger; each index is
// selected with the Rows flag, so the whole row counts as selected. An empty list leaves nothing
// selected.
void selectRows(const ListBox* list, std::initializer_list<int> rows) {
    list->selectionModel()->clearSelection();
    for (int r : rows) {
        list->selectionModel()->select(list->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Gives the middle of the cell's visual rect in viewport coordinates, the point the QTest mouse
// helpers take when they are sent to list->viewport().
QPoint cellCentre(const ListBox* list, int row, int column) {
    return list->visualRect(list->model()->index(row, column)).center();
}

// A Ctrl combination as the X server sends it: the key, and the control character it types
// (Ctrl+C types 3, the character code of Enter).
void ctrlKey(QWidget* field, Qt::Key letter) {
    // Qt::Key_A to Qt::Key_Z are consecutive codes, so letter - Key_A + 1 runs from 1 for Ctrl+A
    // to 26 for Ctrl+Z.
    const QString typed(QChar(letter - Qt::Key_A + 1));
    // Click sends a press and a release that carry both the typed control character and
    // ControlModifier, so the field sees the key as it would from a keyboard.
    QTest::sendKeyEvent(QTest::Click, field, letter, typed, Qt::ControlModifier);
}

// A double click as the mouse makes it: a click, then the second press.
void doubleClickRow(ListBox* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, 0));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, 0));
    settle();
}

} // namespace

// Covers both keys and the Add button as ways to enter a word, and checks that any of them empties
// the field and marks the document.
TEST_F(WindowTest, ReturnEnterAndAddEnterALegalWordAndEmptyTheField) {
    Window1* w = openWindow();
    showEdited(*w, [](PuzzleDocument& d) { makeValid(d); });
    typeWord(*w, QStringLiteral("  cat "));
    // "  cat " is typed with blanks on both sides, and the row holds "cat".
    EXPECT_EQ(rowsOf(w->form().ListBox1), QStringList{"cat"}) << "stored trimmed";
    EXPECT_TRUE(w->form().EditField1->text().isEmpty());
    // The puzzle was made valid just before, so this shows that adding a word makes it invalid
    // again.
    EXPECT_FALSE(w->document().puzzleValid());
    EXPECT_TRUE(w->document().modified());

    // Key_Enter is the keypad key; it enters the word just as Return does.
    typeWord(*w, QStringLiteral("dog"), Qt::Key_Enter);
    w->form().EditField1->setText(QStringLiteral("ant"));
    // PushButton1 adds whatever the field holds, here "ant", without any key being pressed.
    QTest::mouseClick(w->form().PushButton1, Qt::LeftButton);
    // The rows come out sorted ("ant", "cat", "dog") whatever order the words were entered in.
    EXPECT_EQ(rowsOf(w->form().ListBox1), (QStringList{"ant", "cat", "dog"}));
    EXPECT_EQ(w->document().fullWordList.GetNumber(), 3);

    // Any other key is typed as usual.
    QTest::keyClicks(w->form().EditField1, QStringLiteral("x y"));
    EXPECT_EQ(w->form().EditField1->text(), QStringLiteral("x y"));
}

TEST_F(WindowTest, CtrlKeysInTheEntryFieldEditItsTextAndAddNoWord) {
    Window1* w = openWindow();
    QLineEdit* field = w->form().EditField1;
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("cat"));
    ctrlKey(field, Qt::Key_A);
    // Ctrl+A selects the whole text, and Ctrl+C copies that selection to the clipboard without
    // changing the field.
    EXPECT_EQ(field->selectedText(), QStringLiteral("cat"));
    ctrlKey(field, Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("cat"));
    EXPECT_EQ(field->text(), QStringLiteral("cat"));
    ctrlKey(field, Qt::Key_X);
    EXPECT_TRUE(field->text().isEmpty());
    ctrlKey(field, Qt::Key_V);
    ctrlKey(field, Qt::Key_V);
    EXPECT_EQ(field->text(), QStringLiteral("catcat"));
    // The undo takes back only the second paste, leaving "cat" rather than an empty field.
    ctrlKey(field, Qt::Key_Z);
    EXPECT_EQ(field->text(), QStringLiteral("cat"));
    EXPECT_EQ(w->form().ListBox1->rowCount(), 0) << "no Ctrl key adds the word";

    // Once the Ctrl keys are done, a plain Enter still adds the word that is left.
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(rowsOf(w->form().ListBox1), QStringList{"cat"});
}

// A refused word changes nothing: a finished puzzle can still be saved and printed, and the
// document holds no new change.
TEST_F(WindowTest, ARefusedWordBeepsShowsItsNoticeAndStaysInTheField) {
    Window1* w = openWindow();
    w->form().RadioButton2->setChecked(true);  // lower
    // With the first length box off, two-letter words are refused; the cases show that one-letter
    // and empty words are refused as well.
    w->form().CBLength1(0)->setChecked(false); // no two-letter words
    showEdited(*w, [](PuzzleDocument& d) { holdNoChange(d); });
    struct Case {
        QString typed;
        QString notice;
    };
    // "Cat" is refused for its capital before its length is checked, so its notice is about case,
    // not length.
    const std::vector<Case> cases = {
        {"Cat", "The lowercase option is selected. Enter words in lowercase."},
        {"", "Words of length 0 are not allowed in this puzzle."},
        {"ox", "Words of length 2 are not allowed in this puzzle."},
        {"x", "Words of length 1 are not allowed in this puzzle."},
    };
    // Each case makes the puzzle valid again first, so a puzzle still valid afterwards shows the
    // refused word changed nothing.
    for (const Case& c : cases) {
        // The capture is opened inside the loop, so each case sees exactly its own notice and a
        // single beep.
        framework::ScopedMessageCapture messages;
        showEdited(*w, [](PuzzleDocument& d) { makeValid(d); });
        w->form().EditField1->setText(c.typed);
        QTest::keyClick(w->form().EditField1, Qt::Key_Return);
        EXPECT_EQ(messages.notices(), QStringList{c.notice});
        EXPECT_EQ(messages.beeps(), 1);
        EXPECT_EQ(w->form().EditField1->text(), c.typed) << "kept, to be put right";
        EXPECT_EQ(w->form().ListBox1->rowCount(), 0);
        EXPECT_TRUE(w->document().puzzleValid());
        EXPECT_FALSE(w->document().modified());
        EXPECT_FALSE(w->isWindowModified());
    }

    // In UPPER mode the same rules apply the other way round.
    w->form().RadioButton1->setChecked(true);
    framework::ScopedMessageCapture messages;
    typeWord(*w, QStringLiteral("cat"));
    EXPECT_EQ(messages.notices(),
              QStringList{"The UPPERCASE option is selected. Enter words in UPPERCASE."});
    // A refused word stays in the field, so the field is cleared before the next word is typed.
    w->form().EditField1->clear();
    // "CAT2" is accepted in UPPER mode: the digit is not taken for a lowercase letter.
    typeWord(*w, QStringLiteral("CAT2"));
    EXPECT_EQ(rowsOf(w->form().ListBox1), QStringList{"CAT2"});
}

TEST_F(WindowTest, DeleteRemovesEverySelectedRow) {
    Window1* w = openWindow();
    enterWords(*w, {"ant", "bee", "cat", "dog", "eel"});
    // Gives "bee" a clue, so it can be checked that a clue stays with its word when the rows
    // around it are deleted.
    w->apply(&PuzzleDocument::setClues,
             QList<WordClue>{{QStringLiteral("bee"), QStringLiteral("buzz")}});

    // PushButton2 is the Delete button; with no row selected it removes nothing.
    QTest::mouseClick(w->form().PushButton2, Qt::LeftButton);
    EXPECT_EQ(w->form().ListBox1->rowCount(), 5) << "nothing selected, nothing removed";

    showEdited(*w, [](PuzzleDocument& d) { makeValid(d); });
    // Rows 0, 2 and 3 hold "ant", "cat" and "dog". Deleting them leaves "bee" with its clue "buzz"
    // and "eel" with none.
    selectRows(w->form().ListBox1, {0, 2, 3});
    QTest::mouseClick(w->form().PushButton2, Qt::LeftButton);
    EXPECT_EQ(rowsOf(w->form().ListBox1), (QStringList{"bee", "eel"}));
    EXPECT_EQ(rowsOf(w->form().ListBox1, 1), (QStringList{"buzz", ""}));
    EXPECT_EQ(w->document().fullWordList.GetNumber(), 2);
    EXPECT_FALSE(w->document().puzzleValid());

    // The word as shown names its entry in any case mode.
    w->form().RadioButton1->setChecked(true);
    EXPECT_EQ(rowsOf(w->form().ListBox1), (QStringList{"BEE", "EEL"}));
    // In UPPER mode row 1 shows "EEL", yet Delete still finds and removes the stored "eel".
    selectRows(w->form().ListBox1, {1});
    QTest::mouseClick(w->form().PushButton2, Qt::LeftButton);
    EXPECT_EQ(rowsOf(w->form().ListBox1), QStringList{"BEE"});
}

// A click on a row, Ctrl+A and Delete, as a user clears a long list: every row goes with the
// one Delete, hand-placed ones and the others alike, and the rows are shown afresh once.
TEST_F(WindowTest, SelectingAllAndDeletingRemovesEveryRowAtOnce) {
    Window1* w = openWindow();
    showEdited(*w, [](PuzzleDocument& d) {
        d.RadioButton1 = true; // shown in upper case, filed as typed
        d.RadioButton2 = false;
        for (int i = 0; i < 300; ++i) {
            // The number is padded to three digits (Word007), so sorting by text matches sorting
            // by number; every third word gets a clue.
            d.fullWordList.Add(QStringLiteral("Word%1").arg(i, 3, 10, QChar(u'0')),
                               i % 3 == 0 ? QStringLiteral("clue %1").arg(i) : QString());
        }
        d.fullWordList.CleanAlpha();
        d.followCase();
        makeValid(d);
        // Marks the word at rows 0, 29 and so on up to 261, ten in all, so that hand-placed rows
        // are among those deleted.
        for (int i = 0; i < 10; ++i) {
            d.wordList.MarkWord(d.wordList.GetWord(i * 29), 0, 0, 2);
        }
    });
    ListBox* list = w->form().ListBox1;
    ASSERT_EQ(list->rowCount(), 300);
    ASSERT_TRUE(w->document().puzzleValid());
    int shown = 0;
    // Counts model resets, so the check below can show the rows were rebuilt once and not once per
    // removed row.
    QObject::connect(list->model(), &QAbstractItemModel::modelReset, [&shown] { ++shown; });

    // The click on a row gives the list focus, so the Ctrl+A and Delete that follow reach the
    // list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, 4, 0));
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(list->selectedRowNumbers().size(), 300);
    QTest::keyClick(list, Qt::Key_Delete);

    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(w->document().fullWordList.GetNumber(), 0);
    EXPECT_EQ(w->document().wordList.GetNumber(), 0);
    // Exactly one reset for all 300 rows.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(w->document().puzzleValid());
    EXPECT_TRUE(w->isWindowModified());
}

TEST_F(WindowTest, DeleteAndBackspaceInTheListDoWhatTheDeleteButtonDoes) {
    Window1* w = openWindow();
    enterWords(*w, {"ant", "bee", "cat", "dog", "eel"});
    ListBox* list = w->form().ListBox1;
    list->setFocus();
    // Rows 0 and 2 are "ant" and "cat"; the Delete key removes both, as the button would.
    selectRows(list, {0, 2});
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(rowsOf(list), (QStringList{"bee", "dog", "eel"}));
    // After that delete, row 2 is "eel", which Backspace removes.
    selectRows(list, {2});
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(rowsOf(list), (QStringList{"bee", "dog"}));

    // Not while the button is off (as while a list is being read in), nor with Shift held.
    selectRows(list, {0});
    // With the button disabled, the Delete key is ignored.
    w->form().PushButton2->setEnabled(false);
    QTest::keyClick(list, Qt::Key_Delete);
    w->form().PushButton2->setEnabled(true);
    // With Shift held, the Delete key is ignored as well; the final check shows that neither
    // attempt removed "bee".
    QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(rowsOf(list), (QStringList{"bee", "dog"}));
}

TEST_F(WindowTest, ACaseChangeShowsTheWordsInTheNewCase) {
    Window1* w = openWindow();
    enterWords(*w, {QStringLiteral("cat"), QStringLiteral("Dog")});
    struct Case {
        QRadioButton* button;
        QStringList shown;
    };
    const std::vector<Case> cases = {
        {w->form().RadioButton1, {"CAT", "DOG"}},
        {w->form().RadioButton2, {"cat", "dog"}},
        {w->form().RadioButton3, {"Dog", "cat"}}, // capitals sort first
    };
    for (const Case& c : cases) {
        c.button->setChecked(true);
        EXPECT_EQ(rowsOf(w->form().ListBox1), c.shown);
    }
    EXPECT_EQ(w->document().fullWordList.GetNumber(), 2)
        << "the full list keeps the words as typed";
}

TEST_F(WindowTest, ACtrlClickEditsOneWordInPlaceAndARefusedEditKeepsTheOldWord) {
    Window1* w = openWindow();
    w->form().RadioButton2->setChecked(true);
    // Adds "cat" with the clue "meows", so it can be checked that the clue follows the word once
    // it is renamed.
    w->apply(&PuzzleDocument::addWord, QStringLiteral("cat"), QStringLiteral("meows"));
    enterWords(*w, {QStringLiteral("dog")});
    ListBox* list = w->form().ListBox1;

    // A plain click selects and nothing more.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, 0, 0));
    // A click without Ctrl leaves the cell at TypeDefault, so it cannot be edited.
    EXPECT_EQ(list->cellType(0, 0), ListBox::TypeDefault);

    // Ctrl-clicks a row, checks that only column 0 of that row became editable, replaces the text
    // in the open editor and commits it with Return.
    const auto editRow = [&](int row, const QString& text) {
        list->clearSelection();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          cellCentre(list, row, 0));
        for (int r = 0; r < list->rowCount(); ++r) {
            EXPECT_EQ(list->cellType(r, 0),
                      r == row ? ListBox::TypeEditable : ListBox::TypeDefault);
            EXPECT_EQ(list->cellType(r, 1), ListBox::TypeDefault);
        }
        settle(); // the editor opens
        QLineEdit* editor = openEditor(list);
        ASSERT_NE(editor, nullptr);
        // The whole old word is selected, so the typed text replaces it instead of being added to
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle(); // the edit is reported once the editor has gone
        EXPECT_EQ(openEditor(list), nullptr);
    };

    // Row 0 is "cat", since it sorts before "dog"; renamed "kitten", it moves after "dog" and
    // takes "meows" with it.
    editRow(0, QStringLiteral("kitten"));
    EXPECT_EQ(rowsOf(list), (QStringList{"dog", "kitten"}));
    EXPECT_EQ(rowsOf(list, 1), (QStringList{"", "meows"})) << "the clue goes with the word";

    framework::ScopedMessageCapture messages;
    // Row 0 is now "dog"; "Dog" is refused in lowercase mode, so the old word stays and the cell
    // goes back to TypeDefault.
    editRow(0, QStringLiteral("Dog"));
    EXPECT_EQ(messages.notices(),
              QStringList{"The lowercase option is selected. Enter words in lowercase."});
    EXPECT_EQ(rowsOf(list), (QStringList{"dog", "kitten"})) << "the refused edit loses nothing";
    EXPECT_EQ(w->document().fullWordList.GetNumber(), 2);
    EXPECT_EQ(list->cellType(0, 0), ListBox::TypeDefault);
}

// An in-place edit that leaves the word as shown stores nothing: the puzzle stays valid, the
// document unmarked and the entry field keeps what the user was typing there.
TEST_F(WindowTest, AnInPlaceEditThatChangesNothingChangesNothing) {
    struct Case {
        const char* name;
        QString typed;
        bool changes;
        QStringList rows;
    };
    // The sample's rows sorted by character code: capitals first, and the accented and
    // astral-plane letters after plain ones.
    const QStringList shown{"Dog", "ant", "cat", "na\u00EFve", "x\U0001D538y"};
    const std::vector<Case> cases = {
        {"the word as it was", QStringLiteral("cat"), false, shown},
        {"blanks around it", QStringLiteral(" cat  "), false, shown},
        // Rebuilt under the sample's rules, whose length boxes leave out five letters.
        {"another word", QStringLiteral("cow"), true, {"Dog", "ant", "cow", "x\U0001D538y"}},
    };
    Window1* w = openWindow();
    ListBox* list = w->form().ListBox1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the sample document, so one case's edit cannot affect the
        // next.
        w->setDocument(docs::sampleDocument()); // MiXeD, a valid puzzle, nothing changed
        ASSERT_EQ(list->cell(2, 0), QStringLiteral("cat"));
        // Text left half typed in the entry field; it has to survive an edit that changes nothing
        // and is emptied by one that stores a word.
        w->form().EditField1->setText(QStringLiteral("half typ"));
        list->clearSelection();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          cellCentre(list, 2, 0));
        settle(); // the editor opens
        QLineEdit* editor = openEditor(list);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        EXPECT_EQ(rowsOf(list), c.rows);
        EXPECT_EQ(w->document().modified(), c.changes);
        EXPECT_EQ(w->isWindowModified(), c.changes);
        // A real change makes the puzzle out of date, so the puzzle counts as valid only when
        // nothing was stored.
        EXPECT_EQ(w->document().puzzleValid(), !c.changes);
        EXPECT_EQ(w->form().EditField1->text(), c.changes ? QString() : QStringLiteral("half typ"));
        // The full list keeps five words in every case: "cow" takes the place of "cat", and
        // "naïve" is only hidden from the rows.
        EXPECT_EQ(w->document().fullWordList.GetNumber(), 5);
    }
}

TEST_F(WindowTest, RowsOfHandPlacedWordsArePaintedYellow) {
    Window1* w = openWindow();
    enterWords(*w, {QStringLiteral("ant"), QStringLiteral("bee")});
    // Marks "bee", row 1, as hand-placed; "ant" in row 0 stays unmarked and is the row compared
    // against.
    showEdited(*w, [](PuzzleDocument& d) { d.wordList.MarkWord(QStringLiteral("bee"), 1, 2, 3); });
    // With the selection cleared, the selection highlight cannot cover the row colour being
    // sampled.
    w->form().ListBox1->clearSelection();
    w->form().ListBox1->viewport()->update();

    const QImage shot = w->form().ListBox1->viewport()->grab().toImage();
    const QColor yellow(0xFE, 0xFF, 0x0F);
    for (int column = 0; column < 2; ++column) {
        const QRect marked =
            w->form().ListBox1->visualRect(w->form().ListBox1->model()->index(1, column));
        const QRect plain =
            w->form().ListBox1->visualRect(w->form().ListBox1->model()->index(0, column));
        // Samples two pixels in from the cell's right edge at its vertical middle, away from the
        // text drawn at the left.
        EXPECT_EQ(shot.pixelColor(marked.right() - 2, marked.center().y()), yellow) << column;
        EXPECT_NE(shot.pixelColor(plain.right() - 2, plain.center().y()), yellow) << column;
    }
}

// A double-click on a row, or Return on a selected one, highlights its word in the puzzle, and
// only in a valid puzzle; neither edits the row.
TEST_F(WindowTest, ADoubleClickOrReturnHighlightsTheRowsWordOnlyInAValidPuzzle) {
    struct Way {
        const char* name;
        // A plain function pointer is enough, since none of the lambdas below captures anything.
        void (*highlight)(ListBox*);
    };
    const Way ways[] = {
        {"double-click", [](ListBox* list) { doubleClickRow(list, 0); }},
        {"Return",
         [](ListBox* list) {
             list->selectRow(0);
             QTest::keyClick(list, Qt::Key_Return);
             settle();
         }},
        {"Enter",
         [](ListBox* list) {
             list->selectRow(0);
             // KeypadModifier makes this the keypad Enter key, which has to act as Return does.
             QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
             settle();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Window1* w = openWindow();
        auto z = testsupport::FindingPuzzle::make({"CAT", "XYZ", "QRS"});
        z->place(QStringLiteral("CAT"), 0, 0, 2);
        enterWords(*w, {QStringLiteral("CAT")});
        showEdited(*w, [&z](PuzzleDocument& d) { d.z = std::move(z); }); // drawn
        // The image is taken before any highlight, as the reference both later checks compare
        // against.
        const QImage drawn = w->view().p();
        ASSERT_GT(drawn.width(), 1);
        ListBox* list = w->form().ListBox1;

        // With the puzzle out of date, each way of highlighting must leave the image as it was.
        showEdited(*w, [](PuzzleDocument& d) { makeOutOfDate(d); });
        way.highlight(list);
        EXPECT_EQ(w->view().p(), drawn) << "no valid puzzle: nothing highlighted";
        EXPECT_EQ(openEditor(list), nullptr) << "nothing is edited";

        showEdited(*w, [](PuzzleDocument& d) { makeValid(d); });
        way.highlight(list);
        // Once the puzzle is valid, the same action changes the image, and the single row still
        // reads "CAT", unedited.
        EXPECT_NE(w->view().p(), drawn) << "the word is boxed in the picture";
        EXPECT_EQ(openEditor(list), nullptr);
        EXPECT_EQ(rowsOf(list), QStringList{"CAT"});
    }
}
