// Where the print blocks put their text, in which order the blocks fill the pages of each
// print command, and how a grid is fitted to the page: on fixed font metrics, so every
// position can be worked out by hand.

#include "document/PuzzleDocument.h"
#include "drawing/DrawingTestSupport.h"
#include "files/PrintBlocks.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>

namespace {

// Fixed metrics: a line is as high as the font's size, a quarter of it below the baseline; a
// character is half the size wide, except "m" and "w", which are as wide as the size. Wrapping
// breaks anywhere. Every drawing is written down as one line of the log; a text line names its
// font's family first.
class RecordingPage : public PrintSurface {
public:
    // Every drawing call appends one line here, and the tests compare the whole log, joined with
    // newlines, against the expected lines.
    QStringList log;

    // Only the family and size are kept; the colour is dropped, so it never shows in the log.
    void setTextFont(const QString& family, int size, const QColor&) override {
        family_ = family;
        size_ = size;
    }
    // At size 12 a line is 12 high with a descent of 3; the descent is an integer division, so
    // size 10 gives 2.
    int textHeight() const override { return size_; }
    int textDescent() const override { return size_ / 4; }
    // Sums a width per character: "Puzzle" at 24 is 6 x 12 = 72 wide, "mmm" at 12 is 36, and
    // "iiiii" at 12 is only 30.
    double textWidth(const QString& text) const override {
        double w = 0;
        for (const QChar c : text) {
            w += (c == u'm' || c == u'w') ? size_ : size_ / 2.0;
        }
        return w;
    }
    // Each LF-separated paragraph takes at least one line, its width over the given width rounded
    // up. For example, 220 characters at size 10 are 1100 wide: 2 lines at 612, 3 at 540. Empty
    // text is 0 high.
    int wrappedHeight(const QString& text, int width) const override {
        if (text.isEmpty()) {
            return 0;
        }
        int lines = 0;
        for (const QString& paragraph : text.split(u'\n')) {
            lines += std::max(1, static_cast<int>(std::ceil(textWidth(paragraph) / width)));
        }
        return lines * size_;
    }
    // Logs the family, the x and baseline y, then the text, as in "T 234,24 Puzzle".
    void drawText(int x, int y, const QString& line) override {
        log << QStringLiteral("%1 %2,%3 %4").arg(family_).arg(x).arg(y).arg(line);
    }
    // The numbers go through n, so a scaled frame is logged to four significant figures.
    void drawFrame(const QRectF& f, double radius) override {
        log << QStringLiteral("frame %1,%2 %3x%4 r%5")
                   .arg(n(f.x()), n(f.y()), n(f.width()), n(f.height()), n(radius));
    }
    // Logs grid or solution, the top offset, the cell size after t and the scale after k.
    void drawGrid(const GridPlacement& at, bool solution) override {
        log << QStringLiteral("%1 %2 t%3 k%4")
                   .arg(solution ? "solution" : "grid")
                   .arg(at.top)
                   .arg(at.cellSize)
                   .arg(n(at.scale));
    }
    void newPage() override { log << QStringLiteral("page"); }

private:
    // Four significant figures: 76.3548 prints as 76.35 and 0.435484 as 0.4355.
    static QString n(double v) { return QString::number(v, 'g', 4); }
    QString family_;
    int size_ = 0;
};

// The case names call 540 the printable width and 612 the full width. The height of 720 leaves 648
// under a 72-high title.
const PageArea kPage{540, 720, 612};

// A puzzle of width x height cells, each holding the letter A.
std::shared_ptr<Puzzle> puzzleOf(int width, int height) {
    QStringList rows;
    for (int r = 0; r < height; ++r) {
        rows << QString(width, u'A');
    }
    return testsupport::FindingPuzzle::make(rows);
}

// The cell size of the window's picture that the grids print at.
constexpr int kCell = 20;

// Clears the list, then adds each word with its clue, or with an empty clue where the clues run
// short, then calls CleanAlpha. The expected logs print emu, cat, dog as cat, dog, emu.
void setWords(PuzzleDocument& d, const QStringList& words, const QStringList& clues = {}) {
    d.wordList.Empty();
    for (int i = 0; i < words.size(); ++i) {
        d.wordList.Add(words[i], i < clues.size() ? clues[i] : QString());
    }
    d.wordList.CleanAlpha();
}

// Title font "T" 24, instructions "I" 10, word list "W" 12, letters "L" 16 with spacing 12;
// a 4 x 3 puzzle (printed in 20-unit cells); the three words cat, dog, emu; one empty line under
// the list; every print option off but the title.
PuzzleDocument sampleDocument() {
    PuzzleDocument d;
    d.theTitleFont = QStringLiteral("T");
    d.theTitleFontSize = 24;
    d.theInstructionFont = QStringLiteral("I");
    d.theInstructionFontSize = 10;
    d.theWordFont = QStringLiteral("W");
    d.theWordFontSize = 12;
    d.theFont = QStringLiteral("L");
    d.theFontSize = 16;
    d.theFontSpacing = 12;
    d.theInstructions = QStringLiteral("Find them.");
    d.CBPrintHeader = true;
    d.useInstructionsCheckBox = false;
    d.CBPrintWords = false;
    d.ListBelowCheckBox = false;
    d.drawBorder = false;
    d.eSpaceUnderList = 1;
    d.z = puzzleOf(4, 3);
    setWords(d, {"emu", "cat", "dog"});
    return d;
}

// Entries laid out in columns s apart, r to a column, from offset y with lines h high.
QStringList inColumns(const QStringList& entries, int s, int r, int y, int h) {
    // Entry i goes in column i / r at x = s times that, and in row i % r at baseline y + h x (row
    // + 1). For example, with s 77, r 3, y 100 and h 12, entry 5 lands at 77,136.
    QStringList lines;
    for (int i = 0; i < entries.size(); ++i) {
        lines << QStringLiteral("W %1,%2 %3")
                     .arg(s * (i / r))
                     .arg(y + h * (1 + i % r))
                     .arg(entries[i]);
    }
    return lines;
}

// n entries: "longlist" (8 characters, the longest) and text01, text02, ... after it.
QStringList listOf(int n) {
    // At size 12, longlist is 48 wide and each textNN entry is 36, so the first entry is the
    // widest.
    QStringList words{QStringLiteral("longlist")};
    for (int i = 1; i < n; ++i) {
        words << QStringLiteral("text%1").arg(i, 2, 10, QChar(u'0'));
    }
    return words;
}

using Action = std::function<std::optional<int>(RecordingPage&, const PuzzleDocument&)>;

// Prints a whole job titled "Puzzle", the text every T line shows. A job answers no offset, so
// these cases expect nullopt. tSize is the cell size the grid is printed at.
Action job(PrintJob j, int tSize = kCell) {
    return [j, tSize](RecordingPage& g, const PuzzleDocument& d) -> std::optional<int> {
        printPages(g, kPage, d, tSize, QStringLiteral("Puzzle"), j);
        return std::nullopt;
    };
}

// Each block action passes on its block's answer: the offset the next block starts from.
Action title(const QString& text) {
    return [text](RecordingPage& g, const PuzzleDocument& d) -> std::optional<int> {
        return printTitle(g, kPage, d, text);
    };
}

Action instructionsFrom(int y) {
    return [y](RecordingPage& g, const PuzzleDocument& d) -> std::optional<int> {
        return printInstructions(g, kPage, d, y);
    };
}

Action listFrom(int y) {
    return [y](RecordingPage& g, const PuzzleDocument& d) -> std::optional<int> {
        return printwordlist(g, kPage, d, y);
    };
}

} // namespace

