#include "ControlLook.h"

#include <QFont>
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
