#include "WordListFile.h"

#include "LoadedDocument.h"
#include "framework/FileIO.h"
#include "framework/MacFileInfo.h"
#include "framework/MacRoman.h"
#include "framework/Memory.h"
#include "framework/Plugins.h"
#include "framework/StringTokenizer.h"
#include "framework/Text.h"
#include "puzzle/SortedList.h"
#include "puzzle/WordRules.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <bitset>
#include <optional>
#include <vector>

namespace WordListFile {

namespace {

const QString kCarriageReturn = QStringLiteral("\r");

// The tokenizer gets the words in pieces of about this many UTF-16 units, cut after a
// word, so the host never holds a second copy of a large file.
constexpr qsizetype kPieceSize = 1 << 16;

bool isLineEnd(char32_t c) {
    return c == U'\r' || c == U'\n' || c == U'\u0085' || c == U'\u2028' || c == U'\u2029';
}

// The letter set as a membership test over code points.
class LetterSet {
public:
    explicit LetterSet(const QString& letters) {
        for (const char32_t c : framework::toCodePoints(letters)) {
            if (isLineEnd(c)) {
                continue;
            }
            if (c < ascii_.size()) {
                ascii_.set(c);
            } else {
                others_.push_back(c);
            }
        }
        std::sort(others_.begin(), others_.end());
    }

