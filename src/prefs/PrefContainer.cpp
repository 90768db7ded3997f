/*
 * Keeps preferences as parallel name and value lists with a hash from upper-cased name to list
 * index, so Put either updates an entry in place or appends one, and entries keep insertion order.
 * The typed getters and setters all go through the string value: booleans as 1 or 0, integers as
 * decimal text read back by ValInt. Read loads the file line by line through DecodePreference,
 * then snapshots the values in mAsRead. Write rebuilds the text with EncodePreference and, after a
 * Read, merges it over the file's current contents using that snapshot. mKeepFile, set by a
 * partial read, blocks writing until the next Read or Init.
 */
#include "PrefContainer.h"

#include "framework/FileIO.h"
#include "framework/StandardFolders.h"
#include "framework/Text.h"

#include <QDir>

#include <cerrno>

// Names starting with the prefix have their values scrambled with the key; an empty prefix or an
// empty key turns scrambling off.
const QString PrefContainer::kDefaultScramblePrefix = QStringLiteral("*");
const QString PrefContainer::kDefaultScrambleKey = QStringLiteral("kestrels");
const QString PrefContainer::kNotSaved = QStringLiteral("The preferences could not be saved.");

// Also resets the scrambler settings and empties the store, so a reused container keeps nothing
// from before, including the read snapshot and the keep flag.
void PrefContainer::Init(const QString& fileName) {
    mFileName = fileName;
    mKeepFile = false;
    mScramblePrefix = kDefaultScramblePrefix;
    mScrambleKey = kDefaultScrambleKey;
    Clear();
}

QString PrefContainer::PrefLocation() {
    return framework::preferencesFolder();
}

// Uses Text.h's one-to-one case mapping, so "width" and "WIDTH" share one index entry, and the
// stored spelling stays the one first given to Put.
QString PrefContainer::indexKey(const QString& name) {
    return framework::Uppercase(name);
}

// Gives -1 for an unknown name, which the Nth accessors treat as out of range: Get then answers an
// empty string and GetInteger answers 0.
int PrefContainer::FindPrefIndex(const QString& name) const {
    return mIndex.value(indexKey(name), -1);
}

QString PrefContainer::Get(const QString& name) const {
    return GetNthValue(FindPrefIndex(name));
}

void PrefContainer::Put(const QString& name, const QString& value) {
    // One upper-casing and one hash per store, also for a new name.
    const QString key = indexKey(name);
    const auto found = mIndex.constFind(key);
    if (found == mIndex.cend()) {
        appendEntry(key, name, value);
    } else {
        SetNthValue(*found, value);
    }
}

// Dropping mAsRead makes a later Write treat every entry as this store's own until the next Read.
void PrefContainer::Clear() {
    mAsRead.reset();
    mPrefNames.clear();
    mPrefValues.clear();
    mIndex.clear();
    mNumPrefs = 0;
}

// Out-of-range indexes, including -1, give an empty string rather than failing.
QString PrefContainer::GetNthName(int index) const {
    return index >= 0 && index < mNumPrefs ? mPrefNames.at(index) : QString();
}

QString PrefContainer::GetNthValue(int index) const {
    return index >= 0 && index < mNumPrefs ? mPrefValues.at(index) : QString();
}

void PrefContainer::SetNthValue(int index, const QString& value) {
    if (index >= 0 && index < mNumPrefs) {
        mPrefValues[index] = value;
    }
}

// The new entry's index is the old count, so mIndex, both lists and mNumPrefs must grow together.
void PrefContainer::appendEntry(const QString& key, const QString& name, const QString& value) {
    mIndex.insert(key, mNumPrefs);
    mPrefNames.append(name);
    mPrefValues.append(value);
    ++mNumPrefs;
}

// Stored as "1" or "0"; GetBoolean reads any nonzero integer text as true.
void PrefContainer::PutBoolean(const QString& name, bool value) {
    PutInteger(name, value ? 1 : 0);
}

void PrefContainer::PutInteger(const QString& name, std::int32_t value) {
    PutString(name, QString::number(value));
}

void PrefContainer::PutString(const QString& name, const QString& value) {
    Put(name, value);
}

bool PrefContainer::GetBoolean(const QString& name) const {
    return GetInteger(name) != 0;
}

