/*
 * Tests for WordValidator and WordEntry. Each case sets WordRules and a pair of SortedLists held
 * in a Doc: the full list keeps words as typed, and the shown list is rebuilt from it under the
 * current case mode, length flags and letter set. A case calls addWord, editWord, removeWord,
 * caseChange or makeDisplayList, then checks the returned WordChange flags, the validity code and
 * its notice text, and both lists' contents. Doc's message capture confirms that a refusal is only
 * returned and is never shown or beeped from here.
 */
#include "puzzle/WordEntry.h"

#include "framework/Messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stop_token>
#include <vector>

// Lets gtest print a WordValidity in a failure message as its numeric code and length instead of
// as raw bytes.
void PrintTo(const WordValidity& v, std::ostream* os) {
    *os << "code " << static_cast<int>(v.code) << " length " << v.length;
}

namespace {

using Code = WordValidity::Code;

// With OnlyWordLetters set, a word holding any character outside this set is refused as
// BadCharacter; for example, the blank in "ice cream" or an accented "é".
const QString kDefaultLetters =
    QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

// Starts from default WordRules, so the length flags keep their defaults, which refuse lengths 0
// and 1. Only the case mode, the letter restriction and the letter set are changed.
WordRules rulesFor(CaseMode mode, bool onlyWordLetters = false) {
    WordRules r;
    r.caseMode = mode;
    r.OnlyWordLetters = onlyWordLetters;
    r.WordLetters = kDefaultLetters;
    return r;
}

// Takes the rules by value and switches off lengthAllowed entries by index. The cases show that
// index 0 refuses length 2, index 1 length 3, index 14 length 16 alone, and index 15 every length
// from 17 up.
WordRules without(WordRules r, std::initializer_list<int> flagsOff) {
    for (int k : flagsOff) {
        r.lengthAllowed[static_cast<std::size_t>(k)] = false;
    }
    return r;
}

// A lowercase run of 'a', legal in Lower and Mixed mode, so that only its length decides the
// answer.
QString repeat(int n) {
    return QString(n, QLatin1Char('a'));
}

// Reads entries by index, so the result shows list order, which after sorting is character-code
// order.
QStringList wordsOf(const SortedList& list) {
    QStringList out;
    for (int i = 0; i < list.GetNumber(); ++i) {
        out << list.GetWord(i);
    }
    return out;
}

// A document's two lists with the rules the window would pass in.
struct Doc {
    // Words exactly as typed, whatever the case mode; refused words stay here.
    SortedList full;
    // Rebuilt from `full` by WordEntry under `rules`; holds only the words the rules allow,
    // case-converted.
    SortedList shown;
    // Cases change this between `entry()` calls to switch mode mid-document.
    WordRules rules = rulesFor(CaseMode::Lower);
    // Collects every notice and beep for the Doc's lifetime, so a case can check that nothing was
    // shown.
    framework::ScopedMessageCapture messages;

    // Built anew on each call, so a rule changed in between applies to the next operation.
    WordEntry entry() { return WordEntry(full, shown, rules); }
    // Setup only: a refusal fails the case at once, since ASSERT returns from here. The capture is
    // then cleared so that later checks see only the operation under test.
    void type(const QStringList& words) {
        for (const QString& w : words) {
            ASSERT_TRUE(entry().addWord(w).validity.isLegal()) << w.toStdString();
        }
        messages.clear();
    }
};

} // namespace

