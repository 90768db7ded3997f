#include "WordListImport.h"

#include "puzzle/WordEntry.h"

#include <QMetaObject>

#include <memory>
#include <new>
#include <utility>

WordListImport::WordListImport()
    : reader_([](const QString& path, const QString& letters, std::stop_token stop) {
          return WordListFile::read(path, letters, std::move(stop));
      }) {}

WordListImport::~WordListImport() {
    cancel();
}

void WordListImport::setReader(Reader reader) {
    reader_ = std::move(reader);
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
    worker_.request_stop();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void WordListImport::startNext() {
    if (worker_.joinable()) {
        // The last one has handed over its result and at most is returning.
        worker_.join();
    }
    current_ = std::move(waiting_.front());
    waiting_.pop_front();
    running_ = true;
    const quint64 import = ++import_;
    worker_ = std::jthread([this, import, reader = reader_, path = current_.path,
                            rules = current_.rules](std::stop_token stop) {
        try {
            const auto list = std::make_shared<ImportedList>();
            list->rules = rules;
            try {
                list->read = reader(path, rules.WordLetters, stop);
                if (list->read.ok() && !stop.stop_requested()) {
                    for (const QString& word : list->read.words) {
                        list->full.Add(word, QString());
                    }
                    list->full.CleanAlpha();
                    WordEntry(list->full, list->display, rules).makeDisplayList();
                }
            } catch (const std::bad_alloc&) {
                // The file is too much for this machine: let go of what was made of it.
                *list = ImportedList();
                list->read.problem = WordListFile::ReadProblem::Unreadable;
            }
            if (stop.stop_requested()) {
                return;
            }
            // cancel() and the destructor join this thread before this object goes; a result
            // queued meanwhile is dropped with the object or by its number.
            QMetaObject::invokeMethod(
                this, [this, import, list] { deliver(import, *list); }, Qt::QueuedConnection);
        } catch (...) {
            // Out of memory even for the result: nothing can be queued, and no one on this
            // thread could be told. The window stays busy until it closes.
        }
    });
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
