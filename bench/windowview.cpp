// The window's own drawing path, with the solution against the letters alone: a PuzzleView
// on a 600 x 500 canvas shows a generated puzzle's top-left corner, then is scrolled down
// through the whole grid a band of the picture at a time. Three ways to meet it (the third
// argument): 0, a new view each round, as a new window shows its first puzzle; 1, a puzzle
// the view has not shown before (the same letters under another identity), as a view shows a
// puzzle just made; 2, the same puzzle drawn again in its view, as the window does when it is
// resized. The solution comes with the duplicate check, as the whole-picture cases of
// bench_drawing draw it.
//
// Each round draws the letters alone and then the solution, so a loaded machine weighs on
// both alike. Figures are medians over the rounds, in milliseconds of the drawing thread's
// processor time: "top" to show the top-left corner, "all" to that and the scroll through the
// grid; the ratios are solution / letters.
#include "GeneratedPuzzle.h"
#include "drawing/PuzzlePicture.h"
#include "puzzle/Puzzle.h"
#include "window/PuzzleView.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kCanvasWidth = 600;
constexpr int kCanvasHeight = 500;
constexpr int kLetterSize = 12;

DrawSettings viewSettings(bool solution) {
    DrawSettings s;
    s.theFont = QStringLiteral("DejaVu Sans");
    s.theFontSize = kLetterSize;
    s.theFontSpacing = kLetterSize;
    s.canvasWidth = kCanvasWidth;
    s.canvasHeight = kCanvasHeight;
    s.showSolution = solution;
    s.checkDuplicates = solution;
    return s;
}

// The view redraws the puzzle, however this build's view takes it.
void redrawIn(PuzzleView& view, const std::shared_ptr<const Puzzle>& z, const DrawSettings& s) {
    // Generic, so the way this build does not offer is never compiled.
    const auto redraw = [&z, &s](auto& v) {
        if constexpr (requires { v.redraw(z, s); }) {
            v.redraw(z, s);
        } else {
            v.redraw(*z, s);
        }
    };
    redraw(view);
}

// What a paint of the canvas scrolled to the point shows.
void paintCanvas(QImage& canvas, PuzzleView& view, QPoint scroll) {
    const QRect inView(scroll, QSize(kCanvasWidth, kCanvasHeight));
    QPainter g(&canvas);
    g.fillRect(canvas.rect(), Qt::white);
    g.drawImage(-scroll, view.drawnPart(inView));
}

// This thread's processor time, in ms: the drawing runs on it alone, and on a loaded machine the
// wall clock would also count the waits for a processor, which differ from round to round.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One pass of the path: the redraw shown at the top-left, then the scroll down a band at a
// time. Answers the time to the top-left and to the end.
struct Pass {
    double top = 0;
    double all = 0;
};

Pass drawAndScroll(PuzzleView& view, const std::shared_ptr<const Puzzle>& z, const DrawSettings& s,
                   QImage& canvas) {
    const double start = threadCpuMs();
    redrawIn(view, z, s);
    paintCanvas(canvas, view, {0, 0});
    Pass pass;
    pass.top = threadCpuMs() - start;
    for (int y = PictureBands::kRows; y <= std::max(view.vsbMax(), 0); y += PictureBands::kRows) {
        paintCanvas(canvas, view, {0, y});
    }
    benchmark::DoNotOptimize(canvas.constBits());
    pass.all = threadCpuMs() - start;
    return pass;
}

double median(std::vector<double> v) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// How a round meets the puzzle.
enum Meeting { NewView = 0, NewPuzzle = 1, Redraw = 2 };

// Arguments: the grid's side, its number of words, and the Meeting.
void BM_window(benchmark::State& state) {
    const std::shared_ptr<const Puzzle> made =
        bench::generatedPuzzle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const auto meeting = static_cast<Meeting>(state.range(2));
    // The puzzle as the round meets it: for a new puzzle, the same one under a new identity.
    const auto puzzle = [&made, meeting] {
        if (meeting != NewPuzzle) {
            return made;
        }
        return std::shared_ptr<const Puzzle>(made.get(), [keep = made](const Puzzle*) {});
    };
    const DrawSettings letters = viewSettings(false);
    const DrawSettings solution = viewSettings(true);
    QImage canvas(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    std::optional<PuzzleView> lettersView;
    std::optional<PuzzleView> solutionView;
    if (meeting != NewView) {
        // Each has drawn the puzzle before, and been scrolled through it.
        drawAndScroll(lettersView.emplace(), made, letters, canvas);
        drawAndScroll(solutionView.emplace(), made, solution, canvas);
    }
    std::vector<double> lettersTop;
    std::vector<double> lettersAll;
    std::vector<double> solutionTop;
    std::vector<double> solutionAll;
    for (auto _ : state) {
        if (meeting == NewView) {
            lettersView.emplace();
        }
        const Pass l = drawAndScroll(*lettersView, puzzle(), letters, canvas);
        if (meeting == NewView) {
            lettersView.reset(); // gone before the other is made, as one window's view is
            solutionView.emplace();
        }
        const Pass s = drawAndScroll(*solutionView, puzzle(), solution, canvas);
        if (meeting == NewView) {
            solutionView.reset();
        }
        state.SetIterationTime((l.all + s.all) / 1000.0);
        lettersTop.push_back(l.top);
        lettersAll.push_back(l.all);
        solutionTop.push_back(s.top);
        solutionAll.push_back(s.all);
    }
    const double lt = median(lettersTop);
    const double la = median(lettersAll);
    const double st = median(solutionTop);
    const double sa = median(solutionAll);
    state.counters["letters_top_ms"] = lt;
    state.counters["solution_top_ms"] = st;
    state.counters["top_ratio"] = lt > 0 ? st / lt : 0;
    state.counters["letters_all_ms"] = la;
    state.counters["solution_all_ms"] = sa;
    state.counters["all_ratio"] = la > 0 ? sa / la : 0;
    state.counters["words"] = made->getnumberofwords();
}

} // namespace

BENCHMARK(BM_window)
    ->ArgNames({"side", "words", "meeting"})
    ->ArgsProduct({{50}, {200}, {NewView, NewPuzzle, Redraw}})
    ->ArgsProduct({{200}, {3000}, {NewView, NewPuzzle, Redraw}})
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);