TEST(WordEntry, IsLegal) {
    const WordRules lower = rulesFor(CaseMode::Lower);
    const WordRules upper = rulesFor(CaseMode::Upper);
    const WordRules mixed = rulesFor(CaseMode::Mixed);
    const WordRules letters = rulesFor(CaseMode::Lower, true);
    // A default-constructed WordValidity is the legal answer.
    const WordValidity legal{};
    // Builds a length refusal that carries the offending length; EXPECT_EQ compares the length as
    // well as the code.
    const auto len = WordValidity::lengthNotAllowed;
    struct Case {
        WordRules rules;
        QString word;
        WordValidity expected;
    };
    // Traced examples: "  ab\t" trims to "ab", length 2, which is legal; "   " trims to empty and
    // is refused with length 0. "Cat" passes the letter check, since C, a and t are all in
    // kDefaultLetters, and then fails on case. Upper "cat" with index 1 off reports length 3, not
    // NotUpper, so length is checked before case. U+1D538 takes two UTF-16 units, yet
    // kMaxWordLength of them is still legal.
    const std::vector<Case> cases{
        {lower, "cat", legal},
        {lower, "Cat", {Code::NotLower}},
        {lower, "", len(0)},
        {lower, "   ", len(0)},
        {lower, "a", len(1)},
        {lower, "  ab\t", legal},
        {lower, "ice cream", legal},
        {lower, "stra\u00dfe", legal},
        {lower, repeat(40), legal},
        {upper, "CAT", legal},
        {upper, "cat", {Code::NotUpper}},
        {upper, "CAT2", legal},
        {upper, "STRA\u00dfE", legal},   // sharp s has no one-character capital
        {upper, "\u00c9T\u00c9", legal}, // beyond a to z
        {upper, "\u00e9t\u00e9", {Code::NotUpper}},
        {mixed, "MiXeD", legal},
        {mixed, "Z", len(1)},
        // Characters first, then length, then case.
        {letters, "ice cream", {Code::BadCharacter}},
        {letters, "\u00e9", {Code::BadCharacter}},
        {letters, "Caf\u00e9", {Code::BadCharacter}},
        {letters, "Cat", {Code::NotLower}},
        {letters, "", len(0)},
        {letters, "  cat  ", legal},
        {without(lower, {0}), "ox", len(2)},
        {without(lower, {0}), "ant", legal},
        {without(lower, {14}), repeat(16), len(16)},
        {without(lower, {14}), repeat(17), legal},
        {without(lower, {14}), repeat(30), legal},
        {without(lower, {15}), repeat(16), legal},
        {without(lower, {15}), repeat(17), len(17)},
        // Lengths that equal a code are still refused as lengths.
        {without(lower, {15}), repeat(18), len(18)},
        {without(lower, {15}), repeat(20), len(20)},
        {without(lower, {15}), repeat(21), len(21)},
        {without(lower, {15}), repeat(40), len(40)},
        {without(upper, {1}), "cat", len(3)},
        // Length counts characters, not UTF-16 units.
        {without(mixed, {0}), QString::fromUcs4(U"\U0001F600\U0001F600\U0001F600"), legal},
        // No word longer than the largest grid's side, whatever the length boxes allow.
        {lower, repeat(kMaxWordLength), legal},
        {lower, repeat(kMaxWordLength + 1), len(kMaxWordLength + 1)},
        {lower, "  " + repeat(kMaxWordLength) + "  ", legal},
        {lower, repeat(40000), len(40000)},
        {mixed, QString::fromUcs4(std::u32string(kMaxWordLength, U'\U0001D538').c_str()), legal},
        {mixed, QString::fromUcs4(std::u32string(kMaxWordLength + 1, U'\U0001D538').c_str()),
         len(kMaxWordLength + 1)},
    };
    // Each case gets a validator of its own rules; the word streamed after the check labels a
    // failure.
    for (const Case& c : cases) {
        EXPECT_EQ(WordValidator(c.rules).isLegal(c.word), c.expected) << c.word.toStdString();
    }
}

