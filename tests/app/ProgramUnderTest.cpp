// The program itself, for the tests that run it as a process, with probes: its document reads
// slowed down and reported, what it shows reported, and commands taken from its input.
//
// Environment:
//   KESTRANE_TEST_STEP_MS  pause at every step of a document read (default: none)
//   KESTRANE_TEST_HOLD     a file: every step of a document read waits while it is there
//                          (a stop asked for ends the wait)
//   KESTRANE_TEST_IO_MS    pause at every write of the database engine into a database file
//                          (not its logs): the recovery of a document's logs into its copy
//   KESTRANE_TEST_UNBOUNDED  set: the engine's work on documents has no budget, so only a stop
//                          ends it
//   KESTRANE_TEST_SAVE_AS  the file every Save As of a document window saves to
// Reports, on the error output, a line each:
//   read begins|ends|stopped <path>   a document read (ended by a stop: "stopped")
//   step <n>                          the read's n-th step since the program started
//   recovery writes                   the engine's first write into a document it recovers
//   shown <title>                     a document window is shown
//   asked <text>                      a message box is up (its text)
//   modal <title>                     another modal dialog is up
//   window <class>                    any other window is shown (a notice)
//   front <title>                     answer to "front": the application's front window
//   caption <text>                    then the front window's title bar
//   minimized <titles>                and the minimized windows ("(none)"), comma-separated
//   active <title>                    and the active window
//   memory <kB>                       answer to "memory": the peak resident size
// Commands, on the input, a line each:
//   modify               changes the front document
//   close-all            closes every document window, as a user would
//   quit                 File > Quit
//   answer <button>      clicks the button of the message box that is up ("Don't Save")
//   preferences          opens Preferences from the front window
//   close-modal          closes the modal dialog that is up
//   minimize             minimizes the front document window
//   front                reports the front, minimized and active windows
//   memory               reports the peak resident size
//   pref <name> <value>  changes a preference, not yet written
//   save-as              File > Save As in the front window

#include "app/App.h"
#include "app/Program.h"
#include "files/DocumentReader.h"
#include "files/PuzzleDatabase.h"
#include "shell/DocumentWindow.h"
#include "shell/MenuNames.h"
#include "window/Window1.h"
#include "window/Window1Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

std::mutex gReportLock;

