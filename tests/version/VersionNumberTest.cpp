/*
 * Checks VersionNumber: reading a number from the start of a text, and ordering numbers group by
 * group as exact integers. The helper v turns a literal into a number for comparing, and the
 * shortVersion test ties the build's project version to the same reader.
 */
#include "version/VersionNumber.h"

#include <gtest/gtest.h>

namespace {

VersionNumber v(const char* text) {
    const auto number = VersionNumber::fromText(QString::fromUtf8(text));
    if (!number) {
        // Returning a default number lets the remaining cases still run after one literal fails to
        // parse.
        ADD_FAILURE() << text << " is no version number";
        return {};
    }
    return *number;
}

} // namespace

TEST(VersionNumber, ComparesGroupByGroupAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int expected; // the sign of a compared with b
    };
    const Case cases[] = {
        {"2.0", "1.9.9", 1},
        {"2.1.0", "2.1", 0},
        {"1.10", "1.9", 1},
        {"2.1.3", "2.1", 1},
        {"2.0.9", "2.1", -1},
        {"0.9", "1", -1},
        {"10", "9", 1},
        {"1.2.3.4", "1.2.3", 1},
        {"0", "0.0.0", 0},
        {"007.01", "7.1", 0},
        {"1.0.10", "1.0.9", 1},
        // Beyond any machine integer: still compared exactly.
        {"99999999999999999999999.1", "99999999999999999999998.9", 1},
        {"123456789012345678901234567890", "123456789012345678901234567891", -1},
    };
    for (const Case& c : cases) {
        const std::strong_ordering forward = v(c.a) <=> v(c.b);
        const std::strong_ordering backward = v(c.b) <=> v(c.a);
        const int sign = forward < 0 ? -1 : (forward > 0 ? 1 : 0);
        EXPECT_EQ(sign, c.expected) << c.a << " against " << c.b;
        // Comparing in both directions with the sign flipped checks that the ordering is
        // antisymmetric, e.g. 2.0 above 1.9.9 means 1.9.9 below 2.0.
        EXPECT_EQ(backward < 0 ? 1 : (backward > 0 ? -1 : 0), c.expected)
            << c.b << " against " << c.a;
        // Equality must agree with the ordering: leading zeros and trailing zero groups do not
        // count, so 007.01 equals 7.1.
        EXPECT_EQ(v(c.a) == v(c.b), c.expected == 0) << c.a << " == " << c.b;
    }
}

TEST(VersionNumber, ReadsOnlyANumberThatStandsAlone) {
    struct Case {
        const char* text;
        const char* equals; // none: the text holds no version number
    };
    // Leading blanks are skipped and the number must end at a blank or the end of the text; any
    // other character after it, or a malformed dot, refuses the whole text.
    const Case cases[] = {
        {"2.1.3", "2.1.3"},
        {"2.1.3\r\n", "2.1.3"},
        {"  \t2.1.3", "2.1.3"},
        {"2.1 beta\nreleased today", "2.1"},
        {"", nullptr},
        {"   \r\n", nullptr},
        {"v2.1", nullptr},
        {"2.", nullptr},
        {".2", nullptr},
        {"2..1", nullptr},
        {"2.1x", nullptr},
        {"2,1", nullptr},
        {"-1", nullptr},
        {"<html>404</html>", nullptr},
        {"\xef\xbc\x92.1", nullptr}, // a full-width digit two
    };
    for (const Case& c : cases) {
        const auto number = VersionNumber::fromText(QString::fromUtf8(c.text));
        if (c.equals == nullptr) {
            EXPECT_FALSE(number.has_value()) << '"' << c.text << '"';
        } else {
            ASSERT_TRUE(number.has_value()) << '"' << c.text << '"';
            EXPECT_EQ(*number, v(c.equals)) << '"' << c.text << '"';
        }
    }
}

TEST(VersionNumber, TheShortVersionIsTheProjectVersion) {
    // The short version is the project version given at build time, and it must itself be readable
    // as a version number.
    EXPECT_EQ(shortVersion(), QStringLiteral(KESTRANE_PROJECT_VERSION));
    EXPECT_TRUE(VersionNumber::fromText(shortVersion()).has_value());
}
