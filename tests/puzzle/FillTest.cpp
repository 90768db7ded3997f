// The display grid: fill letters, the hidden phrase, the pools of a loaded puzzle, the re-roll.
#include "PuzzleTestSupport.h"

#include "framework/Random.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using testsupport::rowsOf;

namespace {

// Words lent as runs of one text.
SharedWords sharedWords(std::u16string_view letters, std::vector<SharedWords::Run> runs) {
    return {
        std::make_shared<const framework::MappedVector<char16_t>>(letters.begin(), letters.end()),
        std::make_shared<const framework::MappedVector<SharedWords::Run>>(runs.begin(),
                                                                          runs.end())};
}

// A 3 x 2 solution grid "A. " over ".B.": three free cells, one masked cell.
std::shared_ptr<Puzzle> smallPuzzle(std::vector<QString> words, std::u32string allowed,
                                    QString fillLetters = {}) {
    framework::ScopedRandomScript construction({0.0});
    PuzzleSettings s = testsupport::settings(3, 2, std::move(words));
    s.allowedFill = std::move(allowed);
    s.fillLetters = std::move(fillLetters);
    std::shared_ptr<Puzzle> z = Puzzle::create(s, false);
    z->setGrid(0, 0, QStringLiteral("A"));
    z->setGrid(2, 0, QStringLiteral(" "));
    z->setGrid(1, 1, QStringLiteral("B"));
    return z;
}

// Draws that pick positions 1, 2 and 3 of a three-character pool.
const std::vector<double> kFirstSecondThird{0.0, 0.5, 0.9};

} // namespace

struct LetterCase {
    const char* name;
    std::vector<QString> words;
    std::u32string allowed;
    QString fillLetters;
    bool fillUsed;
    CaseMode mode;
    std::vector<double> draws;
    QString rows;
    std::size_t drawn;
};

class FillLetters : public ::testing::TestWithParam<LetterCase> {};

// Free cells are filled column by column, each column from the top: (0,1), (1,0), (2,1).
TEST_P(FillLetters, FillEveryFreeCellColumnByColumn) {
    const LetterCase& c = GetParam();
    const auto z = smallPuzzle(c.words, c.allowed, c.fillLetters);
    framework::ScopedRandomScript script(c.draws);
    FillSettings fill;
    fill.fillUsed = c.fillUsed;
    fill.caseMode = c.mode;
    z->fillGrid(fill);
    EXPECT_EQ(rowsOf(*z, true), c.rows);
    EXPECT_EQ(script.drawn(), c.drawn);
    EXPECT_EQ(rowsOf(*z), QStringLiteral("A. /.B.")) << "the solution grid never changes";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillLetters,
    ::testing::Values(
        LetterCase{"AllowedPool",
                   {},
                   U"XYZ",
                   {},
                   false,
                   CaseMode::Mixed,
                   kFirstSecondThird,
                   QStringLiteral("AY /XBZ"),
                   3},
        // The word pool keeps every repeated letter.
        LetterCase{"WordLetters",
                   {QStringLiteral("AAB")},
                   U"XYZ",
                   {},
                   true,
                   CaseMode::Mixed,
                   {0.5, 0.7, 0.0},
                   QStringLiteral("AB /ABA"),
                   3},
        LetterCase{"Upper",
                   {},
                   U"xyz",
                   {},
                   false,
                   CaseMode::Upper,
                   kFirstSecondThird,
                   QStringLiteral("AY /XBZ"),
                   3},
        LetterCase{"Lower",
                   {},
                   U"XYZ",
                   {},
                   false,
                   CaseMode::Lower,
                   kFirstSecondThird,
                   QStringLiteral("Ay /xBz"),
                   3},
        // No allowed character in the preferences: the document's fill letters stand in.
        LetterCase{"FillLettersStandIn",
                   {},
                   U"",
                   QStringLiteral("Kk"),
                   false,
                   CaseMode::Upper,
                   {0.0, 0.5, 0.9},
                   QStringLiteral("AK /KBK"),
                   3},
        LetterCase{"NothingAllowed",
                   {},
                   U"",
                   {},
                   false,
                   CaseMode::Lower,
                   {0.3},
                   QStringLiteral("A? /?B?"),
                   0},
        // Word letters of a puzzle without words: the empty text.
        LetterCase{
            "NoWords", {}, U"XYZ", {}, true, CaseMode::Mixed, {0.3}, QStringLiteral("A~ /~B~"), 3}),
    [](const auto& test) { return std::string(test.param.name); });

