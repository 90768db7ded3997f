// Start-up: the program from exec until its first window is mapped, against a plain Qt widget
// program (barewindow.cpp) doing the same, in interleaved rounds, on an X server of the run's
// own (Xvfb, with openbox managing the windows when it is installed). Each round starts the
// program with preferences and a runtime folder of its own, waits for the server to report a
// window mapped, stops the program at once and takes the processor time it used (all its
// threads, user and system). Medians of the rounds: program_cpu_ms, bare_cpu_ms and cpu_ratio
// (program over bare); program_wall_ms and bare_wall_ms from exec to the window mapped. The
// plain program is also started showing one line of text (bare_text_cpu_ms, text_cpu_ratio):
// the font system's start, which any window with words pays, told apart from the rest.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kRounds = 15;
constexpr auto kPatience = std::chrono::seconds(30);

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A child process, ended and waited for when it goes out of scope.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
          int keepFd = -1) {
        std::vector<char*> args;
        for (const std::string& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env) {
            envp.push_back(const_cast<char*>(e.c_str()));
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (keepFd >= 0) {
            // Handed over as fd 3, as -displayfd 3 expects.
            posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
        }
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Kills the child and answers its processor time in ms; none when it was not running.
    std::optional<double> stop() {
        if (pid_ <= 0) {
            return std::nullopt;
        }
        ::kill(pid_, SIGKILL);
        int status = 0;
        rusage used{};
        const pid_t waited = ::wait4(pid_, &status, 0, &used);
        pid_ = -1;
        if (waited <= 0) {
            return std::nullopt;
        }
        const auto ms = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
        };
        return ms(used.ru_utime) + ms(used.ru_stime);
    }

private:
    pid_t pid_ = -1;
};

// The environment of this process with the given entries put in place of its own.
std::vector<std::string> environmentWith(const std::vector<std::string>& entries) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('=') + 1);
        const bool replaced = std::any_of(entries.begin(), entries.end(), [&](const auto& n) {
            return n.compare(0, name.size(), name) == 0;
        });
        if (!replaced) {
            env.push_back(entry);
        }
    }
    env.insert(env.end(), entries.begin(), entries.end());
    return env;
}

// An X server of the run's own, with a window manager when there is one.
class Display {
public:
    Display() {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        int fds[2];
        if (server.isEmpty() || ::pipe(fds) != 0) {
            return;
        }
        server_ = std::make_unique<Child>(
            std::vector<std::string>{server.toStdString(), "-displayfd", "3", "-nolisten", "tcp",
                                     "-screen", "0", "1280x1024x24"},
            environmentWith({}), fds[1]);
        ::close(fds[1]);
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&wait, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            return;
        }
        name_ = ":" + number;
        connection_ = xcb_connect(name_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const QString manager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (!manager.isEmpty()) {
            manager_ = std::make_unique<Child>(
                std::vector<std::string>{manager.toStdString(), "--sm-disable"},
                environmentWith({"DISPLAY=" + name_}));
            managed_ = waitForManager();
        }
        const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
        xcb_flush(connection_);
    }
    ~Display() {
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
        }
        manager_.reset();
        server_.reset();
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool ready() const {
        return connection_ != nullptr && xcb_connection_has_error(connection_) == 0;
    }
    bool managed() const { return managed_; }
    const std::string& name() const { return name_; }

