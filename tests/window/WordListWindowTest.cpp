// A document window's word-list import and export, end to end: the file read on the worker,
// the words in the lists and the list box, the title, the busy state, failures, a window
// closed mid-import, and an exported list imported again.

#include "WindowTestSupport.h"

#include "editors/EditCluesWindow.h"
#include "framework/MacFileInfo.h"
#include "framework/Messages.h"
#include "framework/Plugins.h"
#include "shell/Menu.h"
#include "shell/MenuNames.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/stat.h>

namespace N = MenuNames;

namespace {

QStringList wordsOf(const SortedList& list) {
    QStringList words;
    for (int i = 0; i < list.GetNumber(); ++i) {
        words << list.GetWord(i);
    }
    return words;
}

// Holds every import's worker until released or stopped, then reads as the program does.
// Shared with the workers, which may outlive their windows.
class HeldReader : public std::enable_shared_from_this<HeldReader> {
public:
    WordListImport::Reader reader() {
        return [self = shared_from_this()](const QString& path, const QString& letters,
                                           std::stop_token stop) {
            return self->read(path, letters, stop);
        };
    }

    void release() {
        const std::scoped_lock lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    bool waitEntered(int count = 1) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, hang::kLimit, [&] { return entered_ >= count; });
    }

    bool sawStop() {
        const std::scoped_lock lock(mutex_);
        return sawStop_;
    }

    // The worker has read its file (its result may still be on its way).
    std::atomic<bool> finished_{false};

private:
    WordListFile::ReadResult read(const QString& path, const QString& letters,
                                  const std::stop_token& stop) {
        {
            std::unique_lock lock(mutex_);
            ++entered_;
            changed_.notify_all();
            changed_.wait(lock, stop, [this] { return released_; });
            sawStop_ = stop.stop_requested();
        }
        WordListFile::ReadResult result = WordListFile::read(path, letters, stop);
        finished_ = true;
        return result;
    }

    std::mutex mutex_;
    std::condition_variable_any changed_;
    int entered_ = 0;
    bool released_ = false;
    bool sawStop_ = false;
};

