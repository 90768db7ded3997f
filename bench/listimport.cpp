// Importing a 100,000-word list into a new document window, from OpenList until the busy
// state ends: the read and the split on the worker, then the words added, the full list
// sorted, the display list built and the list box filled on the main thread. A 1 ms timer
// runs meanwhile; its longest gap is how long the window did not answer.
#include "app/App.h"
#include "framework/Plugins.h"
#include "window/Controls.h"
#include "window/Window1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>

namespace {

constexpr int kWords = 100000;

// Made-up words of 3 to 12 letters in mixed case, separated as pasted lists are: line ends
// of every kind, commas, blanks.
QByteArray listFile() {
    std::mt19937 gen(2024);
    std::uniform_int_distribution<int> len(3, 12);
    std::uniform_int_distribution<int> letter(0, 51);
    std::uniform_int_distribution<int> sep(0, 4);
    const char* separators[] = {"\n", "\r\n", "\r", ", ", " "};
    QByteArray text;
    for (int i = 0; i < kWords; ++i) {
        const int n = len(gen);
        for (int k = 0; k < n; ++k) {
            const int l = letter(gen);
            text += static_cast<char>(l < 26 ? 'a' + l : 'A' + l - 26);
        }
        text += separators[sep(gen)];
    }
    return text;
}

void BM_importList_100000_words(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("words.txt"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(listFile()) < 0) {
            state.SkipWithError("could not write the list");
            return;
        }
    }
    App& app = *App::instance();
    qint64 longestStall = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app._MenuNew_Action();
        auto* w = static_cast<Window1*>(app.placeholder.data());
        // The imported words are unsaved changes: closing would wait on the save question,
        // which nobody answers here.
        w->setCloseQuestion([](const QString&, bool) { return Window1::SaveAnswer::DontSave; });
        QCoreApplication::processEvents();
        QElapsedTimer sinceTick;
        qint64 stall = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { stall = std::max(stall, sinceTick.restart()); });
        state.ResumeTiming();

        sinceTick.start();
        ticker.start();
        w->OpenList(path);
        while (w->importingList()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        stall = std::max(stall, sinceTick.elapsed());

        state.PauseTiming();
        ticker.stop();
        longestStall = std::max(longestStall, stall);
        rows = w->ListBox1()->rowCount();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["longest_stall_ms"] = static_cast<double>(longestStall);
}

} // namespace

BENCHMARK(BM_importList_100000_words)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object writes its preferences at quit: into a folder of our own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication qtApp(argc, argv);
    if (!framework::bindPlugins(std::filesystem::path(BRINDLET_FILE))) {
        return 1;
    }
    auto app = std::make_unique<App>();
    app->_ApplicationAddMenuHandlers();
    app->setDocumentFactory(
        [](Shell& shell, PrefContainer& prefs) { return new Window1(shell, prefs); });
    app->Event_Open();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app.reset();
    return 0;
}
