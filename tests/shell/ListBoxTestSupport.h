#pragma once

#include "shell/ListBox.h"

#include <QLineEdit>
#include <QStringList>

// The open cell editor of a list box, or none.
inline QLineEdit* openEditor(const ListBox* list) {
    for (QLineEdit* editor : list->viewport()->findChildren<QLineEdit*>()) {
        if (editor->isVisible()) {
            return editor;
        }
    }
    return nullptr;
}

// The rows of a list box, column 0 (and column 1 when asked).
inline QStringList rowsOf(const ListBox* list, int column = 0) {
    QStringList rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        rows << list->cell(r, column);
    }
    return rows;
}
