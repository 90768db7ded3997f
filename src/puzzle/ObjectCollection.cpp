#include "ObjectCollection.h"

#include <QChar>

namespace {

// Next code point of s at i, advancing i past it.
char32_t nextCodePoint(QStringView s, qsizetype& i) {
    const QChar c = s.at(i++);
    if (c.isHighSurrogate() && i < s.size() && s.at(i).isLowSurrogate()) {
        return QChar::surrogateToUcs4(c, s.at(i++));
    }
    return c.unicode();
}

// Upper-casing first joins a small letter to the capital it is shown as (dotless i
// shows as I); lower-casing then maps characters such as dotted capital I onto their
// plain lower case; folding joins forms such as long s and final sigma.
char32_t foldKeyChar(char32_t c) {
    return QChar::toCaseFolded(QChar::toLower(QChar::toUpper(c)));
}

} // namespace

bool collectionKeysMatch(QStringView a, QStringView b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (foldKeyChar(nextCodePoint(a, i)) != foldKeyChar(nextCodePoint(b, j))) {
            return false;
        }
    }
    return i == a.size() && j == b.size();
}

bool collectionKeyMatchesLowercase(QStringView word, QStringView key) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < word.size() && j < key.size()) {
        if (foldKeyChar(QChar::toLower(nextCodePoint(word, i))) !=
            foldKeyChar(nextCodePoint(key, j))) {
            return false;
        }
    }
    return i == word.size() && j == key.size();
}
