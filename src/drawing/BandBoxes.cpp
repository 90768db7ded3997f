// The boxes of the window's picture drawn in bands: found once, sorted by band, kept.
#include "BandBoxes.h"

#include "drawing/BoxPainter.h"
#include "drawing/DrawGeometry.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SortedList.h"

#include <QPainter>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <unordered_map>
#include <utility>

namespace {

// A cell holds a letter unless it holds one of the three marker codes; only such cells' codes
// reach GridCopy::codes.
bool isLetter(char32_t code) {
    return code != kMaskedCell && code != kEmptyCell && code != kNoText;
}

} // namespace

// Copies the display grid's cells and lists each letter code once, in the order the rows first
// show it. Codes below 128 are tracked in a flat array and the rest in a set. For example, cells
// A, B, A, C give codes A, B, C.
std::shared_ptr<const GridCopy> GridCopy::of(const Puzzle& z) {
    auto copy = std::make_shared<GridCopy>();
    const std::span<const char32_t> cells = z.dgridCells();
    copy->cells.assign(cells.begin(), cells.end());
    std::array<bool, 128> metAscii{};
    QSet<char32_t> metOthers;
    for (const char32_t code : cells) {
        if (!isLetter(code)) {
            continue;
        }
        bool first = false;
        if (code < metAscii.size()) {
            // std::exchange sets the flag and returns its old value, so first is true only the
            // first time this code is met.
            first = !std::exchange(metAscii[code], true);
        } else if (!metOthers.contains(code)) {
            metOthers.insert(code);
            first = true;
        }
        if (first) {
            copy->codes.push_back(code);
        }
    }
    copy->width = z.getWidth();
    copy->height = z.getHeight();
    return copy;
}

bool GridCopy::sameAs(const Puzzle& z) const {
    const std::span<const char32_t> now = z.dgridCells();
    // Both ranges' ends go to std::equal, so a cell count that differs compares unequal instead of
    // reading past either span.
    return width == z.getWidth() && height == z.getHeight() &&
           std::equal(cells.begin(), cells.end(), now.begin(), now.end());
}

// source_ is read from look.layers in the initializer, before the hand-placed pointer is cleared
// below. Only the messages findBoxes adds, from index first on, are kept, so earlier entries in
// said are never replayed. If findBoxes throws, what it added stays in said and no object is made.
BandBoxes::BandBoxes(const Puzzle& z, std::shared_ptr<const GridCopy> grid, const Look& look,
                     UserMessages& said)
    : grid_(std::move(grid)), look_(look), source_(sourceOf(z, look.layers)) {
    // The list is read now and never again: its marks are kept as values.
    look_.layers.handPlaced = nullptr;
    // Only the boxes are taken from found.
    BoxList found;
    const std::size_t first = said.size();
    findBoxes(z, look.layers, found, said);
    boxes_ = std::move(found.boxes);
    messages_.assign(said.begin() + static_cast<std::ptrdiff_t>(first), said.end());
    sortIntoBands();
}

// Everything in Look but the hand-placed list pointer is compared here; that list's marks are
// compared by sameSource instead.
bool BandBoxes::sameLook(const Look& a, const Look& b) {
    return a.layers.duplicates == b.layers.duplicates && a.layers.solution == b.layers.solution &&
           a.layers.text == b.layers.text && a.layers.red == b.layers.red &&
           a.cellSize == b.cellSize && a.font == b.font && a.bandRows == b.bandRows;
}