void report(const QString& line) {
    const std::lock_guard lock(gReportLock);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

int envMs(const char* name) {
    return qEnvironmentVariableIntValue(name);
}

// ---- Document reads, slowed and reported.

DocumentReader reportedReader(DocumentReader real) {
    return [real = std::move(real)](const QString& path, const ReadStop& stop) {
        static std::atomic<int> steps{0};
        const int stepMs = envMs("KESTRANE_TEST_STEP_MS");
        const QString hold = qEnvironmentVariable("KESTRANE_TEST_HOLD");
        const ReadStop slowed(stop.token(), [stepMs, hold, token = stop.token()] {
            report(QStringLiteral("step %1").arg(++steps));
            std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
            // Held while the file is there, unless a stop is asked for.
            while (!hold.isEmpty() && QFile::exists(hold) && !token.stop_requested()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        report(QStringLiteral("read begins ") + path);
        try {
            LoadedDocument loaded = real(path, slowed);
            report(QStringLiteral("read ends ") + path);
            return loaded;
        } catch (const ReadStopped&) {
            report(QStringLiteral("read stopped ") + path);
            throw;
        }
    };
}

// ---- The engine's file system, slowed: each write into a database file takes its time.

struct SlowFile {
    sqlite3_file base;  // what the engine sees
    sqlite3_file* real; // the file of the system's file system
    sqlite3_io_methods methods;
    bool mainDb;
};

sqlite3_vfs* gRealVfs = nullptr;
int gIoMs = 0;
std::atomic<bool> gWritesReported{false};

void pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(gIoMs));
}

SlowFile* slow(sqlite3_file* f) {
    return reinterpret_cast<SlowFile*>(f);
}

int slowOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* s = slow(file);
    s->real = static_cast<sqlite3_file*>(sqlite3_malloc(gRealVfs->szOsFile));
    if (s->real == nullptr) {
        file->pMethods = nullptr;
        return SQLITE_NOMEM;
    }
    std::memset(s->real, 0, static_cast<std::size_t>(gRealVfs->szOsFile));
    const int rc = gRealVfs->xOpen(gRealVfs, name, s->real, flags, outFlags);
    if (rc != SQLITE_OK || s->real->pMethods == nullptr) {
        sqlite3_free(s->real);
        file->pMethods = nullptr;
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    s->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    s->methods = *s->real->pMethods;
    s->methods.iVersion = std::min(s->methods.iVersion, 2); // no memory mapping
    s->methods.xClose = [](sqlite3_file* f) {
        const int closed = slow(f)->real->pMethods->xClose(slow(f)->real);
        sqlite3_free(slow(f)->real);
        return closed;
    };
    s->methods.xRead = [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
        return slow(f)->real->pMethods->xRead(slow(f)->real, out, n, at);
    };
    s->methods.xWrite = [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
        if (slow(f)->mainDb) {
            pause();
            if (!gWritesReported.exchange(true)) {
                report(QStringLiteral("recovery writes"));
            }
        }
        return slow(f)->real->pMethods->xWrite(slow(f)->real, in, n, at);
    };
    s->methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        return slow(f)->real->pMethods->xTruncate(slow(f)->real, size);
    };
    s->methods.xSync = [](sqlite3_file* f, int how) {
        return slow(f)->real->pMethods->xSync(slow(f)->real, how);
    };
    s->methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return slow(f)->real->pMethods->xFileSize(slow(f)->real, size);
    };
    s->methods.xLock = [](sqlite3_file* f, int lock) {
        return slow(f)->real->pMethods->xLock(slow(f)->real, lock);
    };
    s->methods.xUnlock = [](sqlite3_file* f, int lock) {
        return slow(f)->real->pMethods->xUnlock(slow(f)->real, lock);
    };
    s->methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return slow(f)->real->pMethods->xCheckReservedLock(slow(f)->real, out);
    };
    s->methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return slow(f)->real->pMethods->xFileControl(slow(f)->real, op, arg);
    };
    s->methods.xSectorSize = [](sqlite3_file* f) {
        return slow(f)->real->pMethods->xSectorSize(slow(f)->real);
    };
    s->methods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return slow(f)->real->pMethods->xDeviceCharacteristics(slow(f)->real);
    };
    s->methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return slow(f)->real->pMethods->xShmMap(slow(f)->real, page, size, extend, out);
    };
    s->methods.xShmLock = [](sqlite3_file* f, int offset, int n, int how) {
        return slow(f)->real->pMethods->xShmLock(slow(f)->real, offset, n, how);
    };
    s->methods.xShmBarrier = [](sqlite3_file* f) {
        slow(f)->real->pMethods->xShmBarrier(slow(f)->real);
    };
    s->methods.xShmUnmap = [](sqlite3_file* f, int remove) {
        return slow(f)->real->pMethods->xShmUnmap(slow(f)->real, remove);
    };
    file->pMethods = &s->methods;
    return SQLITE_OK;
}

// Made the default file system, which the program's recovery works on.
void slowTheEngine(int ioMs) {
    static sqlite3_vfs vfs;
    gRealVfs = sqlite3_vfs_find(nullptr);
    gIoMs = ioMs;
    vfs = *gRealVfs;
    vfs.iVersion = 2;
    vfs.szOsFile = static_cast<int>(sizeof(SlowFile));
    vfs.zName = "kestrane-test-slow";
    vfs.pAppData = nullptr;
    vfs.xOpen = slowOpen;
    vfs.xDelete = [](sqlite3_vfs*, const char* name, int sync) {
        return gRealVfs->xDelete(gRealVfs, name, sync);
    };
    vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
        return gRealVfs->xAccess(gRealVfs, name, flags, out);
    };
    vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
        return gRealVfs->xFullPathname(gRealVfs, name, n, out);
    };
    sqlite3_vfs_register(&vfs, 1);
}

// ---- What the program shows, reported.

class Probe : public QObject {
public:
    explicit Probe(App& app) : QObject(&app), app_(app) {
        qApp->installEventFilter(this);
        input_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(input_, &QSocketNotifier::activated, this, &Probe::readInput);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (auto* document = qobject_cast<DocumentWindow*>(widget)) {
                report(QStringLiteral("shown ") + document->Title());
            } else if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                report(QStringLiteral("asked ") + box->text());
            } else if (widget->isWindow() && widget->isModal()) {
                report(QStringLiteral("modal ") + plainWindowTitle(widget));
            } else if (widget->isWindow() && widget->windowType() != Qt::Popup &&
                       widget->windowType() != Qt::ToolTip) {
                report(QStringLiteral("window ") +
                       QString::fromLatin1(widget->metaObject()->className()));
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void readInput() {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input_->setEnabled(false);
            return;
        }
        pending_.append(buffer, static_cast<int>(n));
        for (qsizetype end; (end = pending_.indexOf('\n')) >= 0;) {
            const QString line = QString::fromUtf8(pending_.left(end)).trimmed();
            pending_.remove(0, end + 1);
            // Outside this handler: a command may open a dialog with its own event loop.
            QTimer::singleShot(0, this, [this, line] { run(line); });
        }
    }

