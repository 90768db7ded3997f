#pragma once

#include "app/App.h"
#include "prefs/PrefKeys.h"
#include "prefs/PrefsTestSupport.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SortedList.h"
#include "shell/BevelButton.h"
#include "shell/Canvas.h"
#include "shell/LineControl.h"
#include "shell/ListBox.h"
#include "shell/ListBoxTestSupport.h"
#include "shell/ProgressWheel.h"
#include "shell/UpDownArrows.h"
#include "shell/WindowSplitter.h"
#include "shell/WindowTimer.h"
#include "support/LetterGrid.h"
#include "support/Waits.h"
#include "window/Window1.h"
#include "window/Window1GroupElements.h"
#include "window/WindowServices.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <utility>

// The window shows its own document as edit leaves it, as a reader hands a document over.
template <class Edit> void showEdited(Window1& w, Edit&& edit) {
    PuzzleDocument d = w.document();
    edit(d);
    w.setDocument(std::move(d));
}

// The document's puzzle valid, as the end of the run that made it leaves it: the given puzzle,
// else the one it holds, else a blank one of 2 x 2.
inline void makeValid(PuzzleDocument& d, std::shared_ptr<Puzzle> z = nullptr) {
    if (!z) {
        z = d.z;
    }
    if (!z) {
        PuzzleSettings size;
        size.width = 2;
        size.height = 2;
        z = Puzzle::create(size, true);
    }
    d.buildPuzzle(z);
    d.keepPuzzle(z);
}

// The document holds no change its file does not, as a save leaves it, bound to the same file
// and with Save as it was.
inline void holdNoChange(PuzzleDocument& d) {
    const bool saved = d.saved;
    d.savedAs(d.saveTo);
    d.saved = saved;
}

// The document's puzzle out of date, as a change of the word rules leaves it: the display
// list follows the rules again, the same words.
inline void makeOutOfDate(PuzzleDocument& d) {
    d.followCase();
}

// As a save leaves a window whose puzzle is valid: its document saved, nothing to lose.
inline void showSavedAndValid(Window1& w) {
    showEdited(w, [](PuzzleDocument& d) {
        makeValid(d);
        d.savedAs(d.saveTo);
    });
}

// Lets queued work run out: edits are committed and reported through the event queue.
inline void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// ---- Generation runs

// A generation engine that runs only when told. Create hands it the run's task; finish() then
// runs the search to its end on this thread, with the run's own flags (so a Stop pressed
// before it is honoured), and queues the result to the window as the worker does.
class FakeRunEngine {
public:
    // What a window made with it carries out a run's search with.
    RunStarter starter() {
        return [this](RunTask task) {
            ++starts_;
            task_ = std::move(task);
        };
    }

    int starts() const { return starts_; }
    RunFlags& flags() const { return task_->flags(); }

    // False when the window has already let go of the run.
    bool finish() { return task_ && task_->run(); }

    // Ends the run with the given result, as a generator that ended that way would.
    bool finishWith(const RunResult& result) { return task_ && task_->report(result); }

private:
    int starts_ = 0;
    std::optional<RunTask> task_;
};

