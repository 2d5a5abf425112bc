#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/alloc/BlockPool.h"
#include "engine/core/Log.h"

namespace kv {
namespace {

// SQLite's memory comes from a recycling pool: a timed save in play prepares and runs the same
// statements and touches the same pages every time, and once it has run takes nothing from the
// heap. Set before SQLite starts (it accepts a configuration only then).
BlockPool& SqlPool() {
    static BlockPool& pool = BlockPool::Named("sqlite");
    return pool;
}
void* SqlMalloc(int n) {
    return SqlPool().Allocate(size_t(n));
}
void SqlFree(void* p) {
    SqlPool().Release(p);
}
void* SqlRealloc(void* p, int n) {
    return SqlPool().Reallocate(p, size_t(n));
}
int SqlSize(void* p) {
    return int(BlockPool::SizeOf(p));
}
int SqlRoundup(int n) {
    return int(BlockPool::RoundUp(size_t(n)));
}
int SqlInit(void*) {
    return SQLITE_OK;
}
void SqlShutdown(void*) {}

struct SqlMemory {
    int rc;
    SqlMemory() {
        static const sqlite3_mem_methods methods = {SqlMalloc,  SqlFree, SqlRealloc,  SqlSize,
                                                    SqlRoundup, SqlInit, SqlShutdown, nullptr};
        SqlPool();
        rc = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
    }
};
__attribute__((init_priority(101))) SqlMemory gSqlMemory;

constexpr const char* kWhere = "PrefsStore";

// The value column has no declared type on purpose: any affinity would turn the text "007"
// into the integer 7, while an untyped column keeps each value in the type it was written as,
// which is also how a read tells an int from a float from a text.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

std::string DbError(sqlite3* db, const char* what) {
    std::string s = what;
    s += ": ";
    s += db ? sqlite3_errmsg(db) : "out of memory";
    return s;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = std::string(sql) + ": " + (msg ? msg : sqlite3_errmsg(db));
    sqlite3_free(msg);
    return false;
}

// Runs a statement that returns one text row (pragmas) and hands back that text.
bool QueryText(sqlite3* db, const char* sql, std::string& out, std::string& error) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        error = DbError(db, sql);
        return false;
    }
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
        rc = SQLITE_DONE;
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        error = DbError(db, sql);
        return false;
    }
    return true;
}

// Loads every row of the prefs table; returns SQLITE_DONE when all were read.
template <class Map>
int ReadValues(sqlite3* db, Map& values) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
        return SQLITE_ERROR;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        if (!k) continue;
        std::string key(reinterpret_cast<const char*>(k), size_t(sqlite3_column_bytes(st, 0)));
        switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER:
                values[key] = int64_t(sqlite3_column_int64(st, 1));
                break;
            case SQLITE_FLOAT:
                values[key] = sqlite3_column_double(st, 1);
                break;
            case SQLITE_TEXT: {
                const unsigned char* t = sqlite3_column_text(st, 1);
                values[key] =
                    std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, 1)));
                break;
            }
            default:
                break;  // NULL (a NaN float is stored as NULL) or a blob: reads as absent
        }
    }
    sqlite3_finalize(st);
    return rc;
}

// Errors that say the file or its folder cannot be written, as opposed to a damaged file.
bool IsReadOnlyError(int code) {
    code &= 0xff;
    return code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM;
}

std::string UtcStamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

void RemoveQuietly(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::remove(p, ec);
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
    return std::filesystem::path(p.string() + suffix);
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
    Close();
}

PrefsStore& PrefsStore::Instance() {
    // The log's state is made first so that it outlives the store, whose destructor still saves.
    static const bool logFirst = (Log::ErrorCount(), true);
    (void)logFirst;
    static PrefsStore store;
    return store;
}

std::filesystem::path PrefsStore::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "korvane";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "korvane";
    return std::filesystem::path("data");
}

bool PrefsStore::Open(const std::filesystem::path& dataDir) {
    if (gSqlMemory.rc != SQLITE_OK) {
        static bool told = false;
        if (!told)
            Log::Warning(kWhere,
                         "SQLite started before its memory pool was set; saves allocate from the heap");
        told = true;
    }
    Close();
    quarantined_.clear();
    readOnly_ = false;
    path_ = dataDir / kFileName;

    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        Log::Error(kWhere, "cannot create data folder " + dataDir.string() + ": " + ec.message() +
                               "; preferences are kept in memory only");
        return false;
    }

    std::string error;
    OpenResult r = OpenFile(error);
    if (r == OpenResult::Ok) return true;
    if (r == OpenResult::ReadOnly) {
        CloseDb();
        LoadReadOnly();
        readOnly_ = true;
        Log::Warning(kWhere, path_.string() + " cannot be written (" + error +
                                 "); the game runs on in memory and keeps nothing of this session");
        return false;
    }
    if (r == OpenResult::Unavailable) {
        CloseDb();
        values_.clear();
        Log::Error(kWhere, "cannot use " + path_.string() + " (" + error +
                               "); the file is left as it is and preferences are kept in memory only");
        return false;
    }

    CloseDb();
    Quarantine(error);
    values_.clear();
    if (OpenFile(error) == OpenResult::Ok) return true;

    CloseDb();
    values_.clear();
    Log::Error(kWhere,
               "cannot create " + path_.string() + ": " + error + "; preferences are kept in memory only");
    return false;
}

