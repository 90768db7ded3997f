// Saving a document as a puzzle database.

#include "PuzzleDatabase.h"

#include "files/FileTypes.h"
#include "files/PlacementCheck.h"
#include "files/PuzzleDatabaseColumns.h"
#include "files/Sqlite.h"
#include "framework/Errors.h"
#include "framework/FileIO.h"
#include "framework/MacFileInfo.h"
#include "puzzle/Puzzle.h"
#include "puzzle/WordRules.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace PuzzleDatabase {

namespace {

// What a column of a row gets: an integer, a text (UTF-8, code 0 allowed) or bytes.
struct Text {
    QByteArray utf8;
};
struct Blob {
    QByteArray bytes;
};
using Value = std::variant<std::int64_t, Text, Blob>;

Text text(const QString& s) {
    return Text{s.toUtf8()};
}

std::int64_t flag(bool on) {
    return on ? 1 : 0;
}

template <std::size_t N>
std::vector<std::string_view> namesOf(const std::array<FlagColumn, N>& columns) {
    std::vector<std::string_view> names;
    for (const FlagColumn& column : columns) {
        names.push_back(column.name);
    }
    return names;
}

template <std::size_t N>
std::vector<Value> valuesOf(const std::array<FlagColumn, N>& columns, const PuzzleDocument& doc) {
    std::vector<Value> values;
    for (const FlagColumn& column : columns) {
        values.emplace_back(flag(doc.*column.member));
    }
    return values;
}

// The document holds more than a file may: the reader would refuse the file. The message
// says why, in the user's terms.
class BeyondTheFormat : public framework::IOException {
public:
    using framework::IOException::IOException;
};

// The earlier file's database logs hold changes that could not be taken into it first.
class LogsNotTakenIn : public framework::IOException {
public:
    using framework::IOException::IOException;
};

// The files a database engine keeps beside a database while it works on it.
const QStringList kEngineLogSuffixes{QStringLiteral("-wal"), QStringLiteral("-shm"),
                                     QStringLiteral("-journal")};

const QString kTooMuchText = QStringLiteral("The document holds more text than a file can hold.");

// Adds rows to one table, naming its columns; one statement for every row. Every text and blob
// is counted against what a reader takes from one file (textBudget), and each row against
// what it takes in one row.
class RowWriter {
public:
    RowWriter(sqlite::Db& db, std::string_view table, const std::vector<std::string_view>& columns,
              std::int64_t& textBudget)
        : columnCount_(static_cast<int>(columns.size())),
          stmt_(db.prepare(insertText(table, columns))), textBudget_(textBudget) {}

    void add(const std::vector<Value>& values) {
        if (static_cast<int>(values.size()) != columnCount_) {
            throw framework::RuntimeException(QStringLiteral("Wrong number of values"));
        }
        std::int64_t rowBytes = std::int64_t{kRecordBytesPerColumn} * (columnCount_ + 1);
        int index = 1;
        for (const Value& v : values) {
            if (const auto* number = std::get_if<std::int64_t>(&v)) {
                stmt_.bind(index, *number);
                rowBytes += 8;
            } else {
                const QByteArray& bytes = std::holds_alternative<Text>(v) ? std::get<Text>(v).utf8
                                                                          : std::get<Blob>(v).bytes;
                rowBytes += bytes.size();
                textBudget_ -= bytes.size();
                if (std::holds_alternative<Text>(v)) {
                    stmt_.bindText(index, bytes);
                } else {
                    stmt_.bindBlob(index, bytes);
                }
            }
            ++index;
        }
        if (textBudget_ < 0 || rowBytes > kMaxValueBytes) {
            throw BeyondTheFormat(kTooMuchText);
        }
        stmt_.run();
    }

private:
    // The program's own table and column names only.
    static std::string insertText(std::string_view table,
                                  const std::vector<std::string_view>& columns) {
        std::string sql = "insert into ";
        sql += table;
        sql += " (";
        std::string marks;
        for (std::string_view column : columns) {
            if (!marks.empty()) {
                sql += ", ";
                marks += ", ";
            }
            sql += column;
            marks += '?';
        }
        sql += ") values (";
        sql += marks;
        sql += ')';
        return sql;
    }

