// The settings controls: the arrows and their fields, case, lengths, directions, the option
// boxes, the text colour, and which of them re-render the puzzle or make it out of date.

#include "WindowTestSupport.h"

#include "shell/MenuNames.h"

#include "framework/Messages.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>
#include <optional>

namespace {

// Where to click an arrow pair.
const QPoint kUpHalf(6, 3);
// Points in the top and bottom halves of an arrow pair, so that a click at one reads as an Up or a
// Down step.
const QPoint kDownHalf(6, 20);

// Wraps clickAt so each step names the arrow pair and which half it hits.
void click(UpDownArrows* arrows, const QPoint& half) {
    clickAt(arrows, half);
}

} // namespace

// Builds a fresh document for every arrow pair, starting text and direction: four pairs, five
// texts and two directions make 40 runs. After each single click it checks the field's text, the
// validity, the spacing's link to the letter size, and that the document agrees with both number
// fields.
TEST_F(WindowTest, ArrowsStepByNumbersBetweenTheirFloorAndNineHundredNinetyNine) {
    Window1* w = openWindow();
    w->form().TabPanel1->setCurrentIndex(0); // the size arrows' page
    // What Up and Down leave in a grid-size field (floor 1) and in the letter-size and
    // spacing fields (floor 8), which show numbers only. A refused step leaves the text as it
    // was.
    struct Case {
        // The text the field shows before the click. The other four members are what it should
        // show after Up or Down, in a grid field or in a letter-size or spacing field.
        QString text;
        QString gridUp;
        QString gridDown;
        QString letterUp;
        QString letterDown;
    };
    // Worked rows: "1" Down stays "1" in a grid field (floor 1), and "8" Down stays "8" in a
    // letter field (floor 8). "999" Up stays "999" in both kinds (ceiling), and "" Down is
    // refused, so the empty text stays.
    const std::vector<Case> cases = {
        {"", "1", "", "1", ""},    {"07", "8", "6", "8", "07"},         {"1", "2", "1", "2", "1"},
        {"8", "9", "7", "9", "8"}, {"999", "999", "998", "999", "998"},
    };
    // grid picks the gridUp/gridDown columns. It also marks the only pairs whose Down step may put
    // the puzzle out of date.
    struct Arrows {
        UpDownArrows* arrows;
        QLineEdit* field;
        bool grid;
    };
    const std::vector<Arrows> pairs = {
        {w->form().LittleArrows2, w->form().EditField3, true},
        {w->form().LittleArrows3, w->form().EditField4, true},
        {w->form().LittleArrows1, w->form().EditField5, false},
        {w->form().LASpacing, w->form().EFSpacing, false},
    };
    for (const Arrows& pair : pairs) {
        for (const Case& c : cases) {
            for (const bool up : {true, false}) {
                const std::string trace = pair.field->objectName().toStdString() + " \"" +
                                          c.text.toStdString() + (up ? "\" up" : "\" down");
                SCOPED_TRACE(trace);
                // Size 20 and spacing 30 are set first, so the field under test is the only one
                // that differs from a known value. The spacing check below can then tell 30 from a
                // spacing that followed the letter size.
                showEdited(*w, [&](PuzzleDocument& d) {
                    d.theFontSize = 20;
                    d.theFontSpacing = 30;
                    // Grid fields hold the case text as it is. The letter-size and spacing fields
                    // are stored as integers, so their text goes through ValInt.
                    if (pair.field == w->form().EditField3) {
                        d.EditField3 = c.text;
                    } else if (pair.field == w->form().EditField4) {
                        d.EditField4 = c.text;
                    } else if (pair.field == w->form().EditField5) {
                        d.theFontSize = framework::ValInt(c.text);
                    } else {
                        d.theFontSpacing = framework::ValInt(c.text);
                    }
                    // The puzzle starts valid, so the validity check below shows whether the click
                    // cleared it.
                    makeValid(d);
                });

                click(pair.arrows, up ? kUpHalf : kDownHalf);

                // Letter and spacing expectations are normalised through ValInt and
                // QString::number. Those fields are filled from integers in the document, not from
                // the case text.
                const QString expected =
                    pair.grid ? (up ? c.gridUp : c.gridDown)
                              : QString::number(framework::ValInt(up ? c.letterUp : c.letterDown));
                EXPECT_EQ(pair.field->text(), expected);
                // Only a grid made smaller makes the puzzle out of date.
                const bool stepped =
                    pair.grid ? expected != c.text : expected.toInt() != framework::ValInt(c.text);
                // Example: a grid field "8" with Down shows "7"; that is a step made smaller, so
                // the puzzle is out of date. "1" with Down is refused and it stays valid. Up never
                // clears validity.
                EXPECT_EQ(w->document().puzzleValid(), !(pair.grid && !up && stepped));
                // Example: letter size "8" with Up gives 9 and the spacing becomes "9". A refused
                // step, such as "999" with Up, leaves the spacing at "30".
                if (pair.field == w->form().EditField5) {
                    // The spacing follows every letter-size step, and only a step.
                    EXPECT_EQ(w->form().EFSpacing->text(),
                              stepped ? expected : QStringLiteral("30"));
                }
                // The drawing's numbers always match the two fields.
                EXPECT_EQ(w->document().theFontSize,
                          framework::ValInt(w->form().EditField5->text()));
                EXPECT_EQ(w->document().theFontSpacing,
                          framework::ValInt(w->form().EFSpacing->text()));
            }
        }
    }
}

