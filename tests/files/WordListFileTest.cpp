// Word-list files: what counts as a word, how the bytes are read, which files are refused,
// and that an exported list reads back as the same words.

#include "files/WordListFile.h"
#include "framework/MacFileInfo.h"
#include "framework/MacRoman.h"
#include "framework/Plugins.h"
#include "puzzle/SortedList.h"
#include "puzzle/WordRules.h"
#include "support/FifoUnblocker.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <stop_token>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using WordListFile::ReadProblem;

namespace WordListFile {
// Gives gtest a way to print a ReadProblem in a failed expectation as its numeric value. It sits
// in the enum's own namespace so that argument-dependent lookup finds it.
inline void PrintTo(ReadProblem p, std::ostream* os) {
    *os << "ReadProblem " << static_cast<int>(p);
}
} // namespace WordListFile

namespace {

// Two Russian words, each on its line.
const QString kCyrillic = QStringLiteral("\u0441\u043b\u043e\u0432\u043e\n\u043a\u043e\u0442\n");

// Encodes text as UTF-16 little-endian with no byte-order mark, since the encoder is given no
// flags. Cases use it bare for unmarked input, or put FF FE in front for marked input.
QByteArray utf16le(const QString& text) {
    QStringEncoder encode(QStringConverter::Utf16LE);
    return encode(text);
}

// The usual letter set: digits and both cases of ASCII letters. Cases append characters to it to
// widen the set, for example é or a hyphen.
const QString kDefaultLetters =
    QStringLiteral("1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

// Each test binds the plugins and gets its own temporary directory, which QTemporaryDir removes
// when the fixture is destroyed. An ASSERT that fails in SetUp stops the test before its body
// runs.
class WordListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Splitting depends on this binding. WithoutTheTokenizerNothingIsSplit shows that a failed
        // bind makes splitWords report NoTokenizer. Binding again in every SetUp keeps that test's
        // failed bind from reaching later tests.
        ASSERT_TRUE(framework::bindPlugins(std::filesystem::path(BRINDLET_FILE)));
        ASSERT_TRUE(dir_.isValid());
    }

    // Joins name under the temporary directory; the file need not exist, so missing-file cases use
    // it too.
    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // Writes bytes to a file in the temporary directory and returns its full path. Opening
    // WriteOnly truncates, so a name used again gets the new contents. EXPECT is used here because
    // ASSERT cannot return from a non-void function.
    QString writeFile(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    QTemporaryDir dir_;
};

} // namespace

