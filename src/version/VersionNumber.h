#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <compare>
#include <optional>

// The program's short version ("1.0.0"), as it was built.
QString shortVersion();

// A dotted version number such as 2.1.3. Groups compare one by one as whole numbers of any
// length, a missing group counting as 0: 2.0 is newer than 1.9.9, 1.10 newer than 1.9, and
// 2.1.0 equals 2.1.
class VersionNumber {
public:
    VersionNumber() = default; // 0

    // The number a text begins with, blanks before it skipped, when a blank or the end of the
    // text follows it ("2.1.3\r\n", "2.1 beta"); none when the text holds no such number
    // ("", "v2", "2.", "2..1", "2.1x").
    static std::optional<VersionNumber> fromText(QStringView text);

    friend std::strong_ordering operator<=>(const VersionNumber& a, const VersionNumber& b);
    friend bool operator==(const VersionNumber& a, const VersionNumber& b) = default;

private:
    // Digits without leading zeros ("" for 0), with no zero group at the end, so that equal
    // numbers have equal groups.
    QStringList groups_;
};
