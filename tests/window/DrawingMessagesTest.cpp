// What drawing the puzzle has for the user - the duplicate check's beeps and alerts, a solution
// box's failure, a failed drawing's notice - reaches the user through the window and through
// printing: every message once, in order, for each drawing that comes upon it, and nothing on
// the occasions that find no box (showing, highlighting, exporting).

#include "WindowTestSupport.h"

#include "drawing/PuzzlePicture.h"
#include "drawing/WordFinding.h"
#include "files/DocumentTestSupport.h"
#include "framework/Messages.h"
#include "framework/Random.h"
#include "shell/MenuNames.h"
#include "support/UserMessagePrint.h"

#include <QCheckBox>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace N = MenuNames;

namespace {

// EMUS is placed where the grid does not spell it (an alert), CAT is read twice (a beep), DO
// once: the duplicate check says that, in the order of the words, longest first.
const UserMessages kDuplicateCheck{
    UserMessage::alert(FindTexts::kWordNotFound + QStringLiteral("EMUS")), UserMessage::beep()};

class DrawingMessagesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(out_.isValid());
        pdf_ = QDir(out_.path()).filePath(QStringLiteral("print.pdf"));
        pageSetupDialog_ = [](QPrinter&) { return true; };
        printDialog_ = [this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf_);
            return true;
        };
        exportChooser_ = [this](const QString&, const QStringList& filters, QString& chosen) {
            chosen = filters.value(0);
            return QDir(out_.path()).filePath(QStringLiteral("Puzzle.png"));
        };
    }

    // The window shows the puzzle of kDuplicateCheck, valid, with the solution and the check
    // on; numberOfWords beyond its three words makes the check fail past them.
    static void showDuplicates(Window1& w, int numberOfWords = 3) {
        showEdited(w, [numberOfWords](PuzzleDocument& d) {
            d.wordList.Empty();
            for (const QString& word :
                 {QStringLiteral("CAT"), QStringLiteral("DO"), QStringLiteral("EMUS")}) {
                d.wordList.Add(word, {});
            }
            d.wordList.CleanAlpha();
            d.fullWordList = d.wordList;
            const std::vector<std::u32string> rows{U"CATSX", U"QDOGS", U"CATUY", U"WXYZQ"};
            const std::shared_ptr<Puzzle> z = docs::placedPuzzle(
                rows, rows, d.wordList,
                {PopLetter(U'E', 0, 3, 2), PopLetter(U'C', 0, 0, 2), PopLetter(U'D', 1, 1, 2)},
                d.dirCheck);
            z->setNumberOfWords(numberOfWords);
            d.CBShowSolution = true;
            d.CBDuplicates = true;
            makeValid(d, z);
        });
    }

    bool printedAnew() {
        const bool printed = QFile::exists(pdf_);
        QFile::remove(pdf_);
        return printed;
    }

    QTemporaryDir out_;
    QString pdf_;
};

} // namespace