// A word is a maximal run of letter-set characters, and any character outside the set separates.
// Set characters are taken literally, never as pattern syntax. For example, "abc a-c" with the set
// "a-c": b is outside, so "abc" gives "a" and "c", while "a-c" is all inside and stays one word.
TEST_F(WordListFileTest, AWordIsAMaximalRunOfLetterSetCharacters) {
    // Each of these is one character stored as a surrogate pair. The cases check that such a pair
    // counts as one character, both in the text and in the set.
    const QString astralA = QString::fromUtf8("\xF0\x9D\x94\xB8"); // U+1D538
    const QString astralB = QString::fromUtf8("\xF0\x9D\x94\xB9"); // U+1D539
    struct Case {
        const char* what;
        QString text;
        QString letters;
        QStringList words;
    };
    // More traces: "a]^b [c]" with the set "ab]^" gives "a]^b", then "[" and "c" separate, leaving
    // "]". With "ab\r\n" in the set, CR and LF still split "ab\rba\nab" into three words. With a
    // space in the set, " a b " is kept whole.
    const Case cases[] = {
        {"commas and spaces", "cat, dog,,bird  ", kDefaultLetters, {"cat", "dog", "bird"}},
        {"every line end and blank lines",
         "a1\rb2\nc3\r\n\r\n\n\rd4",
         kDefaultLetters,
         {"a1", "b2", "c3", "d4"}},
        {"separators at both ends", "\r\n  --cat--  \r\n", kDefaultLetters, {"cat"}},
        {"apostrophe outside the set", "don't", kDefaultLetters, {"don", "t"}},
        {"apostrophe in the set", "don't 'x", kDefaultLetters + "'", {"don't", "'x"}},
        {"hyphen outside the set", "bird-song", kDefaultLetters, {"bird", "song"}},
        {"hyphen in the set is itself, not a range", "abc a-c", "a-c", {"a", "c", "a-c"}},
        {"caret and bracket in the set", "a]^b [c]", "ab]^", {"a]^b", "]"}},
        {"backslash in the set escapes nothing", "a\\b d5 \\d", "ab\\d", {"a\\b", "d", "\\d"}},
        {"dollar and dot in the set", "a$.b ab", "ab$", {"a$", "b", "ab"}},
        {"letters outside ASCII",
         QString::fromUtf8("M\u00e4dchen \u00d6l stra\u00dfe"),
         kDefaultLetters + QString::fromUtf8("\u00e4\u00df"),
         {QString::fromUtf8("M\u00e4dchen"), "l", QString::fromUtf8("stra\u00dfe")}},
        {"letters beyond the first plane",
         "a" + astralA + astralB + " " + astralB,
         "a" + astralA + astralB,
         {"a" + astralA + astralB, astralB}},
        {"a letter beyond the first plane outside the set separates",
         "a" + astralA + "b",
         "ab",
         {"a", "b"}},
        {"a line end in the set never joins a word", "ab\rba\nab", "ab\r\n", {"ab", "ba", "ab"}},
        {"case, repeats and order kept",
         "Cat cat CAT cat",
         kDefaultLetters,
         {"Cat", "cat", "CAT", "cat"}},
        {"no trimming of set characters", " a b ", "ab ", {" a b "}},
        {"an empty text", "", kDefaultLetters, {}},
        {"no word characters", "!!! ,,, \r\n ---", kDefaultLetters, {}},
    };
    // Each failure carries the case label. The words are joined with '|' so that their boundaries
    // show in the message.
    for (const Case& c : cases) {
        const WordListFile::ReadResult r = WordListFile::splitWords(c.text, c.letters);
        EXPECT_EQ(r.problem, ReadProblem::None) << c.what;
        EXPECT_EQ(r.words, c.words) << c.what << ": " << r.words.join('|').toStdString();
    }
}

// An empty letter set is reported as the NoLetterSet problem, not as a successful read that found
// no words.
TEST_F(WordListFileTest, AnEmptyLetterSetFindsNoWordAndFails) {
    const WordListFile::ReadResult r = WordListFile::splitWords(QStringLiteral("cat dog"), {});
    EXPECT_EQ(r.problem, ReadProblem::NoLetterSet);
    EXPECT_TRUE(r.words.isEmpty());
    // The same problem comes from read, even though the file itself holds a valid word.
    EXPECT_EQ(WordListFile::read(writeFile("w.txt", "cat"), {}).problem, ReadProblem::NoLetterSet);
}

// Every third word is followed by " ,\r\n" and every other one by "-". The hyphen is not in
// kDefaultLetters, so it separates too. The words must come back complete and in the order they
// were generated.
TEST_F(WordListFileTest, WordsFarApartInALongTextAllArrive) {
    // Long enough to be handed to the tokenizer in several pieces.
    QString text;
    QStringList expected;
    // 40000 words of two to six characters, plus separators, make a text of roughly 300,000
    // characters.
    for (int i = 0; i < 40000; ++i) {
        const QString word = QStringLiteral("w%1").arg(i);
        text += word + (i % 3 == 0 ? QStringLiteral(" ,\r\n") : QStringLiteral("-"));
        expected << word;
    }
    const WordListFile::ReadResult r = WordListFile::splitWords(text, kDefaultLetters);
    EXPECT_EQ(r.problem, ReadProblem::None);
    EXPECT_EQ(r.words, expected);
}

// Binding from a path that does not exist fails and leaves no tokenizer bound. NoTokenizer comes
// back even for empty text, so the check comes before any tokenizing.
TEST_F(WordListFileTest, WithoutTheTokenizerNothingIsSplit) {
    ASSERT_FALSE(framework::bindPlugins(std::filesystem::path("/nonexistent/Brindlet.so")));
    for (const char* text : {"cat dog", ""}) {
        const WordListFile::ReadResult r = WordListFile::splitWords(text, kDefaultLetters);
        EXPECT_EQ(r.problem, ReadProblem::NoTokenizer) << text;
        EXPECT_TRUE(r.words.isEmpty());
    }
}

