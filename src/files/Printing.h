#pragma once

#include "files/PrintBlocks.h"
#include "framework/UserMessage.h"

#include <QString>

class PuzzleDocument;
class QPrinter;

namespace PrintTexts {
inline const QString kCouldNotPrint = QStringLiteral("The puzzle could not be printed.");
} // namespace PrintTexts

// What a print job came to: whether it was printed, and what drawing the puzzle on its pages
// had for the user, in order (a failure's alert), for the window to say.
struct PrintResult {
    // False when the printer could not be started or the job not finished (a file that cannot
    // be written).
    bool printed = false;
    UserMessages messages;
};

// Prints the job's pages for doc (which holds a puzzle) on printer, as set up by the print
// dialog: a real printer or a PDF file. The grid is drawn at cell size tSize, the window passing
// the cell size of its picture so the page shows the puzzle as the window does; below one it is
// measured from the letter font on the page. The page is scaled to 72 units per inch, so fonts
// and the cell size measure on paper what they measure on screen.
[[nodiscard]] PrintResult printDocument(QPrinter& printer, const PuzzleDocument& doc, int tSize,
                                        const QString& title, PrintJob job);
