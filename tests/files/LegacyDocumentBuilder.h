#pragma once

// Builds older puzzle documents byte by byte: the data fork field by field in either byte
// order, a resource fork from its resources, and the AppleDouble sidecar that carries the fork
// and the Mac codes beside a copied file.

#include "framework/AppleDoubleBuilder.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace legacy {

enum class Order { Big, Little };

inline const char* name(Order order) {
    return order == Order::Big ? "big-endian" : "little-endian";
}

// Data-fork fields in the order they are appended; every append ends a field.
class DataForkBuilder {
public:
    explicit DataForkBuilder(Order order) : order_(order) {}

    DataForkBuilder& int32(std::int32_t value) {
        const auto v = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) {
            const int shift = order_ == Order::Big ? 24 - 8 * i : 8 * i;
            out_.append(static_cast<char>((v >> shift) & 0xff));
        }
        return end();
    }
    DataForkBuilder& byte(int value) {
        out_.append(static_cast<char>(value));
        return end();
    }
    DataForkBuilder& raw(const QByteArray& bytes) {
        out_.append(bytes);
        return end();
    }
    DataForkBuilder& pascal(const QByteArray& text) {
        out_.append(static_cast<char>(text.size()));
        out_.append(text);
        return end();
    }
    // A list: its upper index (-1 when empty), then its strings.
    DataForkBuilder& list(const QList<QByteArray>& items,
                          std::optional<std::int32_t> upperIndex = std::nullopt) {
        int32(upperIndex.value_or(static_cast<std::int32_t>(items.size()) - 1));
        for (const QByteArray& item : items) {
            pascal(item);
        }
        return *this;
    }
    template <std::size_t N> DataForkBuilder& flags(const std::array<bool, N>& values) {
        for (bool on : values) {
            byte(on ? 1 : 0);
        }
        return *this;
    }

    const QByteArray& bytes() const { return out_; }
    // Where each field ends, in order.
    const std::vector<qsizetype>& fieldEnds() const { return ends_; }

private:
    DataForkBuilder& end() {
        ends_.push_back(out_.size());
        return *this;
    }

    Order order_;
    QByteArray out_;
    std::vector<qsizetype> ends_;
};

struct Placement {
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t direction = 0;
};

// Every field of a data fork, written in file order by build().
struct DataFork {
    QList<QByteArray> fullList;
    QList<QByteArray> displayList;
    std::int32_t width = 0;
    std::int32_t height = 0;
    QByteArray font = "Geneva";
    std::int32_t fontSize = 12;
    std::int32_t spacing = 12;
    QByteArray titleFont = "Geneva";
    std::int32_t titleSize = 24;
    QByteArray wordFont = "Geneva";
    std::int32_t wordSize = 10;
    std::array<bool, 8> directions{};
    std::array<bool, 3> cases{};
    std::array<bool, 16> lengths{};
    std::vector<Placement> placements;
    std::array<bool, 5> options{};
    QByteArray header;
    QByteArray solution; // width x height bytes, row by row
    QByteArray display;
    int maskFlag = 0;
    QByteArray mask;          // width x height bytes when the mask flag is on
    int pictureFlag = 0;      // when the mask flag is on
    std::int32_t scale = 100; // when the picture flag is 1
    std::int32_t reserved = 0;
    QByteArray trailing; // bytes after the last field, never read
    // Upper indices that do not match the lists, for damaged documents.
    std::optional<std::int32_t> fullUpperIndex;
    std::optional<std::int32_t> placementUpperIndex;

    DataForkBuilder build(Order order) const {
        DataForkBuilder b(order);
        b.list(fullList, fullUpperIndex).list(displayList);
        b.int32(width).int32(height);
        b.pascal(font).int32(fontSize).int32(spacing);
        b.pascal(titleFont).int32(titleSize).pascal(wordFont).int32(wordSize);
        b.flags(directions).flags(cases).flags(lengths);
        b.int32(placementUpperIndex.value_or(static_cast<std::int32_t>(placements.size()) - 1));
        for (const Placement& p : placements) {
            b.int32(p.column).int32(p.row).int32(p.direction);
        }
        b.flags(options).pascal(header);
        b.raw(solution).raw(display).byte(maskFlag);
        if (maskFlag != 0) {
            b.raw(mask).byte(pictureFlag);
            if (pictureFlag == 1) {
                b.int32(scale).int32(reserved);
            }
        }
        if (!trailing.isEmpty()) {
            b.raw(trailing);
        }
        return b;
    }
    QByteArray bytes(Order order) const { return build(order).bytes(); }
};