// The fourth argument is the word limit, and the third is a default stop token. The text holds six
// words: a limit of 0 or 5 refuses them all with no partial result, and a limit of 6 accepts all
// six. So refusal happens only when the count goes past the limit.
TEST_F(WordListFileTest, TooManyWordsAreRefused) {
    const QString text = QStringLiteral("a b c d e f");
    for (const qsizetype limit : {qsizetype{0}, qsizetype{5}}) {
        const WordListFile::ReadResult r = WordListFile::splitWords(text, "abcdef", {}, limit);
        EXPECT_EQ(r.problem, ReadProblem::TooManyWords) << limit;
        EXPECT_TRUE(r.words.isEmpty());
    }
    EXPECT_EQ(WordListFile::splitWords(text, "abcdef", {}, 6).words.size(), 6);
    // Told as a document over its limit is.
    EXPECT_EQ(WordListFile::problemText(ReadProblem::TooManyWords, 0),
              QStringLiteral("It is too large: it holds more than 1000000 words."));
}

// decodeText takes a byte-order mark first. Without a mark, UTF-16 is recognised from zero bytes
// on one side of each pair. Otherwise the text is UTF-8 if it is valid, and Mac Roman if it is
// not. Lengths are given explicitly wherever the bytes contain zeros.
TEST_F(WordListFileTest, BytesAreReadAsUtf8Utf16OrMacRoman) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    // Worked cases: the Cyrillic text in UTF-16LE has no zero byte in its letters, only in the 0A
    // 00 of each line end, and it is still found. "a\0\0b" has a zero in the second byte of one
    // pair and the first of the next, so it stays UTF-8 with its NULs kept.
    const Case cases[] = {
        {"UTF-8", "caf\xC3\xA9 \xF0\x9D\x94\xB8", QString::fromUtf8("caf\u00e9 \U0001D538")},
        {"UTF-8 with its byte-order mark",
         "\xEF\xBB\xBF"
         "cat",
         "cat"},
        {"UTF-16 little-endian",
         QByteArray("\xFF\xFE"
                    "c\0a\0t\0\xE9\0",
                    10),
         QString::fromUtf8("cat\u00e9")},
        {"UTF-16 big-endian", QByteArray("\xFE\xFF\0c\0a\0t\0\xE9", 10),
         QString::fromUtf8("cat\u00e9")},
        // Without a mark, told by the zero bytes on one side of each pair.
        {"UTF-16 little-endian without a mark", QByteArray("c\0a\0t\0\n\0\xE9\0", 10),
         QString::fromUtf8("cat\n\u00e9")},
        {"UTF-16 big-endian without a mark", QByteArray("\0c\0a\0t\0\n\0\xE9", 10),
         QString::fromUtf8("cat\n\u00e9")},
        {"UTF-16 without a mark, zero bytes only in its line ends", utf16le(kCyrillic), kCyrillic},
        {"zero bytes on both sides: no UTF-16", QByteArray("a\0\0b", 4),
         QString::fromUtf8(QByteArray("a\0\0b", 4))},
        {"not UTF-8: Mac Roman", "caf\x8E \xA5 \xD5 \xDB",
         QString::fromUtf8("caf\u00e9 \u2022 \u2019 \u20ac")},
        {"a lone UTF-8 lead byte: Mac Roman",
         "na\xC3"
         "ve",
         QString::fromUtf8("na\u221ave")},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WordListFile::decodeText(c.bytes), c.text) << c.what;
    }
}

// Bytes below 0x80 must map to themselves. Each upper byte must map to a character at or above
// U+00A0, and the set of those characters must have 128 entries, so no two upper bytes share one.
// Ten fixed pairs are then spot-checked.
TEST_F(WordListFileTest, MacRomanGivesEveryUpperByteItsOwnCharacter) {
    QSet<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
        const char16_t c = framework::macRomanChar(static_cast<unsigned char>(b));
        if (b < 0x80) {
            // Compares a char16_t with an int, which works because both are promoted to int.
            EXPECT_EQ(c, b);
        } else {
            EXPECT_GE(c, 0xA0) << std::hex << b;
            seen.insert(c);
        }
    }
    EXPECT_EQ(seen.size(), 128);
    const struct {
        unsigned char byte;
        char16_t ch;
    } known[] = {{0x80, 0x00C4}, {0x8E, 0x00E9}, {0xA7, 0x00DF}, {0xCA, 0x00A0}, {0xD0, 0x2013},
                 {0xDB, 0x20AC}, {0xDE, 0xFB01}, {0xF0, 0xF8FF}, {0xF5, 0x0131}, {0xFF, 0x02C7}};
    for (const auto& k : known) {
        EXPECT_EQ(framework::macRomanChar(k.byte), k.ch) << std::hex << int{k.byte};
    }
}