    void run(const QString& line) {
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QString argument = line.section(QLatin1Char(' '), 1);
        if (command == QLatin1String("modify")) {
            if (auto* w = qobject_cast<Window1*>(app_.frontWindow())) {
                w->form().EditHeader->setText(QStringLiteral("changed"));
            }
        } else if (command == QLatin1String("close-all")) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (qobject_cast<DocumentWindow*>(w) != nullptr && w->isVisible()) {
                    w->close();
                }
            }
        } else if (command == QLatin1String("quit")) {
            app_.menuItemChosen(MenuNames::FileQuit, 0);
        } else if (command == QLatin1String("answer")) {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text().remove(QLatin1Char('&')) == argument) {
                        button->click();
                    }
                }
            }
        } else if (command == QLatin1String("save-as")) {
            app_.menuItemChosen(MenuNames::FileSaveAs, 0);
        } else if (command == QLatin1String("preferences")) {
            app_.menuItemChosen(MenuNames::EditPrefs, 0);
        } else if (command == QLatin1String("close-modal")) {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        } else if (command == QLatin1String("minimize")) {
            if (auto* w = qobject_cast<DocumentWindow*>(app_.frontWindow())) {
                w->showMinimized();
            }
        } else if (command == QLatin1String("front")) {
            const auto title = [](const QWidget* w) {
                return w != nullptr ? plainWindowTitle(w) : QStringLiteral("(none)");
            };
            report(QStringLiteral("front ") + title(app_.frontWindow()));
            if (QWidget* front = app_.frontWindow()) {
                report(QStringLiteral("caption ") +
                       front->windowTitle().remove(QStringLiteral("[*]")));
            }
            QStringList minimized;
            for (QWidget* w : app_.windowList()) {
                if (w->isMinimized()) {
                    minimized << plainWindowTitle(w);
                }
            }
            report(QStringLiteral("minimized ") + (minimized.isEmpty()
                                                       ? QStringLiteral("(none)")
                                                       : minimized.join(QLatin1Char(','))));
            report(QStringLiteral("active ") + title(QApplication::activeWindow()));
        } else if (command == QLatin1String("pref")) {
            app_.mPref->PutString(argument.section(QLatin1Char(' '), 0, 0),
                                  argument.section(QLatin1Char(' '), 1));
        } else if (command == QLatin1String("memory")) {
            QFile status(QStringLiteral("/proc/self/status"));
            if (status.open(QIODevice::ReadOnly)) {
                for (const QByteArray& l : status.readAll().split('\n')) {
                    if (l.startsWith("VmHWM:")) {
                        report(QStringLiteral("memory ") +
                               QString::fromLatin1(l.mid(6).trimmed().split(' ').first()));
                    }
                }
            }
        }
    }

    App& app_;
    QSocketNotifier* input_ = nullptr;
    QByteArray pending_;
};

} // namespace

int main(int argc, char* argv[]) {
    if (const int ioMs = envMs("KESTRANE_TEST_IO_MS"); ioMs > 0) {
        slowTheEngine(ioMs);
    }
    std::optional<PuzzleDatabase::ScopedReadBudget> unbounded;
    if (qEnvironmentVariableIsSet("KESTRANE_TEST_UNBOUNDED")) {
        unbounded.emplace(std::int64_t{1} << 50, std::chrono::hours(24));
    }
    return runProgram(argc, argv, [](App& app) {
        app.setDocumentReaders([](DocumentFormat format, ReadStart start) {
            return reportedReader(documentReader(format, std::move(start)));
        });
        const QString saveAs = qEnvironmentVariable("KESTRANE_TEST_SAVE_AS");
        if (!saveAs.isEmpty()) {
            app.setDocumentFactory([saveAs](Shell& shell, PrefContainer& prefs) {
                WindowServices services;
                services.saveFileChooser = [saveAs](const QString&, const QString&,
                                                    const QString&) { return saveAs; };
                return new Window1(shell, prefs, std::move(services)); // deletes itself
            });
        }
        new Probe(app); // the application object's, while it lives
    });
}
