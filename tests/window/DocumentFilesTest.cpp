// A window's document and its file: Save As, Save, opening a document, failed saves and
// reads, the unsaved-changes mark and the question asked before unsaved changes are lost.

#include "WindowTestSupport.h"

#include "files/DocumentTestSupport.h"
#include "files/LegacyDocumentBuilder.h"
#include "files/LoadedDocument.h"
#include "files/PuzzleDatabase.h"
#include "framework/Messages.h"
#include "puzzle/WordRules.h"
#include "shell/Menu.h"
#include "shell/MenuNames.h"
#include "support/HangGuard.h"
#include "support/Waits.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>
#include <optional>

namespace N = MenuNames;
using Answer = SaveAnswer;

namespace {

// Save As asks this for a file: records what it was asked, answers with the path it holds.
struct SaveDialog {
    // An empty answer stands for a cancelled dialog.
    QString answer;
    // Each request is stored as one string joined with '|', so tests check its start and end with
    // startsWith and endsWith.
    QStringList asked; // title | prompt | suggested path
    // As the windows' Save As dialog.
    void install(std::function<QString(const QString&, const QString&, const QString&)>& chooser) {
        // The chooser captures this, so the SaveDialog must stay alive for as long as the
        // fixture's chooser may be called.
        chooser = [this](const QString& title, const QString& prompt, const QString& suggested) {
            asked << title + QLatin1Char('|') + prompt + QLatin1Char('|') + suggested;
            return answer;
        };
    }
};

} // namespace

class DocumentFilesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // docPath and copyElsewhere build every path inside this folder.
        ASSERT_TRUE(folder_.isValid());
    }

    QString docPath(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    // A window showing the sample document (a valid puzzle), then changed by the user.
    Window1* changedWindow() {
        Window1* w = openWindow();
        w->setDocument(docs::sampleDocument());
        // Ticking Print Header is the user's change, and it sets the window's modified mark.
        w->form().CBPrintHeader->click();
        EXPECT_TRUE(w->isWindowModified());
        return w;
    }

    // The window the application opened the file in.
    Window1* openFile(const QString& file) {
        // The file is read queued, so the call returns before the read; the wait covers that.
        // placeholder then names the window the application last used, which the tests below show
        // is the front window when the file was refused.
        app_->Event_OpenDocument(file);
        EXPECT_TRUE(waitUntil([this] { return !app_->opening(); }));
        return static_cast<Window1*>(app_->placeholder.data());
    }

    // A copy of the file under the same name in a folder of its own: a file no window shows.
    QString copyElsewhere(const QString& file) const {
        const QString folder = docPath(QStringLiteral("copy"));
        // The folder is created before copying so the copy has somewhere to go.
        QDir().mkpath(folder);
        const QString copy = QDir(folder).filePath(QFileInfo(file).fileName());
        // QFile::copy does not overwrite an existing file, so a copy left from an earlier call is
        // removed first.
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(file, copy));
        return copy;
    }

    // The document windows open.
    static int documentWindows() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Only visible document windows count, so a window made for a refused file and never
            // shown is left out.
            n += qobject_cast<DocumentWindow*>(w) != nullptr && w->isVisible() ? 1 : 0;
        }
        return n;
    }

    static QAction* item(QLatin1StringView name) { return menuItem(name); }

    QTemporaryDir folder_;
};

