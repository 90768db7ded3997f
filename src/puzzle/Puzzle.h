#pragma once

#include "framework/MappedBlocks.h"
#include "framework/Random.h"
#include "puzzle/CoShuffle.h"
#include "puzzle/PuzzleRun.h"
#include "puzzle/PuzzleSettings.h"
#include "puzzle/PuzzleTypes.h"
#include "puzzle/SharedWords.h"
#include "puzzle/StackLetter.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class SearchMemory;
class SearchMemoryPool;

// The search's helpers, used only while it runs.
class Completion;
class Lookahead;

// Cell codes of both grids.
inline constexpr char32_t kEmptyCell = 0;        // free: a word letter or a fill letter goes here
inline constexpr char32_t kMaskedCell = U' ';    // masked out: takes no letter, is not drawn
inline constexpr char32_t kNoText = 0xFFFFFFFFu; // an empty text: a display cell not yet filled

// One puzzle of a document and the generator that lays its words. It holds no view state: the
// drawing module reads it and keeps cell size, fonts, colours and highlighting in the view's
// own value.
//
// Made on the main thread from a settings snapshot (all random draws happen there). The
// search is a plain call over the puzzle's own grid and stacks; whoever runs it on another
// thread shares only the RunFlags with it, and reads the grids, stacks, word list and search
// counters again only once it has returned.
class Puzzle {
public:
    using PlacementHook = std::function<void(int wordsPlaced)>;

    // A puzzle ready for a run (loading false), or one sized for a document reader to fill
    // (loading true). None when the size is below one cell or too large to allocate.
    // startDraw: the draw for the start direction, taken by a caller that reads a document
    // away from the main thread (the random source is the main thread's); none: drawn here.
    static std::unique_ptr<Puzzle> create(const PuzzleSettings& settings, bool loading,
                                          std::optional<double> startDraw = std::nullopt);
    // A puzzle ready for a run that works in the memory of the last puzzle let go into pool,
    // and leaves its own there when it goes.
    static std::unique_ptr<Puzzle> create(const PuzzleSettings& settings,
                                          const std::shared_ptr<SearchMemoryPool>& pool);

    // Hands its grids and search memory on to the next puzzle (SearchMemory).
    ~Puzzle();
    Puzzle(const Puzzle&) = delete;
    Puzzle& operator=(const Puzzle&) = delete;

    // ---- Size and cells. Columns and rows count from 0; a cell outside the grid is an
    // out-of-bounds error (framework::OutOfBoundsException).
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // One-character texts; the empty text for kNoText.
    QString getGrid(int column, int row) const;
    void setGrid(int column, int row, const QString& ch);
    QString getdGrid(int column, int row) const;
    void setdGrid(int column, int row, const QString& ch);
    // The raw cell codes.
    char32_t gridCell(int column, int row) const;
    char32_t dgridCell(int column, int row) const;
    // The whole display grid, row-major: row * width + column.
    std::span<const char32_t> dgridCells() const { return dgrid_; }

    // Directions 0..7; any other number reads False and is ignored when set.
    bool getDirection(int d) const;
    void setDirection(int d, bool allowed);

    // ---- Words in placement order (longest first) and one placement stack per word.
    int getnumberofwords() const { return numberOfWords_; }
    void setNumberOfWords(int n) { numberOfWords_ = n; }
    const std::vector<QString>& wordList() const;
    void setWordList(std::vector<QString> words);
    // The same words lent by a list (a read document's): their strings are made when the list
    // is first asked for, so that a document of many words opens without a string for each,
    // nor a copy of their text.
    void setWordTexts(SharedWords words);
    framework::MappedVector<StackLetter>& lettersPlaced() { return lettersPlaced_; }
    const framework::MappedVector<StackLetter>& lettersPlaced() const { return lettersPlaced_; }
    // One stack per word holding its stored start, the stacks' room in one block the puzzle
    // keeps: a read document of many words takes no block per word.
    void setPlacements(framework::MappedVector<PopLetter> starts);

