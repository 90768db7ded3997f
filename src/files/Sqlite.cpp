#include "Sqlite.h"

#include <QFile>

#include <sqlite3.h>

#include <utility>

namespace sqlite {

namespace {

// How often the engine reports its steps to the budget.
constexpr int kStepsPerReport = 1000;

// Where a database file's header says which journal it reads and writes with.
constexpr qsizetype kWriteVersionAt = 18;
constexpr qsizetype kReadVersionAt = 19;
constexpr char kRollbackJournal = 1;
constexpr char kWriteAheadLog = 2;

QString errorText(sqlite3* db, const char* what) {
    const char* detail = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(detail));
}

} // namespace

// ---- Db

Db::Db(sqlite3* db) : db_(db) {}

Db::Db(Db&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), budget_(std::move(other.budget_)),
      image_(std::move(other.image_)) {}

Db& Db::operator=(Db&& other) noexcept {
    if (this != &other) {
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
        budget_ = std::move(other.budget_);
        image_ = std::move(other.image_);
    }
    return *this;
}

Db::~Db() {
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

Db Db::openUntrusted(QByteArray image, int maxValueBytes, std::int64_t workBudget,
                     std::chrono::milliseconds timeBudget) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        db.fail("open");
    }
    sqlite3_extended_result_codes(raw, 1);
    // The schema comes from the file: none of its triggers, views or defaults may call
    // functions with side effects, and nothing may write.
    if (sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK ||
        sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) != SQLITE_OK ||
        sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr) != SQLITE_OK ||
        sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr) != SQLITE_OK ||
        sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr) != SQLITE_OK) {
        db.fail("configure");
    }
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, maxValueBytes);
    sqlite3_limit(raw, SQLITE_LIMIT_ATTACHED, 0);
    db.budget_ =
        std::make_unique<Budget>(Budget{workBudget, std::chrono::steady_clock::now() + timeBudget});
    sqlite3_progress_handler(
        raw, kStepsPerReport,
        [](void* context) {
            auto* budget = static_cast<Budget*>(context);
            budget->stepsLeft -= kStepsPerReport;
            // Non-zero interrupts the statement.
            return budget->stepsLeft < 0 || std::chrono::steady_clock::now() > budget->deadline ? 1
                                                                                                : 0;
        },
        db.budget_.get());

    // Without the log beside it, the main file is all there is to read: the engine is told it
    // is a plain one, or it would look for the log and read nothing.
    if (image.size() > kReadVersionAt && image[kWriteVersionAt] == kWriteAheadLog &&
        image[kReadVersionAt] == kWriteAheadLog) {
        image[kWriteVersionAt] = kRollbackJournal;
        image[kReadVersionAt] = kRollbackJournal;
    }
    db.image_ = std::make_shared<const QByteArray>(std::move(image));
    // The engine reads the bytes where they are; the connection and its statements keep them.
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(db.image_->constData()));
    const auto size = static_cast<sqlite3_int64>(db.image_->size());
    if (sqlite3_deserialize(raw, "main", bytes, size, size, SQLITE_DESERIALIZE_READONLY) !=
        SQLITE_OK) {
        db.fail("open");
    }
    return db;
}

void Db::exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    sqlite3_free(message); // the connection's error text says the same
    if (rc != SQLITE_OK) {
        fail("exec");
    }
}

Statement Db::prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK || stmt == nullptr) {
        sqlite3_finalize(stmt);
        fail("prepare");
    }
    return Statement(db_, stmt, image_);
}

void Db::close() {
    if (db_ == nullptr) {
        return;
    }
    if (sqlite3_close(db_) != SQLITE_OK) {
        fail("close"); // still open: the destructor closes it
    }
    db_ = nullptr;
}

void Db::fail(const char* what) const {
    throw SqliteError(errorText(db_, what));
}

// ---- Statement

Statement::Statement(sqlite3* db, sqlite3_stmt* stmt, std::shared_ptr<const QByteArray> image)
    : db_(db), stmt_(stmt), image_(std::move(image)) {}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), image_(std::move(other.image_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        image_ = std::move(other.image_);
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
    return QByteArray(data, size);
}

void Statement::fail(const char* what) const {
    throw SqliteError(errorText(db_, what));
}

} // namespace sqlite
