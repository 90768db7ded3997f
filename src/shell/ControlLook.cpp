#include "ControlLook.h"

#include <QFont>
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