// A resource fork in the standard layout: header, 240 reserved bytes, the data (each
// resource's length, then its bytes), then the map with its type list and reference lists.
class ResourceForkBuilder {
public:
    ResourceForkBuilder& add(const char* type, int id, const QByteArray& data) {
        resources_.push_back({QByteArray(type, 4), id, data});
        return *this;
    }

    QByteArray bytes() const {
        QByteArray data;
        std::vector<std::uint32_t> offsets;
        for (const Resource& r : resources_) {
            offsets.push_back(static_cast<std::uint32_t>(data.size()));
            AppleDoubleBuilder::put32(data, static_cast<std::uint32_t>(r.data.size()));
            data.append(r.data);
        }
        // The types in order of first appearance, each with its resources.
        std::vector<QByteArray> types;
        for (const Resource& r : resources_) {
            if (std::find(types.begin(), types.end(), r.type) == types.end()) {
                types.push_back(r.type);
            }
        }
        QByteArray typeList;
        put16(typeList, static_cast<int>(types.size()) - 1);
        QByteArray references;
        const int typeListSize = 2 + 8 * static_cast<int>(types.size());
        for (const QByteArray& t : types) {
            int count = 0;
            const int at = typeListSize + static_cast<int>(references.size());
            for (std::size_t i = 0; i < resources_.size(); ++i) {
                if (resources_[i].type != t) {
                    continue;
                }
                ++count;
                put16(references, resources_[i].id);
                put16(references, -1);                             // no name
                AppleDoubleBuilder::put32(references, offsets[i]); // attributes 0, then offset
                AppleDoubleBuilder::put32(references, 0);
            }
            typeList.append(t);
            put16(typeList, count - 1);
            put16(typeList, at);
        }
        constexpr std::uint32_t kDataOffset = 256;
        const auto dataLength = static_cast<std::uint32_t>(data.size());
        const std::uint32_t mapOffset = kDataOffset + dataLength;
        const auto mapLength = static_cast<std::uint32_t>(28 + typeList.size() + references.size());
        QByteArray header;
        AppleDoubleBuilder::put32(header, kDataOffset);
        AppleDoubleBuilder::put32(header, mapOffset);
        AppleDoubleBuilder::put32(header, dataLength);
        AppleDoubleBuilder::put32(header, mapLength);

        QByteArray fork = header;
        fork.append(QByteArray(static_cast<qsizetype>(kDataOffset) - header.size(), '\0'));
        fork.append(data);
        fork.append(header);                      // the map's copy of the header
        fork.append(QByteArray(8, '\0'));         // next map, file reference, attributes
        put16(fork, 28);                          // type list
        put16(fork, static_cast<int>(mapLength)); // name list: empty, at the end
        fork.append(typeList);
        fork.append(references);
        return fork;
    }

    static void put16(QByteArray& out, int v) {
        out.append(static_cast<char>((v >> 8) & 0xff));
        out.append(static_cast<char>(v & 0xff));
    }

private:
    struct Resource {
        QByteArray type;
        int id;
        QByteArray data;
    };
    std::vector<Resource> resources_;
};

// A 'STR ' resource: a length byte, then the text.
inline QByteArray str(const QByteArray& text) {
    QByteArray out(1, static_cast<char>(text.size()));
    return out + text;
}

// A 'STR#' resource: a 16-bit count, then the strings, each a length byte and its text.
inline QByteArray strList(const QList<QByteArray>& strings) {
    QByteArray out;
    ResourceForkBuilder::put16(out, static_cast<int>(strings.size()));
    for (const QByteArray& s : strings) {
        out.append(str(s));
    }
    return out;
}

// The sidecar a copy from a Mac leaves as "._name": the Finder info with the codes, and the
// resource fork when there is one.
inline QByteArray sidecar(const std::optional<QByteArray>& fork, const char* type = "Zovi",
                          const char* creator = "Yvet") {
    AppleDoubleBuilder b;
    b.finderInfo(type, creator);
    if (fork) {
        b.entry(2, *fork);
    }
    return b.bytes();
}

enum class Framing { Zlib, Gzip, RawDeflate };

