#pragma once

#include <QString>
#include <QStringList>

// Font family names as the Font menu lists them.

// The family without the foundry tag the font system adds when several foundries make one
// ("C059 [UKWN]" is C059). A name stored with a tag still names its family.
QString fontFamilyName(const QString& name);

// The installed families as the Font menu lists them: each once, untagged, sorted as the
// system's language sorts text.
QStringList fontMenuFamilies(const QStringList& installed);
