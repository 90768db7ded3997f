#include "Sqlite.h"

#include "framework/QuitRequest.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace sqlite {

namespace {

// How often the engine reports its steps to the budget.
constexpr int kStepsPerReport = 1000;
// Reading a thread's processor time is a system call, so a report looks at it only when this
// long has passed since the last look; the verdict goes by the processor time alone.
constexpr std::chrono::milliseconds kLookAtProcessorTimeEvery{2};
// How often a watchdog looks at a connection from outside its steps: a step that walks a
// whole table or schema reports nothing until it ends.
constexpr std::chrono::milliseconds kWatchEvery{10};
// The longest SQL text an untrusted connection parses, its schema's included: the engine
// parses with no step counted, so each entry's share of the work stays small and the budget
// is looked at often.
constexpr int kMaxSqlLength = 32 << 10;
// The most steps an untrusted connection spends reading its schema, out of its budget: the
// program's files hold seven entries, read in a few hundred steps, while the engine parses
// each entry between two steps, at a cost of its own. A schema whose b-tree repeats a page
// is cut off here, long before the whole budget's worth of entries is parsed.
constexpr std::int64_t kSchemaSteps = 100'000;

using Clock = std::chrono::steady_clock;

// Where a database file's header says which journal it reads and writes with.
constexpr qsizetype kWriteVersionAt = 18;
constexpr qsizetype kReadVersionAt = 19;
constexpr char kRollbackJournal = 1;
constexpr char kWriteAheadLog = 2;

QString errorText(sqlite3* db, const char* what) {
    const char* detail = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(detail));
}

int errorCode(sqlite3* db) {
    return db != nullptr ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
}

int systemError(sqlite3* db) {
    return db != nullptr ? sqlite3_system_errno(db) : 0;
}

// The schema comes from the file: none of its triggers, views or defaults may call functions
// with side effects, and no extension may load.
bool configureUntrusted(sqlite3* db) {
    return sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) == SQLITE_OK &&
           sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) == SQLITE_OK &&
           sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr) == SQLITE_OK &&
           sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr) == SQLITE_OK &&
           sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr) == SQLITE_OK;
}

// A file system of the engine's registered under a name of its own while it lives. What the
// subclass does not take over goes to the engine's own file system; no extension is ever loaded
// through it.
class OwnVfs {
public:
    OwnVfs(const OwnVfs&) = delete;
    OwnVfs& operator=(const OwnVfs&) = delete;

    bool registered() const { return registered_; }
    const char* name() const { return name_.constData(); }

protected:
    explicit OwnVfs(const char* kind)
        : base_(sqlite3_vfs_find(nullptr)),
          name_("kestrane-" + QByteArray(kind) + '-' + QByteArray::number(nextNumber())) {
        vfs_.iVersion = 2;
        vfs_.szOsFile = base_->szOsFile;
        vfs_.mxPathname = base_->mxPathname;
        vfs_.zName = name_.constData();
        vfs_.pAppData = this;
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
            return base(v)->xFullPathname(base(v), name, n, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs*, const char*) -> void* { return nullptr; };
        vfs_.xDlError = [](sqlite3_vfs*, int n, char* message) {
            if (n > 0) {
                std::strncpy(message, "no extensions", static_cast<std::size_t>(n) - 1);
                message[n - 1] = '\0';
            }
        };
        vfs_.xDlSym = [](sqlite3_vfs*, void*, const char*) -> void (*)() { return nullptr; };
        vfs_.xDlClose = [](sqlite3_vfs*, void*) {};
        vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) {
            return base(v)->xRandomness(base(v), n, out);
        };
        vfs_.xSleep = [](sqlite3_vfs* v, int us) { return base(v)->xSleep(base(v), us); };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* now) {
            return base(v)->xCurrentTime(base(v), now);
        };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
            return base(v)->xGetLastError(base(v), n, out);
        };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* now) {
            return base(v)->xCurrentTimeInt64(base(v), now);
        };
    }
    ~OwnVfs() {
        if (registered_) {
            sqlite3_vfs_unregister(&vfs_);
        }
    }

    // Once the subclass has set its calls.
    void enroll() { registered_ = sqlite3_vfs_register(&vfs_, 0) == SQLITE_OK; }

    template <typename Own> static Own* self(sqlite3_vfs* v) {
        return static_cast<Own*>(static_cast<OwnVfs*>(v->pAppData));
    }
    static sqlite3_vfs* base(sqlite3_vfs* v) { return self<OwnVfs>(v)->base_; }

    sqlite3_vfs vfs_{};
    sqlite3_vfs* base_;