inline const char* name(Framing framing) {
    switch (framing) {
    case Framing::Zlib:
        return "zlib";
    case Framing::Gzip:
        return "gzip";
    case Framing::RawDeflate:
        break;
    }
    return "raw deflate";
}

inline QByteArray deflated(const QByteArray& bytes, Framing framing = Framing::Zlib) {
    const int windowBits = framing == Framing::Zlib ? 15 : framing == Framing::Gzip ? 31 : -15;
    z_stream s{};
    if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    QByteArray out(static_cast<qsizetype>(deflateBound(&s, static_cast<uLong>(bytes.size()))),
                   '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&s, Z_FINISH);
    out.resize(static_cast<qsizetype>(s.total_out));
    deflateEnd(&s);
    return status == Z_STREAM_END ? out : QByteArray();
}

inline QByteArray pngOf(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// ---- A sample document in which every stored value differs from a new window's

// A 3 x 2 picture whose pixels differ in colour and transparency.
inline QImage samplePicture() {
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(QColor(200, 100, 50, 255));
    picture.setPixelColor(1, 0, QColor(0, 255, 0, 128));
    picture.setPixelColor(2, 1, QColor(0, 0, 255, 0));
    return picture;
}

// Six words stored out of order, five of them displayed ("na\x8Ave" is Mac Roman for
// "naäve"); a 6 x 3 grid with empty (0), masked (32) and Mac Roman (0x8A) cells, each word
// where its placement says; a mask in force with a non-zero byte other than 1; a backdrop
// picture.
inline DataFork sampleDataFork() {
    DataFork d;
    d.fullList = {"na\x8Ave", "Dog", "zebra", "ant", "cat", "bird"};
    d.displayList = {"cat", "na\x8Ave", "Dog", "ant", "bird"};
    d.width = 6;
    d.height = 3;
    d.font = "Beta Serif";
    d.fontSize = 21;
    d.spacing = 25;
    d.titleFont = "Delta";
    d.titleSize = 30;
    d.wordFont = "G\x8Amma";
    d.wordSize = 13;
    d.directions = {true, false, true, true, false, false, true, false};
    d.cases = {false, false, true};
    for (std::size_t i = 0; i < d.lengths.size(); ++i) {
        d.lengths.at(i) = i % 3 != 0;
    }
    // Longest first, the display list is: naäve (leftwards), bird, Dog, ant (sharing naäve's
    // a), cat (upwards, sharing ant's t).
    d.placements = {{4, 0, 6}, {0, 2, 2}, {0, 1, 2}, {3, 0, 2}, {5, 2, 0}};
    d.options = {false, true, false, false, true};
    d.header = "Tiere \xD0 Animals";
    d.solution = QByteArray("ev\x8A"
                            "antDog \0abird\0c",
                            18);
    d.display = QByteArray("ev\x8A"
                           "antDog Zabirdxc",
                           18);
    d.maskFlag = 1;
    d.mask = QByteArray(18, '\0');
    d.mask[9] = 7;  // column 4, row 2
    d.mask[17] = 1; // column 6, row 3
    d.pictureFlag = 1;
    d.scale = 55;
    d.reserved = 12345;
    return d;
}

// All thirteen 'STR ' resources, both clue lists and the backdrop.
inline ResourceForkBuilder sampleResources(Framing framing = Framing::Zlib) {
    ResourceForkBuilder r;
    r.add("text", 127, deflated(pngOf(samplePicture()), framing));
    r.add("STR ", 130, str("hidden words"));
    r.add("STR ", 131, str("LOCK"));
    r.add("STR ", 132, str("T"));
    r.add("STR ", 133, str("T"));
    r.add("STR ", 134, str("T"));
    r.add("STR ", 135, str("F")); // over the data fork's "Print Guidance"
    r.add("STR ", 136, str("T"));
    r.add("STR ", 137, str("T"));
    r.add("STR ", 138, str(""));
    r.add("STR ", 139, str("t"));
    r.add("STR ", 140, str("T"));
    r.add("STR ", 141,
          QByteArray("\x05"
                     "Find them all.\rQuickly."));
    r.add("STR ", 142, str("T"));
    r.add("STR#", 128, strList({"innocent", "woof", "stripes", "small", "", "tweet"}));
    r.add("STR#", 129, strList({"meow", "na\x8Aive", "woof", "small", "tweet"}));
    return r;
}

} // namespace legacy
