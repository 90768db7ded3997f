// The program itself under quit signals, and with a preferences file it must not read or
// cannot replace.
#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const QString kPrefsName = QStringLiteral("Kestrane Prefs");

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(config_.isValid()); }

    QString prefs() const { return QDir(config_.path()).filePath(kPrefsName); }

    void writePrefs(const QByteArray& text) const {
        QFile seed(prefs());
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        seed.write(text);
    }

    // The sockets in the runtime folder of the program's runs.
    QStringList sockets() const {
        QStringList found;
        const QString runtime = ProgramRun::runtimeFolder(config_.path());
        for (const QFileInfo& entry : QDir(runtime).entryInfoList(QDir::System)) {
            struct stat info {};
            if (::lstat(QFile::encodeName(entry.filePath()).constData(), &info) == 0 &&
                S_ISSOCK(info.st_mode)) {
                found << entry.fileName();
            }
        }
        return found;
    }

    QByteArray readPrefs() const {
        QFile f(prefs());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir config_;
};

// What the program writes at quit after reading "Height = 33\nZebra = striped\n".
bool isTheQuitRewrite(const QByteArray& text) {
    return text.startsWith("ESBWords = 0\nHeight = 33\nWidth = 12\n") &&
           text.endsWith("Zebra = striped\n");
}

} // namespace

// TERM, INT and a hang-up each end the program cleanly: code 0, the preferences written and
// the socket later launches meet it at removed.
TEST_F(ProgramTest, QuitSignalsEndWithCodeZeroWriteThePreferencesAndRemoveTheSocket) {
    for (const int signo : {SIGTERM, SIGINT, SIGHUP}) {
        writePrefs("Height = 33\nZebra = striped\n");
        const FileReadWatch read(prefs());
        ProgramRun program(config_.path());
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(read.wait(hang::kLimitMs)) << "signal " << signo;
        // Listening before the preferences are read.
        ASSERT_EQ(sockets().size(), 1) << "signal " << signo;
        program.send(signo);
        EXPECT_TRUE(program.endsCleanly(hang::kLimitMs))
            << "signal " << signo << program.errors().data();
        EXPECT_TRUE(isTheQuitRewrite(readPrefs())) << readPrefs().data();
        EXPECT_EQ(sockets(), QStringList()) << "signal " << signo;
    }
}

// Started to outlive its terminal (SIGHUP ignored, as nohup does), the program stays on
// through a hang-up and still ends cleanly on TERM.
TEST_F(ProgramTest, AHangUpIgnoredAtStartStaysIgnored) {
    writePrefs("Height = 33\nZebra = striped\n");
    const FileReadWatch read(prefs());
    ProgramRun program(config_.path(), [] { ::signal(SIGHUP, SIG_IGN); });
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(read.wait(hang::kLimitMs));
    // Both handlers are put in place together.
    ASSERT_TRUE(program.waitUntilCatching(SIGTERM, hang::kLimitMs));
    EXPECT_FALSE(program.catches(SIGHUP));
    program.send(SIGHUP); // dropped by the system
    program.send(SIGTERM);
    EXPECT_TRUE(program.endsCleanly(hang::kLimitMs)) << program.errors().data();
    EXPECT_TRUE(isTheQuitRewrite(readPrefs())) << readPrefs().data();
}

// A quit signal from the moment main has its handler ends start-up cleanly: code 0, not a
// death by the signal, and the preferences either untouched (start-up ended before they were
// read) or written in full.
TEST_F(ProgramTest, AQuitSignalDuringStartUpEndsItCleanly) {
    const QByteArray seed = "Height = 33\nZebra = striped\n";
    writePrefs(seed);
    ProgramRun program(config_.path());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitUntilCatching(SIGTERM, hang::kLimitMs));
    program.send(SIGTERM);
    EXPECT_TRUE(program.endsCleanly(hang::kLimitMs)) << program.errors().data();
    const QByteArray after = readPrefs();
    EXPECT_TRUE(after == seed || isTheQuitRewrite(after)) << after.data();
}

// A FIFO in place of the preferences file: start-up goes on with the defaults instead of
// waiting for a writer, the program reports it, ends within seconds of a quit signal and
// leaves the FIFO where it was, without another word of it.
TEST_F(ProgramTest, APreferencesFifoIsReportedAndNeverWaitedOn) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(prefs()).constData(), 0600), 0);
    ProgramRun program(config_.path());
    ASSERT_TRUE(program.started());
    const bool reported =
        program.waitForError("The preferences file could not be read.", hang::kLimitMs);
    program.send(SIGTERM);
    EXPECT_TRUE(program.endsCleanly(hang::kLimitMs)) << program.errors().data();
    EXPECT_TRUE(reported) << program.errors().data();
    EXPECT_FALSE(program.errors().contains("The preferences could not be saved."))
        << "left alone on purpose";
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(prefs()).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Under a file-size limit smaller than the preferences the quit-time write fails: reported,
// the old file kept byte for byte, and the program not killed by SIGXFSZ.
TEST_F(ProgramTest, AFileSizeLimitFailsTheWriteWithoutKillingTheProgram) {
    QByteArray seed = "Height = 33\n";
    for (int i = 0; seed.size() < 10000; ++i) {
        seed += "Key" + QByteArray::number(i) + " = " + QByteArray(40, 'v') + '\n';
    }
    writePrefs(seed);
    const FileReadWatch read(prefs());
    ProgramRun program(config_.path(), [] {
        rlimit limit{};
        limit.rlim_cur = 4096;
        limit.rlim_max = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(read.wait(hang::kLimitMs));
    program.send(SIGTERM);
    EXPECT_TRUE(program.endsCleanly(hang::kLimitMs)) << program.errors().data();
    EXPECT_TRUE(program.errors().contains("The preferences could not be saved."));
    EXPECT_TRUE(program.errors().contains(QFile::encodeName(prefs())))
        << "names the file: " << program.errors().data();
    EXPECT_TRUE(program.errors().contains("File too large")) << "and the system's reason";
    EXPECT_EQ(readPrefs(), seed);
    EXPECT_EQ(QDir(config_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kPrefsName});
}