// These bytes are not valid UTF-8, so read decodes them as Mac Roman and splits on the CR line
// ends. Adding é and î to the set keeps the accented words whole. The third line's first byte
// decodes outside the set and only separates.
TEST_F(WordListFileTest, AnOldMacFileReadsItsAccentedWords) {
    const QString file = writeFile("old.txt", "Caf\x8E\rna\x94ve\r\xA5 item\r");
    const WordListFile::ReadResult r =
        WordListFile::read(file, kDefaultLetters + QString::fromUtf8("\u00e9\u00ee"));
    EXPECT_EQ(r.problem, ReadProblem::None);
    EXPECT_EQ(r.words, (QStringList{QString::fromUtf8("Caf\u00e9"), QString::fromUtf8("na\u00eeve"),
                                    "item"}));
}

// No puzzle holds a word longer than the largest grid's side: such a run refuses the import,
// told as soon as the run passes the limit.
TEST_F(WordListFileTest, AWordLongerThanAnyGridRefusesTheImport) {
    // longest is exactly at the limit. astral holds the same number of characters but twice as
    // many UTF-16 units. It passes, so the limit counts characters.
    const QString longest(kMaxWordLength, QLatin1Char('a'));
    const QString astral = QString::fromUcs4(std::u32string(kMaxWordLength, U'\U0001D538').c_str());
    struct Case {
        const char* what;
        QString text;
        ReadProblem problem;
        qsizetype words;
    };
    // A word over the limit anywhere, first or last, refuses the whole text with no words at all;
    // it is not simply dropped. The last case adds one more astral character, which puts it one
    // over.
    const Case cases[] = {
        {"at the limit", "ox " + longest + "\nbee", ReadProblem::None, 3},
        {"one over, last", "ox bee " + longest + "a", ReadProblem::WordTooLong, 0},
        {"one over, first", "a" + longest + " ox", ReadProblem::WordTooLong, 0},
        {"characters, not UTF-16 units", astral + " ox", ReadProblem::None, 2},
        {"characters beyond the limit", astral + "\U0001D538", ReadProblem::WordTooLong, 0},
    };
    for (const Case& c : cases) {
        const WordListFile::ReadResult r =
            WordListFile::splitWords(c.text, kDefaultLetters + "\U0001D538");
        EXPECT_EQ(r.problem, c.problem) << c.what;
        EXPECT_EQ(r.words.size(), c.words) << c.what;
    }

    // 40 MiB of one byte that is no UTF-8 but a letter in Mac Roman ("ä"): one word of
    // 41,943,040 characters, which no document could hold.
    const QString file = writeFile("one-word.txt", QByteArray(40 << 20, '\x8A'));
    // Adding ä to the set makes every byte of the file a letter. The whole file is therefore one
    // run, reported as WordTooLong with no words. problemText is called here without an error
    // code.
    const WordListFile::ReadResult r = WordListFile::read(file, kDefaultLetters + "\u00E4");
    EXPECT_EQ(r.problem, ReadProblem::WordTooLong);
    EXPECT_TRUE(r.words.isEmpty());
    EXPECT_EQ(WordListFile::problemText(r.problem),
              QStringLiteral("It holds a word longer than 999 characters."));
}

