#pragma once

// Database files whose b-trees are DAGs: every page valid, but interior pages that name the same
// child again and again, a few levels deep, so that walking the tree visits one page
// (its rows) a huge number of times. Built byte by byte on a real database file.

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>

namespace btree_dag {

inline std::uint32_t get16(const QByteArray& b, qsizetype at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 8) |
           static_cast<unsigned char>(b[at + 1]);
}

inline std::uint32_t get32(const QByteArray& b, qsizetype at) {
    return (get16(b, at) << 16) | get16(b, at + 2);
}

inline void put16(QByteArray& b, qsizetype at, std::uint32_t v) {
    b[at] = static_cast<char>((v >> 8) & 0xFF);
    b[at + 1] = static_cast<char>(v & 0xFF);
}

inline void put32(QByteArray& b, qsizetype at, std::uint32_t v) {
    put16(b, at, v >> 16);
    put16(b, at + 2, v & 0xFFFF);
}

// The file's page size; 0 when it has none.
inline qsizetype pageSize(const QByteArray& file) {
    if (file.size() < 100) {
        return 0;
    }
    const std::uint32_t size = get16(file, 16);
    return size == 1 ? 65536 : static_cast<qsizetype>(size);
}

// Where page n's b-tree header begins in the file (page 1 holds the file's header first).
inline qsizetype headerAt(qsizetype page, qsizetype size) {
    return (page - 1) * size + (page == 1 ? 100 : 0);
}

// An interior table page, its b-tree header at offset `header` of page, whose every child
// (children cells and the right child) is child.
inline void writeInterior(QByteArray& file, qsizetype page, qsizetype size, qsizetype usable,
                          std::uint32_t child, int maxCells) {
    const qsizetype start = (page - 1) * size;
    const qsizetype header = headerAt(page, size);
    // Each cell: the child's number and a one-byte key, with its two-byte pointer.
    constexpr int kCell = 5;
    const qsizetype room = start + usable - (header + 12);
    const int cells = static_cast<int>(qMin<qsizetype>(maxCells, room / (kCell + 2)));
    for (qsizetype i = header; i < start + size; ++i) {
        file[i] = 0;
    }
    file[header] = 0x05;
    put16(file, header + 3, static_cast<std::uint32_t>(cells));
    const qsizetype content = start + usable - static_cast<qsizetype>(cells) * kCell;
    put16(file, header + 5, static_cast<std::uint32_t>((content - start) & 0xFFFF));
    put32(file, header + 8, child);
    for (int i = 0; i < cells; ++i) {
        const qsizetype cell = content + static_cast<qsizetype>(i) * kCell;
        put16(file, header + 12 + 2 * i, static_cast<std::uint32_t>(cell - start));
        put32(file, cell, child);
        file[cell + 4] = 1; // every key the same: a walk does not look
    }
}

// The file with the table b-tree whose root is page `root` turned into a DAG `levels` interior
// pages deep, each naming the next one up to maxCells times: the root keeps its number, its
// rows move to a new page at the end, and the interior pages follow it. A page that is no
// table page, or a file that is no database, comes back as it was.
inline QByteArray withTableDag(QByteArray file, qsizetype root, int levels,
                               int maxCells = 1 << 16) {
    const qsizetype size = pageSize(file);
    if (size < 512 || root < 1 || levels < 1 || file.size() % size != 0 ||
        root > file.size() / size) {
        return file;
    }
    const qsizetype usable = size - static_cast<unsigned char>(file[20]);
    const qsizetype header = headerAt(root, size);
    const char type = file[header];
    if (type != 0x0D && type != 0x05) {
        return file;
    }
    const qsizetype pages = file.size() / size;
    // The root's cells, as a page of its own: its header and pointers move to the page's start
    // (page 1's came after the file's header); the cells stay at their offsets.
    QByteArray rows = file.mid((root - 1) * size, size);
    if (root == 1) {
        const qsizetype headerSize = type == 0x05 ? 12 : 8;
        const qsizetype used = headerSize + 2 * static_cast<qsizetype>(get16(rows, 100 + 3));
        // What lies between the pointers and the cells is free space: nothing reads it.
        rows.replace(0, used, rows.mid(100, used));
    }
    const auto rowsPage = static_cast<std::uint32_t>(pages + 1);
    file.append(rows);
    file.append(QByteArray((levels - 1) * size, '\0'));
    // The chain: root → page pages + 2 → ... → page pages + levels → rows.
    std::uint32_t next = rowsPage;
    for (int level = levels - 1; level >= 1; --level) {
        const qsizetype page = pages + 1 + level;
        writeInterior(file, page, size, usable, next, maxCells);
        next = static_cast<std::uint32_t>(page);
    }
    writeInterior(file, root, size, usable, next, maxCells);
    // The header's page count, kept valid with the change counter.
    put32(file, 28, static_cast<std::uint32_t>(file.size() / size));
    put32(file, 92, get32(file, 24));
    return file;
}

// The file with the interior table page `page` naming its first child in place of every other
// (the right child too): the same tree walked many times over, at no growth. A page that is no
// interior table page comes back as it was.
inline QByteArray withRepeatedChild(QByteArray file, qsizetype page) {
    const qsizetype size = pageSize(file);
    if (size < 512 || page < 1 || file.size() % size != 0 || page > file.size() / size) {
        return file;
    }
    const qsizetype start = (page - 1) * size;
    const qsizetype header = headerAt(page, size);
    if (file[header] != 0x05) {
        return file;
    }
    const std::uint32_t cells = get16(file, header + 3);
    if (cells == 0 || header + 12 + 2 * static_cast<qsizetype>(cells) > start + size) {
        return file;
    }
    const qsizetype firstCell = start + get16(file, header + 12);
    if (firstCell + 4 > start + size) {
        return file;
    }
    const std::uint32_t child = get32(file, firstCell);
    for (std::uint32_t i = 0; i < cells; ++i) {
        const qsizetype cell = start + get16(file, header + 12 + 2 * static_cast<qsizetype>(i));
        if (cell + 4 <= start + size) {
            put32(file, cell, child);
        }
    }
    put32(file, header + 8, child);
    return file;
}

} // namespace btree_dag
