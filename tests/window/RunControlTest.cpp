// Starting, watching and stopping a generation run, the fill re-roll, and closing a window
// during a run: first with an engine that completes on command, then with the real worker.

#include "WindowTestSupport.h"

#include "drawing/DrawGeometry.h"
#include "files/DocumentTestSupport.h"
#include "files/PuzzleDatabase.h"
#include "shell/Menu.h"
#include "shell/MenuNames.h"

#include "framework/Messages.h"
#include "framework/Random.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SearchMemory.h"
#include "support/UserMessagePrint.h"
#include "support/Waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

const QString kEnterSomeWords =
    QStringLiteral("You must enter some words before trying to create a puzzle.");

// The notices of a run's end, for the window of that title.
QString cancelledNotice(const QString& title) {
    return QStringLiteral("You cancelled the creation of puzzle ") + title + QStringLiteral(".");
}
QString couldNotCreateNotice(const QString& title) {
    return QStringLiteral("Could not create the puzzle ") + title +
           QStringLiteral(". Try increasing the size or number of directions, or reducing the "
                          "number of words.");
}

// The window's run with the engine under the test's control. Timer1 is driven by hand
// (tick()), so no tick comes between two steps of a test.
class RunControlTest : public WindowTest {
protected:
    Window1* openFakeWindow(const QStringList& words) {
        useFakeRuns();
        Window1* w = openWindow();
        enterWords(*w, words);
        return w;
    }

    static void press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Create, with the progress timer taken over by the test.
    static void create(Window1* w) {
        press(w->form().StartStop);
        w->form().Timer1->stop();
    }

    static void tick(Window1* w) { fire(w->form().Timer1); }

    // A whole successful run: Create, the engine's end, its result, the finishing tick.
    std::shared_ptr<Puzzle> completeRun(Window1* w) {
        create(w);
        EXPECT_TRUE(engine_.finish());
        settle();
        tick(w);
        EXPECT_EQ(w->form().StartStop->text(), QStringLiteral("Create"));
        return w->document().z;
    }

    // Idle: caption "Create" and enabled, no timer, Nudge exactly when a puzzle exists.
    static void expectIdle(const Window1* w) {
        EXPECT_FALSE(w->generationRun().creating());
        EXPECT_FALSE(w->generationRun().active());
        EXPECT_EQ(w->form().StartStop->text(), QStringLiteral("Create"));
        EXPECT_TRUE(w->form().StartStop->isEnabled());
        EXPECT_EQ(w->form().NudgeButton->isEnabled(), w->document().z != nullptr);
        EXPECT_FALSE(w->form().Timer1->isActive());
        EXPECT_EQ(w->form().ProgressBar1->value(), 0);
    }
};

const QStringList kWords = {QStringLiteral("cat"), QStringLiteral("dog"), QStringLiteral("emu")};

} // namespace