// A refused word answers why, for its caller to say; nothing is shown from here.
TEST(WordEntry, RefusedWordsAnswerTheirNotice) {
    struct Case {
        WordRules rules;
        QString word;
        QString notice;
    };
    // The length in a notice is counted after trimming: " " reports 0. A word above kMaxWordLength
    // reports its full length, here 1000, rather than the limit.
    const std::vector<Case> cases{
        {rulesFor(CaseMode::Lower, true), "ice cream",
         "The word contained a character which is not allowed in this puzzle."},
        {rulesFor(CaseMode::Upper), "cat",
         "The UPPERCASE option is selected. Enter words in UPPERCASE."},
        {rulesFor(CaseMode::Lower), "Cat",
         "The lowercase option is selected. Enter words in lowercase."},
        {rulesFor(CaseMode::Lower), " ", "Words of length 0 are not allowed in this puzzle."},
        {rulesFor(CaseMode::Lower), "a", "Words of length 1 are not allowed in this puzzle."},
        {without(rulesFor(CaseMode::Lower), {15}), repeat(20),
         "Words of length 20 are not allowed in this puzzle."},
        {rulesFor(CaseMode::Lower), repeat(1000),
         "Words of length 1000 are not allowed in this puzzle."},
    };
    for (const Case& c : cases) {
        // A fresh Doc per case, with "bee" typed under the default rules before the case's rules
        // apply, so the check that the lists are unchanged has content to compare.
        Doc doc;
        doc.type({"bee"});
        doc.rules = c.rules;
        const WordChange change = doc.entry().addWord(c.word);
        EXPECT_FALSE(change.validity.isLegal());
        EXPECT_EQ(noticeText(change.validity), c.notice);
        // Empty, because addWord only returns the refusal; saying it is left to the caller through
        // noticeText.
        EXPECT_TRUE(doc.messages.notices().isEmpty());
        EXPECT_EQ(doc.messages.beeps(), 0);
        EXPECT_EQ(wordsOf(doc.full), QStringList{"bee"}) << "lists unchanged";
        EXPECT_EQ(wordsOf(doc.shown), QStringList{"bee"});
        // The field keeps the refused word; nothing else changed, the puzzle included.
        EXPECT_FALSE(change.clearEntryField);
        EXPECT_FALSE(change.puzzleInvalidated);
        EXPECT_FALSE(change.contentsChanged);
        EXPECT_FALSE(change.refillListBox);
    }
}

TEST(WordEntry, AddWordStoresTrimmedAndRebuildsTheDisplayList) {
    Doc doc;
    doc.rules.caseMode = CaseMode::Mixed;
    // Mixed mode keeps the capital, and the surrounding blank and tab are trimmed before storing,
    // so the entry is "Dog".
    const WordChange change =
        doc.entry().addWord(QStringLiteral("  Dog \t"), QStringLiteral("barks"));
    EXPECT_TRUE(change.validity.isLegal());
    EXPECT_TRUE(change.refillListBox && change.clearEntryField && change.puzzleInvalidated &&
                change.contentsChanged);
    EXPECT_TRUE(doc.messages.notices().isEmpty());
    EXPECT_EQ(doc.messages.beeps(), 0);

    doc.entry().addWord(QStringLiteral("cat"));
    doc.entry().addWord(QStringLiteral("cat"));
    // "Dog" sorts before "cat" because capitals have lower character codes.
    EXPECT_EQ(wordsOf(doc.full), (QStringList{"Dog", "cat", "cat"})) << "duplicates allowed";
    EXPECT_EQ(wordsOf(doc.shown), (QStringList{"Dog", "cat", "cat"}));
    EXPECT_EQ(doc.shown.GetClue(0), QStringLiteral("barks"));
    // The longest-first view was rebuilt by addWord. "Dog" and "cat" tie at three characters and
    // keep alphabetical order, so "Dog" leads.
    EXPECT_EQ(doc.shown.GetWordL(0), QStringLiteral("Dog"));
}

TEST(WordEntry, MakeDisplayListFollowsTheSettings) {
    Doc doc;
    doc.rules.caseMode = CaseMode::Mixed;
    // Typed in Mixed mode so that the full list holds "Dog" with its capital for every case below.
    doc.type({"cat", "Dog", "ox", "ice cream"});
    // The clue is set on the full list only; the cases check that each rebuild carries it into the
    // shown list.
    doc.full.AddClue(doc.full.indexOfKey(QStringLiteral("Dog")), QStringLiteral("woof"));
    struct Case {
        WordRules rules;
        QStringList shown;
    };
    // Upper makes "ICE CREAM", which sorts between DOG and OX. Index 0 off drops the two-letter
    // "ox". OnlyWordLetters drops "ice cream" for its blank. Mixed keeps "Dog" ahead of "cat" by
    // code.
    const std::vector<Case> cases{
        {rulesFor(CaseMode::Upper), {"CAT", "DOG", "ICE CREAM", "OX"}},
        {rulesFor(CaseMode::Lower), {"cat", "dog", "ice cream", "ox"}},
        {rulesFor(CaseMode::Mixed), {"Dog", "cat", "ice cream", "ox"}},
        {without(rulesFor(CaseMode::Mixed), {0}), {"Dog", "cat", "ice cream"}},
        {rulesFor(CaseMode::Upper, true), {"CAT", "DOG", "OX"}},
    };
    for (const Case& c : cases) {
        // A separate WordEntry with the case's rules rebuilds `doc.shown` from the unchanged
        // `doc.full`.
        WordEntry(doc.full, doc.shown, c.rules).makeDisplayList();
        EXPECT_EQ(wordsOf(doc.shown), c.shown);
        // Key lookup ignores case, so "dog" finds DOG, dog or Dog alike.
        const int dog = doc.shown.indexOfKey(QStringLiteral("dog"));
        ASSERT_GE(dog, 0);
        EXPECT_EQ(doc.shown.GetClue(dog), QStringLiteral("woof")) << "clues follow the words";
    }
    // Refused words stay in the full list and come back when the settings allow them.
    EXPECT_EQ(wordsOf(doc.full), (QStringList{"Dog", "cat", "ice cream", "ox"}));
    EXPECT_TRUE(doc.messages.notices().isEmpty());
}

