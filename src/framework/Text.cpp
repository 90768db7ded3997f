/*
 * BASIC-style text helpers over QString that count positions and lengths in Unicode code points,
 * not UTF-16 units. toCodePoints, fromCodePoints and appendCodePoints convert between the two
 * forms, and Mid, Uppercase and Lowercase go through them when a text holds surrogates. Val and
 * ValInt read the number at the start of a text, and the line-end helpers rewrite every line end
 * into one chosen form.
 */
#include "Text.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace framework {

// A high surrogate followed by a low one becomes one code point; any other unit, a lone surrogate
// included, is kept as its own value, so fromCodePoints writes the text back unchanged.
std::u32string toCodePoints(const QString& s) {
    std::u32string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    const auto n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < n && s.at(i + 1).isLowSurrogate()) {
            out.push_back(QChar::surrogateToUcs4(c, s.at(i + 1)));
            ++i;
        } else {
            out.push_back(c.unicode());
        }
    }
    return out;
}

QString fromCodePoints(std::u32string_view cps) {
    QString out;
    out.reserve(static_cast<qsizetype>(cps.size()));
    appendCodePoints(out, cps);
    return out;
}

void appendCodePoints(QString& out, std::u32string_view cps) {
    // Counting the code points that need a surrogate pair first lets the text grow once to its
    // exact UTF-16 length: "a" plus U+1F600 is two code points and one pair, so three units.
    const auto pairs = std::count_if(cps.begin(), cps.end(),
                                     [](char32_t c) { return QChar::requiresSurrogates(c); });
    const qsizetype at = out.size();
    out.resize(at + static_cast<qsizetype>(cps.size()) + pairs);
    QChar* p = out.data() + at;
    for (const char32_t c : cps) {
        if (QChar::requiresSurrogates(c)) {
            *p++ = QChar(QChar::highSurrogate(c));
            *p++ = QChar(QChar::lowSurrogate(c));
        } else {
            *p++ = QChar(static_cast<char16_t>(c));
        }
    }
}

QString Chr(char32_t code) {
    if (QChar::requiresSurrogates(code)) {
        const QChar pair[2] = {QChar(QChar::highSurrogate(code)), QChar(QChar::lowSurrogate(code))};
        return QString(pair, 2);
    }
    return QString(QChar(static_cast<char16_t>(code)));
}

// Reads the longest number at the start after spaces and tabs and ignores what follows: "
// -12.5e3x" gives -12500, "7e" gives 7, and "abc" or "+" gives 0.
double Val(const QString& s) {
    const auto n = s.size();
    qsizetype i = 0;
    while (i < n && (s.at(i) == u' ' || s.at(i) == u'\t')) {
        ++i;
    }
    const qsizetype start = i;
    if (i < n && (s.at(i) == u'+' || s.at(i) == u'-')) {
        ++i;
    }
    bool digits = false;
    while (i < n && s.at(i).unicode() >= u'0' && s.at(i).unicode() <= u'9') {
        ++i;
        digits = true;
    }
    if (i < n && s.at(i) == u'.') {
        ++i;
        while (i < n && s.at(i).unicode() >= u'0' && s.at(i).unicode() <= u'9') {
            ++i;
            digits = true;
        }
    }
    if (!digits) {
        return 0.0;
    }
    // An exponent joins the number only when it has at least one digit; otherwise the text ends
    // before the e.
    qsizetype end = i;
    if (i < n && (s.at(i) == u'e' || s.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (s.at(j) == u'+' || s.at(j) == u'-')) {
            ++j;
        }
        const qsizetype expStart = j;
        while (j < n && s.at(j).unicode() >= u'0' && s.at(j).unicode() <= u'9') {
            ++j;
        }
        if (j > expStart) {
            end = j;
        }
    }
    bool ok = false;
    const double v = s.mid(start, end - start).toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        // Only a number out of range lands here: Qt gives an infinity when it is too large
        // (saturate) and 0 when it is too small (0 with its sign).
        const bool neg = s.at(start) == u'-';
        if (std::isinf(v)) {
            return neg ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
        }
        return neg ? -0.0 : 0.0;
    }
    return v;
}

