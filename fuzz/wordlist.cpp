// The word-list reader: any bytes are decoded and split with a letter set (one of a few
// awkward ones, or one taken from the input). Every word must be a non-empty run of letter-set
// characters with no line end, and an exported list must read back as the same words.
#include "files/WordListFile.h"
#include "framework/Plugins.h"
#include "framework/Text.h"
#include "puzzle/SortedList.h"
#include "puzzle/WordRules.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace {

const QString kLetterSets[] = {
    QStringLiteral("1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
    QStringLiteral("ab-c^]\\$"),
    QStringLiteral("\r\nab"),
    QString::fromUtf8("\u00e4\u00f6\u00fc\u00df\U0001D538a"),
    QStringLiteral("a"),
};

bool isLineEnd(char32_t c) {
    return c == U'\r' || c == U'\n' || c == U'\u0085' || c == U'\u2028' || c == U'\u2029';
}

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    check(framework::bindPlugins(std::filesystem::path(BRINDLET_FILE)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    QByteArrayView rest(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    QString letters;
    if ((data[0] & 1) != 0) {
        // The letter set from the input, up to the first NUL.
        const qsizetype end = rest.indexOf('\0');
        letters = WordListFile::decodeText(end < 0 ? rest : rest.first(end));
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
    } else {
        letters = kLetterSets[(data[0] >> 1) % std::size(kLetterSets)];
    }
    const QString text = WordListFile::decodeText(rest);
    const WordListFile::ReadResult result = WordListFile::splitWords(text, letters);
    if (letters.isEmpty()) {
        check(result.problem == WordListFile::ReadProblem::NoLetterSet);
        return 0;
    }
    const std::u32string set = framework::toCodePoints(letters);
    if (!result.ok()) {
        if (result.problem == WordListFile::ReadProblem::WordTooLong) {
            // Only when the text holds a run of letters longer than any word may be.
            int run = 0;
            int longest = 0;
            for (const char32_t c : framework::toCodePoints(text)) {
                run = !isLineEnd(c) && set.find(c) != std::u32string::npos ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            check(longest > kMaxWordLength);
            return 0;
        }
        check(result.problem == WordListFile::ReadProblem::TooManyWords);
        return 0;
    }
    for (const QString& word : result.words) {
        check(!word.isEmpty());
        check(framework::Len(word) <= kMaxWordLength);
        for (const char32_t c : framework::toCodePoints(word)) {
            check(!isLineEnd(c) && set.find(c) != std::u32string::npos);
        }
    }

    // One word per line and back, in the list's order.
    SortedList list;
    bool plain = true;
    for (const QString& word : result.words) {
        list.Add(word, QString());
        // Lone surrogates have no UTF-8 form; a leading U+FEFF reads as a byte-order mark.
        plain = plain && QString::fromUtf8(word.toUtf8()) == word;
    }
    if (list.GetNumber() > 0) {
        list.CleanAlpha();
        plain = plain && !list.GetWord(0).startsWith(QChar(0xFEFF));
    }
    if (plain) {
        const WordListFile::ReadResult back = WordListFile::splitWords(
            WordListFile::decodeText(WordListFile::exportText(list)), letters);
        check(back.ok());
        QStringList sorted;
        for (int i = 0; i < list.GetNumber(); ++i) {
            sorted << list.GetWord(i);
        }
        check(back.words == sorted);
    }
    return 0;
}
