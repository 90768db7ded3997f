#include "Program.h"

#include "App.h"
#include "QuitSignals.h"
#include "RunningInstance.h"
#include "files/FileTypes.h"
#include "framework/Errors.h"
#include "framework/Plugins.h"
#include "version/VersionNumber.h"
#include "window/Window1.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstdio>
#include <exception>

int runProgram(int argc, char* argv[], const std::function<void(App&)>& prepare) {
    // First, before anything is built: from here on a quit signal ends start-up cleanly (it
    // is asked for between the steps below and while the preferences are read) or, once the
    // event loop runs, quits through the application.
    installSignalHandling();

    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrane"));
    QApplication::setApplicationVersion(shortVersion());

    // Documents the desktop asks us to open (Qt has taken its own options out of argv).
    QStringList paths;
    for (int i = 1; i < argc; ++i) {
        paths << QFileInfo(QFile::decodeName(argv[i])).absoluteFilePath();
    }

    // Files for the program already running here go to it, and so does a launch with none:
    // one window per file and one writer of the preferences hold across launches.
    RunningInstance instance(RunningInstance::defaultSocketPath());
    if (instance.start(paths) == RunningInstance::Start::HandedOff) {
        return 0;
    }

    try {
        // A missing plug-in does not stop start-up; importing a word list reports it later.
        framework::bindPlugins();
        FileTypes::Initialize();
        if (quitSignalPending()) {
            return 0; // nothing read, nothing to save
        }
        App app;
        app.ApplicationAddMenuHandlers();
        app.setDocumentFactory([](Shell& shell, PrefContainer& prefs) {
            return new Window1(shell, prefs); // deletes itself when closed
        });
        if (prepare) {
            prepare(app);
        }
        const auto quitRequest = [&app] {
            app.Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("quit"));
        };
        // Before the preferences and the documents: a message shown while they load must not
        // hold off a quit request.
        QuitSignalWatcher watcher(quitRequest);
        // A quit that came during a start-up step ends start-up there.
        const auto startupEnded = [&] {
            if (quitSignalPending()) {
                quitRequest();
            }
            return app.isQuitting();
        };
        app.Event_Open();
        if (startupEnded()) {
            return 0;
        }
        app.openStartupDocuments(paths);
        if (startupEnded()) {
            return 0;
        }
        // Later launches' files arrive as the desktop's open requests do, each launch's as one
        // request (none: a new window). A quit under way takes none, and they open on their own;
        // while the quit question is up, they are taken only if the quit is cancelled.
        instance.serve(
            [&app] {
                switch (app.handOverAnswer()) {
                case App::HandOverAnswer::Take:
                    return RunningInstance::Answer::Take;
                case App::HandOverAnswer::Wait:
                    return RunningInstance::Answer::Wait;
                case App::HandOverAnswer::Refuse:
                    break;
                }
                return RunningInstance::Answer::Refuse;
            },
            [&app](const QStringList& files) { app.openFiles(files); });
        QObject::connect(&app, &App::quitQuestionEnded, &instance, &RunningInstance::reconsider);
        const auto stopServing = qScopeGuard([&instance] { instance.close(); });
        return QApplication::exec();
    } catch (const framework::RuntimeException& e) {
        std::fprintf(stderr, "Kestrane: %s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Kestrane: %s\n", e.what());
    }
    return 1;
}
