#pragma once

#include "framework/Errors.h"
#include "framework/FileIO.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A small owner of SQLite connections and statements. Every value goes in as a bound parameter;
// SQL texts are fixed strings of the program. Failures throw SqliteError.
namespace sqlite {

class SqliteError : public framework::IOException {
public:
    SqliteError(const QString& message, int code, int systemError = 0)
        : framework::IOException(message), code_(code), systemError_(systemError) {}
    // The engine's extended result code (SQLITE_NOMEM when it had no connection to give one).
    int code() const noexcept { return code_; }
    // The errno value of the system call that failed under it; 0 when none did.
    int systemError() const noexcept { return systemError_; }

private:
    int code_;
    int systemError_;
};

// An untrusted connection's statement was stopped: the work it may spend is spent.
class WorkSpent : public SqliteError {
public:
    using SqliteError::SqliteError;
};

class Statement;
struct Untrusted;
class Watchdog;

// What a connection to a file the program did not write may spend, and the stop it heeds:
// about steps engine steps, and cpu of the opening thread's processor time since the open,
// whichever runs out first. Both count work done, never time waited: a busy machine gives the
// same verdict as an idle one. Once either is spent, or a stop is asked for through stop or
// framework::quitRequested(), the engine is interrupted, inside a long step too. The schema is
// read first, within a small share of the steps (a few thousand entries' worth).
struct Limits {
    std::int64_t steps = 0;
    std::chrono::milliseconds cpu{0};
    std::stop_token stop;
};

// One connection; closed when it goes.
class Db {
public:
    // A database file opened for writing, created when it does not exist.
    static Db create(const QString& path);
    // The bytes of a database file, opened read-only as untrusted input: the engine reads them
    // in memory and touches no file (no journal, lock or shared-memory file, nothing that
    // blocks), its schema is not trusted, no single value may exceed maxValueBytes, and every
    // statement fails with WorkSpent once the connection has spent its limits, or with an
    // SqliteError (SQLITE_INTERRUPT) once a stop is asked for. A file written in
    // write-ahead-log mode is read as its main file alone: give it to recoverInFolder first
    // when its log is at hand. The connection takes no locks: the thread that opened it uses
    // it.
    static Db openUntrusted(QByteArray image, int maxValueBytes, const Limits& limits);
    // The same, the engine reading the opened file in place as it needs its pages (no copy of
    // it in memory) as it was when opened, with the same settings and limits. A failure to
    // read it is an SqliteError whose systemError() says why.
    static Db openUntrusted(framework::OpenedFile file, int maxValueBytes, const Limits& limits);

    // Has the engine bring the database file at path up to date with the logs beside it, as
    // any engine opening it would: a write-ahead log's committed changes are written into it,
    // a hot journal is rolled back. The file is then a plain one with no log. The file and its
    // logs must be copies in a folder of their own; the engine is kept to the file and its
    // logs, so a log that names some other file (a journal's super-journal) finds nothing, and
    // it is opened with the same defensive settings and limits as openUntrusted: spent, they
    // end the work with WorkSpent; a stop asked for ends it with an SqliteError
    // (SQLITE_INTERRUPT).
    static void recoverInFolder(const QString& path, const Limits& limits);

    // Brings the database file at path up to date with its logs where it is, as any engine
    // opening it would (see recoverInFolder), before something else takes its name: the
    // engine only replaces what the logs replace, synced, and removes a log only once what it
    // held is in the file, so the file and its logs open as the same document at every instant
    // of the work. The engine touches only the file and its own logs, with the same defensive
    // settings and limits as recoverInFolder, does not wait for another program holding the
    // file, and opens no log that is not a regular file (SQLITE_CANTOPEN).
    static void takeLogsIn(const QString& path, const Limits& limits);

    // The engine steps an untrusted connection has spent so far (counted by the thousand).
    std::int64_t stepsSpent() const;

    Db(Db&& other) noexcept;
    Db& operator=(Db&& other) noexcept;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db();

    void exec(const char* sql);
    Statement prepare(std::string_view sql);
    // Closes now, reporting a failure that a silent close in the destructor would hide.
    void close();

private:
    explicit Db(sqlite3* db);
    // Opens the file at path through a file system kept to it and its own logs, with the
    // defensive settings of openUntrusted, and hands the connection to work.
    static void onFileAndLogs(const QString& path, const Limits& limits,
                              const std::function<void(Db&)>& work);
    // The defensive settings and limits of an untrusted connection, just opened.
    void restrictUntrusted(int maxValueBytes, const Limits& limits);
    // Gives the connection its limits: counted by the engine between steps, watched from
    // another thread inside them.
    void limit(const Limits& limits);
    // Makes the file a plain one with no log, its log's changes taken in.
    void toPlainFile();
    // Has an untrusted connection's engine read the file's schema, within a small share of
    // its steps.
    void readSchema();
    [[noreturn]] void fail(const char* what) const;

    sqlite3* db_ = nullptr;
    // What an untrusted connection reads and may still spend; its statements share it, since
    // a statement may outlive the object that opened it.
    std::shared_ptr<Untrusted> untrusted_;
    // Ends before the connection closes.
    std::unique_ptr<Watchdog> watchdog_;
};

// One prepared statement of a connection; finalized when it goes.
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Parameters count from 1. Texts are UTF-8 bound with their byte length, so a code 0
    // inside them stays.
    void bind(int index, std::int64_t value);
    void bindText(int index, const QByteArray& utf8);
    void bindBlob(int index, const QByteArray& bytes);

    // Runs to the next row: true when there is one, false when the statement is done.
    bool step();
    // Runs a statement that yields no rows, then makes it ready to run again.
    void run();
    void reset();

    int columnCount() const;
    // The column's index, its name compared without regard to case; none when absent.
    std::optional<int> columnNamed(std::string_view name) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int columnType(int column) const;
    std::int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    // The value's bytes as stored (code 0 included); empty for NULL.
    QByteArray columnBytes(int column) const;
    // The same bytes without a copy, valid until the next step or reset.
    QByteArrayView columnView(int column) const;

private:
    friend class Db;
    Statement(sqlite3* db, sqlite3_stmt* stmt, std::shared_ptr<Untrusted> untrusted);
    [[noreturn]] void fail(const char* what) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::shared_ptr<Untrusted> untrusted_;
};

} // namespace sqlite
