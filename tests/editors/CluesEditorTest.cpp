// The clue editor: where it starts, the walk with Back, Next, Return and Enter, the store on
// every move into both lists, and its ways out.

#include "EditorsTestSupport.h"

#include "editors/EditCluesWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Three words as a lower-case document shows them, every clue set.
SortedList threeWords() {
    return wordsWithClues({{QStringLiteral("ant"), QStringLiteral("small")},
                           {QStringLiteral("bee"), QStringLiteral("buzzes")},
                           {QStringLiteral("cat"), QStringLiteral("purrs")}});
}

class CluesEditorTest : public ::testing::Test {
protected:
    // The editor on lists of the three words, started at the selected row, shown.
    void start(int selectedRow, SortedList full = threeWords(), SortedList shown = threeWords()) {
        editor_.setup(std::move(full), std::move(shown), selectedRow);
        openDialog(editor_);
    }

    // Replaces the field's text as the user would.
    void type(const QString& clue) {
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
    const Case cases[] = {
        {-1, 0, "ant", "small", false, true}, // none selected
        {0, 0, "ant", "small", false, true},  {1, 1, "bee", "buzzes", true, true},
        {2, 2, "cat", "purrs", true, false},  {3, 0, "ant", "small", false, true}, // past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        EditCluesWindow editor;
        editor.setup(threeWords(), threeWords(), c.selected);
        EXPECT_EQ(editor.wordIndex(), c.row);
        EXPECT_EQ(editor.StaticTextWord()->text(), QString::fromUtf8(c.word));
        EXPECT_EQ(editor.EditField1()->text(), QString::fromUtf8(c.clue));
        EXPECT_EQ(editor.BackBevelButton()->isEnabled(), c.back);
        EXPECT_EQ(editor.NextBevelButton()->isEnabled(), c.next);
        EXPECT_TRUE(editor.OKPushButton()->isEnabled());
    }
}

TEST_F(CluesEditorTest, EveryMoveStoresTheClueInBothListsAndReportsIt) {
    start(0);
    QSignalSpy stored(&editor_, &EditCluesWindow::clueStored);

    type(QStringLiteral("tiny worker"));
    QTest::mouseClick(editor_.NextBevelButton(), Qt::LeftButton);
    EXPECT_EQ(editor_.wordIndex(), 1);
    EXPECT_EQ(shownWord(), QStringLiteral("bee"));
    EXPECT_EQ(shownClue(), QStringLiteral("buzzes"));
    EXPECT_TRUE(backOn());
    EXPECT_TRUE(nextOn());

    type(QString()); // an emptied field stores an empty clue
    QTest::keyClick(editor_.EditField1(), Qt::Key_Return);
    EXPECT_EQ(editor_.wordIndex(), 2);
    EXPECT_FALSE(nextOn());
    EXPECT_TRUE(editor_.isVisible()) << "Return only walks while there is a next word";
    EXPECT_EQ(editor_.EditField1()->text(), QStringLiteral("purrs"))
        << "the key reaches no field text";

    // Back without typing stores the shown clue unchanged.
    QTest::mouseClick(editor_.BackBevelButton(), Qt::LeftButton);
    EXPECT_EQ(editor_.wordIndex(), 1);
    EXPECT_EQ(shownClue(), QString());

    const SortedList& shown = editor_.wordList();
    const SortedList& full = editor_.fullWordList();
    EXPECT_EQ(shown.GetClue(0), QStringLiteral("tiny worker"));
    EXPECT_EQ(shown.GetClue(1), QString());
    EXPECT_EQ(shown.GetClue(2), QStringLiteral("purrs"));
    ASSERT_EQ(full.GetNumber(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(full.GetWord(i), shown.GetWord(i)) << "no entry moved or was added";
        EXPECT_EQ(full.GetClue(i), shown.GetClue(i));
    }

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
        editor.setup(threeWords(), threeWords(), 2);
        openDialog(editor);
        editor.EditField1()->setText(QStringLiteral("hunts mice"));
        QTest::keyClick(editor.EditField1(), key);
        EXPECT_TRUE(acceptedAndClosed(editor));
        EXPECT_EQ(editor.wordList().GetClue(2), QStringLiteral("hunts mice"));
        EXPECT_EQ(editor.fullWordList().GetClue(2), QStringLiteral("hunts mice"));
    }
}

TEST_F(CluesEditorTest, WalkingTheWholeListWithEnterStoresEachClue) {
    start(-1);
    for (const char* clue : {"one", "two", "three"}) {
        type(QString::fromUtf8(clue));
        QTest::keyClick(editor_.EditField1(), Qt::Key_Enter);
    }
    EXPECT_TRUE(acceptedAndClosed(editor_));
    EXPECT_EQ(editor_.fullWordList().GetClue(0), QStringLiteral("one"));
    EXPECT_EQ(editor_.fullWordList().GetClue(1), QStringLiteral("two"));
    EXPECT_EQ(editor_.fullWordList().GetClue(2), QStringLiteral("three"));
}

TEST_F(CluesEditorTest, WithOneWordBothWalkButtonsAreOffAndOkStoresAndCloses) {
    const SortedList one = wordsWithClues({{QStringLiteral("owl"), QString()}});
    start(0, one, one);
    EXPECT_FALSE(backOn());
    EXPECT_FALSE(nextOn());
    type(QStringLiteral("hoots"));
    QTest::mouseClick(editor_.OKPushButton(), Qt::LeftButton);
    EXPECT_TRUE(acceptedAndClosed(editor_));
    EXPECT_EQ(editor_.fullWordList().GetClue(0), QStringLiteral("hoots"));
}

// The full list holds each word as it was entered; the display list shows it in the
// document's case. A clue goes to the word's own entry, which keeps its case, and no second
// entry appears.
TEST_F(CluesEditorTest, TheFullListEntryKeepsItsWordAndIsNeverDuplicated) {
    struct Case {
        const char* entered;
        const char* shown;
    };
    const Case cases[] = {
        {"McGuffin", "McGuffin"}, // MiXeD
        {"McGuffin", "MCGUFFIN"}, // UPPER
        {"McGuffin", "mcguffin"}, // lower
        {"bee", "BEE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const QString entered = QString::fromUtf8(c.entered);
        const QString shownWord = QString::fromUtf8(c.shown);
        const SortedList shown =
            wordsWithClues({{QStringLiteral("ant"), QString()}, {shownWord, QString()}});
        const int row = shown.indexOfKey(shownWord);
        EditCluesWindow editor;
        editor.setup(wordsWithClues({{QStringLiteral("ant"), QString()}, {entered, QString()}}),
                     shown, row);
        editor.EditField1()->setText(QStringLiteral("the clue"));
        editor.OKPushButton_Action();

        const SortedList& full = editor.fullWordList();
        ASSERT_EQ(full.GetNumber(), 2);
        const int i = full.indexOfKey(entered);
        ASSERT_GE(i, 0);
        EXPECT_EQ(full.GetWord(i), entered);
        EXPECT_EQ(full.GetClue(i), QStringLiteral("the clue"));
        EXPECT_EQ(full.GetClue(1 - i), QString()) << "the other word keeps its clue";
        EXPECT_EQ(editor.wordList().GetWord(row), shownWord);
        EXPECT_EQ(editor.wordList().GetClue(row), QStringLiteral("the clue"));
    }
}

TEST_F(CluesEditorTest, EscapeAndTheCloseButtonStoreAndCloseLikeOk) {
    for (const WayOut way : {WayOut::Escape, WayOut::CloseButton}) { // there is no Cancel
        SCOPED_TRACE(static_cast<int>(way));
        EditCluesWindow editor;
        editor.setup(threeWords(), threeWords(), 1);
        openDialog(editor);
        editor.EditField1()->setText(QStringLiteral("stings"));
        leaveBy(editor, way, editor.EditField1(), nullptr);
        EXPECT_TRUE(acceptedAndClosed(editor));
        EXPECT_EQ(editor.wordList().GetClue(1), QStringLiteral("stings"));
        EXPECT_EQ(editor.fullWordList().GetClue(1), QStringLiteral("stings"));
    }
}

TEST_F(CluesEditorTest, TheFieldRefusesThe256thCharacter) {
    start(0);
    type(QString(255, u'x'));
    QTest::keyClick(editor_.EditField1(), Qt::Key_Y);
    EXPECT_EQ(shownClue(), QString(255, u'x'));
}

TEST_F(CluesEditorTest, NoButtonPressesItselfOnReturn) {
    start(1);
    for (QPushButton* button : editor_.findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    }
    // Return with the focus on OK: OK is no default, so nothing happens.
    editor_.OKPushButton()->setFocus();
    QTest::keyClick(editor_.OKPushButton(), Qt::Key_Return);
    EXPECT_TRUE(editor_.isVisible());
    EXPECT_EQ(editor_.wordIndex(), 1);
}
