// The window as the view of its document: a whole document set into it comes back unchanged
// and shows in the controls, and the user's changes go into it.

#include "WindowTestSupport.h"

#include "files/DocumentTestSupport.h"
#include "framework/Messages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace {

// A document in which every member differs from what a new window holds: the stored sample,
// and what no file holds.
PuzzleDocument unusualDocument() {
    // Starts from the stored sample and overwrites members a new window holds by default, so the
    // fixture check in the first test can hold.
    PuzzleDocument d = docs::sampleDocument();
    d.wordList.MarkWord(QStringLiteral("ant"), 0, 2, 2);
    d.theTextColour = QColor(10, 120, 30);
    d.theInstructionFont = QStringLiteral("Epsilon");
    d.theInstructionFontSize = 9;
    // Odd indices on and even ones off: index 0 false, 1 true, 2 false. The first test checks the
    // boxes against the same pattern, and the second relies on direction 0 starting off.
    for (std::size_t i = 0; i < d.dirCheck.size(); ++i) {
        d.dirCheck.at(i) = i % 2 == 1;
    }
    // No case button on: a stored document may hold that.
    d.RadioButton3 = false;
    d.drawBorder = true;
    d.eSpaceUnderList = 3;
    d.plainMacType = QStringLiteral("TEXT");
    d.plainMacCreator = QStringLiteral("ttxt");
    d.styledMacType = QStringLiteral("RTF ");
    d.styledMacCreator = QStringLiteral("MSWD");
    // Called after every assignment above, so the saved, unmodified state it sets covers all of
    // them; the first test expects the window not to show as modified.
    d.savedAs(QStringLiteral("/tmp/animals.RezI")); // bound to it, saved, not modified
    return d;
}

} // namespace

TEST_F(WindowTest, ADocumentSetIntoAWindowReadsBackUnchangedAndShowsInTheControls) {
    Window1* w = openWindow();
    const PuzzleDocument given = unusualDocument();
    // Without this guard the read-back below could pass even if setDocument did nothing.
    ASSERT_FALSE(given == w->document()) << "the fixture must differ from a new window";

    w->setDocument(given);
    // The window commits and reports edits through the event queue, so the checks wait until
    // queued work has run.
    settle();

    // Whole-document equality, so it also covers the file binding and saved state that savedAs
    // set.
    EXPECT_TRUE(w->document() == given);
    EXPECT_FALSE(w->isWindowModified());

    EXPECT_EQ(w->form().EditField3->text(), QStringLiteral("3"));
    EXPECT_EQ(w->form().EditField4->text(), QStringLiteral("6"));
    EXPECT_EQ(w->form().EditField5->text(), QStringLiteral("21"));
    EXPECT_EQ(w->form().EFSpacing->text(), QStringLiteral("25"));
    EXPECT_EQ(w->form().EditHeader->text(), QStringLiteral("Animals — Tiere"));
    for (int i = 0; i < kDirectionCount; ++i) {
        EXPECT_EQ(w->form().dirCheck(i)->isChecked(), i % 2 == 1) << "direction " << i;
    }
    // Indices divisible by 3 are expected off: 0, 3, …, 15 unchecked, while 1, 2 and 4 are
    // checked.
    for (int i = 0; i < kLengthFlagCount; ++i) {
        EXPECT_EQ(w->form().CBLength1(i)->isChecked(), i % 3 != 0) << "length box " << i;
    }
    // With no case button set in the document, the window shows none checked rather than falling
    // back to one.
    EXPECT_FALSE(w->form().RadioButton1->isChecked());
    EXPECT_FALSE(w->form().RadioButton2->isChecked());
    EXPECT_FALSE(w->form().RadioButton3->isChecked());
    EXPECT_FALSE(w->form().CBShowSolution->isChecked());
    EXPECT_FALSE(w->form().CBDuplicates->isEnabled()) << "follows Show solution";
    EXPECT_FALSE(w->form().CBPrintWords->isChecked());
    EXPECT_FALSE(w->form().UseCluesCheckBox->isEnabled()) << "follows Print Guidance";
    const std::pair<QCheckBox*, bool> boxes[] = {
        {w->form().CBFillUsed, false},
        {w->form().CBDuplicates, false},
        {w->form().CBPrintHeader, false},
        {w->form().CheckBox1, true},
        {w->form().UseCluesCheckBox, true},
        {w->form().UsePhraseCheckBox, true},
        {w->form().ListBelowCheckBox, true},
        {w->form().theUseLockedCheckbox, true},
        {w->form().useInstructionsCheckBox, true},
    };
    for (const auto& [box, on] : boxes) {
        EXPECT_EQ(box->isChecked(), on) << box->objectName().toStdString();
    }
    // Rows keep the list's order, with "Dog" ahead of "ant". They include a non-ASCII word and one
    // with a character beyond the BMP, which must survive as a surrogate pair.
    EXPECT_EQ(rowsOf(w->form().ListBox1),
              (QStringList{"Dog", "ant", "cat", "naïve", "x\U0001D538y"}));
    // Clues line up with their words row by row; "cat" has none, so its cell is empty.
    EXPECT_EQ(rowsOf(w->form().ListBox1, 1),
              (QStringList{"woof", "small", "", "innocent ✓", "outside the BMP"}));
    // The puzzle is drawn: a picture of (6 + 2) x (3 + 2) cells.
    EXPECT_GT(w->view().GSIZE(), 0);
    // 6 and 3 are the EditField4 and EditField3 texts checked above. With a 20-pixel cell, for
    // example, the picture is 160 x 100.
    EXPECT_EQ(w->view().p().size(), QSize(8 * w->view().GSIZE(), 5 * w->view().GSIZE()));
}

