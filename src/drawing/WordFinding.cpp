// Finding words in the display grid, and the boxes of a drawing.
#include "WordFinding.h"

#include "drawing/WordStarts.h"
#include "framework/Errors.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SortedList.h"

#include <cstdint>
#include <span>
#include <vector>

namespace {

// Narrows a computed end coordinate to int and throws when it falls outside the int range. It
// checks only that range, not the grid's width or height.
int checkedCell(std::int64_t v) {
    if (v < INT32_MIN || v > INT32_MAX) {
        throw framework::OutOfBoundsException(QStringLiteral("word end outside the grid"));
    }
    return static_cast<int>(v);
}

// Runs before the direction indexes kDirX and kDirY, so an out-of-range direction throws instead
// of reading past those tables.
void checkDirection(int direction) {
    if (direction < 0 || direction >= kDirectionCount) {
        throw framework::OutOfBoundsException(QStringLiteral("direction %1").arg(direction));
    }
}

} // namespace

BoxEnds boxEnds(int column, int row, int direction, int length) {
    checkDirection(direction);
    const auto d = static_cast<std::size_t>(direction);
    // The step count is kept in 64 bits so that a huge length times a direction step cannot
    // overflow int before checkedCell sees it. For example, a four-letter word is three steps
    // long: with kDirX[d] = 1 and kDirY[d] = 0, a start at (5, 2) ends at (8, 2).
    const std::int64_t steps = std::int64_t{length} - 1;
    const int ce = checkedCell(column + kDirX[d] * steps);
    const int re = checkedCell(row + kDirY[d] * steps);
    // Up, up-right, left and up-left start from the far end, so a word gets the same box
    // whichever end it is read from.
    switch (direction) {
    case 0:
    case 1:
    case 6:
    case 7:
        return {ce, re, column, row};
    default:
        // For the other directions the start is already the upper or left end, so the ends stay in
        // reading order.
        return {column, row, ce, re};
    }
}

int findWords(const Puzzle& z, const QString& word, bool findAll, BoxSink& boxes,
              const QColor& colour, WordStarts* starts, UserMessages& said) {
    if (word.isEmpty()) {
        said.push_back(UserMessage::alert(FindTexts::kNullWord));
        return 0;
    }
    // The word's length comes from its code points, so a letter outside the basic plane counts as
    // one cell when the box end is worked out.
    const std::u32string codes = framework::toCodePoints(word);
    const int length = static_cast<int>(codes.size());
    const int width = z.getWidth();
    const int height = z.getHeight();
    int count = 0;
    // Boxes every occurrence from the cell in a direction; false once the first is enough.
    const auto tryFrom = [&](int c, int r, int d) {
        if (!z.foundCodes(codes, c, r, d)) {
            return true;
        }
        boxes.draw(boxEnds(c, r, d, length), colour);
        ++count;
        return findAll;
    };
    // The index decodes each start back into a cell and a direction. With height 10, start 275
    // gives cell 34 and direction 5 (275 / 8 and 275 % 8), which is column 3, row 4. Its starts
    // come in the same column, row, direction order as the scan below, so the first occurrence
    // found is the same either way. A start may be only a candidate, and foundCodes checks every
    // letter.
    if (starts != nullptr && starts->covers(codes)) {
        for (const std::uint32_t start : starts->of(codes)) {
            const auto cell = static_cast<int>(start / kDirectionCount);
            if (!tryFrom(cell / height, cell % height, static_cast<int>(start % kDirectionCount))) {
                break;
            }
        }
        return count;
    }
    // Without a covering index, every cell is scanned column by column. Cells are stored
    // row-major, hence r * width + c. Only cells holding the word's first letter are tried in all
    // directions.
    const std::span<const char32_t> cells = z.dgridCells();
    for (int c = 0; c < width; ++c) {
        for (int r = 0; r < height; ++r) {
            const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(c);
            if (codes.front() != cells[at]) {
                continue;
            }
            for (int d = 0; d < kDirectionCount; ++d) {
                if (!tryFrom(c, r, d)) {
                    return count;
                }
            }
        }
    }
    return count;
}

