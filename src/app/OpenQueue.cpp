#include "OpenQueue.h"

#include "framework/Memory.h"

#include <algorithm>
#include <memory>
#include <utility>

// What a read hands back: the document, or the exception the read ended in.
struct OpenQueue::Outcome {
    std::optional<LoadedDocument> loaded;
    std::exception_ptr error;
};

OpenQueue::OpenQueue(ReaderFor readerFor, Done done)
    : readerFor_(std::move(readerFor)), done_(std::move(done)) {}

OpenQueue::~OpenQueue() {
    stop();
}

void OpenQueue::add(Item item) {
    // Made here, on the main thread; a reader that cannot be made is the read's failure, told
    // in its turn.
    DocumentReader reader;
    std::exception_ptr error;
    try {
        reader = readerFor_(item);
    } catch (...) {
        error = std::current_exception();
    }
    const QString path = item.path;
    open_.push_back(std::move(item));
    busyChanged();
    worker_.post(
        [reader = std::move(reader), error, path](std::stop_token stop) {
            Outcome outcome;
            if (error) {
                outcome.error = error;
                return outcome;
            }
            try {
                // A stop also cuts short the backing of a large list's memory.
                const framework::PrefaultStop prefaultStop(stop);
                outcome.loaded.emplace(reader(path, ReadStop(std::move(stop))));
            } catch (const ReadStopped&) {
                // Nobody waits for it: the worker drops what a stopped read answers.
            } catch (...) {
                outcome.error = std::current_exception();
            }
            return outcome;
        },
        [this](Outcome& outcome) { finished(outcome); });
}

bool OpenQueue::holds(const QString& file) const {
    if (file.isEmpty()) {
        return false;
    }
    return std::any_of(open_.begin(), open_.end(),
                       [&file](const Item& item) { return item.file == file; });
}

void OpenQueue::stop() {
    worker_.stop();
    open_.clear();
    busyChanged();
}

void OpenQueue::finished(Outcome& outcome) {
    // Results come in the order asked for, and a stop drops those on their way with the items.
    const Item item = std::move(open_.front());
    open_.pop_front();
    // The program stays until the window is made and shown, whatever happens meanwhile.
    const QEventLoopLocker stayUntilShown;
    done_(item, outcome.loaded ? &*outcome.loaded : nullptr, outcome.error);
    busyChanged();
}

void OpenQueue::busyChanged() {
    const bool busy = !idle();
    if (busy == keepRunning_.has_value()) {
        return;
    }
    if (busy) {
        keepRunning_.emplace();
        busyCursor_.emplace();
    } else {
        busyCursor_.reset();
        keepRunning_.reset();
    }
}
