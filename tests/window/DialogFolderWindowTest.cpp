// Where the file dialogs of the program start: beside the front document's file, else in the
// folder of the last file chosen in this run, else in the user's Documents folder. Each
// command opens its real dialog, which the test reads and answers.

#include "WindowTestSupport.h"

#include "editors/MaskWindow.h"
#include "files/DocumentTestSupport.h"
#include "files/PuzzleDatabase.h"
#include "framework/Messages.h"
#include "shell/DialogFolder.h"
#include "shell/MenuNames.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <utility>

namespace N = MenuNames;

namespace {

// Runs a command that opens a file dialog; answers the dialog by cancelling it, or by
// choosing the file when one is given. The folder the dialog started in; empty when no
// dialog came.
QString startFolderOf(const std::function<void()>& command, const QString& choose = {}) {
    QString folder;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (dialog == nullptr || !dialog->isVisible()) {
                continue;
            }
            poll.stop();
            folder = dialog->directory().absolutePath();
            if (choose.isEmpty()) {
                dialog->reject();
            } else {
                // Typed into the file name field, as the user would: selectFile leaves the
                // field alone once it has the focus, and when the focus arrives is the
                // window system's affair.
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (name == nullptr) {
                    ADD_FAILURE() << "the dialog has no file name field";
                    dialog->reject();
                    return;
                }
                dialog->setDirectory(QFileInfo(choose).absolutePath());
                name->setText(QFileInfo(choose).fileName());
                static_cast<QDialog*>(dialog)->accept(); // as its Save button does
            }
            return;
        }
    });
    poll.start();
    command();
    poll.stop();
    settle();
    return folder;
}

} // namespace

class DialogFolderWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        platformFileDialogs_ = true; // for the windows made from now on
        // The user's Documents folder, as the desktop names it, in the test's own folder.
        documents_ = path(QStringLiteral("Documents"));
        ASSERT_TRUE(QDir().mkpath(documents_));
        writeFile(QStringLiteral("user-dirs.dirs"),
                  "XDG_DOCUMENTS_DIR=\"" + documents_.toUtf8() + "\"\n");
        forgetFolderUsed();
    }

    void TearDown() override {
        forgetFolderUsed();
        WindowTest::TearDown();
    }

    // A front window showing a puzzle, Save As asking through the real dialog.
    Window1* puzzleWindow(const QString& file) {
        Window1* w = frontWindow();
        PuzzleDocument doc = docs::sampleDocument();
        doc.saveTo = file;
        w->setDocument(doc);
        return w;
    }

    // Every command that asks for a file, with the front window w.
    std::vector<std::pair<const char*, std::function<void()>>> fileCommands(Window1* w) {
        return {
            {"Open", [this] { app_->FileOpen_Action(); }},
            {"Import List", [this] { app_->MOpenList_Action(); }},
            {"Save As", [w] { w->handleMenuItem(N::FileSaveAs, 0); }},
            {"Export List", [w] { w->handleMenuItem(N::FileSaveList, 0); }},
            {"As Text", [w] { w->handleMenuItem(N::ExportPuzzleAsText, 0); }},
            {"As Styled Text", [w] { w->handleMenuItem(N::ExportPuzzleAsStyledText, 0); }},
            {"As Picture", [w] { w->handleMenuItem(N::ExportPuzzleAsPicture, 0); }},
            {"Import Picture",
             [w] {
                 w->handleMenuItem(N::EditMask, 0);
                 auto* mask = w->findChild<MaskWindow*>();
                 ASSERT_NE(mask, nullptr);
                 mask->form().FileImportPicture->trigger();
                 mask->form().CancelButton->click();
             }},
        };
    }

    QString documents_;
};

TEST_F(DialogFolderWindowTest, EveryFileDialogStartsBesideTheFrontDocumentsFile) {
    QTemporaryDir work;
    Window1* w = puzzleWindow(QDir(work.path()).filePath(QStringLiteral("animals.RezI")));
    for (const auto& [name, command] : fileCommands(w)) {
        EXPECT_EQ(startFolderOf(command), work.path()) << name;
    }
}

