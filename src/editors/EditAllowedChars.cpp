/*
 * Shows a fixed-size dialog for editing two letter sets, the word letters and the fill letters,
 * each with its own check box. Setup fills the controls, and value reads them back with line
 * breaks stripped. OK and Cancel close the dialog by accepting or rejecting it. Make Preference
 * writes value() into the preference container, writes the preference file at once and tells the
 * user whether that worked, leaving the dialog open.
 */
#include "EditAllowedChars.h"

#include "EditorSupport.h"
#include "framework/Messages.h"
#include "prefs/PrefContainer.h"
#include "prefs/PrefKeys.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The same text size goes to every control made in this file.
constexpr int kDefaultTextSize = 0;

// Serves both labels and check boxes, since each takes its caption through setText.
template <class Control>
Control* make(QWidget* dialog, const char* name, const QString& text, const QRect& place) {
    auto* control = editors::makeControl<Control>(dialog, name, place, kDefaultTextSize);
    control->setText(text);
    return control;
}

QPlainTextEdit* makeLetterArea(QWidget* dialog, const char* name, const QRect& place) {
    return editors::makeTextArea(dialog, name, place, kDefaultTextSize, false);
}

QPushButton* makeButton(QWidget* dialog, const char* name, const QString& caption,
                        const QRect& place, bool isDefault = false) {
    return editors::makeButton(dialog, name, caption, place, kDefaultTextSize, isDefault);
}

// A set as the text area holds it; lines only lay it out.
QString letterSet(const QPlainTextEdit* area) {
    return editors::withoutLineEnds(editors::areaText(area));
}

} // namespace

const QString EditAllowedChars::kStoredNotice =
    QStringLiteral("These characters are now the preference for new puzzles.");

EditAllowedChars::EditAllowedChars(PrefContainer& prefs, QWidget* parent)
    : QDialog(parent), prefs_(prefs) {
    setObjectName(QStringLiteral("EditAllowedChars"));
    // Named as its menu item: a dialog with a title bar shows what it edits.
    setWindowTitle(QStringLiteral("Characters"));
    // Every control is placed at fixed coordinates inside this size.
    setFixedSize(408, 325);

    StaticText1_ =
        make<QLabel>(this, "StaticText1", QStringLiteral("Word Letters"), {21, 13, 100, 20});
    CBEACRestrict_ = make<QCheckBox>(this, "CBEACRestrict", QStringLiteral("Restrict Words"),
                                     {259, 13, 129, 20});
    EditField1_ = makeLetterArea(this, "EditField1", {20, 36, 368, 91});
    // The second label is not kept: nothing later refers to it.
    make<QLabel>(this, "StaticText2", QStringLiteral("Fill Letters"), {20, 147, 100, 20});
    CBEACFill_ =
        make<QCheckBox>(this, "CBEACFill", QStringLiteral("Use for Fill"), {259, 147, 129, 20});
    EditField2_ = makeLetterArea(this, "EditField2", {21, 172, 368, 91});
    PBEACOK_ = makeButton(this, "PBEACOK", QStringLiteral("OK"), {21, 285, 80, 20}, true);
    PBEACCancel_ = makeButton(this, "PBEACCancel", QStringLiteral("Cancel"), {113, 285, 80, 20});
    PBEACPrefer_ =
        makeButton(this, "PBEACPrefer", QStringLiteral("Make Preference"), {249, 285, 139, 20});

    // Reading order: each set's box above its area, then the buttons.
    setTabChain({CBEACRestrict_, EditField1_, CBEACFill_, EditField2_, PBEACOK_, PBEACCancel_,
                 PBEACPrefer_});
    startFocusOn(CBEACRestrict_);

    // Each connection has the dialog as its context, so the connections end with the dialog.
    connect(PBEACOK_, &QPushButton::clicked, this, [this] { PBEACOK_Action(); });
    connect(PBEACCancel_, &QPushButton::clicked, this, [this] { PBEACCancel_Action(); });
    connect(PBEACPrefer_, &QPushButton::clicked, this, [this] { PBEACPrefer_Action(); });
    // Cancel is not the cancel button: Escape leaves the sheet open.
    editors::keepOpenOnEscape(this);
}

// Copies the sets into the controls as they are, without checking the letters.
void EditAllowedChars::Setup(const LetterSets& sets) {
    editors::setAreaText(EditField1_, sets.WordLetters);
    editors::setAreaText(EditField2_, sets.FillLetters);
    CBEACRestrict_->setChecked(sets.OnlyWordLetters);
    CBEACFill_->setChecked(sets.OnlyFillLetters);
}

LetterSets EditAllowedChars::value() const {
    // Positional initialisation: these must stay in LetterSets' field order (word letters, fill
    // letters, then the two flags), or the values land in the wrong fields.
    return {letterSet(EditField1_), letterSet(EditField2_), CBEACRestrict_->isChecked(),
            CBEACFill_->isChecked()};
}

// Changes only the container's values in memory; the file is written by PBEACPrefer_Action.
void EditAllowedChars::BackToPrefs() {
    const LetterSets sets = value();
    prefs_.PutString(PrefKeys::WordLetters, sets.WordLetters);
    prefs_.PutString(PrefKeys::FillLetters, sets.FillLetters);
    prefs_.PutBoolean(PrefKeys::OnlyWordLetters, sets.OnlyWordLetters);
    prefs_.PutBoolean(PrefKeys::OnlyFillLetters, sets.OnlyFillLetters);
}

void EditAllowedChars::PBEACOK_Action() {
    // Accepting only closes the dialog. Nothing is stored here, and whoever opened the dialog
    // reads value().
    accept();
}

void EditAllowedChars::PBEACCancel_Action() {
    reject();
}

void EditAllowedChars::PBEACPrefer_Action() {
    BackToPrefs();
    // Written now, as the preferences dialog writes its values, so a later failure loses nothing.
    if (const PrefContainer::WriteResult written = prefs_.WriteFile();
        written.outcome != PrefContainer::WriteOutcome::Written) {
        // The new values stay in the container in memory even though the file was not written, and
        // no notice follows the alert.
        framework::alert(PrefContainer::kNotSaved, written.why);
        return;
    }
    // Nothing visible changes: the user is told that the sets were kept.
    framework::notice(kStoredNotice);
}
