/*
 * A fixed-size dialog with one multi-line text area and OK and Cancel buttons. init shows a stored
 * text and instructions reads it back, each through the shared line-end conversion, so stored
 * carriage returns are shown as line feeds and turned back on reading.
 */
#include "EditInstructionsWindow.h"

#include "EditorSupport.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kTextSize = 12;

} // namespace

EditInstructionsWindow::EditInstructionsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EditInstructionsWindow"));
    setWindowTitle(QStringLiteral("Edit Instructions"));
    setFixedSize(600, 300);

    EditField1_ = editors::makeTextArea(this, "EditField1", {20, 14, 560, 236}, kTextSize, true);
    OKButton_ = editors::makeButton(this, "OKButton", QStringLiteral("OK"), {20, 262, 69, 20},
                                    kTextSize, true);
    CancelButton_ = editors::makeButton(this, "CancelButton", QStringLiteral("Cancel"),
                                        {101, 262, 69, 20}, kTextSize);
    editors::startFocusOn(EditField1_);

    connect(OKButton_, &QPushButton::clicked, this, [this] { OKButton_Action(); });
    connect(CancelButton_, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
}

// Replaces whatever the area holds, so it is called before the dialog is shown.
void EditInstructionsWindow::init(const QString& instructions) {
    editors::setAreaText(EditField1_, instructions);
}

QString EditInstructionsWindow::instructions() const {
    return editors::areaText(EditField1_);
}

void EditInstructionsWindow::OKButton_Action() {
    accept();
}

void EditInstructionsWindow::CancelButton_Action() {
    reject();
}
