#include "WordListImport.h"

#include "framework/Memory.h"
#include "puzzle/WordEntry.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <new>
#include <utility>
#include <vector>

namespace {

// A worker's stop is looked at every this many words added.
constexpr qsizetype kWordsPerStopCheck = 4096;

// The workers of dropped imports. Each was told to stop and ends soon, but it may still be
// letting go of a large list: it is joined here once it has ended, never while a window
// waits for it, and the rest when the application object goes.
class DroppedWorkers {
public:
    static DroppedWorkers& instance() {
        static DroppedWorkers workers;
        return workers;
    }

    ~DroppedWorkers() { joinAll(); }
    DroppedWorkers(const DroppedWorkers&) = delete;
    DroppedWorkers& operator=(const DroppedWorkers&) = delete;

    void add(std::jthread worker, std::shared_ptr<const std::atomic<bool>> ended) {
        const std::scoped_lock lock(mutex_);
        if (!joinAtAppEnd_ && QCoreApplication::instance() != nullptr) {
            joinAtAppEnd_ = true;
            qAddPostRoutine([] { instance().joinAll(); });
        }
        // Those that have ended are at most returning: joining them costs nothing.
        std::erase_if(workers_, [](const Worker& w) { return w.ended->load(); });
        workers_.push_back(Worker{std::move(worker), std::move(ended)});
    }

    void joinAll() {
        std::vector<Worker> all;
        {
            const std::scoped_lock lock(mutex_);
            all.swap(workers_);
            joinAtAppEnd_ = false;
        }
        // Joined as they go.
    }

private:
    DroppedWorkers() = default;

    struct Worker {
        std::jthread thread;
        std::shared_ptr<const std::atomic<bool>> ended;
    };

    std::mutex mutex_;
    std::vector<Worker> workers_;
    bool joinAtAppEnd_ = false;
};

} // namespace

namespace {

WordListImport::Reader fileReader() {
    return [](const QString& path, const QString& letters, std::stop_token stop) {
        return WordListFile::readList(path, letters, std::move(stop));
    };
}

} // namespace

WordListImport::WordListImport() : reader_(fileReader()) {}

WordListImport::~WordListImport() {
    cancel();
}

void WordListImport::setReader(Reader reader) {
    // None given is the file reader: a window made without a replacement still imports.
    reader_ = reader ? std::move(reader) : fileReader();
}

void WordListImport::start(const QString& path, const WordRules& rules, ResultHandler onResult) {
    waiting_.push_back(Job{path, rules, std::move(onResult)});
    if (!running_) {
        startNext();
    }
}

bool WordListImport::active() const {
    return running_;
}

void WordListImport::cancel() {
    waiting_.clear();
    running_ = false;
    ++import_;
    letGoOfWorker();
}

void WordListImport::letGoOfWorker() {
    if (mailbox_) {
        // Once this is done the worker can no longer reach this object.
        const std::scoped_lock lock(mailbox_->mutex);
        mailbox_->owner = nullptr;
    }
    mailbox_.reset();
    if (worker_.joinable()) {
        worker_.request_stop();
        DroppedWorkers::instance().add(std::move(worker_), std::move(workerEnded_));
    }
    workerEnded_.reset();
}

void WordListImport::startNext() {
    // The last one has handed over its result and at most is returning.
    letGoOfWorker();
    current_ = std::move(waiting_.front());
    waiting_.pop_front();
    running_ = true;
    const quint64 import = ++import_;
    mailbox_ = std::make_shared<Mailbox>();
    mailbox_->owner = this;
    workerEnded_ = std::make_shared<std::atomic<bool>>(false);
    // Everything the worker uses is its own or shared with it: it may outlive this object.
    worker_ = std::jthread([mailbox = mailbox_, ended = workerEnded_, import, reader = reader_,
                            path = current_.path, rules = current_.rules](std::stop_token stop) {
        work(stop, mailbox, import, reader, path, rules);
        ended->store(true);
    });
}

void WordListImport::work(const std::stop_token& stop, const std::shared_ptr<Mailbox>& mailbox,
                          quint64 import, const Reader& reader, const QString& path,
                          const WordRules& rules) {
    try {
        const auto list = std::make_shared<ImportedList>();
        list->rules = rules;
        try {
            // The words go into the full list and are let go of here, not on the window's
            // thread.
            WordListFile::ReadResult read = reader(path, rules.WordLetters, stop);
            list->problem = read.problem;
            list->error = read.error;
            if (read.ok()) {
                // The list the reader made is taken as it is; words it gave as strings join it.
                list->full = std::move(read.list);
                QStringList words = std::move(read.words);
                qsizetype chars = 0;
                for (const QString& word : words) {
                    chars += word.size();
                }
                list->full.reserve(words.size(), chars);
                for (qsizetype i = 0; i < words.size(); ++i) {
                    if (i % kWordsPerStopCheck == 0 && stop.stop_requested()) {
                        return;
                    }
                    list->full.Add(words[i], QString());
                }
                // The list holds them now: the file's words go before the sorting begins.
                words = QStringList();
                if (!list->full.CleanAlpha(stop) ||
                    !WordEntry(list->full, list->display, rules).makeDisplayList(stop)) {
                    return;
                }
                // What the read and the sorting left free goes back before the lists are
                // handed over.
                framework::giveBackFreeMemory();
            }
        } catch (const std::bad_alloc&) {
            // The file is too much for this machine: let go of what was made of it.
            *list = ImportedList();
            list->problem = WordListFile::ReadProblem::NoMemory;
        }
        const std::scoped_lock lock(mailbox->mutex);
        WordListImport* owner = mailbox->owner;
        if (owner == nullptr || stop.stop_requested()) {
            return;
        }
        // The owner cannot go while the mailbox is held; a result queued to it is dropped
        // with it, or by its number when a later import has begun.
        QMetaObject::invokeMethod(
            owner, [owner, import, list] { owner->deliver(import, *list); }, Qt::QueuedConnection);
    } catch (...) {
        // Out of memory even for the result: nothing can be queued, and no one on this
        // thread could be told. The window stays busy until it closes.
    }
}

void WordListImport::deliver(quint64 import, ImportedList& list) {
    if (import != import_ || !running_) {
        return;
    }
    const Job done = std::move(current_);
    running_ = false;
    if (!waiting_.empty()) {
        startNext();
    }
    // The handler may end this object (the window closes): nothing of it is used after.
    done.onResult(done.path, list);
}