// Missing or non-numeric text gives 0; "12abc" gives 12, and values beyond the int range are
// clamped, as ValInt does.
std::int32_t PrefContainer::GetInteger(const QString& name) const {
    return framework::ValInt(GetString(name));
}

QString PrefContainer::GetString(const QString& name) const {
    return Get(name);
}

// ---- file format ----

QString PrefContainer::EncodedChar(QChar c) {
    // A percent sign, then the UTF-16 code in at least two upper-case hex digits: "=" (61) gives
    // "%3D", and a space gives "%20".
    return QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
}

QString PrefContainer::EncodeString(const QString& text) {
    // One pass gives the same result as escaping "%" first, then "=", 127 and 0..32.
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Percent and "=" are escaped so decoding and the name/value split stay unambiguous;
        // control characters, space and DEL are escaped so trimming and line splitting cannot
        // alter the text.
        if (u == u'%' || u == u'=' || u == 127 || u <= 32) {
            out += EncodedChar(c);
        } else {
            out += c;
        }
    }
    return out;
}

namespace {
// Hex digit value in either letter case, -1 for anything else, so DecodeString accepts "%3d" as
// well as "%3D".
int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    return -1;
}
} // namespace

QString PrefContainer::DecodeString(const QString& text) {
    QString out;
    out.reserve(text.size());
    const auto n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Needs two characters after the percent sign; an escape cut short at the end of the text
        // is copied as it stands.
        if (c == u'%' && i + 2 < n) {
            const int hi = hexValue(text.at(i + 1));
            const int lo = hexValue(text.at(i + 2));
            if (hi >= 0 && lo >= 0) {
                // Two hex digits make one UTF-16 unit from 0 to 255, which covers every character
                // EncodeString escapes.
                out += QChar(static_cast<char16_t>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        // A malformed escape stays as it is.
        out += c;
    }
    return out;
}

namespace {
// Only characters whose code fits a byte are mixed, so every value survives the round trip.
constexpr char16_t kScrambleLimit = 256;

struct KeyPick {
    int add;
    int mix;
};

// Derives the two key bytes for position pos from three key characters: the one at pos and two
// more at offsets fixed by the first key character. The key must not be empty, since pos % n needs
// n > 0. Example with key "AB": the offsets are 1 and 4, so at pos 0 add is (65*7+13)%256 = 212
// and mix is (66*3+65*5+1)%256 = 12.
KeyPick keyPick(const QString& key, qsizetype pos) {
    const qsizetype n = key.size();
    const int k0 = key.at(0).unicode();
    const qsizetype off1 = 1 + k0 % 5;
    const qsizetype off2 = 2 + k0 % 7;
    const int a = key.at(pos % n).unicode() % 256;
    const int b = key.at((pos + off1) % n).unicode() % 256;
    const int c = key.at((pos + off2) % n).unicode() % 256;
    return {(a * 7 + 13) % 256, (b * 3 + c * 5 + 1) % 256};
}
} // namespace

QString PrefContainer::ScrambleString(const QString& value, const QString& key) {
    if (key.isEmpty()) {
        return value;
    }
    QString out = value;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = out.at(i).unicode();
        // Units of 256 and above, surrogate halves included, are left as they are, and mixed units
        // stay below 256, so UnscrambleString sees the same set of positions.
        if (u >= kScrambleLimit) {
            continue;
        }
        const KeyPick k = keyPick(key, i);
        // With key "AB" at position 0, "x" (120) becomes ((120+212)%256)^12 = 76^12 = 64.
        const int mixed = ((u + k.add) % 256) ^ k.mix;
        out[i] = QChar(static_cast<char16_t>(mixed));
    }
    return out;
}

QString PrefContainer::UnscrambleString(const QString& text, const QString& key) {
    if (key.isEmpty()) {
        return text;
    }
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = out.at(i).unicode();
        if (u >= kScrambleLimit) {
            continue;
        }
        const KeyPick k = keyPick(key, i);
        // Undoes the XOR, then the addition; the added 256 keeps the difference non-negative:
        // 64^12 = 76, and (76-212+256)%256 = 120.
        const int plain = ((u ^ k.mix) - k.add + 256) % 256;
        out[i] = QChar(static_cast<char16_t>(plain));
    }
    return out;
}

