// Drawing benchmark: a generated puzzle drawn again and again as the window redraws it, the
// letters alone or with the solution and the duplicate check on. The 50 x 50 puzzle of 150
// words is drawn at two letter sizes; the growing grids (side x side, words) at the default;
// 100 x 100 at letter sizes either side of the 32 MiB picture, and once into a new picture
// each time, as a new puzzle is. The window's view: a new puzzle shown on a 600 x 500 canvas,
// redrawn, and scrolled a row at a time.
#include "GeneratedPuzzle.h"
#include "drawing/BoxPainter.h"
#include "drawing/PuzzlePicture.h"
#include "puzzle/Puzzle.h"
#include "window/PuzzleView.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

namespace {

// A real puzzle, made once per size (see GeneratedPuzzle.h).
const Puzzle& generatedPuzzle(int side, int wordCount) {
    return *bench::generatedPuzzle(side, wordCount);
}

// Draws as the window redraws: handing back the picture and the box shapes it kept.
class Redraw {
public:
    DrawResult operator()(const Puzzle& z, const DrawSettings& s) {
        DrawResult r = drawIt(z, s, std::move(kept_), &shapes_);
        kept_ = r.p;
        return r;
    }

private:
    QImage kept_;
    BoxShapes shapes_;
};

void drawPuzzle(benchmark::State& state, const Puzzle& z, int fontSize, bool solution,
                bool fresh = false) {
    // drawIt reads the puzzle and changes nothing in it.
    DrawSettings s;
    s.theFont = QStringLiteral("DejaVu Sans");
    s.theFontSize = fontSize;
    s.theFontSpacing = s.theFontSize;
    s.showSolution = solution;
    s.checkDuplicates = solution;
    s.canvasWidth = 600;
    s.canvasHeight = 500;
    qint64 pixels = 0;
    Redraw redraw;
    if (!fresh) {
        redraw(z, s); // the window has drawn it before
    }
    for (auto _ : state) {
        DrawResult r = fresh ? drawIt(z, s) : redraw(z, s);
        pixels = static_cast<qint64>(r.p.width()) * r.p.height();
        benchmark::DoNotOptimize(r.p.constBits());
        r = DrawResult(); // the window's copy alone stays
    }
    state.counters["words"] = z.getnumberofwords();
    state.counters["pixels"] = static_cast<double>(pixels);
}

// The letters alone, for comparison.
void BM_drawIt_50x50_letters(benchmark::State& state) {
    drawPuzzle(state, generatedPuzzle(50, 150), static_cast<int>(state.range(0)), false);
}

void BM_drawIt_50x50_solution(benchmark::State& state) {
    drawPuzzle(state, generatedPuzzle(50, 150), static_cast<int>(state.range(0)), true);
}

// Arguments: the grid's side and its number of words; letter size 12.
void BM_drawIt_letters(benchmark::State& state) {
    drawPuzzle(state,
               generatedPuzzle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))),
               12, false);
}

void BM_drawIt_solution(benchmark::State& state) {
    drawPuzzle(state,
               generatedPuzzle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))),
               12, true);
}

// 100 x 100 letters at the letter size given: at 26 the picture is over 32 MiB.
void BM_drawIt_100x100_letters(benchmark::State& state) {
    drawPuzzle(state, generatedPuzzle(100, 800), static_cast<int>(state.range(0)), false);
}

// The same into a new picture each time, as the first drawing of a puzzle is.
void BM_drawIt_100x100_fresh(benchmark::State& state) {
    drawPuzzle(state, generatedPuzzle(100, 800), static_cast<int>(state.range(0)), false, true);
}

// The window's canvas: what a paint of the canvas scrolled to the point shows.
constexpr int kCanvasWidth = 600;
constexpr int kCanvasHeight = 500;

void paintCanvas(QImage& canvas, PuzzleView& view, QPoint scroll) {
    const QRect inView(scroll, QSize(kCanvasWidth, kCanvasHeight));
    const QImage* picture = nullptr;
    // A view that draws the part in view alone, or one that has drawn it all.
    const auto part = [&picture, &inView](auto& v) {
        if constexpr (requires { v.drawnPart(inView); }) {
            picture = &v.drawnPart(inView);
        } else {
            picture = &v.p();
        }
    };
    part(view);
    QPainter g(&canvas);
    g.fillRect(canvas.rect(), Qt::white);
    g.drawImage(-scroll, *picture);
}

DrawSettings viewSettings(int fontSize) {
    DrawSettings s;
    s.theFont = QStringLiteral("DejaVu Sans");
    s.theFontSize = fontSize;
    s.theFontSpacing = fontSize;
    s.canvasWidth = kCanvasWidth;
    s.canvasHeight = kCanvasHeight;
    return s;
}

QImage newCanvas() {
    QImage canvas(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    return canvas;
}

// A new puzzle in a new view (so a new picture) shown on the canvas. Arguments: side, words,
// letter size.
void BM_view_new(benchmark::State& state) {
    const std::shared_ptr<const Puzzle> z =
        bench::generatedPuzzle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const DrawSettings s = viewSettings(static_cast<int>(state.range(2)));
    QImage canvas = newCanvas();
    for (auto _ : state) {
        PuzzleView view;
        view.redraw(z, s);
        paintCanvas(canvas, view, {0, 0});
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

// The same puzzle redrawn in its view and shown.
void BM_view_redraw(benchmark::State& state) {
    const std::shared_ptr<const Puzzle> z =
        bench::generatedPuzzle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const DrawSettings s = viewSettings(static_cast<int>(state.range(2)));
    QImage canvas = newCanvas();
    PuzzleView view;
    view.redraw(z, s);
    paintCanvas(canvas, view, {0, 0});
    for (auto _ : state) {
        view.redraw(z, s);
        paintCanvas(canvas, view, {0, 0});
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

// A scroll step: the canvas shown a row further down a puzzle just drawn (drawn again, untimed,
// once the last row is in view).
void BM_view_scroll(benchmark::State& state) {
    const std::shared_ptr<const Puzzle> z =
        bench::generatedPuzzle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const DrawSettings s = viewSettings(static_cast<int>(state.range(2)));
    QImage canvas = newCanvas();
    PuzzleView view;
    int y = 0;
    int last = -1;
    for (auto _ : state) {
        if (y > last) {
            state.PauseTiming();
            view = PuzzleView();
            view.redraw(z, s);
            paintCanvas(canvas, view, {0, 0});
            last = view.vsbMax();
            y = view.GSIZE();
            state.ResumeTiming();
        }
        paintCanvas(canvas, view, {0, y});
        y += view.GSIZE();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

} // namespace

BENCHMARK(BM_view_new)
    ->Args({100, 800, 22})
    ->Args({100, 800, 26})
    ->Args({400, 200, 12})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_view_redraw)
    ->Args({100, 800, 22})
    ->Args({100, 800, 26})
    ->Args({400, 200, 12})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_view_scroll)
    ->Args({100, 800, 26})
    ->Args({400, 200, 12})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_drawIt_100x100_letters)->Arg(22)->Arg(26)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_drawIt_100x100_fresh)->Arg(22)->Arg(26)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_drawIt_50x50_letters)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_drawIt_50x50_solution)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_drawIt_letters)
    ->Args({50, 200})
    ->Args({100, 800})
    ->Args({200, 3000})
    ->Args({400, 200})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_drawIt_solution)
    ->Args({50, 200})
    ->Args({100, 800})
    ->Args({200, 3000})
    ->Unit(benchmark::kMillisecond);