struct PhraseCase {
    const char* name;
    QString phrase;
    bool rightToLeft;
    bool bottomToTop;
    CaseMode mode;
    QString rows;
};

class HiddenPhrase : public ::testing::TestWithParam<PhraseCase> {};

// The random letters are drawn first, column by column (X, Y, Z here), and follow the phrase
// into the free cells in reading order.
TEST_P(HiddenPhrase, TakesTheFirstFreeCellsInReadingOrder) {
    const PhraseCase& c = GetParam();
    const auto z = smallPuzzle({}, U"XYZ");
    framework::ScopedRandomScript script(kFirstSecondThird);
    FillSettings fill;
    fill.fillUsed = false;
    fill.usePhrase = true;
    fill.phrase = c.phrase;
    fill.phraseRightToLeft = c.rightToLeft;
    fill.phraseBottomToTop = c.bottomToTop;
    fill.caseMode = c.mode;
    z->fillGrid(fill);
    EXPECT_EQ(rowsOf(*z, true), c.rows);
    EXPECT_EQ(script.drawn(), 3u) << "one draw per free cell, used or not";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenPhrase,
    ::testing::Values(PhraseCase{"Shorter", QStringLiteral("Q"), false, false, CaseMode::Mixed,
                                 QStringLiteral("AQ /XBY")},
                      PhraseCase{"Longer", QStringLiteral("PQRST"), false, false, CaseMode::Mixed,
                                 QStringLiteral("AP /QBR")},
                      PhraseCase{"Empty", QString(), false, false, CaseMode::Mixed,
                                 QStringLiteral("AX /YBZ")},
                      PhraseCase{"RightToLeft", QStringLiteral("PQR"), true, false, CaseMode::Mixed,
                                 QStringLiteral("AP /RBQ")},
                      PhraseCase{"BottomToTop", QStringLiteral("PQR"), false, true, CaseMode::Mixed,
                                 QStringLiteral("AR /PBQ")},
                      PhraseCase{"BothReversed", QStringLiteral("PQR"), true, true, CaseMode::Mixed,
                                 QStringLiteral("AR /QBP")},
                      // A space is written like any other character.
                      PhraseCase{"UpperWithSpace", QStringLiteral("p r"), false, false,
                                 CaseMode::Upper, QStringLiteral("AP / BR")},
                      PhraseCase{"Lower", QStringLiteral("Pq"), false, false, CaseMode::Lower,
                                 QStringLiteral("Ap /qBx")},
                      PhraseCase{"Mixed", QStringLiteral("Pq"), false, false, CaseMode::Mixed,
                                 QStringLiteral("AP /qBX")}),
    [](const auto& test) { return std::string(test.param.name); });

// The largest draw the random source gives.
constexpr double kTopDraw = 1.0 - 0x1.0p-53;

struct PoolEdgeCase {
    std::size_t poolLength;
    double draw;
    bool wordLetters;
    bool usePhrase;
};

class FillPoolEdges : public ::testing::TestWithParam<PoolEdgeCase> {};