// Each case starts from sampleDocument, changes it in setup, and runs one action on kPage. It then
// checks both the offset answered and every line drawn.
TEST(PrintLayoutTest, BlocksAndPagesPutEachTextWhereTheLayoutSays) {
    struct Case {
        const char* name;
        std::function<void(PuzzleDocument&)> setup;
        Action action;
        std::optional<int> next; // the offset a block answers
        QStringList log;
    };
    // The title "Puzzle" is 72 wide, so (540 - 72) / 2 = 234. Forty-five characters at 12 are 540,
    // giving 0. At size 6, 181 characters are 543, and -3 / 2 truncates to -1. A title answers
    // three of its lines: 72, or 18 at size 6.
    const QString wide45(45, u'x');
    const QString wider181(181, u'x');
    // The instruction cases answer their offset plus the wrapped height plus one line: 50 + 40 +
    // 10 = 100 for four lines, 50 + 0 + 10 = 60 when empty, and 50 + 20 + 10 = 80 for this line's
    // 2 lines at 612.
    const QString longLine(220, u'x');
    // Seven columns take ceil(20 / 7) = 3 rows for list20 and list21, and 4 for list22. The list22
    // case then answers 48 plus the sample's one empty line, 12, which is 60.
    const QStringList list20 = listOf(20);
    const QStringList list21 = listOf(21);
    const QStringList list22 = listOf(22);
    const std::vector<Case> cases = {
        // ---- Title: centred with a truncating division, baseline one line down, three lines.
        {"a title is centred on the printable width",
         [](PuzzleDocument&) {},
         title("Puzzle"),
         72,
         {"T 234,24 Puzzle"}},
        {"a title as wide as the printable width starts at x 0",
         [](PuzzleDocument&) {},
         title(wide45),
         72,
         {"T 0,24 " + wide45}},
        {"a wider title starts left of the edge, the half truncated toward zero",
         [](PuzzleDocument& d) { d.theTitleFontSize = 6; },
         title(wider181),
         18,
         {"T -1,6 " + wider181}},

        // ---- Instructions: unwrapped lines; the room is measured at the full page width.
        {"CR, LF and CRLF each start a line",
         [](PuzzleDocument& d) { d.theInstructions = QStringLiteral("one\r\ntwo\rthree\nfour"); },
         instructionsFrom(50),
         100,
         {"I 0,60 one", "I 0,70 two", "I 0,80 three", "I 0,90 four"}},
        {"a long line is drawn whole and measured wrapped at the full width, not the printable",
         [&](PuzzleDocument& d) { d.theInstructions = longLine; },
         instructionsFrom(50),
         80,
         {"I 0,60 " + longLine}},
        {"no instructions still take one line",
         [](PuzzleDocument& d) { d.theInstructions = ""; },
         instructionsFrom(50),
         60,
         {}},

        // ---- Word list.
        {"the worked example: 8 characters 48 wide give 7 columns of 3 rows, 77 apart",
         [&](PuzzleDocument& d) {
             // From 100, three rows of 12 end at 136, and two empty lines of 12 bring the answer
             // to 160.
             setWords(d, list20);
             d.eSpaceUnderList = 2;
         },
         listFrom(100), 160, inColumns(list20, 77, 3, 100, 12)},
        {"21 entries in 7 columns take 3 rows; no empty lines under them",
         [&](PuzzleDocument& d) {
             // With no empty lines, the answer is the 3 rows alone: 36.
             setWords(d, list21);
             d.eSpaceUnderList = 0;
         },
         listFrom(0), 36, inColumns(list21, 77, 3, 0, 12)},
        {"22 entries take 4 rows", [&](PuzzleDocument& d) { setWords(d, list22); }, listFrom(0), 60,
         inColumns(list22, 77, 4, 0, 12)},
        {"a single entry takes one row",
         [](PuzzleDocument& d) { setWords(d, {"solo"}); },
         listFrom(10),
         34,
         {"W 0,22 solo"}},
        {"clues: the first clue of the most characters is measured, not the widest",
         [](PuzzleDocument& d) {
             // "iiiii" and "jjjjm" both have 5 characters. The first, iiiii at 30 wide, gives the
             // column spacing of 54, although jjjjm is 36 wide. One row of 12 plus one empty line
             // answers 24.
             setWords(d, {"a", "b", "c"}, {"mmm", "iiiii", "jjjjm"});
             d.UseCluesCheckBox = true;
         },
         listFrom(0),
         24,
         {"W 0,12 mmm", "W 54,12 iiiii", "W 108,12 jjjjm"}},
        {"clues: an entry without one leaves its place blank",
         [](PuzzleDocument& d) {
             // The empty clue of b is not drawn, yet c still takes the third column, two spacings
             // along at 180.
             setWords(d, {"a", "b", "c"}, {"mmm", "", "jjj"});
             d.UseCluesCheckBox = true;
         },
         listFrom(0),
         24,
         {"W 0,12 mmm", "W 180,12 jjj"}},
        {"clues all empty: nothing drawn, one row",
         [](PuzzleDocument& d) { d.UseCluesCheckBox = true; },
         listFrom(5),
         29,
         {}},
        {"no column fits: one entry under the other, each wrapped a space short of the margin",
         [](PuzzleDocument& d) {
             // 100 x's at 6 are 600, more than 540. Each entry wraps at 89 characters, 534 wide,
             // one space (6) short of 540: 100 = 89 + 11 and 90 = 89 + 1. Five lines of 12 end at
             // 60.
             setWords(d, {QString(100, u'x'), QString(90, u'y'), "z"});
             d.eSpaceUnderList = 0;
         },
         listFrom(0),
         60,
         {"W 0,12 " + QString(89, u'x'), "W 0,24 " + QString(11, u'x'),
          "W 0,36 " + QString(89, u'y'), "W 0,48 y", "W 0,60 z"}},
        {"an empty list draws nothing and keeps its empty lines",
         [](PuzzleDocument& d) { setWords(d, {}); },
         listFrom(7),
         19,
         {}},

        // ---- Pages: the blocks in order, each from where the one before ended.
        {"puzzle page: title, instructions, list, border, grid",
         [](PuzzleDocument& d) {
             // The title answers 72. The instructions draw at 82 and answer 92. The list row sits
             // at 104, with three-letter words 36 wide spaced 45, and answers 116. The frame is
             // the grid's (4 + 2) x (3 + 2) cell box, 120 x 100, inset half a cell, so 10 and 116
             // + 10, 100 x 80, radius 10.
             d.useInstructionsCheckBox = true;
             d.CBPrintWords = true;
             d.drawBorder = true;
         },
         job(PrintJob::Puzzle),
         std::nullopt,
         {"T 234,24 Puzzle", "I 0,82 Find them.", "W 0,104 cat", "W 45,104 dog", "W 90,104 emu",
          "frame 10,126 100x80 r10", "grid 116 t20 k1"}},
        {"puzzle page with List Below: the list under the grid, the instructions above",
         [](PuzzleDocument& d) {
             // The grid follows the instructions at 92; its 100-high box ends at 192, so the list
             // row is at 204.
             d.useInstructionsCheckBox = true;
             d.CBPrintWords = true;
             d.ListBelowCheckBox = true;
         },
         job(PrintJob::Puzzle),
         std::nullopt,
         {"T 234,24 Puzzle", "I 0,82 Find them.", "grid 92 t20 k1", "W 0,204 cat", "W 45,204 dog",
          "W 90,204 emu"}},
        {"List Below without Print Guidance prints no list",
         [](PuzzleDocument& d) {
             // CBPrintWords stays off from sampleDocument, so only the title, the instructions and
             // the grid are drawn.
             d.useInstructionsCheckBox = true;
             d.ListBelowCheckBox = true;
         },
         job(PrintJob::Puzzle),
         std::nullopt,
         {"T 234,24 Puzzle", "I 0,82 Find them.", "grid 92 t20 k1"}},
        {"Print Header off: the first block at offset 0",
         [](PuzzleDocument& d) {
             // The list starts at 0: its row at 12, answering 24 with the empty line, which is
             // where the grid begins.
             d.CBPrintHeader = false;
             d.CBPrintWords = true;
         },
         job(PrintJob::Puzzle),
         std::nullopt,
         {"W 0,12 cat", "W 45,12 dog", "W 90,12 emu", "grid 24 t20 k1"}},
        {"solution page: title, border, boxed grid; no instructions, no list",
         [](PuzzleDocument& d) {
             // The solution page ignores the instructions and list options set here; the frame
             // sits at 82, half a cell under the grid's top of 72.
             d.useInstructionsCheckBox = true;
             d.CBPrintWords = true;
             d.drawBorder = true;
         },
         job(PrintJob::Solution),
         std::nullopt,
         {"T 234,24 Puzzle", "frame 10,82 100x80 r10", "solution 72 t20 k1"}},
        {"solution page with Print Header off",
         [](PuzzleDocument& d) { d.CBPrintHeader = false; },
         job(PrintJob::Solution),
         std::nullopt,
         {"solution 0 t20 k1"}},
        {"both, Print Header off: the second page has its title, three title lines down",
         [](PuzzleDocument& d) {
             // Page one draws the instructions at 0 (line at 10, answer 20), then the list at 20
             // (row 32, answer 44), then the grid at 44. The solution page still prints its title,
             // so its grid is at 72.
             d.CBPrintHeader = false;
             d.useInstructionsCheckBox = true;
             d.CBPrintWords = true;
             d.drawBorder = true;
         },
         job(PrintJob::Both),
         std::nullopt,
         {"I 0,10 Find them.", "W 0,32 cat", "W 45,32 dog", "W 90,32 emu", "frame 10,54 100x80 r10",
          "grid 44 t20 k1", "page", "T 234,24 Puzzle", "frame 10,82 100x80 r10",
          "solution 72 t20 k1"}},
        {"a puzzle not drawn yet takes its cell from the letter font: 16 + 12 - 16",
         [](PuzzleDocument&) {},
         job(PrintJob::Solution, 0),
         std::nullopt,
         {"T 234,24 Puzzle", "solution 72 t12 k1"}},

        // ---- A grid larger than the page is shrunk, keeping its aspect, never cut off.
        {"a 60 x 60 grid shrinks to the printable width, its border with it",
         [](PuzzleDocument& d) {
             // The box is 62 x 20 = 1240 units square, so the scale is 540 / 1240 = 0.4355. The
             // frame scales with it: 10 x k = 4.355 in and 72 + 4.355 down, 1220 x k = 531.3
             // across, radius 4.355.
             d.z = puzzleOf(60, 60);
             d.drawBorder = true;
         },
         job(PrintJob::Puzzle),
         std::nullopt,
         // 540 / (62 x 20) = 0.4355; the frame from its 60 x 60 cells.
         {"T 234,24 Puzzle", "frame 4.355,76.35 531.3x531.3 r4.355", "grid 72 t20 k0.4355"}},
        {"a tall grid shrinks to the height left under the title",
         [](PuzzleDocument& d) { d.z = puzzleOf(10, 60); },
         job(PrintJob::Puzzle),
         std::nullopt,
         // (720 - 72) / (62 x 20) = 0.5226
         {"T 234,24 Puzzle", "grid 72 t20 k0.5226"}},
        {"the frame takes the printed puzzle's size, not the size last asked for",
         [](PuzzleDocument& d) {
             // These fields ask for a 30 x 30 puzzle, but d.z stays the 4 x 3 one, so the frame
             // still measures 100 x 80.
             d.EditField4 = QStringLiteral("30");
             d.EditField3 = QStringLiteral("30");
             d.drawBorder = true;
         },
         job(PrintJob::Solution),
         std::nullopt,
         {"T 234,24 Puzzle", "frame 10,82 100x80 r10", "solution 72 t20 k1"}},
    };
    // Each case gets a fresh sampleDocument, so no case's setup carries into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleDocument d = sampleDocument();
        c.setup(d);
        RecordingPage g;
        const std::optional<int> next = c.action(g, d);
        EXPECT_EQ(next, c.next);
        // Comparing joined strings prints both whole logs when they differ.
        EXPECT_EQ(g.log.join(u'\n').toStdString(), c.log.join(u'\n').toStdString());
    }
}

