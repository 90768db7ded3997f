#include "puzzle/SortedList.h"

#include "framework/Errors.h"
#include "framework/Text.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stop_token>
#include <tuple>
#include <vector>

namespace {

SortedList listOf(const QStringList& words) {
    SortedList list;
    for (const QString& w : words) {
        list.Add(w, QStringLiteral("clue of ") + w);
    }
    return list;
}

QStringList alphabetical(const SortedList& list) {
    QStringList out;
    for (int i = 0; i < list.GetNumber(); ++i) {
        out << list.GetWord(i);
    }
    return out;
}

QStringList longestFirst(const SortedList& list) {
    QStringList out;
    for (int i = 0;; ++i) {
        try {
            out << list.GetWordL(i);
        } catch (const framework::NilObjectException&) {
            return out;
        }
    }
}

} // namespace

TEST(SortedList, AStoppedCleanAlphaLeavesBothViewsEmpty) {
    std::stop_source stop;
    stop.request_stop();
    SortedList list = listOf({"bee", "ant", "wasp"});
    list.CleanAlpha();
    ASSERT_EQ(longestFirst(list).size(), 3);
    EXPECT_FALSE(list.CleanAlpha(stop.get_token()));
    EXPECT_EQ(list.GetNumber(), 0);
    EXPECT_TRUE(longestFirst(list).isEmpty());
}

TEST(SortedList, CleanAlphaSortsByCharacterCode) {
    struct Case {
        const char* what;
        QStringList in;
        QStringList sorted;
    };
    const std::vector<Case> cases{
        {"capitals before small letters", {"apple", "Zebra", "zoo"}, {"Zebra", "apple", "zoo"}},
        {"a word before its longer forms", {"cats", "cat", "ca"}, {"ca", "cat", "cats"}},
        {"digits before letters", {"b2", "A", "9z"}, {"9z", "A", "b2"}},
        {"not by locale", {"\u00e9clair", "zebra", "eclair"}, {"eclair", "zebra", "\u00e9clair"}},
        // UTF-16 would put the surrogate pair below U+FF21; code points put it above.
        {"code points beyond the BMP",
         {QString::fromUcs4(U"\U0001F600"), QStringLiteral("\uFF21")},
         {QStringLiteral("\uFF21"), QString::fromUcs4(U"\U0001F600")}},
        {"identical words kept", {"ox", "ox"}, {"ox", "ox"}},
        {"past a shared start",
         {"abcdz", "abcda", "abcd", "abc"},
         {"abc", "abcd", "abcda", "abcdz"}},
    };
    for (const Case& c : cases) {
        SortedList list = listOf(c.in);
        list.CleanAlpha();
        EXPECT_EQ(alphabetical(list), c.sorted) << c.what;
        // Entries move with their clues.
        for (int i = 0; i < list.GetNumber(); ++i) {
            EXPECT_EQ(list.GetClue(i), QStringLiteral("clue of ") + list.GetWord(i)) << c.what;
        }
    }
}

// Many words over few letters: long shared starts, duplicates, words that begin others.
TEST(SortedList, CleanAlphaOrdersAsAPlainSortOfTheWords) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> length(1, 7);
    std::uniform_int_distribution<int> letter(0, 2);
    SortedList list;
    std::vector<std::pair<QString, QString>> expected;
    for (int i = 0; i < 5000; ++i) {
        QString word;
        for (int k = length(gen); k > 0; --k) {
            word += QChar(u"aB\u00e9"[letter(gen)]);
        }
        const QString clue = QString::number(i);
        list.Add(word, clue);
        expected.emplace_back(word, clue);
    }
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return compareByCharacterCode(a.first, b.first) < 0;
    });
    list.CleanAlpha();
    ASSERT_EQ(list.GetNumber(), static_cast<int>(expected.size()));
    for (int i = 0; i < list.GetNumber(); ++i) {
        const auto& [word, clue] = expected[static_cast<std::size_t>(i)];
        ASSERT_EQ(list.GetWord(i), word) << i;
        ASSERT_EQ(list.GetClue(i), clue) << i << " keeps the order it was added in";
    }
}