void findAllWords(const Puzzle& z, BoxSink& boxes, const QColor& colour, UserMessages& said) {
    // Indexed once for all the words.
    WordStarts starts(z.dgridCells().data(), z.getWidth(), z.getHeight());
    const std::vector<QString>& words = z.wordList();
    for (int i = 0; i < z.getnumberofwords(); ++i) {
        // Runs when getnumberofwords claims more words than wordList holds. Alerts and beeps
        // already pushed stay in said after the throw.
        if (i >= static_cast<int>(words.size())) {
            throw framework::OutOfBoundsException(QStringLiteral("wordList %1").arg(i));
        }
        const QString& word = words[static_cast<std::size_t>(i)];
        // An empty word is counted as 0 here, so it leaves two alerts: findWords' own and the
        // not-found alert.
        const int count = findWords(z, word, true, boxes, colour, &starts, said);
        if (count == 0) {
            said.push_back(UserMessage::alert(FindTexts::kWordNotFound + word));
        } else if (count > 1) {
            said.push_back(UserMessage::beep());
        }
    }
}

void showCorrectWords(const Puzzle& z, BoxSink& boxes, const QColor& colour, UserMessages& said) {
    const auto& placed = z.lettersPlaced();
    const std::vector<QString>& words = z.wordList();
    // The upper bounds are size minus one in signed 64 bits, so an empty list gives -1 rather than
    // a wrapped unsigned value, and every index fails the check.
    const auto upperPlaced = static_cast<long long>(placed.size()) - 1;
    const auto upperWords = static_cast<long long>(words.size()) - 1;
    // i lives outside the loop so the alert built in the catch reports the index at which the loop
    // stopped.
    int i = 0;
    const auto numbers = [&] {
        return QStringLiteral("%1 %2 %3").arg(i).arg(upperPlaced).arg(upperWords);
    };
    try {
        for (; i < z.getnumberofwords(); ++i) {
            if (i > upperPlaced || i > upperWords) {
                // The first failure ends the whole loop. Boxes already drawn stay in the sink. An
                // OutOfBoundsException thrown by boxEnds (a bad direction or an overflowing end)
                // is caught by the same handler.
                throw framework::OutOfBoundsException();
            }
            const std::optional<PopLetter> first = placed[static_cast<std::size_t>(i)].first();
            if (!first) {
                throw framework::NilObjectException();
            }
            const QString& word = words[static_cast<std::size_t>(i)];
            boxes.draw(boxEnds(first->xpos, first->ypos, first->direction, framework::Len(word)),
                       colour);
        }
    } catch (const framework::NilObjectException&) {
        said.push_back(UserMessage::alert(FindTexts::kNilInShowCorrectWords + numbers()));
    } catch (const framework::OutOfBoundsException&) {
        said.push_back(UserMessage::alert(FindTexts::kOutOfBoundsInShowCorrectWords + numbers()));
    }
}

void showHandPlaced(const Puzzle& z, const SortedList& wordList, BoxSink& boxes,
                    const QColor& colour) {
    for (int i = 0; i < wordList.GetNumber(); ++i) {
        if (!wordList.IsWordMarked(i)) {
            continue;
        }
        const QString word = wordList.GetWord(i);
        int column = 0;
        int row = 0;
        int direction = 0;
        // GetCoords fills column, row and direction through the references.
        wordList.GetCoords(i, column, row, direction);
        // A mark whose cells no longer spell the word draws nothing.
        if (z.foundWord(word, column, row, direction)) {
            boxes.draw(boxEnds(column, row, direction, framework::Len(word)), colour);
        }
    }
}

// A throw from the duplicate check skips the solution and hand-placed layers. The sink keeps the
// boxes already drawn.
void findBoxes(const Puzzle& z, const BoxLayers& layers, BoxSink& boxes, UserMessages& said) {
    if (layers.duplicates) {
        findAllWords(z, boxes, layers.red, said);
    }
    if (layers.solution) {
        showCorrectWords(z, boxes, layers.text, said);
    }
    if (layers.handPlaced != nullptr) {
        showHandPlaced(z, *layers.handPlaced, boxes, layers.red);
    }
}
