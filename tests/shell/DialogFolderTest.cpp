// Where file dialogs start: the front document's folder, else the folder of the last file read
// or written in this run, else the user's Documents folder, else home; folders that are gone
// are passed over.

#include "shell/DialogFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The user's folders in a temporary place: Documents named in the desktop's user-dirs file,
// made or not; a document folder; a folder some file was read from; one that is gone.
class DialogFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        const QDir root(root_.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("config")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("work")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("chosen")));
        documents_ = root.filePath(QStringLiteral("Docs"));
        QFile dirs(root.filePath(QStringLiteral("config/user-dirs.dirs")));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + documents_.toUtf8() + "\"\n");
        dirs.close();
        qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toUtf8());
        forgetFolderUsed();
    }

    void TearDown() override {
        forgetFolderUsed();
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    }

    QString at(const QString& name) const { return QDir(root_.path()).filePath(name); }

    QTemporaryDir root_;
    QByteArray oldConfig_;
    QString documents_;
};

} // namespace

TEST_F(DialogFolderTest, TheFrontDocumentThenTheLastFileUsedThenDocumentsThenHome) {
    struct Case {
        const char* what;
        QString document;   // the front document's file
        QString chosen;     // the last file read or written; empty: none yet
        bool documentsMade; // whether the Documents folder exists
        QString expected;
    };
    const QString work = at(QStringLiteral("work"));
    const QString chosen = at(QStringLiteral("chosen"));
    const QString gone = at(QStringLiteral("gone"));
    const Case cases[] = {
        {"beside the document", work + "/puzzle.RezI", chosen + "/list.txt", true, work},
        {"a document never saved", QString(), chosen + "/list.txt", true, chosen},
        {"the document's folder is gone", gone + "/puzzle.RezI", chosen + "/a.txt", true, chosen},
        {"nothing chosen yet", QString(), QString(), true, documents_},
        {"the chosen folder is gone", QString(), gone + "/a.txt", true, documents_},
        {"no Documents folder", QString(), QString(), false, QDir::homePath()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forgetFolderUsed();
        if (c.documentsMade) {
            ASSERT_TRUE(QDir().mkpath(documents_));
        } else {
            ASSERT_TRUE(QDir(documents_).removeRecursively());
        }
        noteFolderUsed(c.chosen);
        EXPECT_EQ(dialogStartFolder(c.document), c.expected);
    }
}

TEST_F(DialogFolderTest, NoFileKeepsTheLastFolderUsed) {
    ASSERT_TRUE(QDir().mkpath(documents_));
    const QString chosen = at(QStringLiteral("chosen"));
    noteFolderUsed(chosen + QStringLiteral("/one.txt"));
    noteFolderUsed(QString());
    EXPECT_EQ(dialogStartFolder(QString()), chosen);
    // A later file replaces it.
    noteFolderUsed(at(QStringLiteral("work/two.RezI")));
    EXPECT_EQ(dialogStartFolder(QString()), at(QStringLiteral("work")));
    forgetFolderUsed();
    EXPECT_EQ(dialogStartFolder(QString()), documents_);
}