QString PrefContainer::EncodePreference(int index) const {
    const QString name = GetNthName(index);
    QString value = GetNthValue(index);
    // The value is scrambled before it is escaped, so scrambled units below 33, or equal to "%" or
    // "=", are escaped too; DecodePreference undoes these steps in reverse order.
    if (!mScramblePrefix.isEmpty() && name.startsWith(mScramblePrefix)) {
        value = ScrambleString(value, mScrambleKey);
    }
    QString encodedName = EncodeString(name);
    // A line beginning with ";" or "#" reads as a comment: escape that first character.
    if (encodedName.startsWith(u';') || encodedName.startsWith(u'#')) {
        encodedName.replace(0, 1, EncodedChar(encodedName.at(0)));
    }
    // The spaces around "=" are dropped again by the trim in DecodePreference; spaces inside the
    // name or value were escaped, so they survive.
    return encodedName + QStringLiteral(" = ") + EncodeString(value);
}

void PrefContainer::DecodePreference(const QString& rawLine) {
    const QString line = framework::Trim(rawLine);
    // Blank lines and comment lines are skipped; only the first character after trimming marks a
    // comment.
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) {
        return;
    }
    // The first "=" splits the name from the value, so any later "=" stays in the value. A line
    // without one is ignored.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) {
        return;
    }
    const QString name = DecodeString(framework::Trim(line.left(eq)));
    QString value = DecodeString(framework::Trim(line.mid(eq + 1)));
    // The prefix is checked on the decoded name, just as EncodePreference checks it before
    // encoding.
    if (!mScramblePrefix.isEmpty() && name.startsWith(mScramblePrefix)) {
        value = UnscrambleString(value, mScrambleKey);
    }
    // A name already in the store, such as one of the defaults, takes the file's value in place; a
    // later duplicate line overrides an earlier one.
    Put(name, value);
}

QString PrefContainer::filePath() const {
    if (mFileName.isEmpty()) {
        return {};
    }
    const QString folder = PrefLocation();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(mFileName);
}

// The snapshot is taken whatever the outcome, so values already in the store when no file exists
// count as read, and only later Puts count as changes.
PrefContainer::ReadOutcome PrefContainer::Read(const std::function<bool()>& stopRequested) {
    const ReadOutcome outcome = readFile(stopRequested);
    mAsRead = mPrefValues;
    return outcome;
}

PrefContainer::ReadOutcome PrefContainer::readFile(const std::function<bool()>& stopRequested) {
    // Cleared first, so only this read's outcome decides whether Write may replace the file.
    mKeepFile = false;
    const QString path = filePath();
    if (path.isEmpty()) {
        return ReadOutcome::NoFile;
    }
    const framework::FileContents file = framework::readRegularFile(path, kMaxFileSize);
    switch (file.status) {
    case framework::ReadStatus::Read:
        break;
    case framework::ReadStatus::Missing:
        return ReadOutcome::NoFile;
    // A file that exists but was not read in full is kept, since writing the store over it would
    // lose whatever was not loaded.
    case framework::ReadStatus::TooLarge:
        mKeepFile = true;
        return ReadOutcome::TooLarge;
    case framework::ReadStatus::Folder:
    case framework::ReadStatus::NotRegular:
    case framework::ReadStatus::Stopped:
    case framework::ReadStatus::Failed:
        mKeepFile = true;
        return ReadOutcome::Unreadable;
    }
    const ReadOutcome outcome = ReadFrom(file.data, stopRequested);
    // Only an interrupted parse keeps the file; a completed one may be rewritten.
    mKeepFile = outcome == ReadOutcome::Interrupted;
    return outcome;
}

PrefContainer::ReadOutcome PrefContainer::ReadFrom(const QByteArray& contents,
                                                   const std::function<bool()>& stopRequested) {
    // Lines end at LF, CR LF or CR.
    const QString text = QString::fromUtf8(contents);
    const qsizetype n = text.size();
    const QChar* chars = text.constData();
    qsizetype start = 0;
    int lines = 0;
    // The <= also visits the empty remainder after a final line end, which DecodePreference
    // ignores. Example "a=1\r\nb=2": the CR is found at 3, the LF at 4 is skipped, and the next
    // line starts at 5.
    while (start <= n) {
        qsizetype end = start;
        while (end < n && chars[end] != u'\n' && chars[end] != u'\r') {
            ++end;
        }
        DecodePreference(text.mid(start, end - start));
        if (end + 1 < n && chars[end] == u'\r' && chars[end + 1] == u'\n') {
            ++end;
        }
        start = end + 1;
        // Lines are counted only when a callback is given, and it is asked on every 256th line, so
        // a large file costs few calls.
        if (stopRequested && ++lines % 256 == 0 && stopRequested()) {
            return ReadOutcome::Interrupted;
        }
    }
    return ReadOutcome::Read;
}