    int columnCount_;
    sqlite::Statement stmt_;
    std::int64_t& textBudget_;
};

// One character per cell, as UTF-8. A display cell never filled is stored as an empty cell,
// so every cell keeps its place in the text.
void appendCell(QByteArray& out, char32_t c) {
    if (c == kNoText) {
        c = kEmptyCell;
    }
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = 0xFFFD;
    }
    if (c < 0x80) {
        out.append(static_cast<char>(c));
    } else if (c < 0x800) {
        out.append(static_cast<char>(0xC0 | (c >> 6)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(static_cast<char>(0xE0 | (c >> 12)));
        out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.append(static_cast<char>(0xF0 | (c >> 18)));
        out.append(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

template <class Cell> QByteArray gridText(const Puzzle& z, Cell cell) {
    QByteArray out;
    out.reserve(z.getWidth() * z.getHeight());
    for (int r = 0; r < z.getHeight(); ++r) {
        for (int c = 0; c < z.getWidth(); ++c) {
            appendCell(out, cell(c, r));
        }
    }
    return out;
}

QByteArray pngBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        throw framework::IOException(QStringLiteral("The picture could not be encoded"));
    }
    return bytes;
}

// The detail under a save's message: the file's name and the reason.
QString notWritten(const QString& path, const QString& reason) {
    return QStringLiteral("\"%1\" could not be written: %2")
        .arg(QFileInfo(path).fileName(), reason);
}

QString notWritten(const QString& path, int error) {
    return notWritten(path, framework::errorText(error));
}

// Why the document cannot be saved as it stands, as the save's message and its detail; none
// when it can. A puzzle whose placements do not spell the listed words would make a file that
// never opens again (the reader makes the same check).
std::optional<SaveResult> unsaveable(const PuzzleDocument& doc, const QString& path) {
    if (!doc.z) {
        return std::nullopt; // the save itself says so
    }
    const auto refused = [&path](const QString& reason) {
        return SaveResult{false, SaveTexts::kSaveFailed, notWritten(path, reason)};
    };
    for (const SortedList* list : {&doc.fullWordList, &doc.wordList}) {
        if (list->GetNumber() > kMaxRows) {
            return refused(QStringLiteral("The document holds more than %1 words.").arg(kMaxRows));
        }
        for (int i = 0; i < list->GetNumber(); ++i) {
            if (longerThan(list->GetWord(i), kMaxWordLength)) {
                return refused(
                    QStringLiteral("A word is longer than %1 characters.").arg(kMaxWordLength));
            }
            if (longerThan(list->GetClue(i), kMaxClueLength)) {
                return refused(
                    QStringLiteral("A clue is longer than %1 characters.").arg(kMaxClueLength));
            }
        }
    }
    const Puzzle& z = *doc.z;
    if (z.getWidth() < 1 || z.getWidth() > kMaxGridSide || z.getHeight() < 1 ||
        z.getHeight() > kMaxGridSide) {
        return refused(
            QStringLiteral("The puzzle is larger than %1 by %1 cells.").arg(kMaxGridSide));
    }
    try {
        checkPlacementsSpell(*doc.z, doc.wordList);
    } catch (const framework::OutOfBoundsException& e) {
        return SaveResult{false, SaveTexts::kOutOfBounds, notWritten(path, e.message())};
    } catch (const framework::RuntimeException& e) {
        return SaveResult{false, SaveTexts::kSaveFailed, notWritten(path, e.message())};
    }
    return std::nullopt;
}

// Brings the earlier file up to date with the logs another program's engine left beside it,
// where it is, before they are removed and the new file takes its name (framework::
// replaceFile does both once this is done): until the rename the name still opens as the
// earlier document, with what its logs hold. A file that is no database, or that the engine
// takes for none, has no use for logs: they are only removed. A log that is no regular file
// (a FIFO, say) is never opened, since opening it could wait for good: the save is refused.
// The earlier file is untrusted: the engine works on it within a read's limits, and stops
// when the program is asked to end.
int takeLogsIntoEarlierFile(const QString& earlier) {
    for (const QString& suffix : kEngineLogSuffixes) {
        struct stat info {};
        if (::stat(QFile::encodeName(earlier + suffix).constData(), &info) == 0 &&
            !S_ISREG(info.st_mode)) {
            throw LogsNotTakenIn(
                QStringLiteral("The database log \"%1\" beside the earlier file is not a "
                               "regular file.")
                    .arg(QFileInfo(earlier).fileName() + suffix));
        }
    }
    if (!QFileInfo::exists(earlier + QStringLiteral("-wal")) &&
        !QFileInfo::exists(earlier + QStringLiteral("-journal"))) {
        return 0;
    }
    const framework::FileContents head =
        framework::readRegularFileHead(earlier, kDatabaseHeader.size());
    if (head.status != framework::ReadStatus::Read || head.data != kDatabaseHeader) {
        return 0;
    }
    try {
        sqlite::Db::takeLogsIn(earlier, untrustedLimits());
    } catch (const sqlite::WorkSpent&) {
        throw LogsNotTakenIn(QStringLiteral("The earlier file and its database log are too large "
                                            "or too complex to read."));
    } catch (const sqlite::SqliteError& e) {
        if ((e.code() & 0xFF) == SQLITE_NOTADB) {
            return 0;
        }
        const QString reason = e.systemError() != 0 ? framework::errorText(e.systemError())
                                                    : QString::fromUtf8(sqlite3_errstr(e.code()));
        throw LogsNotTakenIn(
            QStringLiteral("The database log beside the earlier file could not be taken into "
                           "it: %1")
                .arg(reason));
    }
    return 0;
}

} // namespace

void saveAllDBCreateDB(sqlite::Db& db) {
    for (std::string_view sql : kCreateStatements) {
        db.prepare(sql).run();
    }
}

void saveAllDB(sqlite::Db& db, const PuzzleDocument& doc, const TableHook& afterTable) {
    const auto tableDone = [&afterTable](std::string_view table) {
        if (afterTable) {
            afterTable(table);
        }
    };
    if (!doc.z) {
        throw framework::NilObjectException(QStringLiteral("Nil object: no puzzle to save"));
    }
    const Puzzle& z = *doc.z;
    std::int64_t textBudget = kMaxTextBytes;

    {
        RowWriter rows(db, "fullwordlist", {"fwlword", "clue"}, textBudget);
        const int n = doc.fullWordList.GetNumber();
        for (int i = 0; i < n; ++i) {
            rows.add({text(doc.fullWordList.GetWord(i)), text(doc.fullWordList.GetClue(i))});
        }
    }
    tableDone("fullwordlist");

    {
        RowWriter rows(db, "wordlist", {"wlword", "xpos", "ypos", "direction", "clue"}, textBudget);
        const int n = doc.wordList.GetNumber();
        const auto& stacks = z.lettersPlaced();
        for (int i = 0; i < n; ++i) {
            if (i >= static_cast<int>(stacks.size())) {
                throw framework::OutOfBoundsException(
                    QStringLiteral("No placement for word %1").arg(i));
            }
            const std::optional<PopLetter> start = stacks[static_cast<std::size_t>(i)].first();
            if (!start) {
                throw framework::NilObjectException(
                    QStringLiteral("Nil object: word %1 was not placed").arg(i));
            }
            rows.add({text(doc.wordList.GetWord(i)), std::int64_t{start->xpos},
                      std::int64_t{start->ypos}, std::int64_t{start->direction},
                      text(doc.wordList.GetClue(i))});
        }
    }
    tableDone("wordlist");

    const int width = z.getWidth();
    const int height = z.getHeight();
    QByteArray mask;
    if (doc.maskValid) {
        mask.reserve(static_cast<qsizetype>(width) * height);
        for (int r = 1; r <= height; ++r) {
            for (int c = 1; c <= width; ++c) {
                mask.append(doc.mask.value(c, r) == 1 ? '1' : '0');
            }
        }
    }
    const bool isPicture = !doc.maskBD.isNull();
    RowWriter(db, "theBlobs",
              {"thePicture", "theGrid", "theDisplayGrid", "theMask", "thePictureLength"},
              textBudget)
        .add({Blob{isPicture ? pngBytes(doc.maskBD) : QByteArray()},
              Text{gridText(z, [&z](int c, int r) { return z.gridCell(c, r); })},
              Text{gridText(z, [&z](int c, int r) { return z.dgridCell(c, r); })}, Text{mask},
              std::int64_t{0}});
    tableDone("theBlobs");

    // Names and values side by side, in the order of the table's columns.
    std::vector<std::string_view> names;
    std::vector<Value> values;
    const auto put = [&names, &values](std::string_view name, Value value) {
        names.push_back(name);
        values.push_back(std::move(value));
    };
    put("theFont", text(doc.theFont));
    put("theFontSize", std::int64_t{doc.theFontSize});
    put("theFontSpacing", std::int64_t{doc.theFontSpacing});
    put("theTitleFont", text(doc.theTitleFont));
    put("theTitleFontSize", std::int64_t{doc.theTitleFontSize});
    put("theWordFont", text(doc.theWordFont));
    put("theWordFontSize", std::int64_t{doc.theWordFontSize});
    for (int d = 0; d < kDirectionCount; ++d) {
        // The directions the puzzle was made with.
        put(kDirectionColumns.at(static_cast<std::size_t>(d)), flag(z.getDirection(d)));
    }
    for (std::size_t k = 0; k < kLengthColumns.size(); ++k) {
        put(kLengthColumns.at(k), flag(doc.CBLength1.at(k)));
    }
    for (const FlagColumn& option : kGridOptions) {
        put(option.name, flag(doc.*option.member));
    }
    put("editHeader", text(doc.EditHeader));
    put("maskValid", flag(doc.maskValid));
    put("isPicture", flag(isPicture));
    put("picScale", std::int64_t{doc.picScale});
    put("puzWidth", std::int64_t{width});
    put("puzHeight", std::int64_t{height});
    put("thePhrase", text(doc.thePhrase));
    put("theLocked", text(doc.theLocked));
    put("theInstructions", text(doc.theInstructions));
    RowWriter(db, "grid", names, textBudget).add(values);
    tableDone("grid");

    RowWriter(db, "otherFlags", namesOf(kOtherFlags), textBudget).add(valuesOf(kOtherFlags, doc));
    tableDone("otherFlags");

    RowWriter(db, "fillStuff", {"onlyWordLetters", "onlyFillLetters", "WordLetters", "FillLetters"},
              textBudget)
        .add({flag(doc.OnlyWordLetters), flag(doc.OnlyFillLetters), text(doc.WordLetters),
              text(doc.FillLetters)});
    tableDone("fillStuff");

    RowWriter(db, "versions", {"fileVersion", "numPics"}, textBudget)
        .add({std::int64_t{kFileVersion}, flag(isPicture)});
    tableDone("versions");
}

SaveResult write(const PuzzleDocument& doc, const QString& path, const TableHook& afterTable) {
    if (std::optional<SaveResult> refused = unsaveable(doc, path)) {
        return *refused;
    }
    bool created = false;
    framework::Replacement replaced;
    try {
        const framework::FileFiller fill = [&](const QString& newFile) {
            sqlite::Db db = sqlite::Db::create(newFile);
            created = true;
            // No journal: the new file is of no use until it is whole, and the rename that
            // puts it in place is the commit. Nothing is left beside it if the save is killed.
            db.exec("pragma journal_mode = off");
            db.exec("begin");
            saveAllDBCreateDB(db);
            saveAllDB(db, doc, afterTable);
            db.exec("commit");
            db.close();
            // What the reader would not open is not put in the document's place.
            if (QFileInfo(newFile).size() > kMaxFileBytes) {
                throw BeyondTheFormat(kTooMuchText);
            }
            return 0;
        };
        replaced =
            framework::replaceFile(path, fill, {kEngineLogSuffixes, takeLogsIntoEarlierFile});
    } catch (const BeyondTheFormat& e) {
        return {false, SaveTexts::kSaveFailed, notWritten(path, e.message())};
    } catch (const LogsNotTakenIn& e) {
        return {false, SaveTexts::kSaveFailed, notWritten(path, e.message())};
    } catch (const sqlite::SqliteError&) {
        return {false, created ? SaveTexts::kSaveFailed : SaveTexts::kNotCreated, {}};
    } catch (const framework::OutOfBoundsException&) {
        return {false, SaveTexts::kOutOfBounds, {}};
    } catch (const std::exception&) {
        return {false, SaveTexts::kSaveFailed, {}};
    }
    switch (replaced.step) {
    case framework::ReplaceStep::Done:
        break;
    case framework::ReplaceStep::Temporary:
        return {false, SaveTexts::kFileError, notWritten(path, replaced.error)};
    case framework::ReplaceStep::Target: // a read-only document is not replaced behind its mode
    case framework::ReplaceStep::Contents:
    case framework::ReplaceStep::Commit:
        return {false, SaveTexts::kSaveFailed, notWritten(path, replaced.error)};
    case framework::ReplaceStep::Beside:
        return {false, SaveTexts::kSaveFailed,
                notWritten(path, QStringLiteral("The database logs beside the earlier file could "
                                                "not be removed: %1")
                                     .arg(framework::errorText(replaced.error)))};
    }
    // A new file carries none of the old one's attributes. A refusal is no failure: the
    // document is recognised by its contents too.
    framework::writeMacFileCodes(
        replaced.file, {FileTypes::NewPuzzle().macType, FileTypes::NewPuzzle().macCreator});
    return {true, {}, {}};
}

} // namespace PuzzleDatabase
