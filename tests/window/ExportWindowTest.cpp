// The window's Export Puzzle commands: where they ask to write, what they write, their
// failures, and that no run's puzzle is exported.

#include "WindowTestSupport.h"

#include "files/PuzzleExport.h"
#include "framework/MacFileInfo.h"
#include "framework/Messages.h"
#include "shell/Menu.h"
#include "shell/MenuNames.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <functional>

namespace N = MenuNames;

namespace {

// An unreadable file gives an empty array, so a comparison fails rather than the test stopping.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the save chooser was asked, and what it answers.
struct ChooserSpy {
    // An empty answer stands for the user cancelling, as ACancelWritesNothingAndAFailureIsShown
    // uses it.
    QString answer;
    int asked = 0;
    QString suggestedName;
    QStringList filters;
    QString pickedFilter; // none: the one the window starts with

    std::function<QString(const QString&, const QStringList&, QString&)> chooser() {
        // The lambda captures this, so it reads and writes whatever spy_ holds when it is called.
        return [this](const QString& name, const QStringList& offered, QString& chosen) {
            ++asked;
            suggestedName = name;
            filters = offered;
            if (!pickedFilter.isEmpty()) {
                chosen = pickedFilter;
            }
            return answer;
        };
    }
};

} // namespace

class ExportWindowTest : public WindowTest {
protected:
    // The type and creator preferences set here are the codes the text exports are checked to
    // carry; the spy's chooser replaces the save dialog before the window opens.
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        prefs().PutString(PrefKeys::plainMacType, QStringLiteral("TEXT"));
        prefs().PutString(PrefKeys::plainMacCreator, QStringLiteral("ttxt"));
        prefs().PutString(PrefKeys::styledMacType, QStringLiteral("RTF "));
        prefs().PutString(PrefKeys::styledMacCreator, QStringLiteral("MSWD"));
        exportChooser_ = spy_.chooser();
        useFakeRuns();
        w_ = openWindow();
    }

    // A window showing a drawn puzzle and its words, as a document reader leaves it.
    void showPuzzle() {
        // The window's own document is copied, filled and set back, so the window shows a valid
        // 3x3 puzzle whose first row "CAT" appears as "C A T " in text exports.
        PuzzleDocument doc = w_->document();
        doc.wordList.Add(QStringLiteral("cat"), QStringLiteral("a pet"));
        doc.wordList.Add(QStringLiteral("ant"), QString());
        doc.wordList.CleanAlpha();
        doc.fullWordList = doc.wordList;
        makeValid(doc, letterPuzzle(
                           {QStringLiteral("CAT"), QStringLiteral("xNy"), QStringLiteral("zTw")}));
        w_->setDocument(doc);
        settle();
    }

    void choose(QLatin1StringView item) {
        // Menu enablement is brought up to date first, so a command is triggered in the state the
        // window is actually in.
        app_->EnableMenuItems();
        menuItem(item)->trigger();
        settle();
    }

    // The chooser's next answer, with nothing asked yet.
    void answerWith(const QString& chosen) {
        // spy_ is assigned in place rather than replaced, so the chooser lambda stored in SetUp
        // keeps pointing at the same object and its counts start again from zero.
        spy_ = ChooserSpy();
        spy_.answer = chosen;
    }

    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    QTemporaryDir dir_;
    ChooserSpy spy_;
    Window1* w_ = nullptr;
};

