// What an install gives the desktop so that it opens puzzle documents with Kestrane: the
// application entry, the two document types and the icon.

#include "files/FileTypes.h"
#include "support/HangGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

namespace {

// Runs a program; its exit code and everything it printed.
std::pair<int, QString> run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A process still running at the hang limit comes back as code -1 with a fixed message, so a
    // stuck tool fails the test instead of blocking it.
    if (!process.waitForFinished(hang::kLimitMs)) {
        return {-1, QStringLiteral("did not finish")};
    }
    // The channels are merged, so the returned text holds standard output and errors together, and
    // a failing tool's diagnostics show up in the assertion message.
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

// The keys of the [Desktop Entry] group.
std::map<QString, QString> desktopEntry(const QString& path) {
    std::map<QString, QString> keys;
    QFile file(path);
    // An absent or unreadable file gives an empty map, which the test's first assertion reports as
    // no entry.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return keys;
    }
    bool inEntry = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Every group header resets the state, so only lines between "[Desktop Entry]" and the
        // next header are kept, and keys of other groups never overwrite the main ones.
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
        } else if (inEntry && line.contains(QLatin1Char('='))) {
            // The line splits at its first '=' only: "Exec=prog %F" gives key "Exec" and value
            // "prog %F", and a value that holds '=' stays whole. A repeated key keeps its last
            // value.
            keys[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1);
        }
    }
    return keys;
}

// Each type the shared-MIME-info file defines, with its file-name patterns.
std::map<QString, QStringList> mimeTypes(const QString& path) {
    std::map<QString, QStringList> types;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return types;
    }
    QXmlStreamReader xml(&file);
    QString current;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("mime-type")) {
            current = xml.attributes().value(QLatin1String("type")).toString();
            // Indexing the map creates the entry, so a type with no glob still appears with an
            // empty list and shows up as a mismatch against the expected map.
            types[current];
        } else if (xml.name() == QLatin1String("glob")) {
            // A glob that comes before any mime-type element lands under an empty type name, which
            // also fails the comparison.
            types[current] << xml.attributes().value(QLatin1String("pattern")).toString();
        }
    }
    // A parse error throws away everything read so far, so malformed XML fails the equality check
    // instead of matching in part.
    return xml.hasError() ? std::map<QString, QStringList>() : types;
}

} // namespace

TEST(DesktopIntegration, TheInstalledEntryOpensBothDocumentTypes) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    // Only the desktop component is installed, into a temporary prefix, so the checks below read
    // just the files that an install places under share.
    const auto [installed, log] =
        run(QStringLiteral(KESTRANE_CMAKE),
            {QStringLiteral("--install"), QStringLiteral(KESTRANE_BUILD_DIR),
             QStringLiteral("--component"), QStringLiteral("desktop"), QStringLiteral("--prefix"),
             prefix.path()});
    ASSERT_EQ(installed, 0) << log.toStdString();
    const QDir share(QDir(prefix.path()).filePath(QStringLiteral("share")));
    const QString entryFile = share.filePath(QStringLiteral("applications/kestrane.desktop"));
    const QString typesFile = share.filePath(QStringLiteral("mime/packages/kestrane.xml"));
    const QString iconFile =
        share.filePath(QStringLiteral("icons/hicolor/128x128/apps/kestrane.png"));

    const std::map<QString, QString> entry = desktopEntry(entryFile);
    // The lookups below use at(), which throws on a missing key, and gtest reports that throw as a
    // failure of this test.
    ASSERT_FALSE(entry.empty()) << "no entry at " << entryFile.toStdString();
    // Every file the desktop hands over arrives as a start-up argument.
    EXPECT_EQ(entry.at(QStringLiteral("Exec")),
              QFileInfo(QStringLiteral(KESTRANE_BINARY)).fileName() + QStringLiteral(" %F"));
    // The Icon key names the icon without its extension, so adding ".png" must give the installed
    // file's name.
    EXPECT_EQ(entry.at(QStringLiteral("Icon")) + QStringLiteral(".png"),
              QFileInfo(iconFile).fileName());
    EXPECT_EQ(QImage(iconFile).size(), QSize(128, 128));

    const std::map<QString, QStringList> types = mimeTypes(typesFile);
    // Each type needs exactly one pattern, built from the FileTypes extension, and no other type
    // may be defined.
    const std::map<QString, QStringList> expected{
        {QStringLiteral("application/x-kestrane-puzzle"),
         {QStringLiteral("*.") + FileTypes::NewPuzzle().extensions}},
        {QStringLiteral("application/x-kestrane-older-puzzle"),
         {QStringLiteral("*.") + FileTypes::Puzzle().extensions}},
    };
    EXPECT_EQ(types, expected);
    QStringList offered =
        entry.at(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // The order of MimeType values is free, so the list is sorted before comparing. SkipEmptyParts
    // drops the empty piece that follows a trailing ';'.
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"application/x-kestrane-older-puzzle",
                                    "application/x-kestrane-puzzle"}));

    // The desktop's own tools, where they are installed.
    QStringList missing;
    // Each tool that is not on the search path is recorded, so the test can end as skipped once
    // the checks that could run have run.
    const auto tool = [&missing](const char* name) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (path.isEmpty()) {
            missing << QString::fromLatin1(name);
        }
        return path;
    };
    if (const QString validate = tool("desktop-file-validate"); !validate.isEmpty()) {
        const auto [code, output] = run(validate, {entryFile});
        EXPECT_EQ(code, 0) << output.toStdString();
        // Any printed text counts as a failure, even when the exit code is 0.
        EXPECT_TRUE(output.trimmed().isEmpty()) << output.toStdString();
    }
    if (const QString xmllint = tool("xmllint"); !xmllint.isEmpty()) {
        const auto [code, output] = run(xmllint, {QStringLiteral("--noout"), typesFile});
        EXPECT_EQ(code, 0) << output.toStdString();
    }
    // The database is built inside the prefix's own mime folder, which leaves the system's copy
    // alone and produces the globs2 file read next.
    if (const QString update = tool("update-mime-database"); !update.isEmpty()) {
        const QString mime = share.filePath(QStringLiteral("mime"));
        const auto [code, output] = run(update, {mime});
        EXPECT_EQ(code, 0) << output.toStdString();
        QFile globs(QDir(mime).filePath(QStringLiteral("globs2")));
        ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
        const QByteArray text = globs.readAll();
        EXPECT_TRUE(text.contains("application/x-kestrane-puzzle:*.RezI:cs")) << text.data();
        EXPECT_TRUE(text.contains("application/x-kestrane-older-puzzle:*.zovi:cs")) << text.data();
    }
    // The skip comes after the expectations, so any failure recorded above still counts.
    if (!missing.isEmpty()) {
        GTEST_SKIP() << "not checked with " << missing.join(QStringLiteral(", ")).toStdString()
                     << ": not installed";
    }
}
