// A valid puzzle document of a given number of words, written with the format's own SQL: a
// grid of random letters and each word read off it from a random start in a random direction,
// so that every placement spells its word. Both word lists hold every word. Made without the
// program's lists, so it costs the same whatever they cost.
#pragma once

#include "files/PuzzleDatabase.h"
#include "files/Sqlite.h"
#include "puzzle/PuzzleTypes.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace bench {

// Writes a document with the given number of word rows on a side x side grid to path, deleting any
// file there first. It returns false when the engine raises SqliteError at any step, and true once
// the file is closed. With a word count of zero or less the loop adds nothing, and both word
// tables stay empty.
inline bool writeLargeDocument(const QString& path, int words, int side = 200) {
    QFile::remove(path);
    // Fixed seeds make each call with the same words and side write the same document.
    std::mt19937 gen(2024);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> length(3, 12);
    std::uniform_int_distribution<int> cell(0, side - 1);
    std::uniform_int_distribution<int> direction(0, kDirectionCount - 1);

    // The grid is row-major: cell (x, y) is at y * side + x, so with the default side of 200, cell
    // (3, 2) is at 403.
    std::string grid(static_cast<std::size_t>(side) * side, 'a');
    for (char& c : grid) {
        c = static_cast<char>('a' + letter(gen));
    }
    struct Word {
        std::string text;
        int x, y, dir;
    };
    std::vector<Word> list;
    list.reserve(static_cast<std::size_t>(words));
    // A draw whose last letter would leave the grid is thrown away and drawn again, so the loop
    // runs until the requested number of placements fit.
    while (static_cast<int>(list.size()) < words) {
        const int n = length(gen);
        const int x = cell(gen);
        const int y = cell(gen);
        const int dir = direction(gen);
        const auto k = static_cast<std::size_t>(dir);
        // This is the last letter's cell. With n = 5 from x = 198 and a step of 1 across, ex is
        // 202, past the edge, and the draw is retried.
        const int ex = x + kDirX[k] * (n - 1);
        const int ey = y + kDirY[k] * (n - 1);
        if (ex < 0 || ex >= side || ey < 0 || ey >= side) {
            continue;
        }
        std::string text;
        for (int i = 0; i < n; ++i) {
            // Each letter is copied from the cell it would be placed on, which is why every
            // placement spells its word.
            text += grid[static_cast<std::size_t>((y + kDirY[k] * i) * side + x + kDirX[k] * i)];
        }
        list.push_back({std::move(text), x, y, dir});
    }
    // Stored alphabetically; row i's placement is that of word i taken longest first (a
    // stable sort of the alphabetical order).
    std::sort(list.begin(), list.end(),
              [](const Word& a, const Word& b) { return a.text < b.text; });
    // longest holds indices into the alphabetical list, longest text first, with equal lengths
    // keeping their alphabetical order.
    std::vector<std::size_t> longest(list.size());
    std::iota(longest.begin(), longest.end(), 0);
    std::stable_sort(longest.begin(), longest.end(), [&list](std::size_t a, std::size_t b) {
        return list[a].text.size() > list[b].text.size();
    });

    try {
        sqlite::Db db = sqlite::Db::create(path);
        // With no journal and no syncs, the bulk insert skips the engine's rollback file and disk
        // flushes, giving up the ability to roll back for a faster write.
        db.exec("PRAGMA journal_mode=OFF");
        db.exec("PRAGMA synchronous=OFF");
        // The format's tables must exist before any insert below.
        PuzzleDatabase::saveAllDBCreateDB(db);
        // One transaction covers every insert and is committed at the end.
        db.exec("BEGIN");
        {
            sqlite::Statement row = db.prepare("insert into fullwordlist values (?1, '')");
            for (const Word& w : list) {
                row.bindText(1, QByteArray::fromStdString(w.text));
                row.run();
            }
        }
        {
            sqlite::Statement row = db.prepare("insert into wordlist values (?1, ?2, ?3, ?4, '')");
            for (std::size_t i = 0; i < list.size(); ++i) {
                // Row i keeps word i's text but takes the placement of the ith longest word. For
                // alphabetical cat, dove, eel, longest is 1, 0, 2, so row 0 holds cat with dove's
                // start and direction.
                const Word& placed = list[longest[i]];
                row.bindText(1, QByteArray::fromStdString(list[i].text));
                row.bind(2, placed.x);
                row.bind(3, placed.y);
                row.bind(4, placed.dir);
                row.run();
            }
        }
        {
            // ?1 appears twice, so the one grid string fills both of those columns.
            sqlite::Statement row = db.prepare("insert into theBlobs values (x'', ?1, ?1, '', 0)");
            row.bindText(1, QByteArray::fromStdString(grid));
            row.run();
        }
        {
            sqlite::Statement row = db.prepare(
                "insert into grid (theFont, theFontSize, theFontSpacing, theTitleFont, "
                "theTitleFontSize, theWordFont, theWordFontSize, dir0, dir1, dir2, dir3, dir4, "
                "dir5, dir6, dir7, len0, len1, len2, len3, len4, len5, len6, len7, len8, len9, "
                "len10, len11, len12, len13, len14, len15, fillUsed, allowDuplicates, "
                "showSolution, printHeader, printWords, editHeader, maskValid, isPicture, "
                "picScale, puzWidth, puzHeight, thePhrase, theLocked, theInstructions) values "
                "('Helvetica', 12, 0, 'Helvetica', 18, 'Helvetica', 12, 1, 1, 1, 1, 1, 1, 1, 1, "
                "0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 'Large', 0, 0, "
                "100, ?1, ?1, '', '', '')");
            // ?1 stands for both puzWidth and puzHeight, so the stored grid is square.
            row.bind(1, side);
            row.run();
        }
        db.exec("insert into otherFlags values (0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1)");
        db.exec("insert into fillStuff values (0, 0, "
                "'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ', "
                "'ABCDEFGHIJKLMNOPQRSTUVWXYZ')");
        db.exec("insert into versions values (1, 0)");
        db.exec("COMMIT");
        db.close();
    } catch (const sqlite::SqliteError&) {
        return false;
    }
    return true;
}

} // namespace bench