// Stepping size 12 up to 13 makes it equal the spacing already shown, so the spacing field's text
// does not change. The document must still take 13 for both numbers.
TEST_F(WindowTest, ALetterSizeStepReachesTheDrawingWhenTheSpacingAlreadyShowedIt) {
    Window1* w = openWindow();
    showEdited(*w, [](PuzzleDocument& d) {
        d.theFontSize = 12;
        d.theFontSpacing = 13;
    });
    click(w->form().LittleArrows1, kUpHalf);
    EXPECT_EQ(w->form().EditField5->text(), QStringLiteral("13"));
    EXPECT_EQ(w->form().EFSpacing->text(), QStringLiteral("13"));
    EXPECT_EQ(w->document().theFontSize, 13);
    EXPECT_EQ(w->document().theFontSpacing, 13);
}

// Runs each of the 14 actions in three states, idle, running and no puzzle: 42 combinations. It
// checks that the picture is redrawn only for a re-rendering action while idle, and what validity
// is left afterwards.
TEST_F(WindowTest, EachHandlerReRendersOnlyWithAPuzzleAndNoRunAndClearsValidityAsItShould) {
    // The colour the replacement chooser returns, so the colour case changes the text colour
    // without a dialog.
    QColor chosenColour(Qt::darkGreen);
    struct Case {
        const char* name;
        // act performs the change. reRenders and clearsValid give the expected result in the idle
        // state.
        std::function<void(Window1&)> act;
        bool reRenders;
        bool clearsValid;
    };
    const std::vector<Case> cases = {
        {"spacing up", [](Window1& w) { click(w.form().LASpacing, kUpHalf); }, true, false},
        {"spacing down", [](Window1& w) { click(w.form().LASpacing, kDownHalf); }, true, false},
        {"letter size up", [](Window1& w) { click(w.form().LittleArrows1, kUpHalf); }, true, false},
        {"height up", [](Window1& w) { click(w.form().LittleArrows2, kUpHalf); }, false, false},
        {"height down", [](Window1& w) { click(w.form().LittleArrows2, kDownHalf); }, false, true},
        {"width down", [](Window1& w) { click(w.form().LittleArrows3, kDownHalf); }, false, true},
        {"a length box", [](Window1& w) { w.form().CBLength1(3)->setChecked(false); }, false, true},
        // The grid keeps its letters in the old case.
        {"UPPER", [](Window1& w) { w.form().RadioButton1->setChecked(true); }, true, true},
        {"flip directions", [](Window1& w) { w.form().flipDirs->click(); }, false, false},
        {"Show solution off", [](Window1& w) { w.form().CBShowSolution->setChecked(false); }, true,
         false},
        {"Print Guidance off", [](Window1& w) { w.form().CBPrintWords->setChecked(false); }, false,
         false},
        {"Draw Border on", [](Window1& w) { w.form().CheckBox1->setChecked(true); }, false, false},
        {"a colour chosen",
         [](Window1& w) {
             QTest::mouseClick(w.form().ColourPick, Qt::LeftButton, {}, QPoint(5, 5));
         },
         true, false},
        {"a font chosen", [](Window1& w) { w.handleMenuItem(MenuNames::FontFontName, 0); }, true,
         false},
    };
    // Replaced before the loop so the colour case gets darkGreen and opens no dialog.
    colourChooser_ = [&chosenColour](const QString&, const QColor&) { return chosenColour; };
    // Fake runs keep a run started below open until engine_.finish() is called, so an action can
    // happen while it is running.
    useFakeRuns();
    enum class State { Idle, Running, NoPuzzle };
    for (const Case& c : cases) {
        for (const State state : {State::Idle, State::Running, State::NoPuzzle}) {
            SCOPED_TRACE(std::string(c.name) + (state == State::Idle      ? ", idle"
                                                : state == State::Running ? ", running"
                                                                          : ", no puzzle"));
            // Each combination starts from a newly set-up fixture, so one action's effects cannot
            // reach the next.
            TearDown();
            SetUp();
            Window1* w = openWindow();
            // Words are entered in every state, so the no-puzzle state differs from the others
            // only by having no puzzle.
            enterWords(*w, {QStringLiteral("cat")});
            if (state != State::NoPuzzle) {
                showEdited(*w, [](PuzzleDocument& d) {
                    makeValid(d, letterPuzzle({"CATX", "DOGY"}));
                });
            }
            if (state == State::Running) {
                startCreating(*w);
            }
            // The picture's cache key changes only when the picture is redrawn, so comparing keys
            // detects a re-render.
            const qint64 picture = w->view().p().cacheKey();

            c.act(*w);

            // A running run or a missing puzzle suppresses redrawing even for re-rendering
            // actions.
            EXPECT_EQ(w->view().p().cacheKey() != picture, c.reRenders && state == State::Idle);
            // Finishing the run and letting events settle lets the run hand back its puzzle, so
            // validity reflects the action's effect during the run.
            if (state == State::Running) {
                // The run's own puzzle is valid at its end unless the change made it out of
                // date meanwhile.
                ASSERT_TRUE(engine_.finish());
                settle();
            }
            // No puzzle is never valid.
            EXPECT_EQ(w->document().puzzleValid(), state != State::NoPuzzle && !c.clearsValid);
        }
    }
}

