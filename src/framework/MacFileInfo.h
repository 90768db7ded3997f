#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

// Mac file type and creator codes kept beside files copied from a Mac, and stamped on the
// files we write, so documents keep being recognised by their codes.
namespace framework {

struct MacFileCodes {
    QString type;    // four characters, e.g. "ZovI"
    QString creator; // four characters, e.g. "Yvet"

    friend bool operator==(const MacFileCodes&, const MacFileCodes&) = default;
};

// The extended attribute holding the 32-byte Finder info (type at 0..3, creator at 4..7).
inline constexpr const char* kFinderInfoAttribute = "user.com.apple.FinderInfo";

// The codes stamped on a file: from its Finder-info attribute, else from the Finder info
// of an AppleDouble sidecar "._name" in the same folder. Nothing when neither holds codes
// (all-zero codes count as none).
std::optional<MacFileCodes> readMacFileCodes(const QString& path);

// Stamps the codes into the Finder-info attribute, keeping the rest of any Finder info
// already there. False when the file system refuses; callers ignore that.
bool writeMacFileCodes(const QString& path, const MacFileCodes& codes);

// The Finder info codes of an AppleDouble (or AppleSingle) file's bytes; nothing when the
// bytes are not one or hold no Finder info entry.
std::optional<MacFileCodes> parseAppleDoubleCodes(const QByteArray& data);

// Entry ids of an AppleDouble (or AppleSingle) file.
inline constexpr std::uint32_t kAppleDoubleResourceFork = 2;
inline constexpr std::uint32_t kAppleDoubleFinderInfo = 9;

// Where one entry's data lies in an AppleDouble (or AppleSingle) file, as its entry table says.
struct AppleDoubleEntry {
    qint64 offset = 0;
    qint64 length = 0;
};

// The first entry with that id in the entry table at the head of the bytes; nothing when the
// bytes are no AppleDouble or AppleSingle file, their table is cut short, or it holds no such
// entry. Where the entry says its data lies is not checked against the bytes.
std::optional<AppleDoubleEntry> findAppleDoubleEntry(QByteArrayView data, std::uint32_t id);

// The path of the AppleDouble sidecar of a file: "._" before its name, same folder.
QString appleDoubleSidecarPath(const QString& path);

} // namespace framework
