#include "Puzzle.h"

#include "framework/Errors.h"
#include "framework/Memory.h"
#include "framework/Random.h"
#include "framework/Text.h"
#include "puzzle/CodePoints.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/SearchMemory.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <utility>

namespace {

// The most memory the orders drawn as the search goes may keep: the search seldom comes back
// to a word after many others, and a new window's first puzzle would have to fault in more.
constexpr std::size_t kKeptOrderBytes = std::size_t{64} << 10;

// Beyond these a puzzle is refused as too large to allocate.
constexpr std::uint64_t kMaxCells = std::uint64_t{1} << 24;
constexpr std::uint64_t kMaxBytes = std::uint64_t{512} << 20;

bool sizeFits(const PuzzleSettings& s, bool loading) {
    if (s.width < 1 || s.height < 1) {
        return false;
    }
    const auto w = static_cast<std::uint64_t>(s.width);
    const auto h = static_cast<std::uint64_t>(s.height);
    const std::uint64_t cells = w * h;
    if (cells > kMaxCells) {
        return false;
    }
    // Each word's stack holds width + height + 1 records, as many as its counts reach.
    if (!loading && w + h + 1 > static_cast<std::uint64_t>(StackLetter::kMaxCapacity)) {
        return false;
    }
    std::uint64_t bytes = 2 * cells * sizeof(char32_t);
    if (!loading) {
        // Per letter its record, its code and its node in the search's lookahead; per word
        // its search orders; per cell the lookahead's list head.
        std::uint64_t letters = 0;
        for (const QString& word : s.words) {
            letters += static_cast<std::uint64_t>(word.size());
        }
        const auto n = static_cast<std::uint64_t>(s.words.size());
        bytes += letters * (sizeof(PopLetter) + sizeof(char32_t) + 4 * sizeof(int)) +
                 n * (w + h) * sizeof(int) + cells * sizeof(int);
    }
    return bytes <= kMaxBytes;
}

char32_t firstCode(const QString& ch) {
    if (ch.isEmpty()) {
        return kNoText;
    }
    const QChar c = ch.at(0);
    if (c.isHighSurrogate() && ch.size() > 1 && ch.at(1).isLowSurrogate()) {
        return QChar::surrogateToUcs4(c, ch.at(1));
    }
    return c.unicode();
}

QString cellText(char32_t code) {
    return code == kNoText ? QString() : framework::Chr(code);
}

// Empties a table and hands its room on to the next puzzle.
template <typename Table> void handOn(Table& table, Table& kept) {
    table.clear();
    kept = std::move(table);
}

} // namespace

void Puzzle::setPlacements(framework::MappedVector<PopLetter> starts) {
    lettersPlaced_.clear();
    placedStarts_ = std::move(starts);
    lettersPlaced_.reserve(placedStarts_.size());
    framework::prefault(lettersPlaced_.data(), placedStarts_.size() * sizeof(StackLetter));
    for (std::size_t i = 0; i < placedStarts_.size(); ++i) {
        StackLetter& stack = lettersPlaced_.emplace_back(1, std::span(placedStarts_).subspan(i, 1));
        stack.push(placedStarts_[i]);
    }
}

