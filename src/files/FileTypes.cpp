#include "FileTypes.h"

#include "framework/FileIO.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace FileTypes {

namespace {

std::vector<FileType> buildSet() {
    const auto type = [](const char* name, const char* ext, const char* macType,
                         const char* creator, const char* description) {
        return FileType{QString::fromLatin1(name), QString::fromLatin1(ext),
                        QString::fromLatin1(macType), QString::fromLatin1(creator),
                        QString::fromLatin1(description)};
    };
    return {
        type("text", "", "TEXT", "R*ch", "Text files"),
        type("any", "", "????", "????", "All files"),
        type("mine", "", "TEXT", "Yvet", "Text files"),
        type("prefs", "", "pref", "Yvet", "Preferences files"),
        type("Puzzle", "zovi", "Zovi", "Yvet", "Puzzle documents"),
        type("NewPuzzle", "RezI", "ZovI", "Yvet", "Puzzle documents"),
    };
}

const std::vector<FileType>& theSet() {
    static const std::vector<FileType> set = buildSet();
    return set;
}

const QByteArray& sqliteHeader() {
    static const QByteArray header("SQLite format 3\0", 16);
    return header;
}

} // namespace

void Initialize() {
    theSet();
}

const std::vector<FileType>& all() {
    return theSet();
}

const FileType* named(const QString& name) {
    for (const FileType& t : theSet()) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

const FileType& Puzzle() {
    return theSet().at(4);
}

const FileType& NewPuzzle() {
    return theSet().at(5);
}

QString dialogFilter(std::initializer_list<const FileType*> types) {
    QStringList names;
    QStringList patterns;
    for (const FileType* t : types) {
        if (!names.contains(t->description)) {
            names << t->description;
        }
        patterns << (t->extensions.isEmpty() ? QStringLiteral("*")
                                             : QStringLiteral("*.") + t->extensions);
    }
    // Every file: there is nothing else to name.
    if (patterns.contains(QStringLiteral("*"))) {
        names = QStringList{named(QStringLiteral("any"))->description};
        patterns = QStringList{QStringLiteral("*")};
    }
    return names.join(QStringLiteral(", ")) + QStringLiteral(" (") +
           patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString withoutSuffix(const QString& title) {
    QString name = title;
    // A suffix is what follows the last dot, with no space in it ("Mr. Smith" has none), and
    // a name is left before it (".RezI" is all name).
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QStringView suffix = QStringView(name).mid(dot + 1);
    if (dot > 0 && !suffix.isEmpty() &&
        std::none_of(suffix.begin(), suffix.end(), [](QChar c) { return c.isSpace(); })) {
        name.truncate(dot);
    }
    return name;
}

QString suggestedFileName(const QString& title) {
    return withoutSuffix(title) + QLatin1Char('.') + NewPuzzle().extensions;
}

std::optional<framework::MacFileCodes> macCodesOf(const QString& path) {
    // Opened once, without waiting, and its type checked on the open file: a folder, a pipe
    // or nothing at all has no codes, whatever it carries, and a FIFO cannot block. A file
    // that may not be read still has its codes and its name.
    const framework::FileContents head =
        framework::readRegularFileHead(path, sqliteHeader().size());
    if (head.status == framework::ReadStatus::Missing ||
        head.status == framework::ReadStatus::Folder ||
        head.status == framework::ReadStatus::NotRegular ||
        (head.status != framework::ReadStatus::Read && !QFileInfo(path).isFile())) {
        return std::nullopt;
    }
    if (auto stamped = framework::readMacFileCodes(path)) {
        return stamped;
    }
    if (head.status == framework::ReadStatus::Read && head.data == sqliteHeader()) {
        return framework::MacFileCodes{NewPuzzle().macType, NewPuzzle().macCreator};
    }
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty()) {
        return std::nullopt;
    }
    for (const FileType& t : theSet()) {
        if (t.extensions == suffix) {
            return framework::MacFileCodes{t.macType, t.macCreator};
        }
    }
    return std::nullopt;
}

} // namespace FileTypes
