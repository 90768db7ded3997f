// The puzzle canvas: painting, scrolling, dragging the picture out and placing a word by hand
// through the contextual menu.

#include "Window1.h"
#include "shell/Canvas.h"

#include "framework/Text.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SortedList.h"
#include "shell/WheelScroll.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

// ---- Painting and scrolling

void Window1::WordCanvas_Paint(QPainter& g) {
    g.fillRect(0, 0, ui_.WordCanvas->width(), ui_.WordCanvas->height(), Qt::white);
    // The part of the picture in view, drawn first if it is not yet.
    const QRect inView(std::max(0, view_.ScrollX()), std::max(0, view_.ScrollY()),
                       ui_.WordCanvas->width(), ui_.WordCanvas->height());
    g.drawImage(QPoint(std::min(0, -view_.ScrollX()), std::min(0, -view_.ScrollY())),
                view_.drawnPart(inView));
}

bool Window1::WordCanvas_MouseWheel(QPoint angleDelta, QPoint pixelDelta,
                                    Qt::KeyboardModifiers mods) {
    // A line here is a row of letters.
    return scrollByWheel(ui_.hScrollBar, ui_.vScrollBar, angleDelta, pixelDelta, mods,
                         view_.GSIZE());
}

void Window1::hScrollBar_ValueChanged() {
    view_.setScrollX(ui_.hScrollBar->value());
    ui_.WordCanvas->update();
}

void Window1::vScrollBar_ValueChanged() {
    view_.setScrollY(ui_.vScrollBar->value());
    ui_.WordCanvas->update();
}

// ---- Dragging the picture out

bool Window1::WordCanvas_MouseDown(int x, int y) {
    const bool command = ui_.WordCanvas->pressModifiers().testFlag(Qt::ControlModifier);
    dragArmed_ = false;
    if (!ui_.WordCanvas->pressIsContextual() && !command) {
        // The drag starts once the mouse has moved, so the canvas keeps the mouse meanwhile.
        TrackClick(x, y, false);
        return true;
    }
    return command;
}

void Window1::WordCanvas_MouseDrag(int x, int y) {
    TrackClick(x, y, true);
}

void Window1::TrackClick(int x, int y, bool dragging) {
    if (!dragging) {
        LastClickX = x;
        LastClickY = y;
        dragArmed_ = true;
        return;
    }
    if (!dragArmed_ || (QPoint(x, y) - QPoint(LastClickX, LastClickY)).manhattanLength() <
                           QApplication::startDragDistance()) {
        return;
    }
    dragArmed_ = false;
    startPictureDrag(LastClickX, LastClickY);
}

void Window1::startPictureDrag(int x, int y) {
    const QImage& p = view_.p();
    if (p.isNull()) {
        return;
    }
    // The whole picture, margins included, shown from the canvas's top-left corner whatever
    // part of it is scrolled into view.
    auto* picture = new QMimeData;
    picture->setImageData(p);
    auto* drag = new QDrag(ui_.WordCanvas); // Qt deletes it once the drag is over
    drag->setMimeData(picture);
    drag->setPixmap(QPixmap::fromImage(p));
    drag->setHotSpot(QPoint(x, y));
    drag->exec(Qt::CopyAction);
}

// ---- Placing a word by hand

QString Window1::GetStartLetter(int x, int y, int& column, int& row) const {
    column = -1;
    row = -1;
    if (!doc_.z) {
        return {};
    }
    // The cell size of the picture the point is in.
    const int t = view_.GSIZE();
    if (t > 0) {
        const int sx = std::max(view_.ScrollX(), 0);
        const int sy = std::max(view_.ScrollY(), 0);
        column = (x + sx) / t - 1;
        row = (y + sy) / t - 1;
    }
    // No letter in the margin, beyond the grid, or before the puzzle was first drawn.
    if (column < 0 || row < 0 || column >= doc_.z->getWidth() || row >= doc_.z->getHeight()) {
        return {};
    }
    return doc_.z->getdGrid(column, row);
}

bool Window1::WordCanvas_ConstructContextualMenu(QMenu& base, int x, int y) {
    if (runActive()) {
        return false;
    }
    int column = -1;
    int row = -1;
    const QString letter = GetStartLetter(x, y, column, row);
    cmm_X = column;
    cmm_Y = row;
    if (letter.isEmpty()) {
        return false;
    }
    for (int i = 0; i < doc_.wordList.GetNumber(); ++i) {
        const QString word = doc_.wordList.GetWord(i);
        if (framework::Left(word, 1) == letter && !doc_.wordList.IsWordMarked(i)) {
            QString caption = word;
            caption.replace(u'&', QStringLiteral("&&")); // no mnemonics in a word
            QAction* item = base.addAction(caption);
            item->setData(word);
        }
    }
    return true;
}

bool Window1::WordCanvas_ContextualMenuAction(QAction* item) {
    if (item == nullptr || runActive()) {
        return false;
    }
    const DocumentChange placed = doc_.placeWordByHand(item->data().toString(), cmm_X, cmm_Y);
    documentChanged(placed);
    return placed.any();
}
