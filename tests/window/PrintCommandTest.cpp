// Page Setup and the three print commands of the document window: which dialogs they ask,
// what they keep in "PrinterSettings" and what comes out, printed to a PDF file.

#include "WindowTestSupport.h"

#include "files/PageSetup.h"
#include "files/PdfPages.h"
#include "files/Printing.h"
#include "framework/Messages.h"
#include "shell/MenuNames.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include <optional>

namespace N = MenuNames;
using testsupport::pdfText;
using testsupport::renderPdf;

namespace {

// Dialogs answered by the test; every window the test gives them to shares the counts. The
// print dialog sends the job to a PDF file.
struct FakeDialogs {
    bool confirmPageSetup = true;
    bool confirmPrint = true;
    // With no choice, the printer's orientation is left as the dialog received it.
    std::optional<QPageLayout::Orientation> choose; // what the user picks in page setup
    int pageSetups = 0;
    int prints = 0;
    // Records the orientation the setup dialog was opened with, before any choice is applied.
    QPageLayout::Orientation seenBySetup = QPageLayout::Portrait;
    QString pdf;

    // As the windows' page-setup and print dialogs.
    void install(std::function<bool(QPrinter&)>& pageSetup, std::function<bool(QPrinter&)>& print) {
        pageSetup = [this](QPrinter& printer) {
            ++pageSetups;
            seenBySetup = printer.pageLayout().orientation();
            if (choose) {
                printer.setPageOrientation(*choose);
            }
            return confirmPageSetup;
        };
        print = [this](QPrinter& printer) {
            ++prints;
            // Each job is sent to the PDF file, so printed() and the renders can check what came
            // out.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return confirmPrint;
        };
    }
};

class PrintCommandTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The counts are reset on every SetUp, which the table-driven test calls once per case.
        dialogs_ = FakeDialogs{};
        dialogs_.pdf = QDir(out_.path()).filePath(QStringLiteral("print.pdf"));
        // Removing any old file makes printed() report only this test's job.
        QFile::remove(dialogs_.pdf);
        dialogs_.install(pageSetupDialog_, printDialog_);
    }

    // A window holding the words and a valid 5 x 4 puzzle, drawn.
    Window1* windowWithPuzzle(const QStringList& words = {}) {
        Window1* w = openWindow();
        enterWords(*w, words);
        showEdited(*w, [](PuzzleDocument& d) {
            // Four rows of five letters make the 5 x 4 puzzle.
            makeValid(d, letterPuzzle({"CATSX", "QDOGS", "EMUSY", "WXYZQ"}));
        });
        return w;
    }

    // Empty when no setup has been stored.
    QString stored() const { return prefs().GetString(PrefKeys::PrinterSettings); }
    bool printed() const { return QFile::exists(dialogs_.pdf); }

    QTemporaryDir out_;
    FakeDialogs dialogs_;
};

} // namespace

TEST_F(PrintCommandTest, TheFirstPrintAsksForAPageSetupThatEveryLaterPrintUses) {
    Window1* first = windowWithPuzzle();
    dialogs_.choose = QPageLayout::Landscape;
    ASSERT_EQ(stored(), QString());

    first->handleMenuItem(N::PrintPuzzle, 0);
    EXPECT_EQ(dialogs_.pageSetups, 1);
    EXPECT_EQ(dialogs_.prints, 1);
    EXPECT_NE(stored(), QString());
    // Printing the puzzle alone gives one page.
    ASSERT_EQ(renderPdf(dialogs_.pdf).size(), 1u);

    // Another window prints straight away, on the landscape pages chosen in the first.
    Window1* second = windowWithPuzzle();
    // The file is removed first so the pages counted come only from this job.
    QFile::remove(dialogs_.pdf);
    second->handleMenuItem(N::PrintBoth, 0);
    EXPECT_EQ(dialogs_.pageSetups, 1);
    EXPECT_EQ(dialogs_.prints, 2);
    const std::vector<QImage> both = renderPdf(dialogs_.pdf);
    ASSERT_EQ(both.size(), 2u);
    // A landscape page is wider than it is tall.
    EXPECT_GT(both[0].width(), both[0].height());

    QFile::remove(dialogs_.pdf);
    second->handleMenuItem(N::PrintSolution, 0);
    EXPECT_EQ(renderPdf(dialogs_.pdf).size(), 1u);
    // Printing the solution uses the stored setup too, so the setup count stays at 1.
    EXPECT_EQ(dialogs_.pageSetups, 1);
}

