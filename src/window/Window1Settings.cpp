// Handlers of the settings controls: sizes, letter size and spacing, case, lengths,
// directions, options and the text colour.

#include "Window1.h"

#include "puzzle/Puzzle.h"
#include "shell/Canvas.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QPainter>
#include <QTabWidget>

namespace {

const QString kColourPrompt = QStringLiteral("Select a colour for the text");

} // namespace

// ---- Sizes, letter size and spacing. Each arrow is a step of the document, which keeps the
// number within its preference's range.

// A smaller grid makes the current puzzle out of date, a larger one not.
void Window1::LittleArrows2_Up() {
    documentChanged(doc_.stepGridSize(PuzzleDocument::GridSide::Height, 1));
}

void Window1::LittleArrows2_Down() {
    documentChanged(doc_.stepGridSize(PuzzleDocument::GridSide::Height, -1));
}

void Window1::LittleArrows3_Up() {
    documentChanged(doc_.stepGridSize(PuzzleDocument::GridSide::Width, 1));
}

void Window1::LittleArrows3_Down() {
    documentChanged(doc_.stepGridSize(PuzzleDocument::GridSide::Width, -1));
}

// The spacing follows every letter-size step.
void Window1::LittleArrows1_Up() {
    documentChanged(doc_.stepLetterSize(1));
}

void Window1::LittleArrows1_Down() {
    documentChanged(doc_.stepLetterSize(-1));
}

void Window1::LASpacing_Up() {
    documentChanged(doc_.stepSpacing(1));
}

void Window1::LASpacing_Down() {
    documentChanged(doc_.stepSpacing(-1));
}

// ---- Case, lengths, directions

// A case change also makes the puzzle out of date: its grid keeps the old case.
void Window1::RadioButton1_Action() {
    caseChange();
}

void Window1::RadioButton2_Action() {
    caseChange();
}

void Window1::RadioButton3_Action() {
    caseChange();
}

void Window1::CBLength1_Action(int /*index*/) {
    documentChanged(doc_.followLengths());
}

void Window1::flipDirs_Action() {
    documentChanged(doc_.flipDirections());
    ui_.TabPanel1->update();
}

// ---- Options

void Window1::CBShowSolution_Action() {
    ui_.CBDuplicates->setEnabled(doc_.CBShowSolution);
    if (!creating() && doc_.z) {
        drawPuzzle();
        ui_.WordCanvas->update();
    }
}

void Window1::CBPrintWords_Action() {
    ui_.UseCluesCheckBox->setEnabled(doc_.CBPrintWords);
}

void Window1::CheckBox1_Action() {
    documentChanged(doc_.setCheck(PuzzleDocument::Check::drawBorder, ui_.CheckBox1->isChecked()));
}

// ---- Text colour

bool Window1::ColourPick_MouseDown(int /*x*/, int /*y*/) {
    const QColor chosen = services_.colourChooser
                              ? services_.colourChooser(kColourPrompt, doc_.theTextColour)
                              : QColorDialog::getColor(doc_.theTextColour, this, kColourPrompt);
    if (!chosen.isValid()) {
        return false; // cancelled
    }
    const DocumentChange change = doc_.setTextColour(chosen);
    // The canvas takes the colour at once, also while a run leaves its picture as it is.
    view_.setTextColour(doc_.theTextColour);
    ui_.ColourPick->update();
    documentChanged(change);
    return false;
}

void Window1::ColourPick_Paint(QPainter& g) {
    g.fillRect(ui_.ColourPick->rect(), doc_.theTextColour);
}