PrefsStore::OpenResult PrefsStore::OpenFile(std::string& error) {
    // What the file says about itself decides whether it is set aside: a damaged or foreign file
    // is; a file that is locked, read-only or on a failing disk is left alone.
    auto fail = [&](std::string what) {
        int code = sqlite3_errcode(db_) & 0xff;
        error = std::move(what);
        if (IsReadOnlyError(code)) return OpenResult::ReadOnly;
        return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR
                   ? OpenResult::Damaged
                   : OpenResult::Unavailable;
    };
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = DbError(db_, "open");
        return IsReadOnlyError(rc) ? OpenResult::ReadOnly : OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 250);  // the analytics outbox writes to the same file from its thread
    // SQLite falls back to read-only by itself when the file cannot be opened for writing.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error = "the file is read-only";
        return OpenResult::ReadOnly;
    }

    std::string check;
    if (!QueryText(db_, "PRAGMA integrity_check", check, error)) return fail(error);
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');
        if (check.size() > 300) check.resize(300);
        error = "integrity check failed: " + check;
        return OpenResult::Damaged;
    }
    // A database of ours holds this table with these columns; any other is not ours to use.
    std::string tables;
    if (!QueryText(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", tables,
                   error))
        return fail(error);
    const bool hasTable = tables != "0";
    values_.clear();
    if (hasTable) {
        if (int rc = ReadValues(db_, values_); rc != SQLITE_DONE) {
            values_.clear();
            return fail(DbError(db_, "read"));
        }
        PrepareWrites();
    }

    std::string mode;
    if (!QueryText(db_, "PRAGMA journal_mode=WAL", mode, error)) return fail(error);
    if (mode != "wal") {
        error = "cannot switch to WAL (journal mode " + mode + ")";
        return OpenResult::Unavailable;
    }
    if (!Exec(db_, "PRAGMA synchronous=NORMAL", error)) return fail(error);
    fullSync_ = false;
    if (!hasTable && !Exec(db_, kSchema, error)) return fail(error);

    if (sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &delete_, nullptr) != SQLITE_OK)
        return fail(DbError(db_, "prepare"));
    unsynced_ = false;
    commits_ = 0;
    return OpenResult::Ok;
}

void PrefsStore::LoadReadOnly() {
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    // Read-only mode still wants the journal's shared memory, which an unwritable folder cannot
    // hold; then the file is read as it stands, without its journal.
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        std::string uri = "file:" + path_.string() + mode;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) rc = ReadValues(db, values_);
        sqlite3_close(db);
        if (rc == SQLITE_DONE) {
            PrepareWrites();
            return;
        }
        values_.clear();
    }
    Log::Warning(kWhere, "cannot read " + path_.string() + " either; starting on defaults");
}

void PrefsStore::CloseDb() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    upsert_ = delete_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void PrefsStore::Quarantine(const std::string& why) {
    std::string stamp = ".corrupt-" + UtcStamp();
    std::filesystem::path target = WithSuffix(path_, stamp);
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec) && n < 1000; ++n)
        target = WithSuffix(path_, stamp + "-" + std::to_string(n));

    std::filesystem::rename(path_, target, ec);
    if (ec) {
        Log::Error(kWhere, "cannot move bad database " + path_.string() + " aside (" + ec.message() +
                               "); deleting it");
        RemoveQuietly(path_);
        target.clear();
    } else {
        // The journal belongs to the bad file: keep it beside it, or a fresh database would replay it.
        std::filesystem::path wal = WithSuffix(path_, "-wal");
        if (std::filesystem::exists(wal, ec)) {
            std::filesystem::rename(wal, WithSuffix(target, "-wal"), ec);
            if (ec) RemoveQuietly(wal);
        }
    }
    RemoveQuietly(WithSuffix(path_, "-shm"));
    quarantined_ = target;
    Log::Warning(kWhere, "database " + path_.string() + " is unusable (" + why + "); " +
                             (target.empty() ? std::string("it was deleted")
                                             : "moved aside to " + target.filename().string()) +
                             " and the game starts on defaults");
}

void PrefsStore::Close() {
    if (db_ && HasPendingWrites()) Save();
    CloseWithoutSaving();
}

void PrefsStore::CloseWithoutSaving() {
    CloseDb();
    values_.clear();
    ClearPending();
    deleteAllPending_ = false;
    sinceFirstPending_ = 0;
    unsynced_ = false;
    failingSince_ = 0;
}