TEST_F(DocumentFilesTest, SaveAsSaveAndOpenKeepTheDocument) {
    Window1* w = changedWindow();
    SaveDialog dialog;
    dialog.install(saveFileChooser_);
    dialog.answer = docPath(QStringLiteral("animals.RezI"));
    framework::ScopedMessageCapture messages;

    w->handleMenuItem(N::FileSaveAs, 0);
    // Save As asks once. Its suggestion is the window's title "Untitled 1" plus the .RezI
    // extension.
    ASSERT_EQ(dialog.asked.size(), 1);
    EXPECT_TRUE(
        dialog.asked.front().startsWith(QStringLiteral("Save your puzzle|Enter a filename|")));
    EXPECT_TRUE(dialog.asked.front().endsWith(QStringLiteral("/Untitled 1.RezI")));
    EXPECT_EQ(w->Title(), QStringLiteral("animals.RezI"));
    EXPECT_TRUE(w->document().saved);
    EXPECT_EQ(w->document().saveTo, dialog.answer);
    EXPECT_FALSE(w->isWindowModified());
    EXPECT_FALSE(w->document().modified());
    EXPECT_TRUE(messages.alerts().isEmpty());
    // Menu enabled states are only recomputed by EnableMenuItems, so it must run before any menu
    // item is checked.
    app_->EnableMenuItems();
    EXPECT_TRUE(item(N::FileSave)->isEnabled());

    // Save writes into the same file without asking.
    w->form().EditHeader->setText(QStringLiteral("Zoo"));
    EXPECT_TRUE(w->isWindowModified());
    // Going through the application's menu routing reaches the front window. The dialog is not
    // asked again because the document already has a file.
    app_->menuItemChosen(N::FileSave, 0);
    EXPECT_EQ(dialog.asked.size(), 1);
    EXPECT_FALSE(w->isWindowModified());

    // The file itself is shown by w: a copy opens in a window of its own.
    const QString copy = copyElsewhere(dialog.answer);
    Window1* opened = openFile(copy);
    ASSERT_NE(opened, w);
    EXPECT_EQ(opened->Title(), QStringLiteral("animals.RezI"));
    EXPECT_EQ(opened->form().EditHeader->text(), QStringLiteral("Zoo"));
    EXPECT_EQ(opened->form().CBPrintHeader->isChecked(), w->form().CBPrintHeader->isChecked());
    EXPECT_EQ(opened->form().EditField4->text(), QStringLiteral("6"));
    EXPECT_EQ(opened->form().EFSpacing->text(), QStringLiteral("25"));
    EXPECT_EQ(rowsOf(opened->form().ListBox1), rowsOf(w->form().ListBox1));
    EXPECT_EQ(rowsOf(opened->form().ListBox1, 1), rowsOf(w->form().ListBox1, 1));
    EXPECT_EQ(docs::placementsOf(*opened->document().z), docs::placementsOf(*w->document().z));
    EXPECT_TRUE(opened->document().puzzleValid());
    // An opened document is not marked saved, which is why Save stays disabled until a Save As.
    EXPECT_FALSE(opened->document().saved);
    EXPECT_EQ(opened->document().saveTo, copy);
    EXPECT_FALSE(opened->isWindowModified());
    EXPECT_GT(opened->view().GSIZE(), 0) << "drawn";
    // The drawn picture is 8 by 5 cells of GSIZE pixels each.
    EXPECT_EQ(opened->view().p().size(),
              QSize(8 * opened->view().GSIZE(), 5 * opened->view().GSIZE()));
    EXPECT_TRUE(messages.notices().isEmpty());
    // Save waits for a Save As, which suggests the file's own name.
    opened->activateWindow();
    ASSERT_TRUE(waitActive(opened));
    app_->EnableMenuItems();
    EXPECT_FALSE(item(N::FileSave)->isEnabled());
    EXPECT_TRUE(item(N::FileSaveAs)->isEnabled());
    dialog.answer.clear(); // cancelled
    opened->handleMenuItem(N::FileSaveAs, 0);
    EXPECT_TRUE(dialog.asked.back().endsWith(QStringLiteral("/animals.RezI")));
    // A title ending in .zovi yields a suggestion with .RezI in its place.
    opened->setTitle(QStringLiteral("old.zovi"));
    opened->handleMenuItem(N::FileSaveAs, 0);
    EXPECT_TRUE(dialog.asked.back().endsWith(QStringLiteral("/old.RezI")));
}