// Five spacing steps from 12 reach 17. The redrawn picture must then be both wider and taller than
// before.
TEST_F(WindowTest, ASpacingStepRedrawsThePictureWithTheNewCellSize) {
    Window1* w = openWindow();
    showEdited(*w, [](PuzzleDocument& d) {
        d.z = letterPuzzle({"CATX", "DOGY", "EELZ"});
        d.theFontSpacing = 12;
    });
    const QSize before = w->view().p().size();
    for (int i = 0; i < 5; ++i) {
        click(w->form().LASpacing, kUpHalf);
    }
    EXPECT_EQ(w->document().theFontSpacing, 17);
    EXPECT_GT(w->view().p().width(), before.width()) << "five more pixels a cell";
    EXPECT_GT(w->view().p().height(), before.height());
}

// Growing the letters of a large puzzle stops, with the reason, before its picture would pass
// the limits: the puzzle never leaves the canvas.
TEST_F(WindowTest, ArrowsStopBeforeThePuzzleIsTooLargeToShow) {
    // The puzzle is three rows of 999 letters each, a grid 999 wide and 3 high, hence "999 × 3" in
    // the expected notice.
    Window1* w = openWindow();
    showEdited(*w, [](PuzzleDocument& d) {
        d.theFontSize = 24; // a few steps below the widest picture
        d.theFontSpacing = 24;
        d.z = letterPuzzle(QStringList(3, QString(999, u'Q')));
    });
    // Both the letter-size and the spacing arrows are driven to the limit, each with its own
    // message capture so its notices are counted alone.
    for (UpDownArrows* arrows : {w->form().LittleArrows1, w->form().LASpacing}) {
        framework::ScopedMessageCapture messages;
        // Up to 40 Up steps, stopping at the first notice. The picture must stay wider than one
        // pixel the whole way.
        for (int i = 0; i < 40 && messages.notices().isEmpty(); ++i) {
            click(arrows, kUpHalf);
            EXPECT_GT(w->view().p().width(), 1) << "the puzzle is shown at every step";
        }
        // Exactly one notice: the refusal is reported once, and the loop stops right after it.
        ASSERT_EQ(messages.notices().size(), 1) << arrows->objectName().toStdString();
        EXPECT_TRUE(messages.notices().first().startsWith(
            QStringLiteral("A grid of 999 \u00D7 3 is too large to show at letter size ")));
        // After the refusal, the fields and the document still hold the same numbers.
        EXPECT_EQ(w->document().theFontSize, framework::ValInt(w->form().EditField5->text()));
        EXPECT_EQ(w->document().theFontSpacing, framework::ValInt(w->form().EFSpacing->text()));
        // A Down step after the limit adds no notice.
        click(arrows, kDownHalf); // smaller is always allowed
        EXPECT_EQ(messages.notices().size(), 1);
    }
}