private:
    static int nextNumber() {
        static QAtomicInteger<int> count;
        return count.fetchAndAddRelaxed(1);
    }

    QByteArray name_;
    bool registered_ = false;
};

// The engine's file system kept to one database file and its own logs: every other file is
// missing to it and can be neither opened nor removed, whatever a file it reads names (a
// journal's super-journal, say).
class FileAndLogsVfs : public OwnVfs {
public:
    explicit FileAndLogsVfs(const QByteArray& file) : OwnVfs("file-and-logs") {
        // The names as the engine asks for them: the file's full name as its file system
        // gives it, the logs' made from that.
        QByteArray full(base_->mxPathname + 1, '\0');
        if (base_->xFullPathname(base_, file.constData(), static_cast<int>(full.size()),
                                 full.data()) == SQLITE_OK) {
            full.truncate(static_cast<qsizetype>(std::strlen(full.constData())));
        } else {
            full = file;
        }
        files_ = {full, full + "-journal", full + "-wal", full + "-shm"};
        vfs_.xOpen = &FileAndLogsVfs::open;
        vfs_.xDelete = &FileAndLogsVfs::remove;
        vfs_.xAccess = &FileAndLogsVfs::access;
        enroll();
    }

private:
    static FileAndLogsVfs* self(sqlite3_vfs* v) { return OwnVfs::self<FileAndLogsVfs>(v); }

    // The database file or one of its logs, by its exact name.
    bool inside(const char* path) const {
        return std::find(files_.begin(), files_.end(), QByteArrayView(path)) != files_.end();
    }

    static int open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        // A file without a name is the engine's own temporary one. Anything but a regular
        // file (a FIFO, say) is never opened: opening it could wait for good.
        struct stat info {};
        if (name != nullptr &&
            (!self(v)->inside(name) || (::stat(name, &info) == 0 && !S_ISREG(info.st_mode)))) {
            file->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        return base(v)->xOpen(base(v), name, file, flags, outFlags);
    }
    static int remove(sqlite3_vfs* v, const char* name, int syncFolder) {
        if (!self(v)->inside(name)) {
            return SQLITE_IOERR_DELETE;
        }
        return base(v)->xDelete(base(v), name, syncFolder);
    }
    static int access(sqlite3_vfs* v, const char* name, int flags, int* result) {
        if (!self(v)->inside(name)) {
            *result = 0;
            return SQLITE_OK;
        }
        return base(v)->xAccess(base(v), name, flags, result);
    }

    std::array<QByteArray, 4> files_;
};

// The engine's file system for reading one database file in place, through a descriptor
// already opened and checked (a regular file, within the size limit), without a copy of it in
// memory. The file says it never changes, so the engine reads it as a plain one, as it was
// when opened: no other file exists for it (no journal or log is looked for, a file written
// with a write-ahead log is read as its main file alone), and nothing is locked or written.
// Only the engine's own temporary files go to its own file system.
class InPlaceVfs : public OwnVfs {
public:
    explicit InPlaceVfs(framework::OpenedFile file) : OwnVfs("in-place"), file_(std::move(file)) {
        vfs_.szOsFile = std::max(base_->szOsFile, static_cast<int>(sizeof(Main)));
        vfs_.xOpen = &InPlaceVfs::open;
        vfs_.xDelete = [](sqlite3_vfs*, const char*, int) { return SQLITE_IOERR_DELETE; };
        vfs_.xAccess = [](sqlite3_vfs*, const char*, int, int* result) {
            *result = 0;
            return SQLITE_OK;
        };
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
            if (static_cast<int>(std::strlen(name)) >= n) {
                return SQLITE_CANTOPEN;
            }
            std::strcpy(out, name);
            return SQLITE_OK;
        };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int, char*) { return self(v)->lastError_.load(); };
        enroll();
    }

    // The name the database file is opened by.
    static constexpr const char* kFileName = "document";

