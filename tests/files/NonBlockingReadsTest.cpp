// Every reader of files the user names opens a file once, without waiting, and looks at what
// it opened: a FIFO, wherever it stands in for a file, is passed over at once instead of
// blocking the program until something writes into it.

#include "DocumentTestSupport.h"

#include "files/FileTypes.h"
#include "files/LegacyDocument.h"
#include "files/LoadedDocument.h"
#include "files/PuzzleDatabase.h"
#include "files/ResourceFork.h"
#include "framework/MacFileInfo.h"
#include "support/FifoUnblocker.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <vector>

TEST(NonBlockingReads, AFifoInAFilesPlaceIsPassedOverAtOnce) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    struct Case {
        const char* name;
        QString fifo;     // made a FIFO
        QString document; // what the reader is given
        std::function<bool(const QString&)> passesOver;
    };
    const QString rezi = dir.filePath(QStringLiteral("doc.RezI"));
    const QString zovi = dir.filePath(QStringLiteral("old.zovi"));
    const auto unreadable = [](const LoadedDocument& loaded) {
        return loaded.outcome == LoadOutcome::Unreadable;
    };
    const std::vector<Case> cases = {
        {"a puzzle database", rezi, rezi,
         [&](const QString& p) {
             return unreadable(PuzzleDatabase::read(p, PuzzleDocument(), U"A"));
         }},
        {"an older document", zovi, zovi,
         [&](const QString& p) {
             return unreadable(LegacyDocument::read(p, PuzzleDocument(), U"A"));
         }},
        {"a file whose type is asked", rezi, rezi,
         [](const QString& p) { return !FileTypes::macCodesOf(p).has_value(); }},
        {"the AppleDouble sidecar of a file's codes", dir.filePath(QStringLiteral("._doc.RezI")),
         rezi, [](const QString& p) { return !framework::readMacFileCodes(p).has_value(); }},
        {"the AppleDouble sidecar of a resource fork", dir.filePath(QStringLiteral("._old.zovi")),
         zovi, [](const QString& p) { return !ResourceFork::find(p).has_value(); }},
        {"a raw resource fork", dir.filePath(QStringLiteral("old.zovi.rsrc")), zovi,
         [](const QString& p) { return !ResourceFork::find(p).has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document itself is a plain file unless it is the FIFO.
        docs::writeBytes(c.document, "no document");
        QFile::remove(c.fifo);
        ASSERT_EQ(::mkfifo(QFile::encodeName(c.fifo).constData(), 0600), 0);
        bool passedOver = false;
        bool unblocked = false;
        {
            FifoUnblocker watchdog(c.fifo);
            passedOver = c.passesOver(c.document);
            unblocked = watchdog.unblocked();
        }
        EXPECT_FALSE(unblocked) << "the reader waited on the FIFO";
        EXPECT_TRUE(passedOver);
        QFile::remove(c.fifo);
        QFile::remove(c.document);
    }
}
