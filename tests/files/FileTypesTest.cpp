/*
 * Tests the FileTypes registry: looking up each type by its exact name with its extension and Mac
 * codes, the text of dialog filters, the name Save As suggests, and how macCodesOf recognises a
 * file. In the recognition test, each case builds a file in a temporary folder through its own
 * setUp callback and then compares the codes found with the expected ones. The cases show the
 * order of precedence: an extended-attribute stamp first, then an AppleDouble sidecar, then an
 * SQLite header, then the extension.
 */
#include "files/FileTypes.h"
#include "../framework/AppleDoubleBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

using framework::MacFileCodes;

TEST(FileTypes, EachTypeIsFoundByItsExactNameWithItsCodes) {
    FileTypes::Initialize();
    // A null extension marks a name that must find no type; the other three fields are only read
    // when it is set.
    struct Lookup {
        const char* name;
        const char* extension; // null: no type of that name
        const char* macType;
        const char* macCreator;
    };
    const std::vector<Lookup> lookups = {
        {"text", "", "TEXT", "R*ch"},
        {"any", "", "????", "????"},
        {"mine", "", "TEXT", "Yvet"},
        {"prefs", "", "pref", "Yvet"},
        {"Puzzle", "zovi", "Zovi", "Yvet"},
        {"NewPuzzle", "RezI", "ZovI", "Yvet"},
        // By the name alone, spelt exactly.
        {"puzzle", nullptr, nullptr, nullptr},
        {"Any", nullptr, nullptr, nullptr},
        {"zovi", nullptr, nullptr, nullptr},
        {"ZovI", nullptr, nullptr, nullptr},
        {"", nullptr, nullptr, nullptr},
    };
    for (const Lookup& l : lookups) {
        const FileType* type = FileTypes::named(QString::fromLatin1(l.name));
        // A miss checks only for null, so "puzzle", "Any", the extension "zovi" and the Mac type
        // "ZovI" must all fail to match: lookup is by exact name only.
        if (l.extension == nullptr) {
            EXPECT_EQ(type, nullptr) << '"' << l.name << '"';
            continue;
        }
        // An ASSERT here stops the loop before a null type would be dereferenced.
        ASSERT_NE(type, nullptr) << l.name;
        EXPECT_EQ(type->name, QLatin1String(l.name));
        EXPECT_EQ(type->extensions, QLatin1String(l.extension)) << l.name;
        EXPECT_EQ(type->macType, QLatin1String(l.macType)) << l.name;
        EXPECT_EQ(type->macCreator, QLatin1String(l.macCreator)) << l.name;
    }
    // This count pins the registry to the six rows above, so a new type needs a row here too.
    EXPECT_EQ(FileTypes::all().size(), 6u) << "no type beyond these";
    // The two documents' accessors are the named types.
    EXPECT_EQ(&FileTypes::Puzzle(), FileTypes::named(QStringLiteral("Puzzle")));
    EXPECT_EQ(&FileTypes::NewPuzzle(), FileTypes::named(QStringLiteral("NewPuzzle")));
}

// Filters named for people, each kind once; every file when a type without an extension
// is among them.
TEST(FileTypes, DialogFiltersAreNamedForPeople) {
    const FileType* any = FileTypes::named(QStringLiteral("any"));
    const FileType* text = FileTypes::named(QStringLiteral("text"));
    // A type with an empty extension, such as "any" or "text", turns the whole filter into "All
    // files (*)", even when a puzzle type is beside it.
    const std::vector<std::pair<QString, QString>> cases = {
        {FileTypes::dialogFilter({&FileTypes::NewPuzzle(), &FileTypes::Puzzle()}),
         QStringLiteral("Puzzle documents (*.RezI *.zovi)")},
        {FileTypes::dialogFilter({&FileTypes::NewPuzzle()}),
         QStringLiteral("Puzzle documents (*.RezI)")},
        {FileTypes::dialogFilter({any}), QStringLiteral("All files (*)")},
        {FileTypes::dialogFilter({&FileTypes::Puzzle(), any}), QStringLiteral("All files (*)")},
        {FileTypes::dialogFilter({text}), QStringLiteral("All files (*)")},
    };
    for (const auto& [filter, expected] : cases) {
        EXPECT_EQ(filter, expected);
    }
}

