#include "App.h"
#include "QuitSignals.h"
#include "files/FileTypes.h"
#include "framework/Errors.h"
#include "framework/Plugins.h"
#include "version/VersionNumber.h"
#include "window/Window1.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[]) {
    // First, so that a quit request arriving during start-up waits for the event loop.
    installQuitSignalHandlers();

    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrane"));
    QApplication::setApplicationVersion(shortVersion());

    // Documents the desktop asks us to open (Qt has taken its own options out of argv).
    QStringList paths;
    for (int i = 1; i < argc; ++i) {
        paths << QFile::decodeName(argv[i]);
    }

    try {
        // A missing plug-in does not stop start-up; importing a word list reports it later.
        framework::bindPlugins();
        FileTypes::_Initialize();
        App app;
        app._ApplicationAddMenuHandlers();
        app.setDocumentFactory([](Shell& shell, PrefContainer& prefs) {
            return new Window1(shell, prefs); // deletes itself when closed
        });
        app.Event_Open();
        // Before the documents: a message shown while one loads must not hold off a quit request.
        QuitSignalWatcher watcher(
            [&app] { app.Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("quit")); });
        app.openStartupDocuments(paths);
        return QApplication::exec();
    } catch (const framework::RuntimeException& e) {
        std::fprintf(stderr, "Kestrane: %s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Kestrane: %s\n", e.what());
    }
    return 1;
}
