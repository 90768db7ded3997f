// Reading a puzzle database into a document. The file is untrusted: it is opened read-only,
// with limits on what it may make the engine do, and every value that sizes or indexes
// anything is checked before it is used.

#include "PuzzleDatabase.h"

#include "files/PuzzleDatabaseColumns.h"
#include "files/Sqlite.h"
#include "framework/Errors.h"
#include "framework/FileIO.h"
#include "framework/Memory.h"
#include "framework/QuitRequest.h"
#include "framework/StandardFolders.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SortedList.h"
#include "puzzle/WordRules.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace PuzzleDatabase {

namespace {

// What a connection to a file the program did not write may spend: the format's budget, or a
// test's.
struct ReadBudget {
    std::int64_t steps = kWorkBudget;
    std::chrono::milliseconds cpu = kCpuBudget;
    std::int64_t textBytes = kMaxTextBytes;
};

ReadBudget& readBudget() {
    static ReadBudget budget;
    return budget;
}

} // namespace

sqlite::Limits untrustedLimits(std::stop_token stop) {
    return {readBudget().steps, readBudget().cpu, std::move(stop)};
}

namespace {

constexpr int kMaxFontSize = 999;
constexpr int kMaxPicScale = 100;
constexpr int kMaxPictureSide = 16384;
constexpr int kPictureAllocationMB = 256;

// The file holds something no document holds.
class Damaged : public UnreadableFile {
public:
    explicit Damaged(const QString& detail) : UnreadableFile(ReadFailure::Damaged, detail) {}
};

// The file is no puzzle document at all.
class NotADocument : public UnreadableFile {
public:
    explicit NotADocument(const QString& detail)
        : UnreadableFile(ReadFailure::NotADocument, detail) {}
};

QString nameOf(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

// What the file's schema holds: its plain tables (names in lower case) and whether there is
// a view or a trigger anywhere, which nothing the program writes has.
struct Schema {
    std::set<std::string> plainTables;
    bool viewOrTrigger = false;
};

Schema readSchema(sqlite::Db& db) {
    Schema found;
    sqlite::Statement schema = db.prepare("select type, name, sql from sqlite_master");
    while (schema.step()) {
        const std::string type = lowerAscii(schema.columnBytes(0).toStdString());
        if (type == "view" || type == "trigger") {
            found.viewOrTrigger = true;
        }
        const QByteArray sql = schema.columnBytes(2);
        if (type == "table" && sql.left(12).toUpper() == "CREATE TABLE") {
            found.plainTables.insert(lowerAscii(schema.columnBytes(1).toStdString()));
        }
    }
    return found;
}

// The tables asked for must be there as plain tables; a view or a trigger anywhere refuses the
// file as damaged. A missing table is one of the other kind.
template <class Missing>
void checkSchema(const Schema& schema, std::span<const std::string_view> tables) {
    for (std::string_view table : tables) {
        if (schema.plainTables.count(lowerAscii(table)) == 0) {
            throw Missing(QStringLiteral("No table ") + nameOf(table));
        }
    }
    if (schema.viewOrTrigger) {
        throw Damaged(QStringLiteral("The file holds a view or a trigger"));
    }
}

// The names of the columns a create text declares, in order, in lower case.
std::vector<std::string> declaredColumns(std::string_view create) {
    const std::size_t open = create.find('(');
    const std::size_t close = create.rfind(')');
    std::string_view list = create.substr(open + 1, close - open - 1);
    std::vector<std::string> names;
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view column = list.substr(0, comma);
        const std::size_t start = column.find_first_not_of(' ');
        names.push_back(lowerAscii(column.substr(start, column.find(' ', start) - start)));
        if (comma == std::string_view::npos) {
            return names;
        }
        list.remove_prefix(comma + 1);
    }
}

// A table must have the columns of its create text, by name and in order, and no other: a
// hidden or generated column would have the engine compute its value for every row read,
// at a cost the file alone decides.
template <class Wrong = Damaged> void checkColumns(sqlite::Db& db, std::string_view table) {
    const auto at = std::find(kTables.begin(), kTables.end(), table);
    const std::vector<std::string> expected =
        declaredColumns(kCreateStatements.at(static_cast<std::size_t>(at - kTables.begin())));
    sqlite::Statement columns = db.prepare("select name, hidden from pragma_table_xinfo(?1)");
    columns.bindText(1, QByteArray(table.data(), static_cast<qsizetype>(table.size())));
    std::size_t n = 0;
    while (columns.step()) {
        if (n >= expected.size() ||
            lowerAscii(columns.columnBytes(0).toStdString()) != expected[n] ||
            columns.columnInt(1) != 0) {
            throw Wrong(QStringLiteral("The table %1 is not the format's").arg(nameOf(table)));
        }
        ++n;
    }
    if (n != expected.size()) {
        throw Wrong(QStringLiteral("The table %1 is not the format's").arg(nameOf(table)));
    }
}

// utf8 as QString::fromUtf8 reads it, into text. Most words are ASCII: those are widened in
// place, without a string of their own.
void decode(QByteArrayView utf8, QString& text) {
    unsigned char any = 0;
    for (const char b : utf8) {
        any |= static_cast<unsigned char>(b);
    }
    if (any >= 0x80) {
        text = QString::fromUtf8(utf8);
        return;
    }
    text.resize(utf8.size());
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char b : utf8) {
        *out++ = static_cast<unsigned char>(b);
    }
}

