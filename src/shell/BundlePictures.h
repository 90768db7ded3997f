#pragma once

#include <QPixmap>
#include <QString>

// The nine pictures shipped as PNG files in the resources folder: the logo and one arrow per
// direction (0 up, then clockwise). Each is read on first use and then handed out from a cache;
// a missing or unreadable file gives a null picture and is tried again on the next call.
// Main thread only.
QPixmap KTR();
QPixmap uparrow();

// The arrow of direction d (0..7); null for any other number.
QPixmap arrowPicture(int direction);

// "<program dir>/resources" in the build tree, else "<prefix>/share/kestrane/resources" when
// installed; empty when neither exists.
QString bundleResourcesFolder();
// Reads the pictures from another folder (empty: the usual one) and forgets those cached.
void setBundleResourcesFolder(const QString& folder);
