#include "FileTypes.h"

#include "framework/FileIO.h"

#include <QFileInfo>
#include <QStringList>

namespace FileTypes {

namespace {

std::vector<FileType> buildSet() {
    const auto type = [](const char* name, const char* ext, const char* macType,
                         const char* creator) {
        return FileType{QString::fromLatin1(name), QString::fromLatin1(ext),
                        QString::fromLatin1(macType), QString::fromLatin1(creator)};
    };
    return {
        type("text", "", "TEXT", "R*ch"),       type("any", "", "????", "????"),
        type("mine", "", "TEXT", "Yvet"),       type("prefs", "", "pref", "Yvet"),
        type("Puzzle", "zovi", "Zovi", "Yvet"), type("NewPuzzle", "RezI", "ZovI", "Yvet"),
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

void _Initialize() {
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
        names << t->name;
        patterns << (t->extensions.isEmpty() ? QStringLiteral("*")
                                             : QStringLiteral("*.") + t->extensions);
    }
    if (patterns.contains(QStringLiteral("*"))) {
        patterns = QStringList{QStringLiteral("*")};
    }
    return names.join(QStringLiteral(", ")) + QStringLiteral(" (") +
           patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString suggestedFileName(const QString& title) {
    QString name = title;
    for (const FileType* type : {&NewPuzzle(), &Puzzle()}) {
        const QString extension = QLatin1Char('.') + type->extensions;
        if (name.endsWith(extension) && name.size() > extension.size()) {
            name.chop(extension.size());
            break;
        }
    }
    return name + QLatin1Char('.') + NewPuzzle().extensions;
}

std::optional<framework::MacFileCodes> macCodesOf(const QString& path) {
    // Opened once, without waiting, and its type checked on the open file: a folder, a pipe
    // or nothing at all has no codes, whatever it carries, and a FIFO cannot block. A file
    // that may not be read still has its codes and its name.
    const framework::FileContents head =
        framework::readRegularFileHead(path, sqliteHeader().size());
    if (head.status == framework::ReadStatus::Missing ||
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
