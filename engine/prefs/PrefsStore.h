// The preferences store: integer, float and text values under text keys, kept in one SQLite
// database in the game's data folder.
//
// Contract:
// - Every read names the default it returns when the key is absent or holds another type.
//   Reads are served from memory; a write is visible to the next read at once.
// - Writes reach the database in one transaction: at a save point (`Save()`), and on their own
//   at most `AutoSaveDelay()` seconds of real time after the first unsaved write, measured by
//   the `Tick(realDeltaSeconds)` the runtime calls every frame. The store starts no thread and
//   never reads a clock: tests step time through `Tick`.
// - A save point is durable once `Save()` returns true: its transaction is synced to disk
//   (synchronous=FULL), so neither a killed process nor a power cut loses it. The timed saves
//   run in the middle of play and use synchronous=NORMAL: the commit has reached the kernel
//   when it returns, which a killed process cannot undo, and no fsync stalls a frame; only a
//   power cut can roll those back, and then to an earlier complete save, never to half of one.
// - A database that is damaged, is not a database or fails `PRAGMA integrity_check` is moved
//   aside as "<file>.corrupt-<UTC timestamp>", logged, and replaced by an empty one. A file that
//   cannot be used for another reason (locked by another process, a folder that cannot be
//   created) is left alone: the store then keeps working in memory on defaults and says so.
// - A file or folder that cannot be written is found at open and said so once: the store reads
//   what the file holds and runs on in memory, attempting no saves.
// - Keys and values are always bound as statement parameters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kv {

class PrefsStore {
  public:
    using Value = std::variant<int64_t, double, std::string>;

    // File name of the database inside the data folder.
    static constexpr const char* kFileName = "prefs.db";

    PrefsStore();
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The one store of the process, which the game reads and writes.
    static PrefsStore& Instance();

    // The user's data folder: $XDG_DATA_HOME/korvane, else ~/.local/share/korvane, else ./data.
    static std::filesystem::path DefaultDataDir();

    // Saves and closes any open database, then opens (creating the folder and the file if
    // needed) the database in `dataDir` and loads it into memory. Returns false when the store
    // could only start in memory; a bad file that was replaced still returns true.
    bool Open(const std::filesystem::path& dataDir);
    // Saves pending writes, closes the database and forgets every value.
    void Close();
    // Closes without saving: what a killed process leaves behind. For tests.
    void CloseWithoutSaving();

    bool IsOpen() const { return db_ != nullptr; }
    // The last Open found the file or its folder unwritable: the store holds what the file had
    // and keeps this session's writes in memory only.
    bool IsReadOnly() const { return readOnly_; }
    const std::filesystem::path& Path() const { return path_; }
    // The file the last bad database was moved to, empty when none was.
    const std::filesystem::path& LastQuarantined() const { return quarantined_; }

    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Every key with its value, in key order, and a value put back as it was read (a replay
    // starts from the profile its run started from).
    std::vector<std::pair<std::string, Value>> Entries() const;
    void SetValue(std::string_view key, Value value);
    void DeleteAll();

    // Save point: commits every pending write in one durable transaction. Returns true when
    // nothing is pending afterwards (also when nothing was). On failure the writes stay pending
    // and are tried again at the next save.
    bool Save();
    // Advances the store's real-time clock; commits pending writes once they are old enough.
    void Tick(double realDeltaSeconds);

    bool HasPendingWrites() const { return deleteAllPending_ || pendingCount_ > 0; }
    double AutoSaveDelay() const { return autoSaveDelay_; }
    void SetAutoSaveDelay(double seconds) { autoSaveDelay_ = seconds; }
    // Number of committed transactions since the store was opened, for tests and benchmarks.
    int64_t CommitCount() const { return commits_; }

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;
    // A pending entry without a value is a deletion. Entries stay after their commit, marked
    // done, so that writing the same key again in play allocates nothing.
    struct Pending {
        std::optional<Value> value;
        bool pending = false;
    };
    using PendingMap = std::unordered_map<std::string, Pending, Hash, std::equal_to<>>;

    void Put(std::string_view key, Value v);
    void MarkPending(std::string_view key, std::optional<Value> v);
    void ClearPending();
    // Every loaded key gets its (done) pending entry now, so that its first write in play
    // allocates nothing either.
    void PrepareWrites();
    const Value* Find(std::string_view key) const;
    bool Commit(bool durable);
    bool SaveFailed(const std::string& error);
    enum class OpenResult { Ok, Damaged, Unavailable, ReadOnly };
    OpenResult OpenFile(std::string& error);
    void CloseDb();
    void LoadReadOnly();
    void Quarantine(const std::string& why);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    bool fullSync_ = false;
    bool readOnly_ = false;
    // A timed save committed since the last synced one.
    bool unsynced_ = false;
    std::filesystem::path path_;
    std::filesystem::path quarantined_;
    Map values_;
    PendingMap pending_;
    size_t pendingCount_ = 0;  // entries of pending_ not yet committed
    bool deleteAllPending_ = false;
    double sinceFirstPending_ = 0;
    double autoSaveDelay_ = 2.0;
    int64_t commits_ = 0;
    int64_t failingSince_ = 0;  // failed saves since the last one that worked
};

}  // namespace kv