TEST(WordEntry, AStoppedDisplayListIsLeftEmpty) {
    Doc doc;
    doc.type({"cat", "dog"});
    std::stop_source stop;
    // A token that was never stopped lets the rebuild finish, and it returns true.
    EXPECT_TRUE(doc.entry().makeDisplayList(stop.get_token()));
    EXPECT_EQ(wordsOf(doc.shown), (QStringList{"cat", "dog"}));
    stop.request_stop();
    // A token stopped beforehand makes the rebuild return false and leave the shown list empty
    // rather than partly filled.
    EXPECT_FALSE(doc.entry().makeDisplayList(stop.get_token()));
    EXPECT_EQ(doc.shown.GetNumber(), 0);
    EXPECT_EQ(wordsOf(doc.full), (QStringList{"cat", "dog"})) << "the full list stays whole";
}

TEST(WordEntry, CaseChange) {
    Doc doc;
    doc.rules.caseMode = CaseMode::Mixed;
    doc.type({"cat", "Dog"});

    doc.rules.caseMode = CaseMode::Upper;
    // false means not loading: the shown list is rebuilt in the new case, and the list box and
    // grid are flagged.
    WordChange change = doc.entry().caseChange(false);
    EXPECT_EQ(wordsOf(doc.shown), (QStringList{"CAT", "DOG"}));
    EXPECT_TRUE(change.refillListBox && change.redrawPuzzle);
    EXPECT_TRUE(change.puzzleInvalidated) << "the grid still holds the old case";
    EXPECT_FALSE(change.contentsChanged || change.clearEntryField);

    doc.rules.caseMode = CaseMode::Lower;
    // true (loading) skips the rebuild and raises none of the refill, redraw or invalidation
    // flags.
    change = doc.entry().caseChange(true);
    EXPECT_EQ(wordsOf(doc.shown), (QStringList{"CAT", "DOG"})) << "nothing while loading";
    EXPECT_FALSE(change.refillListBox || change.redrawPuzzle || change.puzzleInvalidated);

    doc.entry().caseChange(false);
    EXPECT_EQ(wordsOf(doc.shown), (QStringList{"cat", "dog"}));
    doc.rules.caseMode = CaseMode::Mixed;
    doc.entry().caseChange(false);
    EXPECT_EQ(wordsOf(doc.shown), (QStringList{"Dog", "cat"}));

    Doc empty;
    // With no words there is nothing to refill, but the grid is still flagged to redraw and is
    // invalidated.
    change = empty.entry().caseChange(false);
    EXPECT_FALSE(change.refillListBox);
    EXPECT_TRUE(change.redrawPuzzle && change.puzzleInvalidated);
}

