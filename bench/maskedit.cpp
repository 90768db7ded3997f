// Mask editor benchmark: Auto Mask of a 4000 x 3000 picture on a 100 x 100 grid, as the
// button runs it: the scan of the backdrop layer, the grid picture redrawn, the backdrop
// composed again at its scale and the grid laid over it.
#include "editors/MaskEdit.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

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

void BM_autoMask_4000x3000_on_100x100(benchmark::State& state) {
    MaskSetup setup;
    setup.width = 100;
    setup.height = 100;
    setup.spacing = static_cast<int>(state.range(0));
    setup.value.maskBD = discPicture();
    MaskEdit edit(setup);
    int on = 0;
    for (auto _ : state) {
        edit.autoMask();
        benchmark::DoNotOptimize(edit.picture().constBits());
    }
    for (int c = 1; c <= 100; ++c) {
        for (int r = 1; r <= 100; ++r) {
            on += edit.grid().getgridSelected(c, r);
        }
    }
    state.counters["cells_on"] = on;
    state.counters["layer_pixels"] =
        static_cast<double>(edit.layer().width()) * edit.layer().height();
}

} // namespace

// The cell size is the document's spacing: 12 by default.
BENCHMARK(BM_autoMask_4000x3000_on_100x100)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);
