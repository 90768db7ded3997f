#pragma once

#include "editors/MaskEdit.h"

#include <QColor>
#include <QImage>

// A mask editor's start for a document titled "Puzzle A" with no mask and no picture.
inline MaskSetup setupOf(int width, int height, int spacing) {
    MaskSetup s;
    s.title = QStringLiteral("Puzzle A");
    s.width = width;
    s.height = height;
    s.spacing = spacing;
    return s;
}

// A picture of one colour.
inline QImage filled(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}