TEST_F(ExportWindowTest, EachExportWritesTheWindowsPuzzleWhereTheUserChose) {
    struct Case {
        QLatin1StringView item;
        QString suggested;
        QStringList filters; // the picture's: PNG first
        std::function<QByteArray(const Window1&)> expectedBytes;
        std::optional<framework::MacFileCodes> codes;
    };
    const QString allFiles = QStringLiteral("All files (*)");
    const std::vector<Case> cases = {
        {N::ExportPuzzleAsText,
         QStringLiteral("Untitled 1 Puzzle.txt"),
         {QStringLiteral("Text files (*.txt)"), allFiles},
         [](const Window1& w) { return PuzzleExport::plainText(w.document()); },
         framework::MacFileCodes{QStringLiteral("TEXT"), QStringLiteral("ttxt")}},
        {N::ExportPuzzleAsStyledText,
         QStringLiteral("Untitled 1 Puzzle.rtf"),
         {QStringLiteral("Rich text files (*.rtf)"), allFiles},
         [](const Window1& w) { return PuzzleExport::styledText(w.document()); },
         framework::MacFileCodes{QStringLiteral("RTF "), QStringLiteral("MSWD")}},
        {N::ExportPuzzleAsPicture,
         QStringLiteral("Untitled 1 Puzzle.png"),
         {},
         nullptr,
         std::nullopt},
    };
    showPuzzle();
    // A width above 1 shows a real picture was drawn for the picture export to be compared with.
    ASSERT_GT(w_->view().p().width(), 1) << "the puzzle is drawn";
    const PuzzleDocument before = w_->document();
    const bool modifiedMark = w_->isWindowModified();
    framework::ScopedMessageCapture messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.data());
        // The answer ends in ".out", so text exports keep that name, while the picture export,
        // finding no picture suffix, adds ".png".
        answerWith(path(QLatin1String(c.item) + QStringLiteral(".out")));
        choose(c.item);
        EXPECT_EQ(spy_.asked, 1);
        EXPECT_EQ(spy_.suggestedName, c.suggested);
        if (!c.expectedBytes) {
            ASSERT_FALSE(spy_.filters.isEmpty());
            EXPECT_EQ(spy_.filters.front(), QStringLiteral("PNG pictures (*.png)"));
            // The name carries no picture suffix: the filter picked (PNG, offered first)
            // decides, and gives the name its suffix.
            EXPECT_FALSE(QFile::exists(spy_.answer));
            const QImage back(spy_.answer + QStringLiteral(".png"), "png");
            ASSERT_FALSE(back.isNull());
            EXPECT_EQ(back.convertToFormat(w_->view().p().format()), w_->view().p());
        } else {
            EXPECT_EQ(spy_.filters, c.filters);
            EXPECT_EQ(readAll(spy_.answer), c.expectedBytes(*w_));
            EXPECT_TRUE(readAll(spy_.answer).contains("C A T ")) << "the grid is in the export";
        }
        // The probe tests whether this file system can hold Mac type and creator codes at all;
        // only if it can are the export's codes checked.
        if (c.codes) {
            QFile probe(path(QStringLiteral("probe")));
            ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
            if (framework::writeMacFileCodes(probe.fileName(), *c.codes)) {
                EXPECT_EQ(framework::readMacFileCodes(spy_.answer), c.codes);
            }
        }
    }
    EXPECT_EQ(messages.alerts(), QStringList());
    // The document and the modified mark must match their state before the three exports.
    EXPECT_TRUE(w_->document() == before) << "an export changes nothing in the document";
    EXPECT_EQ(w_->isWindowModified(), modifiedMark);
}

TEST_F(ExportWindowTest, ACancelWritesNothingAndAFailureIsShown) {
    showPuzzle();
    framework::ScopedMessageCapture messages;
    for (const QLatin1StringView item :
         {N::ExportPuzzleAsText, N::ExportPuzzleAsStyledText, N::ExportPuzzleAsPicture}) {
        SCOPED_TRACE(item.data());
        // Each export is cancelled first; the temporary folder must then hold no file at all.
        answerWith(QString()); // cancelled
        choose(item);
        EXPECT_EQ(spy_.asked, 1);
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList());

        // A path inside a folder that does not exist makes the write fail; the single alert must
        // begin with the file's name.
        answerWith(path(QStringLiteral("no such folder/Puzzle.png")));
        messages.clear();
        choose(item);
        ASSERT_EQ(messages.alerts().size(), 1);
        EXPECT_TRUE(messages.alerts().front().startsWith(
            QStringLiteral("The puzzle could not be exported to \"Puzzle.png\"")))
            << messages.alerts().front().toStdString();
    }
}

