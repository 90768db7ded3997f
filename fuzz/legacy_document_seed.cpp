// Writes a few well-formed older puzzle documents into a folder, and the tests' hostile one, as
// seeds for the older document fuzzer, framed as it reads its input.
#include "files/Inflate.h"
#include "files/LegacyDocumentBuilder.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <optional>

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

// A data fork of any length, without a resource fork.
QByteArray dataForkOnly(const QByteArray& data) {
    return QByteArray(1, '\x02') + data;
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

    // Words, clues, header and instructions as long as the format's strings may be (255 bytes),
    // each word across its own row of a grid as wide.
    legacy::DataFork longTexts = sample;
    const QByteArray wordA(255, 'a');
    const QByteArray wordB(255, '\x8A'); // a Mac Roman letter
    longTexts.fullList = {wordA, wordB};
    longTexts.displayList = {wordA, wordB};
    longTexts.width = 255;
    longTexts.height = 2;
    longTexts.lengths.fill(true);
    longTexts.placements = {{0, 0, 2}, {0, 1, 2}};
    longTexts.header = QByteArray(255, 'h');
    longTexts.solution = wordA + wordB;
    longTexts.display = longTexts.solution;
    longTexts.maskFlag = 0;
    const QByteArray longClues =
        legacy::ResourceForkBuilder()
            .add("STR ", 141, legacy::str(QByteArray(255, 'i')))
            .add("STR#", 128, legacy::strList({QByteArray(255, 'c'), QByteArray(255, '\x8A')}))
            .add("STR#", 129, legacy::strList({QByteArray(255, 'd'), QByteArray(255, 'e')}))
            .bytes();

    const QByteArray fork = legacy::sampleResources().bytes();
    const QByteArray gzipFork = legacy::sampleResources(legacy::Framing::Gzip).bytes();
    const QByteArray stringsOnly = legacy::ResourceForkBuilder()
                                       .add("STR ", 130, legacy::str("phrase"))
                                       .add("STR ", 131, legacy::str("locked"))
                                       .add("STR ", 132, legacy::str("T"))
                                       .bytes();
    // The 16 MB document of one-byte words (its counts as large as the file allows), whole,
    // and the same shape at a size the fuzzer keeps whole.
    QFile packed(QStringLiteral(KESTRANE_TEST_FIXTURES "/one-byte-words-16m.zovi.gz"));
    const std::optional<QByteArray> oneByteWords =
        packed.open(QIODevice::ReadOnly) ? inflateStream(packed.readAll(), 32 << 20) : std::nullopt;
    if (!oneByteWords) {
        std::fprintf(stderr, "could not read the 16 MB fixture\n");
        return 1;
    }
    const qsizetype items = 60'000;
    const QByteArray smallerOneByteWords =
        legacy::DataForkBuilder(Order::Big).int32(items - 1).bytes() + QByteArray(items, '\0');

    const bool ok = write("one-byte-words-16m", dataForkOnly(*oneByteWords)) &&
                    write("one-byte-words-60k", dataForkOnly(smallerOneByteWords)) &&
                    write("full-big", framed(sample.bytes(Order::Big), fork)) &&
                    write("full-little", framed(sample.bytes(Order::Little), gzipFork)) &&
                    write("no-fork", framed(sample.bytes(Order::Big), std::nullopt)) &&
                    write("no-mask", framed(noMask.bytes(Order::Little), stringsOnly)) &&
                    write("no-picture", framed(noPicture.bytes(Order::Big), stringsOnly)) &&
                    write("empty-lists", framed(empty.bytes(Order::Big), std::nullopt)) &&
                    write("long-texts", framed(longTexts.bytes(Order::Big), longClues));
    if (!ok) {
        std::fprintf(stderr, "could not write the seeds\n");
        return 1;
    }
    return 0;
}
