#pragma once

#include "drawing/WordFinding.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <memory>

class BandBoxes;
class BoxShapes;
class KeptBoxes;
class Puzzle;
class QPainter;
class SortedList;
struct GridCopy;

// The picture of a puzzle: the window's, drawn whole or a band at a time as it comes into view,
// or a puzzle painted on a page (printing, picture export). Letters and backdrop first, then the
// boxes the content asks for. Drawing says nothing to the user: what it has for the user (the
// duplicate check's beeps and alerts, a failure's alert or notice) comes back as messages, in
// the order it came upon them, for the window or printing to say.

// Where a puzzle goes on a painter: the picture's window, an exported picture, a printed page.
struct PuzzleLayout {
    int cellSize = 0; // in the painter's units; the grid has a one-cell margin all round
    int top = 0;      // where the top margin begins, so the first row starts one cell below
    QColor textColour = Qt::black; // the letters and the solution boxes
    QColor cRed = kHiliteRed;      // duplicates and hand-placed words
};

// What paintPuzzle draws, bottom layer first.
struct PuzzleContent {
    // The letters are always drawn. The backdrop goes under them while the mask is in force
    // and there is a picture.
    bool maskValid = false;
    QImage maskBD;
    int picScale = 100; // percent

    // When valid, the painter's own picture (untransformed, unclipped) is not painted yet: it
    // is filled with this colour a band at a time, just ahead of the letters drawn on it, so a
    // large picture is still in the cache when its letters are blended. A part is filled before
    // any box is drawn over it, whatever happens to the letters.
    QColor paper;

    bool duplicateBoxes = false; // every occurrence of every placed word, in red
    bool solutionBoxes = false;  // every placed word where it was placed, in the text colour
    // The marked words of this display list that still read where they were marked, in red.
    const SortedList* handPlaced = nullptr;
};

// Draws the puzzle into g, in g's current font (see letterFont in DrawGeometry.h). The layers
// go in this order: backdrop and letters, duplicate boxes, solution boxes (over the red ones, so
// only extra occurrences stay red), hand-placed boxes. Answers the position just below the
// puzzle, or 0 when the backdrop and letters failed (a cell size below one, a backdrop out of
// range); that failure ends in an alert and the boxes are still drawn. The solution boxes end
// their own failures in an alert; a failure of the duplicate check or of the hand-placed boxes
// is thrown. What it has for the user is added to said, in order, also before a throw. The box
// shapes come from and go to kept when given.
int paintPuzzle(QPainter& g, const Puzzle& z, const PuzzleLayout& layout,
                const PuzzleContent& content, UserMessages& said, BoxShapes* kept = nullptr);

// What drawing reads from its document at the moment it draws. The window builds one for
// its picture; printing and picture export build one for their own painter.
struct DrawSettings {
    bool isLoading = false; // a document reader is running: draw nothing

    QString theFont;         // letter font family
    int theFontSize = 12;    // letter size in pixels (72 units per inch)
    int theFontSpacing = 12; // cell spacing: the cell is text height + spacing - size
    QColor theTextColour = Qt::black;

    bool maskValid = false;
    QImage maskBD;      // backdrop picture; null when there is none
    int picScale = 100; // backdrop scale in percent

    bool showSolution = false;    // "Show solution"
    bool checkDuplicates = false; // "Check for duplicates"

    // The display list, for the words placed by hand; none reads as an empty list.
    const SortedList* wordList = nullptr;

    // The visible area of the window's canvas, for the scroll ranges.
    int canvasWidth = 0;
    int canvasHeight = 0;
};

// A new window picture and what goes with it, for the window to apply.
struct DrawResult {
    // False only while a document is loading: the window changes nothing.
    bool changed = false;
    // The drawing failed and said so; p is then the blank picture.
    bool failed = false;
    // The new picture: white under the puzzle. After a failure, a blank 1 x 1 picture.
    QImage p;
    // What the picture was drawn with: the cell size (set also when the drawing failed), the
    // letter font and the text colour.
    int GSIZE = 0;
    QFont letterFont;
    QColor textColour = Qt::black;
    // The scroll ranges: picture size minus canvas size, negative when the canvas is larger.
    int hsbMax = 0;
    int vsbMax = 0;
    // What the drawing has for the user, in order: the duplicate check's beeps and alerts, the
    // alerts of failures it got past, and last the notice of a drawing that failed.
    UserMessages messages;
};

