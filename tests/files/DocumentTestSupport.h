#pragma once

#include "document/PuzzleDocument.h"
#include "files/Sqlite.h"
#include "puzzle/Puzzle.h"
#include "puzzle/WordRules.h"
#include "support/LetterGrid.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace docs {

// One placed word: where its solution box starts and which way it runs.
struct Placement {
    QString word;
    int x = 0;
    int y = 0;
    int direction = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
};

inline void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.word.toStdString() << " at " << p.x << "," << p.y << " dir " << p.direction;
}

// The puzzle's words in placement order with their start cells: where the solution boxes go.
inline std::vector<Placement> placementsOf(const Puzzle& z) {
    std::vector<Placement> out;
    for (std::size_t i = 0; i < z.wordList().size(); ++i) {
        const PopLetter start = z.lettersPlaced().at(i).first().value();
        out.push_back({z.wordList().at(i), start.xpos, start.ypos, start.direction});
    }
    return out;
}

// A finished puzzle as a run leaves it: both grids from rows of code points, the display list's
// words longest first, each with its start cell and direction, and the allowed directions.
inline std::shared_ptr<Puzzle> placedPuzzle(const std::vector<std::u32string>& solution,
                                            const std::vector<std::u32string>& display,
                                            const SortedList& shown,
                                            const std::vector<PopLetter>& starts,
                                            const std::array<bool, kDirectionCount>& directions) {
    std::shared_ptr<Puzzle> z =
        testsupport::letterPuzzle(testsupport::textRows(solution), testsupport::Grids::Solution);
    testsupport::writeRows(*z, testsupport::textRows(display), testsupport::Grids::Display);
    std::vector<QString> longestFirst;
    for (int i = 0; i < shown.GetNumber(); ++i) {
        longestFirst.push_back(shown.GetWordL(i));
    }
    z->setWordList(longestFirst);
    z->setNumberOfWords(static_cast<int>(starts.size()));
    for (const PopLetter& start : starts) {
        StackLetter stack(4);
        stack.push(start);
        stack.push(PopLetter(U'q', start.xpos, start.ypos, start.direction)); // not the first
        z->lettersPlaced().push_back(stack);
    }
    for (int d = 0; d < kDirectionCount; ++d) {
        z->setDirection(d, directions.at(static_cast<std::size_t>(d)));
    }
    return z;
}

// A 2 x 2 picture whose pixels differ in colour and transparency.
inline QImage translucentPicture() {
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    picture.setPixelColor(1, 0, QColor(0, 255, 0, 128));
    picture.setPixelColor(0, 1, QColor(0, 0, 255, 0));
    picture.setPixelColor(1, 1, QColor(10, 20, 30, 200));
    return picture;
}