private:
    // The opened database file, as the engine holds it.
    struct Main {
        sqlite3_file file;
        InPlaceVfs* vfs;
    };

    static InPlaceVfs* self(sqlite3_vfs* v) { return OwnVfs::self<InPlaceVfs>(v); }
    static InPlaceVfs* of(sqlite3_file* f) { return reinterpret_cast<Main*>(f)->vfs; }

    // Reads n bytes at offset; past the end, what is missing reads as zeros.
    int readAll(unsigned char* into, int n, sqlite3_int64 offset) {
        int got = 0;
        while (got < n && offset + got < file_.size) {
            const ssize_t r = ::pread(file_.descriptor(), into + got,
                                      static_cast<std::size_t>(n - got), offset + got);
            if (r < 0 && errno == EINTR) {
                continue;
            }
            if (r < 0) {
                lastError_ = errno;
                return SQLITE_IOERR_READ;
            }
            if (r == 0) {
                break;
            }
            got += static_cast<int>(r);
        }
        if (got < n) {
            std::memset(into + got, 0, static_cast<std::size_t>(n - got));
            return SQLITE_IOERR_SHORT_READ;
        }
        return SQLITE_OK;
    }

    static int open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        if (name == nullptr) {
            return base(v)->xOpen(base(v), name, file, flags, outFlags);
        }
        InPlaceVfs& vfs = *self(v);
        file->pMethods = nullptr;
        if ((flags & SQLITE_OPEN_MAIN_DB) == 0 || std::strcmp(name, kFileName) != 0 ||
            vfs.opened_) {
            return SQLITE_CANTOPEN;
        }
        vfs.opened_ = true;
        auto* main = reinterpret_cast<Main*>(file);
        main->vfs = &vfs;
        main->file.pMethods = &kMethods;
        if (outFlags != nullptr) {
            *outFlags = SQLITE_OPEN_READONLY;
        }
        return SQLITE_OK;
    }

    static int read(sqlite3_file* f, void* into, int n, sqlite3_int64 offset) {
        return of(f)->readAll(static_cast<unsigned char*>(into), n, offset);
    }

    static int close(sqlite3_file* f) {
        of(f)->opened_ = false;
        return SQLITE_OK;
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        *size = of(f)->file_.size;
        return SQLITE_OK;
    }

    static const sqlite3_io_methods kMethods;

    framework::OpenedFile file_;
    bool opened_ = false;
    std::atomic<int> lastError_{0};
};

