// The puzzle's words in placement order, as strings or, for a read document until they are
// asked for, as one text.
#include "Puzzle.h"

#include <utility>

const std::vector<QString>& Puzzle::wordList() const {
    const std::lock_guard<std::mutex> lock(wordsLock_);
    if (!wordEnds_.empty()) {
        std::vector<QString> words;
        words.reserve(wordEnds_.size());
        forEachWord([&words](QStringView word) { words.push_back(word.toString()); });
        wordList_ = std::move(words);
        wordText_ = {};
        wordEnds_ = {};
    }
    return wordList_;
}

void Puzzle::setWordList(std::vector<QString> words) {
    const std::lock_guard<std::mutex> lock(wordsLock_);
    takeInWordLetters(); // the words as they stood when they were asked for
    wordList_ = std::move(words);
    wordText_ = {};
    wordEnds_ = {};
}

void Puzzle::setWordTexts(framework::MappedVector<char16_t> text,
                          framework::MappedVector<std::uint32_t> ends) {
    const std::lock_guard<std::mutex> lock(wordsLock_);
    takeInWordLetters(); // the words as they stood when they were asked for
    wordList_ = {};
    wordText_ = std::move(text);
    wordEnds_ = std::move(ends);
}

void Puzzle::forEachWord(const std::function<void(QStringView)>& f) const {
    if (wordEnds_.empty()) {
        for (const QString& word : wordList_) {
            f(word);
        }
        return;
    }
    std::size_t start = 0;
    for (const std::uint32_t end : wordEnds_) {
        f(QStringView(wordText_.data() + start, static_cast<qsizetype>(end - start)));
        start = end;
    }
}
