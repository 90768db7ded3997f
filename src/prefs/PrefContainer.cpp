#include "PrefContainer.h"

#include "framework/Errors.h"
#include "framework/StandardFolders.h"
#include "framework/Text.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

const QString PrefContainer::kDefaultScramblePrefix = QStringLiteral("*");
const QString PrefContainer::kDefaultScrambleKey = QStringLiteral("kestrels");
const QString PrefContainer::kNotSaved = QStringLiteral("The preferences could not be saved.");

void PrefContainer::Init(const QString& fileName) {
    mFileName = fileName;
    mNumPrefs = 0;
    mPrefNames.clear();
    mPrefValues.clear();
    mScramblePrefix = kDefaultScramblePrefix;
    mScrambleKey = kDefaultScrambleKey;
    Clear();
}

QString PrefContainer::PrefLocation() {
    return framework::preferencesFolder();
}

int PrefContainer::FindPrefIndex(const QString& name) const {
    const QString wanted = framework::Uppercase(name);
    for (int i = 0; i < mNumPrefs; ++i) {
        if (framework::Uppercase(mPrefNames.at(i)) == wanted) {
            return i;
        }
    }
    return -1;
}

QString PrefContainer::Get(const QString& name) const {
    return GetNthValue(FindPrefIndex(name));
}

void PrefContainer::Put(const QString& name, const QString& value) {
    const int index = FindPrefIndex(name);
    if (index == -1) {
        AppendValue(name, value);
    } else {
        SetNthValue(index, value);
    }
}

bool PrefContainer::Exists(const QString& name) const {
    return FindPrefIndex(name) >= 0;
}

void PrefContainer::Clear() {
    while (NumPrefs() >= 1) {
        DeleteNth(0);
    }
}

void PrefContainer::Delete(const QString& name) {
    DeleteNth(FindPrefIndex(name));
}

void PrefContainer::DeleteNth(int index) {
    if (index < 0 || index >= mNumPrefs) {
        return;
    }
    mPrefNames.removeAt(index);
    mPrefValues.removeAt(index);
    --mNumPrefs;
}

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

void PrefContainer::AppendValue(const QString& name, const QString& value) {
    if (Exists(name)) {
        return;
    }
    mPrefNames.append(name);
    mPrefValues.append(value);
    ++mNumPrefs;
}

void PrefContainer::PutBoolean(const QString& name, bool value) {
    PutInteger(name, value ? 1 : 0);
}

void PrefContainer::PutDouble(const QString& name, double value) {
    PutString(name, QString::number(value, 'g', 17));
}

void PrefContainer::PutInteger(const QString& name, std::int32_t value) {
    PutString(name, QString::number(value));
}

void PrefContainer::PutString(const QString& name, const QString& value) {
    Put(name, value);
}

void PrefContainer::PutDate(const QString& name, const QDateTime& date) {
    if (!date.isValid()) {
        throw framework::NilObjectException();
    }
    const QDate d = date.date();
    const QTime t = date.time();
    PutString(name, QStringLiteral("%1,%2,%3,%4,%5,%6")
                        .arg(d.year())
                        .arg(d.month())
                        .arg(d.day())
                        .arg(t.hour())
                        .arg(t.minute())
                        .arg(t.second()));
}

