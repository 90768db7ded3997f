/*
 * Converts text-area contents to and from the stored line-end form and installs two event filters:
 * one hands a control's key presses to a handler, the other swallows Escape at a dialog.
 */
#include "EditorSupport.h"

#include "framework/Text.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace editors {

QString areaText(const QPlainTextEdit* area) {
    return storedLineEnds(area->document()->toRawText());
}

void setAreaText(QPlainTextEdit* area, const QString& text) {
    area->setPlainText(shownLineEnds(text));
}

KeyFilter::KeyFilter(QWidget* control, Handler handler)
    : QObject(control), handler_(std::move(handler)) {
    control->installEventFilter(this);
}

bool KeyFilter::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const QString key = keyText(static_cast<QKeyEvent*>(event));
    // A key with empty text is passed on to the control without calling the handler.
    return !key.isEmpty() && handler_(key);
}

namespace {

// Takes the Escape key a dialog's controls leave unused, before the dialog's own handling
// would reject the dialog.
class EscapeKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // Returning true for any Escape press stops it here, before QDialog's own key handling can
        // reject the dialog.
        return event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    }
};

} // namespace

void keepOpenOnEscape(QDialog* dialog) {
    dialog->installEventFilter(new EscapeKeeper(dialog));
}

} // namespace editors
