// The main of the benchmarks that draw: pictures, fonts and the palette need a GUI
// application object; no display is used.
#include "RunBenchmarks.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