    // Drops the events so far.
    void forget() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
            std::free(e);
        }
    }
    // Waits until a window of process pid is mapped on the root (itself, or in the frame its
    // manager put it in); false after the patience runs out.
    bool waitForMap(pid_t pid) {
        const Clock::time_point until = Clock::now() + kPatience;
        pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
        while (Clock::now() < until) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
                xcb_window_t mapped = 0;
                if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                    mapped = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
                }
                std::free(e);
                if (mapped != 0 && (ownedBy(mapped, pid) || childOwnedBy(mapped, pid))) {
                    return true;
                }
            }
            ::poll(&wait, 1, 100);
            if (xcb_connection_has_error(connection_) != 0) {
                return false;
            }
        }
        return false;
    }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t a = reply != nullptr ? reply->atom : 0;
        std::free(reply);
        return a;
    }
    // Whether the window says it belongs to process pid.
    bool ownedBy(xcb_window_t window, pid_t pid) {
        if (pidAtom_ == 0) {
            pidAtom_ = atom("_NET_WM_PID");
        }
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        bool owned = false;
        if (reply != nullptr && xcb_get_property_value_length(reply) == 4) {
            std::uint32_t value = 0;
            std::memcpy(&value, xcb_get_property_value(reply), sizeof(value));
            owned = value == static_cast<std::uint32_t>(pid);
        }
        std::free(reply);
        return owned;
    }
    bool childOwnedBy(xcb_window_t frame, pid_t pid) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, frame), nullptr);
        bool owned = false;
        if (tree != nullptr) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree) && !owned; ++i) {
                owned = ownedBy(children[i], pid);
            }
        }
        std::free(tree);
        return owned;
    }

    // Whether a manager has taken the root's window events within a few seconds.
    bool waitForManager() {
        for (int tries = 0; tries < 100; ++tries) {
            const std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
            xcb_generic_error_t* error = xcb_request_check(
                connection_, xcb_change_window_attributes_checked(connection_, root_,
                                                                  XCB_CW_EVENT_MASK, &redirect));
            if (error != nullptr) {
                std::free(error); // someone else has them: the manager is up
                return true;
            }
            const std::uint32_t none = 0;
            xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &none);
            xcb_flush(connection_);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::unique_ptr<Child> server_;
    std::unique_ptr<Child> manager_;
    std::string name_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = 0;
    bool managed_ = false;
};

struct Launch {
    double cpuMs = 0;
    double wallMs = 0;
};

// One start of program up to its first window mapped, in folders of its own.
std::optional<Launch> launch(Display& display, const std::vector<std::string>& command) {
    const QTemporaryDir home;
    const std::string root = home.path().toStdString();
    QDir(home.path()).mkpath(QStringLiteral("config"));
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::vector<std::string> env = environmentWith(
        {"DISPLAY=" + display.name(), "QT_QPA_PLATFORM=xcb", "HOME=" + root,
         "XDG_CONFIG_HOME=" + root + "/config", "XDG_RUNTIME_DIR=" + root + "/run"});
    display.forget();
    const Clock::time_point start = Clock::now();
    Child child(command, env);
    if (!child.started() || !display.waitForMap(child.pid())) {
        return std::nullopt;
    }
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const std::optional<double> cpu = child.stop();
    if (!cpu) {
        return std::nullopt;
    }
    return Launch{*cpu, wall};
}

void BM_startup(benchmark::State& state) {
    Display display;
    if (!display.ready()) {
        state.SkipWithError("no X server of our own (Xvfb)");
        return;
    }
    std::vector<double> programCpu;
    std::vector<double> bareCpu;
    std::vector<double> programWall;
    std::vector<double> bareWall;
    std::vector<double> textCpu;
    for (auto _ : state) {
        // The first start of each warms the system's caches; it is not counted.
        for (int round = -1; round < kRounds; ++round) {
            const std::optional<Launch> bare = launch(display, {BARE_PROGRAM});
            const std::optional<Launch> program = launch(display, {KESTRANE_PROGRAM});
            const std::optional<Launch> text = launch(display, {BARE_PROGRAM, "--text"});
            if (!bare || !program || !text) {
                state.SkipWithError("a program showed no window");
                return;
            }
            if (round >= 0) {
                bareCpu.push_back(bare->cpuMs);
                bareWall.push_back(bare->wallMs);
                programCpu.push_back(program->cpuMs);
                programWall.push_back(program->wallMs);
                textCpu.push_back(text->cpuMs);
            }
        }
    }
    const double program = median(programCpu);
    const double bare = median(bareCpu);
    state.counters["program_cpu_ms"] = program;
    state.counters["bare_cpu_ms"] = bare;
    state.counters["cpu_ratio"] = bare > 0 ? program / bare : 0;
    const double text = median(textCpu);
    state.counters["bare_text_cpu_ms"] = text;
    state.counters["text_cpu_ratio"] = text > 0 ? program / text : 0;
    state.counters["program_wall_ms"] = median(programWall);
    state.counters["bare_wall_ms"] = median(bareWall);
    state.counters["window_manager"] = display.managed() ? 1 : 0;
}

} // namespace

BENCHMARK(BM_startup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