// read accepts only regular files of at most kMaxFileSize bytes. Each refusal has its own problem
// and its own user-facing text. Opening a FIFO that has no writer blocks under POSIX, so the FIFO
// case checks that read rejects it without waiting on it.
TEST_F(WordListFileTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    const QString fifo = path("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = path("big.txt");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Resizing makes a sparse file one byte over the limit without writing its contents.
        ASSERT_TRUE(f.resize(WordListFile::kMaxFileSize + 1)); // sparse
    }
    // Each with the reason the user is given.
    struct Case {
        const char* what;
        QString path;
        ReadProblem problem;
        QString reason;
    };
    // An empty path reads as a missing file. An empty regular file is no problem: it is None with
    // no words.
    const Case cases[] = {
        {"missing", path("none.txt"), ReadProblem::Unreadable,
         QStringLiteral("No such file or directory.")},
        {"empty path", QString(), ReadProblem::Unreadable,
         QStringLiteral("No such file or directory.")},
        {"a folder", dir_.path(), ReadProblem::Folder, QStringLiteral("It is a folder.")},
        {"a FIFO with no writer (must not block)", fifo, ReadProblem::NotAFile,
         QStringLiteral("It is not a regular file.")},
        {"a device", QStringLiteral("/dev/zero"), ReadProblem::NotAFile,
         QStringLiteral("It is not a regular file.")},
        {"one byte over the limit", big, ReadProblem::TooLarge,
         QStringLiteral("It is too large: it is larger than 64 MB.")},
        {"an empty file", writeFile("empty.txt", ""), ReadProblem::None, QString()},
    };
    for (const Case& c : cases) {
        const FifoUnblocker watchdog(fifo);
        const WordListFile::ReadResult r = WordListFile::read(c.path, kDefaultLetters);
        EXPECT_EQ(r.problem, c.problem) << c.what;
        // For Unreadable, the text follows the errno kept in r.error, as the ENOENT and permission
        // cases show.
        EXPECT_EQ(WordListFile::problemText(r.problem, r.error), c.reason) << c.what;
        EXPECT_TRUE(r.words.isEmpty()) << c.what;
        EXPECT_FALSE(watchdog.unblocked()) << c.what << ": the read waited on the FIFO";
    }
    // The effective user id 0 passes permission checks, so the unreadable-file case runs only for
    // other users.
    if (::geteuid() != 0) {
        const QString locked = writeFile("locked.txt", "cat");
        // Mode 0 takes away every permission, so opening the file for reading fails.
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
        const WordListFile::ReadResult r = WordListFile::read(locked, kDefaultLetters);
        EXPECT_EQ(r.problem, ReadProblem::Unreadable);
        EXPECT_EQ(WordListFile::problemText(r.problem, r.error),
                  QStringLiteral("Permission denied."));
    }
}

// The stop is requested before any call. read and splitWords both return Cancelled with no words,
// and decodeText returns empty text, even on an input this small.
TEST_F(WordListFileTest, AStoppedReadEndsWithoutWords) {
    const QString file = writeFile("w.txt", "cat dog bird");
    std::stop_source stop;
    stop.request_stop();
    const WordListFile::ReadResult r = WordListFile::read(file, kDefaultLetters, stop.get_token());
    EXPECT_EQ(r.problem, ReadProblem::Cancelled);
    EXPECT_TRUE(r.words.isEmpty());
    EXPECT_EQ(WordListFile::splitWords("cat dog", kDefaultLetters, stop.get_token()).problem,
              ReadProblem::Cancelled);
    EXPECT_TRUE(WordListFile::decodeText("cat dog", stop.get_token()).isEmpty());
}

