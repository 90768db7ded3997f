// The puzzle database reader on arbitrary file contents: it must refuse what is no document
// and never crash, hang or read beyond its limits.
#include "files/LoadedDocument.h"
#include "files/PuzzleDatabase.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The picture decoder's complaints about broken pictures would drown the fuzzer's output.
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    static_cast<void>(quiet);
    static const QString path =
        QDir(QDir::tempPath()).filePath(QStringLiteral("puzzledb-fuzz-%1.RezI").arg(::getpid()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return 0;
        }
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    LoadedDocument loaded =
        PuzzleDatabase::read(path, PuzzleDocument(), U"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return 0;
}
