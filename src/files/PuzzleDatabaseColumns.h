#pragma once

// The Boolean columns of the puzzle database, and which document member each one holds, and
// the limits of what a file may hold. The writer and the reader both go by these: the writer
// makes no file that the reader would refuse.

#include "document/PuzzleDocument.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <array>
#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string_view>

namespace sqlite {
struct Limits;
}

namespace PuzzleDatabase {

// Every database file begins with these 16 bytes.
inline constexpr QByteArrayView kDatabaseHeader("SQLite format 3", 16);

// Far beyond any document the program writes, well within what a reader can hold.
inline constexpr int kMaxValueBytes = 64 << 20; // any one value, and any one row in all
inline constexpr std::int64_t kMaxTextBytes = std::int64_t{256} << 20; // all values together
// The work a read may take, counted in engine steps and in the reading thread's processor
// time (never time waited, which a busy machine stretches): far beyond what the largest
// document takes.
inline constexpr std::int64_t kWorkBudget = 200'000'000; // engine steps
inline constexpr std::chrono::seconds kCpuBudget{60};    // processor time, from the open
// The limits of every engine connection to a file the program did not write (a read, the
// recovery of its logs, the take-in of an earlier file's logs before a save), with stop: the
// budget above, or a test's (ScopedReadBudget).
sqlite::Limits untrustedLimits(std::stop_token stop = {});
// More than all the values a read may take, with room for the file's own structure.
inline constexpr qint64 kMaxFileBytes = kMaxTextBytes + kMaxValueBytes;
inline constexpr int kMaxRows = 1'000'000; // per table
inline constexpr int kMaxGridSide = 999;   // as the size fields allow
// What a row's record may add to its values: a header of at most nine bytes per column and
// nine for its own size.
inline constexpr int kRecordBytesPerColumn = 9;

// Table grid's direction flags (0 up, then clockwise) and word-length flags.
inline constexpr std::array<std::string_view, 8> kDirectionColumns{"dir0", "dir1", "dir2", "dir3",
                                                                   "dir4", "dir5", "dir6", "dir7"};
inline constexpr std::array<std::string_view, 16> kLengthColumns{
    "len0", "len1", "len2",  "len3",  "len4",  "len5",  "len6",  "len7",
    "len8", "len9", "len10", "len11", "len12", "len13", "len14", "len15"};

struct FlagColumn {
    std::string_view name;
    bool PuzzleDocument::*member;
};

// The options of table grid, after its direction and length flags.
inline constexpr std::array<FlagColumn, 5> kGridOptions{{
    {"fillUsed", &PuzzleDocument::CBFillUsed},
    {"allowDuplicates", &PuzzleDocument::CBDuplicates},
    {"showSolution", &PuzzleDocument::CBShowSolution},
    {"printHeader", &PuzzleDocument::CBPrintHeader},
    {"printWords", &PuzzleDocument::CBPrintWords},
}};

// Table otherFlags, whole; its last three are the case buttons.
inline constexpr std::array<FlagColumn, 13> kOtherFlags{{
    {"useInstructions", &PuzzleDocument::useInstructionsCheckBox},
    {"usePhrase", &PuzzleDocument::UsePhraseCheckBox},
    {"useLocked", &PuzzleDocument::theUseLockedCheckbox},
    {"listBelow", &PuzzleDocument::ListBelowCheckBox},
    {"printWords", &PuzzleDocument::CBPrintWords},
    {"useClues", &PuzzleDocument::UseCluesCheckBox},
    {"lockBT", &PuzzleDocument::lockedBottomToTop},
    {"lockRL", &PuzzleDocument::lockedRightToLeft},
    {"phraseBT", &PuzzleDocument::phraseBottomToTop},
    {"phraseRL", &PuzzleDocument::phraseRightToLeft},
    {"tUPPER", &PuzzleDocument::RadioButton1},
    {"tlower", &PuzzleDocument::RadioButton2},
    {"tMiXeD", &PuzzleDocument::RadioButton3},
}};
inline constexpr std::size_t kCaseButtons = 3;

} // namespace PuzzleDatabase