    bool contains(char32_t c) const {
        if (c < ascii_.size()) {
            return ascii_.test(c);
        }
        return std::binary_search(others_.begin(), others_.end(), c);
    }

private:
    std::bitset<128> ascii_;
    std::vector<char32_t> others_;
};

// Hands one piece of CR-separated words to the tokenizer and gives each non-empty token to
// add, as the plug-in's text; count counts them.
template <typename AddWord>
bool tokenize(const QString& piece, AddWord& add, qsizetype& count, const std::stop_token& stop) {
    std::optional<framework::StringTokenizer> tokens =
        framework::StringTokenizer::create(piece, kCarriageReturn);
    if (!tokens) {
        return false;
    }
    while (tokens->HasMoreTokens() && !stop.stop_requested()) {
        const framework::HostString token = tokens->nextHostToken();
        if (!token.view().empty()) {
            add(token.view());
            ++count;
        }
    }
    return true;
}

// The character at p[i] and how many units it takes: a surrogate pair is one character.
char32_t characterAt(const QChar* p, qsizetype i, qsizetype n, qsizetype& width) {
    if (p[i].isHighSurrogate() && i + 1 < n && p[i + 1].isLowSurrogate()) {
        width = 2;
        return QChar::surrogateToUcs4(p[i], p[i + 1]);
    }
    width = 1;
    return p[i].unicode();
}

// splitWords with each word handed to add (a std::u32string_view) as the tokenizer gives
// it back. On failure some words may have been handed over already.
template <typename AddWord>
ReadProblem splitInto(const QString& text, const QString& letters, const std::stop_token& stop,
                      qsizetype maxWords, AddWord&& add) {
    if (letters.isEmpty()) {
        return ReadProblem::NoLetterSet;
    }
    if (!framework::StringTokenizer::create(QString(), kCarriageReturn)) {
        return ReadProblem::NoTokenizer;
    }
    const LetterSet set(letters);
    ReadProblem problem = ReadProblem::None;
    qsizetype count = 0;
    // Each word followed by one carriage return: every run of separators becomes one.
    QString piece;
    piece.reserve(std::min(text.size(), kPieceSize) + 2);
    const auto handOver = [&]() {
        if (!tokenize(piece, add, count, stop)) {
            problem = ReadProblem::NoTokenizer;
        } else if (count > maxWords) {
            problem = ReadProblem::TooManyWords;
        }
        piece.resize(0);
        return problem == ReadProblem::None;
    };
    const qsizetype n = text.size();
    const QChar* p = text.constData();
    qsizetype runStart = -1;
    int runLength = 0; // in characters
    qsizetype untilCheck = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        if (--untilCheck < 0) {
            untilCheck = kPieceSize;
            if (stop.stop_requested()) {
                problem = ReadProblem::Cancelled;
                break;
            }
        }
        qsizetype width = 1;
        const bool member = i < n && set.contains(characterAt(p, i, n, width));
        if (member) {
            if (runStart < 0) {
                runStart = i;
                runLength = 0;
            }
            // Told as soon as the run is too long: no copy of it is made.
            if (++runLength > kMaxWordLength) {
                problem = ReadProblem::WordTooLong;
                break;
            }
        } else if (runStart >= 0) {
            piece.append(QStringView(p + runStart, i - runStart));
            piece.append(QLatin1Char('\r'));
            runStart = -1;
            if (piece.size() >= kPieceSize && !handOver()) {
                break;
            }
        }
        i += width - 1;
    }
    if (problem == ReadProblem::None && !piece.isEmpty()) {
        handOver();
    }
    if (problem == ReadProblem::None && stop.stop_requested()) {
        problem = ReadProblem::Cancelled;
    }
    return problem;
}

// How many runs of letters text holds and how many units they take: the room a list of its
// words needs.
struct RunSizes {
    qsizetype runs = 0;
    qsizetype units = 0;
};

RunSizes runSizes(const QString& text, const QString& letters) {
    const LetterSet set(letters);
    RunSizes sizes;
    const qsizetype n = text.size();
    const QChar* p = text.constData();
    bool inRun = false;
    for (qsizetype i = 0; i < n;) {
        qsizetype width = 1;
        const bool member = set.contains(characterAt(p, i, n, width));
        if (member) {
            sizes.runs += inRun ? 0 : 1;
            sizes.units += width;
        }
        inRun = member;
        i += width;
    }
    return sizes;
}

// Text is decoded this many bytes at a time, a stop looked at before each.
constexpr qsizetype kDecodeSlice = 1 << 20;

// All of bytes through decoder, which keeps a sequence cut by a slice's end for the next.
QString decodeSlices(QStringDecoder& decoder, QByteArrayView bytes, const std::stop_token& stop) {
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    QChar* const start = text.data();
    framework::prefault(start, static_cast<std::size_t>(text.size()) * sizeof(QChar));
    QChar* end = start;
    for (qsizetype at = 0; at < bytes.size(); at += kDecodeSlice) {
        if (stop.stop_requested()) {
            return {};
        }
        end = decoder.appendToBuffer(end,
                                     bytes.sliced(at, std::min(kDecodeSlice, bytes.size() - at)));
    }
    text.truncate(end - start);
    return text;
}

// How many bytes from the start tell UTF-16 without a byte-order mark.
constexpr qsizetype kUtf16Sample = 1 << 16;

// UTF-16 without a byte-order mark, told by its zero bytes: text holds none, but in UTF-16
// every Latin letter, space and line end has one, always on the same side of its byte pair
// (the second in little-endian, the first in big-endian). Other characters may have a zero
// low byte, so a few zeros on the other side are allowed. Other files with zero bytes have
// them on both sides.
std::optional<QStringConverter::Encoding> unmarkedUtf16(QByteArrayView bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        return std::nullopt; // marked: read by its mark
    }
    const qsizetype pairs = std::min(bytes.size(), kUtf16Sample) / 2;
    qsizetype zeroFirst = 0;
    qsizetype zeroSecond = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        zeroFirst += bytes[2 * i] == '\0' ? 1 : 0;
        zeroSecond += bytes[2 * i + 1] == '\0' ? 1 : 0;
    }
    // At least one pair in 16 (a line end or space now and then), and four times the other
    // side's.
    const auto dominant = [pairs](qsizetype zeros, qsizetype other) {
        return zeros > 0 && zeros * 16 >= pairs && zeros >= 4 * other;
    };
    if (dominant(zeroSecond, zeroFirst)) {
        return QStringConverter::Utf16LE;
    }
    if (dominant(zeroFirst, zeroSecond)) {
        return QStringConverter::Utf16BE;
    }
    return std::nullopt;
}

} // namespace

QString decodeText(QByteArrayView bytes, std::stop_token stop) {
    if (const std::optional<QStringConverter::Encoding> utf16 = unmarkedUtf16(bytes)) {
        QStringDecoder decoder(*utf16);
        return decodeSlices(decoder, bytes, stop);
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // Declared UTF-8: a bad sequence is one bad character, not a reason to read it otherwise.
        QStringDecoder utf8(QStringConverter::Utf8);
        return decodeSlices(utf8, bytes, stop);
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                          : QStringConverter::Utf16BE);
        return decodeSlices(utf16, bytes.sliced(2), stop);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = decodeSlices(utf8, bytes, stop);
    if (!utf8.hasError() || stop.stop_requested()) {
        return text;
    }
    text.clear();
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size(); at += kDecodeSlice) {
        if (stop.stop_requested()) {
            return {};
        }
        text.append(
            framework::fromMacRoman(bytes.sliced(at, std::min(kDecodeSlice, bytes.size() - at))));
    }
    return text;
}

