#pragma once

#include <QString>

#include <string>
#include <string_view>

// Text functions with the semantics the program's logic was written against:
// positions count from 1, a "character" is a Unicode code point, case conversion
// maps one character to one character, number reading never throws.
namespace framework {

std::u32string toCodePoints(const QString& s);
QString fromCodePoints(std::u32string_view cps);
// fromCodePoints onto the end of out, which keeps its room for the next.
void appendCodePoints(QString& out, std::u32string_view cps);
QString Chr(char32_t code);

// The number the text begins with (after leading blanks and tabs), 0 when none. A number too
// large for a double gives the largest double of its sign; one too small gives 0 (with its
// sign).
double Val(const QString& s);
// Val converted to a 32-bit integer: truncated toward zero, clamped to the int range.
int ValInt(const QString& s);

// Number of characters (code points).
int Len(const QString& s);

// Characters from 1-based start; a start below 1 counts as 1; a negative length means the rest.
QString Mid(const QString& s, int start, int length);
QString Left(const QString& s, int count);

// Removes ASCII white space (blank, tab, line feed, carriage return, vertical tab, form
// feed) from both ends; other characters such as no-break space are kept.
QString Trim(const QString& s);
bool isAsciiSpace(char32_t c);

char32_t upperChar(char32_t c);
char32_t lowerChar(char32_t c);
QString Uppercase(const QString& s);
QString Lowercase(const QString& s);

// Line ends: CR LF, LF, CR and the line and paragraph separators, each one line end.
// Every line end as a carriage return, as documents keep them.
QString storedLineEnds(const QString& text);
// Every line end as a line feed, as text areas show them.
QString shownLineEnds(const QString& text);
// The text with every line end left out.
QString withoutLineEnds(const QString& text);

} // namespace framework