// Truncates toward zero, then clamps to int's range: "-3.9" gives -3 and "1e20" gives the int
// maximum.
int ValInt(const QString& s) {
    const double v = std::trunc(Val(s));
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

// Counts code points: a surrogate pair counts once and a lone surrogate counts once, so "a" plus
// U+1F600 has length 2.
int Len(const QString& s) {
    int count = 0;
    const auto n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (s.at(i).isHighSurrogate() && i + 1 < n && s.at(i + 1).isLowSurrogate()) {
            ++i;
        }
        ++count;
    }
    return count;
}

// Positions are 1-based code points. A start below 1 counts as 1, a negative length takes the
// rest, and a count past the end stops there: Mid("hello", 2, 3) gives "ell".
QString Mid(const QString& s, int start, int length) {
    const std::u32string cps = toCodePoints(s);
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
    if (from >= cps.size() || length == 0) {
        return {};
    }
    const std::size_t count = length < 0 ? std::u32string::npos : static_cast<std::size_t>(length);
    return fromCodePoints(std::u32string_view(cps).substr(from, count));
}

QString Left(const QString& s, int count) {
    return count <= 0 ? QString() : Mid(s, 1, count);
}

bool isAsciiSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f';
}

// Strips only the six ASCII whitespace characters from both ends; other Unicode spaces stay.
QString Trim(const QString& s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isAsciiSpace(s.at(b).unicode())) {
        ++b;
    }
    while (e > b && isAsciiSpace(s.at(e - 1).unicode())) {
        --e;
    }
    return s.mid(b, e - b);
}

// Maps one code point to one code point, so a case change never alters the number of code points.
char32_t upperChar(char32_t c) {
    return QChar::toUpper(c);
}
char32_t lowerChar(char32_t c) {
    return QChar::toLower(c);
}

namespace {
template <typename F> QString mapCodePoints(const QString& s, F f) {
    std::u32string cps = toCodePoints(s);
    for (char32_t& c : cps) {
        c = f(c);
    }
    return fromCodePoints(cps);
}

template <typename F> QString mapChars(const QString& s, F f) {
    // Most texts map unit for unit: do that in place, and go by code points only when a
    // surrogate is met or a character maps outside the 16-bit range.
    QString out = s;
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s.at(i).unicode();
        // The restart maps s from its start, so the units already changed in out are dropped.
        if (QChar::isSurrogate(u)) {
            return mapCodePoints(s, f);
        }
        const char32_t mapped = f(u);
        if (mapped > 0xFFFF) {
            return mapCodePoints(s, f);
        }
        if (mapped != u) {
            out[i] = QChar(static_cast<char16_t>(mapped));
        }
    }
    return out;
}
} // namespace

QString Uppercase(const QString& s) {
    return mapChars(s, upperChar);
}
QString Lowercase(const QString& s) {
    return mapChars(s, lowerChar);
}

namespace {

constexpr QChar kCarriageReturn(u'\r');
constexpr QChar kLineFeed(u'\n');

// Besides CR and LF, the Unicode line separator and paragraph separator also count as line ends.
bool isLineEnd(QChar c) {
    return c == kCarriageReturn || c == kLineFeed || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// Each line end of text replaced by `end` (none: dropped); CR LF counts as one.
QString replaceLineEnds(const QString& text, const QString& end) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isLineEnd(c)) {
            out.append(c);
            continue;
        }
        // Only an LF right after a CR is joined to it: "a\r\nb\n\rc" has three line ends, and
        // storedLineEnds turns it into "a\rb\r\rc".
        if (c == kCarriageReturn && i + 1 < text.size() && text.at(i + 1) == kLineFeed) {
            ++i;
        }
        out.append(end);
    }
    return out;
}

} // namespace

QString storedLineEnds(const QString& text) {
    return replaceLineEnds(text, QString(kCarriageReturn));
}

QString shownLineEnds(const QString& text) {
    return replaceLineEnds(text, QString(kLineFeed));
}

QString withoutLineEnds(const QString& text) {
    return replaceLineEnds(text, QString());
}

} // namespace framework