// Nothing is written, locked or synced; the file is read as it was when opened.
const sqlite3_io_methods InPlaceVfs::kMethods = {
    1,
    &InPlaceVfs::close,
    &InPlaceVfs::read,
    [](sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_READONLY; },
    [](sqlite3_file*, sqlite3_int64) { return SQLITE_READONLY; },
    [](sqlite3_file*, int) { return SQLITE_OK; },
    &InPlaceVfs::fileSize,
    [](sqlite3_file*, int) { return SQLITE_OK; },
    [](sqlite3_file*, int) { return SQLITE_OK; },
    [](sqlite3_file*, int* reserved) {
        *reserved = 0;
        return SQLITE_OK;
    },
    [](sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; },
    [](sqlite3_file*) { return 4096; },
    [](sqlite3_file*) { return SQLITE_IOCAP_IMMUTABLE; },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// A thread's processor time so far.
std::chrono::nanoseconds processorTime(clockid_t clock) {
    timespec now{};
    if (clock_gettime(clock, &now) != 0) {
        return {};
    }
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

// The bytes an untrusted connection reads, and what its engine may still spend. The budgets
// are set before the watchdog starts and only read after; the engine's thread alone counts
// steps.
struct Untrusted {
    QByteArray image;
    std::unique_ptr<InPlaceVfs> vfs; // or the file read in place
    std::int64_t stepBudget = 0;
    std::int64_t stepsLeft = 0;
    // The opening thread's processor time: its clock, at the open, and what may be spent.
    clockid_t clock = CLOCK_THREAD_CPUTIME_ID;
    std::chrono::nanoseconds processorAtOpen{};
    std::chrono::nanoseconds processorBudget{};
    Clock::time_point nextLook;
    std::stop_token stop;
    std::atomic<bool> spent{false}; // the engine was stopped for it

    bool processorTimeSpentNow() const {
        return processorTime(clock) - processorAtOpen > processorBudget;
    }
    bool processorTimeSpent() {
        const Clock::time_point now = Clock::now();
        if (now < nextLook) {
            return false;
        }
        nextLook = now + kLookAtProcessorTimeEvery;
        return processorTimeSpentNow();
    }
    bool stopAsked() const { return stop.stop_requested() || framework::quitRequested(); }
};

namespace {

// Called by the engine every kStepsPerReport steps; non-zero interrupts the statement.
int spendBudget(void* context) {
    auto* untrusted = static_cast<Untrusted*>(context);
    if (untrusted->stopAsked() || untrusted->spent) {
        return 1;
    }
    untrusted->stepsLeft -= kStepsPerReport;
    if (untrusted->stepsLeft < 0 || untrusted->processorTimeSpent()) {
        untrusted->spent = true;
        return 1;
    }
    return 0;
}

// Throws what a failure of an engine call on db stands for: a stop asked for, or WorkSpent
// when the untrusted connection's budget stopped it, whatever the engine made of the interrupt.
[[noreturn]] void throwFailure(sqlite3* db, const Untrusted* untrusted, const char* what) {
    const int code = errorCode(db);
    if (untrusted != nullptr && (code & 0xFF) != SQLITE_NOMEM) {
        if (untrusted->stopAsked()) {
            throw SqliteError(errorText(db, what), SQLITE_INTERRUPT, 0);
        }
        if (untrusted->spent) {
            throw WorkSpent(errorText(db, what), code, 0);
        }
    }
    throw SqliteError(errorText(db, what), code, systemError(db));
}

// Before a call into the engine: a connection that has spent its limits, or was asked to
// stop, starts nothing (the engine forgets an interrupt that comes between two statements).
void checkLimits(const Untrusted* untrusted) {
    if (untrusted == nullptr) {
        return;
    }
    if (untrusted->stopAsked()) {
        throw SqliteError(QStringLiteral("interrupted"), SQLITE_INTERRUPT);
    }
    if (untrusted->spent) {
        throw WorkSpent(QStringLiteral("interrupted: the work it may spend is spent"),
                        SQLITE_INTERRUPT);
    }
}

} // namespace

// Interrupts a connection's engine from a thread of its own, inside a step too, once its
// processor time is spent or a stop is asked for; and again while it is, since the engine
// forgets an interrupt between statements. Ends before the connection closes.
class Watchdog {
public:
    Watchdog(sqlite3* db, std::shared_ptr<Untrusted> untrusted)
        : thread_([db, untrusted = std::move(untrusted)](const std::stop_token& ending) {
              watch(db, *untrusted, ending);
          }) {}

private:
    static void watch(sqlite3* db, Untrusted& untrusted, const std::stop_token& ending) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait_for(lock, ending, kWatchEvery, [] { return false; });
            if (ending.stop_requested()) {
                return;
            }
            if (!untrusted.spent && !untrusted.stopAsked() && untrusted.processorTimeSpentNow()) {
                untrusted.spent = true;
            }
            if (untrusted.spent || untrusted.stopAsked()) {
                sqlite3_interrupt(db);
            }
        }
    }

    std::jthread thread_;
};

// ---- Db

Db::Db(sqlite3* db) : db_(db) {}

Db::Db(Db&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), untrusted_(std::move(other.untrusted_)),
      watchdog_(std::move(other.watchdog_)) {}

Db& Db::operator=(Db&& other) noexcept {
    if (this != &other) {
        watchdog_.reset();
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
        untrusted_ = std::move(other.untrusted_);
        watchdog_ = std::move(other.watchdog_);
    }
    return *this;
}

Db::~Db() {
    watchdog_.reset();
    // A statement still alive keeps the connection until it goes (close_v2 defers).
    sqlite3_close_v2(db_);
}

Db Db::create(const QString& path) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        db.fail("open");
    }
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

void Db::limit(const Limits& limits) {
    untrusted_ = std::make_shared<Untrusted>();
    untrusted_->stepBudget = limits.steps;
    untrusted_->stepsLeft = limits.steps;
    untrusted_->stop = limits.stop;
    pthread_getcpuclockid(pthread_self(), &untrusted_->clock);
    untrusted_->processorAtOpen = processorTime(untrusted_->clock);
    untrusted_->processorBudget = limits.cpu;
    sqlite3_progress_handler(db_, kStepsPerReport, spendBudget, untrusted_.get());
    watchdog_ = std::make_unique<Watchdog>(db_, untrusted_);
}

