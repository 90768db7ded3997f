// Handlers of the settings controls: sizes, letter size and spacing, case, lengths,
// directions, options and the text colour.

#include "Window1.h"

#include "Controls.h"
#include "framework/Errors.h"
#include "framework/Messages.h"
#include "framework/Text.h"
#include "prefs/PrefKeys.h"
#include "prefs/PrefNumbers.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleDrawing.h"
#include "puzzle/SortedList.h"
#include "shell/UpDownArrows.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>

#include <optional>

namespace {

// The arrows keep the numbers between a floor and a ceiling. They compare numbers, so a
// field holding "07", an empty text or a number already below the floor steps sensibly.
constexpr int kGridSizeFloor = 1;
constexpr int kLetterSizeFloor = 8;
constexpr int kArrowCeiling = 999;

const QString kColourPrompt = QStringLiteral("Select a colour for the text");

// The field's number one step up or down, or none when that step would leave the range.
std::optional<QString> steppedText(const QLineEdit* field, int step, int floor) {
    const std::optional<int> value =
        boundedStep(framework::ValInt(field->text()), step, floor, kArrowCeiling);
    return value ? std::optional<QString>(QString::number(*value)) : std::nullopt;
}

// Height or width; false when the step would leave the range.
bool stepGridSize(QLineEdit* field, int step) {
    const std::optional<QString> text = steppedText(field, step, kGridSizeFloor);
    if (!text) {
        return false;
    }
    field->setText(*text);
    field->update();
    return true;
}

// A step up that would make the current puzzle too large to show is refused with the reason,
// so the puzzle stays in view.
bool refusedAsTooLarge(const Window1& w, int step, int letterSize, int spacing) {
    const PuzzleDocument& doc = w.document();
    if (step < 0 || !doc.z) {
        return false;
    }
    const QString why = tooLargeToShow(doc.z->getWidth(), doc.z->getHeight(), letterSize,
                                       letterCellSize(doc.theFont, letterSize, spacing));
    if (why.isEmpty()) {
        return false;
    }
    framework::notice(why);
    return true;
}

// The letter size, and the spacing with it: the spacing follows every letter-size step.
void stepLetterSize(Window1& w, int step) {
    const std::optional<QString> text = steppedText(w.EditField5(), step, kLetterSizeFloor);
    const int size = text ? framework::ValInt(*text) : 0;
    if (!text || refusedAsTooLarge(w, step, size, size)) {
        return;
    }
    w.EditField5()->setText(*text);
    w.setSpacingText(*text);
    w.EditField5()->update();
    w.EFSpacing()->update();
    w.WordCanvas()->update();
}

void stepSpacing(Window1& w, int step) {
    const std::optional<QString> text = steppedText(w.EFSpacing(), step, kLetterSizeFloor);
    if (!text || refusedAsTooLarge(w, step, w.document().theFontSize, framework::ValInt(*text))) {
        return;
    }
    w.setSpacingText(*text);
    w.EFSpacing()->update();
    w.WordCanvas()->update();
}

} // namespace

// ---- Sizes, letter size and spacing

// A smaller grid makes the current puzzle out of date, a larger one not.
void Window1::LittleArrows2_Up() {
    stepGridSize(EditField3(), 1);
}

void Window1::LittleArrows2_Down() {
    if (stepGridSize(EditField3(), -1)) {
        documentChanged({.puzzleOutOfDate = true});
    }
}

void Window1::LittleArrows3_Up() {
    stepGridSize(EditField4(), 1);
}

void Window1::LittleArrows3_Down() {
    if (stepGridSize(EditField4(), -1)) {
        documentChanged({.puzzleOutOfDate = true});
    }
}

void Window1::LittleArrows1_Up() {
    stepLetterSize(*this, 1);
}

void Window1::LittleArrows1_Down() {
    stepLetterSize(*this, -1);
}

void Window1::LASpacing_Up() {
    stepSpacing(*this, 1);
}

void Window1::LASpacing_Down() {
    stepSpacing(*this, -1);
}

// The letter size reaches the drawing through the spacing field's handler.
void Window1::EditField5_TextChange() {}

// The window's opening relies on this one: it is what gives theFontSize and theFontSpacing
// the numbers the two fields show.
void Window1::EFSpacing_TextChange() {
    DocumentChange change = doc_.setLetterSize(framework::ValInt(EditField5()->text()),
                                               framework::ValInt(EFSpacing()->text()));
    // Drawn again even at the same size, as when setSpacingText sets the same text again.
    change.picture = true;
    documentChanged(change);
}

void Window1::setSpacingText(const QString& text) {
    // Setting a field to the text it shows raises no change.
    if (EFSpacing()->text() == text) {
        EFSpacing_TextChange();
    } else {
        EFSpacing()->setText(text);
    }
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
    // A document being read sets its own display list and makes its puzzle valid at the end.
    documentChanged(isLoading_ ? DocumentChange{.puzzleOutOfDate = true} : doc_.followLengths());
}

void Window1::flipDirs_Action() {
    for (int i = 0; i < kDirectionCount; ++i) {
        auto& on = doc_.dirCheck.at(static_cast<std::size_t>(i));
        on = !on;
        dirCheck(i)->setChecked(on);
    }
    TabPanel1()->update();
}

// ---- Options

void Window1::CBShowSolution_Action() {
    CBDuplicates()->setEnabled(doc_.CBShowSolution);
    if (!creating() && doc_.z) {
        drawPuzzle();
        WordCanvas()->update();
    }
}

void Window1::CBPrintWords_Action() {
    UseCluesCheckBox()->setEnabled(doc_.CBPrintWords);
}

void Window1::CheckBox1_Action() {
    doc_.drawBorder = CheckBox1()->isChecked();
}

// ---- Text colour

bool Window1::ColourPick_MouseDown(int /*x*/, int /*y*/) {
    const QColor chosen = colourChooser_
                              ? colourChooser_(kColourPrompt, doc_.theTextColour)
                              : QColorDialog::getColor(doc_.theTextColour, this, kColourPrompt);
    if (!chosen.isValid()) {
        return false; // cancelled
    }
    DocumentChange change = doc_.setTextColour(chosen);
    // The canvas takes the colour at once, also while a run leaves its picture as it is, and
    // the puzzle is drawn again even in the colour it had.
    view_.setTextColour(doc_.theTextColour);
    ColourPick()->update();
    change.picture = true;
    documentChanged(change);
    return false;
}

void Window1::ColourPick_Paint(QPainter& g) {
    g.fillRect(ColourPick()->rect(), doc_.theTextColour);
}

// ---- Filling the number fields as they open

void Window1::EditField3_Open() {
    // The mask widens to four places, but typing stays limited to three digits, as before.
    EditField3()->setText(QString::number(readNumberPreference(prefs_, PrefKeys::Height)));
}

void Window1::EditField4_Open() {
    EditField4()->setText(QString::number(readNumberPreference(prefs_, PrefKeys::Width)));
}

void Window1::EditField5_Open() {
    EditField5()->setText(QString::number(readNumberPreference(prefs_, PrefKeys::FontSize)));
}

void Window1::EFSpacing_Open() {
    setSpacingText(QString::number(readNumberPreference(prefs_, PrefKeys::FontSpacing)));
}
