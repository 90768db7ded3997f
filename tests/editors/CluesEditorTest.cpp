// The clue editor: where it starts, the walk with Back, Next, Return and Enter, the store on
// every move, the clues it hands back, and its ways out.

#include "EditorsTestSupport.h"
#include "support/KeyboardWalk.h"

#include "editors/EditCluesWindow.h"
#include "framework/Messages.h"
#include "framework/Text.h"
#include "puzzle/WordRules.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Three words as a lower-case document shows them, every clue set.
SortedList threeWords() {
    // Each clue is set, so the tests can see when a move stores a clue unchanged.
    return wordsWithClues({{QStringLiteral("ant"), QStringLiteral("small")},
                           {QStringLiteral("bee"), QStringLiteral("buzzes")},
                           {QStringLiteral("cat"), QStringLiteral("purrs")}});
}

class CluesEditorTest : public ::testing::Test {
protected:
    // The editor on the three words, started at the selected row, shown.
    void start(int selectedRow, SortedList shown = threeWords()) {
        // The list is moved in, and wordList() later shows the editor's own copy with the stored
        // clues.
        editor_.setup(std::move(shown), selectedRow);
        openDialog(editor_);
    }

    // Replaces the field's text as the user would.
    void type(const QString& clue) {
        // Clearing first means the field ends up holding only the typed clue, whatever it showed
        // before.
        editor_.EditField1()->clear();
        QTest::keyClicks(editor_.EditField1(), clue);
    }

    QString shownWord() const { return editor_.StaticTextWord()->text(); }
    QString shownClue() const { return editor_.EditField1()->text(); }
    bool backOn() const { return editor_.BackBevelButton()->isEnabled(); }
    bool nextOn() const { return editor_.NextBevelButton()->isEnabled(); }

    EditCluesWindow editor_;
};

} // namespace

TEST_F(CluesEditorTest, StartsAtTheSelectedRowOrTheFirst) {
    struct Case {
        int selected;
        int row;
        const char* word;
        const char* clue;
        bool back;
        bool next;
    };
    // A selection of -1 or one past the end falls back to row 0. Back is off only on the first row
    // and Next only on the last.
    const Case cases[] = {
        {-1, 0, "ant", "small", false, true}, // none selected
        {0, 0, "ant", "small", false, true},  {1, 1, "bee", "buzzes", true, true},
        {2, 2, "cat", "purrs", true, false},  {3, 0, "ant", "small", false, true}, // past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        EditCluesWindow editor;
        editor.setup(threeWords(), c.selected);
        EXPECT_EQ(editor.wordIndex(), c.row);
        EXPECT_EQ(editor.StaticTextWord()->text(), QString::fromUtf8(c.word));
        EXPECT_EQ(editor.EditField1()->text(), QString::fromUtf8(c.clue));
        EXPECT_EQ(editor.BackBevelButton()->isEnabled(), c.back);
        EXPECT_EQ(editor.NextBevelButton()->isEnabled(), c.next);
        // OK is on in every case, whatever the row.
        EXPECT_TRUE(editor.OKPushButton()->isEnabled());
    }
}

TEST_F(CluesEditorTest, EveryMoveStoresTheClueAndReportsIt) {
    start(0);
    // The spy is made after start, so only the three moves below are counted.
    QSignalSpy stored(&editor_, &EditCluesWindow::clueStored);

    type(QStringLiteral("tiny worker"));
    QTest::mouseClick(editor_.NextBevelButton(), Qt::LeftButton);
    EXPECT_EQ(editor_.wordIndex(), 1);
    EXPECT_EQ(shownWord(), QStringLiteral("bee"));
    EXPECT_EQ(shownClue(), QStringLiteral("buzzes"));
    EXPECT_TRUE(backOn());
    EXPECT_TRUE(nextOn());

    // Typing an empty string leaves the field empty, and the following Return stores that empty
    // clue for "bee".
    type(QString()); // an emptied field stores an empty clue
    QTest::keyClick(editor_.EditField1(), Qt::Key_Return);
    EXPECT_EQ(editor_.wordIndex(), 2);
    EXPECT_FALSE(nextOn());
    EXPECT_TRUE(editor_.isVisible()) << "Return only walks while there is a next word";
    // The field shows "cat"'s own clue, with nothing added by the Return key.
    EXPECT_EQ(editor_.EditField1()->text(), QStringLiteral("purrs"))
        << "the key reaches no field text";

    // Back without typing stores the shown clue unchanged.
    QTest::mouseClick(editor_.BackBevelButton(), Qt::LeftButton);
    EXPECT_EQ(editor_.wordIndex(), 1);
    // Row 1 shows the empty clue stored by the Return move.
    EXPECT_EQ(shownClue(), QString());

    const SortedList& shown = editor_.wordList();
    ASSERT_EQ(shown.GetNumber(), 3) << "no entry moved or was added";
    EXPECT_EQ(shown.GetClue(0), QStringLiteral("tiny worker"));
    EXPECT_EQ(shown.GetClue(1), QString());
    // Row 2 keeps "purrs" because Back stored the shown clue unchanged.
    EXPECT_EQ(shown.GetClue(2), QStringLiteral("purrs"));
    // Only the clues that differ from where they started go back, by word.
    EXPECT_EQ(editor_.clueChanges(),
              (QList<WordClue>{{QStringLiteral("ant"), QStringLiteral("tiny worker")},
                               {QStringLiteral("bee"), QString()}}));

    // Three moves give three signals. Each signal has the row first and the stored clue second,
    // and Back's unchanged store is counted too.
    ASSERT_EQ(stored.size(), 3);
    const QList<QPair<int, QString>> expected = {
        {0, QStringLiteral("tiny worker")}, {1, QString()}, {2, QStringLiteral("purrs")}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stored.at(i).at(0).toInt(), expected.at(i).first);
        EXPECT_EQ(stored.at(i).at(1).toString(), expected.at(i).second);
    }
}