TEST(SortedList, LongestFirstViewIsStableAmongEqualLengths) {
    // Equal lengths keep alphabetical order, whatever order the words were added in:
    // saved documents pair placements with positions in this view.
    SortedList list = listOf({"ox", "lion", "dd", "bear", "aa", "\u00df\u00df\u00df"});
    list.CleanAlpha();
    EXPECT_EQ(longestFirst(list),
              (QStringList{"bear", "lion", "\u00df\u00df\u00df", "aa", "dd", "ox"}));

    SortedList reversed = listOf({"\u00df\u00df\u00df", "aa", "bear", "dd", "lion", "ox"});
    reversed.CleanAlpha();
    EXPECT_EQ(longestFirst(reversed), longestFirst(list));

    // Enough words that an unstable sort would reorder equal lengths.
    QStringList many;
    QStringList expected[3];
    for (int i = 99; i >= 0; --i) {
        const QString n = QString::number(i).rightJustified(2, QLatin1Char('0'));
        many << QStringLiteral("w") + n << n << QStringLiteral("xy") + n;
    }
    for (int i = 0; i < 100; ++i) {
        const QString n = QString::number(i).rightJustified(2, QLatin1Char('0'));
        expected[0] << QStringLiteral("xy") + n;
        expected[1] << QStringLiteral("w") + n;
        expected[2] << n;
    }
    SortedList big = listOf(many);
    big.CleanAlpha();
    EXPECT_EQ(longestFirst(big), expected[0] + expected[1] + expected[2]);

    // Length counts characters, not UTF-16 units.
    SortedList astral = listOf({"abc", QString::fromUcs4(U"\U0001F600\U0001F600")});
    astral.CleanAlpha();
    EXPECT_EQ(longestFirst(astral).front(), QStringLiteral("abc"));
}

TEST(SortedList, LongestFirstViewIsStaleUntilCleanAlpha) {
    SortedList list = listOf({"bee", "ant"});
    list.CleanAlpha();

    list.Add(QStringLiteral("wasp"), {});
    EXPECT_EQ(list.GetWord(2), QStringLiteral("wasp")) << "appended, not sorted";
    EXPECT_EQ(longestFirst(list), (QStringList{"ant", "bee"}));

    list.DelWord(QStringLiteral("ant"));
    list.AddClue(0, QStringLiteral("buzz"));
    EXPECT_EQ(longestFirst(list), (QStringList{"ant", "bee"}));

    list.Empty();
    EXPECT_EQ(list.GetNumber(), 0);
    EXPECT_EQ(longestFirst(list), (QStringList{"ant", "bee"}));

    list.CleanAlpha();
    EXPECT_TRUE(longestFirst(list).isEmpty());
}

TEST(SortedList, KeysFindEntriesWithoutRegardToCase) {
    SortedList list = listOf({"cat", "Dog", "\u00df"});
    list.CleanAlpha();

    // The display list shows upper case in UPPER mode; the full list filed the word as typed.
    list.MarkWord(QStringLiteral("CAT"), 3, 4, 5);
    const int cat = list.indexOfKey(QStringLiteral("cat"));
    ASSERT_GE(cat, 0);
    EXPECT_TRUE(list.IsWordMarked(cat));
    EXPECT_TRUE(list.IsWordMarked(QStringLiteral("Cat")));
    int x = 0, y = 0, dir = 0;
    list.GetCoords(cat, x, y, dir);
    EXPECT_EQ((std::vector<int>{x, y, dir}), (std::vector<int>{3, 4, 5}));
    EXPECT_FALSE(list.IsWordMarked(QStringLiteral("dog")));

    list.DelWord(QStringLiteral("DOG"));
    list.DelWord(QStringLiteral("\u00df"));
    EXPECT_EQ(alphabetical(list), QStringList{"cat"});
}

TEST(SortedList, TheWordShownInUpperCaseFindsItsEntry) {
    // In UPPER mode the list shows each word upper-cased, character by character.
    const QStringList typed{
        "cat",      "stra\u00dfe",  "\u0131\u015f\u0131k", "\u03c3\u03bf\u03c6\u03cc\u03c2",
        "\u017fun", "\u0130stanbul"};
    for (const QString& word : typed) {
        SortedList list = listOf({word});
        const QString shown = framework::Uppercase(word);
        list.MarkWord(shown, 1, 2, 3);
        EXPECT_TRUE(list.IsWordMarked(0)) << shown.toStdString();
        list.DelWord(shown);
        EXPECT_EQ(list.GetNumber(), 0) << shown.toStdString();
    }
}

