#include "ControlLook.h"

#include <QFont>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

void setTextSize(QWidget* control, int size) {
    QFont font = control->font();
    font.setPixelSize(size);
    control->setFont(font);
}

void makePlain(QPushButton* button) {
    button->setAutoDefault(false);
    button->setDefault(false);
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