// A document in which every stored value differs from what a new window holds: words and clues
// beyond ASCII (one letter outside the Basic Multilingual Plane), an empty cell (code 0) and a
// masked cell in the solution grid, words in four directions and sharing letters, each where
// its placement says, a mask in force over a translucent backdrop, words of equal length, and
// unusual settings.
inline PuzzleDocument sampleDocument() {
    PuzzleDocument d;
    const QStringList words{"naïve", "Dog", "ant", "cat", "x\U0001D538y"};
    const QStringList clues{"innocent ✓", "woof", "small", "", "outside the BMP"};
    for (qsizetype i = 0; i < words.size(); ++i) {
        d.fullWordList.Add(words.at(i), clues.at(i));
        d.wordList.Add(words.at(i), clues.at(i));
    }
    d.fullWordList.CleanAlpha();
    d.wordList.CleanAlpha();
    d.dirCheck = {true, false, true, true, false, false, true, false};
    // Longest first: naïve, then the three-letter words alphabetically: Dog, ant, cat, x𝔸y.
    // cat runs left and shares ant's t; x𝔸y runs down the last column.
    using namespace std::string_literals;
    d.z =
        placedPuzzle({U"na\u00EFvex"s, U"Dog \0\U0001D538"s, U"antacy"s},
                     {U"na\u00EFvex", U"Dog\u00DF\u4E2D\U0001D538", U"antacy"}, d.wordList,
                     {PopLetter(U'n', 0, 0, 2), PopLetter(U'D', 0, 1, 2), PopLetter(U'a', 0, 2, 2),
                      PopLetter(U'c', 4, 2, 6), PopLetter(U'x', 5, 0, 4)},
                     d.dirCheck);
    d.EditField4 = QStringLiteral("6");
    d.EditField3 = QStringLiteral("3");
    d.theFont = QStringLiteral("Beta Serif");
    d.theFontSize = 21;
    d.theFontSpacing = 25;
    d.theWordFont = QStringLiteral("Gämma");
    d.theWordFontSize = 13;
    d.theTitleFont = QStringLiteral("Delta");
    d.theTitleFontSize = 30;
    for (std::size_t i = 0; i < d.CBLength1.size(); ++i) {
        d.CBLength1.at(i) = i % 3 != 0;
    }
    d.RadioButton1 = false;
    d.RadioButton2 = false;
    d.RadioButton3 = true;
    d.CBFillUsed = false;
    d.CBDuplicates = false;
    d.CBShowSolution = false;
    d.CBPrintHeader = false;
    d.EditHeader = QStringLiteral("Animals — Tiere");
    d.CBPrintWords = false;
    d.UseCluesCheckBox = true;
    d.UsePhraseCheckBox = true;
    d.ListBelowCheckBox = true;
    d.theUseLockedCheckbox = true;
    d.useInstructionsCheckBox = true;
    d.mask = PuzzleMask(6, 3);
    d.mask.setValue(4, 2, 1);
    d.mask.setValue(6, 3, 1);
    d.maskValid = true;
    d.maskBD = translucentPicture();
    d.picScale = 55;
    d.thePhrase = QStringLiteral("hidden words");
    d.phraseRightToLeft = true;
    d.theLocked = QStringLiteral("LOCK");
    d.lockedBottomToTop = true;
    d.theInstructions = QStringLiteral("Find them.\nAll of them.");
    d.OnlyWordLetters = true;
    d.OnlyFillLetters = false;
    d.WordLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyzïDx\U0001D538");
    d.FillLetters = QStringLiteral("xyz");
    // Valid, as the end of the run that made it leaves it.
    d.buildPuzzle(d.z);
    d.keepPuzzle(d.z);
    return d;
}

// A document whose words and clues are as long as a document's may be: three words of
// kMaxWordLength characters (one of them beyond the Basic Multilingual Plane), each across its
// own row of a grid as wide, each with a clue of kMaxClueLength characters.
inline PuzzleDocument documentAtTheCaps() {
    PuzzleDocument d = sampleDocument();
    d.fullWordList.Empty();
    d.wordList.Empty();
    d.maskValid = false;
    d.mask = PuzzleMask();
    d.maskBD = QImage();
    d.OnlyWordLetters = false;
    d.RadioButton3 = true;
    d.CBLength1.fill(true);
    const std::vector<std::u32string> words = {std::u32string(kMaxWordLength, U'a'),
                                               std::u32string(kMaxWordLength, U'b'),
                                               std::u32string(kMaxWordLength, U'\U0001D538')};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const QString word = QString::fromUcs4(words[i].data(), kMaxWordLength);
        const QString clue(kMaxClueLength, QChar(u'0' + static_cast<char16_t>(i)));
        d.fullWordList.Add(word, clue);
        d.wordList.Add(word, clue);
    }
    d.fullWordList.CleanAlpha();
    d.wordList.CleanAlpha();
    std::vector<std::u32string> rows;
    std::vector<PopLetter> starts;
    for (int i = 0; i < d.wordList.GetNumber(); ++i) {
        const QString word = d.wordList.GetWordL(i);
        rows.push_back(word.toStdU32String());
        starts.emplace_back(word.toStdU32String().front(), 0, i, 2);
    }
    d.z = placedPuzzle(rows, rows, d.wordList, starts, d.dirCheck);
    d.EditField4 = QString::number(kMaxWordLength);
    d.EditField3 = QString::number(rows.size());
    d.buildPuzzle(d.z);
    d.keepPuzzle(d.z);
    return d;
}

inline std::vector<std::pair<QString, QString>> entriesOf(const SortedList& list) {
    std::vector<std::pair<QString, QString>> out;
    for (int i = 0; i < list.GetNumber(); ++i) {
        out.emplace_back(list.GetWord(i), list.GetClue(i));
    }
    return out;
}