std::vector<std::pair<std::string, PrefsStore::Value>> PrefsStore::Entries() const {
    std::vector<std::pair<std::string, Value>> out(values_.begin(), values_.end());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

void PrefsStore::SetValue(std::string_view key, Value value) {
    Put(key, std::move(value));
}

const PrefsStore::Value* PrefsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key);
    if (!v || !std::holds_alternative<int64_t>(*v)) return defaultValue;
    // A value written outside the game can be wider than an int: saturate rather than wrap.
    int64_t i = std::get<int64_t>(*v);
    return int(std::clamp<int64_t>(i, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    if (!v || !std::holds_alternative<double>(*v)) return defaultValue;
    // Likewise a double beyond a float's range (converting it would be undefined): saturate.
    constexpr double kMax = std::numeric_limits<float>::max();
    return float(std::clamp(std::get<double>(*v), -kMax, kMax));
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    if (!v || !std::holds_alternative<std::string>(*v)) return std::string(defaultValue);
    return std::get<std::string>(*v);
}

bool PrefsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void PrefsStore::Put(std::string_view key, Value v) {
    if (!HasPendingWrites()) sinceFirstPending_ = 0;
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), v);
    else
        it->second = v;
    MarkPending(key, std::move(v));
}

void PrefsStore::MarkPending(std::string_view key, std::optional<Value> v) {
    auto p = pending_.find(key);
    if (p == pending_.end()) {
        pending_.emplace(std::string(key), Pending{std::move(v), true});
        ++pendingCount_;
        return;
    }
    if (!p->second.pending) {
        p->second.pending = true;
        ++pendingCount_;
    }
    p->second.value = std::move(v);
}

void PrefsStore::ClearPending() {
    pending_.clear();
    pendingCount_ = 0;
}

void PrefsStore::PrepareWrites() {
    pending_.reserve(values_.size());
    for (const auto& [key, value] : values_) pending_.try_emplace(key, Pending{std::nullopt, false});
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Put(key, int64_t(value));
}
void PrefsStore::SetFloat(std::string_view key, float value) {
    Put(key, double(value));
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (!HasPendingWrites()) sinceFirstPending_ = 0;
    if (deleteAllPending_) {
        // Everything in the file goes anyway; only forget a write made since.
        if (auto p = pending_.find(key); p != pending_.end() && p->second.pending) {
            p->second.pending = false;
            --pendingCount_;
        }
        return;
    }
    MarkPending(key, std::nullopt);
}

void PrefsStore::DeleteAll() {
    if (!HasPendingWrites()) sinceFirstPending_ = 0;
    values_.clear();
    ClearPending();
    deleteAllPending_ = true;
}

bool PrefsStore::Save() {
    if (!HasPendingWrites()) {
        if (!db_ || !unsynced_) return true;
        // Earlier timed saves are committed but not synced: a checkpoint syncs the journal.
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK)
            unsynced_ = false;
        return true;
    }
    return Commit(true);
}

void PrefsStore::Tick(double realDeltaSeconds) {
    if (!HasPendingWrites() || !db_) return;
    if (realDeltaSeconds > 0) sinceFirstPending_ += realDeltaSeconds;
    if (sinceFirstPending_ < autoSaveDelay_) return;
    // A failed save waits another full delay instead of retrying every frame.
    if (!Commit(false)) sinceFirstPending_ = 0;
}

bool PrefsStore::Commit(bool durable) {
    if (!db_) return false;
    std::string error;
    if (durable != fullSync_) {
        if (!Exec(db_, durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", error)) {
            return SaveFailed(error);
        }
        fullSync_ = durable;
    }
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) {
        return SaveFailed(error);
    }
    bool ok = true;
    if (deleteAllPending_) ok = Exec(db_, "DELETE FROM prefs", error);
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        if (!it->second.pending) continue;
        const std::string& key = it->first;
        const std::optional<Value>& value = it->second.value;
        sqlite3_stmt* st = value ? upsert_ : delete_;
        sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (value) {
            const Value& v = *value;
            if (const int64_t* i = std::get_if<int64_t>(&v))
                sqlite3_bind_int64(st, 2, *i);
            else if (const double* d = std::get_if<double>(&v))
                sqlite3_bind_double(st, 2, *d);
            else {
                const std::string& s = std::get<std::string>(v);
                sqlite3_bind_text(st, 2, s.data(), int(s.size()), SQLITE_STATIC);
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            error = DbError(db_, "write") + " (key \"" + key + "\")";
            ok = false;
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    if (ok) ok = Exec(db_, "COMMIT", error);
    if (!ok) {
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
        return SaveFailed(error);
    }
    for (auto& [key, p] : pending_) p.pending = false;
    pendingCount_ = 0;
    deleteAllPending_ = false;
    sinceFirstPending_ = 0;
    unsynced_ = !durable;
    ++commits_;
    if (failingSince_ > 0) Log::Info(kWhere, "saving to " + path_.string() + " works again");
    failingSince_ = 0;
    return true;
}

bool PrefsStore::SaveFailed(const std::string& error) {
    // One line per spell of failures: a disk that stays full would otherwise fill the log.
    if (failingSince_++ == 0)
        Log::Error(kWhere, "save to " + path_.string() + " failed, will retry: " + error);
    return false;
}

}  // namespace kv
