/*
 * Edits either the hidden phrase or the locked text in one text area with two reading-order boxes.
 * init picks the mode, title and starting values, and value reads them back with line ends stored
 * as carriage returns. A key filter on the area vets each typed key through EditField1_KeyDown,
 * whose answer depends on the mode init set.
 */
#include "EditPhraseWindow.h"

#include "EditorSupport.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kTextSize = 12;

QCheckBox* makeCheckBox(QWidget* dialog, const char* name, const QString& caption,
                        const QRect& place) {
    auto* box = editors::makeControl<QCheckBox>(dialog, name, place, kTextSize);
    box->setText(caption);
    return box;
}

} // namespace

EditPhraseWindow::EditPhraseWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EditPhraseWindow"));
    setWindowTitle(QStringLiteral("Edit Phrase"));
    setFixedSize(412, 239);

    EditField1_ = editors::makeTextArea(this, "EditField1", {16, 16, 380, 174}, kTextSize, true);
    OKButton_ = editors::makeButton(this, "OKButton", QStringLiteral("OK"), {23, 203, 69, 20},
                                    kTextSize, true);
    CancelButton_ = editors::makeButton(this, "CancelButton", QStringLiteral("Cancel"),
                                        {121, 204, 69, 20}, kTextSize);
    RighttoLeftCB_ =
        makeCheckBox(this, "RighttoLeftCB", QStringLiteral("Right to Left"), {216, 193, 112, 20});
    BottomtoTopCB_ =
        makeCheckBox(this, "BottomtoTopCB", QStringLiteral("Bottom to Top"), {216, 216, 112, 20});
    editors::startFocusOn(EditField1_);

    new editors::KeyFilter(EditField1_,
                           [this](const QString& key) { return EditField1_KeyDown(key); });
    connect(OKButton_, &QPushButton::clicked, this, [this] { OKButton_Action(); });
    connect(CancelButton_, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
    // Cancel is not the cancel button: Escape leaves the sheet open.
    editors::keepOpenOnEscape(this);
}

void EditPhraseWindow::init(bool phrase, const PhraseText& value) {
    // EditField1_KeyDown reads this on every key press, so the mode set here also decides whether
    // a space can be typed.
    phrasewindow_ = phrase;
    editors::setAreaText(EditField1_, value.text);
    RighttoLeftCB_->setChecked(value.rightToLeft);
    BottomtoTopCB_->setChecked(value.bottomToTop);
    setWindowTitle(phrase ? QStringLiteral("Edit Phrase Text")
                          : QStringLiteral("Edit Locked Text"));
}

PhraseText EditPhraseWindow::value() const {
    return {editors::areaText(EditField1_), RighttoLeftCB_->isChecked(),
            BottomtoTopCB_->isChecked()};
}

bool EditPhraseWindow::EditField1_KeyDown(const QString& key) const {
    // Only the key's first character is weighed; a key with no text becomes 0, which nothing below
    // refuses.
    const char16_t code = key.isEmpty() ? 0 : key.front().unicode();
    // These are the same codes EditCluesWindow takes as Return and Enter. Refusing them keeps them
    // from both the area and the default OK button.
    if (code == 13 || code == 3) {
        return true;
    }
    // In phrase mode a typed space gives true and is refused; in locked-text mode the same key
    // gives false and reaches the area.
    return phrasewindow_ && code == 32;
}

void EditPhraseWindow::OKButton_Action() {
    accept();
}

void EditPhraseWindow::CancelButton_Action() {
    reject();
}