TEST_F(CluesEditorTest, ReturnOrEnterAtTheLastWordStoresAndCloses) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        EditCluesWindow editor;
        // Row 2 is the last row, so the key stores the clue and accepts.
        editor.setup(threeWords(), 2);
        openDialog(editor);
        editor.EditField1()->setText(QStringLiteral("hunts mice"));
        QTest::keyClick(editor.EditField1(), key);
        EXPECT_TRUE(acceptedAndClosed(editor));
        EXPECT_EQ(editor.clueChanges(),
                  (QList<WordClue>{{QStringLiteral("cat"), QStringLiteral("hunts mice")}}));
    }
}

TEST_F(CluesEditorTest, WalkingTheWholeListWithEnterStoresEachClue) {
    // A selection of -1 starts at "ant". The first two Enters walk forward, and the third, on the
    // last word, stores and closes.
    start(-1);
    for (const char* clue : {"one", "two", "three"}) {
        type(QString::fromUtf8(clue));
        QTest::keyClick(editor_.EditField1(), Qt::Key_Enter);
    }
    EXPECT_TRUE(acceptedAndClosed(editor_));
    EXPECT_EQ(editor_.clueChanges(),
              (QList<WordClue>{{QStringLiteral("ant"), QStringLiteral("one")},
                               {QStringLiteral("bee"), QStringLiteral("two")},
                               {QStringLiteral("cat"), QStringLiteral("three")}}));
}

TEST_F(CluesEditorTest, WithOneWordBothWalkButtonsAreOffAndOkStoresAndCloses) {
    // With one word, the first row is also the last row.
    start(0, wordsWithClues({{QStringLiteral("owl"), QString()}}));
    EXPECT_FALSE(backOn());
    EXPECT_FALSE(nextOn());
    type(QStringLiteral("hoots"));
    QTest::mouseClick(editor_.OKPushButton(), Qt::LeftButton);
    EXPECT_TRUE(acceptedAndClosed(editor_));
    EXPECT_EQ(editor_.clueChanges(),
              (QList<WordClue>{{QStringLiteral("owl"), QStringLiteral("hoots")}}));
}

TEST_F(CluesEditorTest, EscapeAndTheCloseButtonStoreAndCloseLikeOk) {
    for (const WayOut way : {WayOut::Escape, WayOut::CloseButton}) { // there is no Cancel
        SCOPED_TRACE(static_cast<int>(way));
        EditCluesWindow editor;
        editor.setup(threeWords(), 1);
        openDialog(editor);
        editor.EditField1()->setText(QStringLiteral("stings"));
        // The cancel argument is nullptr because this editor has no Cancel button. Both ways of
        // leaving keep the typed clue.
        leaveBy(editor, way, editor.EditField1(), nullptr);
        EXPECT_TRUE(acceptedAndClosed(editor));
        EXPECT_EQ(editor.clueChanges(),
                  (QList<WordClue>{{QStringLiteral("bee"), QStringLiteral("stings")}}));
    }
}

