// Writes a few well-formed puzzle databases into a folder, as seeds for the puzzle database fuzzer.
#include "document/PuzzleDocument.h"
#include "files/PuzzleDatabase.h"
#include "files/Sqlite.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"
#include "puzzle/WordRules.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Besides plain ASCII, one word holds a Latin-1 letter and one a character beyond the Basic
// Multilingual Plane, which a QString stores as a surrogate pair.
const QStringList kShortWords{QStringLiteral("cat"), QStringLiteral("dog"),
                              QStringLiteral("na\u00EFve"), QStringLiteral("x\U0001D538y")};

// Built from UCS-4, so a character beyond the Basic Multilingual Plane counts once: three of
// U+1D538 give six UTF-16 units; n must not be negative.
QString repeated(char32_t c, int n) {
    const std::u32string text(static_cast<std::size_t>(n), c);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// Each word across its own row from the first column, so that every placement spells its
// word; the words that do not fit are left out. Each word's clue is clueLength characters
// long, or "clue " and the word.
PuzzleDocument seed(int width, int height, bool mask, bool picture,
                    const QStringList& candidates = kShortWords, int clueLength = -1) {
    PuzzleDocument d;
    QStringList words;
    for (const QString& w : candidates) {
        // A word is kept only if its length fits a row and rows remain: at width 3 and height 2
        // only "cat" and "dog" are kept, "naïve" being too long and the rows then full.
        if (framework::Len(w) <= width && words.size() < height) {
            words << w;
        }
    }
    for (const QString& w : words) {
        const QString clue =
            clueLength < 0 ? QStringLiteral("clue ") + w : repeated(U'c', clueLength);
        d.fullWordList.Add(w, clue);
        d.wordList.Add(w, clue);
    }
    d.fullWordList.CleanAlpha();
    d.wordList.CleanAlpha();
    PuzzleSettings size;
    size.width = width;
    size.height = height;
    std::shared_ptr<Puzzle> z = Puzzle::create(size, true);
    // Row r of the grid spells the r-th word in the list's order after CleanAlpha; rows past the
    // last word stay without letters.
    std::vector<QString> longestFirst;
    for (int i = 0; i < d.wordList.GetNumber(); ++i) {
        longestFirst.push_back(d.wordList.GetWordL(i));
    }
    for (int r = 0; r < height; ++r) {
        const std::u32string letters =
            r < static_cast<int>(longestFirst.size())
                ? framework::toCodePoints(longestFirst[static_cast<std::size_t>(r)])
                : std::u32string();
        for (int c = 0; c < width; ++c) {
            const auto k = static_cast<std::size_t>(c);
            // Past its word a row holds Chr(0) in the grid but 'A' plus the row in the dGrid: in
            // the 5-wide seed, row 0 spells "cat" and then has two empty cells, shown as 'A'.
            z->setGrid(c, r, framework::Chr(k < letters.size() ? letters[k] : 0));
            z->setdGrid(
                c, r,
                framework::Chr(k < letters.size() ? letters[k] : U'A' + static_cast<char32_t>(r)));
        }
    }
    for (int i = 0; i < d.wordList.GetNumber(); ++i) {
        // One stack of one placed letter per word, so lettersPlaced gets as many entries as the
        // word list has words.
        StackLetter stack(1);
        stack.push(PopLetter(U'x', 0, i, 2));
        z->lettersPlaced().push_back(stack);
    }
    z->setWordList(longestFirst);
    z->setNumberOfWords(d.wordList.GetNumber());
    d.z = z;
    d.maskValid = mask;
    // Cell (1, 1) lies in every seed's grid, since each is at least 2 wide and 2 high.
    d.mask = PuzzleMask(width, height);
    d.mask.setValue(1, 1, 1);
    if (picture) {
        // A 2 by 2 picture at half opacity (alpha 128), so a written file also carries picture
        // data.
        d.maskBD = QImage(2, 2, QImage::Format_ARGB32);
        d.maskBD.fill(QColor(10, 20, 30, 128));
    }
    return d;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const struct {
        const char* name;
        int width, height;
        bool mask, picture;
    } seeds[] = {{"small.RezI", 3, 2, false, false}, {"masked.RezI", 5, 4, true, true}};
    for (const auto& s : seeds) {
        const PuzzleDatabase::SaveResult r =
            PuzzleDatabase::write(seed(s.width, s.height, s.mask, s.picture),
                                  folder.filePath(QString::fromLatin1(s.name)));
        // The first seed that fails to save ends the run with status 1, unlike the usage error's
        // 2.
        if (!r.saved) {
            std::fprintf(stderr, "%s: %s\n", s.name, qPrintable(r.message));
            return 1;
        }
    }

    // Words and clues as long as a document may hold them, then the same file with one word
    // and one clue a character longer than that.
    const QStringList longWords{repeated(U'a', kMaxWordLength), repeated(U'b', kMaxWordLength),
                                repeated(U'\U0001D538', kMaxWordLength)};
    // Its width is kMaxWordLength, so each long word fills its row exactly; the three long words
    // fill the three rows.
    const QString atTheCaps = folder.filePath(QStringLiteral("long-texts.RezI"));
    const PuzzleDatabase::SaveResult r = PuzzleDatabase::write(
        seed(kMaxWordLength, 3, false, false, longWords, kMaxClueLength), atTheCaps);
    if (!r.saved) {
        std::fprintf(stderr, "long-texts.RezI: %s\n", qPrintable(r.detail));
        return 1;
    }
    const struct {
        const char* name;
        const char* update;
    } beyond[] = {
        {"word-too-long.RezI", "update fullwordlist set fwlword = fwlword || 'a' where rowid = 1"},
        {"clue-too-long.RezI", "update wordlist set clue = clue || 'c' where rowid = 2"},
    };
    for (const auto& b : beyond) {
        const QString file = folder.filePath(QString::fromLatin1(b.name));
        // QFile::copy does not replace an existing file, so one left by an earlier run is removed
        // first.
        QFile::remove(file);
        if (!QFile::copy(atTheCaps, file)) {
            std::fprintf(stderr, "%s: not copied\n", b.name);
            return 1;
        }
        try {
            sqlite::Db db = sqlite::Db::create(file);
            // Lengthens a single stored word or clue by one character, so the file is exactly one
            // character beyond a limit that the written file reached exactly.
            db.exec(b.update);
        } catch (const sqlite::SqliteError& e) {
            std::fprintf(stderr, "%s: %s\n", b.name, qPrintable(e.message()));
            return 1;
        }
    }
    return 0;
}