// Save As suggests the title with the database document's extension in place of the suffix
// of the file the window's contents came from.
TEST(FileTypes, TheSuggestedNameTradesTheTitlesSuffixForTheDatabaseDocuments) {
    FileTypes::Initialize();
    // Only a suffix after the last dot is replaced, and it matches in any case: "my.word.list"
    // gives "my.word.RezI" and "a.rezi" gives "a.RezI". A name that is only a suffix (".RezI"), a
    // suffix with a space ("Mr. Smith") or an empty one ("ends with.") is kept whole and gets
    // ".RezI" appended.
    const std::vector<std::pair<QString, QString>> cases = {
        {"Untitled 1", "Untitled 1.RezI"},
        {"animals.RezI", "animals.RezI"},
        {"old.zovi", "old.RezI"},
        {"w20.txt", "w20.RezI"},
        {"a.rezi", "a.RezI"},
        {"my.word.list", "my.word.RezI"},
        {".RezI", ".RezI.RezI"},
        {"Mr. Smith", "Mr. Smith.RezI"},
        {"ends with.", "ends with..RezI"},
    };
    for (const auto& [title, suggested] : cases) {
        EXPECT_EQ(FileTypes::suggestedFileName(title), suggested) << title.toStdString();
    }
}

namespace {

// setUp creates whatever should sit at path; an empty expected means macCodesOf must report no
// codes.
struct RecognitionCase {
    const char* what;
    QString name;
    std::function<void(const QString& path)> setUp;
    std::optional<MacFileCodes> expected;
};

// The ASSERT here returns only from this helper, so a failed open leaves the case to go on without
// the file.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

std::optional<MacFileCodes> codes(const char* type, const char* creator) {
    return MacFileCodes{QString::fromLatin1(type), QString::fromLatin1(creator)};
}

} // namespace

TEST(FileTypes, RecognisesDocumentsByStampSidecarHeaderThenExtension) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // This flag turns false once any write of extended attributes fails; the stamp lambdas and the
    // folder case share it by reference.
    bool attributesWork = true;
    const auto stamp = [&](const char* type, const char* creator) {
        // type and creator point to string literals, so copying them into the returned callback
        // keeps them valid after stamp returns.
        return [&attributesWork, type, creator](const QString& path) {
            writeFile(path, "plain text");
            attributesWork =
                attributesWork && framework::writeMacFileCodes(path, *codes(type, creator));
        };
    };
    const auto plain = [](const QString& path) { writeFile(path, "plain text"); };
    const auto sidecar = [](const QString& path) {
        writeFile(path, "plain text");
        writeFile(framework::appleDoubleSidecarPath(path),
                  AppleDoubleBuilder().finderInfo("Zovi", "Yvet").bytes());
    };
    const auto sqlite = [](const QString& path) {
        // This is the 16-byte header text including its NUL, followed by 100 bytes of 0x01. Even
        // under ".zovi" these bytes are expected to read as the database type, ZovI.
        writeFile(path, QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\1'));
    };

    const std::vector<RecognitionCase> cases = {
        {"attribute", "a", stamp("ZovI", "Yvet"), codes("ZovI", "Yvet")},
        {"attribute wins over extension", "b.RezI", stamp("TEXT", "ttxt"), codes("TEXT", "ttxt")},
        {"attribute keeps its letter case", "c", stamp("ZOVI", "yvet"), codes("ZOVI", "yvet")},
        {"sidecar", "d", sidecar, codes("Zovi", "Yvet")},
        {"SQLite header", "e", sqlite, codes("ZovI", "Yvet")},
        {"SQLite header wins over extension", "f.zovi", sqlite, codes("ZovI", "Yvet")},
        {"database extension", "g.RezI", plain, codes("ZovI", "Yvet")},
        {"older document extension", "h.zovi", plain, codes("Zovi", "Yvet")},
        {"extension in the wrong case", "i.rezi", plain, std::nullopt},
        {"other extension", "j.txt", plain, std::nullopt},
        {"a type's name as extension", "j.Puzzle", plain, std::nullopt},
        {"no extension", "k", plain, std::nullopt},
        {"missing file", "l.zovi", [](const QString&) {}, std::nullopt},
        {"folder named like a document", "m.RezI", [](const QString& path) { QDir().mkpath(path); },
         std::nullopt},
        {"folder carrying document codes", "n",
         [&attributesWork](const QString& path) {
             // A directory stamped with document codes must still give nothing, just like a
             // directory with a document's extension.
             QDir().mkpath(path);
             attributesWork =
                 attributesWork && framework::writeMacFileCodes(path, *codes("ZovI", "Yvet"));
         },
         std::nullopt},
    };
    for (const RecognitionCase& c : cases) {
        const QString path = QDir(dir.path()).filePath(c.name);
        c.setUp(path);
        // This is checked after every setUp, so the test skips at the first case whose attribute
        // write failed. Cases before it have already been checked.
        if (!attributesWork) {
            GTEST_SKIP() << "file system refuses user extended attributes";
        }
        EXPECT_EQ(FileTypes::macCodesOf(path), c.expected) << c.what;
    }
}