TEST_F(ExportWindowTest, NothingIsExportedWhileARunBuildsAPuzzle) {
    showPuzzle();
    startCreating(*w_);
    app_->EnableMenuItems();
    for (const QLatin1StringView item : {N::FileExportPuzzle, N::ExportPuzzleAsText,
                                         N::ExportPuzzleAsStyledText, N::ExportPuzzleAsPicture}) {
        EXPECT_FALSE(menuItem(item)->isEnabled()) << item.data();
    }
    // Nor by a call that comes before the menus follow.
    for (const QLatin1StringView item :
         {N::ExportPuzzleAsText, N::ExportPuzzleAsStyledText, N::ExportPuzzleAsPicture}) {
        // Calling the handler directly reaches the commands even while their menu items are
        // disabled; the chooser is still never asked.
        w_->handleMenuItem(item, 0);
    }
    EXPECT_EQ(spy_.asked, 0);

    const framework::ScopedMessageCapture messages; // the cancel notice
    // Start/Stop during the run stops it; once the engine has finished and the timer has applied
    // the outcome, export is enabled again.
    QTest::mouseClick(w_->form().StartStop, Qt::LeftButton);
    ASSERT_TRUE(engine_.finish());
    settle();
    fire(w_->form().Timer1);
    app_->EnableMenuItems();
    EXPECT_TRUE(menuItem(N::ExportPuzzleAsText)->isEnabled());
}

// The file written is what its name says: a name typed without a suffix gets the export's
// own, and a picture's suffix that names no format written gets the picked format's one.
TEST_F(ExportWindowTest, TheNameWrittenSaysWhatTheFileHolds) {
    showPuzzle();
    // TIFF writing depends on the image plugins installed, so the expected name and format for the
    // TIFF case are chosen at run time.
    const bool tiffWritten = QImageWriter::supportedImageFormats().contains("tiff");
    struct Case {
        QLatin1StringView item;
        const char* typed;
        QString filter; // none: the one the window starts with
        const char* written;
        const char* format; // a picture's; none: a text export's
    };
    const std::vector<Case> cases = {
        {N::ExportPuzzleAsText, "notes", {}, "notes.txt", nullptr},
        {N::ExportPuzzleAsText, "notes.text", {}, "notes.text", nullptr},
        {N::ExportPuzzleAsStyledText, "notes", {}, "notes.rtf", nullptr},
        {N::ExportPuzzleAsPicture,
         "sfx.tiff",
         {},
         tiffWritten ? "sfx.tiff" : "sfx.tiff.png",
         tiffWritten ? "tiff" : "png"},
        {N::ExportPuzzleAsPicture, "shot.bmp", {}, "shot.bmp", "bmp"},
        {N::ExportPuzzleAsPicture, "shot", QStringLiteral("JPEG pictures (*.jpg *.jpeg)"),
         "shot.jpg", "jpeg"},
        {N::ExportPuzzleAsPicture, "shot", QStringLiteral("BMP pictures (*.bmp)"), "shot.bmp",
         "bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item.data()) + " " + c.typed);
        // The folder is emptied before each case, so the listing shows only the file that case
        // wrote.
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
        answerWith(path(QLatin1String(c.typed)));
        spy_.pickedFilter = c.filter;
        choose(c.item);
        // Exactly one file, named as expected: "notes.text" keeps its typed suffix, "notes" gets
        // the export's own, and with no suffix the picked filter decides the suffix and format.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QLatin1String(c.written)});
        if (c.format != nullptr) {
            const QImage back(path(QLatin1String(c.written)), c.format);
            ASSERT_FALSE(back.isNull());
            EXPECT_EQ(back.size(), w_->view().p().size()) << "the whole picture";
        } else {
            EXPECT_TRUE(readAll(path(QLatin1String(c.written))).contains("C A T "));
        }
    }
}
