#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// True once the process has its handler for the signal in place.
bool catchesSignal(qint64 pid, int signo) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (1ULL << (signo - 1))) != 0;
        }
    }
    return false;
}

} // namespace

TEST(QuitSignal, TermAndIntQuitWithCodeZeroAndWriteThePreferences) {
    for (const int signo : {SIGTERM, SIGINT}) {
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        const QString prefs = QDir(config.path()).filePath(QStringLiteral("Kestrane Prefs"));
        {
            QFile seed(prefs);
            ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
            seed.write("Height = 33\nZebra = striped\n");
        }

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(KESTRANE_BINARY), {});
        ASSERT_TRUE(program.waitForStarted(30000));

        QElapsedTimer waited;
        waited.start();
        while (!catchesSignal(program.processId(), signo) && waited.elapsed() < 60000) {
            QThread::msleep(20);
        }
        ASSERT_TRUE(catchesSignal(program.processId(), signo)) << "signal " << signo;
        ::kill(static_cast<pid_t>(program.processId()), signo);

        ASSERT_TRUE(program.waitForFinished(60000)) << "signal " << signo;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "signal " << signo;
        EXPECT_EQ(program.exitCode(), 0) << "signal " << signo;

        QFile written(prefs);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        EXPECT_TRUE(text.startsWith("ESBWords = 0\nHeight = 33\nWidth = 12\n")) << text.data();
        EXPECT_TRUE(text.endsWith("Zebra = striped\n")) << text.data();
    }
}