// One table's rows, read column by column by name ("select * from" the table), once its
// columns are known to be the format's. Every value read counts against the read's text
// budget. A loop over many rows looks its columns up once (column) and reads by them. A table
// begins with a step of the read, and every kRowsPerStep rows take one more.
class Rows {
public:
    // A column found by name, and the name for what is said about its value.
    struct Column {
        int index = 0;
        std::string_view name;
    };

    Rows(sqlite::Db& db, std::string_view table, std::int64_t& textBudget, const ReadStop& stop)
        : table_(table), stmt_(prepared(db, table, stop)), textBudget_(textBudget), stop_(stop) {}

    bool next() {
        if (!stmt_.step()) {
            return false;
        }
        if (++rows_ > kMaxRows) {
            throw UnreadableFile::overLimit(ReadFailure::TooManyWords, kMaxRows,
                                            QStringLiteral("Too many rows in ") + nameOf(table_));
        }
        if (rows_ % ReadStop::kRowsPerStep == 0) {
            stop_.step();
        }
        return true;
    }
    // A one-row table's row; a table without one is no document.
    void first() {
        if (!next()) {
            throw framework::NilObjectException(QStringLiteral("Nil object: no row in ") +
                                                nameOf(table_));
        }
    }

    Column column(std::string_view name) const {
        const std::optional<int> c = stmt_.columnNamed(name);
        if (!c) {
            throw framework::NilObjectException(QStringLiteral("Nil object: no column ") +
                                                nameOf(name) + QStringLiteral(" in ") +
                                                nameOf(table_));
        }
        return {*c, name};
    }

    std::int64_t integer(Column c) { return stmt_.columnInt(c.index); }
    std::int64_t integer(std::string_view name) { return integer(column(name)); }

    // An integer that must lie in [low, high].
    int checked(Column c, int low, int high) {
        const std::int64_t v = integer(c);
        if (v < low || v > high) {
            throw Damaged(nameOf(c.name) + QStringLiteral(" out of range: ") + QString::number(v));
        }
        return static_cast<int>(v);
    }
    int checked(std::string_view name, int low, int high) {
        return checked(column(name), low, high);
    }

    // An integer brought into [low, high]: a value that only changes how things look.
    int clamped(std::string_view name, int low, int high) {
        return static_cast<int>(std::clamp<std::int64_t>(integer(name), low, high));
    }