// The cases put a boundary at 1 MiB. In the first, start is 2^20−1 bytes long, so é's lead byte C3
// is the last byte of the first slice and A9 the first byte of the next. In the last, the byte
// that is not UTF-8 comes at offset 2^20, yet the whole text must come back as Mac Roman.
TEST_F(WordListFileTest, LargeTextDecodesAcrossItsSlices) {
    // The text is decoded a mebibyte at a time: a character cut by a slice's end, and a byte
    // that is not UTF-8 only after the first slice.
    const QByteArray start((1 << 20) - 1, 'a');
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    // The marked UTF-8 case has 3 mark bytes plus 2^20−4 'a's, so the three bytes of the euro sign
    // start at offset 2^20−1 and cross the boundary.
    const Case cases[] = {
        {"UTF-8 across the cut", start + "\xC3\xA9z",
         QString::fromLatin1(start) + QStringLiteral("\u00e9z")},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + QByteArray((1 << 20) - 4, 'a') + "\xE2\x82\xAC",
         QString((1 << 20) - 4, QLatin1Char('a')) + QStringLiteral("\u20ac")},
        {"UTF-16 with a pair across the cut",
         "\xFF\xFE" + QByteArray("a\0", 2).repeated((1 << 19) - 1) +
             QByteArray("\x3D\xD8\x00\xDE"
                        "z\0",
                        6),
         QString((1 << 19) - 1, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600z")},
        {"Mac Roman from a late byte", start + "a\x8E",
         QString::fromLatin1(start) + QStringLiteral("a\u00e9")},
    };
    for (const Case& c : cases) {
        // Not EXPECT_EQ: a failure would print a mebibyte of text.
        EXPECT_TRUE(WordListFile::decodeText(c.bytes) == c.text) << c.what;
    }
}

// The export holds only the words, not the clues. They are written in the list's order, one per
// line, each ending in LF, in UTF-8 with no mark. Adding é and '-' to the set lets "café" and
// "x-ray" read back whole. The path has spaces and no extension.
TEST_F(WordListFileTest, AnExportedListReadsBackAsTheSameWords) {
    SortedList list;
    for (const char* w : {"zebra", "Apple", "caf\xC3\xA9", "apple", "x-ray"}) {
        list.Add(QString::fromUtf8(w), QStringLiteral("a clue that is never written"));
    }
    list.CleanAlpha();
    const QString letters = kDefaultLetters + QString::fromUtf8("\u00e9-");
    const QString file = path("Untitled 1 List");
    ASSERT_EQ(WordListFile::write(file, list), QString());

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Apple\napple\ncaf\xC3\xA9\nx-ray\nzebra\n"));
    const WordListFile::ReadResult back = WordListFile::read(file, letters);
    EXPECT_EQ(back.problem, ReadProblem::None);
    QStringList written;
    for (int i = 0; i < list.GetNumber(); ++i) {
        written << list.GetWord(i);
    }
    EXPECT_EQ(back.words, written);

    // Stamped as plain text, where the file system keeps the codes.
    const framework::MacFileCodes text{QStringLiteral("TEXT"), QStringLiteral("ttxt")};
    // The probe file shows whether the file system can store these codes at all. Where it cannot,
    // the check is skipped rather than failed.
    if (framework::writeMacFileCodes(writeFile("probe", "x"), text)) {
        EXPECT_EQ(framework::readMacFileCodes(file), text);
    }
    // An empty list exports zero bytes, not even a line end.
    EXPECT_EQ(WordListFile::exportText(SortedList()), QByteArray());
}

// write returns an empty string on success and a message on failure. Either failure must leave
// what was already at the path as it was.
TEST_F(WordListFileTest, AFailedExportSaysSoAndKeepsTheOldFile) {
    SortedList list;
    list.Add(QStringLiteral("cat"), {});
    // A folder cannot be replaced by a file; nothing is written beside it either.
    const QString folder = path("Words List");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString message = WordListFile::write(folder, list);
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("The word list could not be exported to \"Words List\"")))
        << message.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // QDir::Files lists only files, so an empty result means no temporary or partial file was left
    // next to the folder.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList());
    // A file under a path that is not a folder.
    const QString file = writeFile("plain", "old");
    // The parent of the target is a regular file, so no file can be made there.
    EXPECT_FALSE(WordListFile::write(file + "/x", list).isEmpty());
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

