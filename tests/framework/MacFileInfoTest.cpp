/*
 * Checks how Mac type and creator codes are found. parseAppleDoubleCodes is run against
 * well-formed and damaged images built with AppleDoubleBuilder. readMacFileCodes and
 * writeMacFileCodes are run against files in a temporary folder, where the Finder info extended
 * attribute is preferred over a ._ sidecar file. Tests that need user extended attributes skip
 * themselves when the file system refuses them.
 */
#include "framework/MacFileInfo.h"
#include "AppleDoubleBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/xattr.h>

using framework::MacFileCodes;

namespace {

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

struct ParseCase {
    const char* what;
    QByteArray bytes;
    std::optional<MacFileCodes> expected;
};

std::optional<MacFileCodes> codes(const char* type, const char* creator) {
    return MacFileCodes{QString::fromLatin1(type), QString::fromLatin1(creator)};
}

} // namespace

TEST(MacFileInfo, ParsesAppleDoubleFinderInfoAndRejectsDamagedFiles) {
    QByteArray truncatedTable = AppleDoubleBuilder().finderInfo("ZovI", "Yvet").bytes();
    // Thirty bytes keep the 26-byte header but only four bytes of the 12-byte table row.
    truncatedTable.truncate(30); // entry count says 1, but the table is cut short
    QByteArray offsetOutside = AppleDoubleBuilder().finderInfo("ZovI", "Yvet").bytes();
    // Byte 30 is the high byte of the first row's offset: the row starts at 26 and its id takes
    // four bytes. Setting it to 0x7f puts the offset above two billion.
    offsetOutside[26 + 4] = '\x7f'; // offset far beyond the end
    // A Finder info entry of four bytes, far short of the 32 that finderInfo writes.
    QByteArray shortInfo = AppleDoubleBuilder().entry(9, QByteArray("ZovI")).bytes();

    const std::vector<ParseCase> cases = {
        {"AppleDouble", AppleDoubleBuilder().finderInfo("ZovI", "Yvet").bytes(),
         codes("ZovI", "Yvet")},
        {"AppleSingle", AppleDoubleBuilder().magic(0x00051600).finderInfo("Zovi", "Yvet").bytes(),
         codes("Zovi", "Yvet")},
        {"after a resource fork entry",
         AppleDoubleBuilder().entry(2, QByteArray(300, 'r')).finderInfo("TEXT", "ttxt").bytes(),
         codes("TEXT", "ttxt")},
        {"wrong magic", AppleDoubleBuilder().magic(0x12345678).finderInfo("ZovI", "Yvet").bytes(),
         std::nullopt},
        {"no Finder info entry", AppleDoubleBuilder().entry(2, QByteArray(8, 'r')).bytes(),
         std::nullopt},
        {"all-zero codes", AppleDoubleBuilder().entry(9, QByteArray(32, '\0')).bytes(),
         std::nullopt},
        {"header only", AppleDoubleBuilder().bytes().left(20), std::nullopt},
        {"table cut short", truncatedTable, std::nullopt},
        {"offset outside the file", offsetOutside, std::nullopt},
        {"Finder info too short", shortInfo, std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(framework::parseAppleDoubleCodes(c.bytes), c.expected) << c.what;
    }
}

class MacFileCodesOnDisk : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(MacFileCodesOnDisk, WrittenCodesReadBackAndKeepTheRestOfTheFinderInfo) {
    const QString file = path("doc.RezI");
    writeFile(file, "x");
    // Finder flags and location from a Mac copy, after the codes.
    QByteArray info("TEXTttxt", 8);
    // The 24 bytes after the codes are not zero, so the final check can show that writing the
    // codes leaves them unchanged.
    info.append(QByteArray("\x01\x02\x03\x04 flags & location....", 24));
    const QByteArray native = QFile::encodeName(file);
    // Sets the attribute directly with 32 bytes and flags 0. A nonzero result means the file
    // system refuses it, and the test is skipped rather than failed.
    if (::setxattr(native.constData(), framework::kFinderInfoAttribute, info.constData(), 32, 0) !=
        0) {
        GTEST_SKIP() << "file system refuses user extended attributes";
    }
    ASSERT_EQ(framework::readMacFileCodes(file), codes("TEXT", "ttxt"));

    ASSERT_TRUE(framework::writeMacFileCodes(file, {"ZovI", "Yvet"}));
    EXPECT_EQ(framework::readMacFileCodes(file), codes("ZovI", "Yvet"));
    QByteArray after(32, '\0');
    ASSERT_EQ(::getxattr(native.constData(), framework::kFinderInfoAttribute, after.data(), 32),
              32);
    // The first eight bytes are now the new codes; every byte after them must still be what
    // setxattr wrote.
    EXPECT_EQ(after.mid(8), info.mid(8));
}

TEST_F(MacFileCodesOnDisk, SidecarIsUsedOnlyWithoutAttribute) {
    const QString file = path("old puzzle");
    writeFile(file, "x");
    // The sidecar is named after the file with a ._ prefix. Its codes differ only in case from
    // those written next.
    writeFile(path("._old puzzle"), AppleDoubleBuilder().finderInfo("Zovi", "Yvet").bytes());
    EXPECT_EQ(framework::readMacFileCodes(file), codes("Zovi", "Yvet"));
    if (!framework::writeMacFileCodes(file, {"ZovI", "Yvet"})) {
        GTEST_SKIP() << "file system refuses user extended attributes";
    }
    // Once the attribute exists it wins over the sidecar, which still holds the old codes.
    EXPECT_EQ(framework::readMacFileCodes(file), codes("ZovI", "Yvet"));
}

TEST_F(MacFileCodesOnDisk, NothingForPlainMissingOrUnwritableFiles) {
    const QString plain = path("words.txt");
    writeFile(plain, "apple pear");
    EXPECT_EQ(framework::readMacFileCodes(plain), std::nullopt);
    EXPECT_EQ(framework::readMacFileCodes(path("missing")), std::nullopt);
    EXPECT_FALSE(framework::writeMacFileCodes(path("missing"), {"ZovI", "Yvet"}));
    // A type of three characters makes the write fail even though the file exists.
    EXPECT_FALSE(framework::writeMacFileCodes(plain, {"Zov", "Yvet"})); // not four characters
}
