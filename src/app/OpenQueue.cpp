#include "OpenQueue.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMetaObject>

#include <algorithm>
#include <utility>

// What a worker hands back: the document, or the exception the read ended in.
struct OpenQueue::Outcome {
    std::optional<LoadedDocument> loaded;
    std::exception_ptr error;
};

OpenQueue::OpenQueue(ReaderFor readerFor, Done done, QObject* parent)
    : QObject(parent), readerFor_(std::move(readerFor)), done_(std::move(done)) {}

OpenQueue::~OpenQueue() {
    stop();
}

void OpenQueue::add(Item item) {
    waiting_.push_back(std::move(item));
    busyChanged();
    next();
}

bool OpenQueue::holds(const QString& file) const {
    if (file.isEmpty()) {
        return false;
    }
    return (reading_ && reading_->file == file) ||
           std::any_of(waiting_.begin(), waiting_.end(),
                       [&file](const Item& item) { return item.file == file; });
}

void OpenQueue::stop() {
    waiting_.clear();
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
    reading_.reset();
    ++reads_; // a result still on its way belongs to no read
    busyChanged();
}

void OpenQueue::next() {
    if (reading_ || waiting_.empty()) {
        return;
    }
    // The worker of the last read has posted its result and ends: this waits for no work.
    if (worker_.joinable()) {
        worker_.join();
    }
    reading_ = std::move(waiting_.front());
    waiting_.pop_front();
    const std::uint64_t read = ++reads_;
    DocumentReader reader;
    try {
        reader = readerFor_(*reading_);
    } catch (...) {
        const auto outcome = std::make_shared<Outcome>();
        outcome->error = std::current_exception();
        QMetaObject::invokeMethod(
            this, [this, read, outcome] { finished(read, outcome); }, Qt::QueuedConnection);
        return;
    }
    worker_ = std::jthread([this, read, path = reading_->path,
                            reader = std::move(reader)](const std::stop_token& token) {
        const auto outcome = std::make_shared<Outcome>();
        try {
            outcome->loaded.emplace(reader(path, ReadStop(token)));
        } catch (const ReadStopped&) {
            return; // nobody waits for it
        } catch (...) {
            outcome->error = std::current_exception();
        }
        // This object outlives the worker (it joins it before it goes): a result that comes
        // after a stop is dropped by its number.
        QMetaObject::invokeMethod(
            this, [this, read, outcome] { finished(read, outcome); }, Qt::QueuedConnection);
    });
}

void OpenQueue::finished(std::uint64_t read, const std::shared_ptr<Outcome>& outcome) {
    if (read != reads_ || !reading_) {
        return;
    }
    // Its worker has posted this and is ending: joined now, its stack does not stay until the
    // next read.
    if (worker_.joinable()) {
        worker_.join();
    }
    const Item item = std::move(*reading_);
    reading_.reset();
    // The program stays until the window is made and shown, whatever happens meanwhile.
    const QEventLoopLocker stayUntilShown;
    next();
    done_(item, outcome->loaded ? &*outcome->loaded : nullptr, outcome->error);
    busyChanged();
}

void OpenQueue::busyChanged() {
    const bool busy = !idle();
    if (busy == keepRunning_.has_value()) {
        return;
    }
    if (busy) {
        keepRunning_.emplace();
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    } else {
        QGuiApplication::restoreOverrideCursor();
        keepRunning_.reset();
    }
}
