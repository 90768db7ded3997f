/*
 * Parses version text into digit groups and orders two version numbers. fromText puts each number
 * into one form: no leading zeros, 0 as an empty group, no zero groups at the end. operator<=>
 * relies on that form to compare groups by length and then by digits, with no conversion to
 * integers.
 */
#include "VersionNumber.h"

#include <algorithm>

QString shortVersion() {
    return QStringLiteral(KESTRANE_VERSION);
}

namespace {

// Only '0' to '9'. QChar::isDigit would also accept digits of other scripts.
bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::optional<VersionNumber> VersionNumber::fromText(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    VersionNumber number;
    for (;;) {
        const qsizetype start = i;
        while (i < text.size() && isAsciiDigit(text[i])) {
            ++i;
        }
        if (i == start) {
            return std::nullopt; // no digits where a group belongs
        }
        QStringView group = text.sliced(start, i - start);
        // "007" becomes "7", and "000" becomes "0", which the next line stores as an empty string.
        while (group.size() > 1 && group.front() == QLatin1Char('0')) {
            group = group.sliced(1);
        }
        number.groups_.append(group == QLatin1String("0") ? QString() : group.toString());
        if (i < text.size() && text[i] == QLatin1Char('.')) {
            ++i;
            continue;
        }
        if (i < text.size() && !text[i].isSpace()) {
            return std::nullopt;
        }
        break;
    }
    while (!number.groups_.isEmpty() && number.groups_.last().isEmpty()) {
        number.groups_.removeLast();
    }
    return number;
}

std::strong_ordering operator<=>(const VersionNumber& a, const VersionNumber& b) {
    const qsizetype groups = std::max(a.groups_.size(), b.groups_.size());
    for (qsizetype k = 0; k < groups; ++k) {
        // value(k) past the end gives an empty string, which counts as 0. So 1.10 against 1.9
        // compares "10" with "9" and wins by length.
        const QString x = a.groups_.value(k);
        const QString y = b.groups_.value(k);
        // Without leading zeros the longer digit string is the larger number.
        if (x.size() != y.size()) {
            return x.size() <=> y.size();
        }
        const int c = x.compare(y);
        if (c != 0) {
            return c <=> 0;
        }
    }
    return std::strong_ordering::equal;
}
