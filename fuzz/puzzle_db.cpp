// The puzzle database reader on arbitrary file contents: it must refuse what is no document
// and never crash, hang or read beyond its limits. Besides libFuzzer's own mutations, now and
// then a table b-tree of the input is made a DAG (interior pages that repeat a child), which
// byte flips almost never build.
#include "files/BTreeDag.h"
#include "files/LoadedDocument.h"
#include "files/PuzzleDatabase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <unistd.h>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    std::minstd_rand random(seed);
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype pageSize = btree_dag::pageSize(file);
    if (random() % 4 != 0 || pageSize < 512 || file.size() % pageSize != 0) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    const qsizetype pages = file.size() / pageSize;
    QByteArray changed = file;
    // A few tries at a table page: a root or any page below one.
    for (int attempt = 0; attempt < 8 && changed == file; ++attempt) {
        const qsizetype page = 1 + static_cast<qsizetype>(random() % static_cast<unsigned>(pages));
        if (random() % 2 == 0) {
            changed = btree_dag::withRepeatedChild(file, page);
        } else {
            const int levels = 1 + static_cast<int>(random() % 4);
            const int cells = 1 + static_cast<int>(random() % 600);
            changed = btree_dag::withTableDag(file, page, levels, cells);
        }
    }
    if (changed == file || static_cast<std::size_t>(changed.size()) > maxSize) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::memcpy(data, changed.constData(), static_cast<std::size_t>(changed.size()));
    return static_cast<std::size_t>(changed.size());
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The picture decoder's complaints about broken pictures would drown the fuzzer's output.
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    static_cast<void>(quiet);
    // The reader takes a file: one per fuzzing process, gone when the process ends.
    static const QString path = [] {
        static QString name =
            QDir(QDir::tempPath())
                .filePath(QStringLiteral("puzzledb-fuzz-%1.RezI").arg(::getpid()));
        std::atexit([] { QFile::remove(name); });
        return name;
    }();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return 0;
        }
        // A short write would have the reader see another input than the one given.
        const auto bytes = static_cast<qint64>(size);
        if (file.write(reinterpret_cast<const char*>(data), bytes) != bytes || !file.flush()) {
            return 0;
        }
    }
    LoadedDocument loaded =
        PuzzleDatabase::read(path, PuzzleDocument(), U"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return 0;
}
