#include "Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace {

constexpr qsizetype kChunk = 64 * 1024;
constexpr int kZlibOrGzip = 15 + 32; // the header tells which
constexpr int kRawDeflate = -15;

// One inflater for the length of one attempt.
class Inflater {
public:
    explicit Inflater(int windowBits) : ok_(inflateInit2(&stream_, windowBits) == Z_OK) {}
    ~Inflater() {
        if (ok_) {
            inflateEnd(&stream_);
        }
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    std::optional<QByteArray> run(QByteArrayView in, qsizetype limit) {
        if (!ok_ || in.size() > UINT_MAX) {
            return std::nullopt;
        }
        // zlib does not write through next_in.
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        stream_.avail_in = static_cast<uInt>(in.size());
        QByteArray out;
        qsizetype produced = 0;
        for (;;) {
            // Room for one byte past the limit shows a stream that goes beyond it.
            const qsizetype room = std::min(kChunk, limit + 1 - produced);
            out.resize(produced + room);
            stream_.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
            stream_.avail_out = static_cast<uInt>(room);
            const int status = inflate(&stream_, Z_NO_FLUSH);
            produced += room - static_cast<qsizetype>(stream_.avail_out);
            if (produced > limit) {
                return std::nullopt;
            }
            if (status == Z_STREAM_END) {
                out.resize(produced);
                return out;
            }
            // Z_BUF_ERROR: no progress possible, the input ended inside the stream.
            if (status != Z_OK) {
                return std::nullopt;
            }
        }
    }

private:
    z_stream stream_{};
    bool ok_;
};

} // namespace

std::optional<QByteArray> inflateStream(QByteArrayView compressed, qsizetype limit) {
    if (auto out = Inflater(kZlibOrGzip).run(compressed, limit)) {
        return out;
    }
    return Inflater(kRawDeflate).run(compressed, limit);
}