void Db::restrictUntrusted(int maxValueBytes, const Limits& limits) {
    sqlite3_extended_result_codes(db_, 1);
    if (!configureUntrusted(db_)) {
        fail("configure");
    }
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, maxValueBytes);
    sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db_, SQLITE_LIMIT_SQL_LENGTH, kMaxSqlLength);
    limit(limits);
}

Db Db::openUntrusted(QByteArray image, int maxValueBytes, const Limits& limits) {
    sqlite3* raw = nullptr;
    // One reader on one thread uses the connection: no lock around every call it makes.
    const int rc =
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        db.fail("open");
    }
    // Without the log beside it, the main file is all there is to read: the engine is told it
    // is a plain one, or it would look for the log and read nothing.
    if (image.size() > kReadVersionAt && image[kWriteVersionAt] == kWriteAheadLog &&
        image[kReadVersionAt] == kWriteAheadLog) {
        image[kWriteVersionAt] = kRollbackJournal;
        image[kReadVersionAt] = kRollbackJournal;
    }
    db.restrictUntrusted(maxValueBytes, limits);
    db.untrusted_->image = std::move(image);
    // The engine reads the bytes where they are (read-only); the connection and its
    // statements keep them.
    const QByteArray& bytes = db.untrusted_->image;
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    if (sqlite3_deserialize(raw, "main",
                            reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.constData())),
                            size, size, SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        db.fail("open");
    }
    db.readSchema();
    return db;
}

Db Db::openUntrusted(framework::OpenedFile file, int maxValueBytes, const Limits& limits) {
    auto vfs = std::make_unique<InPlaceVfs>(std::move(file));
    if (!vfs->registered()) {
        throw SqliteError(QStringLiteral("in place: no file system"), SQLITE_ERROR);
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(InPlaceVfs::kFileName, &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, vfs->name());
    Db db(raw); // closed before its file system goes
    if (rc != SQLITE_OK) {
        db.fail("open");
    }
    db.restrictUntrusted(maxValueBytes, limits);
    // The connection and its statements keep the file system and the file.
    db.untrusted_->vfs = std::move(vfs);
    db.readSchema();
    return db;
}

void Db::onFileAndLogs(const QString& path, const Limits& limits,
                       const std::function<void(Db&)>& work) {
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const FileAndLogsVfs vfs(file);
    if (!vfs.registered()) {
        throw SqliteError(QStringLiteral("file and logs: no file system"), SQLITE_ERROR);
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, vfs.name());
    Db db(raw); // closed before its file system goes
    if (rc != SQLITE_OK) {
        db.fail("open");
    }
    sqlite3_extended_result_codes(raw, 1);
    if (!configureUntrusted(raw)) {
        db.fail("configure");
    }
    db.limit(limits);
    work(db);
    db.close();
}

// Turns the file into a plain one with no log; the change of mode commits (or fails) only as
// the statement ends.
void Db::toPlainFile() {
    Statement mode = prepare("pragma journal_mode = delete");
    if (!mode.step() || mode.columnBytes(0).toLower() != "delete" || mode.step()) {
        throw SqliteError(QStringLiteral("the log could not be taken in"), SQLITE_ERROR);
    }
}

void Db::readSchema() {
    Untrusted& untrusted = *untrusted_;
    const std::int64_t held = std::max<std::int64_t>(untrusted.stepsLeft - kSchemaSteps, 0);
    untrusted.stepsLeft -= held;
    // Any statement naming a table has the engine read the whole schema first.
    prepare("select 1 from sqlite_master limit 0");
    untrusted.stepsLeft += held;
}

void Db::recoverInFolder(const QString& path, const Limits& limits) {
    onFileAndLogs(path, limits, [](Db& db) {
        // The first read takes the logs in: a hot journal is rolled back, a write-ahead log
        // read; and the schema is read, within its share.
        db.readSchema();
        // The log's changes go into the file, and the file becomes a plain one.
        db.toPlainFile();
        checkLimits(db.untrusted_.get());
    });
}

void Db::takeLogsIn(const QString& path, const Limits& limits) {
    onFileAndLogs(path, limits, [](Db& db) {
        // Work that fails leaves the logs as they were: the engine does not take them in as
        // it closes.
        if (sqlite3_db_config(db.db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) != SQLITE_OK) {
            db.fail("configure");
        }
        // The first read rolls a hot journal back (synced fully, as the engine does by
        // default); a write-ahead log is read; and the schema is read, within its share.
        db.readSchema();
        // Every page the logs give the file is synced into it before the log that gave it goes.
        db.exec("pragma synchronous = full");
        // A write-ahead log's committed changes go into the file, then the log goes.
        db.toPlainFile();
    });
}

void Db::exec(const char* sql) {
    checkLimits(untrusted_.get());
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    sqlite3_free(message); // the connection's error text says the same
    if (rc != SQLITE_OK) {
        fail("exec");
    }
}

Statement Db::prepare(std::string_view sql) {
    checkLimits(untrusted_.get());
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK || stmt == nullptr) {
        sqlite3_finalize(stmt);
        fail("prepare");
    }
    return Statement(db_, stmt, untrusted_);
}

