#pragma once
// The stored settings in a SQLite file: one table of typed keys, WAL journal with
// synchronous=NORMAL, every write committed before it returns (it survives the process being
// killed the moment after). Commits only append to the WAL; copying it back into the main file
// (a checkpoint, with its syncs) waits for Checkpoint() at a scene load, or for closing, so no
// write of the game stalls a frame. Only a WAL grown past kMaxWalPages is checkpointed at once.
#include <memory>
#include <string>

#include "platform/prefs/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

class SqlitePrefsStore final : public PrefsStore {
 public:
  // The format this build writes; a file of a higher version is never touched.
  static constexpr int kSchemaVersion = 1;

  struct OpenResult {
    std::unique_ptr<SqlitePrefsStore> store;  // null on failure
    std::string error;                        // why, when store is null
  };

  // Opens the store at `path`, creating it when missing. A damaged file, or a database that
  // is not a crumble store, is moved aside (with its -wal/-shm) under a name that says why and
  // when, with one error line on the log, and a fresh store is started. A store written by a
  // newer version, or a file that cannot be opened or created, is an error.
  static OpenResult Open(const std::string& path);

  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  std::optional<PrefValue> Get(const std::string& key) const override;
  bool Set(const std::string& key, const PrefValue& value) override;
  bool DeleteAll() override;
  std::map<std::string, PrefValue> All() const override;
  // BEGIN IMMEDIATE, COMMIT, ROLLBACK. Once a write of the group fails (SQLite may have rolled
  // the group back already), the rest of the group is refused, so no later write of it is
  // stored on its own; Commit then rolls back and returns false.
  bool Begin() override;
  bool Commit() override;
  void Rollback() override;
  void Checkpoint() override;

  // About 16 MiB of 4 KiB pages: a bound on the WAL should no scene load come for a long time.
  static constexpr int kMaxWalPages = 4096;

  const std::string& path() const { return path_; }

 private:
  SqlitePrefsStore(std::string path, sqlite3* db);
  bool Prepare();
  static int OnCommit(void* self, sqlite3* db, const char* name, int walPages);
  std::optional<PrefValue> Decode(const std::string& key, sqlite3_stmt* row, int at) const;
  // Logs `what` with SQLite's reason and counts the failure.
  void Failed(const std::string& what);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  enum class Group { None, Open, Broken } group_ = Group::None;
};

// SQLite's reason for the last failure on `db`, naming a full disk when the system said so.
std::string SqliteFailure(sqlite3* db);
