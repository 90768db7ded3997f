#pragma once

#include "puzzle/SortedList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <stop_token>

// Word-list text files. Any text is a word list: a word is a maximal run of characters of
// the document's letter set, and everything else separates words. The export writes one
// word per line, which the import reads back.
namespace WordListFile {

// Larger files are refused: the whole text is held in memory several times over.
inline constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
// More words than any puzzle can use; a file holding more is refused rather than filling
// the window's lists with millions of entries.
inline constexpr qsizetype kMaxWords = 1'000'000;

enum class ReadProblem {
    None,
    Unreadable,   // missing, no permission, an error while reading: error holds the errno value
    Folder,       // not opened for reading
    NotAFile,     // a FIFO, a device, a socket
    TooLarge,     // over kMaxFileSize
    NoLetterSet,  // the letter set is empty: nothing could ever be a word
    NoTokenizer,  // the tokenizer plug-in is missing or incomplete
    TooManyWords, // over kMaxWords
    WordTooLong,  // a word longer than any puzzle can hold (kMaxWordLength)
    Cancelled,    // stopped by the caller
    NoMemory,     // more than this machine could hold
};

struct ReadResult {
    ReadProblem problem = ReadProblem::None;
    QStringList words; // in file order, as found: no trimming, case change or de-duplication
    int error = 0;     // the errno value of Unreadable
    // What readList gives in place of words: the same words as entries with empty clues, in
    // file order, not yet sorted.
    SortedList list{};

    bool ok() const { return problem == ReadProblem::None; }
};

// Why an import read nothing, as one sentence (error: the errno value of Unreadable).
QString problemText(ReadProblem problem, int error = 0);

// The text of a file's bytes: UTF-8 (a byte-order mark dropped), UTF-16 when it begins with a
// byte-order mark or, without one, when its zero bytes fall on one side of each byte pair (the
// high byte of the Latin letters, spaces and line ends), and Mac Roman when the bytes are not
// valid UTF-8. Decoded a slice at a time; empty once stop is requested.
QString decodeText(QByteArrayView bytes, std::stop_token stop = {});

// The words of text: every maximal run of characters (code points) of letters. A line end
// (CR, LF, U+0085, U+2028, U+2029) never belongs to a word, whatever the set holds. The
// runs are handed to the tokenizer plug-in joined by carriage returns and taken back from it.
// An empty letter set, more than maxWords words and a word longer than kMaxWordLength
// characters are failures.
ReadResult splitWords(const QString& text, const QString& letters, std::stop_token stop = {},
                      qsizetype maxWords = kMaxWords);

// The file's text (a regular file of at most kMaxFileSize bytes, read as
// framework::readRegularFile reads it), decoded and split: the whole import short of the window.
ReadResult read(const QString& path, const QString& letters, std::stop_token stop = {});
// read, with the words in list rather than words: no string is made for each word, and the
// list's room is taken once.
ReadResult readList(const QString& path, const QString& letters, std::stop_token stop = {});

// The export's text: the list's words in its order, each followed by "\n", in UTF-8.
QByteArray exportText(const SortedList& list);

// Writes the export to path and stamps the file type "TEXT" and creator "ttxt". An existing
// file is replaced only once the new one is written whole. Answers the message telling the
// user why nothing was written; empty when written.
QString write(const QString& path, const SortedList& list);

} // namespace WordListFile