TEST_F(RunControlTest, CreateRunsUntilTheResultIsAppliedAndTheNextTickEndsIt) {
    Window1* w = openFakeWindow(kWords);
    showEdited(*w, [](PuzzleDocument& d) { holdNoChange(d); });

    press(w->form().StartStop);
    EXPECT_TRUE(w->form().Timer1->isActive());
    EXPECT_FALSE(w->form().Timer1->isSingleShot());
    w->form().Timer1->stop();
    EXPECT_EQ(engine_.starts(), 1);
    EXPECT_TRUE(w->generationRun().creating());
    EXPECT_TRUE(w->generationRun().active());
    EXPECT_EQ(w->form().StartStop->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(w->form().StartStop->isEnabled());
    EXPECT_FALSE(w->form().NudgeButton->isEnabled());
    EXPECT_TRUE(w->generationRun().showBreakAlert());
    EXPECT_FALSE(w->document().puzzleValid()) << "nothing may save or print the puzzle being built";
    EXPECT_EQ(w->generationRun().previous(), nullptr);
    ASSERT_NE(w->document().z, nullptr);
    const std::shared_ptr<Puzzle> built = w->document().z;
    EXPECT_EQ(built->getHeight(), 10);
    EXPECT_EQ(built->getWidth(), 12);
    EXPECT_EQ(w->form().ProgressBar1->maximum(), 3);
    EXPECT_EQ(w->form().ProgressBar1->value(), 0);

    // Each tick copies the progress.
    engine_.flags().progressValue = 2;
    tick(w);
    EXPECT_EQ(w->form().ProgressBar1->value(), 2);

    // The generator has ended (words + 1) but its result is still on its way: still running,
    // and the bar stays inside its range.
    ASSERT_TRUE(engine_.finish());
    for (int i = 0; i < 3; ++i) {
        tick(w);
        EXPECT_TRUE(w->generationRun().active());
        EXPECT_EQ(w->form().StartStop->text(), QStringLiteral("Stop"));
        EXPECT_EQ(w->form().ProgressBar1->value(), 3);
    }

    // The result arrives: filled, drawn, valid; the buttons wait for the next tick.
    settle();
    EXPECT_FALSE(w->generationRun().creating());
    EXPECT_TRUE(w->generationRun().stopped());
    EXPECT_EQ(w->document().z, built);
    EXPECT_TRUE(w->document().puzzleValid());
    EXPECT_GT(w->view().GSIZE(), 0);
    EXPECT_EQ(w->view().p().size(), pictureSize(12, 10, w->view().GSIZE()));
    EXPECT_EQ(w->form().StartStop->text(), QStringLiteral("Stop"));
    EXPECT_FALSE(w->document().modified());

    tick(w);
    expectIdle(w);
    EXPECT_TRUE(w->form().NudgeButton->isEnabled());
    EXPECT_TRUE(w->document().modified());
    EXPECT_TRUE(w->isWindowModified());
    EXPECT_EQ(w->form().hScrollBar->maximum(), std::max(0, w->view().hsbMax()));
    EXPECT_EQ(w->form().vScrollBar->maximum(), std::max(0, w->view().vsbMax()));
    EXPECT_EQ(w->form().hScrollBar->minimum(), 0);
    EXPECT_EQ(w->form().vScrollBar->minimum(), 0);
}

TEST_F(RunControlTest, StopInAFirstRunLeavesNoPuzzleAndNudgeOff) {
    Window1* w = openFakeWindow(kWords);
    framework::ScopedMessageCapture messages;
    create(w);

    press(w->form().StartStop);
    EXPECT_FALSE(w->generationRun().creating());
    EXPECT_FALSE(engine_.flags().creating.load()) << "the generator is asked to stop";
    EXPECT_EQ(w->form().StartStop->text(), QStringLiteral("Stop"));
    EXPECT_FALSE(w->form().StartStop->isEnabled());
    EXPECT_FALSE(w->form().NudgeButton->isEnabled());
    EXPECT_EQ(w->document().z, nullptr);
    EXPECT_FALSE(w->document().puzzleValid());

    // Until the generator answers, the run goes on and the buttons stay off.
    tick(w);
    EXPECT_TRUE(w->generationRun().active());
    EXPECT_FALSE(w->form().StartStop->isEnabled());

    ASSERT_TRUE(engine_.finish());
    settle();
    EXPECT_EQ(messages.notices(), QStringList{cancelledNotice(w->Title())});
    tick(w);
    expectIdle(w);
    EXPECT_EQ(w->document().z, nullptr);
    EXPECT_FALSE(w->document().puzzleValid());
    EXPECT_FALSE(w->form().NudgeButton->isEnabled());
    EXPECT_TRUE(w->document().modified());
}

TEST_F(RunControlTest, StopInALaterRunBringsThePreviousPuzzleBack) {
    Window1* w = openFakeWindow(kWords);
    const std::shared_ptr<Puzzle> first = completeRun(w);
    ASSERT_NE(first, nullptr);
    const QImage picture = w->view().p();

    create(w);
    EXPECT_EQ(w->generationRun().previous(), first);
    EXPECT_NE(w->document().z, first);
    press(w->form().StartStop);
    EXPECT_EQ(w->document().z, first) << "current again at once";
    EXPECT_TRUE(w->document().puzzleValid());
    ASSERT_TRUE(engine_.finish());
    settle();
    tick(w);
    expectIdle(w);
    EXPECT_EQ(w->document().z, first);
    EXPECT_TRUE(w->document().puzzleValid());
    EXPECT_TRUE(w->form().NudgeButton->isEnabled());
    EXPECT_EQ(w->view().p(), picture) << "the picture is still the kept puzzle's";
}

TEST_F(RunControlTest, AStopThatMeetsASuccessKeepsTheNewPuzzle) {
    Window1* w = openFakeWindow(kWords);
    const std::shared_ptr<Puzzle> first = completeRun(w);
    framework::ScopedMessageCapture messages;
    create(w);
    const std::shared_ptr<Puzzle> built = w->document().z;
    ASSERT_TRUE(engine_.finish()); // succeeded; the result is queued

    press(w->form().StartStop); // still "Stop", and taken as one
    EXPECT_EQ(w->document().z, first);
    settle();
    EXPECT_EQ(w->document().z, built);
    EXPECT_TRUE(w->document().puzzleValid());
    EXPECT_EQ(w->view().p().size(), pictureSize(12, 10, w->view().GSIZE()));
    EXPECT_TRUE(messages.notices().isEmpty());
    tick(w);
    expectIdle(w);
    EXPECT_TRUE(w->form().NudgeButton->isEnabled());
}

TEST_F(RunControlTest, TheFillFollowsTheSettingsOfTheMomentTheResultArrives) {
    Window1* w = openFakeWindow(kWords);
    create(w);
    // Changed while the generator works: a phrase of digits, which no fill letter is.
    w->apply(&PuzzleDocument::setPhrase, PhraseText{QStringLiteral("7777"), false, false});
    ASSERT_TRUE(w->form().UsePhraseCheckBox->isChecked());
    ASSERT_TRUE(engine_.finish());
    settle();
    ASSERT_TRUE(w->document().puzzleValid());
    const Puzzle& z = *w->document().z;
    int phraseCells = 0;
    int freeSeen = 0;
    for (int r = 0; r < z.getHeight(); ++r) {
        for (int c = 0; c < z.getWidth(); ++c) {
            if (z.gridCell(c, r) == kEmptyCell) {
                // The phrase takes the first free cells in reading order.
                EXPECT_EQ(z.dgridCell(c, r) == U'7', freeSeen < 4) << c << "," << r;
                ++freeSeen;
            }
            phraseCells += z.dgridCell(c, r) == U'7' ? 1 : 0;
        }
    }
    EXPECT_EQ(phraseCells, 4);
}

TEST_F(RunControlTest, SaveAsAndPrintAreOffWhileAPuzzleIsBeingBuilt) {
    Window1* w = openFakeWindow(kWords);
    const auto saveAsAndPrint = [] {
        settle(); // the window asks for a menu pass once its event is over
        return std::make_pair(menuItem(MenuNames::FileSaveAs)->isEnabled(),
                              menuItem(MenuNames::FilePrint)->isEnabled());
    };
    ASSERT_EQ(app_->frontWindow(), w);
    completeRun(w);
    EXPECT_EQ(saveAsAndPrint(), std::make_pair(true, true));

    create(w);
    EXPECT_EQ(saveAsAndPrint(), std::make_pair(false, false));
    press(w->form().StartStop); // the previous puzzle, complete, is current again
    EXPECT_EQ(saveAsAndPrint(), std::make_pair(true, true));
    ASSERT_TRUE(engine_.finish());
    tick(w);
    EXPECT_EQ(saveAsAndPrint(), std::make_pair(true, true));

    // A first run that is stopped leaves nothing to save.
    Window1* second = openFakeWindow(kWords);
    ASSERT_EQ(app_->frontWindow(), second);
    create(second);
    press(second->form().StartStop);
    ASSERT_TRUE(engine_.finish());
    EXPECT_EQ(saveAsAndPrint(), std::make_pair(false, false));
}

TEST_F(RunControlTest, APressAfterTheResultButBeforeTheTickStartsANewRun) {
    Window1* w = openFakeWindow(kWords);
    create(w);
    const std::shared_ptr<Puzzle> built = w->document().z;
    ASSERT_TRUE(engine_.finish());
    settle();
    EXPECT_EQ(w->form().StartStop->text(), QStringLiteral("Stop"));

    press(w->form().StartStop);
    EXPECT_EQ(engine_.starts(), 2);
    EXPECT_TRUE(w->generationRun().creating());
    EXPECT_TRUE(w->generationRun().active());
    EXPECT_EQ(w->generationRun().previous(), built);
    EXPECT_EQ(w->form().StartStop->text(), QStringLiteral("Stop"));
}

TEST_F(RunControlTest, AnEmptyDisplayListIsRefusedWithANotice) {
    struct Case {
        const char* name;
        QStringList words;
        bool excludeThreeLetters;
        bool puzzleFirst;
    };
    const std::vector<Case> cases = {
        {"no words at all", {}, false, false},
        {"every word excluded by the lengths", kWords, true, false},
        {"every word excluded after a puzzle was made", kWords, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window1* w = openFakeWindow(c.words);
        if (c.puzzleFirst) {
            ASSERT_NE(completeRun(w), nullptr);
        }
        if (c.excludeThreeLetters) {
            w->form().CBLength1(1)->setChecked(false);
            ASSERT_EQ(w->document().fullWordList.GetNumber(), 3);
        }
        ASSERT_EQ(w->document().wordList.GetNumber(), 0);
        framework::ScopedMessageCapture messages;
        press(w->form().StartStop);
        EXPECT_EQ(messages.notices(), QStringList{kEnterSomeWords});
        EXPECT_EQ(engine_.starts(), c.puzzleFirst ? 1 : 0);
        expectIdle(w);
        EXPECT_EQ(w->form().NudgeButton->isEnabled(), c.puzzleFirst) << "Nudge as it was";
        w->close();
    }
}

// A size below 1 is named for what it is, not reported as a lack of memory.
TEST_F(RunControlTest, ASizeBelowOneIsRefusedByNameAndLeavesTheWindowIdle) {
    struct Case {
        const char* width;
        const char* height;
        QString notice;
    };
    const QString widthBelowOne = QStringLiteral("The width must be at least 1.");
    const QString heightBelowOne = QStringLiteral("The height must be at least 1.");
    const Case cases[] = {{"0", "10", widthBelowOne},
                          {"", "10", widthBelowOne},
                          {"12", "", heightBelowOne},
                          {"12", "0", heightBelowOne},
                          {"0", "0", widthBelowOne}};
    for (const Case& c : cases) {
        for (const bool withPrevious : {false, true}) {
            SCOPED_TRACE(std::string(c.width) + " x " + c.height +
                         (withPrevious ? ", after a run" : ", first run"));
            Window1* w = openFakeWindow(kWords);
            std::shared_ptr<Puzzle> previous;
            if (withPrevious) {
                previous = completeRun(w);
            }
            const int starts = engine_.starts();
            w->form().EditField4->setText(QString::fromUtf8(c.width));
            w->form().EditField3->setText(QString::fromUtf8(c.height));
            framework::ScopedMessageCapture messages;
            press(w->form().StartStop);
            EXPECT_EQ(messages.notices(), QStringList{c.notice});
            EXPECT_EQ(engine_.starts(), starts);
            expectIdle(w);
            EXPECT_EQ(w->document().z, previous);
            EXPECT_EQ(w->document().puzzleValid(), withPrevious);
            EXPECT_EQ(w->form().NudgeButton->isEnabled(), withPrevious);
            w->close();
        }
    }
}

// Beyond a picture's limits the run does not start, and the notice says why and what fits.
TEST_F(RunControlTest, AGridTooLargeToShowIsRefusedBeforeTheRunAndThePuzzleStays) {
    Window1* w = openFakeWindow(kWords);
    const std::shared_ptr<Puzzle> previous = completeRun(w);
    const qint64 picture = w->view().p().cacheKey();
    w->form().EditField3->setText(QStringLiteral("999"));
    w->form().EditField4->setText(QStringLiteral("999"));
    framework::ScopedMessageCapture messages;
    press(w->form().StartStop);
    ASSERT_EQ(messages.notices().size(), 1);
    const QString notice = messages.notices().first();
    EXPECT_TRUE(notice.startsWith(
        QStringLiteral("A grid of 999 \u00D7 999 is too large to show at letter size 12.")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("The largest grid of its shape that fits is ")));
    EXPECT_EQ(engine_.starts(), 1);
    expectIdle(w);
    EXPECT_EQ(w->document().z, previous);
    EXPECT_TRUE(w->document().puzzleValid());
    EXPECT_EQ(w->view().p().cacheKey(), picture);
}

// A puzzle that turns out too large to draw when its run ends (the letter size grew during
// the run) is not kept: the previous puzzle and picture stay, and Nudge stays off.
TEST_F(RunControlTest, APuzzleThatCannotBeDrawnAtTheRunsEndLeavesThePreviousOne) {
    Window1* w = openFakeWindow(kWords);
    const std::shared_ptr<Puzzle> previous = completeRun(w);
    const qint64 picture = w->view().p().cacheKey();
    const int cell = w->view().GSIZE();
    w->form().EditField3->setText(QStringLiteral("150"));
    w->form().EditField4->setText(QStringLiteral("150"));
    create(w);
    w->apply(&PuzzleDocument::setLetterSize, 250, 250);
    framework::ScopedMessageCapture messages;
    ASSERT_TRUE(engine_.finish());
    settle();
    ASSERT_EQ(messages.notices().size(), 1);
    EXPECT_TRUE(messages.notices().first().startsWith(QStringLiteral("A grid of 150 \u00D7 150")))
        << messages.notices().first().toStdString();
    EXPECT_EQ(w->document().z, previous);
    EXPECT_TRUE(w->document().puzzleValid());
    EXPECT_EQ(w->view().p().cacheKey(), picture);
    EXPECT_EQ(w->view().GSIZE(), cell);
    tick(w);
    EXPECT_TRUE(w->form().StartStop->isEnabled());
    EXPECT_FALSE(w->form().NudgeButton->isEnabled());

    // The next run that can be shown brings Nudge back.
    w->apply(&PuzzleDocument::setLetterSize, 12, 12);
    w->form().EditField3->setText(QStringLiteral("10"));
    w->form().EditField4->setText(QStringLiteral("10"));
    EXPECT_NE(completeRun(w), previous);
    expectIdle(w);
    EXPECT_TRUE(w->form().NudgeButton->isEnabled());
}

// Create, Stop and Nudge turn themselves off while they work; the keyboard focus stays with
// the button rather than moving on into the letter-size field.
TEST_F(RunControlTest, TheFocusStaysOnTheButtonThroughCreateStopAndNudge) {
    Window1* w = openFakeWindow(kWords);
    w->activateWindow();
    ASSERT_TRUE(waitActive(w));
    const framework::ScopedMessageCapture messages; // no notice window takes the focus
    const auto expectFocusOn = [w](QWidget* button, const char* when) {
        EXPECT_EQ(QApplication::focusWidget(), button) << when;
        EXPECT_FALSE(w->form().EditField5->hasSelectedText()) << when;
    };
    w->form().StartStop->setFocus();
    create(w);
    expectFocusOn(w->form().StartStop, "Create pressed");
    ASSERT_TRUE(engine_.finish());
    settle();
    tick(w);
    expectFocusOn(w->form().StartStop, "the run over");

    create(w);
    press(w->form().StartStop); // Stop: off until the run has ended
    EXPECT_FALSE(w->form().StartStop->isEnabled());
    ASSERT_TRUE(engine_.finish());
    settle();
    tick(w);
    expectFocusOn(w->form().StartStop, "stopped");

    w->form().NudgeButton->setFocus();
    press(w->form().NudgeButton);
    expectFocusOn(w->form().NudgeButton, "re-rolled");

    // Focus the user moves meanwhile (while a failure's message is up) stays where the user
    // put it.
    framework::setAlertHandler([w](const QString&) { w->form().EditField1->setFocus(); });
    {
        const framework::ScopedRandomSource failing(
            []() -> double { throw std::runtime_error("no random numbers"); });
        press(w->form().NudgeButton);
    }
    EXPECT_TRUE(w->form().NudgeButton->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->form().EditField1);
}

TEST_F(RunControlTest, AFailedRunShowsItsNoticeAndKeepsThePreviousPuzzle) {
    Window1* w = openFakeWindow(kWords);
    const std::shared_ptr<Puzzle> first = completeRun(w);
    // Three words of three letters need more than a 2 x 2 grid.
    w->form().EditField3->setText(QStringLiteral("2"));
    w->form().EditField4->setText(QStringLiteral("2"));
    framework::ScopedMessageCapture messages;
    create(w);
    ASSERT_TRUE(engine_.finish());
    settle();
    EXPECT_EQ(messages.notices(), QStringList{couldNotCreateNotice(w->Title())});
    tick(w);
    expectIdle(w);
    EXPECT_EQ(w->document().z, first);
    EXPECT_TRUE(w->document().puzzleValid());
}

// A change to the words or their rules, made before Create or while the run builds, then a
// run that fails, is stopped or completes: Save As and Print take only a puzzle made for the
// list as it is, and what they take opens again with its grid and words. The previous puzzle
// comes back into view whenever the run makes none.
TEST_F(RunControlTest, OnlyAPuzzleMadeForTheListAsItIsCanBeSavedOrPrinted) {
    enum class End { Fails, Stopped, Completes };
    struct Change {
        const char* name;
        std::function<void(Window1&)> make;
    };
    const std::vector<Change> changes = {
        {"no change", [](Window1&) {}},
        {"a word deleted",
         [](Window1& w) {
             w.form().ListBox1->selectRow(2); // elephant
             w.form().PushButton2->click();
         }},
        {"a word added",
         [](Window1& w) {
             w.form().EditField1->setText(QStringLiteral("emu"));
             w.form().PushButton1->click();
         }},
        {"UPPER", [](Window1& w) { w.form().RadioButton1->click(); }},
        {"length 8 off", [](Window1& w) { w.form().CBLength1(6)->click(); }},
        {"the height one less", [](Window1& w) { emit w.form().LittleArrows2->down(); }},
    };
    const std::vector<std::pair<End, const char*>> ends = {{End::Fails, "a failed Create"},
                                                           {End::Stopped, "Stop"},
                                                           {End::Completes, "a complete run"}};
    // Saved through Save As, the file opens with the window's grid and words.
    const auto expectReopens = [this](Window1* w, const QString& file) {
        saveFileChooser_ = [file](const QString&, const QString&, const QString&) { return file; };
        w->handleMenuItem(MenuNames::FileSaveAs, 0);
        ASSERT_TRUE(QFileInfo::exists(file));
        const LoadedDocument loaded =
            PuzzleDatabase::read(file, PuzzleDocument(), U"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded) << loaded.message().toStdString();
        EXPECT_EQ(docs::entriesOf(loaded.document.wordList),
                  docs::entriesOf(w->document().wordList));
        docs::expectSamePuzzle(*w->document().z, *loaded.document.z);
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    framework::ScopedMessageCapture messages;
    int saves = 0;
    for (const Change& change : changes) {
        for (const auto& [end, endName] : ends) {
            for (const bool duringRun : {false, true}) {
                SCOPED_TRACE(std::string(change.name) + ", " + endName +
                             (duringRun ? ", changed while the run builds" : ", changed before"));
                Window1* w = openFakeWindow({"cat", "dog", "elephant"});
                const std::shared_ptr<Puzzle> first = completeRun(w);
                ASSERT_NE(first, nullptr);
                if (end == End::Fails) {
                    w->form().EditField3->setText(QStringLiteral("2"));
                    w->form().EditField4->setText(QStringLiteral("2"));
                }
                if (!duringRun) {
                    change.make(*w);
                }
                create(w);
                if (duringRun) {
                    change.make(*w);
                }
                if (end == End::Stopped) {
                    press(w->form().StartStop);
                }
                ASSERT_TRUE(engine_.finish());
                settle();
                tick(w);
                expectIdle(w);
                EXPECT_EQ(w->document().z == first, end != End::Completes);

                settle();
                ASSERT_EQ(app_->frontWindow(), w);
                app_->EnableMenuItems();
                const bool saveAs = menuItem(MenuNames::FileSaveAs)->isEnabled();
                EXPECT_EQ(menuItem(MenuNames::FilePrint)->isEnabled(), saveAs);
                const bool madeForTheList = std::string_view(change.name) == "no change" ||
                                            (!duringRun && end == End::Completes);
                EXPECT_EQ(saveAs, madeForTheList);
                if (saveAs) {
                    expectReopens(
                        w, QDir(folder.path()).filePath(QStringLiteral("%1.RezI").arg(++saves)));
                }
                w->close();
                settle();
            }
        }
    }
    EXPECT_GT(saves, 0);
}

TEST_F(RunControlTest, AMessageAtTheRunsEndHoldsTheRunUntilItsOutcomeIsApplied) {
    // The generator's internal failure is a modal message; the progress timer ticks while it
    // is up. Stopped first, the built puzzle is held by nothing but the run.
    for (const bool stopFirst : {false, true}) {
        SCOPED_TRACE(stopFirst ? "stopped first" : "running");
        Window1* w = openFakeWindow(kWords);
        framework::ScopedMessageCapture messages;
        create(w);
        const int starts = engine_.starts();
        if (stopFirst) {
            press(w->form().StartStop);
        }
        int ticks = 0;
        framework::setAlertHandler([&](const QString&) {
            tick(w);
            ++ticks;
            EXPECT_TRUE(w->generationRun().active()) << "over before its outcome was applied";
            EXPECT_FALSE(w->form().NudgeButton->isEnabled());
            emit w->form().StartStop->clicked(); // a press meanwhile starts nothing
            EXPECT_EQ(engine_.starts(), starts);
        });
        const RunOutcome outcome = stopFirst ? RunOutcome::Stopped : RunOutcome::InternalError;
        ASSERT_TRUE(engine_.finishWith({outcome, QStringLiteral("Nil object in doIt")}));
        settle();
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(w->document().z, nullptr);
        EXPECT_FALSE(w->document().puzzleValid());
        EXPECT_FALSE(w->form().NudgeButton->isEnabled()) << "no puzzle to re-roll";
        EXPECT_EQ(messages.notices(), QStringList{stopFirst ? cancelledNotice(w->Title())
                                                            : couldNotCreateNotice(w->Title())});
        EXPECT_FALSE(w->generationRun().active());
        tick(w);
        expectIdle(w);
        w->close();
    }
}

TEST_F(RunControlTest, ClosingWhileAMessageAtTheRunsEndIsUpShowsNothingMore) {
    Window1* w = openFakeWindow(kWords);
    framework::ScopedMessageCapture messages;
    create(w);
    press(w->form().StartStop); // the stop makes the failure end as a cancellation
    const QPointer<Window1> window(w);
    framework::setAlertHandler([&](const QString&) { w->close(); });
    ASSERT_TRUE(engine_.finishWith({RunOutcome::Stopped, QStringLiteral("Nil object in doIt")}));
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(messages.notices().isEmpty()) << "a closed window tells of no failure";
}

// The re-roll is done when the press is: the new letters are in the puzzle, drawn, and a
// change; the buttons, off while it ran, are back.
TEST_F(RunControlTest, NudgeReRollsTheFillAndRestoresTheButtons) {
    Window1* w = openFakeWindow(kWords);
    const std::shared_ptr<Puzzle> z = completeRun(w);
    showEdited(*w, [](PuzzleDocument& d) { holdNoChange(d); });
    // Every fill letter the first of the pool: the word letters in placement order.
    const char32_t firstLetter = framework::toCodePoints(z->wordList().front()).front();
    const QImage before = w->view().p();
    const framework::ScopedRandomScript random({0.0});
    press(w->form().NudgeButton);
    EXPECT_GT(random.drawn(), 0U);
    int filled = 0;
    for (int c = 0; c < z->getWidth(); ++c) {
        for (int r = 0; r < z->getHeight(); ++r) {
            if (z->gridCell(c, r) == kEmptyCell) {
                EXPECT_EQ(z->dgridCell(c, r), firstLetter);
                ++filled;
            }
        }
    }
    EXPECT_GT(filled, 0);
    EXPECT_NE(w->view().p(), before) << "the new letters are drawn";
    EXPECT_TRUE(w->nudgeOver());
    EXPECT_TRUE(w->form().StartStop->isEnabled());
    EXPECT_TRUE(w->form().NudgeButton->isEnabled());
    EXPECT_TRUE(w->document().modified());
}

// While a failed re-roll's message is up the re-roll is not over: Create and Nudge stay off,
// and a second press does nothing. Once the message is gone the buttons are back.
TEST_F(RunControlTest, AFailedReRollKeepsTheButtonsOffWhileItsMessageIsUp) {
    Window1* w = openFakeWindow(kWords);
    completeRun(w);
    framework::ScopedMessageCapture messages;
    bool offMeanwhile = false;
    QStringList alerts;
    framework::setAlertHandler([&](const QString& text) {
        alerts << text;
        offMeanwhile = !w->nudgeOver() && !w->form().NudgeButton->isEnabled() &&
                       !w->form().StartStop->isEnabled();
        emit w->form().NudgeButton->clicked(); // not a second re-roll
    });
    {
        const framework::ScopedRandomSource failing(
            []() -> double { throw std::runtime_error("no random numbers"); });
        press(w->form().NudgeButton);
    }
    EXPECT_TRUE(offMeanwhile);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Nil object in Nudge")}) << "said once";
    EXPECT_EQ(messages.heard(), UserMessages()) << "and nothing else";
    EXPECT_TRUE(w->nudgeOver());
    EXPECT_TRUE(w->form().NudgeButton->isEnabled());
    EXPECT_TRUE(w->form().StartStop->isEnabled());
}

TEST_F(RunControlTest, ClosingWhileAReRollsMessageIsUpIsSafe) {
    Window1* w = openFakeWindow(kWords);
    completeRun(w);
    framework::ScopedMessageCapture messages;
    const QPointer<Window1> window(w);
    framework::setAlertHandler([&](const QString&) { w->close(); });
    {
        const framework::ScopedRandomSource failing(
            []() -> double { throw std::runtime_error("no random numbers"); });
        press(w->form().NudgeButton);
    }
    settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(RunControlTest, NudgeDoesNothingWithoutAPuzzleOrDuringARun) {
    Window1* w = openFakeWindow(kWords);
    const framework::ScopedRandomScript random({0.0});
    emit w->form().NudgeButton->clicked(); // no puzzle
    EXPECT_TRUE(w->nudgeOver());
    EXPECT_EQ(random.drawn(), 0U);

    completeRun(w);
    create(w);
    const std::shared_ptr<const Puzzle> building = w->document().z;
    const std::size_t drawn = random.drawn();
    emit w->form().NudgeButton->clicked(); // a run is going on
    EXPECT_EQ(random.drawn(), drawn) << "no fill letter drawn";
    EXPECT_EQ(w->document().z, building);
    EXPECT_EQ(w->form().StartStop->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(w->form().StartStop->isEnabled());
}

TEST_F(RunControlTest, ClosingDuringARunDropsItsResultAndShowsNoNotice) {
    Window1* w = openFakeWindow(kWords);
    framework::ScopedMessageCapture messages;
    create(w);
    press(w->form().StartStop); // Stop: a cancel notice would follow the result
    ASSERT_TRUE(engine_.finish());
    const QPointer<Window1> window(w);
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->generationRun().showBreakAlert());
    EXPECT_FALSE(w->generationRun().active());
    EXPECT_FALSE(engine_.finish()) << "the window has let go of the run";
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(messages.notices().isEmpty());
    EXPECT_TRUE(messages.alerts().isEmpty());
}

// ---- The real worker

namespace {

bool waitForCaption(const Window1* w, const QString& caption) {
    return waitUntil([&] { return w->form().StartStop->text() == caption; });
}

// Create pressed on a search that would run for ages, once it has got going.
void startLongRun(Window1* w) {
    enterWords(*w, hopelessWords());
    w->form().EditField3->setText(QStringLiteral("6"));
    w->form().EditField4->setText(QStringLiteral("6"));
    QTest::mouseClick(w->form().StartStop, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([w] { return w->generationRun().progress() > 0; }))
        << "the search lays its first word";
}

} // namespace

TEST_F(WindowTest, ARealRunMakesThePuzzleAndReturnsToIdle) {
    Window1* w = openWindow();
    enterWords(*w, {"orchard", "pebble", "river", "owl", "ant", "rain"});
    w->form().EditField3->setText(QStringLiteral("9"));
    w->form().EditField4->setText(QStringLiteral("9"));

    QTest::mouseClick(w->form().StartStop, Qt::LeftButton);
    EXPECT_EQ(w->form().StartStop->text(), QStringLiteral("Stop"));
    ASSERT_TRUE(waitForCaption(w, QStringLiteral("Create")));
    EXPECT_EQ(w->form().ProgressBar1->value(), 0);
    EXPECT_TRUE(w->form().NudgeButton->isEnabled());
    EXPECT_TRUE(w->form().StartStop->isEnabled());
    EXPECT_TRUE(w->document().puzzleValid());
    ASSERT_NE(w->document().z, nullptr);
    const Puzzle& z = *w->document().z;
    EXPECT_EQ(z.getWidth(), 9);
    EXPECT_GT(w->view().GSIZE(), 0);
    EXPECT_EQ(w->view().p().size(), pictureSize(9, 9, w->view().GSIZE()));
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            EXPECT_FALSE(z.getdGrid(c, r).isEmpty()) << c << "," << r;
        }
    }
    // Every placed word reads where its first record says.
    for (int i = 0; i < z.getnumberofwords(); ++i) {
        const std::optional<PopLetter> first = z.lettersPlaced().at(i).first();
        ASSERT_TRUE(first.has_value());
        int direction = -1;
        EXPECT_TRUE(z.checkWordForCMM(first->xpos, first->ypos, z.wordList().at(i), direction));
    }
}

// One Create after another works in the memory of the window's puzzle before last (the last
// is the one a Stop would bring back), kept by the window and not by the process; the window
// lets go of that memory when it closes.
TEST_F(WindowTest, CreatesWorkInTheMemoryOfTheWindowsEarlierPuzzles) {
    Window1* w = openWindow();
    enterWords(*w, {"orchard", "pebble", "river", "owl", "ant", "rain"});
    w->form().EditField3->setText(QStringLiteral("9"));
    w->form().EditField4->setText(QStringLiteral("9"));
    // The orders of the puzzle each Create makes.
    const auto created = [w]() -> const int* {
        QTest::mouseClick(w->form().StartStop, Qt::LeftButton);
        EXPECT_TRUE(waitForCaption(w, QStringLiteral("Create")));
        return w->document().z ? w->document().z->shuffleGrid(0).X().data() : nullptr;
    };
    // Blocks the process keeps, which a window's puzzle must not take.
    {
        const framework::ScopedRandomScript draws({0.5});
        PuzzleSettings outside;
        outside.width = 4;
        outside.height = 4;
        outside.words = {QStringLiteral("OWL")};
        ASSERT_NE(Puzzle::create(outside, false), nullptr);
    }
    const std::size_t processKept = SearchMemory::keptBytes();
    ASSERT_GT(processKept, 0u);
    const int* first = created();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(created(), first);
    EXPECT_EQ(created(), first);
    EXPECT_EQ(SearchMemory::keptBytes(), processKept);

    const std::weak_ptr<SearchMemoryPool> memory = w->generationRun().searchMemory();
    const QPointer<Window1> window(w);
    EXPECT_TRUE(w->close());
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(memory.expired());
}

TEST_F(WindowTest, ARealStopEndsALongRunWithTheCancelNotice) {
    Window1* w = openWindow();
    framework::ScopedMessageCapture messages;
    startLongRun(w);
    ASSERT_EQ(w->form().StartStop->text(), QStringLiteral("Stop"));
    QTest::mouseClick(w->form().StartStop, Qt::LeftButton);
    ASSERT_TRUE(waitForCaption(w, QStringLiteral("Create")));
    EXPECT_EQ(messages.notices(), QStringList{cancelledNotice(w->Title())});
    EXPECT_EQ(w->document().z, nullptr);
    EXPECT_FALSE(w->form().NudgeButton->isEnabled());
    EXPECT_TRUE(w->form().StartStop->isEnabled());
}

TEST_F(WindowTest, EscapeCancelsARealRunWithTheCancelNotice) {
    Window1* w = openWindow();
    framework::ScopedMessageCapture messages;
    QTest::keyClick(w, Qt::Key_Escape); // no run: nothing happens
    EXPECT_TRUE(messages.notices().isEmpty());
    startLongRun(w);
    ASSERT_EQ(w->form().StartStop->text(), QStringLiteral("Stop"));
    QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : w;
    QTest::keyClick(focus, Qt::Key_Escape);
    ASSERT_TRUE(waitForCaption(w, QStringLiteral("Create")));
    EXPECT_EQ(messages.notices(), QStringList{cancelledNotice(w->Title())});
    EXPECT_EQ(w->document().z, nullptr);
}

TEST_F(WindowTest, ClosingOrQuittingDuringALongRunIsPromptAndSilent) {
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "close");
        Window1* w = openWindow();
        framework::ScopedMessageCapture messages;
        startLongRun(w);
        ASSERT_TRUE(w->generationRun().active());
        ASSERT_FALSE(w->generationRun().searchEnded()) << "the search is still going";
        const QPointer<Window1> window(w);
        {
            // Waiting for the search would take longer than anyone lives.
            const HangGuard guard(quit ? "quitting during a long run"
                                       : "closing during a long run");
            if (quit) {
                app_->quit(0);
            } else {
                w->close();
            }
        }
        settle();
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(messages.notices().isEmpty());
        EXPECT_TRUE(messages.alerts().isEmpty());
    }
}
