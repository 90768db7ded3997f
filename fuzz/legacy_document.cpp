// The older puzzle document's readers on arbitrary bytes: the data fork's fields, the resource
// map and the resources read from it must refuse what is no document and never crash, hang or
// read outside the bytes they are given.
//
// Input: one byte whose lowest bit says whether there is a resource fork, two bytes (big-endian)
// with the data fork's length, the data fork, then the resource fork. When the first byte's
// second bit is set, all that follows it is the data fork, of any length, without a fork.
#include "files/LegacyDocument.h"
#include "files/LoadedDocument.h"
#include "files/ResourceFork.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The picture decoder's complaints about broken pictures would drown the fuzzer's output.
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    static_cast<void>(quiet);
    if (size < 3) {
        return 0;
    }
    const bool dataForkOnly = (data[0] & 2) != 0;
    const bool hasFork = !dataForkOnly && (data[0] & 1) != 0;
    const std::size_t header = dataForkOnly ? 1 : 3;
    const std::size_t dataLength =
        dataForkOnly ? size - 1 : std::min<std::size_t>(size - 3, data[1] << 8 | data[2]);
    const auto* bytes = reinterpret_cast<const char*>(data + header);
    const QByteArrayView dataFork(bytes, static_cast<qsizetype>(dataLength));
    const QByteArrayView fork(bytes + dataLength,
                              static_cast<qsizetype>(size - header - dataLength));

    // The resource map on its own, with every look-up the reader makes.
    try {
        const ResourceFork::ResourceMap map(fork);
        for (const char* type : {"STR ", "STR#", "text"}) {
            static_cast<void>(map.count(type));
            for (int id = 127; id <= 142; ++id) {
                if (const auto resource = map.data(type, id)) {
                    static_cast<void>(resource->size());
                }
            }
        }
    } catch (const ResourceFork::Damaged&) {
    }

    LoadedDocument loaded = LegacyDocument::parse(
        dataFork, hasFork ? std::optional(fork) : std::nullopt,
        QStringLiteral("/fuzz/document.zovi"), PuzzleDocument(), U"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return 0;
}