// Small page areas force breaks. Each case runs a whole job and checks every line, page lines
// included.
TEST(PrintLayoutTest, WhatDoesNotFitAPageGoesOnToTheNext) {
    struct Case {
        const char* name;
        PageArea page;
        std::function<void(PuzzleDocument&)> setup;
        PrintJob job;
        QStringList log;
        // tSize defaults to the 20-unit cell; the last case prints at 4.
        int tSize = kCell;
    };
    // Two-letter words of the list font, 12 high and 12 wide: columns 36 wide.
    const QStringList seven{"aa", "bb", "cc", "dd", "ee", "ff", "gg"};
    // Under a 120 x 100 grid on a 130 x 140 page, three columns 43 apart take ceil(10 / 3) = 4
    // rows, but only rows at 112, 124 and 136 end by 140, so jj goes on; seven take exactly three.
    // The solution's title is at (130 - 72) / 2 = 29, and its grid is scaled to (140 - 72) / 100 =
    // 0.68.
    const QStringList ten{"aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii", "jj"};
    // Returns a setup that turns the header off and the list on, above or below the grid, with the
    // given words. Some cases change more after applying it.
    const auto listOnly = [](const QStringList& words, bool below) {
        return [words, below](PuzzleDocument& d) {
            d.CBPrintHeader = false;
            d.CBPrintWords = true;
            d.ListBelowCheckBox = below;
            setWords(d, words);
        };
    };
    // On a page 38 high, rows at 12 and 24 end with their descent at 15 and 27, while a third at
    // 36 would end at 39. So two rows in two columns 50 apart take four entries, and the rest go
    // over. That list ends at 36, leaving 2 of the 38 the grid would get alone, so the grid prints
    // at 38 / 100.
    const std::vector<Case> cases = {
        // The 4 x 3 grid of 20-unit cells is 120 x 100 with its margins.
        {"the list goes on at the top of the next page in columns of the rows that fit, the "
         "last row's descent included; the grid, left 2 of the 38 it has alone, takes a page "
         "of its own",
         {100, 38, 120},
         listOnly(seven, false),
         PrintJob::Puzzle,
         {"W 0,12 aa", "W 0,24 bb", "W 50,12 cc", "W 50,24 dd", "page", "W 0,12 ee", "W 0,24 ff",
          "W 50,12 gg", "page", "grid 0 t20 k0.38"}},
        {"a list without room for its first row under the title starts on the next page",
         {100, 80, 120},
         [&](PuzzleDocument& d) {
             // "Puzzle" is centred at (100 - 72) / 2 = 14 and answers 72, and a first row would
             // end at 72 + 12 + 3 = 87, past 80. On the next page, seven entries in two columns
             // take four rows; the grid page then scales by 80 / 100.
             listOnly(seven, false)(d);
             d.CBPrintHeader = true;
         },
         PrintJob::Puzzle,
         {"T 14,24 Puzzle", "page", "W 0,12 aa", "W 0,24 bb", "W 0,36 cc", "W 0,48 dd",
          "W 50,12 ee", "W 50,24 ff", "W 50,36 gg", "page", "grid 0 t20 k0.8"}},
        {"a grid left exactly half its size alone stays on the page",
         {100, 80, 120},
         [&](PuzzleDocument& d) {
             // At size 10, the row at 10 plus three empty lines of 10 ends at 40. That leaves 40
             // of the 80 the grid would have alone, exactly half, so the grid stays at 40 with
             // scale 40 / 100.
             listOnly({"aa"}, false)(d);
             d.theWordFontSize = 10;
             d.eSpaceUnderList = 3;
         },
         PrintJob::Puzzle,
         {"W 0,10 aa", "grid 40 t20 k0.4"}},
        {"a grid left less than half its size alone goes to the next page",
         {100, 80, 120},
         [&](PuzzleDocument& d) {
             // Four empty lines end at 50, leaving 30, less than half of 80, so the grid moves to
             // a page of its own at 0.8.
             listOnly({"aa"}, false)(d);
             d.theWordFontSize = 10;
             d.eSpaceUnderList = 4;
         },
         PrintJob::Puzzle,
         {"W 0,10 aa", "page", "grid 0 t20 k0.8"}},
        {"List Below: the list under the grid when it fits there",
         {130, 140, 150},
         listOnly(seven, true),
         PrintJob::Puzzle,
         {"grid 0 t20 k1", "W 0,112 aa", "W 0,124 bb", "W 0,136 cc", "W 43,112 dd", "W 43,124 ee",
          "W 43,136 ff", "W 86,112 gg"}},
        {"List Below: the rows that do not fit under the grid go on on the next page; the "
         "solution follows on its own page, shrunk under its title",
         {130, 140, 150},
         listOnly(ten, true),
         PrintJob::Both,
         {"grid 0 t20 k1", "W 0,112 aa", "W 0,124 bb", "W 0,136 cc", "W 43,112 dd", "W 43,124 ee",
          "W 43,136 ff", "W 86,112 gg", "W 86,124 hh", "W 86,136 ii", "page", "W 0,12 jj", "page",
          "T 29,24 Puzzle", "solution 72 t20 k0.68"}},
        {"List Below under a grid shrunk to the height of the page: the list on the next page",
         {400, 100, 420},
         [&](PuzzleDocument& d) {
             // A 10 x 20 puzzle's box is 240 x 440, and 100 / 440 = 0.2273 fills the page's whole
             // height, leaving no room for the list.
             listOnly({"aa", "bb"}, true)(d);
             d.z = puzzleOf(10, 20);
         },
         PrintJob::Puzzle,
         // 100 / (22 x 20): the list has no room under it
         {"grid 0 t20 k0.2273", "page", "W 0,12 aa", "W 36,12 bb"}},
        {"clues too wide for their column wrap in it, at spaces or else where the column ends; "
         "a row is as high as its tallest entry",
         {200, 300, 220},
         [&](PuzzleDocument& d) {
             // "ii ii ii ii" has the most characters, 11, at 66 wide. "mmmm mmmm" is 102 and
             // breaks at its space. "mmmmmmmmmm" is 120 with no space: 7 m's (84) fit in 94, 8
             // (96) do not. Five entries in two columns pair a with d, b with e, and leave c
             // alone. Rows one and three are two lines high, so the list ends at 60.
             listOnly({}, false)(d);
             d.z = puzzleOf(1, 1);
             setWords(d, {"a", "b", "c", "d", "e"},
                      {"mmmm mmmm", "ii ii ii ii", "mmmmmmmmmm", "y", "zz"});
             d.UseCluesCheckBox = true;
             d.eSpaceUnderList = 0;
         },
         PrintJob::Puzzle,
         // 11 characters 66 wide: columns of 90, two of them, 100 apart; 94 to wrap in.
         {"W 0,12 mmmm", "W 0,24 mmmm", "W 0,36 ii ii ii ii", "W 0,48 mmmmmmm", "W 0,60 mmm",
          "W 100,12 y", "W 100,36 zz", "grid 60 t20 k1"}},
        {"an entry taller than a page runs on over the pages",
         {100, 12, 120},
         [&](PuzzleDocument& d) {
             // The 23-character clue wraps into 14 and 8 characters, one line per 12-high page,
             // and x follows on its own page. The 1 x 1 grid at cell 4 is a 12 x 12 box, which
             // fits the page at scale 1.
             listOnly({}, false)(d);
             setWords(d, {"a", "b"}, {"ii ii ii ii ii ii ii ii", "x"});
             d.UseCluesCheckBox = true;
             d.eSpaceUnderList = 0;
             d.z = puzzleOf(1, 1);
         },
         PrintJob::Puzzle,
         {"W 0,12 ii ii ii ii ii", "page", "W 0,12 ii ii ii", "page", "W 0,12 x", "page",
          "grid 0 t4 k1"},
         4},
    };
    // Calls printPages directly with each case's page area and cell size.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleDocument d = sampleDocument();
        c.setup(d);
        RecordingPage g;
        printPages(g, c.page, d, c.tSize, QStringLiteral("Puzzle"), c.job);
        EXPECT_EQ(g.log.join(u'\n').toStdString(), c.log.join(u'\n').toStdString());
    }
}