ReadResult splitWords(const QString& text, const QString& letters, std::stop_token stop,
                      qsizetype maxWords) {
    ReadResult result;
    result.problem = splitInto(text, letters, stop, maxWords, [&](std::u32string_view word) {
        result.words.append(framework::fromCodePoints(word));
    });
    if (!result.ok()) {
        result.words.clear();
    }
    return result;
}

namespace {

// The text of the file at path to split with letters, its bytes let go of once decoded; empty
// with the reason in result when there is nothing to split.
QString readText(const QString& path, const QString& letters, ReadResult& result,
                 const std::stop_token& stop) {
    if (letters.isEmpty()) {
        result.problem = ReadProblem::NoLetterSet;
        return {};
    }
    const framework::FileContents file = framework::readRegularFile(path, kMaxFileSize, stop);
    switch (file.status) {
    case framework::ReadStatus::Read:
        return decodeText(file.data, stop);
    case framework::ReadStatus::Folder:
        result.problem = ReadProblem::Folder;
        break;
    case framework::ReadStatus::NotRegular:
        result.problem = ReadProblem::NotAFile;
        break;
    case framework::ReadStatus::TooLarge:
        result.problem = ReadProblem::TooLarge;
        break;
    case framework::ReadStatus::Stopped:
        result.problem = ReadProblem::Cancelled;
        break;
    case framework::ReadStatus::Missing:
    case framework::ReadStatus::Failed:
        result.problem = ReadProblem::Unreadable;
        result.error = file.error;
        break;
    }
    return {};
}

} // namespace

ReadResult read(const QString& path, const QString& letters, std::stop_token stop) {
    ReadResult result;
    const QString text = readText(path, letters, result, stop);
    if (!result.ok()) {
        return result;
    }
    return splitWords(text, letters, stop);
}

ReadResult readList(const QString& path, const QString& letters, std::stop_token stop) {
    ReadResult result;
    const QString text = readText(path, letters, result, stop);
    if (!result.ok()) {
        return result;
    }
    // Room for every word at once; a text of too many words fails before it would be used.
    if (const RunSizes sizes = runSizes(text, letters); sizes.runs <= kMaxWords) {
        result.list.reserve(sizes.runs, sizes.units);
    }
    QString word; // each word's units in turn, in the same room
    result.problem = splitInto(text, letters, stop, kMaxWords, [&](std::u32string_view token) {
        word.resize(0);
        framework::appendCodePoints(word, token);
        result.list.Add(word, {});
    });
    if (!result.ok()) {
        result.list = SortedList();
    }
    return result;
}

QString problemText(ReadProblem problem, int error) {
    switch (problem) {
    case ReadProblem::None:
    case ReadProblem::Cancelled:
        return {};
    case ReadProblem::Unreadable:
        return OpenTexts::systemReason(error);
    case ReadProblem::Folder:
        return OpenTexts::kFolder;
    case ReadProblem::NotAFile:
        return OpenTexts::kNotAFile;
    case ReadProblem::TooLarge:
        return OpenTexts::kTooLarge.arg(OpenTexts::megabytes(kMaxFileSize));
    case ReadProblem::NoLetterSet:
        return QStringLiteral("No characters are allowed in words.");
    case ReadProblem::NoTokenizer: {
        const QString why = framework::pluginProblem();
        return why.isEmpty() ? QStringLiteral("The plug-in that splits text into words is missing.")
                             : why + QLatin1Char('.');
    }
    case ReadProblem::TooManyWords:
        return OpenTexts::kTooManyWords.arg(kMaxWords);
    case ReadProblem::WordTooLong:
        return OpenTexts::kWordTooLong.arg(kMaxWordLength);
    case ReadProblem::NoMemory:
        return OpenTexts::kNoMemory;
    }
    return {};
}

QByteArray exportText(const SortedList& list) {
    QString text;
    for (int i = 0; i < list.GetNumber(); ++i) {
        text.append(list.GetWord(i));
        text.append(QLatin1Char('\n'));
    }
    return text.toUtf8();
}

QString write(const QString& path, const SortedList& list) {
    if (const framework::Replacement written = framework::replaceFile(path, exportText(list));
        !written.done()) {
        return QStringLiteral("The word list could not be exported to \"%1\": %2")
            .arg(QFileInfo(path).fileName(), framework::errorText(written.error));
    }
    // A file system that keeps no codes is no failure.
    framework::writeMacFileCodes(path, {QStringLiteral("TEXT"), QStringLiteral("ttxt")});
    return {};
}

} // namespace WordListFile
