// The puzzle's words in placement order, as strings or, for a read document until they are
// asked for, as one text.
#include "Puzzle.h"

#include <utility>

const std::vector<QString>& Puzzle::wordList() const {
    const std::lock_guard<std::mutex> lock(wordsLock_);
    if (wordTexts_.size() > 0) {
        std::vector<QString> words;
        words.reserve(wordTexts_.size());
        forEachWord([&words](QStringView word) { words.push_back(word.toString()); });
        wordList_ = std::move(words);
        wordTexts_ = {};
    }
    return wordList_;
}

void Puzzle::setWordList(std::vector<QString> words) {
    const std::lock_guard<std::mutex> lock(wordsLock_);
    takeInWordLetters(); // the words as they stood when they were asked for
    wordList_ = std::move(words);
    wordTexts_ = {};
}

void Puzzle::setWordTexts(SharedWords words) {
    const std::lock_guard<std::mutex> lock(wordsLock_);
    takeInWordLetters(); // the words as they stood when they were asked for
    wordList_ = {};
    wordTexts_ = std::move(words);
}

void Puzzle::forEachWord(const std::function<void(QStringView)>& f) const {
    if (wordTexts_.size() == 0) {
        for (const QString& word : wordList_) {
            f(word);
        }
        return;
    }
    for (std::size_t i = 0; i < wordTexts_.size(); ++i) {
        f(wordTexts_.at(i));
    }
}
