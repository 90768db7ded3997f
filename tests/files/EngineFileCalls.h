/*
 * Builds a database-engine file system that wraps whichever one is the default at construction and
 * stands in for it as the default until destruction. The constructor fills in every entry of the
 * file-system table, forwarding all but delete unchanged. Open places the real file right behind
 * the wrapper's own record and hands out a method table in which write, truncate and sync ask the
 * hook first. Because the engine needs plain function pointers, every entry reaches the live
 * instance through the static self() pointer rather than through captured state.
 */
#pragma once

// The database engine's file system with a hook in front of every call that changes a file
// (write, truncate, sync, remove): the hook may kill the process there, or fail the call.
// While it lives it is the engine's default, so every connection opened meanwhile, the
// program's own included, goes through it. One at a time.

#include <sqlite3.h>

#include <cassert>
#include <functional>
#include <utility>

class EngineFileCalls {
public:
    // The call about to be made and the file it changes (none for a file of the engine's
    // own); answers SQLITE_OK to let it through, or the error it fails with.
    enum class Call { Write, Truncate, Sync, Remove };
    using Hook = std::function<int(Call call, const char* file)>;

    explicit EngineFileCalls(Hook hook) : hook_(std::move(hook)) {
        // A second instance would overwrite the pointer that every entry routes through, and the
        // first instance's hook would no longer be called.
        assert(self() == nullptr);
        self() = this;
        // A null name asks the engine for its current default, so whatever is wrapped here is what
        // the destructor restores.
        base_ = sqlite3_vfs_find(nullptr);
        vfs_.iVersion = 3;
        // The engine allocates one block of this size per open file: the File record first, then
        // the wrapped file's own bytes. For example, with 24 bytes for File and 120 for the base,
        // each block is 144 bytes.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.mxPathname = base_->mxPathname;
        vfs_.zName = "kestrane-test-engine-calls";
        vfs_.xOpen = &EngineFileCalls::open;
        vfs_.xDelete = [](sqlite3_vfs*, const char* name, int syncFolder) {
            // A non-zero answer becomes the delete's result, and the file stays in place;
            // SQLITE_OK, being zero, lets the real delete run.
            if (const int rc = self()->hook_(Call::Remove, name)) {
                return rc;
            }
            return base()->xDelete(base(), name, syncFolder);
        };
        // These entries pass straight through; they are capture-free lambdas so they convert to
        // the plain function pointers the table holds.
        vfs_.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return base()->xAccess(base(), name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
            return base()->xFullPathname(base(), name, n, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs*, const char* name) { return base()->xDlOpen(base(), name); };
        vfs_.xDlError = [](sqlite3_vfs*, int n, char* out) { base()->xDlError(base(), n, out); };
        vfs_.xDlSym = [](sqlite3_vfs*, void* lib, const char* name) {
            return base()->xDlSym(base(), lib, name);
        };
        vfs_.xDlClose = [](sqlite3_vfs*, void* lib) { base()->xDlClose(base(), lib); };
        vfs_.xRandomness = [](sqlite3_vfs*, int n, char* out) {
            return base()->xRandomness(base(), n, out);
        };
        vfs_.xSleep = [](sqlite3_vfs*, int us) { return base()->xSleep(base(), us); };
        vfs_.xCurrentTime = [](sqlite3_vfs*, double* now) {
            return base()->xCurrentTime(base(), now);
        };
        vfs_.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
            return base()->xGetLastError(base(), n, out);
        };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* now) {
            return base()->xCurrentTimeInt64(base(), now);
        };
        vfs_.xSetSystemCall = [](sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
            return base()->xSetSystemCall(base(), name, call);
        };
        vfs_.xGetSystemCall = [](sqlite3_vfs*, const char* name) {
            return base()->xGetSystemCall(base(), name);
        };
        vfs_.xNextSystemCall = [](sqlite3_vfs*, const char* name) {
            return base()->xNextSystemCall(base(), name);
        };
        // The argument 1 makes this the default, so any connection opened without naming a file
        // system uses the wrapper.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~EngineFileCalls() {
        // Unregistering first and then registering the saved base as default puts the engine's
        // choice back to what the constructor found.
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
        self() = nullptr;
    }
    EngineFileCalls(const EngineFileCalls&) = delete;
    EngineFileCalls& operator=(const EngineFileCalls&) = delete;

private:
    // The engine's file, the real one right behind it in the same block.
    struct File {
        // Must stay first: the engine hands back this address as a sqlite3_file*, and the casts to
        // File* rely on it.
        sqlite3_file base;
        // Points just past this record, into the rest of the block sized in the constructor.
        sqlite3_file* real;
        const char* name; // valid until the file is closed
    };

    // A function-local static lets this header-only class keep its current-instance pointer
    // without a separate definition.
    static EngineFileCalls*& self() {
        static EngineFileCalls* current = nullptr;
        return current;
    }
    static sqlite3_vfs* base() { return self()->base_; }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static int hook(sqlite3_file* f, Call call) {
        return self()->hook_(call, reinterpret_cast<File*>(f)->name);
    }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
        auto* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->name = name;
        const int rc = base()->xOpen(base(), name, file->real, flags, out);
        // When the real open leaves no methods, the wrapper reports none either, so the engine
        // will not call close on a file that never opened.
        file->base.pMethods = file->real->pMethods != nullptr ? &kMethods : nullptr;
        return rc;
    }

    // Version 3 takes the shared-memory and memory-map entries too; all of these entries forward
    // unchanged except write, truncate and sync.
    static inline const sqlite3_io_methods kMethods = {
        3,
        [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
        [](sqlite3_file* f, void* buffer, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xRead(real(f), buffer, n, at);
        },
        [](sqlite3_file* f, const void* buffer, int n, sqlite3_int64 at) {
            // Same rule as for delete: a non-zero hook answer is returned in place of the write,
            // and nothing reaches the real file.
            if (const int rc = hook(f, Call::Write)) {
                return rc;
            }
            return real(f)->pMethods->xWrite(real(f), buffer, n, at);
        },
        [](sqlite3_file* f, sqlite3_int64 size) {
            if (const int rc = hook(f, Call::Truncate)) {
                return rc;
            }
            return real(f)->pMethods->xTruncate(real(f), size);
        },
        [](sqlite3_file* f, int flags) {
            if (const int rc = hook(f, Call::Sync)) {
                return rc;
            }
            return real(f)->pMethods->xSync(real(f), flags);
        },
        [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
        [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        },
        [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        },
        [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); },
        [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return real(f)->pMethods->xFetch(real(f), at, n, out);
        },
        [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return real(f)->pMethods->xUnfetch(real(f), at, p);
        },
    };

    Hook hook_;
    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
};
