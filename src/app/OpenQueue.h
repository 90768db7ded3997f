#pragma once

#include "files/DocumentReader.h"
#include "framework/SerialWorker.h"
#include "shell/OverrideCursor.h"

#include <QEventLoopLocker>
#include <QString>

#include <deque>
#include <exception>
#include <functional>
#include <optional>

// The documents asked to be opened, read one at a time on a worker thread in the order they
// were asked for. A file waiting or being read counts as open. While any is, the program does
// not end when its last window closes, and the cursor shows that work goes on. Main thread
// only, except the read itself.
class OpenQueue {
public:
    struct Item {
        QString path; // as asked for
        QString file; // its canonical path
        DocumentFormat format = DocumentFormat::Database;
        int request = 0; // the request it came with
    };
    // The reader of an item, made on the main thread when the item is added.
    using ReaderFor = std::function<DocumentReader(const Item& item)>;
    // A read's end, on the main thread: what was read, or the exception the read ended in.
    using Done = std::function<void(const Item& item, LoadedDocument* loaded,
                                    const std::exception_ptr& error)>;

    OpenQueue(ReaderFor readerFor, Done done);
    // Stops as stop() does.
    ~OpenQueue();
    OpenQueue(const OpenQueue&) = delete;
    OpenQueue& operator=(const OpenQueue&) = delete;

    void add(Item item);
    // Whether the file (a canonical path) is waiting or being read.
    bool holds(const QString& file) const;
    bool idle() const { return open_.empty(); }
    // Asks the read under way to stop and waits for its worker (a read takes a step at least
    // every few thousand rows, its engine is interrupted inside a step, and the backing of a
    // large list's memory stops between pieces); the files still waiting are dropped, and so
    // is a result on its way back.
    void stop();

private:
    struct Outcome;

    void finished(Outcome& outcome);
    void busyChanged();

    ReaderFor readerFor_;
    Done done_;
    // Waiting or being read, in the order asked for: the first is the one read.
    std::deque<Item> open_;
    // Held while anything is waiting or being read.
    std::optional<QEventLoopLocker> keepRunning_;
    std::optional<BusyCursor> busyCursor_;
    framework::SerialWorker worker_;
};