    // 0/1, any non-zero number, or the texts "true" and "True".
    bool boolean(std::string_view name) {
        const Column c = column(name);
        switch (stmt_.columnType(c.index)) {
        case SQLITE_INTEGER:
            return stmt_.columnInt(c.index) != 0;
        case SQLITE_FLOAT:
            return stmt_.columnDouble(c.index) != 0.0;
        case SQLITE_TEXT: {
            const QByteArrayView t = view(c);
            return t == "true" || t == "True" || stmt_.columnInt(c.index) != 0;
        }
        default:
            return false;
        }
    }

    QString text(std::string_view name) { return QString::fromUtf8(view(column(name))); }

    // A word or a clue of at most limit characters, decoded into text (whose room serves row
    // after row, so a long list makes no string per value); a longer one refuses the file as
    // damaged, for that reason.
    const QString& limited(Column c, int limit, ReadFailure tooLong, QString& text) {
        const QByteArrayView utf8 = view(c);
        // Every character takes at least one byte, at most four.
        if (utf8.size() > 4 * static_cast<qsizetype>(limit)) {
            throw UnreadableFile(tooLong, nameOf(c.name) + QStringLiteral(" too long"));
        }
        decode(utf8, text);
        if (longerThan(text, limit)) {
            throw UnreadableFile(tooLong, nameOf(c.name) + QStringLiteral(" too long"));
        }
        return text;
    }
    const QString& word(Column c, QString& text) {
        return limited(c, kMaxWordLength, ReadFailure::WordTooLong, text);
    }
    const QString& clue(Column c, QString& text) {
        return limited(c, kMaxClueLength, ReadFailure::ClueTooLong, text);
    }

    // The value's bytes, valid until the next row.
    QByteArrayView view(Column c) {
        const QByteArrayView value = stmt_.columnView(c.index);
        textBudget_ -= value.size();
        if (textBudget_ < 0) {
            throw UnreadableFile::overLimit(ReadFailure::TooMuchText, readBudget().textBytes,
                                            QStringLiteral("More text than a read takes"));
        }
        return value;
    }
    QByteArray bytes(std::string_view name) {
        const QByteArrayView value = view(column(name));
        return value.isEmpty() ? QByteArray() : QByteArray(value.data(), value.size());
    }

private:
    static sqlite::Statement prepared(sqlite::Db& db, std::string_view table,
                                      const ReadStop& stop) {
        stop.step();
        checkColumns(db, table);
        return db.prepare("select * from " + std::string(table));
    }

    std::string_view table_;
    sqlite::Statement stmt_;
    std::int64_t& textBudget_;
    const ReadStop& stop_;
    int rows_ = 0;
};

// How many rows a table holds, as many as a read takes at most. Counted a row at a time, so
// that the work counts against the read's budget: the engine's own count(*) walks the whole
// table inside one step, however often its b-tree names the same page.
qsizetype rowsIn(sqlite::Db& db, std::string_view table) {
    sqlite::Statement count = db.prepare("select count(1) from " + std::string(table));
    return count.step()
               ? static_cast<qsizetype>(std::clamp<std::int64_t>(count.columnInt(0), 0, kMaxRows))
               : 0;
}

// Room in a list for a table's rows before they are read, so that its storage is not copied
// over and over as it grows: the entries at once, the texts once the first rows have shown
// how long they run (never more than the rest of the read's text budget decodes to).
class ListRoom {
public:
    ListRoom(SortedList& list, qsizetype rows)
        : list_(list), rows_(rows), sample_(std::max<qsizetype>(kSampleRows, rows / 16)),
          textBefore_(list.textSize()) {
        list.reserve(rows, 0);
    }

    void added(std::int64_t textBudget) {
        if (++read_ != sample_ || read_ >= rows_) {
            return;
        }
        const double perRow = static_cast<double>(list_.textSize() - textBefore_) / read_;
        const double guess = perRow * static_cast<double>(rows_ - read_) * 1.125;
        list_.reserve(0, static_cast<qsizetype>(std::min(
                             guess, static_cast<double>(std::max<std::int64_t>(textBudget, 0)))));
    }

private:
    static constexpr qsizetype kSampleRows = 1024;