// Opened once; whoever waits at it waits until then.
class Gate {
public:
    void open() {
        {
            const std::scoped_lock lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    bool wait(std::chrono::seconds limit = hang::kLimit) {
        std::unique_lock lock(mutex_);
        return opened_.wait_for(lock, limit, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// A worker's way through a reader: in, and let out.
struct Gates {
    Gate entered;
    Gate release;
};

struct ButtonState {
    bool add, remove, nudge, create, wheel;
    friend bool operator==(const ButtonState&, const ButtonState&) = default;
};

std::ostream& operator<<(std::ostream& os, const ButtonState& s) {
    return os << "add " << s.add << " delete " << s.remove << " nudge " << s.nudge << " create "
              << s.create << " wheel " << s.wheel;
}

ButtonState buttons(const Window1& w) {
    return {w.form().PushButton1->isEnabled(), w.form().PushButton2->isEnabled(),
            w.form().NudgeButton->isEnabled(), w.form().StartStop->isEnabled(),
            w.form().ChasingArrows1->isVisible()};
}

constexpr ButtonState kBusy{false, false, false, false, true};
constexpr ButtonState kIdle{true, true, true, true, false};

} // namespace

class WordListWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(framework::bindPlugins(std::filesystem::path(BRINDLET_FILE)));
        ASSERT_TRUE(files_.isValid());
        useFakeRuns();
        w_ = openWindow();
    }

    void TearDown() override {
        held_->release();
        WindowTest::TearDown();
    }

    QString writeList(const QString& name, const QByteArray& bytes) const {
        QFile f(QDir(files_.path()).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    // Imports into w and waits for the words, or for the window to go.
    void importInto(Window1* w, const QString& path) {
        const QPointer<Window1> window(w);
        w->OpenList(path);
        ASSERT_TRUE(waitUntil([window] { return !window || !window->importingList(); }));
        settle();
    }

    QTemporaryDir files_;
    const std::shared_ptr<HeldReader> held_ = std::make_shared<HeldReader>();
    Window1* w_ = nullptr;
};

// The clue sheet hands back its clues, not its copies of the lists: the words of an import
// that landed while it was open stay, and each clue reaches its word as the lists hold it then.
TEST_F(WordListWindowTest, AnImportLandingWhileTheClueSheetIsOpenIsKept) {
    enterWords(*w_, {QStringLiteral("cat"), QStringLiteral("dog")});
    showEdited(*w_, [](PuzzleDocument& d) { holdNoChange(d); });
    w_->form().ListBox1->selectRow(1);
    w_->handleMenuItem(N::EditClues, 0);
    auto* sheet = w_->findChild<EditCluesWindow*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->StaticTextWord()->text(), QStringLiteral("dog"));

    setListReader([](const QString&, const QString&, std::stop_token) {
        return WordListFile::ReadResult{WordListFile::ReadProblem::None, {"ant", "emu"}};
    });
    importInto(w_, QStringLiteral("more.txt"));
    const QStringList all{"ant", "cat", "dog", "emu"};
    ASSERT_EQ(wordsOf(w_->document().fullWordList), all);

    sheet->EditField1()->setText(QStringLiteral("barks"));
    QTest::mouseClick(sheet->OKPushButton(), Qt::LeftButton);
    settle();

    EXPECT_EQ(wordsOf(w_->document().fullWordList), all) << "no word lost";
    EXPECT_EQ(wordsOf(w_->document().wordList), all);
    EXPECT_EQ(w_->document().fullWordList.GetClue(2), QStringLiteral("barks"));
    EXPECT_EQ(w_->document().wordList.GetClue(2), QStringLiteral("barks"));
    EXPECT_EQ(rowsOf(w_->form().ListBox1), all);
    EXPECT_EQ(rowsOf(w_->form().ListBox1, 1), (QStringList{"", "", "barks", ""}));
    EXPECT_TRUE(w_->document().modified());
    EXPECT_TRUE(w_->isWindowModified());
}

TEST_F(WordListWindowTest, AnImportFillsTheListsAndTitlesTheWindow) {
    framework::ScopedMessageCapture messages;
    const QString file = writeList("words.csv", "cat,dog\r\nbird-song\r\n\r\nDon't,ox\n\rcat");
    w_->OpenList(file);
    // The worker may be done already; the words arrive through the event loop.
    EXPECT_EQ(buttons(*w_), kBusy);
    EXPECT_EQ(w_->document().fullWordList.GetNumber(), 0);
    ASSERT_TRUE(waitUntil([this] { return !w_->importingList(); }));
    settle();

    EXPECT_EQ(wordsOf(w_->document().fullWordList),
              (QStringList{"Don", "bird", "cat", "cat", "dog", "ox", "song", "t"}));
    // A one-letter word is never shown.
    const QStringList shown{"Don", "bird", "cat", "cat", "dog", "ox", "song"};
    EXPECT_EQ(wordsOf(w_->document().wordList), shown);
    EXPECT_EQ(rowsOf(w_->form().ListBox1), shown);
    EXPECT_EQ(rowsOf(w_->form().ListBox1, 1), QStringList(shown.size(), QString()));
    EXPECT_EQ(w_->Title(), QStringLiteral("words.csv"));
    EXPECT_EQ(buttons(*w_), kIdle);
    EXPECT_TRUE(w_->document().modified());
    EXPECT_TRUE(w_->isWindowModified());
    EXPECT_EQ(messages.notices(), QStringList());
}

// A window made without a reader of its own (as the program makes them) reads the file itself.
TEST_F(WordListWindowTest, WithoutAReaderGivenTheFileIsRead) {
    WordListImport import;
    import.setReader(WordListImport::Reader());
    QStringList words;
    bool done = false;
    import.start(writeList("plain.txt", "gnu\nemu yak"), w_->document().wordRules(),
                 [&](const QString&, ImportedList& list) {
                     EXPECT_TRUE(list.ok());
    words = wordsOf(list.full);
    done = true;
});
ASSERT_TRUE(waitUntil([&] { return done; }));
EXPECT_EQ(words, (QStringList{"emu", "gnu", "yak"}));
}

TEST_F(WordListWindowTest, ImportedWordsJoinTheListAndFollowTheCaseMode) {
    enterWords(*w_, {QStringLiteral("zebra"), QStringLiteral("Apple")});
    w_->form().RadioButton1->click(); // UPPER
    settle();
    importInto(w_, writeList("fruit.txt", "mango\nKiwi\napple\n"));
    EXPECT_EQ(wordsOf(w_->document().fullWordList),
              (QStringList{"Apple", "Kiwi", "apple", "mango", "zebra"}));
    EXPECT_EQ(rowsOf(w_->form().ListBox1),
              (QStringList{"APPLE", "APPLE", "KIWI", "MANGO", "ZEBRA"}));
}

// A failed import keeps the message and tells, under it, the file and the reader's reason. The
// window made for it goes; a window that held words keeps them as they were.
TEST_F(WordListWindowTest, AFailedImportNamesTheFileAndWhyAndLeavesNoEmptyWindow) {
    const QString folder = files_.path();
    const QString good = writeList("good.txt", "cat dog");
    const QString fifo = QDir(folder).filePath("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = QDir(folder).filePath("big.txt");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64{300} << 20)); // sparse
    }
    const QString locked = writeList("locked.txt", "cat");
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    struct Case {
        const char* what;
        QString path;
        QString reason;
        QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        bool tokenizer = true;
    };
    std::vector<Case> cases = {
        {"a missing file", QDir(folder).filePath("none.txt"), "No such file or directory."},
        {"a folder", folder, "It is a folder."},
        {"a FIFO", fifo, "It is not a regular file."},
        {"a device", QStringLiteral("/dev/zero"), "It is not a regular file."},
        {"a 300 MB file", big, "It is too large: it is larger than 64 MB."},
        {"an empty letter set", good, "No characters are allowed in words.", QString()},
        {"no tokenizer plug-in", good, {}, QStringLiteral("abc"), false},
    };
    if (::geteuid() != 0) { // root reads any file
        cases.push_back({"a file this user may not read", locked, "Permission denied."});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString reason = c.reason;
        if (!c.tokenizer) {
            ASSERT_FALSE(framework::bindPlugins(std::filesystem::path("/nonexistent/Brindlet.so")));
            reason = framework::pluginProblem() + QLatin1Char('.'); // the loader's own words
        }
        for (const bool heldWords : {false, true}) {
            SCOPED_TRACE(heldWords ? "into a window with words" : "into a new window");
            framework::ScopedMessageCapture messages;
            Window1* w = openWindow();
            if (heldWords) {
                enterWords(*w, {QStringLiteral("emu")});
            }
            const QPointer<Window1> window(w);
            const QString title = w->Title();
            const bool modified = w->document().modified();
            showEdited(*w, [&c](PuzzleDocument& d) { d.WordLetters = c.letters; });
            importInto(w, c.path);
            EXPECT_EQ(
                messages.notices(),
                QStringList{QStringLiteral("The file \u201C%1\u201D could not be imported. %2")
                                .arg(QFileInfo(c.path).fileName(), reason)});
            EXPECT_TRUE(messages.alerts().isEmpty()) << "a notice, not a modal box";
            if (!heldWords) {
                EXPECT_TRUE(window.isNull()) << "the empty window made for it is left";
                continue;
            }
            ASSERT_FALSE(window.isNull());
            EXPECT_EQ(buttons(*w), kIdle);
            EXPECT_EQ(w->Title(), title);
            EXPECT_EQ(wordsOf(w->document().fullWordList), QStringList{"emu"});
            EXPECT_EQ(rowsOf(w->form().ListBox1), QStringList{"emu"});
            EXPECT_EQ(w->document().modified(), modified);
        }
        ASSERT_TRUE(framework::bindPlugins(std::filesystem::path(BRINDLET_FILE)));
    }
}

// A file that holds no word says so and changes nothing: the document, its mark and the
// title stay, and a window made for the import goes.
TEST_F(WordListWindowTest, AFileWithoutWordsSaysSoAndChangesNothing) {
    const QString empty = writeList("empty.txt", " ,;\r\n");
    const QString kNoWords = QStringLiteral("The file \u201Cempty.txt\u201D holds no words.");
    {
        framework::ScopedMessageCapture messages;
        enterWords(*w_, {QStringLiteral("cat")});
        showEdited(*w_, [](PuzzleDocument& d) { holdNoChange(d); });
        const PuzzleDocument before = w_->document();
        const QString title = w_->Title();
        importInto(w_, empty);
        EXPECT_EQ(messages.notices(), QStringList{kNoWords});
        EXPECT_TRUE(messages.alerts().isEmpty());
        EXPECT_TRUE(w_->document() == before);
        EXPECT_EQ(w_->Title(), title);
        EXPECT_FALSE(w_->isWindowModified());
        EXPECT_EQ(buttons(*w_), kIdle);
    }
    framework::ScopedMessageCapture messages;
    const QPointer<Window1> fresh(openWindow());
    importInto(fresh, empty);
    EXPECT_EQ(messages.notices(), QStringList{kNoWords});
    EXPECT_TRUE(fresh.isNull());
}

// The notice of a failed import stands over the window the user is in, once the empty window
// made for the import has gone; the last window stays, for a notice alone would not keep the
// program.
TEST_F(WordListWindowTest, AFailedImportsNoticeStandsOverTheWindowTheUserIsIn) {
    const QString missing = QDir(files_.path()).filePath(QStringLiteral("none.txt"));
    const QString notice = QStringLiteral("The file \u201Cnone.txt\u201D could not be imported. "
                                          "No such file or directory.");
    const framework::ScopedMessageCapture restoresTheHandlers;
    QList<QPointer<QWidget>> frontAtNotice;
    QStringList notices;
    framework::setNoticeHandler([&](const QString& text) {
        notices << text;
        frontAtNotice << app_->frontWindow();
    });

    const QPointer<Window1> fresh(openWindow());
    ASSERT_EQ(app_->frontWindow(), fresh.data());
    importInto(fresh, missing);
    EXPECT_TRUE(fresh.isNull()) << "the empty window made for it is gone";
    ASSERT_EQ(notices, QStringList{notice});
    EXPECT_EQ(frontAtNotice.value(0).data(), w_) << "over the window the user was in";

    // The only window left: it stays, with the notice over it.
    w_->close();
    w_ = nullptr;
    settle();
    const QPointer<Window1> only(openWindow());
    notices.clear();
    frontAtNotice.clear();
    importInto(only, missing);
    ASSERT_FALSE(only.isNull());
    EXPECT_TRUE(only->isVisible());
    EXPECT_EQ(notices, QStringList{notice});
    EXPECT_EQ(frontAtNotice.value(0).data(), only.data());
}

// UTF-16 without a byte-order mark, in either byte order, gives its words.
TEST_F(WordListWindowTest, AUtf16ListWithoutAMarkImportsItsWords) {
    QStringEncoder little(QStringConverter::Utf16LE);
    QStringEncoder big(QStringConverter::Utf16BE);
    const QString text = QStringLiteral("cat\r\ndog\r\nemu\r\n");
    for (QByteArray bytes : {QByteArray(little(text)), QByteArray(big(text))}) {
        framework::ScopedMessageCapture messages;
        Window1* w = openWindow();
        importInto(w, writeList("utf16.txt", bytes));
        EXPECT_EQ(rowsOf(w->form().ListBox1), (QStringList{"cat", "dog", "emu"}));
        EXPECT_EQ(wordsOf(w->document().fullWordList), (QStringList{"cat", "dog", "emu"}));
        EXPECT_TRUE(messages.alerts().isEmpty());
    }
}

TEST_F(WordListWindowTest, TheBusyStateLastsUntilTheWordsAreIn) {
    setListReader(held_->reader());
    const QString first = writeList("first.txt", "cat");
    const QString second = writeList("second.txt", "dog");
    w_->OpenList(first);
    w_->OpenList(second); // waits for the first
    ASSERT_TRUE(held_->waitEntered());
    settle();
    EXPECT_EQ(buttons(*w_), kBusy);
    EXPECT_TRUE(w_->importingList());
    held_->release();
    ASSERT_TRUE(waitUntil([this] { return !w_->importingList(); }));
    settle();
    EXPECT_EQ(buttons(*w_), kIdle);
    EXPECT_EQ(rowsOf(w_->form().ListBox1), (QStringList{"cat", "dog"}));
    EXPECT_EQ(w_->Title(), QStringLiteral("second.txt"));
}

TEST_F(WordListWindowTest, WordsAreShownUnderTheRulesOfTheirArrival) {
    setListReader(held_->reader());
    w_->OpenList(writeList("w.txt", "cat Dog"));
    ASSERT_TRUE(held_->waitEntered());
    w_->form().RadioButton1->click(); // UPPER, while the file is read
    settle();
    held_->release();
    ASSERT_TRUE(waitUntil([this] { return !w_->importingList(); }));
    settle();
    EXPECT_EQ(rowsOf(w_->form().ListBox1), (QStringList{"CAT", "DOG"}));
    EXPECT_EQ(wordsOf(w_->document().fullWordList), (QStringList{"Dog", "cat"}));
}

TEST_F(WordListWindowTest, TheBusyStateNeverRestoresCreateOrNudgeDuringARun) {
    framework::ScopedMessageCapture messages;
    enterWords(*w_, {QStringLiteral("cat"), QStringLiteral("dog")});
    QTest::mouseClick(w_->form().StartStop, Qt::LeftButton);
    ASSERT_TRUE(w_->generationRun().active());
    ASSERT_TRUE(w_->form().StartStop->isEnabled()) << "Stop";

    // While creating: Stop is back after the import, Nudge stays off.
    importInto(w_, writeList("a.txt", "ant"));
    EXPECT_EQ(buttons(*w_), (ButtonState{true, true, false, true, false}));

    // Stopped and waiting for the generator: neither button.
    QTest::mouseClick(w_->form().StartStop, Qt::LeftButton);
    ASSERT_TRUE(w_->generationRun().active());
    ASSERT_FALSE(w_->generationRun().creating());
    importInto(w_, writeList("b.txt", "bee"));
    EXPECT_EQ(buttons(*w_), (ButtonState{true, true, false, false, false}));

    // The run's end restores them as always.
    engine_.finish();
    ASSERT_TRUE(waitUntil([this] { return w_->form().StartStop->isEnabled(); }));
    EXPECT_FALSE(w_->generationRun().active());
}

TEST_F(WordListWindowTest, ClosingTheWindowMidImportDropsIt) {
    framework::ScopedMessageCapture messages;
    setListReader(held_->reader());
    w_->OpenList(writeList("words.txt", "cat dog"));
    ASSERT_TRUE(held_->waitEntered());
    const QPointer<Window1> window(w_);
    w_->close(); // tells the worker to stop and does not wait for it
    EXPECT_TRUE(waitUntil([this] { return held_->sawStop(); }));
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(messages.notices(), QStringList());
}

TEST_F(WordListWindowTest, ClosingDuringALargeImportDoesNotWaitForIt) {
    framework::ScopedMessageCapture messages;
    // The worker is held in its read, stop or no stop, until the window has gone: a close that
    // waited for it would wait for ever. Then it hands over a million words, which it lets go
    // of instead of adding, sorting and listing them.
    constexpr int kWords = 1'000'000;
    const auto gates = std::make_shared<Gates>();
    // Opened whatever becomes of the test, so that the worker always ends.
    const std::shared_ptr<void> letGo(nullptr, [gates](void*) { gates->release.open(); });
    // Expires once the window and the worker have let go of the reader.
    std::weak_ptr<int> worker;
    {
        const auto held = std::make_shared<int>(0);
        worker = held;
        setListReader([gates, held](const QString&, const QString&, std::stop_token) {
            gates->entered.open();
            gates->release.wait(2 * hang::kLimit); // past the close's hang guard
            WordListFile::ReadResult result;
            result.words.reserve(kWords);
            for (int i = 0; i < kWords; ++i) {
                result.words.append(QLatin1Char('w') +
                                    QString::number(qint64{i} * 7919 % 1'000'003));
            }
            return result;
        });
    }
    w_->OpenList(writeList("big.txt", "unused"));
    ASSERT_TRUE(gates->entered.wait());
    ASSERT_TRUE(w_->importingList());

    const QPointer<Window1> window(w_);
    {
        const HangGuard guard("closing the window while its import's worker is busy");
        w_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(window.isNull());
    gates->release.open();
    setListReader({}); // the test's own hold on the reader

    // The worker heard the stop: it lets go of what it made and ends.
    EXPECT_TRUE(waitUntil([&worker] { return worker.expired(); }));
    settle();
    EXPECT_EQ(messages.notices(), QStringList());
}

TEST_F(WordListWindowTest, TheBusyStateLastsUntilEveryRowIsIn) {
    framework::ScopedMessageCapture messages;
    // A long list: the rows show the words as soon as the document has them, never a part.
    constexpr int kWords = 50000;
    QByteArray text;
    for (int i = 0; i < kWords; ++i) {
        text += 'w' + QByteArray::number(i) + '\n';
    }
    w_->OpenList(writeList("many.txt", text));
    const QDeadlineTimer deadline(hang::kLimitMs);
    while (w_->importingList() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        const int rows = w_->form().ListBox1->rowCount();
        ASSERT_TRUE(rows == 0 || rows == kWords) << rows << " rows in";
        if (w_->importingList()) {
            ASSERT_EQ(buttons(*w_), kBusy) << rows << " rows in";
        }
    }
    ASSERT_FALSE(w_->importingList());
    EXPECT_EQ(w_->form().ListBox1->rowCount(), kWords);
    settle();
    EXPECT_EQ(buttons(*w_), kIdle);
    ASSERT_EQ(w_->document().wordList.GetNumber(), kWords);
    EXPECT_EQ(rowsOf(w_->form().ListBox1), wordsOf(w_->document().wordList));
    EXPECT_EQ(rowsOf(w_->form().ListBox1, 1), QStringList(kWords, QString()));
    EXPECT_EQ(w_->Title(), QStringLiteral("many.txt"));
    app_->EnableMenuItems();
    EXPECT_TRUE(menuItem(N::EditClues)->isEnabled());
    EXPECT_EQ(messages.notices(), QStringList());
}

TEST_F(WordListWindowTest, ClosingTheWindowDropsAResultOnItsWay) {
    framework::ScopedMessageCapture messages;
    held_->release();
    setListReader(held_->reader());
    // A failure: its notice would show were the result still taken.
    const long holders = held_.use_count();
    w_->OpenList(QDir(files_.path()).filePath("missing.txt"));
    // Read and queued, not yet delivered: no event runs before the close. The worker's copy
    // of the reader goes once it has queued its result and ended.
    ASSERT_TRUE(waitOffTheLoop(
        [this, holders] { return held_->finished_.load() && held_.use_count() == holders; }));
    const QPointer<Window1> window(w_);
    w_->close();
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(messages.notices(), QStringList());
    EXPECT_EQ(messages.alerts(), QStringList());
}

TEST_F(WordListWindowTest, AnExportedListImportsAsTheSameList) {
    framework::ScopedMessageCapture messages;
    enterWords(*w_, {QStringLiteral("zebra"), QStringLiteral("Apple"), QStringLiteral("mango")});
    w_->form().RadioButton2->click(); // lower
    settle();
    w_->apply(&PuzzleDocument::setClues,
              QList<WordClue>{
                  {w_->document().wordList.GetWord(0), QStringLiteral("a clue is not written")}});
    const PuzzleDocument before = w_->document();
    const bool modifiedBefore = w_->isWindowModified();

    const QString file = QDir(files_.path()).filePath("exported");
    QStringList suggested;
    QStringList filters;
    QString answer = file;
    exportChooser_ = [&](const QString& name, const QStringList& offered, QString&) {
        suggested << name;
        filters = offered;
        return answer;
    };
    app_->EnableMenuItems();
    QAction* exportList = menuItem(N::FileSaveList);
    ASSERT_TRUE(exportList->isEnabled());
    exportList->trigger();
    settle();

    EXPECT_EQ(suggested, QStringList{w_->Title() + QStringLiteral(" List.txt")});
    EXPECT_EQ(filters,
              (QStringList{QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")}));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("apple\nmango\nzebra\n"));
    const framework::MacFileCodes text{QStringLiteral("TEXT"), QStringLiteral("ttxt")};
    if (framework::writeMacFileCodes(writeList("probe", "x"), text)) {
        EXPECT_EQ(framework::readMacFileCodes(file), text);
    }
    EXPECT_TRUE(w_->document() == before) << "the export changes nothing";
    EXPECT_EQ(w_->isWindowModified(), modifiedBefore);

    // Import List… puts it into a new window.
    app_->setFileChooser([&](const QString&, const QString&, const QString&) { return file; });
    app_->MOpenList_Action();
    auto* imported = static_cast<Window1*>(app_->placeholder.data());
    ASSERT_NE(imported, w_);
    ASSERT_TRUE(waitUntil([imported] { return !imported->importingList(); }));
    settle();
    EXPECT_EQ(rowsOf(imported->form().ListBox1), rowsOf(w_->form().ListBox1));
    EXPECT_EQ(imported->Title(), QStringLiteral("exported"));

    // Cancelled: nothing written. Refused: a message, the old file whole.
    answer.clear();
    suggested.clear();
    imported->handleMenuItem(N::FileSaveList, 0);
    EXPECT_EQ(suggested, QStringList{QStringLiteral("exported List.txt")});
    EXPECT_EQ(QDir(files_.path()).entryList({"exported*"}, QDir::Files), QStringList{"exported"});
    answer = files_.path();
    imported->handleMenuItem(N::FileSaveList, 0);
    ASSERT_EQ(messages.alerts().size(), 1);
    EXPECT_TRUE(messages.alerts().front().startsWith(
        QStringLiteral("The word list could not be exported to")));
}
