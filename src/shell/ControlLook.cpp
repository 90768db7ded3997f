#include "ControlLook.h"

#include <QFont>
#include <QKeyEvent>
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