// The lowest draw takes the pool's first letter and the highest its last, for every pool
// length; a draw past the end would leave a cell empty (or, with a phrase, shift the rest).
TEST_P(FillPoolEdges, DrawsLandOnTheFirstAndLastLetter) {
    const PoolEdgeCase& c = GetParam();
    std::u32string pool;
    for (std::size_t i = 0; i < c.poolLength; ++i) {
        pool.push_back(static_cast<char32_t>(0x4E00 + i));
    }
    std::vector<QString> words;
    if (c.wordLetters) {
        words.push_back(framework::fromCodePoints(pool));
    }
    std::shared_ptr<Puzzle> z;
    {
        framework::ScopedRandomScript construction({0.0});
        PuzzleSettings s = testsupport::settings(2, 1, words);
        s.allowedFill = c.wordLetters ? std::u32string(U"?") : pool;
        z = Puzzle::create(s, false);
    }
    ASSERT_NE(z, nullptr);
    FillSettings fill;
    fill.fillUsed = c.wordLetters;
    fill.usePhrase = c.usePhrase;
    framework::ScopedRandomScript script({c.draw});
    z->fillGrid(fill);
    const char32_t expected = c.draw == 0.0 ? pool.front() : pool.back();
    EXPECT_EQ(testsupport::cellsOf(*z, true), std::u32string(2, expected));
}