namespace {

// Counts the characters of the list's cells that reach the style to be laid out and drawn.
class CountingStyle : public QProxyStyle {
public:
    // Sums the text lengths of every item cell drawn. It is mutable because drawControl is const.
    mutable qsizetype laidOut = 0;
    mutable int cells = 0;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // Only item-view cells are counted; every other element passes through uncounted.
        if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
            item != nullptr && element == CE_ItemViewItem) {
            laidOut += item->text.size();
            ++cells;
        }
        // Drawing still goes through the base style, so the paint itself is unchanged.
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

// Words and clues as long as a document may hold open and are drawn: what a paint of the list
// lays out is bounded by the caps, not by what a file could hold.
TEST_F(DocumentFilesTest, ADocumentAtTheCapsOpensAndItsListIsDrawn) {
    const PuzzleDocument atTheCaps = docs::documentAtTheCaps();
    const QString file = docPath(QStringLiteral("long.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(atTheCaps, file).saved);
    const HangGuard guard("opening and drawing a document at the caps");
    Window1* w = openFile(file);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitExposed(w));
    settle();
    ListBox* list = w->form().ListBox1;
    // The document at the caps holds three words.
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->cell(0, 0), atTheCaps.wordList.GetWord(0)) << "the list holds the whole word";
    EXPECT_EQ(list->cell(2, 1), atTheCaps.wordList.GetClue(2)) << "and the whole clue";

    CountingStyle style;
    list->setStyle(&style);
    // grab() forces a full paint through the counting style. The style is detached again before
    // the local CountingStyle is destroyed.
    list->grab();
    list->setStyle(nullptr);
    // 6 is 3 rows times 2 columns, so every cell was drawn exactly once.
    EXPECT_EQ(style.cells, 6);
    // Each row may lay out at most two word lengths plus one clue length, so three rows bound the
    // total.
    EXPECT_LE(style.laidOut, 3 * (2 * kMaxWordLength + kMaxClueLength));
}

TEST_F(DocumentFilesTest, ACancelledOrFailedSaveChangesNothing) {
    Window1* w = changedWindow();
    SaveDialog dialog;
    dialog.install(saveFileChooser_);
    framework::ScopedMessageCapture messages;

    // dialog.answer is still empty, so this Save As is a cancel.
    w->handleMenuItem(N::FileSaveAs, 0); // cancelled
    EXPECT_EQ(dialog.asked.size(), 1);

    // A folder that takes no new file, holding an earlier document (which may be written).
    const QString earlier = docPath(QStringLiteral("earlier.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(docs::sampleDocument(), earlier).saved);
    const QByteArray bytes = docs::fileBytes(earlier);
    // The file itself stays writable, but the folder becomes read-only, so no new file can be
    // created beside it.
    ASSERT_EQ(::chmod(QFile::encodeName(earlier).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder_.path()).constData(), 0555), 0);
    dialog.answer = earlier;
    {
        const docs::WithoutWriteRights user;
        // Some users, such as root, ignore the folder's mode, so the failed-save checks run only
        // when the write is really refused.
        if (docs::WithoutWriteRights::refused(folder_.path())) {
            w->handleMenuItem(N::FileSaveAs, 0);
            EXPECT_EQ(messages.alerts(), QStringList{QStringLiteral("A file error occurred")});
            // Under it, the file and the system's reason.
            EXPECT_EQ(messages.alertDetails(),
                      QStringList{QStringLiteral(
                          "\"earlier.RezI\" could not be written: Permission denied")});
            // A failed save leaves the earlier file's bytes untouched.
            EXPECT_EQ(docs::fileBytes(earlier), bytes);
        }
    }
    ::chmod(QFile::encodeName(folder_.path()).constData(), 0700);
    // The same unchanged state is checked twice: after the cancel and refused write, and again
    // after the save that breaks off.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(w->Title(), QStringLiteral("Untitled 1"));
        EXPECT_TRUE(w->document().saveTo.isEmpty());
        EXPECT_FALSE(w->document().saved);
        EXPECT_TRUE(w->isWindowModified());
        EXPECT_TRUE(w->document().modified());
        if (i == 0) {
            // Nor does a save that breaks off: the window keeps what it had.
            w->document().z->lettersPlaced().pop_back();
            messages.clear();
            w->handleMenuItem(N::FileSaveAs, 0);
            EXPECT_EQ(messages.alerts(),
                      QStringList{QStringLiteral("Internal out of bounds error")});
        }
    }
    // Only the earlier file remains, so none of the failed saves left a file behind.
    EXPECT_EQ(docs::folderEntries(folder_.path()), QStringList{"earlier.RezI"});
}

TEST_F(DocumentFilesTest, AnOlderDocumentOpensAndIsSavedAsACurrentOne) {
    // Copied from a Mac: the data fork, and the sidecar with the codes and the resource fork.
    const QString older = docPath(QStringLiteral("old puzzle.zovi"));
    const QString sidecar = docPath(QStringLiteral("._old puzzle.zovi"));
    // The data fork is written in big-endian order. Its companion file, named with a leading "._",
    // carries the resource fork.
    const QByteArray data = legacy::sampleDataFork().bytes(legacy::Order::Big);
    const QByteArray sidecarBytes = legacy::sidecar(legacy::sampleResources().bytes());
    docs::writeBytes(older, data);
    docs::writeBytes(sidecar, sidecarBytes);
    framework::ScopedMessageCapture messages;

    Window1* w = openFile(older);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(messages.notices().isEmpty());
    EXPECT_TRUE(messages.alerts().isEmpty());
    EXPECT_EQ(w->Title(), QStringLiteral("old puzzle.zovi"));
    EXPECT_EQ(rowsOf(w->form().ListBox1), (QStringList{"Dog", "ant", "bird", "cat", "naäve"}));
    EXPECT_EQ(rowsOf(w->form().ListBox1, 1),
              (QStringList{"woof", "small", "tweet", "meow", "naäive"}));
    EXPECT_EQ(w->form().EditField4->text(), QStringLiteral("6"));
    EXPECT_EQ(w->form().EFSpacing->text(), QStringLiteral("25"));
    EXPECT_EQ(w->form().EditHeader->text(), QStringLiteral("Tiere – Animals"));
    EXPECT_TRUE(w->form().RadioButton3->isChecked());
    EXPECT_FALSE(w->form().CBPrintWords->isChecked());
    EXPECT_TRUE(w->document().puzzleValid());
    EXPECT_FALSE(w->document().maskBD.isNull());
    EXPECT_GT(w->view().GSIZE(), 0) << "drawn";
    EXPECT_FALSE(w->isWindowModified());
    w->activateWindow();
    ASSERT_TRUE(waitActive(w));
    app_->EnableMenuItems();
    // The window shows the older file, but Save stays disabled, so only a Save As can write it,
    // and that writes a current file.
    EXPECT_FALSE(item(N::FileSave)->isEnabled()) << "the older file is never written";
    EXPECT_TRUE(item(N::FileSaveAs)->isEnabled());

    // Save As suggests a current document of the same name.
    SaveDialog dialog;
    dialog.install(saveFileChooser_);
    dialog.answer = docPath(QStringLiteral("old puzzle.RezI"));
    w->handleMenuItem(N::FileSaveAs, 0);
    ASSERT_EQ(dialog.asked.size(), 1);
    // The suggestion is the same folder and name with .RezI, which is exactly the path the dialog
    // answers with.
    EXPECT_TRUE(dialog.asked.front().endsWith(QStringLiteral("|") + dialog.answer));
    EXPECT_EQ(w->Title(), QStringLiteral("old puzzle.RezI"));
    EXPECT_TRUE(messages.alerts().isEmpty());

    Window1* current = openFile(copyElsewhere(dialog.answer));
    ASSERT_NE(current, w);
    EXPECT_EQ(rowsOf(current->form().ListBox1), rowsOf(w->form().ListBox1));
    EXPECT_EQ(rowsOf(current->form().ListBox1, 1), rowsOf(w->form().ListBox1, 1));
    EXPECT_EQ(docs::placementsOf(*current->document().z), docs::placementsOf(*w->document().z));
    EXPECT_EQ(current->document().thePhrase, QStringLiteral("hidden words"));
    EXPECT_EQ(current->document().theInstructions, w->document().theInstructions);
    // Reading and then saving as a current document leaves both older files byte for byte as they
    // were.
    EXPECT_EQ(docs::fileBytes(older), data);
    EXPECT_EQ(docs::fileBytes(sidecar), sidecarBytes);

    // Cut short, it is refused as damaged, and no window shows any of it.
    const QString cut = docPath(QStringLiteral("cut.zovi"));
    // Keeping only the first half of the data fork makes it damaged, while its sidecar stays
    // intact.
    docs::writeBytes(cut, data.left(data.size() / 2));
    docs::writeBytes(docPath(QStringLiteral("._cut.zovi")), sidecarBytes);
    const int windows = documentWindows();
    // The refused file's window is discarded, so placeholder still names current.
    EXPECT_EQ(openFile(cut), current) << "the last window made stays the last";
    EXPECT_EQ(messages.notices(), QStringList{OpenTexts::kCannotOpen.arg(QStringLiteral("cut.zovi"),
                                                                         OpenTexts::kDamaged)});
    EXPECT_EQ(documentWindows(), windows);
}

// A file of a newer version is refused with its own notice; the window made for it stays,
// empty, under the file's name.
TEST_F(DocumentFilesTest, ANewerDocumentLeavesAnUntouchedWindowNamedAfterIt) {
    const QString file = docPath(QStringLiteral("newer.RezI"));
    struct Case {
        const char* name;
        std::vector<std::string> sql;
    };
    // A newer fileVersion is refused as newer even when a table is also missing, rather than being
    // called damaged.
    const std::vector<Case> cases = {
        {"a newer version", {"update versions set fileVersion = 2"}},
        {"a newer version without a table of this one",
         {"update versions set fileVersion = 2", "drop table fillStuff"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        ASSERT_TRUE(PuzzleDatabase::write(docs::sampleDocument(), file).saved);
        docs::runSql(file, c.sql);
        framework::ScopedMessageCapture messages;
        Window1* w = openFile(file);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(messages.notices(), QStringList{LoadTexts::kNewerVersion});
        EXPECT_EQ(w->Title(), QStringLiteral("newer.RezI"));
        // No puzzle was read, so z stays null and the window stays empty.
        EXPECT_EQ(w->document().z, nullptr);
        EXPECT_FALSE(w->document().puzzleValid());
        EXPECT_TRUE(w->document().saveTo.isEmpty());
        EXPECT_FALSE(w->isWindowModified());
        SaveDialog dialog;
        dialog.install(saveFileChooser_);
        w->handleMenuItem(N::FileSaveAs, 0);
        // With no valid puzzle, Save As returns without asking.
        EXPECT_TRUE(dialog.asked.isEmpty()) << "nothing to save";
        w->close();
        settle();
        // The empty window carries no change, so closing it asks nothing.
        EXPECT_TRUE(closeQuestions_.isEmpty()) << "nothing to lose";
    }
}

// A file with a document's name that is no readable document is refused with the notice
// naming it and the true reason, and no window shows any part of it: the window made for it
// is never shown, and its number goes to the next window.
TEST_F(DocumentFilesTest, AFileThatIsNoReadableDocumentGetsANoticeAndNoWindow) {
    const QString otherProgram = docPath(QStringLiteral("other.RezI"));
    // runSql builds a database that holds none of the document's tables.
    docs::runSql(otherProgram, {"create table notes(body text)", "insert into notes values ('x')"});
    const QString zeros = docPath(QStringLiteral("zeros.RezI"));
    {
        QFile f(zeros);
        // Resizing the file to 300 << 20 bytes (300 MiB) gives a file of zeros without writing
        // them.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64{300} << 20)); // sparse
    }
    struct Case {
        QString name;
        // Set only for files written verbatim. The other and zeros cases carry neither bytes nor
        // damage and use the files prepared above.
        std::optional<QByteArray> bytes; // the file's content, else a damaged sample
        std::vector<std::string> damage; // run on the saved sample
        QString reason;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("x.RezI"), QByteArray("hello\n"), {}, OpenTexts::kNotAPuzzle},
        {QStringLiteral("empty.RezI"), QByteArray(), {}, OpenTexts::kNotAPuzzle},
        {QStringLiteral("y.zovi"),
         QByteArray("some words\nin a text file\n"),
         {},
         OpenTexts::kNotAPuzzle},
        {QStringLiteral("other.RezI"), std::nullopt, {}, OpenTexts::kNotAPuzzle},
        {QStringLiteral("zeros.RezI"), std::nullopt, {}, OpenTexts::kNotAPuzzle},
        {QStringLiteral("height 0.RezI"),
         std::nullopt,
         {"update grid set puzHeight = 0"},
         OpenTexts::kDamaged},
        // Its boxes would sit on the wrong letters, and a save would keep them there.
        {QStringLiteral("row deleted.RezI"),
         std::nullopt,
         {"delete from wordlist where rowid = 3"},
         OpenTexts::kDamaged},
        {QStringLiteral("turned.RezI"),
         std::nullopt,
         {"update wordlist set direction = 3 where rowid = 1"},
         OpenTexts::kDamaged},
    };
    Window1* front = frontWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = docPath(c.name);
        // Damage is run on a freshly written sample; files prepared above are left as they are.
        if (c.bytes) {
            docs::writeBytes(file, *c.bytes);
        } else if (!c.damage.empty()) {
            ASSERT_TRUE(PuzzleDatabase::write(docs::sampleDocument(), file).saved);
            docs::runSql(file, c.damage);
        }
        const int windows = documentWindows();
        // A window made and then discarded has to hand its number back, so NewWindowNumber is
        // unchanged afterwards.
        const int number = app_->NewWindowNumber();
        framework::ScopedMessageCapture messages;
        // placeholder falls back to the front window because the refused file's window is
        // discarded.
        EXPECT_EQ(openFile(file), front) << "no window made for it is kept";
        EXPECT_EQ(messages.notices(), QStringList{OpenTexts::kCannotOpen.arg(c.name, c.reason)});
        EXPECT_TRUE(messages.alerts().isEmpty());
        settle();
        EXPECT_EQ(documentWindows(), windows);
        EXPECT_EQ(app_->NewWindowNumber(), number);
    }
}

// Started with such a file, the program opens "Untitled 1" as with any file it cannot open,
// then tells why, over it.
TEST_F(DocumentFilesTest, StartedWithAFileThatIsNoDocumentItOpensUntitled1ThenTells) {
    const QString file = docPath(QStringLiteral("x.RezI"));
    docs::writeBytes(file, "hello\n");
    QStringList notices;
    QList<int> windowsBefore;
    // Counts the document windows at the moment each notice appears; a count of 1 means "Untitled
    // 1" was already open beneath it.
    framework::setNoticeHandler([&](const QString& text) {
        notices << text;
        windowsBefore << documentWindows();
    });
    app_->openStartupDocuments({file});
    ASSERT_TRUE(waitUntil([this] { return !app_->opening(); }));
    // The handler captures locals by reference, so it is cleared before they go out of scope.
    framework::setNoticeHandler({});
    ASSERT_NE(app_->placeholder, nullptr);
    EXPECT_EQ(app_->placeholder->Title(), QStringLiteral("Untitled 1"));
    EXPECT_EQ(documentWindows(), 1);
    EXPECT_EQ(notices, QStringList{OpenTexts::kCannotOpen.arg(QStringLiteral("x.RezI"),
                                                              OpenTexts::kNotAPuzzle)});
    EXPECT_EQ(windowsBefore, QList<int>{1}) << "over the new window";
}

TEST_F(DocumentFilesTest, APictureThatCannotBeReadIsLeftOutAndTheWindowSaysSo) {
    const QString file = docPath(QStringLiteral("no picture.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(docs::sampleDocument(), file).saved);
    // The stored picture is replaced with bytes that cannot be read as a picture, while the rest
    // of the database stays valid.
    docs::runSql(file, {"update theBlobs set thePicture = x'89504e470d0a1a0a00112233'"});
    framework::ScopedMessageCapture messages;
    Window1* w = openFile(file);
    ASSERT_NE(w, nullptr);
    settle();
    EXPECT_EQ(messages.notices(), QStringList{LoadTexts::kPictureLeftOut});
    EXPECT_TRUE(messages.alerts().isEmpty());
    EXPECT_TRUE(w->document().puzzleValid());
    // The picture is dropped, but the mask is kept and still valid.
    EXPECT_TRUE(w->document().maskBD.isNull());
    EXPECT_TRUE(w->document().maskValid);
    EXPECT_EQ(w->document().mask, docs::sampleDocument().mask);
    EXPECT_EQ(w->document().saveTo, file);
    EXPECT_GT(w->view().GSIZE(), 0) << "drawn";
    // Leaving the picture out does not count as a change, so no modified mark is set.
    EXPECT_FALSE(w->isWindowModified());
}

// A resource fork that cannot be parsed counts as none: the data fork's document opens.
TEST_F(DocumentFilesTest, AnOlderDocumentWithAGarbageResourceForkOpensWithoutIt) {
    const QString older = docPath(QStringLiteral("garbage fork.zovi"));
    docs::writeBytes(older, legacy::sampleDataFork().bytes(legacy::Order::Big));
    docs::writeBytes(docPath(QStringLiteral("._garbage fork.zovi")),
                     legacy::sidecar(QByteArray(700, '\x5C')));
    // A fresh window's document gives the defaults that the fields held only in the resource fork
    // fall back to.
    const PuzzleDocument fresh = openWindow()->document(); // what a window holds before
    framework::ScopedMessageCapture messages;
    Window1* w = openFile(older);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(messages.notices(), QStringList{LoadTexts::kPictureLeftOut});
    EXPECT_TRUE(messages.alerts().isEmpty());
    EXPECT_EQ(w->Title(), QStringLiteral("garbage fork.zovi"));
    EXPECT_EQ(rowsOf(w->form().ListBox1), (QStringList{"Dog", "ant", "bird", "cat", "naäve"}));
    // The clues live in the resource fork, so every row's clue is empty.
    EXPECT_EQ(rowsOf(w->form().ListBox1, 1), QStringList(5, QString())) << "no clues";
    EXPECT_EQ(w->form().EditField4->text(), QStringLiteral("6"));
    EXPECT_EQ(w->form().EditHeader->text(), QStringLiteral("Tiere – Animals"));
    EXPECT_EQ(w->document().thePhrase, fresh.thePhrase);
    EXPECT_EQ(w->document().theLocked, fresh.theLocked);
    EXPECT_EQ(w->document().theInstructions, fresh.theInstructions);
    EXPECT_TRUE(w->document().maskBD.isNull());
    EXPECT_TRUE(w->document().puzzleValid());
    EXPECT_EQ(w->document().saveTo, older);
    EXPECT_GT(w->view().GSIZE(), 0) << "the grid is drawn";
}

// Two windows on one file would each save over the other's work: opening a file a window
// shows, by any of its names, brings that window to the front and reads nothing again.
TEST_F(DocumentFilesTest, OpeningAFileAWindowShowsBringsThatWindowToTheFront) {
    const QString file = docPath(QStringLiteral("shown.RezI"));
    const QString link = docPath(QStringLiteral("link to shown.RezI"));
    ASSERT_TRUE(PuzzleDatabase::write(docs::sampleDocument(), file).saved);
    // The link gives the same file a second name.
    ASSERT_TRUE(QFile::link(file, link));
    framework::ScopedMessageCapture messages;
    Window1* shown = openFile(file);
    ASSERT_NE(shown, nullptr);
    shown->form().EditHeader->setText(QStringLiteral("edited, not saved"));
    Window1* other = frontWindow();
    const int windows = documentWindows();

    app_->setFileChooser([&link](const QString&, const QString&, const QString&) { return link; });
    app_->FileOpen_Action(); // through the symbolic link
    EXPECT_EQ(documentWindows(), windows) << "no second window";
    // No window was made, so placeholder still names other, and the window showing the file comes
    // to the front instead.
    EXPECT_EQ(app_->placeholder.data(), other);
    EXPECT_TRUE(waitActive(shown));
    // The unsaved header survives, which shows the file was not read again.
    EXPECT_EQ(shown->form().EditHeader->text(), QStringLiteral("edited, not saved"))
        << "not re-read";
    EXPECT_TRUE(shown->isWindowModified());
    EXPECT_TRUE(messages.notices().isEmpty());

    // Saved as another file, the window shows that one: the first opens anew.
    SaveDialog dialog;
    dialog.install(saveFileChooser_);
    dialog.answer = docPath(QStringLiteral("moved.RezI"));
    shown->handleMenuItem(N::FileSaveAs, 0);
    // After Save As, shown represents moved.RezI, so no window shows shown.RezI any more.
    ASSERT_EQ(shown->document().saveTo, dialog.answer);
    Window1* again = openFile(link);
    EXPECT_NE(again, shown);
    EXPECT_TRUE(messages.notices().isEmpty());
    // The new window records the link's path, not the target it resolved to.
    EXPECT_EQ(again->document().saveTo, link) << "read through the link";
    EXPECT_EQ(documentWindows(), windows + 1);
    EXPECT_EQ(again->form().EditHeader->text(), docs::sampleDocument().EditHeader);
    other->activateWindow();
    ASSERT_TRUE(waitActive(other));
    // moved.RezI is shown, so shown is raised and no window is made; placeholder stays again, the
    // last window made.
    EXPECT_EQ(openFile(dialog.answer), again) << "no new window";
    EXPECT_TRUE(waitActive(shown));
}

TEST_F(DocumentFilesTest, EveryChangeToWhatTheFileHoldsMarksTheWindow) {
    struct Case {
        const char* name;
        std::function<void(Window1&)> change;
        bool marks;
    };
    const std::vector<Case> cases = {
        {"a word added", [](Window1& w) { enterWords(w, {QStringLiteral("emu")}); }, true},
        {"a word deleted",
         [](Window1& w) { w.apply(&PuzzleDocument::removeWord, QStringLiteral("ant")); }, true},
        {"a direction", [](Window1& w) { w.form().dirCheck(1)->click(); }, true},
        {"all directions flipped", [](Window1& w) { w.form().flipDirs->click(); }, true},
        {"a length", [](Window1& w) { w.form().CBLength1(4)->click(); }, true},
        {"the case", [](Window1& w) { w.form().RadioButton1->click(); }, true},
        {"Fill with letters used", [](Window1& w) { w.form().CBFillUsed->click(); }, true},
        {"Show solution", [](Window1& w) { w.form().CBShowSolution->click(); }, true},
        {"Use Phrase", [](Window1& w) { w.form().UsePhraseCheckBox->click(); }, true},
        {"Use Instructions", [](Window1& w) { w.form().useInstructionsCheckBox->click(); }, true},
        {"the height", [](Window1& w) { emit w.form().LittleArrows2->up(); }, true},
        {"the width typed", [](Window1& w) { w.form().EditField4->setText("7"); }, true},
        {"the letter size", [](Window1& w) { emit w.form().LittleArrows1->up(); }, true},
        {"the spacing", [](Window1& w) { emit w.form().LASpacing->down(); }, true},
        {"the header", [](Window1& w) { w.form().EditHeader->setText("Zoo"); }, true},
        {"the colour",
         [](Window1& w) {
             // Clicking the colour swatch opens the colour chooser, which is stubbed to return
             // red.
             QTest::mouseClick(w.form().ColourPick, Qt::LeftButton, {}, QPoint(1, 1));
         },
         true},
        {"the font", [](Window1& w) { w.handleMenuItem(N::FontFontName, 0); }, true},
        {"the fill re-rolled", [](Window1& w) { emit w.form().NudgeButton->clicked(); }, true},
        {"a refused word", [](Window1& w) { enterWords(w, {QStringLiteral("x")}); }, false},
        {"Draw Border, which no file holds", [](Window1& w) { w.form().CheckBox1->click(); },
         false},
        {"a menu pass", [](Window1&) { App::instance()->EnableMenuItems(); }, false},
        {"a highlighted word",
         [](Window1& w) {
             w.form().ListBox1->selectRow(0);
             emit w.form().ListBox1->cellDoubleClicked(0, 0);
         },
         false},
    };
    framework::ScopedMessageCapture messages; // the refused word's notice
    colourChooser_ = [](const QString&, const QColor&) { return QColor(Qt::red); };
    Window1* w = openWindow();
    EXPECT_FALSE(w->isWindowModified()) << "a new window";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a document marked saved, and setDocument clears the modified mark.
        PuzzleDocument saved = docs::sampleDocument();
        saved.saved = true;
        w->setDocument(saved);
        ASSERT_FALSE(w->isWindowModified());
        c.change(*w);
        // Some changes take effect through queued events, so they run before the marks are read.
        settle();
        EXPECT_EQ(w->document().modified(), c.marks);
        EXPECT_EQ(w->isWindowModified(), c.marks);
    }
}

TEST_F(DocumentFilesTest, ClosingAChangedWindowAsksFirst) {
    const QString file = docPath(QStringLiteral("kept.RezI"));
    struct Case {
        const char* name;
        std::function<Window1*()> window;
        Answer answer;
        QString saveAsTo; // what Save As gets, if it is asked
        bool asked;
        bool closes;
        bool written; // the file holds the window's change
    };
    // Saved once, then changed.
    const auto savedThenChanged = [this, &file] {
        Window1* w = openWindow();
        PuzzleDocument d = docs::sampleDocument();
        d.saveTo = file;
        d.saved = true;
        w->setDocument(d);
        w->form().EditHeader->setText(QStringLiteral("changed"));
        return w;
    };
    const auto neverSaved = [this] {
        Window1* w = changedWindow();
        w->form().EditHeader->setText(QStringLiteral("changed"));
        return w;
    };
    // Folder_'s own path as a Save As target is a folder, not a file, so that save fails and the
    // window stays open.
    const std::vector<Case> cases = {
        {"untouched", [this] { return openWindow(); }, Answer::Cancel, {}, false, true, false},
        {"Cancel", savedThenChanged, Answer::Cancel, {}, true, false, false},
        {"Don't Save", savedThenChanged, Answer::DontSave, {}, true, true, false},
        {"Save, saved before", savedThenChanged, Answer::Save, {}, true, true, true},
        {"Save, never saved: Save As", neverSaved, Answer::Save, file, true, true, true},
        {"Save, then Save As cancelled", neverSaved, Answer::Save, {}, true, false, false},
        {"Save into a file that is no file", neverSaved, Answer::Save, folder_.path(), true, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is rewritten before every case, so "written" can only come from that case's
        // close.
        ASSERT_TRUE(PuzzleDatabase::write(docs::sampleDocument(), file).saved);
        closeQuestions_.clear();
        closeAnswer_ = c.answer;
        // QPointer turns null when the window is deleted on close, which is what "closes" checks.
        QPointer<Window1> w = c.window();
        SaveDialog dialog;
        dialog.answer = c.saveAsTo;
        dialog.install(saveFileChooser_);
        const QString title = w->Title();
        framework::ScopedMessageCapture messages;

        w->close();
        settle();
        // The question names the window's title between curly quotation marks.
        EXPECT_EQ(closeQuestions_,
                  c.asked ? QStringList{QStringLiteral("Save changes to the document \u201C") +
                                        title + QStringLiteral("\u201D before closing?")}
                          : QStringList());
        EXPECT_EQ(w.isNull(), c.closes);
        EXPECT_EQ(PuzzleDatabase::read(file, PuzzleDocument(), U"A").document.EditHeader ==
                      QStringLiteral("changed"),
                  c.written);
        if (!c.closes) {
            EXPECT_TRUE(w->isWindowModified()) << "still holding its changes";
            // Windows left open are closed again once they hold no change, so no window carries
            // over into the next case.
            showEdited(*w, [](PuzzleDocument& d) { holdNoChange(d); });
            w->close();
            settle();
        }
        EXPECT_TRUE(w.isNull());
    }
}

TEST_F(DocumentFilesTest, WithoutAValidPuzzleTheQuestionOffersNoSave) {
    QPointer<Window1> w = openWindow();
    enterWords(*w, {QStringLiteral("cat")}); // no puzzle yet: nothing the format can hold
    closeAnswer_ = Answer::Save;
    w->close();
    settle();
    // The question is asked, but without a valid puzzle it is asked with no Save choice offered.
    EXPECT_EQ(saveOffered_, QList<bool>{false});
    EXPECT_FALSE(w.isNull()) << "kept: Create first, then save";
    EXPECT_TRUE(w->isWindowModified());
}

TEST_F(DocumentFilesTest, QuittingAsksEveryChangedWindowAndCancelStopsIt) {
    QPointer<Window1> back = changedWindow();
    QPointer<Window1> untouched = openWindow();
    QPointer<Window1> front = changedWindow();
    front->activateWindow();
    ASSERT_TRUE(waitActive(front));
    const QString prefsFile = PrefsFolderTest::path(QStringLiteral("Kestrane Prefs"));

    // Front is answered Don't Save and the back window Cancel, while the untouched window is never
    // asked. Front is still open afterwards, so nothing closes before every question is answered.
    nextAnswers_ = {Answer::DontSave, Answer::Cancel};
    app_->quit(0);
    settle();
    ASSERT_EQ(closeQuestions_.size(), 2) << "front first, then the one behind";
    EXPECT_TRUE(closeQuestions_.at(0).contains(front->Title()));
    EXPECT_TRUE(closeQuestions_.at(1).contains(back->Title()));
    EXPECT_FALSE(app_->isQuitting());
    ASSERT_FALSE(front.isNull() || back.isNull() || untouched.isNull());
    EXPECT_TRUE(front->isWindowModified()) << "its changes are still there";
    EXPECT_TRUE(back->isWindowModified());
    // A cancelled quit also leaves the preferences unwritten.
    EXPECT_FALSE(QFile::exists(prefsFile)) << "nothing of the quit happened";

    closeQuestions_.clear();
    app_->quit(0);
    settle();
    // The second quit asks both changed windows again and then closes every window.
    EXPECT_EQ(closeQuestions_.size(), 2);
    EXPECT_TRUE(app_->isQuitting());
    EXPECT_TRUE(front.isNull() && back.isNull() && untouched.isNull());
    EXPECT_TRUE(QFile::exists(prefsFile));
}

TEST_F(DocumentFilesTest, AQuitSignalClosesWithoutAsking) {
    QPointer<Window1> w = changedWindow();
    // A quit from the system closes even a changed window without asking.
    app_->Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("quit"));
    settle();
    EXPECT_TRUE(closeQuestions_.isEmpty());
    EXPECT_TRUE(w.isNull());
}