    SortedList& list_;
    qsizetype rows_;
    qsizetype sample_;
    qsizetype textBefore_;
    qsizetype read_ = 0;
};

// The characters of a grid or mask text. Strict UTF-8: a cell is one whole code point.
std::u32string cellsOf(const QByteArray& utf8) {
    std::u32string out;
    out.reserve(static_cast<std::size_t>(utf8.size()));
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.constData());
    const auto* end = p + utf8.size();
    while (p < end) {
        const unsigned char b = *p++;
        char32_t c = 0;
        int more = 0;
        char32_t least = 0;
        if (b < 0x80) {
            out.push_back(b);
            continue;
        }
        if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            more = 1;
            least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            more = 2;
            least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            more = 3;
            least = 0x10000;
        } else {
            throw Damaged(QStringLiteral("A grid text is not UTF-8"));
        }
        if (end - p < more) {
            throw Damaged(QStringLiteral("A grid text ends inside a character"));
        }
        for (int k = 0; k < more; ++k) {
            if ((p[k] & 0xC0) != 0x80) {
                throw Damaged(QStringLiteral("A grid text is not UTF-8"));
            }
            c = (c << 6) | (p[k] & 0x3F);
        }
        p += more;
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            throw Damaged(QStringLiteral("A grid text is not UTF-8"));
        }
        out.push_back(c);
    }
    return out;
}

// A grid or mask text of exactly one character per cell.
std::u32string cellText(Rows& row, std::string_view name, int width, int height) {
    std::u32string cells = cellsOf(row.bytes(name));
    if (cells.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw Damaged(nameOf(name) + QStringLiteral(" does not hold one character per cell"));
    }
    return cells;
}

// The stored picture; none when it is no PNG, too large or cannot be decoded.
QImage backdropFrom(const QByteArray& png) {
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(kPictureAllocationMB);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
        return {};
    }
    return reader.read();
}

void readFlags(Rows& row, std::span<const FlagColumn> columns, PuzzleDocument& doc) {
    for (const FlagColumn& column : columns) {
        doc.*column.member = row.boolean(column.name);
    }
}

void readCase(Rows& flags, PuzzleDocument& doc) {
    readFlags(flags, std::span(kOtherFlags).last(kCaseButtons), doc);
}

