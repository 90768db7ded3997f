#pragma once
// Benchmarks that run the program as a user does: one application object whose windows never
// ask before closing, its preferences in a folder of the run's own.
#include "RunBenchmarks.h"
#include "app/App.h"
#include "window/Window1.h"

#include <QApplication>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace bench {

// The window that shows path's document, once it does.
inline Window1* windowShowing(const QString& path) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<Window1*>(w);
        if (window != nullptr && window->isVisible() && window->document().saveTo == path) {
            return window;
        }
    }
    return nullptr;
}

// Runs the benchmarks the command line asks for with the application object alive; ready runs
// once Qt is up and before the application object is made (false ends the run with 1).
inline int runWithApp(int argc, char** argv, const std::function<bool()>& ready = {}) {
    // Offscreen unless a platform is asked for (xcb, to weigh a real server's part).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The application object writes its preferences at quit: into a folder of our own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication qtApp(argc, argv);
    if (ready && !ready()) {
        return 1;
    }
    auto app = std::make_unique<App>();
    app->ApplicationAddMenuHandlers();
    app->setDocumentFactory([](Shell& shell, PrefContainer& prefs) {
        // Nobody is there to answer the close question.
        WindowServices services;
        services.closeQuestion = [](const QString&, bool) { return SaveAnswer::DontSave; };
        return new Window1(shell, prefs, services);
    });
    app->Event_Open();

    const int outcome = runBenchmarks(argc, argv);
    app.reset();
    return outcome;
}

} // namespace bench