TEST(WordEntry, RemoveWordByTheShownWord) {
    Doc doc;
    doc.rules.caseMode = CaseMode::Mixed;
    doc.type({"cat", "Cat", "dog", "emu"});

    // UPPER shows "DOG"; the full list holds "dog".
    doc.rules.caseMode = CaseMode::Upper;
    // The shown "DOG" is matched to the full list's "dog" through the case-free key; both lists
    // lose it and the shown list is rebuilt.
    WordChange change = doc.entry().removeWord(QStringLiteral("DOG"));
    EXPECT_EQ(wordsOf(doc.full), (QStringList{"Cat", "cat", "emu"}));
    EXPECT_EQ(wordsOf(doc.shown), (QStringList{"CAT", "CAT", "EMU"}));
    EXPECT_TRUE(change.refillListBox && change.puzzleInvalidated && change.contentsChanged);

    // MiXeD shows both "Cat" and "cat"; the one picked goes.
    doc.rules.caseMode = CaseMode::Mixed;
    // "Cat" and "cat" share the key "cat". The exact match is preferred, so "cat" goes and "Cat"
    // stays.
    doc.entry().removeWord(QStringLiteral("cat"));
    EXPECT_EQ(wordsOf(doc.full), (QStringList{"Cat", "emu"}));

    // An unknown word removes nothing, and no notice is raised.
    doc.entry().removeWord(QStringLiteral("yak"));
    EXPECT_EQ(wordsOf(doc.full), (QStringList{"Cat", "emu"}));

    EXPECT_TRUE(doc.messages.notices().isEmpty());
}

TEST(WordEntry, EditWord) {
    Doc doc;
    doc.type({"cat", "dog"});
    doc.full.AddClue(0, QStringLiteral("meow"));

    // Refused: the notice answered, and the old word stays.
    WordChange change =
        doc.entry().editWord(QStringLiteral("cat"), QStringLiteral("Kat"), QStringLiteral("meow"));
    // The edit is refused on case before anything is touched, so "cat" keeps its clue "meow".
    EXPECT_EQ(change.validity, WordValidity{Code::NotLower});
    EXPECT_EQ(noticeText(change.validity),
              QStringLiteral("The lowercase option is selected. Enter words in lowercase."));
    EXPECT_TRUE(doc.messages.notices().isEmpty());
    EXPECT_EQ(wordsOf(doc.full), (QStringList{"cat", "dog"}));
    EXPECT_EQ(doc.full.GetClue(0), QStringLiteral("meow"));
    // refillListBox is set even on refusal, so the list cell drops the refused text it may still
    // show.
    EXPECT_TRUE(change.refillListBox) << "the cell shows the refused text until refilled";
    EXPECT_FALSE(change.puzzleInvalidated || change.contentsChanged) << "nothing else changed";

    // The edit replaces the entry and carries the clue. The list is re-sorted, which puts "kitten"
    // after "dog", at index 1.
    change = doc.entry().editWord(QStringLiteral("cat"), QStringLiteral("kitten"),
                                  QStringLiteral("meow"));
    EXPECT_TRUE(change.validity.isLegal());
    EXPECT_EQ(wordsOf(doc.full), (QStringList{"dog", "kitten"}));
    EXPECT_EQ(doc.full.GetClue(1), QStringLiteral("meow"));
    EXPECT_TRUE(change.refillListBox && change.puzzleInvalidated && change.contentsChanged);

    // A change of letter case only keeps the new word, not the old one.
    doc.rules.caseMode = CaseMode::Mixed;
    // In Mixed mode "Dog" differs from "dog", so the entry is rewritten instead of being kept
    // alongside.
    doc.entry().editWord(QStringLiteral("dog"), QStringLiteral("Dog"), {});
    EXPECT_EQ(wordsOf(doc.full), (QStringList{"Dog", "kitten"}));

    // Unchanged: still one entry.
    doc.entry().editWord(QStringLiteral("Dog"), QStringLiteral("Dog"), {});
    // An edit to the identical word leaves one entry; it neither duplicates nor drops it.
    EXPECT_EQ(wordsOf(doc.full), (QStringList{"Dog", "kitten"}));
    EXPECT_EQ(wordsOf(doc.shown), (QStringList{"Dog", "kitten"}));
}