// Everything after the version, in the order a window reads it; a failure leaves what was
// read so far in doc. False when the document's picture could not be read and was left out.
bool readDocument(sqlite::Db& db, PuzzleDocument& doc, std::int64_t& textBudget,
                  std::optional<double> startDraw, const ReadStop& stop) {
    QString wordText;
    QString clueText;
    doc.fullWordList.Empty();
    {
        Rows rows(db, "fullwordlist", textBudget, stop);
        const Rows::Column word = rows.column("fwlword");
        const Rows::Column clue = rows.column("clue");
        ListRoom room(doc.fullWordList, rowsIn(db, "fullwordlist"));
        while (rows.next()) {
            doc.fullWordList.Add(rows.word(word, wordText), rows.clue(clue, clueText));
            room.added(textBudget);
        }
    }

    Rows grid(db, "grid", textBudget, stop);
    grid.first();
    const int width = grid.checked("puzWidth", 1, kMaxGridSide);
    const int height = grid.checked("puzHeight", 1, kMaxGridSide);
    const bool isPicture = grid.boolean("isPicture");
    doc.picScale = grid.clamped("picScale", 0, kMaxPicScale);
    doc.thePhrase = grid.text("thePhrase");
    doc.theLocked = grid.text("theLocked");
    doc.theInstructions = grid.text("theInstructions");
    // Width before height, as the window takes them.
    doc.EditField4 = QString::number(width);
    doc.EditField3 = QString::number(height);
    doc.theFont = grid.text("theFont");
    doc.theFontSize = grid.clamped("theFontSize", 0, kMaxFontSize);
    doc.theFontSpacing = grid.clamped("theFontSpacing", 0, kMaxFontSize);
    doc.theTitleFont = grid.text("theTitleFont");
    doc.theTitleFontSize = grid.clamped("theTitleFontSize", 0, kMaxFontSize);
    doc.theWordFont = grid.text("theWordFont");
    doc.theWordFontSize = grid.clamped("theWordFontSize", 0, kMaxFontSize);
    for (std::size_t d = 0; d < kDirectionColumns.size(); ++d) {
        doc.dirCheck.at(d) = grid.boolean(kDirectionColumns.at(d));
    }
    for (std::size_t k = 0; k < kLengthColumns.size(); ++k) {
        doc.CBLength1.at(k) = grid.boolean(kLengthColumns.at(k));
    }
    readFlags(grid, kGridOptions, doc);
    doc.EditHeader = grid.text("editHeader");
    doc.maskValid = grid.boolean("maskValid");

    {
        Rows flags(db, "otherFlags", textBudget, stop);
        flags.first();
        readCase(flags, doc);
    }

    bool pictureRead = true;
    framework::MappedVector<PopLetter> placements;
    doc.wordList.Empty();
    {
        Rows rows(db, "wordlist", textBudget, stop);
        const Rows::Column word = rows.column("wlword");
        const Rows::Column clue = rows.column("clue");
        const Rows::Column xpos = rows.column("xpos");
        const Rows::Column ypos = rows.column("ypos");
        const Rows::Column dir = rows.column("direction");
        const qsizetype count = rowsIn(db, "wordlist");
        // Most documents show every word of their list: while the rows repeat the full
        // list's, they are only counted, and the list is then made of the full list's entries
        // without a copy. The first row that differs ends that.
        const SortedList& full = doc.fullWordList;
        bool repeating = count == full.GetNumber();
        int repeated = 0;
        std::optional<ListRoom> room;
        if (!repeating) {
            room.emplace(doc.wordList, count);
        }
        placements.reserve(static_cast<std::size_t>(count));
        framework::prefault(placements.data(), placements.capacity() * sizeof(PopLetter));
        while (rows.next()) {
            const QString& shownWord = rows.word(word, wordText);
            const QString& shownClue = rows.clue(clue, clueText);
            if (repeating && repeated < full.GetNumber() && full.wordView(repeated) == shownWord &&
                full.clueView(repeated) == shownClue) {
                ++repeated;
            } else {
                if (repeating) {
                    repeating = false;
                    doc.wordList.repeatFirst(full, repeated);
                    room.emplace(doc.wordList, count - repeated);
                }
                doc.wordList.Add(shownWord, shownClue);
                room->added(textBudget);
            }
            const int x = rows.checked(xpos, 0, width - 1);
            const int y = rows.checked(ypos, 0, height - 1);
            const int direction = rows.checked(dir, 0, kDirectionCount - 1);
            placements.emplace_back(U'x', x, y, direction);
        }
        if (repeating) {
            doc.wordList.repeatFirst(full, repeated);
        }
    }
    const std::shared_ptr<Puzzle> z = loadingPuzzle(doc, width, height, startDraw);
    if (!z) {
        throw Damaged(QStringLiteral("No room for the puzzle"));
    }
    z->setNumberOfWords(static_cast<int>(placements.size()));
    z->setPlacements(std::move(placements));

    Rows blobs(db, "theBlobs", textBudget, stop);
    blobs.first();
    const std::u32string solution = cellText(blobs, "theGrid", width, height);
    const std::u32string display = cellText(blobs, "theDisplayGrid", width, height);
    const QByteArray maskText = blobs.bytes("theMask");
    const QByteArray picture = blobs.bytes("thePicture");
    blobs.integer("thePictureLength"); // always 0, never used
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            z->setGrid(c, r, framework::Chr(solution[static_cast<std::size_t>(r * width + c)]));
        }
    }
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            z->setdGrid(c, r, framework::Chr(display[static_cast<std::size_t>(r * width + c)]));
        }
    }
    if (doc.maskValid) {
        const std::u32string cells = cellsOf(maskText);
        if (cells.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
            throw Damaged(QStringLiteral("theMask does not hold one character per cell"));
        }
        PuzzleMask mask(width, height);
        for (int r = 1; r <= height; ++r) {
            for (int c = 1; c <= width; ++c) {
                const char32_t ch = cells[static_cast<std::size_t>((r - 1) * width + (c - 1))];
                mask.setValue(c, r, ch == U'0' ? 0 : 1);
            }
        }
        doc.mask = std::move(mask);
        if (isPicture) {
            // A picture that cannot be read is left out; the puzzle does not depend on it.
            QImage backdrop = backdropFrom(picture);
            pictureRead = !backdrop.isNull();
            if (pictureRead) {
                doc.maskBD = std::move(backdrop);
            }
        }
    }

    {
        Rows flags(db, "otherFlags", textBudget, stop);
        flags.first();
        // The case buttons once more, with everything else.
        readFlags(flags, kOtherFlags, doc);
    }

    Rows letters(db, "fillStuff", textBudget, stop);
    letters.first();
    doc.OnlyWordLetters = letters.boolean("onlyWordLetters");
    doc.OnlyFillLetters = letters.boolean("onlyFillLetters");
    doc.WordLetters = letters.text("wordLetters");
    doc.FillLetters = letters.text("fillLetters");
    return pictureRead;
}