TEST_F(DialogFolderWindowTest, WithoutAFileTheLastFolderChosenElseDocuments) {
    Window1* w = puzzleWindow(QString());
    const auto commands = fileCommands(w);
    for (const auto& [name, command] : commands) {
        EXPECT_EQ(startFolderOf(command), documents_) << name << ": nothing chosen yet";
    }

    // A file chosen in one dialog sets where every later one starts.
    QTemporaryDir elsewhere;
    const QString list = QDir(elsewhere.path()).filePath(QStringLiteral("words.txt"));
    startFolderOf([w] { w->handleMenuItem(N::FileSaveList, 0); }, list);
    ASSERT_TRUE(QFile::exists(list));
    for (const auto& [name, command] : commands) {
        EXPECT_EQ(startFolderOf(command), elsewhere.path()) << name;
    }

    // A cancelled dialog leaves it so; a document's own folder still comes first.
    QTemporaryDir work;
    const QString animals = QDir(work.path()).filePath(QStringLiteral("animals.RezI"));
    showEdited(*w, [&animals](PuzzleDocument& d) { d.saveTo = animals; });
    EXPECT_EQ(startFolderOf([w] { w->handleMenuItem(N::FileSaveList, 0); }), work.path());
    showEdited(*w, [](PuzzleDocument& d) { d.saveTo.clear(); });
    EXPECT_EQ(startFolderOf([this] { app_->FileOpen_Action(); }), elsewhere.path());
}

// Only a file read or written moves the start folder: a Save As or an export that failed, and
// an Open of a file that is no document, leave it where it was; a document read, a list
// imported, a document saved and an export written each move it to their folder.
TEST_F(DialogFolderWindowTest, OnlyAFileReadOrWrittenMovesTheStartFolder) {
    platformFileDialogs_ = false; // the test answers the dialogs of the windows made from now on
    Window1* w = frontWindow();
    w->setDocument(docs::sampleDocument());
    QTemporaryDir work;
    const QDir folder(work.path());
    for (const char* name : {"docs", "lists", "saved", "exports"}) {
        ASSERT_TRUE(folder.mkpath(QString::fromLatin1(name)));
    }
    // A file where a folder should be: nobody can write below it, not even root.
    const QString plain = folder.filePath(QStringLiteral("plain"));
    docs::writeBytes(plain, "not a folder");
    const QString document = folder.filePath(QStringLiteral("docs/animals.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(docs::sampleDocument(), document).saved);
    const QString list = folder.filePath(QStringLiteral("lists/words.txt"));
    const QString notADocument = folder.filePath(QStringLiteral("lists/notes.RezI"));
    docs::writeBytes(notADocument, "plain text");

    QString chosen;
    saveFileChooser_ = [&chosen](const QString&, const QString&, const QString&) { return chosen; };
    exportChooser_ = [&chosen](const QString&, const QStringList&, QString&) { return chosen; };
    app_->setFileChooser(
        [&chosen](const QString&, const QString&, const QString&) { return chosen; });
    // The words of a list, as the reader (which needs the plug-in) would split them.
    setListReader([](const QString&, const QString&, std::stop_token) {
        return WordListFile::ReadResult{WordListFile::ReadProblem::None, {"ant", "bee"}};
    });
    framework::ScopedMessageCapture messages; // the failures' messages wait for nobody
    struct Case {
        const char* what;
        QString file;
        std::function<void()> command;
        QString startsIn; // afterwards
    };
    const std::vector<Case> cases = {
        {"a Save As that failed", plain + QStringLiteral("/animals.RezI"),
         [w] { w->handleMenuItem(N::FileSaveAs, 0); }, documents_},
        {"an Open of no document", notADocument, [this] { app_->FileOpen_Action(); }, documents_},
        {"a document read", document, [this] { app_->FileOpen_Action(); },
         folder.filePath(QStringLiteral("docs"))},
        {"an export that failed", plain + QStringLiteral("/list.txt"),
         [w] { w->handleMenuItem(N::FileSaveList, 0); }, folder.filePath(QStringLiteral("docs"))},
        {"a list imported", list,
         [this] {
             app_->MOpenList_Action();
             const QPointer<Window1> importing = static_cast<Window1*>(app_->placeholder.data());
             ASSERT_TRUE(waitUntil([importing] { return !importing->importingList(); }));
             EXPECT_EQ(rowsOf(importing->form().ListBox1),
                       (QStringList{QStringLiteral("ant"), QStringLiteral("bee")}));
         },
         folder.filePath(QStringLiteral("lists"))},
        {"a document saved", folder.filePath(QStringLiteral("saved/animals.RezI")),
         [w] { w->handleMenuItem(N::FileSaveAs, 0); }, folder.filePath(QStringLiteral("saved"))},
        {"an export written", folder.filePath(QStringLiteral("exports/animals List.txt")),
         [w] { w->handleMenuItem(N::FileSaveList, 0); },
         folder.filePath(QStringLiteral("exports"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chosen = c.file;
        c.command();
        ASSERT_TRUE(waitUntil([this] { return !app_->opening(); })); // an Open is read queued
        settle();
        EXPECT_EQ(dialogStartFolder(QString()), c.startsIn);
    }
    EXPECT_EQ(messages.alerts().size(), 2) << "the two failed writes said so";
}