TEST_F(WindowTest, TheUsersChangesGoIntoTheDocumentAfterASetToo) {
    Window1* w = openWindow();
    // No settle here: each check reads the document straight after its action.
    w->setDocument(unusualDocument());

    // The fixture leaves Use Phrase on, so one click turns it off.
    w->form().UsePhraseCheckBox->click();
    EXPECT_FALSE(w->document().UsePhraseCheckBox);
    w->form().RadioButton1->click();
    EXPECT_TRUE(w->document().RadioButton1);
    EXPECT_EQ(w->document().caseMode(), CaseMode::Upper);
    // A text set by code, not typed, still reaches the document.
    w->form().EditField3->setText(QStringLiteral("17"));
    EXPECT_EQ(w->document().EditField3, QStringLiteral("17"));
    // Direction 0 starts off under the fixture's pattern, so after the flip both the document and
    // the box hold it on.
    w->form().flipDirs->click();
    EXPECT_TRUE(w->document().dirCheck.at(0));
    EXPECT_TRUE(w->form().dirCheck(0)->isChecked());
}

// What the document refuses, the window says, once and with the beep, before it shows what
// was taken; a refusal alone changes nothing it shows.
TEST_F(WindowTest, TheWindowSaysWhatAnOperationRefused) {
    const QString clueTooLong = QStringLiteral("Clues may be at most 4096 characters long.");
    // One character past the limit, so setClues refuses it.
    const QString tooLong(kMaxClueLength + 1, QLatin1Char('m'));
    Window1* w = openWindow();
    enterWords(*w, {QStringLiteral("cat"), QStringLiteral("dog")});
    // Starts from an unmodified window, so the modified checks below show only what the apply
    // took.
    showEdited(*w, [](PuzzleDocument& d) { holdNoChange(d); });
    ASSERT_FALSE(w->isWindowModified());
    framework::ScopedMessageCapture messages;

    // A mixed batch: the valid clue is taken and marks the document modified, while the refused
    // one gives one notice and one beep.
    w->apply(&PuzzleDocument::setClues,
             QList<WordClue>{{QStringLiteral("cat"), tooLong},
                             {QStringLiteral("dog"), QStringLiteral("barks")}});
    EXPECT_EQ(messages.notices(), QStringList{clueTooLong});
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(rowsOf(w->form().ListBox1, 1), (QStringList{"", "barks"})) << "the other clue shown";
    EXPECT_TRUE(w->document().modified());
    EXPECT_TRUE(w->isWindowModified());

    messages.clear();
    showEdited(*w, [](PuzzleDocument& d) { holdNoChange(d); });
    const PuzzleDocument before = w->document();
    // Only the refused clue, so nothing is taken. The one-letter word below is refused too, giving
    // a second notice and beep, and the window stays unmodified.
    w->apply(&PuzzleDocument::setClues, QList<WordClue>{{QStringLiteral("cat"), tooLong}});
    w->apply(&PuzzleDocument::addWord, QStringLiteral("x"), QString());
    EXPECT_EQ(messages.notices(),
              (QStringList{clueTooLong,
                           QStringLiteral("Words of length 1 are not allowed in this puzzle.")}));
    EXPECT_EQ(messages.beeps(), 2);
    EXPECT_TRUE(w->document() == before);
    EXPECT_EQ(rowsOf(w->form().ListBox1), (QStringList{"cat", "dog"}));
    EXPECT_FALSE(w->isWindowModified());
}