// The log named path + suffix, when there is one to take in: none when there is no such file,
// when it is empty, or when it is no regular file (no engine could use it). One too large
// refuses the document; one that cannot be read refuses it with the system's reason.
std::optional<QByteArray> logBeside(const QString& path, const QString& suffix) {
    framework::FileContents log = framework::readRegularFile(path + suffix, kMaxFileBytes);
    switch (log.status) {
    case framework::ReadStatus::Read:
        return log.data.isEmpty() ? std::nullopt : std::optional<QByteArray>(std::move(log.data));
    case framework::ReadStatus::Missing:
    case framework::ReadStatus::Folder:
    case framework::ReadStatus::NotRegular:
        return std::nullopt;
    case framework::ReadStatus::TooLarge:
        throw UnreadableFile::overLimit(ReadFailure::TooLarge, kMaxFileBytes,
                                        QStringLiteral("Its log is too large"));
    case framework::ReadStatus::Stopped:
    case framework::ReadStatus::Failed:
        break;
    }
    if (log.error == ENAMETOOLONG) {
        return std::nullopt; // the file's name leaves no room for a log's
    }
    throw UnreadableFile(ReadFailure::System, QStringLiteral("Its log could not be read"),
                         log.error);
}

// Whether the system's reason is a full disk (or the user's share of it used up).
bool noRoom(int error) {
    return error == ENOSPC || error == EDQUOT;
}

// The temporary folder could not take what recovering the document's log needs (error: the
// errno value): the folder is named with the system's reason; the document is not to blame.
[[noreturn]] void privateFolderFailed(const QString& detail, int error) {
    throw UnreadableFile(noRoom(error) ? ReadFailure::NoRoomForLog : ReadFailure::TempFolder,
                         detail, error != 0 ? error : EIO);
}

// Puts bytes into the private folder as the file name, or says why not.
void copyInto(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    const framework::Replacement copy = framework::replaceFile(folder.filePath(name), bytes);
    if (!copy.done()) {
        privateFolderFailed(QStringLiteral("No private copy"), copy.error);
    }
}