// A timer's tick, now: what its timeout runs, whether it is running or not.
inline void fire(QTimer* timer) {
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

// A fresh application object per test, set up as the program sets it up: preferences in a
// temporary folder holding the defaults (plus whatever a test puts in the store), a fixed font
// list, the application's menu handlers, real windows. What a window asks of the world
// outside it (WindowServices) gets the test's answers below, read when it asks: no dialog,
// question or menu ever waits for a user.
class WindowTest : public PrefsFolderTest {
protected:
    void SetUp() override {
        PrefsFolderTest::SetUp();
        app_ = std::make_unique<App>();
        app_->setFontSource([] { return QStringList{QStringLiteral("Alpha Sans")}; });
        app_->ApplicationAddMenuHandlers();
        app_->setDocumentFactory([this](Shell& shell, PrefContainer& prefs) {
            return new Window1(shell, prefs, services()); // deletes itself when closed
        });
        app_->Event_Open();
    }

    void TearDown() override {
        // Every window goes, whatever it holds.
        nextAnswers_.clear();
        closeAnswer_ = SaveAnswer::DontSave;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isWindow() && w->testAttribute(Qt::WA_DeleteOnClose)) {
                w->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
        PrefsFolderTest::TearDown();
    }

    // What the next window made asks of the world: the answers below. The run's engine and
    // the file dialogs are chosen as the window is made.
    WindowServices services() {
        WindowServices s;
        s.handlerObserver = [this] { ++handlerRuns_; };
        // Read on the import's worker thread, which may outlive the test.
        s.listReader = [slot = listReader_](const QString& path, const QString& letters,
                                            std::stop_token stop) {
            WordListImport::Reader reader;
            {
                const std::scoped_lock lock(slot->mutex);
                reader = slot->reader;
            }
            return reader ? reader(path, letters, stop) : WordListFile::read(path, letters, stop);
        };
        if (fakeRuns_) {
            s.runStarter = engine_.starter();
        }
        s.closeQuestion = [this](const QString& text, bool canSave) {
            closeQuestions_ << text;
            saveOffered_ << canSave;
            return nextAnswers_.isEmpty() ? closeAnswer_ : nextAnswers_.takeFirst();
        };
        if (!platformFileDialogs_) {
            s.saveFileChooser = [this](const QString& title, const QString& prompt,
                                       const QString& suggested) {
                return saveFileChooser_ ? saveFileChooser_(title, prompt, suggested) : QString();
            };
            s.exportChooser = [this](const QString& name, const QStringList& filters,
                                     QString& chosen) {
                return exportChooser_ ? exportChooser_(name, filters, chosen) : QString();
            };
        }
        s.colourChooser = [this](const QString& prompt, const QColor& initial) {
            return colourChooser_ ? colourChooser_(prompt, initial) : QColor();
        };
        s.pageSetupDialog = [this](QPrinter& p) { return pageSetupDialog_ && pageSetupDialog_(p); };
        s.printDialog = [this](QPrinter& p) { return printDialog_ && printDialog_(p); };
        s.popUpMenu = [this](QMenu& menu, QPoint at) {
            menuAt_ = at;
            return menuChoice_ ? menuChoice_(menu) : nullptr;
        };
        return s;
    }

    PrefContainer& prefs() const { return *app_->mPref; }

    // A new document window, as File > New makes it: constructed, then opened.
    Window1* openWindow() const {
        app_->MenuNew_Action();
        auto* window = static_cast<Window1*>(app_->placeholder.data());
        EXPECT_TRUE(waitExposed(window));
        return window;
    }

    // A new document window brought to the front, so the menu commands reach it.
    Window1* frontWindow() const {
        Window1* w = openWindow();
        w->activateWindow();
        EXPECT_TRUE(waitActive(w));
        settle();
        return w;
    }

    // What the canvas's contextual menu offered: its words (the items' data) and its items'
    // texts.
    struct MenuOffer {
        QStringList words;
        QStringList texts;
    };
    // The canvas's contextual menu asked for at a point of the canvas: what it offers, or none
    // when no menu shows. The item of the word choose is chosen (none: the menu is dismissed),
    // its text first replaced by shownAs when given.
    std::optional<MenuOffer> contextMenuAt(Window1& w, QPoint at, const QString& choose = {},
                                           const QString& shownAs = {}) {
        std::optional<MenuOffer> offer;
        menuChoice_ = [&](QMenu& menu) -> QAction* {
            offer.emplace();
            QAction* chosen = nullptr;
            for (QAction* item : menu.actions()) {
                offer->words << item->data().toString();
                offer->texts << item->text();
                if (!choose.isEmpty() && item->data().toString() == choose) {
                    chosen = item;
                }
            }
            if (chosen != nullptr && !shownAs.isEmpty()) {
                chosen->setText(shownAs);
            }
            return chosen;
        };
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, w.form().WordCanvas->mapToGlobal(at));
        QApplication::sendEvent(w.form().WordCanvas, &event);
        menuChoice_ = nullptr;
        return offer;
    }

    // Windows made from now on carry out their runs' searches with engine_.
    void useFakeRuns() { fakeRuns_ = true; }

    // Create pressed with the run's search held by the engine: the window creating, with
    // the puzzle it builds current, until the engine finishes or Stop is pressed. The window
    // must have been made after useFakeRuns and hold words.
    void startCreating(Window1& w) {
        QTest::mouseClick(w.form().StartStop, Qt::LeftButton);
        w.form().Timer1->stop(); // the test ticks for itself
        ASSERT_TRUE(w.generationRun().creating());
    }

    std::unique_ptr<App> app_;
    // Control events that reached a handler, in every window the application made.
    int handlerRuns_ = 0;
    // The close questions asked and whether each offered Save; the answers the next questions
    // get, then the answer every other one gets.
    QStringList closeQuestions_;
    QList<bool> saveOffered_;
    QList<SaveAnswer> nextAnswers_;
    SaveAnswer closeAnswer_ = SaveAnswer::DontSave;
    // The answers of Save As's file dialog, of the export and word-list file dialogs, of the
    // colour dialog, of the page-setup and print dialogs and of a contextual menu (the item
    // chosen); each answers as cancelled (or dismissed) when none is given.
    std::function<QString(const QString& title, const QString& prompt, const QString& suggested)>
        saveFileChooser_;
    std::function<QString(const QString& name, const QStringList& filters, QString& chosen)>
        exportChooser_;
    std::function<QColor(const QString& prompt, const QColor& initial)> colourChooser_;
    std::function<bool(QPrinter&)> pageSetupDialog_;
    std::function<bool(QPrinter&)> printDialog_;
    std::function<QAction*(QMenu&)> menuChoice_;
    // Where the last contextual menu showed, on the screen.
    QPoint menuAt_;
    // How the windows read imported word lists from now on; none: the real reader.
    void setListReader(WordListImport::Reader reader) {
        const std::scoped_lock lock(listReader_->mutex);
        listReader_->reader = std::move(reader);
    }
    struct ReaderSlot {
        std::mutex mutex;
        WordListImport::Reader reader;
    };
    const std::shared_ptr<ReaderSlot> listReader_ = std::make_shared<ReaderSlot>();
    // Windows made while it is set ask for files through the platform's file dialogs.
    bool platformFileDialogs_ = false;
    // The engine of runs, for windows made after useFakeRuns().
    FakeRunEngine engine_;
    bool fakeRuns_ = false;
};

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A click at a point of a control, delivered to the part of it that lies there.
inline void clickAt(QWidget* control, const QPoint& point) {
    QWidget* part = control->childAt(point);
    QWidget* target = part != nullptr ? part : control;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(control, point));
}

// Words entered into the document, each checked by its rules, as typed ones are.
inline void enterWords(Window1& w, const QStringList& words) {
    for (const QString& word : words) {
        w.apply(&PuzzleDocument::addWord, word, QString());
    }
}

// Thirteen three-letter words without a letter in common need 39 of the 36 cells of a 6 x 6
// grid: the search tries every partial arrangement, far longer than any test waits.
inline QStringList hopelessWords() {
    QStringList words;
    for (char16_t k = 0; k < 13; ++k) {
        const char16_t first = u'\u0100' + 3 * k;
        const QChar letters[] = {QChar(first), QChar(first + 1), QChar(first + 2)};
        words << QString(letters, 3);
    }
    return words;
}

using testsupport::letterPuzzle;
