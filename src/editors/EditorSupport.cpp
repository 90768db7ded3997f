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

QString keyText(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Enter:
        return QString(QChar(3));
    default:
        break;
    }
    const QString text = event->text();
    // Ctrl combinations type control characters (Ctrl+C is 3): they are commands, not keys.
    if (text.isEmpty() || text.front().unicode() < 0x20 || text.front().unicode() == 0x7F) {
        return {};
    }
    return text;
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
