#pragma once

#include <QString>
#include <QStringList>

class PrefContainer;

// The defaults written into the store before the preferences file is read, so stored values win.

// The first font of the installed list; a generic family when the list is empty.
QString GetSFontname(const QStringList& installedFonts);

// Stores the 28 defaults in their fixed order; fonts default to firstFont.
void SetDefaultPrefs(PrefContainer& prefs, const QString& firstFont);