TEST_F(WindowTest, ALengthBoxRebuildsTheListOnlyWhenThereAreWordsAndNoDocumentIsShown) {
    Window1* w = openWindow();
    w->form().TabPanel1->setCurrentIndex(1);

    // No words: the list stays as it is, the puzzle goes out of date all the same.
    showEdited(*w, [](PuzzleDocument& d) { makeValid(d); });
    // With no words, box 1 leaves the list empty. The click still clears the puzzle's validity.
    QTest::mouseClick(w->form().CBLength1(1), Qt::LeftButton);
    EXPECT_EQ(w->form().ListBox1->rowCount(), 0);
    EXPECT_FALSE(w->document().puzzleValid());
    // The second click restores box 1 before words are entered.
    QTest::mouseClick(w->form().CBLength1(1), Qt::LeftButton);

    enterWords(*w, {"gnu", "ox", "bee"});
    // zebra gets a clue, "stripes", so the clue column of the rebuilt list can be checked.
    w->apply(&PuzzleDocument::addWord, QStringLiteral("zebra"), QStringLiteral("stripes"));
    // Unchecking box 1 drops gnu and bee. Column 1 holds the clues: ox has none, zebra has
    // "stripes".
    QTest::mouseClick(w->form().CBLength1(1), Qt::LeftButton); // no three-letter words
    EXPECT_EQ(rowsOf(w->form().ListBox1), (QStringList{"ox", "zebra"}));
    EXPECT_EQ(rowsOf(w->form().ListBox1, 1), (QStringList{"", "stripes"}));

    // Checking it again brings the three-letter words back, in sorted order.
    QTest::mouseClick(w->form().CBLength1(1), Qt::LeftButton);
    EXPECT_EQ(rowsOf(w->form().ListBox1), (QStringList{"bee", "gnu", "ox", "zebra"}));

    // A document shown whole (one read from a file) keeps its own list and validity: no
    // handler of the boxes it sets runs.
    showEdited(*w, [](PuzzleDocument& d) {
        // Box 0 is cleared in the document itself. Showing it must set the box without running its
        // handler, so the list keeps its 4 rows and the puzzle stays valid.
        d.CBLength1.at(0) = false;
        makeValid(d);
    });
    EXPECT_FALSE(w->form().CBLength1(0)->isChecked());
    EXPECT_EQ(w->form().ListBox1->rowCount(), 4);
    EXPECT_TRUE(w->document().puzzleValid());
}

TEST_F(WindowTest, FlipInvertsEveryDirectionAndTouchesNothingElse) {
    Window1* w = openWindow();
    // Alternating checks make any direction that is left alone or set wrongly visible by its
    // index.
    for (int i = 0; i < kDirectionCount; ++i) {
        w->form().dirCheck(i)->setChecked(i % 2 == 0);
    }
    // The puzzle is made valid so the test can show that the flip leaves validity untouched.
    showEdited(*w, [](PuzzleDocument& d) { makeValid(d); });
    QTest::mouseClick(w->form().flipDirs, Qt::LeftButton);
    for (int i = 0; i < kDirectionCount; ++i) {
        EXPECT_EQ(w->form().dirCheck(i)->isChecked(), i % 2 == 1) << i;
    }
    EXPECT_TRUE(w->document().puzzleValid());
    EXPECT_FALSE(w->form().flipDirs->isChecked()) << "the flip button itself does not toggle";
}

