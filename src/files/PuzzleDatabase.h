#pragma once

#include "document/PuzzleDocument.h"
#include "files/LoadedDocument.h"
#include "files/ReadStop.h"

#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sqlite {
class Db;
}

// The puzzle database document: one SQLite file of seven tables holding one document.
namespace PuzzleDatabase {

inline constexpr int kFileVersion = 1;

// The seven tables, in the order they are created. The texts are part of the format.
inline constexpr std::array<std::string_view, 7> kCreateStatements{
    "create table fullwordlist(fwlword VarChar not NULL, clue varchar)",
    "create table wordlist(wlword VarChar  not NULL, xpos integer, ypos integer, direction "
    "integer, clue varchar)",
    "create table grid(theFont VarChar, theFontSize integer, theFontSpacing integer, "
    "theTitleFont varchar, theTitleFontSize integer, theWordFont varchar, theWordFontSize "
    "integer, dir0 boolean, dir1 boolean, dir2 Boolean, dir3 Boolean, dir4 Boolean, dir5 "
    "Boolean, dir6 Boolean, dir7 Boolean, len0 Boolean, len1 Boolean, len2 Boolean, len3 "
    "Boolean, len4 Boolean, len5 Boolean, len6 Boolean, len7 Boolean, len8 Boolean, len9 "
    "Boolean, len10 Boolean, len11 Boolean, len12 Boolean, len13 Boolean, len14 Boolean, len15 "
    "Boolean, fillUsed Boolean, allowDuplicates Boolean, showSolution Boolean, printHeader "
    "Boolean, printWords Boolean, editHeader varchar,  maskValid Boolean, isPicture Boolean, "
    "picScale integer, puzWidth integer, puzHeight integer, thePhrase varchar, theLocked "
    "varchar, theInstructions varchar)",
    "create table theBlobs(thePicture blob, theGrid varchar, theDisplayGrid varchar, theMask "
    "varchar, thePictureLength integer)",
    "create table otherFlags(useInstructions Boolean, usePhrase Boolean, useLocked Boolean, "
    "listBelow Boolean, printWords Boolean, useClues Boolean, lockBT Boolean, lockRL Boolean, "
    "phraseBT Boolean, phraseRL Boolean, tUPPER Boolean, tlower Boolean, tMiXeD Boolean)",
    "create table fillStuff(onlyWordLetters Boolean, onlyFillLetters Boolean, wordLetters "
    "varchar, fillLetters varchar)",
    "create table versions(fileVersion integer, numPics integer)",
};

// The tables' names, in the order they are created.
inline constexpr std::array<std::string_view, 7> kTables{
    "fullwordlist", "wordlist", "grid", "theBlobs", "otherFlags", "fillStuff", "versions"};

namespace SaveTexts {
inline const QString kFileError = QStringLiteral("A file error occurred"); // no file made
inline const QString kNotCreated = QStringLiteral("Database not created");
inline const QString kSaveFailed = QStringLiteral("A file error ocurred"); // writing failed
inline const QString kOutOfBounds = QStringLiteral("Internal out of bounds error");
} // namespace SaveTexts

// How a save ended: nothing to say when it succeeded, else the one message for the user, and
// under it, where the system gave one, the file's name and the system's reason.
struct SaveResult {
    bool saved = false;
    QString message;
    QString detail;
};

// Called after each table's rows are in, with the table's name; a failure it throws fails the
// save there (tests break a save part way with it).
using TableHook = std::function<void(std::string_view table)>;

// The create step: the seven tables, in their order, in an empty database.
void saveAllDBCreateDB(sqlite::Db& db);
// The document's rows, table by table: fullwordlist, wordlist, theBlobs, grid, otherFlags,
// fillStuff, versions. Row i of wordlist pairs display-list word i (alphabetical) with the
// placement of the puzzle's word i (longest first). The document needs its puzzle.
void saveAllDB(sqlite::Db& db, const PuzzleDocument& doc, const TableHook& afterTable = {});

// Saves the document as the file at path, never destroying what is there: the checked writer
// (framework::replaceFile) has a complete new database written beside it, without a journal;
// then the logs another program's database engine left beside the earlier file ("-wal",
// "-shm", "-journal"), which the next engine to open the file would play into it, are taken
// out of the way (what they hold is first taken into the earlier file where it is, so a save
// cut off at any instant leaves the name opening as the earlier document, with its logs'
// changes, or as the new one); only then does the new file take the name, and it is stamped
// with the document's Mac codes. A failure leaves the earlier document as it opened and no
// stray file behind; so does a read-only file, which is refused with the system's reason. A
// document whose puzzle's placements do not spell its display list's words
// (checkPlacementsSpell), or that holds anything its reader would refuse (a word or clue
// longer than kMaxWordLength or kMaxClueLength, more rows, a larger grid, or more text in a
// row or in all than a read takes), is refused with the reason, and the file at path is left
// as it was.
SaveResult write(const PuzzleDocument& doc, const QString& path, const TableHook& afterTable = {});

// Reads the document at path over base (a new window's document), as untrusted input: the
// file is read once into memory (a regular file only, never waited on) and only read there,
// as an engine opening it would find it: with the committed changes of a write-ahead log
// beside it, or a hot journal beside it rolled back (Db::recoverInFolder, on private copies
// in the temporary folder; the file and its logs are only read; a temporary folder without
// room for them is NoRoomForLog, one that fails otherwise TempFolder, never damage); its
// schema must hold the seven names as plain tables and no view or trigger; a table is read
// only when its columns are those of its create text, by name and in order, with none hidden
// or generated; the engine's work is
// bounded in steps and in the reading thread's processor time (a file that spends it all is
// TooComplex, on an idle machine as on a busy one); and every size, length, position,
// direction, count and the picture are checked before they are used (a word or clue longer
// than any the program takes refuses the file as WordTooLong or ClueTooLong). Its version is
// read from "versions" before the other six tables are asked for (so a newer file is refused
// as newer); a picture that cannot be decoded is left out (pictureLeftOut). A whole read ends
// finished (finishLoading, with the allowed fill characters). Never throws for anything the
// file holds. A read on a worker thread gives the puzzle's startDraw (see Puzzle::create):
// nothing else of it touches what belongs to the main thread. It takes a step of stop before
// each table, every ReadStop::kRowsPerStep rows and between its stages, and the logs' recovery
// ends when a stop is asked for: a stopped read throws ReadStopped.
LoadedDocument read(const QString& path, PuzzleDocument base, const std::u32string& allowedFill,
                    std::optional<double> startDraw = std::nullopt, const ReadStop& stop = {});

// Test hook: while alive, reads (and the take-in of an earlier file's logs before a save) may
// spend the given engine steps, processor time and bytes of text instead of kWorkBudget,
// kCpuBudget and kMaxTextBytes. Not nestable; no read or save may run on another thread
// meanwhile.
class ScopedReadBudget {
public:
    ScopedReadBudget(std::int64_t steps, std::chrono::milliseconds cpu);
    ScopedReadBudget(std::int64_t steps, std::chrono::milliseconds cpu, std::int64_t textBytes);
    ~ScopedReadBudget();
    ScopedReadBudget(const ScopedReadBudget&) = delete;
    ScopedReadBudget& operator=(const ScopedReadBudget&) = delete;
};

} // namespace PuzzleDatabase
