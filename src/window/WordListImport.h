#pragma once

#include "files/WordListFile.h"
#include "puzzle/SortedList.h"
#include "puzzle/WordRules.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

// What an import hands its window: how the read went and, made on the worker from the file's
// words, the full list they form on their own (sorted, each with an empty clue) and its
// display list under the rules the import started with. The window takes the lists as they
// are when it held no word and its rules have not changed since.
struct ImportedList {
    WordListFile::ReadProblem problem = WordListFile::ReadProblem::None;
    int error = 0; // the errno value of an unreadable file
    SortedList full;
    SortedList display;
    WordRules rules;

    bool ok() const { return problem == WordListFile::ReadProblem::None; }
};

// A window's word-list imports. The file is read and split, and its lists made, on a worker
// thread, which touches nothing of the window; the words come back once, on this object's
// thread, where the window adds them. One import at a time: a further one waits for those
// before it. Destroying the controller drops what is under way, as cancel() does.
class WordListImport : public QObject {
public:
    // Reads and splits one file, looking at stop now and then.
    using Reader = std::function<WordListFile::ReadResult(
        const QString& path, const QString& letters, std::stop_token stop)>;
    using ResultHandler = std::function<void(const QString& path, ImportedList& list)>;

    WordListImport();
    ~WordListImport() override;
    WordListImport(const WordListImport&) = delete;
    WordListImport& operator=(const WordListImport&) = delete;

    // WordListFile::readList unless replaced (tests hold the worker where they want it); an
    // empty reader puts WordListFile::readList back.
    void setReader(Reader reader);

    // Imports path with the rules' letter set: onResult hears of it on this object's thread,
    // unless the import is cancelled first.
    void start(const QString& path, const WordRules& rules, ResultHandler onResult);
    // From start() until the last result has been handed over (its handler runs with this
    // still true only when a further import waits).
    bool active() const;
    // Drops every import: no result arrives. The worker is told to stop and left to end on
    // its own, so this never waits for it (it may still be letting go of a large list); it
    // is joined once it has ended, at the latest when the application object goes.
    void cancel();

private:
    struct Job {
        QString path;
        WordRules rules;
        ResultHandler onResult;
    };
    // Where a worker hands its result: this controller, until it lets go of the worker.
    struct Mailbox {
        std::mutex mutex;
        WordListImport* owner = nullptr;
    };

    static void work(const std::stop_token& stop, const std::shared_ptr<Mailbox>& mailbox,
                     quint64 import, const Reader& reader, const QString& path,
                     const WordRules& rules);
    void startNext();
    void letGoOfWorker();
    void deliver(quint64 import, ImportedList& list);

    Reader reader_;
    std::deque<Job> waiting_;
    Job current_;
    bool running_ = false;
    quint64 import_ = 0; // counts the imports started: a result of an earlier one is dropped
    std::shared_ptr<Mailbox> mailbox_;
    std::shared_ptr<std::atomic<bool>> workerEnded_;
    std::jthread worker_;
};
