/*
 * Tests the framework text helpers, each test on its own with no shared state. Val and ValInt read
 * a leading number, with saturation, underflow and int clamping. Len, Mid and Left count code
 * points from one, and Trim removes only ASCII white space. Case mapping keeps one character per
 * character. The remaining tests cover the code-point round trip and line-end normalization.
 */
#include "framework/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace framework;

// One expected Val result per input text, shared by both Val tables.
struct ValCase {
    const char* text;
    double value;
};

TEST(Text, ValReadsLeadingNumber) {
    // Only the longest leading number is read and the rest ignored, so "1e" gives 1 because an
    // exponent without digits is not taken, and "1,000" stops at the comma. Leading spaces and
    // tabs are skipped, and "", "abc" and "-" give 0.
    const ValCase cases[] = {
        {"", 0},    {"12", 12},    {"  12", 12},     {"\t-7", -7},  {"12abc", 12},
        {"abc", 0}, {"3.5x", 3.5}, {"-0.25", -0.25}, {"1e3", 1000}, {"1e", 1},
        {"+4", 4},  {".5", 0.5},   {"-", 0},         {"0012", 12},  {"1,000", 1},
    };
    for (const auto& c : cases) {
        // Streaming the input text names the failing row.
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

// Too large saturates; too small is 0 with its sign, never the largest number.
TEST(Text, ValOutOfRange) {
    // Overflow saturates to this rather than to infinity.
    const double max = std::numeric_limits<double>::max();
    // "100000e-405" is 1e-400 and "2.4e-324" is below half the smallest subnormal, so both round
    // to 0. "2e-310" is a subnormal kept as it is, and in "0.001e311" the mantissa offsets the
    // exponent to give 1e308 without overflow.
    const ValCase cases[] = {
        {"1e400", max},       {"-1e400", -max},  {"2e-400", 0.0},    {"-1e-400", -0.0},
        {"100000e-405", 0.0}, {"2.4e-324", 0.0}, {"2e-310", 2e-310}, {"0.001e311", 1e308},
    };
    for (const auto& c : cases) {
        const double v = Val(QString::fromUtf8(c.text));
        // Exact equality, not DOUBLE_EQ, because the saturated and subnormal results must match
        // bit for bit.
        EXPECT_EQ(v, c.value) << c.text;
        // Checked apart because -0.0 == 0.0 compares equal.
        EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
    }
    // ValInt of a value that underflows is 0 whatever its sign.
    EXPECT_EQ(ValInt(QStringLiteral("2e-400")), 0);
    EXPECT_EQ(ValInt(QStringLiteral("-1e-400")), 0);
    // A negative overflow clamps to the int minimum.
    EXPECT_EQ(ValInt(QStringLiteral("-1e400")), std::numeric_limits<int>::min());
}

// Fractions are cut toward zero, and values outside int clamp to its range instead of wrapping.
TEST(Text, ValIntTruncatesAndClamps) {
    EXPECT_EQ(ValInt(QStringLiteral("12.9")), 12);
    EXPECT_EQ(ValInt(QStringLiteral("-12.9")), -12);
    EXPECT_EQ(ValInt(QStringLiteral("2147483647")), std::numeric_limits<int>::max());
    EXPECT_EQ(ValInt(QStringLiteral("99999999999")), std::numeric_limits<int>::max());
    EXPECT_EQ(ValInt(QStringLiteral("-99999999999")), std::numeric_limits<int>::min());
    EXPECT_EQ(ValInt(QStringLiteral("1e400")), std::numeric_limits<int>::max());
}

TEST(Text, PositionsCountCodePointsFromOne) {
    // The emoji takes two UTF-16 units but counts as one position.
    const QString s = QString::fromUtf8("a\U0001F600bcb");
    // Five code points, not the six UTF-16 units of s.
    EXPECT_EQ(Len(s), 5);
    EXPECT_EQ(Mid(s, 2, 1), QString::fromUtf8("\U0001F600"));
    // A start of 0 acts as 1.
    EXPECT_EQ(Mid(s, 0, 2), QString::fromUtf8("a\U0001F600"));
    // A start past the end gives a null QString.
    EXPECT_EQ(Mid(s, 9, 2), QString());
    EXPECT_EQ(Left(s, 1), QStringLiteral("a"));
}

TEST(Text, TrimRemovesAsciiSpaceOnly) {
    // Space, tab, CR, LF, vertical tab and form feed go from both ends, and the inner space stays.
    EXPECT_EQ(Trim(QStringLiteral(" \t\r\n x y \v\f")), QStringLiteral("x y"));
    const QString nbsp = QString::fromUtf8("\u00A0x\u00A0");
    // No-break space is not ASCII white space, so nothing is removed.
    EXPECT_EQ(Trim(nbsp), nbsp);
}

TEST(Text, CaseConversionKeepsOneCharacterPerCharacter) {
    // ß has no single-character uppercase, so it stays unchanged rather than growing to two
    // letters.
    EXPECT_EQ(Uppercase(QString::fromUtf8("straße")), QString::fromUtf8("STRAßE"));
    EXPECT_EQ(Lowercase(QString::fromUtf8("ÄBC")), QString::fromUtf8("äbc"));
    // The fi ligature stays one character, so the length is still 2.
    EXPECT_EQ(Len(Uppercase(QString::fromUtf8("ﬁx"))), 2);
    // A letter outside the 16-bit range maps to its uppercase counterpart, also outside it.
    EXPECT_EQ(Uppercase(QString::fromUtf8("\U00010428")), QString::fromUtf8("\U00010400"));
    // Letters after an astral one, and a lone surrogate, which stays as it is.
    EXPECT_EQ(Uppercase(QString::fromUtf8("a\U00010428b")), QString::fromUtf8("A\U00010400B"));
    // A high surrogate with no low surrogate after it.
    const QString lone = QStringLiteral("x") + QChar(0xD801) + QStringLiteral("y");
    EXPECT_EQ(Uppercase(lone), QStringLiteral("X") + QChar(0xD801) + QStringLiteral("Y"));
}

TEST(Text, CodePointRoundTrip) {
    const QString s = QString::fromUtf8("Ab\U0001F600ß");
    // Five UTF-16 units become four code points.
    const std::u32string cps = toCodePoints(s);
    ASSERT_EQ(cps.size(), 4u);
    EXPECT_EQ(cps[2], U'\U0001F600');
    EXPECT_EQ(fromCodePoints(cps), s);
    EXPECT_EQ(Chr(U'A'), QStringLiteral("A"));
}

// CRLF counts as one line end, and bare LF, bare CR, U+2028 and U+2029 count as one each. The
// trailing CRLF therefore adds one more line end.
TEST(Text, EveryLineEndIsStoredAsOneCarriageReturnAndShownAsOneLineFeed) {
    const QString mixed = QStringLiteral("a\r\nb\nc\rd") + QChar(QChar::LineSeparator) +
                          QStringLiteral("e") + QChar(QChar::ParagraphSeparator) +
                          QStringLiteral("\r\n");
    EXPECT_EQ(storedLineEnds(mixed), QStringLiteral("a\rb\rc\rd\re\r\r"));
    EXPECT_EQ(shownLineEnds(mixed), QStringLiteral("a\nb\nc\nd\ne\n\n"));
    EXPECT_EQ(withoutLineEnds(mixed), QStringLiteral("abcde"));
    // Only CR followed by LF pairs up, so LF then CR stays two.
    EXPECT_EQ(storedLineEnds(QStringLiteral("\n\r")), QStringLiteral("\r\r"))
        << "LF CR is two line ends";
}
