/*
 * Constructors for the document window's group elements; each stores the index it is given for its
 * group.
 */
#include "Window1GroupElements.h"

#include "shell/BundlePictures.h"

CBLength1Element::CBLength1Element(int index, QWidget* parent) : QCheckBox(parent), index_(index) {}

dirCheckElement::dirCheckElement(int index, QWidget* parent) : BevelButton(parent), index_(index) {
    // Checkable, so each click flips the direction toggle between its two states.
    setCheckable(true);
    setPicture(uparrow());
}
