#include "WordListImport.h"

#include "framework/Memory.h"
#include "puzzle/WordEntry.h"

#include <QCoreApplication>

#include <new>
#include <utility>
#include <vector>

namespace {

// A worker's stop is looked at every this many words added.
constexpr qsizetype kWordsPerStopCheck = 4096;

// The workers of dropped imports. Each was told to stop and ends soon, but it may still be
// letting go of a large list: it is joined here once it has ended, never while a window
// waits for it, and the rest when the application object goes. Main thread only.
class DroppedWorkers {
public:
    static DroppedWorkers& instance() {
        static DroppedWorkers workers;
        return workers;
    }

    ~DroppedWorkers() { joinAll(); }
    DroppedWorkers(const DroppedWorkers&) = delete;
    DroppedWorkers& operator=(const DroppedWorkers&) = delete;

    void add(std::unique_ptr<framework::SerialWorker> worker) {
        if (!joinAtAppEnd_ && QCoreApplication::instance() != nullptr) {
            joinAtAppEnd_ = true;
            qAddPostRoutine([] { instance().joinAll(); });
        }
        workers_.push_back(std::move(worker));
        // Those that have ended are at most returning: joining them costs nothing.
        std::erase_if(workers_, [](const auto& w) { return w->ended(); });
    }

    void joinAll() {
        std::vector<std::unique_ptr<framework::SerialWorker>> all;
        all.swap(workers_);
        joinAtAppEnd_ = false;
        // Joined as they go.
    }

private:
    DroppedWorkers() = default;

    std::vector<std::unique_ptr<framework::SerialWorker>> workers_;
    bool joinAtAppEnd_ = false;
};

WordListImport::Reader fileReader() {
    return [](const QString& path, const QString& letters, std::stop_token stop) {
        return WordListFile::readList(path, letters, std::move(stop));
    };
}

// Reads path and makes its lists, on the worker. What a stop cuts short is dropped by the
// worker, here, with what it holds.
ImportedList importList(const std::stop_token& stop, const WordListImport::Reader& reader,
                        const QString& path, const WordRules& rules) {
    ImportedList list;
    list.rules = rules;
    try {
        // The words go into the full list and are let go of here, not on the main thread.
        WordListFile::ReadResult read = reader(path, rules.WordLetters, stop);
        list.problem = read.problem;
        list.error = read.error;
        if (!read.ok()) {
            return list;
        }
        // The list the reader made is taken as it is; words it gave as strings join it.
        list.full = std::move(read.list);
        QStringList words = std::move(read.words);
        qsizetype chars = 0;
        for (const QString& word : words) {
            chars += word.size();
        }
        list.full.reserve(words.size(), chars);
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (i % kWordsPerStopCheck == 0 && stop.stop_requested()) {
                return list;
            }
            list.full.Add(words[i], QString());
        }
        // The list holds them now: the file's words go before the sorting begins.
        words = QStringList();
        if (!list.full.CleanAlpha(stop) ||
            !WordEntry(list.full, list.display, rules).makeDisplayList(stop)) {
            return list;
        }
        // What the read and the sorting left free goes back before the lists are handed over.
        framework::giveBackFreeMemory();
    } catch (const std::bad_alloc&) {
        // The file is too much for this machine: let go of what was made of it.
        list = ImportedList();
        list.problem = WordListFile::ReadProblem::NoMemory;
    }
    return list;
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
    if (!worker_) {
        worker_ = std::make_unique<framework::SerialWorker>();
    }
    // Everything the job uses is its own: the worker may outlive this object.
    worker_->post(
        [reader = reader_, path, rules](std::stop_token stop) {
            return importList(stop, reader, path, rules);
        },
        // The handler may end this object (the window closes): it comes last.
        [path, onResult = std::move(onResult)](ImportedList& list) { onResult(path, list); });
}

bool WordListImport::active() const {
    return worker_ && !worker_->idle();
}

void WordListImport::cancel() {
    if (!worker_) {
        return;
    }
    // Once this is done no result reaches the window.
    worker_->requestStop();
    DroppedWorkers::instance().add(std::move(worker_));
}