// Words and their placed starts are read only when the duplicates or solution layer is on, and
// marks only when a list is given. n clamps a negative word count to 0 and never exceeds placed's
// size: 5 words with 3 placed give 3 starts.
BandBoxes::Source BandBoxes::sourceOf(const Puzzle& z, const BoxLayers& layers) {
    Source source;
    if (layers.duplicates || layers.solution) {
        source.numberOfWords = z.getnumberofwords();
        source.words = z.wordList();
        const auto& placed = z.lettersPlaced();
        const std::size_t n =
            std::min(static_cast<std::size_t>(std::max(source.numberOfWords, 0)), placed.size());
        source.starts.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            source.starts.push_back(placed[i].first());
        }
    }
    if (layers.handPlaced != nullptr) {
        source.handPlaced = true;
        const SortedList& list = *layers.handPlaced;
        for (int i = 0; i < list.GetNumber(); ++i) {
            if (list.IsWordMarked(i)) {
                Mark mark{list.GetWord(i)};
                list.GetCoords(i, mark.column, mark.row, mark.direction);
                source.marks.push_back(std::move(mark));
            }
        }
    }
    return source;
}

// Walks the puzzle and list exactly as sourceOf reads them, so the two must change together. Marks
// are matched in the list's order of marked words. More marked words now fails at the first check
// inside the loop; fewer fails after it.
bool BandBoxes::sameSource(const Source& kept, const Puzzle& z, const BoxLayers& layers) {
    if (kept.handPlaced != (layers.handPlaced != nullptr)) {
        return false;
    }
    if (layers.duplicates || layers.solution) {
        if (kept.numberOfWords != z.getnumberofwords() || kept.words != z.wordList()) {
            return false;
        }
        const auto& placed = z.lettersPlaced();
        const std::size_t n =
            std::min(static_cast<std::size_t>(std::max(kept.numberOfWords, 0)), placed.size());
        if (n != kept.starts.size()) {
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (placed[i].first() != kept.starts[i]) {
                return false;
            }
        }
    }
    if (layers.handPlaced != nullptr) {
        const SortedList& list = *layers.handPlaced;
        std::size_t k = 0;
        for (int i = 0; i < list.GetNumber(); ++i) {
            if (!list.IsWordMarked(i)) {
                continue;
            }
            if (k >= kept.marks.size()) {
                return false;
            }
            const Mark& mark = kept.marks[k++];
            int column = 0;
            int row = 0;
            int direction = 0;
            list.GetCoords(i, column, row, direction);
            if (mark.column != column || mark.row != row || mark.direction != direction ||
                mark.word != list.wordView(i)) {
                return false;
            }
        }
        if (k != kept.marks.size()) {
            return false;
        }
    }
    return true;
}

bool BandBoxes::holdFor(const Puzzle& z, const Look& look) const {
    // The look is compared first, then the grid's cells, then the words and marks.
    return sameLook(look_, look) && grid_->sameAs(z) && sameSource(source_, z, look.layers);
}