// The import reads into a list without making a string of each word: the same words, in file
// order with empty clues, and the same failures, as the read into strings.
TEST_F(WordListFileTest, ReadingIntoAListFindsWhatReadingIntoStringsFinds) {
    // The big-endian counterpart of utf16le, also without a mark.
    const auto utf16be = [](const QString& text) {
        QStringEncoder encode(QStringConverter::Utf16BE);
        return QByteArray(encode(text));
    };
    const QString astral = QString::fromUcs4(U"\U0001D538");
    // U+2028 is in this set, yet the second case expects it to separate. The expected words always
    // come from read, so each case checks that readList agrees with read, not a fixed answer.
    const QString letters = kDefaultLetters + astral + QStringLiteral("\u00e9\u00ee\u2028");
    QByteArray manyPieces; // words across many of the tokenizer's pieces
    for (int i = 0; i < 30000; ++i) {
        manyPieces += "w" + QByteArray::number(i) + (i % 3 == 0 ? "\r\n" : " ");
    }
    struct Case {
        const char* what;
        QByteArray bytes;
        QString letters;
    };
    // The failure cases, the over-long word and the missing letter set, check that both paths
    // report the same problem. In the lone-surrogate case, D83D is followed by 'b' and not by a
    // low surrogate.
    const Case cases[] = {
        {"line ends of every kind", "cat\r\ndog\rowl\nbee\r\n\r\nemu", letters},
        {"a line end in the letter set still separates", "cat\u2028dog\u2029owl", letters},
        {"clue separators", "cat\tfeline pet\ndog=barks;owl,hoots: bee", letters},
        {"pairs in the set", ("ox" + astral + astral + " " + astral).toUtf8(), letters},
        {"pairs outside the set", ("ox" + astral + "yak").toUtf8(), kDefaultLetters},
        {"combining marks outside the set", "cafe\xCC\x81 nai\xCC\x88ve", letters},
        {"combining marks in the set", "cafe\xCC\x81 nai\xCC\x88ve",
         kDefaultLetters + QStringLiteral("\u0301\u0308")},
        {"precomposed", "caf\xC3\xA9 na\xC3\xAEve", letters},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "cat dog",
         letters},
        {"UTF-16 LE with its mark", "\xFF\xFE" + utf16le("cat \U0001D538x\r\ndog"), letters},
        {"UTF-16 BE with its mark", "\xFE\xFF" + utf16be("cat \U0001D538x\r\ndog"), letters},
        {"UTF-16 LE without a mark", utf16le("cat dog\nowl emu bee\n"), letters},
        {"UTF-16 with a lone surrogate",
         "\xFF\xFE" + QByteArray("a\0\x3D\xD8"
                                 "b\0",
                                 6),
         letters},
        {"Mac Roman", "Caf\x8E\rna\x94ve\r\xA5 item\r", letters},
        {"Cyrillic outside the set", kCyrillic.toUtf8(), letters},
        {"nothing but separators", " ,;\r\n\t", letters},
        {"empty", "", letters},
        {"words over many pieces", manyPieces, letters},
        {"a word one over the limit", "ox " + QByteArray(kMaxWordLength + 1, 'a'), letters},
        {"a word at the limit", QByteArray(kMaxWordLength, 'a') + " ox", letters},
        {"no letter set", "cat dog", QString()},
    };
    // Every case writes over list.txt; the WriteOnly open truncates what the previous case left.
    for (const Case& c : cases) {
        const QString file = writeFile("list.txt", c.bytes);
        const WordListFile::ReadResult strings = WordListFile::read(file, c.letters);
        const WordListFile::ReadResult list = WordListFile::readList(file, c.letters);
        EXPECT_EQ(list.problem, strings.problem) << c.what;
        // readList puts its result in list, never in words, and every clue must be empty.
        EXPECT_TRUE(list.words.isEmpty()) << c.what;
        QStringList words;
        for (int i = 0; i < list.list.GetNumber(); ++i) {
            words << list.list.GetWord(i);
            EXPECT_TRUE(list.list.GetClue(i).isEmpty()) << c.what;
        }
        EXPECT_EQ(words, strings.words) << c.what;
    }

    // Failures leave the list empty.
    const QString file = writeFile("stopped.txt", "cat dog");
    std::stop_source stop;
    stop.request_stop();
    const WordListFile::ReadResult stopped =
        WordListFile::readList(file, kDefaultLetters, stop.get_token());
    EXPECT_EQ(stopped.problem, ReadProblem::Cancelled);
    EXPECT_EQ(stopped.list.GetNumber(), 0);
    const WordListFile::ReadResult missing = WordListFile::readList(path("none.txt"), "abc");
    EXPECT_EQ(missing.problem, ReadProblem::Unreadable);
    EXPECT_EQ(missing.error, ENOENT);
    const WordListFile::ReadResult tooLong =
        WordListFile::readList(writeFile("long.txt", "ox " + QByteArray(1000, 'a')), "aox");
    EXPECT_EQ(tooLong.problem, ReadProblem::WordTooLong);
    EXPECT_EQ(tooLong.list.GetNumber(), 0);
}
