/*
 * Assembles AppleDouble or AppleSingle byte images for tests through chained setters. magic sets
 * the first word, and entry and finderInfo append entries in call order. bytes lays out a
 * big-endian header, then one 12-byte table row per entry, then the entries' data in that same
 * order.
 */
#pragma once

#include <QByteArray>

#include <cstdint>
#include <utility>
#include <vector>

// Builds AppleDouble files byte by byte: header, entry table, then each entry's data.
class AppleDoubleBuilder {
public:
    AppleDoubleBuilder& magic(std::uint32_t value) {
        magic_ = value;
        return *this;
    }
    AppleDoubleBuilder& entry(std::uint32_t id, const QByteArray& data) {
        entries_.emplace_back(id, data);
        return *this;
    }
    // Finder info is 32 bytes with entry id 9. Exactly four bytes are copied from each pointer, so
    // both must hold at least four.
    AppleDoubleBuilder& finderInfo(const char* type, const char* creator) {
        QByteArray info(type, 4);
        info.append(creator, 4);
        info.append(QByteArray(24, '\0'));
        return entry(9, info);
    }

    QByteArray bytes() const {
        QByteArray out;
        put32(out, magic_);
        put32(out, 0x00020000);
        out.append(QByteArray(16, '\0'));
        out.append(static_cast<char>(entries_.size() >> 8));
        out.append(static_cast<char>(entries_.size() & 0xff));
        // Data starts after the 26-byte header and the table. With two entries the first offset is
        // 26 + 24 = 50, and each later offset adds the previous entry's size.
        auto offset = static_cast<std::uint32_t>(26 + 12 * entries_.size());
        for (const auto& [id, data] : entries_) {
            put32(out, id);
            put32(out, offset);
            put32(out, static_cast<std::uint32_t>(data.size()));
            offset += static_cast<std::uint32_t>(data.size());
        }
        for (const auto& entry : entries_) {
            out.append(entry.second);
        }
        return out;
    }

    static void put32(QByteArray& out, std::uint32_t v) {
        out.append(static_cast<char>(v >> 24));
        out.append(static_cast<char>((v >> 16) & 0xff));
        out.append(static_cast<char>((v >> 8) & 0xff));
        out.append(static_cast<char>(v & 0xff));
    }

private:
    std::uint32_t magic_ = 0x00051607;
    std::vector<std::pair<std::uint32_t, QByteArray>> entries_;
};
