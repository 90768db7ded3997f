// Deleting every word of a document's list in its window, as a user clears it: a click on a
// row, Ctrl+A and Delete, pressed again while rows are left. The document holds range(0) words,
// ten of them placed by hand, with a valid puzzle. Timed in the main thread's processor time
// (the removal runs there, with no worker) from the first key until the list is empty;
// "usPerWord" is that time over the words, flat when the work grows linearly, and "presses" the
// Deletes it took.
#include "AppBench.h"
#include "puzzle/Puzzle.h"
#include "shell/ListBox.h"
#include "window/Window1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Word k of the list: six letters, all different words.
QString wordOf(int k) {
    QString word;
    for (int i = 0; i < 6; ++i) {
        word.prepend(QChar(u'a' + k % 26));
        k /= 26;
    }
    return word;
}

// The window shows words words, ten of them placed by hand, with a valid puzzle.
void showWords(Window1& w, int words) {
    PuzzleDocument d = w.document();
    for (int k = 0; k < words; ++k) {
        d.fullWordList.Add(wordOf(k * 7919 % words), QString());
    }
    d.fullWordList.CleanAlpha();
    d.followCase();
    PuzzleSettings size;
    size.width = 2;
    size.height = 2;
    const std::shared_ptr<Puzzle> z = Puzzle::create(size, true);
    d.buildPuzzle(z);
    d.keepPuzzle(z);
    for (int k = 0; k < 10; ++k) {
        d.wordList.MarkWord(d.wordList.GetWord(k * words / 10), 0, 0, 2);
    }
    w.setDocument(std::move(d));
}

void press(QWidget* to, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(to, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(to, &up);
}

void clickRow(ListBox* list, int row) {
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    const QPointF global = list->viewport()->mapToGlobal(QPointF(at));
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &up);
}

void BM_deleteAllWords(benchmark::State& state) {
    const int words = static_cast<int>(state.range(0));
    App& app = *App::instance();
    double seconds = 0;
    int presses = 0;
    for (auto _ : state) {
        app.MenuNew_Action();
        auto* w = static_cast<Window1*>(app.placeholder.data());
        showWords(*w, words);
        w->show();
        QCoreApplication::processEvents();
        ListBox* list = w->form().ListBox1;
        if (list->rowCount() != words) {
            state.SkipWithError("the window does not show the words");
            break;
        }
        list->setFocus();
        presses = 0;
        const double start = threadSeconds();
        while (list->rowCount() > 0 && presses < 100) {
            clickRow(list, 0);
            press(list, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
            press(list, Qt::Key_Delete, Qt::NoModifier, QString());
            ++presses;
        }
        const double took = threadSeconds() - start;
        state.SetIterationTime(took);
        seconds += took;
        if (list->rowCount() > 0) {
            state.SkipWithError("rows are left");
        }
        w->close(); // the window's close question is answered Don't Save
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    const auto iterations =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["presses"] = presses;
    state.counters["usPerWord"] = seconds / iterations / words * 1e6;
}

} // namespace

BENCHMARK(BM_deleteAllWords)
    ->ArgName("words")
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runWithApp(argc, argv);
}