// Builds a band index in three passes: count each band's boxes, prefix-sum the counts into
// bandStarts_, then write box indexes into inBands_.
void BandBoxes::sortIntoBands() {
    const int t = look_.cellSize;
    const int rows = look_.bandRows;
    const QSize picture = pictureSize(grid_->width, grid_->height, t);
    // Rounds up: a picture 250 high with bandRows 100 gives 3 bands. A bandRows of 0 or less gives
    // no bands, so bandStarts_ is a single zero and drawBand draws nothing.
    const int bands = rows > 0 ? (picture.height() + rows - 1) / rows : 0;
    bandStarts_.assign(static_cast<std::size_t>(bands) + 1, 0);
    if (bands <= 0 || boxes_.empty()) {
        return;
    }
    // Where a letter's ink is centred, as a band's painter has it: on a picture, in the font.
    QImage probe(1, 1, kPictureFormat);
    // A 1×1 image in the picture's format gives the painter the same device metrics a band's
    // painter has.
    probe.fill(Qt::white);
    QPointF centre;
    {
        QPainter g(&probe);
        g.setFont(look_.font);
        centre = letterCentre(g.font(), g.device(), t);
    }
    // A box's first and last band; a row more either way, so that no rounding leaves a band
    // without a box that touches it (one that only comes near draws nothing there). A box whose
    // place cannot be worked out goes to every band, to fail there as it would have.
    constexpr int kSlack = 2;
    std::vector<std::pair<int, int>> reach(boxes_.size());
    // A box's room depends on its ends' distance alone, as its shape does.
    std::unordered_map<std::uint64_t, QRect> rooms;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const BoxEnds& e = boxes_[i].ends;
        // Every band is the default, and it stays so when wordBox or wordBoxRoom throws.
        std::pair<int, int> span{0, bands - 1};
        try {
            const WordBox box = wordBox(t, e.c1, e.r1, e.c2, e.r2, 0, centre);
            const std::uint64_t apart =
                static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::int64_t{e.c2} - e.c1))
                    << 32 |
                static_cast<std::uint32_t>(std::int64_t{e.r2} - e.r1);
            auto [known, isNew] = rooms.try_emplace(apart);
            if (isNew) {
                known->second = wordBoxRoom(box);
            }
            const QRect room = known->second;
            // Example: with a centre y of 130, a room from −20 to 20 and 100 rows a band, top is
            // 108 and bottom is 152, so first and last are both band 1.
            const long long top = static_cast<long long>(box.centre.y()) + room.top() - kSlack;
            const long long bottom =
                static_cast<long long>(box.centre.y()) + room.bottom() + kSlack;
            // Top is clamped to 0 before dividing, because integer division rounds toward zero for
            // negatives. A box wholly above or below gets the empty span {1, 0}, and the loop
            // below adds nothing for it.
            const long long first = std::max(top, 0LL) / rows;
            const long long last = std::min(bottom / rows, static_cast<long long>(bands) - 1);
            span = bottom < 0 || first > last
                       ? std::pair{1, 0}
                       : std::pair{static_cast<int>(first), static_cast<int>(last)};
        } catch (...) {
        }
        reach[i] = span;
        for (int b = span.first; b <= span.second; ++b) {
            // Counts go one slot ahead, so after the prefix sum bandStarts_[b] is where band b
            // begins.
            ++bandStarts_[static_cast<std::size_t>(b) + 1];
        }
    }
    for (std::size_t b = 1; b < bandStarts_.size(); ++b) {
        bandStarts_[b] += bandStarts_[b - 1];
    }
    inBands_.resize(bandStarts_.back());
    // next is each band's write position. Boxes are visited in drawing order, so each band keeps
    // that order.
    std::vector<std::uint32_t> next(bandStarts_.begin(), bandStarts_.end() - 1);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        for (int b = reach[i].first; b <= reach[i].second; ++b) {
            inBands_[next[static_cast<std::size_t>(b)]++] = static_cast<std::uint32_t>(i);
        }
    }
}

void BandBoxes::drawBand(int band, BoxSink& sink) const {
    // A band outside the index draws nothing.
    if (band < 0 || static_cast<std::size_t>(band) + 1 >= bandStarts_.size()) {
        return;
    }
    const auto b = static_cast<std::size_t>(band);
    for (std::uint32_t k = bandStarts_[b]; k < bandStarts_[b + 1]; ++k) {
        const FoundBox& box = boxes_[inBands_[k]];
        sink.draw(box.ends, box.colour);
    }
}

std::shared_ptr<const BandBoxes> KeptBoxes::boxesFor(const Puzzle& z, const BandBoxes::Look& look,
                                                     UserMessages& said) {
    // A reused set replays its stored messages into said, as a fresh finding would add them.
    if (kept_ && kept_->holdFor(z, look)) {
        said.insert(said.end(), kept_->messages().begin(), kept_->messages().end());
        return kept_;
    }
    kept_.reset(); // freed before the new ones are found
    // Counted before the build, so a build that throws still counts and leaves nothing kept.
    ++findings_;
    // The grid is copied from z as it is now, matching the boxes found from it.
    kept_ = std::make_shared<const BandBoxes>(z, GridCopy::of(z), look, said);
    return kept_;
}
