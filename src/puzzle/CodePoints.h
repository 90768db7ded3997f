#pragma once

#include <QChar>
#include <QStringView>

// Calls f on each code point of s in order until f answers false; answers whether f
// accepted them all. Reads the text in place, with no copy.
template <typename F> bool allCodePoints(QStringView s, F f) {
    const qsizetype n = s.size();
    const QChar* p = s.data();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i].unicode();
        if (p[i].isHighSurrogate() && i + 1 < n && p[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(p[i], p[i + 1]);
            ++i;
        }
        if (!f(c)) {
            return false;
        }
    }
    return true;
}