// A clue longer than any paragraph is refused with the word it came with, whether the word is
// added or edited in; one at the limit is taken.
TEST(WordEntry, AWordWithATooLongClueIsRefused) {
    // The limit is inclusive: a clue of exactly kMaxClueLength characters is taken, and one
    // character more is refused.
    const QString longest(kMaxClueLength, QLatin1Char('c'));
    const QString tooLong = longest + QLatin1Char('c');
    const QString notice = QStringLiteral("Clues may be at most 4096 characters long.");
    using Operation = std::function<WordChange(WordEntry&, const QString& clue)>;
    // Both paths share one check; the edit renames "bee" to "ant", so success is found under the
    // key "ant".
    const std::vector<std::pair<const char*, Operation>> operations = {
        {"added", [](WordEntry& e, const QString& clue) { return e.addWord("ant", clue); }},
        {"edited",
         [](WordEntry& e, const QString& clue) { return e.editWord("bee", "ant", clue); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        Doc doc;
        doc.type({"bee"});
        // Copied into a local because Operation takes a non-const WordEntry reference.
        WordEntry entry = doc.entry();
        const WordChange refused = operation(entry, tooLong);
        EXPECT_EQ(refused.validity, WordValidity{Code::ClueTooLong});
        EXPECT_EQ(noticeText(refused.validity), notice);
        EXPECT_TRUE(doc.messages.notices().isEmpty());
        EXPECT_EQ(doc.messages.beeps(), 0);
        EXPECT_EQ(wordsOf(doc.full), QStringList{"bee"});
        EXPECT_FALSE(refused.contentsChanged);

        // A fresh WordEntry after the refusal, to show that the refusal left nothing that blocks a
        // legal retry.
        WordEntry again = doc.entry();
        EXPECT_TRUE(operation(again, longest).validity.isLegal());
        ASSERT_GE(doc.full.indexOfKey(QStringLiteral("ant")), 0);
        EXPECT_EQ(doc.full.GetClue(doc.full.indexOfKey(QStringLiteral("ant"))), longest);
    }
}

// An edit that leaves the shown word and its clue as they were changes nothing, not even the
// case in which the full list holds the word; blanks typed around it only need the row shown
// again.
TEST(WordEntry, AnEditThatChangesNothingChangesNothing) {
    struct Case {
        const char* name;
        QString typed;
        QString clue;
        bool changes;
        bool refill;
        QStringList full;
    };
    // The full list holds "Cat", shown as "cat" in Lower mode. Typing "cat" with the same clue
    // changes nothing and keeps "Cat". Blanks trim to the same word but still need a refill for
    // the cell showing them. A new clue or word rewrites the entry in the shown form.
    const std::vector<Case> cases{
        {"the word as shown", "cat", "meow", false, false, {"Cat", "dog"}},
        {"blanks around it", "  cat ", "meow", false, true, {"Cat", "dog"}},
        {"another clue", "cat", "purr", true, true, {"cat", "dog"}},
        {"another word", "cow", "meow", true, true, {"cow", "dog"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc; // lower case: the full list's Cat is shown as cat
        // Added straight to the full list, bypassing addWord, so that "Cat" is stored with a
        // capital despite Lower mode. It is then sorted, and the shown list is built from it.
        doc.full.Add(QStringLiteral("Cat"), QStringLiteral("meow"));
        doc.full.Add(QStringLiteral("dog"), QString());
        doc.full.CleanAlpha();
        doc.entry().makeDisplayList();
        const WordChange change = doc.entry().editWord(QStringLiteral("cat"), c.typed, c.clue);
        EXPECT_EQ(change.contentsChanged, c.changes);
        EXPECT_EQ(change.puzzleInvalidated, c.changes);
        EXPECT_EQ(change.clearEntryField, c.changes);
        EXPECT_EQ(change.refillListBox, c.refill);
        EXPECT_EQ(wordsOf(doc.full), c.full);
        EXPECT_TRUE(doc.messages.notices().isEmpty());
    }
}

// Each character is converted on its own: ß keeps its single code, and Mixed returns the text
// unchanged.
TEST(WordEntry, CaseConversionIsPerCharacter) {
    EXPECT_EQ(toCaseMode(QStringLiteral("stra\u00dfe"), CaseMode::Upper),
              QStringLiteral("STRA\u00dfE"));
    EXPECT_EQ(toCaseMode(QStringLiteral("\u00c9T\u00c9"), CaseMode::Lower),
              QStringLiteral("\u00e9t\u00e9"));
    EXPECT_EQ(toCaseMode(QStringLiteral("MiXeD"), CaseMode::Mixed), QStringLiteral("MiXeD"));
}
