#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// The system's quit requests (SIGTERM, SIGINT, and SIGHUP unless it was ignored at start)
// reach the event loop through a pipe: the signal handler sets lock-free flags (among them
// framework::requestQuit, which engine work holding a thread heeds) and writes one byte; the
// loop reads it and asks the application to quit.

// Installs the handlers, and ignores SIGXFSZ so that a write past the file-size limit fails
// with an error its writer reports instead of killing the program. Call first thing in main,
// before any thread starts; a signal that arrives before the watcher exists waits in the
// pipe and shows in quitSignalPending. False when the pipe cannot be made.
bool installSignalHandling();

// True once a quit signal has arrived; start-up asks it between its steps.
bool quitSignalPending();

// Calls onQuit on the main thread, once, when a quit signal has arrived.
class QuitSignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit QuitSignalWatcher(std::function<void()> onQuit, QObject* parent = nullptr);

private:
    void readSignals();

    std::function<void()> onQuit_;
    QSocketNotifier* notifier_ = nullptr;
    bool fired_ = false;
};