void PrefContainer::PutColor(const QString& name, const QColor& colour) {
    PutString(name,
              QStringLiteral("%1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
}

void PrefContainer::PutFolderItem(const QString& name, const QString& absolutePath) {
    PutString(name, absolutePath);
}

bool PrefContainer::GetBoolean(const QString& name) const {
    return GetInteger(name) != 0;
}

double PrefContainer::GetDouble(const QString& name) const {
    return framework::Val(GetString(name));
}

std::int32_t PrefContainer::GetInteger(const QString& name) const {
    return framework::ValInt(GetString(name));
}

QString PrefContainer::GetString(const QString& name) const {
    return Get(name);
}

namespace {
// Field n (1-based) of text split at ",", read as an integer; 0 when missing.
int field(const QStringList& parts, int n) {
    return n <= parts.size() ? framework::ValInt(parts.at(n - 1)) : 0;
}
} // namespace

QDateTime PrefContainer::GetDate(const QString& name) const {
    const QStringList parts = GetString(name).split(QLatin1Char(','));
    // Fields beyond their range carry into the next larger one.
    const int year = field(parts, 1);
    QDate date = QDate(year, 1, 1).addMonths(field(parts, 2) - 1).addDays(field(parts, 3) - 1);
    if (!date.isValid()) {
        date = QDate(1, 1, 1);
    }
    const qint64 secs =
        qint64(field(parts, 4)) * 3600 + qint64(field(parts, 5)) * 60 + qint64(field(parts, 6));
    return QDateTime(date, QTime(0, 0)).addSecs(secs);
}

QColor PrefContainer::GetColor(const QString& name) const {
    const QStringList parts = GetString(name).split(QLatin1Char(','));
    auto channel = [&](int n) { return std::clamp(field(parts, n), 0, 255); };
    return QColor(channel(1), channel(2), channel(3));
}

QString PrefContainer::GetFolderItem(const QString& name) const {
    return GetString(name);
}

// ---- file format ----

QString PrefContainer::EncodedChar(QChar c) {
    return QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
}

QString PrefContainer::EncodeString(const QString& text) {
    // One pass gives the same result as escaping "%" first, then "=", 127 and 0..32.
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'%' || u == u'=' || u == 127 || u <= 32) {
            out += EncodedChar(c);
        } else {
            out += c;
        }
    }
    return out;
}

namespace {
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
        if (c == u'%' && i + 2 < n) {
            const int hi = hexValue(text.at(i + 1));
            const int lo = hexValue(text.at(i + 2));
            if (hi >= 0 && lo >= 0) {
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
        if (u >= kScrambleLimit) {
            continue;
        }
        const KeyPick k = keyPick(key, i);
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
        const int plain = ((u ^ k.mix) - k.add + 256) % 256;
        out[i] = QChar(static_cast<char16_t>(plain));
    }
    return out;
}

QString PrefContainer::EncodePreference(int index) const {
    const QString name = GetNthName(index);
    QString value = GetNthValue(index);
    if (!mScramblePrefix.isEmpty() && name.startsWith(mScramblePrefix)) {
        value = ScrambleString(value, mScrambleKey);
    }
    return EncodeString(name) + QStringLiteral(" = ") + EncodeString(value);
}

void PrefContainer::DecodePreference(const QString& rawLine) {
    const QString line = framework::Trim(rawLine);
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) {
        return;
    }
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) {
        return;
    }
    const QString name = DecodeString(framework::Trim(line.left(eq)));
    QString value = DecodeString(framework::Trim(line.mid(eq + 1)));
    if (!mScramblePrefix.isEmpty() && name.startsWith(mScramblePrefix)) {
        value = UnscrambleString(value, mScrambleKey);
    }
    Put(name, value);
}

void PrefContainer::Read() {
    if (mFileName.isEmpty()) {
        return;
    }
    const QString folder = PrefLocation();
    if (folder.isEmpty()) {
        return;
    }
    QFile file(QDir(folder).filePath(mFileName));
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    // Accept LF, CR LF and CR line ends.
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normal.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        DecodePreference(line);
    }
}

bool PrefContainer::Write() const {
    if (mFileName.isEmpty()) {
        return true;
    }
    const QString folder = PrefLocation();
    if (folder.isEmpty()) {
        return false;
    }
    QSaveFile file(QDir(folder).filePath(mFileName));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray data;
    for (int i = 0; i < mNumPrefs; ++i) {
        data += EncodePreference(i).toUtf8();
        data += '\n';
    }
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