bool PrefContainer::Write() {
    return WriteFile().outcome == WriteOutcome::Written;
}

PrefContainer::WriteResult PrefContainer::WriteFile() {
    // No file name: nothing is written and the result is Written.
    if (mFileName.isEmpty()) {
        return {};
    }
    const QString path = filePath();
    if (path.isEmpty()) {
        return {WriteOutcome::Failed, QStringLiteral("No folder for the preferences was found.")};
    }
    // A file Read could not load in full is not replaced until the next Read or Init clears the
    // flag.
    if (mKeepFile) {
        return {WriteOutcome::Kept,
                QStringLiteral("The file \u201C%1\u201D could not be read when the program "
                               "started and is left as it is.")
                    .arg(QDir::toNativeSeparators(path))};
    }
    // With a snapshot, the file is read again and merged; without one, as after Init or Clear, the
    // store is written as it is.
    const std::optional<QByteArray> text = mAsRead ? mergedFileText(path) : FileText();
    if (!text) {
        // Written over, what another program put in it would be lost.
        return {WriteOutcome::Failed,
                QStringLiteral("The file \u201C%1\u201D could not be read again, so it is left "
                               "as it is.")
                    .arg(QDir::toNativeSeparators(path))};
    }
    const framework::Replacement written = framework::replaceFile(path, *text);
    // When replaceFile reports no error code, EIO's text is used so the message still names a
    // cause.
    if (!written.done()) {
        return {WriteOutcome::Failed,
                QStringLiteral("The file \u201C%1\u201D could not be written. %2.")
                    .arg(QDir::toNativeSeparators(path),
                         framework::errorText(written.error != 0 ? written.error : EIO))};
    }
    // Written: a later write carries only what changes after this one.
    if (mAsRead) {
        mAsRead = mPrefValues;
    }
    return {};
}

std::optional<QByteArray> PrefContainer::mergedFileText(const QString& path) const {
    // The blank store gets the same scrambler settings, so scrambled values on disk are read back
    // as plain text, as this store holds them.
    PrefContainer onDisk;
    onDisk.mScramblePrefix = mScramblePrefix;
    onDisk.mScrambleKey = mScrambleKey;
    const framework::FileContents file = framework::readRegularFile(path, kMaxFileSize);
    switch (file.status) {
    case framework::ReadStatus::Read:
        onDisk.ReadFrom(file.data);
        break;
    case framework::ReadStatus::Missing:
        return FileText();
    case framework::ReadStatus::TooLarge:
    case framework::ReadStatus::Folder:
    case framework::ReadStatus::NotRegular:
    case framework::ReadStatus::Stopped:
    case framework::ReadStatus::Failed:
        // Not read in full: written over, what it holds would be lost.
        return std::nullopt;
    }
    // What the file holds now stands, except where this store changed a value since it read
    // (or last wrote) the file.
    PrefContainer merged = *this;
    for (int i = 0; i < onDisk.NumPrefs(); ++i) {
        const QString& name = onDisk.mPrefNames.at(i);
        const int own = FindPrefIndex(name);
        // An entry counts as changed here when its value differs from the snapshot or it was added
        // after the snapshot. A name the store lacks has own = -1 and always takes the file's
        // value; entries found only in the store stay.
        const bool changedHere =
            own >= 0 && (own >= mAsRead->size() || mAsRead->at(own) != mPrefValues.at(own));
        if (!changedHere) {
            merged.Put(name, onDisk.mPrefValues.at(i));
        }
    }
    return merged.FileText();
}

// Every line ends in LF alone; ReadFrom accepts LF, CR LF and CR.
QByteArray PrefContainer::FileText() const {
    QByteArray data;
    for (int i = 0; i < mNumPrefs; ++i) {
        data += EncodePreference(i).toUtf8();
        data += '\n';
    }
    return data;
}
