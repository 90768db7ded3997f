// What opening a large document costs the processor, against what the database engine alone
// takes to hand over the same words. One run, in rounds, each round:
//   engine: the document's two word tables selected whole through the engine's C API, as its
//           own shell does for "select * from fullwordlist; select * from wordlist": every
//           row stepped, every column read as text, nothing kept;
//   open:   the document opened as File > Open does, from the request until its window has
//           shown it (read on the worker, the window's controls, picture and list);
// each timed as this process's processor time, all threads together. Medians of the rounds:
// engine_cpu_ms, open_cpu_ms and cpu_ratio (open over engine); main_cpu_ms is the open's share
// on the main thread (the window). When the engine's shell
// (sqlite3) is on the path it runs the same select too, its output thrown away:
// shell_cpu_ms and shell_ratio (open over shell). Memory as documentopen.cpp counts it:
// peak_mb the whole process at its most while opening, open_mb the peak above the base.
#include "AppBench.h"
#include "LargeDocument.h"
#include "MemoryUse.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

extern char** environ;

namespace {

constexpr int kRounds = 5;

// This process's processor time so far, all threads, in ms.
double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double processCpuMs() {
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Every row of a table stepped and every column read as text, as the shell prints them.
// Answers the bytes read, so that nothing can be left out; -1 when the engine failed.
std::int64_t selectAll(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return -1;
    }
    std::int64_t bytes = 0;
    const int columns = sqlite3_column_count(stmt);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            bytes += sqlite3_column_bytes(stmt, c) + (text != nullptr ? 1 : 0);
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? bytes : -1;
}

// The engine's select of the two word tables, from the file as the shell opens it.
std::int64_t engineSelect(const QString& path) {
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    const std::int64_t full = selectAll(db, "select * from fullwordlist");
    const std::int64_t shown = selectAll(db, "select * from wordlist");
    sqlite3_close(db);
    return full < 0 || shown < 0 ? -1 : full + shown;
}

// The shell's processor time for the same select, output to /dev/null; none without it.
std::optional<double> shellSelectMs(const QString& shell, const QString& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const QByteArray program = QFile::encodeName(shell);
    const QByteArray file = QFile::encodeName(path);
    QByteArray readOnly("-readonly");
    QByteArray sql("select * from fullwordlist; select * from wordlist;");
    std::vector<char*> args{const_cast<char*>(program.constData()), readOnly.data(),
                            const_cast<char*>(file.constData()), sql.data(), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.constData(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return std::nullopt;
    }
    int status = 0;
    rusage used{};
    if (wait4(pid, &status, 0, &used) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(used.ru_utime) + ms(used.ru_stime);
}

void BM_openAgainstEngine(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("large.RezI"));
    const int words = static_cast<int>(state.range(0));
    if (!bench::writeLargeDocument(path, words)) {
        state.SkipWithError("could not write the document");
        return;
    }
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    App& app = *App::instance();
    std::vector<double> engine;
    std::vector<double> open;
    std::vector<double> onMain;
    std::vector<double> viaShell;
    bench::MemoryCounters memory;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            double start = processCpuMs();
            if (engineSelect(path) < 0) {
                state.SkipWithError("the engine could not select the words");
                return;
            }
            engine.push_back(processCpuMs() - start);

            if (!shell.isEmpty()) {
                if (const std::optional<double> ms = shellSelectMs(shell, path)) {
                    viaShell.push_back(*ms);
                }
            }

            QCoreApplication::processEvents();
            const double before = bench::residentMb();
            bench::resetPeak();
            start = processCpuMs();
            const double mainStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            app.Event_OpenDocument(path);
            Window1* w = nullptr;
            // The read goes on on a worker: wait for its events rather than spin, so that only
            // the work is counted.
            while ((w = bench::windowShowing(path)) == nullptr) {
                QCoreApplication::processEvents(QEventLoop::AllEvents |
                                                QEventLoop::WaitForMoreEvents);
            }
            w->repaint();
            open.push_back(processCpuMs() - start);
            onMain.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - mainStart);
            memory.atPeak(before);
            if (w->document().wordList.GetNumber() != words) {
                state.SkipWithError("the window does not show every word");
                return;
            }
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            memory.afterClose(before);
        }
    }
    const double engineMs = median(engine);
    const double openMs = median(open);
    state.counters["engine_cpu_ms"] = engineMs;
    state.counters["open_cpu_ms"] = openMs;
    state.counters["cpu_ratio"] = engineMs > 0 ? openMs / engineMs : 0;
    state.counters["main_cpu_ms"] = median(onMain);
    if (!viaShell.empty()) {
        const double shellMs = median(viaShell);
        state.counters["shell_cpu_ms"] = shellMs;
        state.counters["shell_ratio"] = shellMs > 0 ? openMs / shellMs : 0;
    }
    memory.report(state, "open_mb");
}

} // namespace

BENCHMARK(BM_openAgainstEngine)
    ->ArgName("words")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char** argv) {
    return bench::runWithApp(argc, argv);
}