    // ---- Reading words in the grids.
    // Whether word lies in the display grid from the cell in the direction. False for a
    // start or end cell outside the grid or a direction outside 0..7.
    bool foundWord(const QString& word, int column, int row, int direction) const;
    // The same for a word's code points.
    bool foundCodes(std::u32string_view word, int column, int row, int direction) const;
    // Whether word reads in the display grid from the cell in some direction; the first such
    // direction, when there is one, goes to direction.
    bool checkWordForCMM(int column, int row, const QString& word, int& direction) const;
    // Whether word reads in the solution grid from the cell in the direction, by the test word
    // finding makes: a stored placement is only good when it spells its word where the words
    // were laid.
    bool placedAt(QStringView word, int column, int row, int direction) const;

    // Writes text into the solution grid along a reading order, over any cell; text beyond
    // the last cell is dropped.
    void insertFixedText(const QString& text, bool rightToLeft, bool bottomToTop, CaseMode mode);

    // ---- The search, in the calling thread: lays every word or ends as the flags ask, then
    // sets the flags of its end (`stopped` last, so a watcher that sees it sees every other
    // flag final). afterPlacement, when given, is called after each word laid, before the
    // poll. What the window then shows and does follows from endOfRun.
    RunResult Event_Run(RunFlags& flags, const PlacementHook& afterPlacement = {});

    // ---- Fill (main thread: draws random numbers).
    // Builds the display grid from the solution grid: hidden phrase, then fill letters.
    void fillGrid(const FillSettings& fill);
    // After a document was read: builds the fill pools from the word list and the allowed
    // characters. Appends, so a second call doubles both pools. The words' letters are taken
    // in when a fill first needs them (or before the words change), as they stand now: a
    // document that is only looked at never holds them twice.
    void PuzzleFinish(const std::u32string& allowedFill, const QString& fillLetters);

    // ---- Search state, for tests and measurements.
    std::uint64_t isSafeCalls() const { return isSafeCalls_; }
    // How the search cuts its work short; the puzzle, the placements and the outcome are the
    // same whatever is set. Pruning (on by default) takes a word out as soon as some later word
    // has no place left; off gives the plain search, whose isSafe calls tests count. Pruning
    // starts once the search has gone back `backtracks` times, so a puzzle that never has to
    // go back pays nothing for it; 0 prunes from the start. After going back `backtracks`
    // times the search also checks after each word laid whether the later words can still all
    // be laid (see Completion); that needs pruning started.
    void setPruning(bool on) { pruning_ = on; }
    void setPruningAfter(std::uint64_t backtracks) { pruningAfter_ = backtracks; }
    void setCompletionAfter(std::uint64_t backtracks) { completionAfter_ = backtracks; }
    // Word i's search order. Drawn when the search first comes to the word, unless a test's
    // random source was installed when the puzzle was made (then all are drawn then); either
    // way from the numbers the source gave the puzzle in the order it gave them, so the same
    // source makes the same orders. Valid until an order of another word is asked for.
    const CoShuffle& shuffleGrid(int i) const;
    // How many words' orders drawn as the search goes are kept at once (at least one, the
    // latest); the search draws a word's order again when it comes back to it after that
    // many others. The puzzle is the same whatever is kept.
    void setOrdersKept(int words);
    std::array<int, 3> resumePoint(int i) const;

    // The fill pool a new puzzle takes: the allowed characters, or the document's fill
    // letters when the preferences allow none.
    static std::u32string fillPool(const std::u32string& allowedFill, const QString& fillLetters);

protected:
    // pool: where a puzzle for a run takes its search memory; none for the process's own.
    Puzzle(const PuzzleSettings& settings, bool loading,
           std::optional<double> startDraw = std::nullopt,
           const std::shared_ptr<SearchMemoryPool>& pool = nullptr);