TEST_F(PrintCommandTest, CancellingADialogEndsTheCommandKeepingWhatWasConfirmed) {
    struct Case {
        const char* name;
        QString storedBefore;
        bool confirmPageSetup;
        bool confirmPrint;
        int pageSetups;
        int prints;
        // This flag asks whether PageSetup::applySettings can read what is stored, not what the
        // exact text is.
        bool storedAfter; // a readable setup is stored
        bool printed;
    };
    // This stored string is readable, so no setup dialog is shown in the case that uses it.
    const QString readable =
        QStringLiteral("size=A4;orientation=portrait;units=mm;margins=10,10,10,10;printer=");
    const std::vector<Case> cases = {
        {"page setup cancelled: nothing stored, nothing printed", "", false, true, 1, 0, false,
         false},
        {"page setup confirmed, print cancelled: the setup stays stored", "", true, false, 1, 1,
         true, false},
        {"an unreadable setup counts as none", "size=huge;margins=1", true, true, 1, 1, true, true},
        {"a stored setup: straight to the print dialog, which is cancelled", readable, true, false,
         0, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        dialogs_.confirmPageSetup = c.confirmPageSetup;
        dialogs_.confirmPrint = c.confirmPrint;
        prefs().PutString(PrefKeys::PrinterSettings, c.storedBefore);
        Window1* w = windowWithPuzzle();
        w->handleMenuItem(N::PrintPuzzle, 0);
        EXPECT_EQ(dialogs_.pageSetups, c.pageSetups);
        EXPECT_EQ(dialogs_.prints, c.prints);
        // The probe printer only checks that the stored string can be read; its layout is not
        // looked at.
        QPrinter probe;
        probe.setOutputFormat(QPrinter::PdfFormat);
        EXPECT_EQ(PageSetup::applySettings(probe, stored()), c.storedAfter)
            << stored().toStdString();
        EXPECT_EQ(printed(), c.printed);
    }
}

TEST_F(PrintCommandTest, PageSetupStartsFromTheStoredSetupAndStoresOnlyWhenConfirmed) {
    Window1* first = windowWithPuzzle();
    dialogs_.confirmPageSetup = false;
    dialogs_.choose = QPageLayout::Landscape;
    first->handleMenuItem(N::FilePageSetup, 0);
    EXPECT_EQ(stored(), QString()) << "cancelled";
    // With nothing stored, the setup dialog opens in portrait.
    EXPECT_EQ(dialogs_.seenBySetup, QPageLayout::Portrait);

    dialogs_.confirmPageSetup = true;
    // The landscape choice is still set, so this confirmed setup stores landscape.
    first->handleMenuItem(N::FilePageSetup, 0);
    EXPECT_NE(stored(), QString());

    // Another window's Page Setup opens on the setup just confirmed, even without a puzzle.
    Window1* second = openWindow();
    dialogs_.choose.reset();
    // With no choice set, the dialog keeps what it was given; landscape here shows it opened on
    // the stored setup. Three setups in all and no print.
    second->handleMenuItem(N::FilePageSetup, 0);
    EXPECT_EQ(dialogs_.pageSetups, 3);
    EXPECT_EQ(dialogs_.seenBySetup, QPageLayout::Landscape);
    EXPECT_EQ(dialogs_.prints, 0);
}

TEST_F(PrintCommandTest, NothingIsPrintedWithoutAFinishedPuzzle) {
    useFakeRuns();
    Window1* w = windowWithPuzzle({QStringLiteral("cat")});
    startCreating(*w);
    // Print Both is chosen while a run is building the puzzle.
    w->handleMenuItem(N::PrintBoth, 0);
    const framework::ScopedMessageCapture messages;         // the cancel notice
    // Stopping the run, letting the engine finish and firing the timer brings back the valid
    // puzzle.
    QTest::mouseClick(w->form().StartStop, Qt::LeftButton); // Stop: the valid puzzle is back
    ASSERT_TRUE(engine_.finish());
    settle();
    fire(w->form().Timer1);
    ASSERT_TRUE(w->document().puzzleValid());
    showEdited(*w, [](PuzzleDocument& d) { makeOutOfDate(d); });
    w->handleMenuItem(N::PrintPuzzle, 0);
    // Neither dialog is called, neither for the print during the run nor for the one on the
    // out-of-date puzzle.
    EXPECT_EQ(dialogs_.pageSetups + dialogs_.prints, 0);
    EXPECT_FALSE(printed());
}

TEST_F(PrintCommandTest, TheTitleIsTheHeaderTextOrElseTheWindowsTitle) {
    Window1* w = windowWithPuzzle();
    ASSERT_TRUE(w->document().CBPrintHeader);
    w->handleMenuItem(N::PrintSolution, 0);
    // With header printing on and no header text, the window's title is printed on the page.
    EXPECT_TRUE(pdfText(dialogs_.pdf, 1).contains(w->Title())) << w->Title().toStdString();

    // Header text replaces the title on the page.
    w->form().EditHeader->setText(QStringLiteral("Animals"));
    w->handleMenuItem(N::PrintSolution, 0);
    const QString page = pdfText(dialogs_.pdf, 1);
    EXPECT_TRUE(page.contains(QStringLiteral("Animals")));
    EXPECT_FALSE(page.contains(w->Title()));
}

TEST_F(PrintCommandTest, AJobThatCannotBeWrittenSaysSo) {
    Window1* w = windowWithPuzzle();
    // The folder in this path does not exist, so the PDF cannot be written.
    dialogs_.pdf = QDir(out_.path()).filePath(QStringLiteral("no such folder/print.pdf"));
    framework::ScopedMessageCapture messages;
    w->handleMenuItem(N::PrintBoth, 0);
    // The failure shows as exactly one alert with the could-not-print text.
    EXPECT_EQ(messages.alerts(), QStringList{PrintTexts::kCouldNotPrint});
    EXPECT_FALSE(printed());
}