// The engine brings the private copy up to date with its logs. What the temporary folder
// fails to give it (room, or the system's file calls) is the folder's failure, never the
// document's.
void recoverCopy(const QString& copyPath, const ReadStop& stop) {
    try {
        sqlite::Db::recoverInFolder(copyPath, untrustedLimits(stop.token()));
    } catch (const sqlite::WorkSpent&) {
        throw; // the logs take more work than any document's: the file is to blame
    } catch (const sqlite::SqliteError& e) {
        if (stop.requested() || framework::quitRequested()) {
            throw ReadStopped(); // nothing is said about the file
        }
        const int primary = e.code() & 0xFF;
        if (primary == SQLITE_FULL || noRoom(e.systemError())) {
            throw UnreadableFile(ReadFailure::NoRoomForLog, e.message(),
                                 e.systemError() != 0 ? e.systemError() : ENOSPC);
        }
        if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) {
            privateFolderFailed(e.message(), e.systemError());
        }
        throw;
    }
}

// The logs an engine opening the file would take in: a write-ahead log, a hot journal.
struct Logs {
    std::optional<QByteArray> wal;
    std::optional<QByteArray> journal;

    bool any() const { return wal || journal; }
};

// The logs beside the file the path names, its links followed, as the engine finds them; they
// are only read. None when the file has gone since it was opened: what was opened is all
// there is.
Logs logsBeside(const QString& path) {
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty()) {
        return {};
    }
    return {logBeside(file, QStringLiteral("-wal")), logBeside(file, QStringLiteral("-journal"))};
}

// The file's bytes as an engine opening it would find them: with the committed changes of a
// write-ahead log taken in, or with a hot journal rolled back. Copies of the file and its logs
// are brought up to date in a private folder; a stop asked for ends that work too.
QByteArray withLogsTakenIn(const Logs& logs, QByteArray image, const ReadStop& stop) {
    const std::optional<QByteArray>& wal = logs.wal;
    const std::optional<QByteArray>& journal = logs.journal;
    // In the folder named, never elsewhere: Qt's own choice falls back on the root folder
    // when TMPDIR names one that is not there.
    errno = 0;
    const QTemporaryDir folder(
        QDir(framework::temporaryFolder()).filePath(QStringLiteral("kestrane-XXXXXX")));
    if (!folder.isValid()) {
        privateFolderFailed(QStringLiteral("No private folder"), errno);
    }
    const QString copy = QStringLiteral("document");
    copyInto(folder, copy, image);
    image.clear();
    if (wal) {
        copyInto(folder, copy + QStringLiteral("-wal"), *wal);
    }
    if (journal) {
        copyInto(folder, copy + QStringLiteral("-journal"), *journal);
    }
    const QString copyPath = QFileInfo(folder.filePath(copy)).canonicalFilePath();
    if (copyPath.isEmpty()) {
        privateFolderFailed(QStringLiteral("No private copy"), ENOENT);
    }
    stop.step();
    recoverCopy(copyPath, stop);
    stop.step();
    framework::FileContents recovered = framework::readRegularFile(copyPath, kMaxFileBytes);
    switch (recovered.status) {
    case framework::ReadStatus::Read:
        return std::move(recovered.data);
    case framework::ReadStatus::TooLarge:
        throw UnreadableFile::overLimit(ReadFailure::TooLarge, kMaxFileBytes,
                                        QStringLiteral("Too large with its log"));
    case framework::ReadStatus::Failed:
        privateFolderFailed(QStringLiteral("The private copy could not be read"), recovered.error);
    default:
        // Only what the logs made the engine do can take the copy away.
        throw Damaged(QStringLiteral("The logs left no document"));
    }
}

// The engine's connection to the opened document: the file read in place, or, with a log
// beside it, read whole and brought up to date with the log first.
sqlite::Db openDocument(const QString& path, framework::OpenedFile file, const ReadStop& stop) {
    const Logs logs = logsBeside(path);
    if (!logs.any()) {
        return sqlite::Db::openUntrusted(std::move(file), kMaxValueBytes,
                                         untrustedLimits(stop.token()));
    }
    framework::FileContents whole = framework::readOpenedFile(file, kMaxFileBytes, stop.token());
    if (whole.status != framework::ReadStatus::Read) {
        throwUnread(whole.status, whole.error, kMaxFileBytes);
    }
    return sqlite::Db::openUntrusted(withLogsTakenIn(logs, std::move(whole.data), stop),
                                     kMaxValueBytes, untrustedLimits(stop.token()));
}

