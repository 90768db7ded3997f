#pragma once

#include <QRect>
#include <QSize>

#include <vector>

class Canvas;
class QAction;
class QDialog;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QSlider;
class QWidget;

// The mask editor's controls: setUp creates, names, sets and places them, with the menus the
// editor takes over while it is in front, and sets up the keyboard; it connects nothing, so
// the editor connects its handlers afterwards. The controls belong to the dialog; the form
// only names them.
class MaskWindowForm {
public:
    // The content area the controls are laid out for.
    static constexpr QSize kDesignSize{457, 450};

    void setUp(QDialog& dialog);
    // Keeps each control at its distance to the content's edges it is locked to, at the
    // content's size now.
    void placeControls();

    // The dialog's own Edit > Paste (Ctrl+V) and File > Import Picture...
    QMenuBar* menuBar = nullptr;
    QAction* FileImportPicture = nullptr;
    QAction* EditPaste = nullptr;
    // Where the controls live: window coordinates are its coordinates.
    QWidget* content = nullptr;
    Canvas* Canvas1 = nullptr;
    QScrollBar* vScrollBar = nullptr;
    QScrollBar* hScrollBar = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QSlider* pScale = nullptr;
    QPushButton* BevelClearMask = nullptr;
    QPushButton* BevelClearPicture = nullptr;
    QPushButton* BevelAutoMask = nullptr;
    QPushButton* BevelInvertMask = nullptr;

private:
    void lock(QWidget* control, const QRect& designRect, Qt::Edges edges);

    struct Locked {
        QWidget* control;
        QRect designRect;
        Qt::Edges edges;
    };
    std::vector<Locked> locked_;
};
