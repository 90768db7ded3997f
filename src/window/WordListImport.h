#pragma once

#include "files/WordListFile.h"
#include "framework/SerialWorker.h"
#include "puzzle/SortedList.h"
#include "puzzle/WordRules.h"

#include <QString>

#include <functional>
#include <memory>
#include <stop_token>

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
// thread, which touches nothing of the window; the words come back once, on the main thread,
// where the window adds them. One import at a time: a further one waits for those before it.
// Destroying the controller drops what is under way, as cancel() does.
class WordListImport {
public:
    // Reads and splits one file, looking at stop now and then.
    using Reader = std::function<WordListFile::ReadResult(
        const QString& path, const QString& letters, std::stop_token stop)>;
    using ResultHandler = std::function<void(const QString& path, ImportedList& list)>;

    WordListImport();
    ~WordListImport();
    WordListImport(const WordListImport&) = delete;
    WordListImport& operator=(const WordListImport&) = delete;

    // WordListFile::readList unless replaced (tests hold the worker where they want it); an
    // empty reader puts WordListFile::readList back.
    void setReader(Reader reader);

    // Imports path with the rules' letter set: onResult hears of it on the main thread, unless
    // the import is cancelled first.
    void start(const QString& path, const WordRules& rules, ResultHandler onResult);
    // From start() until the last result has been handed over (its handler runs with this
    // still true only when a further import waits).
    bool active() const;
    // Drops every import: no result arrives. The worker is told to stop and left to end on
    // its own, so this never waits for it (it may still be letting go of a large list); it
    // is joined once it has ended, at the latest when the application object goes.
    void cancel();

private:
    Reader reader_;
    // Made with the first import, let go of by a cancel.
    std::unique_ptr<framework::SerialWorker> worker_;
};