// Why the engine could not go on with the file.
ReadFailure failureOf(const sqlite::SqliteError& e) {
    switch (e.code() & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ReadFailure::BusyOrLocked;
    case SQLITE_NOTADB:
        return ReadFailure::NotADocument;
    case SQLITE_NOMEM:
        return ReadFailure::NoMemory;
    default:
        // Corrupt, a value too long: the file is to blame.
        return ReadFailure::Damaged;
    }
}

} // namespace

ScopedReadBudget::ScopedReadBudget(std::int64_t steps, std::chrono::milliseconds cpu)
    : ScopedReadBudget(steps, cpu, kMaxTextBytes) {}

ScopedReadBudget::ScopedReadBudget(std::int64_t steps, std::chrono::milliseconds cpu,
                                   std::int64_t textBytes) {
    readBudget() = {steps, cpu, textBytes};
}

ScopedReadBudget::~ScopedReadBudget() {
    readBudget() = {};
}

LoadedDocument read(const QString& path, PuzzleDocument base, const std::u32string& allowedFill,
                    std::optional<double> startDraw, const ReadStop& stop) {
    LoadedDocument loaded = startLoading(path, std::move(base));
    readOrFail(loaded, [&] {
        try {
            // A file that does not begin as a database is none: told without reading it
            // whole, however large it is.
            const framework::FileContents head =
                framework::readRegularFileHead(path, kDatabaseHeader.size());
            if (head.status != framework::ReadStatus::Read) {
                throwUnread(head.status, head.error, kMaxFileBytes);
            }
            if (head.data != kDatabaseHeader) {
                throw NotADocument(QStringLiteral("No database"));
            }
            // Opened once, without waiting, and read only when it is a regular file: a FIFO
            // put in its place cannot block the read.
            stop.step();
            framework::OpenedFile file = framework::openRegularFile(path, kMaxFileBytes);
            if (file.status != framework::ReadStatus::Read) {
                throwUnread(file.status, file.error, kMaxFileBytes);
            }
            sqlite::Db db = openDocument(path, std::move(file), stop);
            // The version first: a later program may keep other tables. A database without
            // the format's table of versions is another program's.
            const Schema schema = readSchema(db);
            constexpr std::array<std::string_view, 1> kVersions{"versions"};
            checkSchema<NotADocument>(schema, kVersions);
            checkColumns<NotADocument>(db, "versions");
            std::int64_t textBudget = readBudget().textBytes;
            {
                Rows versions(db, "versions", textBudget, stop);
                versions.first();
                if (versions.integer("fileVersion") != kFileVersion) {
                    return LoadOutcome::NewerVersion;
                }
            }
            checkSchema<Damaged>(schema, kTables);
            loaded.pictureLeftOut = !readDocument(db, loaded.document, textBudget, startDraw, stop);
            return LoadOutcome::Loaded;
        } catch (const sqlite::WorkSpent& e) {
            throw UnreadableFile(ReadFailure::TooComplex, e.message());
        } catch (const sqlite::SqliteError& e) {
            // Stopped inside the engine (the program is ending): nothing is said about the file.
            if (stop.requested() || framework::quitRequested()) {
                throw ReadStopped();
            }
            // The file could not be read: the system's reason, as for any file.
            if ((e.code() & 0xFF) == SQLITE_IOERR && e.systemError() != 0) {
                throw UnreadableFile(ReadFailure::System, e.message(), e.systemError());
            }
            throw UnreadableFile(failureOf(e), e.message());
        }
    });
    finishLoading(loaded, allowedFill, stop);
    return loaded;
}

} // namespace PuzzleDatabase
