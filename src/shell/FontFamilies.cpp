/*
 * Strips trailing bracketed foundry tags from font names, then sorts the names by locale-aware
 * collation and removes duplicates.
 */
#include "FontFamilies.h"

#include <QCollator>
#include <QRegularExpression>

#include <algorithm>

QString fontFamilyName(const QString& name) {
    // Matches one bracketed group at the end of the name, with the whitespace around it.
    static const QRegularExpression foundryTag(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
    QString family = name;
    family.remove(foundryTag);
    // A name that is only a tag, such as "[X]", would strip to empty, so the name is kept whole.
    return family.isEmpty() ? name : family;
}

QStringList fontMenuFamilies(const QStringList& installed) {
    QStringList families;
    for (const QString& name : installed) {
        families.append(fontFamilyName(name));
    }
    const QCollator collator;
    std::stable_sort(
        families.begin(), families.end(),
        [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    // Sorting puts equal names next to each other. "C059" and "C059 [UKWN]" both become "C059",
    // and only the first is kept.
    families.removeDuplicates();
    return families;
}