std::unique_ptr<Puzzle> Puzzle::create(const PuzzleSettings& settings, bool loading,
                                       std::optional<double> startDraw) {
    if (!sizeFits(settings, loading)) {
        return nullptr;
    }
    try {
        return std::unique_ptr<Puzzle>(new Puzzle(settings, loading, startDraw));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<Puzzle> Puzzle::create(const PuzzleSettings& settings,
                                       const std::shared_ptr<SearchMemoryPool>& pool) {
    if (!sizeFits(settings, false)) {
        return nullptr;
    }
    try {
        return std::unique_ptr<Puzzle>(new Puzzle(settings, false, std::nullopt, pool));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Puzzle::Puzzle(const PuzzleSettings& s, bool loading, std::optional<double> startDraw,
               const std::shared_ptr<SearchMemoryPool>& pool)
    : width_(s.width), height_(s.height) {
    // One draw for the start direction, also when loading; 8 behaves as 0.
    const double draw = startDraw ? *startDraw : framework::random();
    const int start = static_cast<int>(std::floor(draw * 8.0 + 0.5));

    const std::size_t cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (!loading) {
        memory_ = pool ? SearchMemory::take(pool) : SearchMemory::take();
        grid_ = std::move(memory_->grid);
        dgrid_ = std::move(memory_->dgrid);
        // Emptied by the puzzle that left them.
        wordList_ = std::move(memory_->wordList);
        letters_ = std::move(memory_->letters);
        words_ = std::move(memory_->words);
        lettersPlaced_ = std::move(memory_->stacks);
        shuffleGrid_ = std::move(memory_->shuffles);
        orderWord_ = std::move(memory_->orderWords);
        orderDraws_ = std::move(memory_->orderDraws);
        rStatus_ = std::move(memory_->resume);
        randomfill_ = std::move(memory_->fill);
    }
    grid_.assign(cells, kNoText);
    dgrid_.assign(cells, kNoText);
    if (loading) {
        return;
    }

    directions_ = s.directions;
    std::fill(grid_.begin(), grid_.end(), kEmptyCell);
    if (s.maskValid) {
        // The mask counts from 1 and may be smaller than the grid.
        for (int c = 1; c <= width_; ++c) {
            for (int r = 1; r <= height_; ++r) {
                if (s.mask.value(c, r) == 1) {
                    grid_[cellIndex(c - 1, r - 1)] = kMaskedCell;
                }
            }
        }
    }
    if (s.useLocked) {
        insertFixedText(s.locked, s.lockedRightToLeft, s.lockedBottomToTop, s.caseMode);
    }

    wordList_ = s.words;
    std::size_t units = 0;
    for (const QString& word : wordList_) {
        units += static_cast<std::size_t>(word.size());
    }
    // At least one unit a letter: never regrown.
    letters_.reserve(units);
    words_.reserve(wordList_.size());
    for (const QString& word : wordList_) {
        const std::size_t from = letters_.size();
        allCodePoints(word, [this](char32_t c) {
            letters_.push_back(c);
            return true;
        });
        words_.push_back({from, static_cast<int>(letters_.size() - from)});
    }
    randomfill_.assign(letters_.begin(), letters_.end());
    selectedfill_ = fillPool(s.allowedFill, s.fillLetters);

    numberOfWords_ = static_cast<int>(wordList_.size());
    // The stacks of all words live in one block: a stack's room is its word's letters, which
    // is all the search ever pushes.
    const auto n = static_cast<std::size_t>(numberOfWords_);
    const auto side = static_cast<std::size_t>(width_) + static_cast<std::size_t>(height_);
    std::vector<PopLetter>& records = memory_->records;
    records.resize(letters_.size());
    lettersPlaced_.reserve(n);
    for (const WordSpan& word : words_) {
        lettersPlaced_.emplace_back(
            width_ + height_,
            std::span(records).subspan(word.start, static_cast<std::size_t>(word.length)));
    }
    // Each word's order takes one draw per column and per row, word by word after the start.
    startDirection_ = start;
    if (const std::optional<framework::detail::Xoshiro256> draws = framework::randomState()) {
        // Drawn when the search comes to each word, from the numbers the source would give
        // here, which it goes on past: a word the search never reaches costs nothing, and a
        // large puzzle keeps only the orders of the words it is working on.
        framework::skipRandom(n * side);
        if (n > 0) {
            orderDraws_.reserve(n);
            orderDraws_.push_back(*draws);
            const std::size_t perOrder = side * sizeof(int);
            keepOrders(n * perOrder <= kKeptOrderBytes
                           ? n
                           : std::max<std::size_t>(kKeptOrderBytes / perOrder, 1));
        }
    } else {
        // A test's source: every order drawn now, in one block.
        int* orders = memory_->orders(n * side); // each order writes all of its room
        shuffleGrid_.reserve(n);
        for (int i = 0; i < numberOfWords_; ++i) {
            shuffleGrid_.emplace_back(width_, height_, (start + i) % kDirectionCount,
                                      std::span(orders + static_cast<std::size_t>(i) * side, side));
        }
    }
    rStatus_.assign(static_cast<std::size_t>(numberOfWords_) + 1, {0, 0, 0});
}

Puzzle::~Puzzle() {
    if (memory_) {
        memory_->grid = std::move(grid_);
        memory_->dgrid = std::move(dgrid_);
        handOn(wordList_, memory_->wordList);
        handOn(letters_, memory_->letters);
        handOn(words_, memory_->words);
        handOn(lettersPlaced_, memory_->stacks);
        handOn(shuffleGrid_, memory_->shuffles);
        handOn(orderWord_, memory_->orderWords);
        handOn(orderDraws_, memory_->orderDraws);
        handOn(rStatus_, memory_->resume);
        handOn(randomfill_, memory_->fill);
    }
}

std::size_t Puzzle::checkedIndex(int column, int row) const {
    if (column < 0 || column >= width_ || row < 0 || row >= height_) {
        throw framework::OutOfBoundsException(QStringLiteral("Puzzle cell %1, %2 outside %3 x %4")
                                                  .arg(column)
                                                  .arg(row)
                                                  .arg(width_)
                                                  .arg(height_));
    }
    return cellIndex(column, row);
}

QString Puzzle::getGrid(int column, int row) const {
    return cellText(grid_[checkedIndex(column, row)]);
}

void Puzzle::setGrid(int column, int row, const QString& ch) {
    grid_[checkedIndex(column, row)] = firstCode(ch);
}

QString Puzzle::getdGrid(int column, int row) const {
    return cellText(dgrid_[checkedIndex(column, row)]);
}

void Puzzle::setdGrid(int column, int row, const QString& ch) {
    dgrid_[checkedIndex(column, row)] = firstCode(ch);
}

char32_t Puzzle::gridCell(int column, int row) const {
    return grid_[checkedIndex(column, row)];
}

char32_t Puzzle::dgridCell(int column, int row) const {
    return dgrid_[checkedIndex(column, row)];
}

bool Puzzle::getDirection(int d) const {
    return d >= 0 && d < kDirectionCount && directions_[static_cast<std::size_t>(d)];
}

void Puzzle::setDirection(int d, bool allowed) {
    if (d >= 0 && d < kDirectionCount) {
        directions_[static_cast<std::size_t>(d)] = allowed;
    }
}

void Puzzle::insertFixedText(const QString& text, bool rightToLeft, bool bottomToTop,
                             CaseMode mode) {
    const std::u32string codes = framework::toCodePoints(convertCase(text, mode));
    std::size_t next = 0;
    forEachCellInReadingOrder(width_, height_, rightToLeft, bottomToTop, [&](int c, int r) {
        if (next >= codes.size()) {
            return false;
        }
        grid_[cellIndex(c, r)] = codes[next++];
        return true;
    });
}

const CoShuffle& Puzzle::shuffleGrid(int i) const {
    if (i < 0 || i >= numberOfWords_ || (orderWord_.empty() && i >= std::ssize(shuffleGrid_))) {
        throw framework::OutOfBoundsException(QStringLiteral("shuffleGrid"));
    }
    return orderOf(i);
}

void Puzzle::keepOrders(std::size_t kept) {
    const std::size_t side = static_cast<std::size_t>(width_) + static_cast<std::size_t>(height_);
    int* orders = memory_->orders(kept * side);
    shuffleGrid_.clear();
    shuffleGrid_.reserve(kept);
    for (std::size_t k = 0; k < kept; ++k) {
        shuffleGrid_.emplace_back(width_, height_, std::span(orders + k * side, side));
    }
    orderWord_.assign(kept, -1);
}

void Puzzle::setOrdersKept(int words) {
    if (!orderWord_.empty()) {
        keepOrders(static_cast<std::size_t>(std::clamp(words, 1, numberOfWords_)));
    }
}

std::array<int, 3> Puzzle::resumePoint(int i) const {
    if (i < 0 || i >= static_cast<int>(rStatus_.size())) {
        throw framework::OutOfBoundsException(QStringLiteral("rStatus"));
    }
    return rStatus_[static_cast<std::size_t>(i)];
}

std::u32string Puzzle::fillPool(const std::u32string& allowedFill, const QString& fillLetters) {
    return allowedFill.empty() ? framework::toCodePoints(fillLetters) : allowedFill;
}
