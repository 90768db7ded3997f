#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// The system's quit requests (SIGTERM, SIGINT) reach the event loop through a pipe: the signal
// handler only writes one byte, the loop reads it and asks the application to quit.

// Installs the handlers. Call first thing in main, before any thread starts; a signal that
// arrives before the watcher exists waits in the pipe. False when the pipe cannot be made.
bool installQuitSignalHandlers();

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