TEST(SortedList, KeyPrefersTheExactWordAmongCaseTwins) {
    // Both words share the key "cat"; the one the user picked is the one reached.
    SortedList list = listOf({"cat", "Cat"});
    list.CleanAlpha();
    ASSERT_EQ(alphabetical(list), (QStringList{"Cat", "cat"}));

    list.MarkWord(QStringLiteral("cat"), 1, 1, 1);
    EXPECT_FALSE(list.IsWordMarked(0));
    EXPECT_TRUE(list.IsWordMarked(1));

    list.DelWord(QStringLiteral("cat"));
    EXPECT_EQ(alphabetical(list), QStringList{"Cat"});
    // No exact match: the first entry filed under the key.
    list.DelWord(QStringLiteral("CAT"));
    EXPECT_EQ(list.GetNumber(), 0);
}

TEST(SortedList, MissingIndexOrKey) {
    SortedList list = listOf({"one", "two"});
    list.CleanAlpha();
    using framework::NilObjectException;
    int x = 0, y = 0, dir = 0;

    EXPECT_FALSE(list.IsWordMarked(2));
    EXPECT_FALSE(list.IsWordMarked(-1));
    EXPECT_THROW(list.GetWord(2), NilObjectException);
    EXPECT_THROW(list.GetWord(-1), NilObjectException);
    EXPECT_THROW(list.GetClue(2), NilObjectException);
    EXPECT_THROW(list.AddClue(2, QStringLiteral("c")), NilObjectException);
    EXPECT_THROW(list.GetCoords(2, x, y, dir), NilObjectException);
    EXPECT_THROW(list.GetWordL(2), NilObjectException);
    EXPECT_THROW(list.IsWordMarked(QStringLiteral("three")), NilObjectException);
    EXPECT_THROW(list.MarkWord(QStringLiteral("three"), 1, 2, 3), NilObjectException);
    EXPECT_THROW(list.DelWord(2), framework::OutOfBoundsException);
    EXPECT_EQ(list.indexOfKey(QStringLiteral("on")), -1) << "no prefix match";

    list.DelWord(QStringLiteral("three"));
    EXPECT_EQ(alphabetical(list), (QStringList{"one", "two"})) << "unknown key removes nothing";
    EXPECT_FALSE(list.IsWordMarked(0) || list.IsWordMarked(1)) << "failed MarkWord marked nothing";
}

TEST(SortedList, ClueAndMarkChangesStayOnTheEntry) {
    SortedList list = listOf({"bee", "ant"});
    list.CleanAlpha();
    list.AddClue(1, QStringLiteral("buzz"));
    EXPECT_EQ(list.GetClue(1), QStringLiteral("buzz"));
    EXPECT_EQ(list.GetClue(0), QStringLiteral("clue of ant"));

    list.MarkWord(QStringLiteral("bee"), 1, 2, 3);
    list.DelWord(0);
    EXPECT_EQ(list.GetWord(0), QStringLiteral("bee"));
    EXPECT_TRUE(list.IsWordMarked(0));

    // A copy is independent of the list it came from.
    SortedList copy = list;
    copy.DelWord(0);
    copy.Add(QStringLiteral("bee"), {}); // unmarked
    copy.AddClue(0, QStringLiteral("sting"));
    EXPECT_TRUE(list.IsWordMarked(0));
    EXPECT_EQ(list.GetClue(0), QStringLiteral("buzz"));
}

// An entry can be added from another entry's texts, read without a copy, while the storage
// they are in grows and moves.
TEST(SortedList, AddTakesTheListsOwnTextsAsItGrows) {
    SortedList list = listOf({"wasp"});
    for (int i = 1; i < 2000; ++i) {
        list.Add(list.wordView(i - 1), list.clueView(i - 1));
    }
    ASSERT_EQ(list.GetNumber(), 2000);
    for (int i = 0; i < list.GetNumber(); ++i) {
        ASSERT_EQ(list.wordView(i), QStringLiteral("wasp")) << i;
        ASSERT_EQ(list.clueView(i), QStringLiteral("clue of wasp")) << i;
    }
}

