/*
 * Moves analytics events from callers to a SQLite table through a queue. Append pushes to queue_
 * and wakes the writer; WriteQueuedBatch takes rows off the front and commits them, or puts them
 * in memory_ when there is no database. Peek and Delete then work on whichever of the two holds
 * the rows. mu_ guards the queue, memory_ and counters, dbMu_ the connection; where both are held,
 * dbMu_ is taken first. Builds without threads run the same batches inside Append, Flush and
 * Close.
 */
#include "engine/prefs/EventOutbox.h"

#include <sqlite3.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"

namespace kv {

namespace {

// Bounds one transaction, and so how long the file stays locked: 1200 queued events go as 500, 500
// and 200.
constexpr size_t kBatchRows = 500;

// db can be null, as SQLite hands back no handle when it can't allocate one.
std::string DbError(sqlite3* db, const char* what) {
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database");
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = std::string(sql) + ": " + (msg ? msg : sqlite3_errmsg(db));
    sqlite3_free(msg);
    return false;
}

}  // namespace

EventOutbox& EventOutbox::Instance() {
    static EventOutbox outbox;
    return outbox;
}

EventOutbox::~EventOutbox() {
    Close();
}

bool EventOutbox::Open(const std::filesystem::path& dbFile) {
    // Joins an earlier writer, so the reset below can't race with it.
    Close();
    {
        std::lock_guard l(mu_);
        stop_ = false;
        open_ = true;
        appended_ = 0;
        writtenThrough_ = 0;
        dropLogged_ = failLogged_ = false;
        memory_.clear();
        nextMemorySeq_ = 1;
    }
    std::string error;
    if (!dbFile.empty()) {
        // Held locally until every setup step has passed. Clearing it after the handover keeps the
        // close below for failures, where SQLite usually still returns a handle that must be
        // closed.
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // The profile store commits to the same file from the main thread: wait for each other a
        // little rather than fail, since both transactions are short.
        if (rc == SQLITE_OK) sqlite3_busy_timeout(db, 2000);
        std::string create = std::string("CREATE TABLE IF NOT EXISTS ") + kTable +
                             " (seq INTEGER PRIMARY KEY AUTOINCREMENT, time_unix_nano INTEGER NOT NULL,"
                             " name TEXT NOT NULL, payload TEXT NOT NULL)";
        if (rc != SQLITE_OK) {
            error = DbError(db, "open");
        } else if (sqlite3_db_readonly(db, "main") == 1) {
            error = "the file is read-only";
        } else if (Exec(db, "PRAGMA journal_mode=WAL", error) &&
                   Exec(db, "PRAGMA synchronous=NORMAL", error) && Exec(db, create.c_str(), error)) {
            std::lock_guard l(dbMu_);
            db_ = db;
            db = nullptr;
        }
        if (db) sqlite3_close(db);
    } else {
        error = "no profile database";
    }
    if (!db_)
        Log::Warning("EventOutbox", "analytics events are kept in memory for this session (" +
                                        dbFile.string() + ": " + error + ")");
    // Started last: the writer chooses between table and memory by db_, which must be settled.
    // Events appended before this wait in the queue.
    if constexpr (kHasThreads) writer_ = std::thread([this] { WriterLoop(); });
    return db_ != nullptr;
}

void EventOutbox::Close() {
    {
        std::lock_guard l(mu_);
        if (!open_) return;
        // Set under mu_, so the writer can't miss it between testing its condition and going to
        // sleep.
        stop_ = true;
    }
    wake_.notify_all();
    // mu_ must be free here, since the writer needs it to drain the queue. Rows are left over only
    // if a write fails while stopping.
    if (writer_.joinable()) writer_.join();
    if constexpr (!kHasThreads) WriteInPlace();
    std::lock_guard dl(dbMu_);
    std::lock_guard l(mu_);
    if (!queue_.empty())
        Log::Warning("EventOutbox", std::to_string(queue_.size()) + " analytics events could not be written");
    queue_.clear();
    memory_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    open_ = false;
}

void EventOutbox::Append(std::string name, std::string payloadJson, int64_t timeUnixNano) {
    {
        std::lock_guard l(mu_);
        if (!open_) return;
        ++appended_;
        // Rows in memory_ left the queue earlier and so are older; they are dropped first.
        if (queue_.size() + memory_.size() >= kMaxRows) {
            if (!dropLogged_)
                Log::Warning("EventOutbox", "the outbox is full; the oldest analytics events are dropped");
            dropLogged_ = true;
            if (!memory_.empty())
                memory_.pop_front();
            else if (!queue_.empty()) {
                queue_.pop_front();
                // A dropped event counts as written, or Flush would wait for it forever: with 10
                // appended and 1 dropped, the 9 writes still bring the count to 10. Rows in
                // memory_ were counted when they moved there.
                ++writtenThrough_;
            }
        }
        queue_.push_back({timeUnixNano, std::move(name), std::move(payloadJson)});
    }
    wake_.notify_one();
    if constexpr (!kHasThreads) WriteInPlace();
}

void EventOutbox::Flush() {
    if constexpr (!kHasThreads) {
        WriteInPlace();
        return;
    }
    std::unique_lock l(mu_);
    if (!open_) return;
    // Fixed at entry, so events appended during the wait don't prolong it. While writes fail, the
    // wait lasts until a retry succeeds or Close sets stop_.
    int64_t target = appended_;
    written_.wait(l, [&] { return writtenThrough_ >= target || stop_; });
}

bool EventOutbox::WriteBatch(const std::vector<Pending>& batch, std::string& error) {
    // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
    // halfway through the inserts.
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
    std::string sql =
        std::string("INSERT INTO ") + kTable + " (time_unix_nano, name, payload) VALUES (?, ?, ?)";
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < batch.size(); ++i) {
        sqlite3_bind_int64(st, 1, batch[i].time);
        sqlite3_bind_text(st, 2, batch[i].name.data(), int(batch[i].name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, batch[i].payload.data(), int(batch[i].payload.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
        // A statement must be reset before it can be bound again for the next row.
        sqlite3_reset(st);
    }
    // Read before the calls below can replace the connection's last error.
    if (!ok) error = DbError(db_, "insert");
    sqlite3_finalize(st);
    if (ok) {
        // Keep the table bounded: the oldest rows go first.
        std::string trim = std::string("DELETE FROM ") + kTable + " WHERE seq <= (SELECT MAX(seq) FROM " +
                           kTable + ") - " + std::to_string(kMaxRows);
        // Trims by seq range: with a highest seq of 50120, rows up to 120 go. Sharing the
        // transaction means inserts and trimming take effect together.
        ok = Exec(db_, trim.c_str(), error) && Exec(db_, "COMMIT", error);
    }
    if (!ok) {
        // A separate string, so a failing ROLLBACK doesn't hide the first error.
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
    }
    return ok;
}

void EventOutbox::WriterLoop() {
    std::unique_lock l(mu_);
    for (;;) {
        wake_.wait(l, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopping and nothing left
        if (!WriteQueuedBatch(l)) {
            // The batch is tried again; the game never waits on it.
            if (stop_) break;
            // Only stop_ cuts the pause short; new events don't. One last attempt follows before
            // the loop ends.
            wake_.wait_for(l, std::chrono::seconds(1), [&] { return stop_; });
        }
    }
    // Releases a Flush still waiting when the last batch failed.
    written_.notify_all();
}

void EventOutbox::WriteInPlace() {
    std::unique_lock l(mu_);
    // A failed write waits for the next event or flush, as the thread would wait a second.
    while (!queue_.empty() && WriteQueuedBatch(l)) {
    }
}

bool EventOutbox::WriteQueuedBatch(std::unique_lock<std::mutex>& l) {
    size_t n = std::min(queue_.size(), kBatchRows);
    std::vector<Pending> batch(std::make_move_iterator(queue_.begin()),
                               std::make_move_iterator(queue_.begin() + n));
    queue_.erase(queue_.begin(), queue_.begin() + n);
    // The disk work runs without mu_, so Append can go on queueing meanwhile.
    l.unlock();
    bool ok = true;
    std::string error;
    {
        std::lock_guard dl(dbMu_);
        if (db_) ok = WriteBatch(batch, error);
    }
    l.lock();
    if (!db_) {
        // These rows get their own seqs, so Peek and Delete work as they do with a table.
        for (auto& p : batch)
            memory_.push_back({nextMemorySeq_++, p.time, std::move(p.name), std::move(p.payload)});
    } else if (!ok) {
        if (!failLogged_) Log::Warning("EventOutbox", "analytics events could not be written: " + error);
        failLogged_ = true;
        // Pushed last to first to restore the order: A, B, C go back ahead of a newer D as A, B,
        // C, D.
        for (size_t i = batch.size(); i-- > 0;) queue_.push_front(std::move(batch[i]));
        return false;
    } else if (failLogged_) {
        Log::Info("EventOutbox", "analytics events are written again");
        // The next run of failures is logged again.
        failLogged_ = false;
    }
    writtenThrough_ += int64_t(batch.size());
    written_.notify_all();
    return true;
}

// Rows stay until Delete, so a second Peek returns the same ones. Events still queued are not
// included.
std::vector<OutboxEvent> EventOutbox::Peek(size_t max) {
    std::vector<OutboxEvent> out;
    {
        std::lock_guard dl(dbMu_);
        if (db_) {
            std::string sql = std::string("SELECT seq, time_unix_nano, name, payload FROM ") + kTable +
                              " ORDER BY seq LIMIT ?";
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
                sqlite3_bind_int64(st, 1, int64_t(max));
                while (sqlite3_step(st) == SQLITE_ROW) {
                    OutboxEvent e;
                    e.seq = sqlite3_column_int64(st, 0);
                    e.timeUnixNano = sqlite3_column_int64(st, 1);
                    auto text = [&](int c) {
                        const unsigned char* t = sqlite3_column_text(st, c);
                        // The byte count is asked for after the text, once any conversion is done,
                        // and keeps embedded zero bytes.
                        return std::string(t ? reinterpret_cast<const char*>(t) : "",
                                           size_t(sqlite3_column_bytes(st, c)));
                    };
                    e.name = text(2);
                    e.payloadJson = text(3);
                    out.push_back(std::move(e));
                }
            }
            sqlite3_finalize(st);
            return out;
        }
    }
    std::lock_guard l(mu_);
    for (size_t i = 0; i < memory_.size() && i < max; ++i) out.push_back(memory_[i]);
    return out;
}

bool EventOutbox::Delete(const std::vector<int64_t>& seqs) {
    if (seqs.empty()) return true;
    {
        std::lock_guard dl(dbMu_);
        if (db_) {
            std::string error;
            if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
            std::string sql = std::string("DELETE FROM ") + kTable + " WHERE seq = ?";
            sqlite3_stmt* st = nullptr;
            bool ok = sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
            // One transaction for all seqs: either all go or none. A seq that isn't in the table
            // deletes nothing and is no error.
            for (size_t i = 0; ok && i < seqs.size(); ++i) {
                sqlite3_bind_int64(st, 1, seqs[i]);
                ok = sqlite3_step(st) == SQLITE_DONE;
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            ok = ok && Exec(db_, "COMMIT", error);
            if (!ok) Exec(db_, "ROLLBACK", error);
            return ok;
        }
    }
    std::lock_guard l(mu_);
    // Counts matches so the scan can end early: for seqs 1 and 2 it stops after the first two
    // rows.
    size_t k = 0;
    for (auto it = memory_.begin(); it != memory_.end() && k < seqs.size();) {
        bool hit = false;
        for (int64_t s : seqs) hit = hit || s == it->seq;
        if (hit) {
            it = memory_.erase(it);
            ++k;
        } else {
            ++it;
        }
    }
    return true;
}

int64_t EventOutbox::Count() {
    int64_t n = 0;
    {
        std::lock_guard dl(dbMu_);
        if (db_) {
            std::string sql = std::string("SELECT COUNT(*) FROM ") + kTable;
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                n = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
        }
    }
    std::lock_guard l(mu_);
    // memory_ fills only when there is no database, so no row is counted twice.
    return n + int64_t(memory_.size() + queue_.size());
}

int64_t EventOutbox::AppendedCount() const {
    std::lock_guard l(mu_);
    // Includes dropped events, and keeps its value after Close until the next Open.
    return appended_;
}

}  // namespace kv