TEST_F(DrawingMessagesTest, TheDuplicateCheckIsHeardOnceForEachDrawingThatShowsIt) {
    Window1* w = openWindow();
    framework::ScopedMessageCapture messages;
    showDuplicates(*w);
    EXPECT_EQ(messages.heard(), kDuplicateCheck) << "the window's picture drawn";
    const std::size_t findings = w->view().boxFindings();

    // The same colour chosen again: drawn again from the boxes kept, and heard again.
    messages.clear();
    colourChooser_ = [](const QString&, const QColor& initial) { return initial; };
    QTest::mouseClick(w->form().ColourPick, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(messages.heard(), kDuplicateCheck) << "redrawn from the boxes kept";
    EXPECT_EQ(w->view().boxFindings(), findings);

    // The solution hidden: nothing to check; shown again: the boxes found and heard again.
    messages.clear();
    w->form().CBShowSolution->click();
    EXPECT_EQ(messages.heard(), UserMessages());
    w->form().CBShowSolution->click();
    EXPECT_EQ(messages.heard(), kDuplicateCheck);

    // Showing the picture, highlighting a word and exporting the picture find no box.
    messages.clear();
    w->form().WordCanvas->repaint();
    w->form().ListBox1->selectRow(0);
    emit w->form().ListBox1->cellDoubleClicked(0, 0);
    EXPECT_EQ(w->view().look().lastHiliteWord, rowsOf(w->form().ListBox1).value(0));
    w->handleMenuItem(N::ExportPuzzleAsPicture, 0);
    EXPECT_TRUE(QFile::exists(QDir(out_.path()).filePath(QStringLiteral("Puzzle.png"))));
    EXPECT_EQ(messages.heard(), UserMessages());

    // Without the check the solution alone has nothing to say (the box takes effect at the next
    // drawing).
    w->form().CBDuplicates->click();
    EXPECT_EQ(messages.heard(), UserMessages());
    w->form().CBShowSolution->click();
    w->form().CBShowSolution->click();
    EXPECT_EQ(messages.heard(), UserMessages());
}

// A check that fails past its words: what it found first, then the drawing's notice, as the
// blank picture is shown.
TEST_F(DrawingMessagesTest, AFailedCheckIsHeardAfterWhatItFoundBeforeIt) {
    Window1* w = openWindow();
    framework::ScopedMessageCapture messages;
    showDuplicates(*w, 4);
    UserMessages expected = kDuplicateCheck;
    expected.push_back(UserMessage::notice(DrawTexts::kRanOutOfMemory));
    EXPECT_EQ(messages.heard(), expected);
    EXPECT_EQ(w->view().pictureSize(), QSize(1, 1));
}

// A new puzzle's picture is drawn once, when the run's puzzle is shown; a palindrome is read from
// both ends, so the check beeps for it.
TEST_F(DrawingMessagesTest, ARunsPuzzleIsHeardOnceWhenItIsShown) {
    useFakeRuns();
    Window1* w = openWindow();
    enterWords(*w, {QStringLiteral("ABA")});
    w->form().CBShowSolution->setChecked(true);
    w->form().CBDuplicates->setChecked(true);
    ASSERT_TRUE(w->document().CBShowSolution && w->document().CBDuplicates);
    const framework::ScopedRandomScript fill({0.0});
    framework::ScopedMessageCapture messages;
    QTest::mouseClick(w->form().StartStop, Qt::LeftButton);
    w->form().Timer1->stop();
    ASSERT_TRUE(engine_.finish());
    settle();
    fire(w->form().Timer1);
    ASSERT_EQ(w->form().StartStop->text(), QStringLiteral("Create"));
    ASSERT_NE(w->document().z, nullptr);
    EXPECT_EQ(messages.heard(), UserMessages{UserMessage::beep()});
}

// Printing runs no duplicate check: the pages say nothing of it. What drawing the solution
// page comes upon (a word without a placement) is said once per solution page.
TEST_F(DrawingMessagesTest, PrintingSaysWhatItsSolutionPageComesUpon) {
    Window1* w = openWindow();
    framework::ScopedMessageCapture messages;
    showDuplicates(*w);
    messages.clear();
    for (const QLatin1StringView job : {N::PrintPuzzle, N::PrintSolution, N::PrintBoth}) {
        SCOPED_TRACE(job.data());
        w->handleMenuItem(job, 0);
        EXPECT_TRUE(printedAnew());
        EXPECT_EQ(messages.heard(), UserMessages());
    }

    showDuplicates(*w, 4);
    messages.clear();
    const UserMessages missing{
        UserMessage::alert(FindTexts::kOutOfBoundsInShowCorrectWords + QStringLiteral("3 2 2"))};
    struct Case {
        QLatin1StringView job;
        UserMessages heard;
    };
    for (const Case& c :
         {Case{N::PrintPuzzle, {}}, Case{N::PrintSolution, missing}, Case{N::PrintBoth, missing}}) {
        SCOPED_TRACE(c.job.data());
        messages.clear();
        w->handleMenuItem(c.job, 0);
        EXPECT_TRUE(printedAnew()) << "printed all the same";
        EXPECT_EQ(messages.heard(), c.heard);
    }
}