// The field holds a clue as long as a document does. A key or a paste that would make it
// longer is refused whole, never cut, with a beep and a notice naming the limit; a paste that
// fits goes in.
TEST_F(CluesEditorTest, TheFieldRefusesTextPastTheDocumentsClueLimit) {
    start(0);
    framework::ScopedMessageCapture messages;
    const QString full(kMaxClueLength, u'x');
    // The field starts one character short of the limit, and end(false) puts the cursor after it
    // without selecting anything.
    editor_.EditField1()->setText(full.left(kMaxClueLength - 1));
    editor_.EditField1()->end(false);
    QTest::keyClick(editor_.EditField1(), Qt::Key_Y);
    EXPECT_EQ(shownClue(), full.left(kMaxClueLength - 1) + u'y') << "the last character fits";
    // Waiting events are handled before the beeps are counted, so any beep from the key has
    // already been recorded.
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.beeps(), 0);

    QTest::keyClick(editor_.EditField1(), Qt::Key_Z);
    QCoreApplication::processEvents();
    // framework::Len counts characters, and the refused "z" leaves the length at exactly the
    // limit.
    EXPECT_EQ(framework::Len(shownClue()), kMaxClueLength) << "typing";
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(messages.notices(),
              QStringList{QStringLiteral("Clues may be at most 4096 characters long.")});

    struct Case {
        const char* name;
        QString before;
        QString pasted;
        bool fits;
    };
    // The clue length is counted in characters, so this case fills the field with 8192 UTF-16
    // units.
    const QString astral = QString::fromUcs4(U"🐝"); // one character, two UTF-16 units
    // With the limit at 4096, 100 plus 3996 gives exactly 4096 and fits. 100 plus 3997 gives 4097,
    // so that whole paste is refused.
    const Case cases[] = {
        {"a paste that fits", QString(100, u'a'), QString(kMaxClueLength - 100, u'b'), true},
        {"a paste one past", QString(100, u'a'), QString(kMaxClueLength - 99, u'b'), false},
        {"far past", QString(), QString(40000, u'b'), false},
        {"characters, not units", QString(), astral.repeated(kMaxClueLength), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the capture per case means each case counts only its own beep and notice.
        messages.clear();
        editor_.EditField1()->setText(c.before);
        editor_.EditField1()->end(false);
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(editor_.EditField1(), Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        // A refused paste leaves the field as it was before; no part of the pasted text is added.
        EXPECT_EQ(shownClue(), c.fits ? c.before + c.pasted : c.before);
        EXPECT_EQ(messages.beeps(), c.fits ? 0 : 1);
        EXPECT_EQ(messages.notices().size(), c.fits ? 0 : 1);
    }
}

// A clue of the longest length that came with the document is shown and kept whole; the walk
// past it changes nothing.
TEST_F(CluesEditorTest, ALongestClueFromTheDocumentIsKeptWhole) {
    // This clue is exactly at the limit, so any typed key would make it too long.
    const QString longClue(kMaxClueLength, u'q');
    start(0, wordsWithClues({{QStringLiteral("ant"), longClue},
                             {QStringLiteral("bee"), QStringLiteral("buzzes")}}));
    EXPECT_EQ(shownClue(), longClue);
    QTest::keyClick(editor_.EditField1(), Qt::Key_Y);
    EXPECT_EQ(shownClue(), longClue) << "no typing past its length";
    editor_.NextBevelButton()->click();
    EXPECT_EQ(editor_.wordList().GetClue(0), longClue);
    // Storing the clue unchanged on Next counts as no change, so nothing is handed back.
    EXPECT_TRUE(editor_.clueChanges().isEmpty());
}

// The word is shown as it is, never read as markup.
TEST_F(CluesEditorTest, TheWordIsShownAsPlainText) {
    const QString markup = QStringLiteral("<a href=\"x\"><b>Click</b></a>");
    start(0, wordsWithClues({{markup, QString()}}));
    // Plain text format keeps the tags from being read as a link or bold text.
    EXPECT_EQ(editor_.StaticTextWord()->textFormat(), Qt::PlainText);
    EXPECT_EQ(shownWord(), markup);
}

// Tab reaches every button in reading order, and Return or Enter presses the focused one.
TEST_F(CluesEditorTest, TheKeyboardReachesAndPressesEveryButton) {
    // Row 1 keeps both Back and Next on. A disabled button cannot take focus, so the walk could
    // not reach it.
    start(1);
    editor_.activateWindow();
    ASSERT_TRUE(waitActive(&editor_));
    const QList<QWidget*> order{editor_.BackBevelButton(), editor_.NextBevelButton(),
                                editor_.OKPushButton(), editor_.EditField1()};
    const ControlNames names;
    // Starting from the field, four Tab presses reach the three buttons in turn and then return to
    // the field.
    EXPECT_EQ(names.of(tabWalk(editor_.EditField1(), order.size())), names.of(order));

    type(QStringLiteral("stings"));
    pressOn(editor_.NextBevelButton(), Qt::Key_Return);
    EXPECT_EQ(editor_.wordIndex(), 2);
    pressOn(editor_.BackBevelButton(), Qt::Key_Enter);
    EXPECT_EQ(editor_.wordIndex(), 1);
    // Coming back to "bee" shows the clue stored by the Next press, and it is the only change
    // returned.
    EXPECT_EQ(shownClue(), QStringLiteral("stings"));
    pressOn(editor_.OKPushButton(), Qt::Key_Return);
    EXPECT_TRUE(acceptedAndClosed(editor_));
    EXPECT_EQ(editor_.clueChanges(),
              (QList<WordClue>{{QStringLiteral("bee"), QStringLiteral("stings")}}));
}
