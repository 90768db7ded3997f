// Writes a few well-formed older puzzle documents into a folder, as seeds for the older
// document fuzzer, framed as it reads its input.
#include "files/LegacyDocumentBuilder.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

QByteArray framed(const QByteArray& data, const std::optional<QByteArray>& fork) {
    QByteArray out;
    out.append(static_cast<char>(fork ? 1 : 0));
    out.append(static_cast<char>((data.size() >> 8) & 0xff));
    out.append(static_cast<char>(data.size() & 0xff));
    out.append(data);
    if (fork) {
        out.append(*fork);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes) == bytes.size();
    };

    using legacy::Order;
    const legacy::DataFork sample = legacy::sampleDataFork();
    legacy::DataFork noMask = sample;
    noMask.maskFlag = 0;
    legacy::DataFork noPicture = sample;
    noPicture.pictureFlag = 0;
    legacy::DataFork empty = sample;
    empty.fullList.clear();
    empty.displayList.clear();
    empty.placements.clear();

    const QByteArray fork = legacy::sampleResources().bytes();
    const QByteArray gzipFork = legacy::sampleResources(legacy::Framing::Gzip).bytes();
    const QByteArray stringsOnly = legacy::ResourceForkBuilder()
                                       .add("STR ", 130, legacy::str("phrase"))
                                       .add("STR ", 131, legacy::str("locked"))
                                       .add("STR ", 132, legacy::str("T"))
                                       .bytes();
    const bool ok = write("full-big", framed(sample.bytes(Order::Big), fork)) &&
                    write("full-little", framed(sample.bytes(Order::Little), gzipFork)) &&
                    write("no-fork", framed(sample.bytes(Order::Big), std::nullopt)) &&
                    write("no-mask", framed(noMask.bytes(Order::Little), stringsOnly)) &&
                    write("no-picture", framed(noPicture.bytes(Order::Big), stringsOnly)) &&
                    write("empty-lists", framed(empty.bytes(Order::Big), std::nullopt));
    if (!ok) {
        std::fprintf(stderr, "could not write the seeds\n");
        return 1;
    }
    return 0;
}
