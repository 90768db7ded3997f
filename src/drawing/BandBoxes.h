#pragma once

#include "drawing/WordFinding.h"
#include "puzzle/PopLetter.h"

#include <QFont>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Puzzle;

// What the window's picture is drawn from when it is drawn a band at a time: a copy of the
// puzzle's letters, and its boxes found once and sorted by the bands they reach into, so that
// a band drawn alone shapes and blends only its own boxes. Kept from one drawing to the next
// while they still hold, so that a redraw of the same puzzle finds no box again. Main thread.

// A puzzle's display grid as it was when copied.
struct GridCopy {
    int width = 0;
    int height = 0;
    std::vector<char32_t> cells; // row by row
    std::vector<char32_t> codes; // each letter once, in the order the rows first show it

    static std::shared_ptr<const GridCopy> of(const Puzzle& z);
    // Whether z's display grid is this one.
    bool sameAs(const Puzzle& z) const;
};

// The boxes of a picture drawn in bands, found in one puzzle for one look.
class BandBoxes {
public:
    // How the boxes look and where they go: the layers (their colours and flags) and the
    // letters' cell size and font, which place a box in the picture; bands of bandRows rows.
    struct Look {
        BoxLayers layers; // its hand-placed list is read, never kept
        int cellSize = 0;
        QFont font;
        int bandRows = 0;
    };

    // Finds the boxes of the look's layers in z, whose grid is the copy. What finding them has
    // for the user (the duplicate check's beeps and alerts) is added to said and kept, to be
    // said again; throws as findBoxes throws, after adding what was found before.
    BandBoxes(const Puzzle& z, std::shared_ptr<const GridCopy> grid, const Look& look,
              UserMessages& said);

    // Whether z, as it is now, gives these boxes with the look: the same letters, words,
    // placements and marks, the same layers in the same colours, the same cell size and font.
    bool holdFor(const Puzzle& z, const Look& look) const;

    // The grid they were found in.
    const std::shared_ptr<const GridCopy>& grid() const { return grid_; }
    bool empty() const { return boxes_.empty(); }
    // What finding them had for the user, in order.
    const UserMessages& messages() const { return messages_; }
    // The boxes that reach into the band (and maybe a few that come near it), to the sink in
    // the order the whole picture draws them.
    void drawBand(int band, BoxSink& sink) const;

private:
    // What the layers read from the puzzle and its list, beyond the grid.
    struct Mark {
        QString word;
        int column = 0;
        int row = 0;
        int direction = 0;
        friend bool operator==(const Mark&, const Mark&) = default;
    };
    struct Source {
        int numberOfWords = 0;
        std::vector<QString> words;
        std::vector<std::optional<PopLetter>> starts; // of the words, where placed
        bool handPlaced = false;
        std::vector<Mark> marks;
    };

    static bool sameLook(const Look& a, const Look& b);
    static Source sourceOf(const Puzzle& z, const BoxLayers& layers);
    static bool sameSource(const Source& kept, const Puzzle& z, const BoxLayers& layers);
    void sortIntoBands();

    std::shared_ptr<const GridCopy> grid_;
    Look look_;
    Source source_;
    std::vector<FoundBox> boxes_; // in the order they are drawn
    UserMessages messages_;
    std::vector<std::uint32_t> bandStarts_; // band b's boxes are inBands_[bandStarts_[b]..[b+1])
    std::vector<std::uint32_t> inBands_;    // indexes into boxes_, in order within each band
};

// The boxes a view keeps from one drawing of its picture to the next. The view says when it
// shows another puzzle (forget): boxes found in one puzzle are never taken for another's.
class KeptBoxes {
public:
    // The boxes of z for the look: the kept ones while they hold for it, else found now and
    // kept (throws as BandBoxes does, keeping nothing). Either way what finding them has for
    // the user is added to said: kept ones have for the user again what they had when found,
    // as a drawing that finds them does.
    std::shared_ptr<const BandBoxes> boxesFor(const Puzzle& z, const BandBoxes::Look& look,
                                              UserMessages& said);
    // Drops the kept boxes: the next drawing finds its own.
    void forget() { kept_.reset(); }
    // How many times boxes were found for it, over its life.
    std::size_t findings() const { return findings_; }

private:
    std::shared_ptr<const BandBoxes> kept_;
    std::size_t findings_ = 0;
};