void Db::close() {
    if (db_ == nullptr) {
        return;
    }
    watchdog_.reset();
    if (sqlite3_close(db_) != SQLITE_OK) {
        fail("close"); // still open: the destructor closes it
    }
    db_ = nullptr;
}

void Db::fail(const char* what) const {
    throwFailure(db_, untrusted_.get(), what);
}

std::int64_t Db::stepsSpent() const {
    return untrusted_ ? untrusted_->stepBudget - untrusted_->stepsLeft : 0;
}

// ---- Statement

Statement::Statement(sqlite3* db, sqlite3_stmt* stmt, std::shared_ptr<Untrusted> untrusted)
    : db_(db), stmt_(stmt), untrusted_(std::move(untrusted)) {}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)),
      untrusted_(std::move(other.untrusted_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        untrusted_ = std::move(other.untrusted_);
    }
    return *this;
}

Statement::~Statement() {
    // Before the bytes it may still read go.
    sqlite3_finalize(stmt_);
}

void Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) {
        fail("bind");
    }
}

void Statement::bindText(int index, const QByteArray& utf8) {
    if (sqlite3_bind_text64(stmt_, index, utf8.constData(),
                            static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK) {
        fail("bind");
    }
}

void Statement::bindBlob(int index, const QByteArray& bytes) {
    // An empty blob is still a blob, not NULL.
    if (sqlite3_bind_blob64(stmt_, index, bytes.isEmpty() ? "" : bytes.constData(),
                            static_cast<sqlite3_uint64>(bytes.size()),
                            SQLITE_TRANSIENT) != SQLITE_OK) {
        fail("bind");
    }
}

bool Statement::step() {
    checkLimits(untrusted_.get());
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    fail("step");
}

void Statement::run() {
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

std::optional<int> Statement::columnNamed(std::string_view name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        const char* have = sqlite3_column_name(stmt_, i);
        if (have != nullptr && std::string_view(have).size() == name.size() &&
            sqlite3_strnicmp(have, name.data(), static_cast<int>(name.size())) == 0) {
            return i;
        }
    }
    return std::nullopt;
}

int Statement::columnType(int column) const {
    return sqlite3_column_type(stmt_, column);
}

std::int64_t Statement::columnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Statement::columnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}

QByteArray Statement::columnBytes(int column) const {
    const QByteArrayView value = columnView(column);
    return value.isEmpty() ? QByteArray() : QByteArray(value.data(), value.size());
}

QByteArrayView Statement::columnView(int column) const {
    // The value first (a text as UTF-8, whatever the file's encoding), then its length in
    // bytes: a code 0 inside does not end it.
    const void* value = sqlite3_column_type(stmt_, column) == SQLITE_TEXT
                            ? static_cast<const void*>(sqlite3_column_text(stmt_, column))
                            : sqlite3_column_blob(stmt_, column);
    const auto* data = static_cast<const char*>(value);
    const int size = sqlite3_column_bytes(stmt_, column);
    if (data == nullptr || size <= 0) {
        if (sqlite3_errcode(db_) == SQLITE_NOMEM) {
            fail("read");
        }
        return {};
    }
    return {data, size};
}

void Statement::fail(const char* what) const {
    throwFailure(db_, untrusted_.get(), what);
}

} // namespace sqlite
