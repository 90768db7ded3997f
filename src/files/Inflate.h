#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The bytes a compressed stream holds, inflated in memory: a zlib or gzip stream, else raw
// deflate. Nothing when the bytes are none of these, end before their stream does, or would
// inflate to more than limit bytes.
std::optional<QByteArray> inflateStream(QByteArrayView compressed, qsizetype limit);