    // Lays word i from (column, row) in direction when every letter fits; otherwise
    // leaves grid and stack as they were.
    bool isSafe(int i, int direction, int column, int row);
    RunOutcome doIt(RunFlags& flags, const PlacementHook& afterPlacement, QString& alertText);
    char32_t fillLetter(bool useWordLetters, CaseMode mode);

private:
    std::size_t cellIndex(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(column);
    }
    std::size_t checkedIndex(int column, int row) const;
    bool layWord(int i, int direction, int column, int row);
    bool readsIn(const std::vector<char32_t>& cells, std::u32string_view word, int column, int row,
                 int direction) const;
    void takeOut(int i);
    // Calls f with each word in placement order, whichever way they are held.
    void forEachWord(const std::function<void(QStringView)>& f) const;
    // Calls f(cell, letter) for each cell that word k's letters filled.
    template <typename F> void forEachFilled(int k, const F& f) const;
    // Room for kept words' orders, none drawn yet.
    void keepOrders(std::size_t kept);
    // Word i's search order, drawn if it is not held (see shuffleGrid_).
    const CoShuffle& orderOf(int i) const;
    // Starts pruning with words 0..laid - 1 laid. Answers the first of them after which a
    // later word has no place (laid when none does), or -1 when killed meanwhile.
    int startLookahead(Lookahead& lookahead, int laid, const RunFlags& flags);
    // Starts the completion checks with words 0..laid - 1 laid.
    void startCompletion(Completion& completion, int laid, const RunFlags& flags);

    int width_ = 0;
    int height_ = 0;
    int numberOfWords_ = 0;
    std::array<bool, kDirectionCount> directions_{};

    std::vector<char32_t> grid_;  // row-major: row * width + column
    std::vector<char32_t> dgrid_; // same layout
    // The words in placement order: wordList_, or until it is asked for, wordTexts_
    // (setWordTexts). The lock guards the change from one to the other.
    mutable std::mutex wordsLock_;
    mutable std::vector<QString> wordList_;
    mutable SharedWords wordTexts_;
    std::vector<char32_t> letters_; // every word's letters, one after the other
    std::vector<WordSpan> words_;   // in letters_
    // The room of every word's stack (laid out as letters_) and search order, and the search's
    // own tables. A puzzle made for a reader takes it only when it is searched.
    std::shared_ptr<SearchMemory> memory_;
    framework::MappedVector<StackLetter> lettersPlaced_;
    framework::MappedVector<PopLetter> placedStarts_; // the room of the stacks setPlacements made
    // The search orders: every word's, drawn when the puzzle was made; or, when orderWord_ is
    // not empty, those of the words orderWord_ names, word i's in place i % size (see
    // shuffleGrid), the draws of word i starting where orderDraws_[i] stands.
    mutable std::vector<CoShuffle> shuffleGrid_;
    mutable std::vector<int> orderWord_;
    mutable std::vector<framework::detail::Xoshiro256> orderDraws_;
    int startDirection_ = 0; // word i's order starts from direction startDirection_ + i
    std::vector<std::array<int, 3>> rStatus_;

    // Appends the words' letters PuzzleFinish asked for; wordsLock_ held.
    void takeInWordLetters();
    framework::MappedString32 randomfill_; // the words' letters, as often as they occur
    std::u32string selectedfill_;          // the allowed fill characters
    // PuzzleFinish calls whose words' letters randomfill_ has not taken in yet; guarded by
    // wordsLock_.
    int wordLettersOwed_ = 0;

    std::uint64_t isSafeCalls_ = 0;
    std::uint64_t nextKillCheck_ = 0;
    bool pruning_ = true;
    std::uint64_t pruningAfter_ = 32;
    std::uint64_t completionAfter_ = 100;
    Lookahead* lookahead_ = nullptr;   // while a pruning search runs
    Completion* completion_ = nullptr; // once that search has had to go back many times
    bool hopeless_ = false;            // the word just laid left a later word without a place
};
