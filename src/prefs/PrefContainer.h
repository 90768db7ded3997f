#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// The preferences store: an ordered list of named text values with typed accessors,
// kept between runs in one text file of "name = value" lines in the Preferences folder.
// Names match without regard to letter case; the first-stored spelling is kept.
// Main thread only.
class PrefContainer {
public:
    // Defaults of the value scrambler. Scrambling only keeps hand-entered values from being
    // read at a glance; it is obfuscation, not secrecy.
    static const QString kDefaultScramblePrefix;
    static const QString kDefaultScrambleKey;
    // What the user is told when the file could not be written.
    static const QString kNotSaved;

    void Init(const QString& fileName);
    void SetPrefFileName(const QString& fileName) { mFileName = fileName; }
    QString GetPrefFileName() const { return mFileName; }

    // A file larger than this is not read.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    enum class ReadOutcome {
        Read,        // the file's entries are in the store
        NoFile,      // no file (or no file name, or no folder): the store is as it was
        Unreadable,  // not a regular file, or it could not be opened or read
        TooLarge,    // larger than kMaxFileSize
        Interrupted, // stopRequested answered true; part of the file may be in the store
    };

    // Loads the file into the store. A file that is there but was not read in full
    // (Unreadable, TooLarge, Interrupted) is kept: Write leaves it alone. stopRequested, when
    // given, is asked every few hundred lines whether to give up. What the store then holds
    // is what Write counts changes from.
    ReadOutcome Read(const std::function<bool()>& stopRequested = {});
    // Loads the lines of a preferences file's contents (UTF-8); Read or Interrupted.
    ReadOutcome ReadFrom(const QByteArray& contents,
                         const std::function<bool()>& stopRequested = {});
    // Rewrites the file whole and atomically. After a Read, it carries only what changed in
    // the store since (or since the last Write) over what the file holds now, which another
    // program may have written meanwhile; without a Read, the store as it is. False when it
    // could not be written, or when it is a file Read kept or one that cannot be read now;
    // the previous file then stays byte for byte as it was. An empty file name writes nothing
    // and answers true.
    bool Write();
    enum class WriteOutcome {
        Written, // or nothing to write: no file name
        Kept,    // a file Read kept on purpose: not written
        Failed,  // the file could not be written
    };
    struct WriteResult {
        WriteOutcome outcome = WriteOutcome::Written;
        QString why; // for the user, when not written: the file, and why
    };
    // Write, saying how it went.
    WriteResult WriteFile();
    // The file's contents as Write writes them: one line per entry, in store order.
    QByteArray FileText() const;
    // The path Read and Write use; empty without a file name or folder.
    QString filePath() const;

    QString Get(const QString& name) const;
    void Put(const QString& name, const QString& value);
    void Clear();

    void PutBoolean(const QString& name, bool value);
    void PutInteger(const QString& name, std::int32_t value);
    void PutString(const QString& name, const QString& value);

    bool GetBoolean(const QString& name) const;
    std::int32_t GetInteger(const QString& name) const;
    QString GetString(const QString& name) const;

    // Entry access in store order.
    int NumPrefs() const { return mNumPrefs; }
    QString GetNthName(int index) const;
    QString GetNthValue(int index) const;

    // The file's folder; tests point it elsewhere through the environment.
    static QString PrefLocation();

    // File-format helpers, exposed for testing.
    static QString EncodeString(const QString& text);
    static QString DecodeString(const QString& text);
    static QString EncodedChar(QChar c);
    static QString ScrambleString(const QString& value, const QString& key);
    static QString UnscrambleString(const QString& text, const QString& key);
    QString EncodePreference(int index) const;
    void DecodePreference(const QString& line);

protected:
    int FindPrefIndex(const QString& name) const;
    void SetNthValue(int index, const QString& value);

private:
    static QString indexKey(const QString& name);
    ReadOutcome readFile(const std::function<bool()>& stopRequested);
    void appendEntry(const QString& key, const QString& name, const QString& value);
    // The file's text with this store's changes over what the file at path holds now; none
    // when that file cannot be read.
    std::optional<QByteArray> mergedFileText(const QString& path) const;

    QString mFileName;
    QStringList mPrefNames;
    QStringList mPrefValues;
    std::int32_t mNumPrefs = 0;
    QString mScramblePrefix;
    QString mScrambleKey;
    // Entry index by upper-cased name, so that a lookup costs one hash, not a pass over
    // every name.
    QHash<QString, int> mIndex;
    bool mKeepFile = false;
    // The values as read (or last written), by entry index; entries added since have none.
    // None at all before a Read: every entry is then this store's own.
    std::optional<QStringList> mAsRead;
};