// Removed entries and replaced clues leave their texts behind until the next CleanAlpha lets
// go of them: every entry keeps its own word, clue, mark and place through it.
TEST(SortedList, CleanAlphaKeepsEveryEntryWholeAsItDropsWhatWasLeftBehind) {
    SortedList list;
    for (int i = 0; i < 200; ++i) {
        list.Add(QStringLiteral("w%1").arg(199 - i, 3, 10, QChar(u'0')),
                 QStringLiteral("c%1").arg(i));
    }
    list.CleanAlpha();
    for (int i = 0; i < 100; ++i) {
        list.DelWord(QStringLiteral("w%1").arg(2 * i, 3, 10, QChar(u'0'))); // the even ones
    }
    for (int i = 0; i < list.GetNumber(); i += 3) {
        list.AddClue(i, QStringLiteral("new %1").arg(i));
    }
    list.MarkWord(QStringLiteral("W101"), 4, 5, 6);
    list.Add(QStringLiteral("w000"), QString());
    list.CleanAlpha();

    ASSERT_EQ(list.GetNumber(), 101);
    EXPECT_EQ(list.GetWord(0), QStringLiteral("w000"));
    EXPECT_EQ(list.GetClue(0), QString());
    for (int i = 0; i < 100; ++i) {
        const int word = 2 * i + 1;
        ASSERT_EQ(list.GetWord(i + 1), QStringLiteral("w%1").arg(word, 3, 10, QChar(u'0')));
        // Before the second sort the odd word 2i+1 sat at index i, after its first sort.
        const QString clue =
            i % 3 == 0 ? QStringLiteral("new %1").arg(i) : QStringLiteral("c%1").arg(199 - word);
        EXPECT_EQ(list.GetClue(i + 1), clue) << word;
        EXPECT_EQ(list.IsWordMarked(i + 1), word == 101) << word;
    }
    int x = 0;
    int y = 0;
    int dir = 0;
    list.GetCoords(51, x, y, dir);
    EXPECT_EQ(std::tuple(x, y, dir), std::tuple(4, 5, 6));
    EXPECT_EQ(list.GetWordL(0), QStringLiteral("w000"));
    EXPECT_EQ(list.GetWordL(100), QStringLiteral("w199"));
}

// The longest-first words a list lends, and a copy of the list, stay as they were whatever the
// list does next, each change taking room of its own rather than touching what was lent; and
// the list is unchanged by its copy's changes.
TEST(SortedList, LentWordsAndCopiesKeepTheirTextsAsTheListChanges) {
    struct Case {
        const char* what;
        void (*change)(SortedList&);
    };
    const std::vector<Case> cases{
        {"a word added", [](SortedList& l) { l.Add(QStringLiteral("zebra"), QString()); }},
        {"many words added, the texts growing",
         [](SortedList& l) {
             for (int i = 0; i < 5000; ++i) {
                 l.Add(QStringLiteral("w%1").arg(i), QStringLiteral("c"));
             }
         }},
        {"a clue replaced", [](SortedList& l) { l.AddClue(0, QStringLiteral("a new clue")); }},
        {"room made", [](SortedList& l) { l.reserve(100, 100000); }},
        {"a word removed, then sorted anew",
         [](SortedList& l) {
             l.DelWord(0);
             l.CleanAlpha();
         }},
        {"emptied, refilled and sorted",
         [](SortedList& l) {
             l.Empty();
             l.Add(QStringLiteral("yak"), QString());
             l.CleanAlpha();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SortedList list = listOf({"bee", "ant", "wasp", "moth"});
        list.CleanAlpha();
        const QStringList words = longestFirst(list);
        const SharedWords lent = list.longestFirst();
        // Lent means untouched: another thread may be reading them.
        const std::size_t lentUnits = lent.text->size();
        const char16_t* lentData = lent.text->data();
        SortedList copy = list;

        c.change(list);
        EXPECT_EQ(lent.text->size(), lentUnits);
        EXPECT_EQ(lent.text->data(), lentData);
        QStringList stillLent;
        for (std::size_t i = 0; i < lent.size(); ++i) {
            stillLent << lent.at(i).toString();
        }
        EXPECT_EQ(stillLent, words);
        EXPECT_EQ(longestFirst(copy), words);
        EXPECT_EQ(alphabetical(copy), (QStringList{"ant", "bee", "moth", "wasp"}));
        EXPECT_EQ(copy.GetClue(0), QStringLiteral("clue of ant"));

        // The copy's own change leaves the list as it stands.
        const QStringList listWords = alphabetical(list);
        const QString listClue = list.GetNumber() > 0 ? list.GetClue(0) : QString();
        c.change(copy);
        EXPECT_EQ(alphabetical(list), listWords);
        EXPECT_EQ(list.GetNumber() > 0 ? list.GetClue(0) : QString(), listClue);
    }
}