TEST_F(WindowTest, OptionBoxesEnableTheirDependentsAndDrawBorderFollowsItsBox) {
    Window1* w = openWindow();
    w->form().TabPanel1->setCurrentIndex(2);

    // CBDuplicates starts unchecked, so keeping its value while disabled is told apart from a
    // reset to checked.
    w->form().CBDuplicates->setChecked(false);
    QTest::mouseClick(w->form().CBShowSolution, Qt::LeftButton);
    EXPECT_FALSE(w->form().CBShowSolution->isChecked());
    EXPECT_FALSE(w->form().CBDuplicates->isEnabled());
    EXPECT_FALSE(w->form().CBDuplicates->isChecked()) << "keeps its value";
    QTest::mouseClick(w->form().CBShowSolution, Qt::LeftButton);
    EXPECT_TRUE(w->form().CBDuplicates->isEnabled());
    EXPECT_FALSE(w->form().CBDuplicates->isChecked());

    // Each click on CheckBox1 copies its state into the document's drawBorder.
    QTest::mouseClick(w->form().CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(w->document().drawBorder);
    QTest::mouseClick(w->form().CheckBox1, Qt::LeftButton);
    EXPECT_FALSE(w->document().drawBorder);

    w->form().TabPanel1->setCurrentIndex(3);
    // UseCluesCheckBox is checked first, so the test can show it keeps that value while
    // CBPrintWords disables it.
    w->form().UseCluesCheckBox->setChecked(true);
    QTest::mouseClick(w->form().CBPrintWords, Qt::LeftButton);
    EXPECT_FALSE(w->form().UseCluesCheckBox->isEnabled());
    EXPECT_TRUE(w->form().UseCluesCheckBox->isChecked()) << "keeps its value";
    QTest::mouseClick(w->form().CBPrintWords, Qt::LeftButton);
    EXPECT_TRUE(w->form().UseCluesCheckBox->isEnabled());
}

TEST_F(WindowTest, TheColourDialogStartsAtTheTextColourAndACancelChangesNothing) {
    useFakeRuns();
    Window1* w = openWindow();
    enterWords(*w, {QStringLiteral("cab")});
    showEdited(*w, [](PuzzleDocument& d) { // draws the puzzle once
        d.z = letterPuzzle({"AB", "CD"});
        d.theFontSpacing = 14;
    });
    w->form().TabPanel1->setCurrentIndex(2);
    // A point inside the swatch, used for the clicks and for reading the swatch's pixel colour.
    const QPoint swatchCentre(19, 19);

    // With no answer the chooser returns an invalid QColor, which the handler must take as a
    // cancel.
    std::optional<QColor> answer; // none: cancelled
    QStringList prompts;
    QList<QColor> starts;
    // Records each prompt and starting colour, so the test can check what the dialog would have
    // been opened with.
    colourChooser_ = [&](const QString& prompt, const QColor& initial) {
        prompts << prompt;
        starts << initial;
        return answer.value_or(QColor());
    };

    const qint64 picture = w->view().p().cacheKey();
    QTest::mouseClick(w->form().ColourPick, Qt::LeftButton, {}, swatchCentre);
    EXPECT_EQ(prompts, QStringList{"Select a colour for the text"});
    EXPECT_EQ(starts, QList<QColor>{QColor(Qt::black)});
    EXPECT_EQ(w->document().theTextColour, QColor(Qt::black));
    // The view's CBlack follows the document's text colour, so both are checked after every
    // choice.
    EXPECT_EQ(w->view().look().CBlack, QColor(Qt::black));
    EXPECT_EQ(w->view().p().cacheKey(), picture) << "nothing redrawn";

    // A real answer changes the document and the view, and redraws the picture.
    answer = QColor(200, 30, 40);
    QTest::mouseClick(w->form().ColourPick, Qt::LeftButton, {}, swatchCentre);
    EXPECT_EQ(w->document().theTextColour, *answer);
    EXPECT_EQ(w->view().look().CBlack, *answer);
    EXPECT_NE(w->view().p().cacheKey(), picture);
    // Grabbing the widget renders the swatch, whose centre must show the chosen colour.
    EXPECT_EQ(w->form().ColourPick->grab().toImage().pixelColor(swatchCentre), *answer)
        << "the swatch shows the colour";

    // During a run the colour is kept and shown, and the puzzle is left to the run.
    startCreating(*w);
    // During a run a new colour is stored and shown in the swatch and view, but the picture is not
    // redrawn.
    answer = QColor(Qt::blue);
    const qint64 drawn = w->view().p().cacheKey();
    QTest::mouseClick(w->form().ColourPick, Qt::LeftButton, {}, swatchCentre);
    // The dialog starts at the colour chosen last, not at black.
    EXPECT_EQ(starts.last(), QColor(200, 30, 40));
    EXPECT_EQ(w->document().theTextColour, QColor(Qt::blue));
    EXPECT_EQ(w->view().look().CBlack, QColor(Qt::blue));
    EXPECT_EQ(w->view().p().cacheKey(), drawn);
}
