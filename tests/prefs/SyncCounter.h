// Counts the syncs SQLite asks of the files it writes: a VFS that forwards everything to the
// default one, installed as the default for the rest of the process (connections keep pointing
// at it, so it never goes away). Databases opened after Install() go through it, so a test sees
// whether a save reached the disk or only the kernel.
#pragma once

#include <sqlite3.h>

#include <vector>

namespace kv::test {

// Wraps each file SQLite opens through this VFS: Open puts a Wrapped header in front of the real
// VFS's file object, and the functions in kMethods step past that header to call the real file's
// own methods. SyncFile alone does more, adding an entry to syncs before it forwards. Install must
// come before sqlite3_open, because a connection takes its VFS when it is opened. Tests then read
// the entries with Count and drop earlier ones with Clear.
class SyncCounter {
  public:
    enum class File { Database, Journal, Other };
    struct Sync {
        File file;
        int flags;  // SQLITE_SYNC_NORMAL or SQLITE_SYNC_FULL, maybe with SQLITE_SYNC_DATAONLY
    };

    // Later calls return the same counter with its entries still in place, so call Clear() before
    // the step to be measured.
    static SyncCounter& Install() {
        static SyncCounter counter;
        return counter;
    }
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;

    int Count(File f) const {
        int n = 0;
        for (const Sync& s : syncs)
            if (s.file == f) ++n;
        return n;
    }
    int Count() const { return int(syncs.size()); }
    void Clear() { syncs.clear(); }

    std::vector<Sync> syncs;

  private:
    // The default VFS is looked up before this one is registered; afterwards the lookup would
    // return this VFS, and Open would call itself without end.
    SyncCounter() : real_(sqlite3_vfs_find(nullptr)), vfs_(*real_) {
        vfs_.zName = "korvane-sync-counter";
        // SQLite allocates this many bytes per file, so they must hold the header and the real
        // VFS's object behind it.
        vfs_.szOsFile = int(sizeof(Wrapped)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }

    // base must stay first: SQLite only knows a sqlite3_file*, which the methods cast back to
    // Wrapped*.
    struct Wrapped {
        sqlite3_file base;
        SyncCounter* owner;
        File kind;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<Wrapped*>(f)->real(); }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<SyncCounter*>(vfs->pAppData);
        auto* w = reinterpret_cast<Wrapped*>(f);
        // SQLite calls xClose only when pMethods is set, so it stays null until the real open has
        // set its own.
        w->base.pMethods = nullptr;
        w->owner = self;
        // Only the write-ahead log counts as Journal; a rollback journal lands in Other.
        w->kind = (flags & SQLITE_OPEN_MAIN_DB) ? File::Database
                  : (flags & SQLITE_OPEN_WAL)   ? File::Journal
                                                : File::Other;
        w->real()->pMethods = nullptr;
        // The real VFS gets its own pointer, not vfs, whose pAppData now holds this counter.
        int rc = self->real_->xOpen(self->real_, name, w->real(), flags, outFlags);
        // SQLite closes a file whose methods are set, even when opening it failed.
        if (w->real()->pMethods) w->base.pMethods = &kMethods;
        return rc;
    }
    static int Close(sqlite3_file* f) {
        sqlite3_file* r = Real(f);
        return r->pMethods->xClose(r);
    }
    static int SyncFile(sqlite3_file* f, int flags) {
        auto* w = reinterpret_cast<Wrapped*>(f);
        // Recorded before forwarding, so a sync that fails is counted too.
        w->owner->syncs.push_back({w->kind, flags});
        return w->real()->pMethods->xSync(w->real(), flags);
    }

    // Entries are matched by position to sqlite3_io_methods. The leading 3 is its version, the one
    // that has xFetch and xUnfetch.
    static constexpr sqlite3_io_methods kMethods = {
        3,
        &Close,
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xRead(Real(f), b, n, o);
        },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xWrite(Real(f), b, n, o);
        },
        [](sqlite3_file* f, sqlite3_int64 s) { return Real(f)->pMethods->xTruncate(Real(f), s); },
        &SyncFile,
        [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); },
        [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); },
        [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); },
        [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
        [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
            return Real(f)->pMethods->xShmMap(Real(f), pg, sz, ext, p);
        },
        [](sqlite3_file* f, int off, int n, int fl) {
            return Real(f)->pMethods->xShmLock(Real(f), off, n, fl);
        },
        [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
        [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return Real(f)->pMethods->xFetch(Real(f), o, n, p);
        },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); },
    };

    // Must be declared before vfs_, which is initialised as a copy of *real_.
    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
};

}  // namespace kv::test