std::vector<PoolEdgeCase> poolEdgeCases() {
    std::vector<PoolEdgeCase> cases;
    for (std::size_t n : {1, 2, 3, 4, 8, 1024}) {
        for (double draw : {0.0, kTopDraw}) {
            for (bool wordLetters : {false, true}) {
                for (bool usePhrase : {false, true}) {
                    cases.push_back({n, draw, wordLetters, usePhrase});
                }
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, FillPoolEdges, ::testing::ValuesIn(poolEdgeCases()),
                         [](const auto& test) {
                             const PoolEdgeCase& c = test.param;
                             return "Pool" + std::to_string(c.poolLength) +
                                    (c.draw == 0.0 ? "Lowest" : "Highest") +
                                    (c.wordLetters ? "WordLetters" : "Allowed") +
                                    (c.usePhrase ? "Phrase" : "");
                         });

TEST(FillGrid, EachFillDrawsNewLetters) {
    const auto z = smallPuzzle({}, U"XYZ");
    FillSettings fill;
    fill.fillUsed = false;
    {
        framework::ScopedRandomScript script({0.0});
        z->fillGrid(fill);
    }
    EXPECT_EQ(rowsOf(*z, true), QStringLiteral("AX /XBX"));
    framework::ScopedRandomScript script({0.9});
    fill.caseMode = CaseMode::Lower; // read at each fill
    z->fillGrid(fill);
    EXPECT_EQ(rowsOf(*z, true), QStringLiteral("Az /zBz"));
}

TEST(PuzzleFinish, BuildsThePoolsOfALoadedPuzzleAndAppendsOnEachCall) {
    std::unique_ptr<Puzzle> z;
    {
        framework::ScopedRandomScript construction({0.0});
        z = Puzzle::create(testsupport::settings(2, 1), true);
    }
    z->setWordList({QStringLiteral("AB")});
    z->setGrid(0, 0, QString(QChar(0)));
    z->setGrid(1, 0, QString(QChar(0)));
    FillSettings allowed;
    allowed.fillUsed = false;
    FillSettings wordLetters;
    wordLetters.fillUsed = true;
    framework::ScopedRandomScript script({0.5});

    z->fillGrid(allowed);
    EXPECT_EQ(rowsOf(*z, true), QStringLiteral("??")) << "a loaded puzzle starts without pools";

    z->PuzzleFinish(U"XY", QStringLiteral("K"));
    z->fillGrid(allowed);
    EXPECT_EQ(rowsOf(*z, true), QStringLiteral("YY")); // position 2 of "XY"
    z->fillGrid(wordLetters);
    EXPECT_EQ(rowsOf(*z, true), QStringLiteral("BB")); // position 2 of "AB"

    z->PuzzleFinish(U"XY", QStringLiteral("K"));
    z->fillGrid(allowed);
    EXPECT_EQ(rowsOf(*z, true), QStringLiteral("XX")); // position 3 of "XYXY"
    z->fillGrid(wordLetters);
    EXPECT_EQ(rowsOf(*z, true), QStringLiteral("AA")); // position 3 of "ABAB"
}

// The words' letters are those of the words PuzzleFinish saw, however the list changes before
// the first fill needs them.
TEST(PuzzleFinish, WordPoolIsTheWordsAsTheyStoodThen) {
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText);
        std::unique_ptr<Puzzle> z;
        {
            framework::ScopedRandomScript construction({0.0});
            z = Puzzle::create(testsupport::settings(2, 1), true);
        }
        z->setWordList({QStringLiteral("AB")});
        z->setGrid(0, 0, QString(QChar(0)));
        z->setGrid(1, 0, QString(QChar(0)));
        z->PuzzleFinish(U"XY", QStringLiteral("K"));
        if (asText) {
            z->setWordTexts(sharedWords(u"CD", {{0, 2}}));
        } else {
            z->setWordList({QStringLiteral("CD")});
        }
        FillSettings wordLetters;
        wordLetters.fillUsed = true;
        framework::ScopedRandomScript script({0.5, 0.0});
        z->fillGrid(wordLetters);
        EXPECT_EQ(rowsOf(*z, true), QStringLiteral("BA")); // positions 2 and 1 of "AB"
    }
}

// A read document hands its words to the puzzle as one text, whose strings are made only when
// the list is asked for: the list and the pool of word letters are the same either way, and
// whether the list was asked for before the pools were built or not.
TEST(PuzzleFinish, WordsHeldAsOneTextGiveTheSameListAndPool) {
    const std::vector<QString> words{QStringLiteral("LONG"), QString(),
                                     QStringLiteral("A\U0001D4B3B"), QStringLiteral("C")};
    // Runs in an order of their own, the empty word anywhere in the text.
    const SharedWords shared = sharedWords(u"CLONGA\U0001D4B3B", {{1, 4}, {3, 0}, {5, 4}, {0, 1}});
    const QString pool = QStringLiteral("LONGA\U0001D4B3BC");
    const std::size_t poolSize = 8; // code points

    enum class Given { Strings, TextListFirst, TextPoolFirst };
    for (const Given given : {Given::Strings, Given::TextListFirst, Given::TextPoolFirst}) {
        SCOPED_TRACE(static_cast<int>(given));
        std::unique_ptr<Puzzle> z;
        {
            framework::ScopedRandomScript construction({0.0});
            z = Puzzle::create(testsupport::settings(1, 1), true);
        }
        z->setGrid(0, 0, QString(QChar(0)));
        if (given == Given::Strings) {
            z->setWordList(words);
        } else {
            z->setWordTexts(shared);
        }
        if (given == Given::TextListFirst) {
            EXPECT_EQ(z->wordList(), words);
        }
        z->PuzzleFinish(U"", QStringLiteral("K"));
        EXPECT_EQ(z->wordList(), words);

        // Each draw lands on the next position of the pool.
        FillSettings wordLetters;
        wordLetters.fillUsed = true;
        QString drawn;
        for (std::size_t i = 0; i < poolSize; ++i) {
            framework::ScopedRandomScript script({(static_cast<double>(i) + 0.5) / poolSize});
            z->fillGrid(wordLetters);
            drawn += rowsOf(*z, true);
        }
        EXPECT_EQ(drawn, pool);
    }
}

TEST(PuzzleFinish, FallsBackToTheDocumentsFillLetters) {
    std::unique_ptr<Puzzle> z;
    {
        framework::ScopedRandomScript construction({0.0});
        z = Puzzle::create(testsupport::settings(1, 1), true);
    }
    z->setGrid(0, 0, QString(QChar(0)));
    z->PuzzleFinish(U"", QStringLiteral("K"));
    framework::ScopedRandomScript script({0.5});
    FillSettings fill;
    fill.fillUsed = false;
    z->fillGrid(fill);
    EXPECT_EQ(rowsOf(*z, true), QStringLiteral("K"));
}
