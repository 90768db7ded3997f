#include "ResourceFork.h"

#include "framework/FileIO.h"
#include "framework/MacFileInfo.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace ResourceFork {

namespace {

// A sidecar holds the Finder info and other entries before the fork.
constexpr qint64 kMaxSidecarBytes = kMaxForkBytes + (qint64{1} << 20);

constexpr qsizetype kHeaderSize = 16;    // data offset, map offset, data length, map length
constexpr qsizetype kMapHeaderSize = 28; // header copy, next map, file ref, attributes, offsets
constexpr qsizetype kTypeEntrySize = 8;  // type, count - 1, reference list offset
constexpr qsizetype kReferenceSize = 12; // id, name offset, attributes, data offset, handle

std::uint32_t be32(QByteArrayView b, qsizetype at) {
    const auto byte = [&](qsizetype i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

std::uint32_t be24(QByteArrayView b, qsizetype at) {
    return be32(b, at) >> 8;
}

std::uint16_t be16(QByteArrayView b, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) << 8 |
                                      static_cast<unsigned char>(b[at + 1]));
}

std::uint32_t typeCode(std::string_view type) {
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        code = code << 8 | (i < type.size() ? static_cast<unsigned char>(type[i]) : 0u);
    }
    return code;
}

// [offset, offset + length) lies within [0, size).
bool within(qint64 offset, qint64 length, qint64 size) {
    return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

// Opened once, without waiting, and read only when it is a regular file: a FIFO put in its
// place cannot block the read.
QByteArray readHead(const QString& path, qint64 limit) {
    framework::FileContents contents = framework::readRegularFileHead(path, limit);
    if (contents.status != framework::ReadStatus::Read) {
        return {};
    }
    return std::move(contents.data);
}

// The fork in an AppleDouble sidecar, as much of it as the file holds.
std::optional<QByteArray> forkInSidecar(const QString& sidecar) {
    const QByteArray bytes = readHead(sidecar, kMaxSidecarBytes);
    const std::optional<framework::AppleDoubleEntry> entry =
        framework::findAppleDoubleEntry(bytes, framework::kAppleDoubleResourceFork);
    if (!entry || entry->length == 0) {
        return std::nullopt;
    }
    if (entry->offset >= bytes.size()) {
        return QByteArray();
    }
    return bytes.mid(static_cast<qsizetype>(entry->offset),
                     static_cast<qsizetype>(std::min(entry->length, kMaxForkBytes)));
}

} // namespace

std::optional<QByteArray> find(const QString& path) {
    const QFileInfo info(path);
    const QDir folder = info.dir();
    const QString name = info.fileName();
    if (auto fork = forkInSidecar(framework::appleDoubleSidecarPath(path))) {
        return fork;
    }
    if (auto fork = forkInSidecar(folder.filePath(QStringLiteral(".AppleDouble/") + name))) {
        return fork;
    }
    QByteArray raw = readHead(folder.filePath(name + QStringLiteral(".rsrc")), kMaxForkBytes);
    if (raw.isEmpty()) {
        return std::nullopt;
    }
    return raw;
}

ResourceMap::ResourceMap(QByteArrayView fork) {
    const qint64 size = fork.size();
    if (size < kHeaderSize) {
        throw Damaged(QStringLiteral("The resource fork has no header"));
    }
    const qint64 dataOffset = be32(fork, 0);
    const qint64 mapOffset = be32(fork, 4);
    const qint64 dataLength = be32(fork, 8);
    const qint64 mapLength = be32(fork, 12);
    if (!within(dataOffset, dataLength, size) || !within(mapOffset, mapLength, size) ||
        mapLength < kMapHeaderSize + 2) {
        throw Damaged(QStringLiteral("The resource fork's header points outside it"));
    }
    const QByteArrayView dataArea = fork.sliced(dataOffset, dataLength);
    const QByteArrayView map = fork.sliced(mapOffset, mapLength);

    const qint64 typeList = be16(map, 24);
    if (!within(typeList, 2, mapLength)) {
        throw Damaged(QStringLiteral("The resource type list lies outside the map"));
    }
    // Counts are stored less one; a type list of none holds 0xFFFF.
    const qint64 types = (be16(map, typeList) + 1) & 0xFFFF;
    // Every reference takes twelve bytes of its own, which bounds the work however the
    // type entries point.
    const qint64 maxReferences = mapLength / kReferenceSize;
    for (qint64 t = 0; t < types; ++t) {
        const qint64 typeEntry = typeList + 2 + t * kTypeEntrySize;
        if (!within(typeEntry, kTypeEntrySize, mapLength)) {
            throw Damaged(QStringLiteral("A resource type lies outside the map"));
        }
        const std::uint32_t type = be32(map, typeEntry);
        const qint64 count = qint64{be16(map, typeEntry + 4)} + 1;
        const qint64 references = typeList + be16(map, typeEntry + 6);
        if (static_cast<qint64>(entries_.size()) + count > maxReferences ||
            !within(references, count * kReferenceSize, mapLength)) {
            throw Damaged(QStringLiteral("A resource list lies outside the map"));
        }
        for (qint64 r = 0; r < count; ++r) {
            const qint64 ref = references + r * kReferenceSize;
            const int id = static_cast<std::int16_t>(be16(map, ref));
            const qint64 at = be24(map, ref + 5);
            if (!within(at, 4, dataLength)) {
                throw Damaged(QStringLiteral("A resource lies outside the data"));
            }
            const qint64 length = be32(dataArea, at);
            if (!within(at + 4, length, dataLength)) {
                throw Damaged(QStringLiteral("A resource runs past the data"));
            }
            entries_.push_back({type, id, dataArea.sliced(at + 4, length)});
        }
    }
}

int ResourceMap::count(std::string_view type) const {
    const std::uint32_t code = typeCode(type);
    int n = 0;
    for (const Entry& e : entries_) {
        n += e.type == code ? 1 : 0;
    }
    return n;
}

std::optional<QByteArrayView> ResourceMap::data(std::string_view type, int id) const {
    const std::uint32_t code = typeCode(type);
    for (const Entry& e : entries_) {
        if (e.type == code && e.id == id) {
            return e.data;
        }
    }
    return std::nullopt;
}

} // namespace ResourceFork