// How a view shows a puzzle, kept by the view and never by the puzzle: the window's canvas
// keeps one for its picture (printing lays its pages out from the document and the cell size
// it is given). Highlighting reads it and records its word in it.
struct ViewState {
    int tSize = 0;             // the cell size of the view's picture; 0 until it is drawn
    QFont letterFont;          // the letters' font in that picture
    QColor CBlack = Qt::black; // the text colour, in which a word is boxed once no longer
                               // highlighted
    QColor cRed = kHiliteRed;  // the highlighted word
    QString lastHiliteWord;    // the word last highlighted in the picture

    // A new drawing's cell size, letter font and text colour; the highlighted word stays.
    void take(const DrawResult& drawn);
};

// Renders the whole puzzle into a new picture for a window. A failure ends in its notice and a
// blank picture. A window redrawing its picture hands over the spare, the picture it showed:
// that is cleared and drawn into when it has the new picture's size and format and nothing else
// shares it; otherwise it is dropped. While a document loads the spare comes back untouched as
// p. The box shapes come from and go to shapes when given.
DrawResult drawIt(const Puzzle& z, const DrawSettings& settings, QImage spare = QImage(),
                  BoxShapes* shapes = nullptr);

// What drawIt and drawInBands work out once, before a pixel of the window's picture is
// painted: how it is laid out, what it shows, its letter font, and the blank picture of its
// size. For a picture drawn in bands, also copies of the puzzle's letters and the boxes found
// (see BandBoxes.h), so that a band drawn later shows the puzzle as it was when the drawing was
// asked for.
struct PreparedPicture {
    PuzzleLayout layout;
    PuzzleContent content;
    QFont font;
    QImage picture; // the right size, not painted yet

    // For bands only: the letters, and the boxes when the content has any layer of them.
    std::shared_ptr<const GridCopy> grid;
    std::shared_ptr<const BandBoxes> boxes;
};

// The window's picture drawn a band of rows at a time as they come into view: past 32 MiB a
// new picture's memory costs more to map than its letters cost to draw, and only the rows
// touched are mapped. It draws from the copies prepared when the drawing was asked for, so a
// band drawn later shows that moment; each band has the pixels it has in the whole picture
// drawn at once.
class PictureBands {
public:
    static constexpr int kRows = 64; // a band's height in pixels

    PictureBands() = default;

    // Whether rows of the picture are still to be drawn.
    bool pending() const { return left_ > 0; }
    // Draws the bands of picture reaching into rows top to bottom (exclusive) that are not
    // drawn yet; the box shapes come from and go to shapes when given. A failure leaves the
    // band as far as it was drawn; answers the failures' messages, for the user.
    [[nodiscard]] UserMessages draw(QImage& picture, int top, int bottom,
                                    BoxShapes* shapes = nullptr);
    // Draws every band not drawn yet.
    [[nodiscard]] UserMessages drawAll(QImage& picture, BoxShapes* shapes = nullptr);

private:
    friend DrawResult drawInBands(const Puzzle& z, const DrawSettings& settings, QImage spare,
                                  PictureBands& bands, BoxShapes* shapes, KeptBoxes* kept);
    // The bands of a picture of the height, from what was prepared for it.
    PictureBands(PreparedPicture prepared, int pictureHeight);
    void drawBand(QImage& picture, int band, BoxShapes* shapes, UserMessages& said);

    PreparedPicture from_; // its picture is the holder's, its content unused
    std::vector<bool> drawn_;
    int left_ = 0; // bands not drawn
};

// The same as drawIt for the window's picture, which is handed back not yet drawn: bands
// drawn from it fill it in as they are asked for, each with only the boxes that reach into
// it. The boxes are taken from kept while they still hold for z, else found and kept there;
// without kept they are found for this drawing alone. With a backdrop in force it is drawn
// whole at once (its box shapes from and to shapes, its boxes found afresh) and bands has
// nothing pending.
DrawResult drawInBands(const Puzzle& z, const DrawSettings& settings, QImage spare,
                       PictureBands& bands, BoxShapes* shapes = nullptr, KeptBoxes* kept = nullptr);

// Boxes every occurrence of word in the view's red in p, the view's picture, after boxing the
// occurrences of the view's previously highlighted word again in its text colour; the view
// then holds word as the highlighted one. The box shapes come from and go to kept when given.
// Answers what finding the words has for the user (an alert for an empty word).
[[nodiscard]] UserMessages HiLiteSingleWord(const Puzzle& z, ViewState& view, const QString& word,
                                            QImage& p, BoxShapes* kept = nullptr);

namespace DrawTexts {
inline const QString kRanOutOfMemory = QStringLiteral("Ran out of memory. Unable to complete.");
inline const QString kNilInDodrawit = QStringLiteral("Nil object in dodrawIt");
} // namespace DrawTexts
