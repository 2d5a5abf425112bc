// The analytics outbox: events waiting to leave the device, kept in a table of the profile
// database so that a crash, a kill or a flat battery loses none that was written.
//
// Contract:
// - `Append` never touches the disk: it queues the event and returns at once. One writer thread
//   commits queued events, a batch per transaction, so a frame never waits on a write. A row is
//   (seq, time, name, payload as JSON text); seq is given by the database when the row is
//   written, grows by one per row and is never reused, so it is the order events happened in.
// - A row is written whole or not at all (one transaction per batch): a process killed in the
//   middle of a write leaves every earlier batch and nothing of the one in flight.
// - `Peek` returns the oldest written rows; `Delete` removes rows by seq once someone (the
//   uploader) has handed them on. Both are safe from any thread.
// - When the database cannot be opened or written (a read-only or locked profile store), the
//   outbox keeps its rows in memory for the session, logs that once, and goes on.
// - The queue and the in-memory table are bounded: past `kMaxRows` the oldest rows are dropped
//   (logged once per session), so a device that never reaches a server cannot fill its disk.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace kv {

struct OutboxEvent {
    int64_t seq = 0;
    int64_t timeUnixNano = 0;
    std::string name;
    std::string payloadJson;  // a JSON object of text values, "{}" for none
};

class EventOutbox {
  public:
    static constexpr const char* kTable = "analytics_outbox";
    static constexpr size_t kMaxRows = 50000;

    EventOutbox() = default;
    ~EventOutbox();
    EventOutbox(const EventOutbox&) = delete;
    EventOutbox& operator=(const EventOutbox&) = delete;

    // The outbox of the process.
    static EventOutbox& Instance();

    // Opens the table in `dbFile` (creating it) and starts the writer. An empty path, or a file
    // that cannot be used, runs the outbox in memory; returns false then.
    bool Open(const std::filesystem::path& dbFile);
    // Writes everything queued, stops the writer and closes the database.
    void Close();
    bool IsOpen() const { return open_; }
    bool IsDurable() const { return db_ != nullptr; }

    void Append(std::string name, std::string payloadJson, int64_t timeUnixNano);
    // Waits until every event appended before the call is written (quit, tests).
    void Flush();

    // Oldest written rows first, at most `max`.
    std::vector<OutboxEvent> Peek(size_t max);
    // Removes the rows with these seqs. False when the database refused (the rows stay).
    bool Delete(const std::vector<int64_t>& seqs);
    // Written rows plus rows still queued.
    int64_t Count();
    // Events appended since Open.
    int64_t AppendedCount() const;

  private:
    struct Pending {
        int64_t time;
        std::string name, payload;
    };
    void WriterLoop();
    // Writes the oldest batch of the queue (`l` holds mu_); false when the write failed and the
    // batch went back to the front.
    bool WriteQueuedBatch(std::unique_lock<std::mutex>& l);
    // Without a writer thread: writes what is queued, now.
    void WriteInPlace();
    bool WriteBatch(const std::vector<Pending>& batch, std::string& error);

    mutable std::mutex mu_;  // the queue, the in-memory table and the counters
    std::mutex dbMu_;        // the database connection
    std::condition_variable wake_, written_;
    std::deque<Pending> queue_;
    std::deque<OutboxEvent> memory_;  // the table when there is no database
    int64_t nextMemorySeq_ = 1;
    int64_t appended_ = 0;
    int64_t writtenThrough_ = 0;  // appended events already written (by count)
    bool stop_ = false;
    bool open_ = false;
    bool dropLogged_ = false;
    bool failLogged_ = false;
    sqlite3* db_ = nullptr;
    std::thread writer_;
};

}  // namespace kv
