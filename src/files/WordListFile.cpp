#include "WordListFile.h"

#include "LoadedDocument.h"
#include "SaveWhole.h"
#include "framework/MacFileInfo.h"
#include "framework/MacRoman.h"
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
#include <cerrno>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Hands one piece of CR-separated words to the tokenizer and takes its non-empty tokens.
bool tokenize(const QString& piece, QStringList& words, const std::stop_token& stop) {
    std::optional<framework::StringTokenizer> tokens =
        framework::StringTokenizer::create(piece, kCarriageReturn);
    if (!tokens) {
        return false;
    }
    while (tokens->HasMoreTokens() && !stop.stop_requested()) {
        QString token = tokens->NextToken();
        if (!token.isEmpty()) {
            words.append(std::move(token));
        }
    }
    return true;
}

// Text is decoded this many bytes at a time, a stop looked at before each.
constexpr qsizetype kDecodeSlice = 1 << 20;

// All of bytes through decoder, which keeps a sequence cut by a slice's end for the next.
QString decodeSlices(QStringDecoder& decoder, QByteArrayView bytes, const std::stop_token& stop) {
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    QChar* const start = text.data();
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

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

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
    if (letters.isEmpty()) {
        result.problem = ReadProblem::NoLetterSet;
        return result;
    }
    if (!framework::StringTokenizer::create(QString(), kCarriageReturn)) {
        result.problem = ReadProblem::NoTokenizer;
        return result;
    }
    const LetterSet set(letters);
    // Each word followed by one carriage return: every run of separators becomes one.
    QString piece;
    piece.reserve(std::min(text.size(), kPieceSize) + 2);
    const auto handOver = [&]() {
        if (!tokenize(piece, result.words, stop)) {
            result.problem = ReadProblem::NoTokenizer;
        } else if (result.words.size() > maxWords) {
            result.problem = ReadProblem::TooManyWords;
        }
        piece.clear();
        return result.ok();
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
                result.problem = ReadProblem::Cancelled;
                break;
            }
        }
        qsizetype width = 1;
        bool member = false;
        if (i < n) {
            char32_t c = p[i].unicode();
            if (p[i].isHighSurrogate() && i + 1 < n && p[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(p[i], p[i + 1]);
                width = 2;
            }
            member = set.contains(c);
        }
        if (member) {
            if (runStart < 0) {
                runStart = i;
                runLength = 0;
            }
            // Told as soon as the run is too long: no copy of it is made.
            if (++runLength > kMaxWordLength) {
                result.problem = ReadProblem::WordTooLong;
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
    if (result.ok() && !piece.isEmpty()) {
        handOver();
    }
    if (result.ok() && stop.stop_requested()) {
        result.problem = ReadProblem::Cancelled;
    }
    if (!result.ok()) {
        result.words.clear();
    }
    return result;
}

QByteArray readBytes(const QString& path, ReadProblem& problem, std::stop_token stop, int* error) {
    problem = ReadProblem::None;
    const auto unreadable = [&problem, error](int why) {
        problem = ReadProblem::Unreadable;
        if (error != nullptr) {
            *error = why;
        }
        return QByteArray();
    };
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) {
        return unreadable(ENOENT);
    }
    // Non-blocking, so opening a FIFO with no writer returns at once; it is refused below.
    const FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == EISDIR) {
            problem = ReadProblem::Folder;
            return {};
        }
        return unreadable(errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return unreadable(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        problem = ReadProblem::Folder;
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        problem = ReadProblem::NotAFile;
        return {};
    }
    if (info.st_size > kMaxFileSize) {
        problem = ReadProblem::TooLarge;
        return {};
    }
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(info.st_size));
    constexpr qsizetype kChunk = 1 << 20;
    for (;;) {
        if (stop.stop_requested()) {
            problem = ReadProblem::Cancelled;
            return {};
        }
        const qsizetype had = bytes.size();
        // The file may grow while it is read: one byte past the limit is enough to know.
        const qsizetype want = std::min<qsizetype>(kChunk, kMaxFileSize + 1 - had);
        bytes.resize(had + want);
        const ssize_t got = ::read(fd.get(), bytes.data() + had, static_cast<size_t>(want));
        if (got < 0) {
            if (errno == EINTR) {
                bytes.resize(had);
                continue;
            }
            return unreadable(errno);
        }
        bytes.resize(had + got);
        if (bytes.size() > kMaxFileSize) {
            problem = ReadProblem::TooLarge;
            return {};
        }
        if (got == 0) {
            return bytes;
        }
    }
}

ReadResult read(const QString& path, const QString& letters, std::stop_token stop) {
    ReadResult result;
    if (letters.isEmpty()) {
        result.problem = ReadProblem::NoLetterSet;
        return result;
    }
    const QByteArray bytes = readBytes(path, result.problem, stop, &result.error);
    if (!result.ok()) {
        return result;
    }
    return splitWords(decodeText(bytes, stop), letters, stop);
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
        return QStringLiteral("It is larger than %1 MB.").arg(kMaxFileSize / (1024 * 1024));
    case ReadProblem::NoLetterSet:
        return QStringLiteral("No characters are allowed in words.");
    case ReadProblem::NoTokenizer: {
        const QString why = framework::pluginProblem();
        return why.isEmpty() ? QStringLiteral("The plug-in that splits text into words is missing.")
                             : why + QLatin1Char('.');
    }
    case ReadProblem::TooManyWords:
        return QStringLiteral("It holds more than %1 words.").arg(kMaxWords);
    case ReadProblem::WordTooLong:
        return QStringLiteral("It holds a word longer than %1 characters.").arg(kMaxWordLength);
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
    if (const auto reason = saveWhole(path, exportText(list))) {
        return QStringLiteral("The word list could not be exported to \"%1\": %2")
            .arg(QFileInfo(path).fileName(), *reason);
    }
    // A file system that keeps no codes is no failure.
    framework::writeMacFileCodes(path, {QStringLiteral("TEXT"), QStringLiteral("ttxt")});
    return {};
}

} // namespace WordListFile
