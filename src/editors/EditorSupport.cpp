#include "EditorSupport.h"

#include "framework/Text.h"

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
    return !key.isEmpty() && handler_(key);
}

} // namespace editors
