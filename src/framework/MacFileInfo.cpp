/*
 * Reads and writes a file's Mac type and creator codes. Reading tries the Finder-info extended
 * attribute first, then the Finder info entry of an AppleDouble sidecar, of which only the head is
 * read, through readRegularFileHead. The big-endian helpers read the sidecar's header and entry
 * table. codesFromFinderInfo turns the first eight bytes into two four-character Latin-1 codes,
 * with all zeros taken as none. Writing touches only the attribute and keeps any Finder info bytes
 * already in it.
 */
#include "MacFileInfo.h"

#include "FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/xattr.h>

#include <array>
#include <cstdint>

namespace framework {

namespace {

constexpr int kFinderInfoSize = 32;
constexpr std::uint32_t kAppleSingleMagic = 0x00051600;
constexpr std::uint32_t kAppleDoubleMagic = 0x00051607;
constexpr int kHeaderSize = 26; // magic, version, 16 filler bytes, entry count
constexpr int kEntrySize = 12;  // id, offset, length
// The Finder info sits right after the entry table; a sidecar's resource fork can be
// large, so only its head is read.
constexpr qint64 kSidecarReadLimit = 64 * 1024;

// Four bytes from at, high byte first: bytes 01 02 03 04 give 0x01020304. The caller keeps at + 3
// inside data.
std::uint32_t be32(QByteArrayView data, qsizetype at) {
    const auto byte = [&](qsizetype i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(data.at(at + i)));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

std::uint16_t be16(QByteArrayView data, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data.at(at)) << 8 |
                                      static_cast<unsigned char>(data.at(at + 1)));
}

// Codes from the first eight bytes of Finder info; all-zero codes mean none were set.
std::optional<MacFileCodes> codesFromFinderInfo(const QByteArray& info) {
    // An empty array, as readAttribute gives on any failure, holds no codes, and neither does any
    // array shorter than eight bytes.
    if (info.size() < 8) {
        return std::nullopt;
    }
    const QByteArray codes = info.left(8);
    if (codes.count('\0') == 8) {
        return std::nullopt;
    }
    // Latin-1 keeps each byte as one character, so writeMacFileCodes's toLatin1 gives back the
    // same four bytes.
    return MacFileCodes{QString::fromLatin1(codes.left(4)), QString::fromLatin1(codes.mid(4, 4))};
}

// Reads at most 32 bytes. A missing attribute, a file system without attributes, or a larger
// attribute (getxattr then fails with ERANGE) all give an empty array.
QByteArray readAttribute(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    std::array<char, kFinderInfoSize> buffer{};
    const ssize_t got =
        ::getxattr(native.constData(), kFinderInfoAttribute, buffer.data(), buffer.size());
    if (got <= 0) {
        return {};
    }
    return QByteArray(buffer.data(), static_cast<qsizetype>(got));
}

} // namespace

std::optional<AppleDoubleEntry> findAppleDoubleEntry(QByteArrayView data, std::uint32_t id) {
    // Too short to hold the magic and the entry count.
    if (data.size() < kHeaderSize) {
        return std::nullopt;
    }
    const std::uint32_t magic = be32(data, 0);
    if (magic != kAppleDoubleMagic && magic != kAppleSingleMagic) {
        return std::nullopt;
    }
    // The count sits at offset 24, after the 4-byte magic, the 4-byte version and the 16 filler
    // bytes.
    const qsizetype count = be16(data, 24);
    // The whole table must lie in data before any entry is read: 3 entries need 26 + 3 × 12 = 62
    // bytes.
    if (kHeaderSize + count * kEntrySize > data.size()) {
        return std::nullopt;
    }
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype entry = kHeaderSize + i * kEntrySize;
        // The first entry with the id wins, and its offset and length are taken as the table gives
        // them.
        if (be32(data, entry) == id) {
            return AppleDoubleEntry{be32(data, entry + 4), be32(data, entry + 8)};
        }
    }
    return std::nullopt;
}

std::optional<MacFileCodes> parseAppleDoubleCodes(const QByteArray& data) {
    const std::optional<AppleDoubleEntry> info = findAppleDoubleEntry(data, kAppleDoubleFinderInfo);
    // The eight code bytes must lie inside the bytes actually read, so Finder info placed past the
    // sidecar's read limit gives nothing.
    if (!info || info->length < 8 || info->offset + 8 > data.size()) {
        return std::nullopt;
    }
    return codesFromFinderInfo(data.mid(static_cast<qsizetype>(info->offset), 8));
}

// "dir/name.txt" gives "dir/._name.txt".
QString appleDoubleSidecarPath(const QString& path) {
    const QFileInfo info(path);
    return info.dir().filePath(QStringLiteral("._") + info.fileName());
}

std::optional<MacFileCodes> readMacFileCodes(const QString& path) {
    // Codes in the attribute win: the sidecar is looked at only when the attribute holds none.
    if (auto codes = codesFromFinderInfo(readAttribute(path))) {
        return codes;
    }
    // Opened once, without waiting: a FIFO in the sidecar's place cannot block the read.
    const FileContents sidecar =
        readRegularFileHead(appleDoubleSidecarPath(path), kSidecarReadLimit);
    // A missing sidecar, a folder, a FIFO or a failed read all mean no codes.
    if (sidecar.status != ReadStatus::Read) {
        return std::nullopt;
    }
    return parseAppleDoubleCodes(sidecar.data);
}

bool writeMacFileCodes(const QString& path, const MacFileCodes& codes) {
    const QByteArray type = codes.type.toLatin1();
    const QByteArray creator = codes.creator.toLatin1();
    // Each code must be exactly four Latin-1 bytes. "abc" is refused before anything is written.
    if (type.size() != 4 || creator.size() != 4) {
        return false;
    }
    QByteArray info = readAttribute(path);
    // Finder info already there is padded with zeros to 32 bytes, or made all zeros when there was
    // none, so only bytes 0 to 7 change.
    info.resize(kFinderInfoSize, '\0');
    info.replace(0, 4, type);
    info.replace(4, 4, creator);
    const QByteArray native = QFile::encodeName(path);
    // Flags of 0 create the attribute or replace the one there.
    return ::setxattr(native.constData(), kFinderInfoAttribute, info.constData(),
                      static_cast<std::size_t>(info.size()), 0) == 0;
}

} // namespace framework
