#include "EditorSupport.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace editors {

namespace {

constexpr QChar kCarriageReturn(u'\r');
constexpr QChar kLineFeed(u'\n');

bool isLineEnd(QChar c) {
    return c == kCarriageReturn || c == kLineFeed || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// Each line end of text replaced by `end` (none: dropped); CR LF counts as one.
QString replaceLineEnds(const QString& text, const QString& end) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isLineEnd(c)) {
            out.append(c);
            continue;
        }
        if (c == kCarriageReturn && i + 1 < text.size() && text.at(i + 1) == kLineFeed) {
            ++i;
        }
        out.append(end);
    }
    return out;
}

} // namespace

QString storedLineEnds(const QString& text) {
    return replaceLineEnds(text, QString(kCarriageReturn));
}

QString shownLineEnds(const QString& text) {
    return replaceLineEnds(text, QString(kLineFeed));
}

QString withoutLineEnds(const QString& text) {
    return replaceLineEnds(text, QString());
}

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

QPushButton* makeButton(QWidget* dialog, const char* name, const QString& caption,
                        const QRect& place, int textSize, bool isDefault) {
    auto* button = makeControl<QPushButton>(dialog, name, place, textSize);
    button->setText(caption);
    makePlain(button);
    button->setDefault(isDefault);
    return button;
}

QPlainTextEdit* makeTextArea(QWidget* dialog, const char* name, const QRect& place, int textSize,
                             bool scrollBar) {
    auto* area = makeControl<QPlainTextEdit>(dialog, name, place, textSize);
    area->setTabChangesFocus(true);
    area->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

} // namespace editors
