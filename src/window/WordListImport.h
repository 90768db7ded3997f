#pragma once

#include "files/WordListFile.h"
#include "puzzle/SortedList.h"
#include "puzzle/WordRules.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <stop_token>
#include <thread>

// What an import hands its window: the file's words and, made from them on the worker, the
// full list they form on their own (sorted) and its display list under the rules the import
// started with. The window takes the lists as they are when it held no word and its rules
// have not changed since.
struct ImportedList {
    WordListFile::ReadResult read;
    SortedList full;
    SortedList display;
    WordRules rules;
};

// A window's word-list imports. The file is read and split on a worker thread, which touches
// nothing of the window; the words come back once, on this object's thread, where the
// window adds them. One import at a time: a further one waits for those before it.
// Destroying the controller drops what is under way, as cancel() does.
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

    // WordListFile::read unless replaced (tests hold the worker where they want it).
    void setReader(Reader reader);

    // Imports path with the rules' letter set: onResult hears of it on this object's thread,
    // unless the import is cancelled first.
    void start(const QString& path, const WordRules& rules, ResultHandler onResult);
    // From start() until the last result has been handed over (its handler runs with this
    // still true only when a further import waits).
    bool active() const;
    // Drops every import: the worker is told to stop and joined, no result arrives.
    void cancel();

private:
    struct Job {
        QString path;
        WordRules rules;
        ResultHandler onResult;
    };

    void startNext();
    void deliver(quint64 import, ImportedList& list);

    Reader reader_;
    std::deque<Job> waiting_;
    Job current_;
    bool running_ = false;
    quint64 import_ = 0; // counts the imports started: a result of an earlier one is dropped
    // Last, so it is joined before anything it reaches goes.
    std::jthread worker_;
};
