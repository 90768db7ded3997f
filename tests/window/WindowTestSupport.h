#pragma once

#include "app/App.h"
#include "prefs/PrefKeys.h"
#include "prefs/PrefsTestSupport.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SortedList.h"
#include "shell/UpDownArrows.h"
#include "support/Waits.h"
#include "window/Controls.h"
#include "window/Window1.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>

// A document window with its protected state in reach of the tests.
class TestWindow : public Window1 {
public:
    using Window1::caseChange;
    using Window1::doc_;
    using Window1::oldEditedWord;
    using Window1::setLoading;
    using Window1::view_;
    using Window1::Window1;

    // Creating as between Create and the start of the search (on), or back to idle (off),
    // with no search: what the window allows while a new puzzle is wanted.
    void setCreating(bool on) {
        if (on) {
            run_.begin(doc_.z);
        } else {
            run_.abandon();
        }
    }
};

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

// As a save leaves a window whose puzzle is valid: its document saved, nothing to lose.
inline void showSavedAndValid(Window1& w) {
    showEdited(w, [](PuzzleDocument& d) {
        makeValid(d);
        d.saved = true;
        d.clearModified();
    });
}

// Lets queued work run out: edits are committed and reported through the event queue.
inline void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A fresh application object per test, set up as the program sets it up: preferences in a
// temporary folder holding the defaults (plus whatever a test puts in the store), a fixed font
// list, the application's menu handlers, real windows.
class WindowTest : public PrefsFolderTest {
protected:
    void SetUp() override {
        PrefsFolderTest::SetUp();
        app_ = std::make_unique<App>();
        app_->setFontSource([] { return QStringList{QStringLiteral("Alpha Sans")}; });
        app_->_ApplicationAddMenuHandlers();
        app_->setDocumentFactory([this](Shell& shell, PrefContainer& prefs) {
            // Deletes itself when closed.
            auto* window = new TestWindow(shell, prefs, [this] { ++handlerRuns_; });
            // No dialog may wait for a user: the close question gets the test's answer, and
            // Save As gets no file unless a test gives one.
            window->setCloseQuestion([this](const QString& text, bool canSave) {
                closeQuestions_ << text;
                saveOffered_ << canSave;
                return nextAnswers_.isEmpty() ? closeAnswer_ : nextAnswers_.takeFirst();
            });
            window->setSaveFileChooser(
                [](const QString&, const QString&, const QString&) { return QString(); });
            return window;
        });
        app_->Event_Open();
    }

    void TearDown() override {
        // Every window goes, whatever it holds.
        nextAnswers_.clear();
        closeAnswer_ = Window1::SaveAnswer::DontSave;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isWindow() && w->testAttribute(Qt::WA_DeleteOnClose)) {
                w->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
        PrefsFolderTest::TearDown();
    }

    PrefContainer& prefs() const { return *app_->mPref; }

    // A new document window, as File > New makes it: constructed, then opened.
    TestWindow* openWindow() const {
        app_->_MenuNew_Action();
        auto* window = static_cast<TestWindow*>(app_->placeholder.data());
        EXPECT_TRUE(waitExposed(window));
        return window;
    }

    // A new document window brought to the front, so the menu commands reach it.
    TestWindow* frontWindow() const {
        TestWindow* w = openWindow();
        w->activateWindow();
        EXPECT_TRUE(waitActive(w));
        settle();
        return w;
    }

    std::unique_ptr<App> app_;
    // Control events that reached a handler, in every window the application made.
    int handlerRuns_ = 0;
    // The close questions asked and whether each offered Save; the answers the next questions
    // get, then the answer every other one gets.
    QStringList closeQuestions_;
    QList<bool> saveOffered_;
    QList<Window1::SaveAnswer> nextAnswers_;
    Window1::SaveAnswer closeAnswer_ = Window1::SaveAnswer::DontSave;
};

// The open cell editor of a list box, or none.
inline QLineEdit* openEditor(const ListBox* list) {
    for (QLineEdit* editor : list->viewport()->findChildren<QLineEdit*>()) {
        if (editor->isVisible()) {
            return editor;
        }
    }
    return nullptr;
}

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A click at a point of a control, delivered to the part of it that lies there.
inline void clickAt(QWidget* control, const QPoint& point) {
    QWidget* part = control->childAt(point);
    QWidget* target = part != nullptr ? part : control;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(control, point));
}

// The rows of a list box, column 0 (and column 1 when asked).
inline QStringList rowsOf(const ListBox* list, int column = 0) {
    QStringList rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        rows << list->cell(r, column);
    }
    return rows;
}

// ---- Generation runs

#include "puzzle/Puzzle.h"
#include "support/LetterGrid.h"

#include <optional>

// A generation engine that runs only when told. Create hands it the run's task; finish() then
// runs the search to its end on this thread, with the run's own flags (so a Stop pressed
// before it is honoured), and queues the result to the window as the worker does.
class FakeRunEngine {
public:
    void install(Window1& w) {
        w.setRunStarter([this](RunTask task) {
            ++starts_;
            task_ = std::move(task);
        });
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

// Words entered as the user would, each checked by the window's rules.
inline void enterWords(Window1& w, const QStringList& words) {
    for (const QString& word : words) {
        w.addWord(word);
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
