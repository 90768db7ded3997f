// Mask editor benchmarks, through the dialog as the user drives it, on grids up to the largest
// the program makes (679 x 679 at the default letter spacing of 12):
// - opening: the set-up and the first paint of the canvas, with the peak memory it takes;
// - scrolling and pressing cells: one step and the canvas painted again;
// - Auto Mask of a 4000 x 3000 picture: the scan, the cells and the picture composed again.
// Peak memory is the growth of the process's resident peak over the step, in MB.
#include "editors/MaskEdit.h"
#include "RunBenchmarks.h"
#include "editors/MaskWindow.h"
#include "shell/Canvas.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A dark disc on white filling most of the picture, like a shape traced from a photograph.
QImage discPicture() {
    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(40, 60, 90));
    g.drawEllipse(QRect(500, 200, 3000, 2600));
    return picture;
}

// A grid of n x n cells of 12 pixels with every seventh cell masked, and the disc behind it
// when asked for.
MaskSetup setupOf(int n, bool backdrop) {
    MaskSetup setup;
    setup.title = QStringLiteral("Bench");
    setup.width = n;
    setup.height = n;
    setup.spacing = 12;
    setup.value.mask = PuzzleMask(n, n);
    for (int c = 1; c <= n; ++c) {
        for (int r = 1; r <= n; ++r) {
            if ((c * 31 + r) % 7 == 0) {
                setup.value.mask.setValue(c, r, 1);
            }
        }
    }
    setup.value.maskValid = true;
    if (backdrop) {
        static const QImage disc = discPicture();
        setup.value.maskBD = disc;
    }
    return setup;
}

// A field of /proc/self/status in bytes; -1 when it is not there.
std::int64_t statusBytes(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return -1;
    }
    char line[256];
    std::int64_t bytes = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, field, length) == 0) {
            bytes = std::strtoll(line + length, nullptr, 10) * 1024;
            break;
        }
    }
    std::fclose(status);
    return bytes;
}

// The resident peak from here on: the kernel forgets the peak so far.
class PeakMeter {
public:
    PeakMeter() {
        const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
        reset_ = fd >= 0 && ::write(fd, "5", 1) == 1;
        if (fd >= 0) {
            ::close(fd);
        }
        before_ = statusBytes("VmRSS:");
    }
    // How far the peak rose, in MB; -1 when the system does not tell.
    double growthMB() const {
        const std::int64_t peak = statusBytes("VmHWM:");
        if (!reset_ || before_ < 0 || peak < 0) {
            return -1;
        }
        return static_cast<double>(peak - before_) / (1024.0 * 1024.0);
    }

private:
    bool reset_ = false;
    std::int64_t before_ = -1;
};

// Paints the canvas as the screen would, into a picture of its size.
void paintCanvas(MaskWindow& editor, QImage& shown) {
    editor.form().Canvas1->render(&shown);
    benchmark::DoNotOptimize(shown.constBits());
}

void press(QWidget* canvas, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, canvas->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }
}

// Args: cells per side, backdrop (0 or 1).
void BM_open(benchmark::State& state) {
    const MaskSetup setup = setupOf(static_cast<int>(state.range(0)), state.range(1) != 0);
    double peakMB = 0;
    for (auto _ : state) {
        const PeakMeter meter;
        const auto start = std::chrono::steady_clock::now();
        {
            MaskWindow editor;
            editor.init(setup);
            QImage shown(editor.form().Canvas1->size(), QImage::Format_RGB32);
            paintCanvas(editor, shown);
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            peakMB = std::max(peakMB, meter.growthMB());
        }
    }
    state.counters["peak_MB"] = peakMB;
}

// Args: cells per side, backdrop (0 or 1). Each step moves both bars and paints.
void BM_scroll(benchmark::State& state) {
    const MaskSetup setup = setupOf(static_cast<int>(state.range(0)), state.range(1) != 0);
    MaskWindow editor;
    editor.init(setup);
    QImage shown(editor.form().Canvas1->size(), QImage::Format_RGB32);
    paintCanvas(editor, shown);
    QScrollBar* h = editor.form().hScrollBar;
    QScrollBar* v = editor.form().vScrollBar;
    const PeakMeter meter;
    int step = 0;
    for (auto _ : state) {
        // Strides that wander over the whole picture, a screenful and a bit at a time.
        step = (step + 1) % 1000;
        h->setValue(static_cast<int>((std::int64_t{step} * 467) % (h->maximum() + 1)));
        v->setValue(static_cast<int>((std::int64_t{step} * 389) % (v->maximum() + 1)));
        paintCanvas(editor, shown);
    }
    state.counters["peak_MB"] = meter.growthMB();
}

// Args: cells per side, backdrop (0 or 1). Each step presses a cell and paints.
void BM_press(benchmark::State& state) {
    const MaskSetup setup = setupOf(static_cast<int>(state.range(0)), state.range(1) != 0);
    MaskWindow editor;
    editor.init(setup);
    QImage shown(editor.form().Canvas1->size(), QImage::Format_RGB32);
    editor.form().hScrollBar->setValue(editor.form().hScrollBar->maximum() / 2);
    editor.form().vScrollBar->setValue(editor.form().vScrollBar->maximum() / 2);
    paintCanvas(editor, shown);
    const PeakMeter meter;
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 900;
        press(editor.form().Canvas1, QPoint(5 + (step % 30) * 12, 5 + (step / 30) * 11));
        paintCanvas(editor, shown);
    }
    state.counters["peak_MB"] = meter.growthMB();
}

// Args: cells per side, cell size.
void BM_autoMask_4000x3000(benchmark::State& state) {
    MaskSetup setup = setupOf(static_cast<int>(state.range(0)), true);
    setup.spacing = static_cast<int>(state.range(1));
    setup.value.maskValid = false;
    MaskEdit edit(setup);
    const PeakMeter meter;
    for (auto _ : state) {
        edit.autoMask();
    }
    int on = 0;
    for (int c = 1; c <= edit.grid().getWidth(); ++c) {
        for (int r = 1; r <= edit.grid().getHeight(); ++r) {
            on += edit.grid().getgridSelected(c, r);
        }
    }
    state.counters["cells_on"] = on;
    state.counters["peak_MB"] = meter.growthMB();
}

} // namespace

BENCHMARK(BM_open)
    ->Args({100, 1})
    ->Args({679, 0})
    ->Args({679, 1})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_scroll)->Args({679, 0})->Args({679, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_press)->Args({679, 0})->Args({679, 1})->Unit(benchmark::kMillisecond);
// The cell size is the document's spacing: 12 by default.
BENCHMARK(BM_autoMask_4000x3000)
    ->Args({100, 12})
    ->Args({100, 24})
    ->Args({679, 12})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The dialog needs a widget application; no display is used.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
