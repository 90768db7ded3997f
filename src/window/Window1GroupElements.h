#pragma once

#include "shell/BevelButton.h"

#include <QCheckBox>

// The document window's own control classes: the elements of its two control groups, which
// know their index in the group.

// One of the sixteen word-length boxes.
class CBLength1Element : public QCheckBox {
    Q_OBJECT
public:
    CBLength1Element(int index, QWidget* parent);
    int Index() const { return index_; }

private:
    int index_;
};

// One of the eight direction toggles: a two-state bevel button, starting with the up arrow.
class dirCheckElement : public BevelButton {
    Q_OBJECT
public:
    dirCheckElement(int index, QWidget* parent);
    int Index() const { return index_; }

private:
    int index_;
};