// What no file holds, taken over from another document, so that == compares what files hold.
inline void takeUnstored(const PuzzleDocument& from, PuzzleDocument& to) {
    to.z = from.z;
    to.fullWordList = from.fullWordList; // compared entry by entry instead
    to.maskBD = from.maskBD;             // compared pixel by pixel instead
    to.theTextColour = from.theTextColour;
    to.theInstructionFont = from.theInstructionFont;
    to.theInstructionFontSize = from.theInstructionFontSize;
    to.drawBorder = from.drawBorder;
    to.eSpaceUnderList = from.eSpaceUnderList;
    to.plainMacType = from.plainMacType;
    to.plainMacCreator = from.plainMacCreator;
    to.styledMacType = from.styledMacType;
    to.styledMacCreator = from.styledMacCreator;
    if (from.modified() && !to.modified()) {
        // Turned round and back: the same directions, a change all the same.
        to.flipDirections();
        to.flipDirections();
    } else if (!from.modified() && to.modified()) {
        to.savedAs(to.saveTo);
    }
    to.saveTo = from.saveTo;
    to.saved = from.saved;
}

inline void expectSamePixels(const QImage& a, const QImage& b) {
    ASSERT_EQ(a.size(), b.size());
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int r = 0; r < x.height(); ++r) {
        for (int c = 0; c < x.width(); ++c) {
            EXPECT_EQ(x.pixel(c, r), y.pixel(c, r)) << c << "," << r;
        }
    }
}

inline void expectSamePuzzle(const Puzzle& a, const Puzzle& b) {
    ASSERT_EQ(a.getWidth(), b.getWidth());
    ASSERT_EQ(a.getHeight(), b.getHeight());
    for (int r = 0; r < a.getHeight(); ++r) {
        for (int c = 0; c < a.getWidth(); ++c) {
            EXPECT_EQ(a.gridCell(c, r), b.gridCell(c, r)) << "solution " << c << "," << r;
            EXPECT_EQ(a.dgridCell(c, r), b.dgridCell(c, r)) << "display " << c << "," << r;
        }
    }
    for (int d = 0; d < kDirectionCount; ++d) {
        EXPECT_EQ(a.getDirection(d), b.getDirection(d)) << "direction " << d;
    }
    EXPECT_EQ(placementsOf(a), placementsOf(b)) << "the solution boxes move";
}

// Everything a file holds is back.
inline void expectSameStoredDocument(const PuzzleDocument& saved, const PuzzleDocument& read) {
    EXPECT_EQ(entriesOf(read.fullWordList), entriesOf(saved.fullWordList));
    EXPECT_EQ(entriesOf(read.wordList), entriesOf(saved.wordList));
    ASSERT_TRUE(read.z && saved.z);
    expectSamePuzzle(*saved.z, *read.z);
    EXPECT_EQ(read.maskBD.isNull(), saved.maskBD.isNull());
    if (!saved.maskBD.isNull()) {
        expectSamePixels(saved.maskBD, read.maskBD);
    }
    PuzzleDocument rest = read;
    takeUnstored(saved, rest);
    EXPECT_TRUE(rest == saved) << "a setting, flag, text or the mask differs";
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The names in a folder, hidden ones included.
inline QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Runs SQL on a database file, for fixtures.
inline void runSql(const QString& path, const std::vector<std::string>& statements) {
    sqlite::Db db = sqlite::Db::create(path);
    for (const std::string& sql : statements) {
        db.exec(sql.c_str());
    }
}

// While alive, this thread reaches files as an unprivileged user, so a folder without write
// permission refuses it even when the tests run as root.
class WithoutWriteRights {
public:
    WithoutWriteRights() {
        if (::geteuid() == 0) {
            ::setfsgid(65534);
            ::setfsuid(65534);
            changed_ = true;
        }
    }
    ~WithoutWriteRights() {
        if (changed_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    WithoutWriteRights(const WithoutWriteRights&) = delete;
    WithoutWriteRights& operator=(const WithoutWriteRights&) = delete;

    // Whether the folder really refuses a new file now.
    static bool refused(const QString& folder) {
        QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            return false;
        }
        return true;
    }

private:
    bool changed_ = false;
};

} // namespace docs
