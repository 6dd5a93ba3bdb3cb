/*
 * Keeps the settings as one typed row per key in a SQLite database. Open first judges what is at
 * the path, moves an unusable store aside, then configures the database and hands it to a store
 * object, which prepares its statements once and reuses them. Outside a group each write commits
 * by itself; within one, the first failure marks the group broken, later writes are refused and
 * Commit rolls back. After a commit, a hook checkpoints the log if it has grown large. The
 * statements are shared, so calls must not overlap.
 */
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/core/quoted.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <limits>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_store_file.h"

namespace {
constexpr const char* kNoSpace = "no space left on the device";

bool IsDiskFull(sqlite3* db) {
  return sqlite3_errcode(db) == SQLITE_FULL || sqlite3_system_errno(db) == ENOSPC;
}

// `value` has no declared type, so SQLite stores it in the class it was bound with; Decode checks
// that class against `type`.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    "  value"
    ") WITHOUT ROWID";

bool Exec(sqlite3* db, const std::string& sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  if (IsDiskFull(db)) error += std::string(" (") + kNoSpace + ")";
  sqlite3_free(message);
  return false;
}

// WAL with synchronous=NORMAL: a commit is on its way to disk when it returns and survives the
// process dying; the schema is written once, in one transaction.
bool Configure(sqlite3* db, std::string& error) {
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* mode = nullptr;
  bool wal = false;
  if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
      sqlite3_step(mode) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(mode, 0);
    wal = text && std::string(reinterpret_cast<const char*>(text)) == "wal";
  }
  sqlite3_finalize(mode);
  if (!wal) {
    error = "cannot switch to the WAL journal: " + SqliteFailure(db);
    return false;
  }
  // Runs on every open: an existing table is kept and the two ids are written again. If a
  // statement fails midway the transaction stays open, and Open's sqlite3_close drops it.
  return Exec(db, "PRAGMA synchronous=NORMAL", error) &&
         Exec(db,
              "BEGIN IMMEDIATE;" + std::string(kCreateSchema) + ";" +
                  "PRAGMA application_id=" + std::to_string(kPrefsApplicationId) + ";" +
                  "PRAGMA user_version=" + std::to_string(SqlitePrefsStore::kSchemaVersion) + ";COMMIT",
              error);
}
}  // namespace

std::string SqliteFailure(sqlite3* db) {
  std::string reason = sqlite3_errmsg(db);
  if (IsDiskFull(db)) reason += std::string(" (") + kNoSpace + ")";
  return reason;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::Open(const std::string& path) {
  using Kind = StoreFileCheck::Kind;
  if (const auto problem = UnwritableStorePart(path)) {
    return {nullptr, "cannot open the stored settings " + path + ": " + *problem};
  }
  const StoreFileCheck check = CheckStoreFile(path, kSchemaVersion);
  switch (check.kind) {
    case Kind::Newer:
      return {nullptr, "the stored settings in " + path + " were written by a newer version of crumble (" +
                           check.detail + "); they are left untouched. Update crumble, or pick another --data-dir."};
    case Kind::Unreadable:
      return {nullptr, "cannot open the stored settings " + path + ": " + check.detail};
    case Kind::Damaged:
    // Both kinds are moved out of the way, so the open below starts a new store; if the move
    // fails, Open gives up instead of opening the old file.
    case Kind::OtherSchema: {
      std::string error;
      const auto aside = MoveStoreAside(path, check.kind == Kind::Damaged ? "corrupt" : "other-schema", error);
      if (!aside) return {nullptr, "the stored settings " + path + " are unusable (" + check.detail + ") and " + error};
      Log::Write(LogLevel::Error, Str("the stored settings ", path, " are unusable (", check.detail, "); kept as ", *aside,
                          ", starting with fresh settings"));
      break;
    }
    case Kind::Fresh:
    case Kind::Ours:
      break;
  }

  // Noted before SQLite can create anything, so the cleanup after a failed open can tell new files
  // from old ones.
  const std::array<bool, 3> present = StoreFilesPresent(path);
  const bool existed = present[0];
  sqlite3* db = nullptr;
  std::string error;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (rc == SQLITE_OK && Configure(db, error)) {
    // The store owns the connection from here on: if Prepare fails, its destructor closes db,
    // after the message has been read from it.
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path, db));
    if (store->Prepare()) return {std::move(store), ""};
    return {nullptr, "cannot use the stored settings " + path + ": " + sqlite3_errmsg(db)};
  }
  sqlite3_close(db);
  // Leave no half-made store behind, and touch nothing that was there before this open.
  for (size_t i = 0; i < kStoreFileSuffixes.size(); ++i) {
    std::error_code ec;
    const std::string file = path + kStoreFileSuffixes[i];
    // symlink_status looks at the entry itself, so a link does not count as a regular file here
    // and is not removed.
    if (!present[i] && std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) {
      std::filesystem::remove(file, ec);
    }
  }
  const std::string failed = existed ? "cannot open" : "cannot create";
  std::error_code ec;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)) && !std::filesystem::exists(path, ec)) {
    error += " (it is a symbolic link to " + std::filesystem::read_symlink(path, ec).string() +
             ", which does not exist; it is left as it is)";
  }
  return {nullptr, failed + " the stored settings " + path + ": " + error};
}

SqlitePrefsStore::SqlitePrefsStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {
  // SQLite keeps `this` for the hook, so the store must stay at one address while the connection
  // is open.
  sqlite3_wal_hook(db_, &SqlitePrefsStore::OnCommit, this);  // replaces the automatic checkpoint
}

// SQLite calls this after a commit, with the number of pages now in the log. The result is always
// SQLITE_OK: an error would come back from the statement whose commit has already succeeded.
int SqlitePrefsStore::OnCommit(void* self, sqlite3*, const char*, int walPages) {
  if (walPages >= kMaxWalPages) static_cast<SqlitePrefsStore*>(self)->Checkpoint();
  return SQLITE_OK;
}

// Passive: copies what no reader still needs and never waits. Once the WAL is copied whole, the
// next commit starts it over from its beginning, and that commit writes the WAL's header and
// syncs it, which can take milliseconds. So the start-over is done here and now, by a commit
// that writes the header page's own version number back unchanged.
void SqlitePrefsStore::Checkpoint() {
  int walFrames = 0;
  int copied = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walFrames, &copied);
  if (rc != SQLITE_OK) {
    if (rc != SQLITE_BUSY) Log::Write(LogLevel::Warning, Str("cannot checkpoint the stored settings: ", sqlite3_errmsg(db_)));
    return;
  }
  // A partly copied log cannot start over yet: with 1000 frames and 600 copied, the rest waits for
  // a later checkpoint.
  if (walFrames <= 0 || copied != walFrames) return;
  sqlite3_stmt* read = nullptr;
  int version = 0;
  if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW) {
    version = sqlite3_column_int(read, 0);
  }
  sqlite3_finalize(read);
  std::string error;
  // A failed read leaves version at 0, and writing that would wipe the schema version from the
  // file.
  if (version > 0 && !Exec(db_, "PRAGMA user_version=" + std::to_string(version), error)) {
    Log::Write(LogLevel::Warning, Str("cannot restart the stored settings' log: ", error));
  }
}

SqlitePrefsStore::~SqlitePrefsStore() {
  // Statements go first: sqlite3_close refuses while one is left. Finalizing a null one does
  // nothing, which covers a statement that failed to prepare.
  for (sqlite3_stmt* stmt : {get_, set_, deleteAll_, all_}) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

bool SqlitePrefsStore::Prepare() {
  auto prepare = [this](const char* sql, sqlite3_stmt** stmt) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
  };
  return prepare("SELECT type, value FROM prefs WHERE key = ?1", &get_) &&
         // REPLACE rather than an upsert: the upsert builds and frees a scratch table every time.
         prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", &set_) &&
         prepare("DELETE FROM prefs", &deleteAll_) &&
         prepare("SELECT key, type, value FROM prefs ORDER BY key", &all_);
}

// The value in columns `at` (type) and `at` + 1 (value) of `row`; nullopt with a warning when
// the row does not hold what its type says (a file edited by hand).
std::optional<PrefValue> SqlitePrefsStore::Decode(const std::string& key, sqlite3_stmt* row, int at) const {
  const auto* typeText = sqlite3_column_text(row, at);
  const std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
  const int column = sqlite3_column_type(row, at + 1);
  if (type == "int" && column == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(row, at + 1);
    // 3000000000 is above 2147483647, so it falls through to the warning instead of wrapping to a
    // negative number.
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
      return PrefValue(static_cast<int32_t>(v));
    }
  } else if (type == "float" && (column == SQLITE_FLOAT || column == SQLITE_INTEGER)) {
    return PrefValue(static_cast<float>(sqlite3_column_double(row, at + 1)));
  } else if (type == "float" && column == SQLITE_NULL) {
    return PrefValue(std::numeric_limits<float>::quiet_NaN());  // SQLite stores NaN as NULL
  } else if (type == "string" && column == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, at + 1));
    return PrefValue(std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, at + 1))));
  }
  Log::Write(LogLevel::Warning, Str("stored setting ", Quoted(key), " has a damaged value; using the default"));
  return std::nullopt;
}

std::optional<PrefValue> SqlitePrefsStore::Get(const std::string& key) const {
  // SQLITE_STATIC makes SQLite keep the pointer without copying, so `key` must outlive the step;
  // the bindings are cleared before returning.
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  std::optional<PrefValue> value;
  const int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    value = Decode(key, get_, 0);
  } else if (rc != SQLITE_DONE) {
    Log::Write(LogLevel::Error, Str("cannot read stored setting ", Quoted(key), ": ", sqlite3_errmsg(db_)));
  }
  // Ends the read, after Decode has finished with the row; a statement left open would pin its
  // snapshot and keep the log from starting over.
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return value;
}

bool SqlitePrefsStore::Set(const std::string& key, const PrefValue& value) {
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(set_, 2, PrefTypeName(value), -1, SQLITE_STATIC);
  if (const auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(set_, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_double(set_, 3, *f);
  } else {
    const auto& s = std::get<std::string>(value);
    sqlite3_bind_text(set_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  // In a broken group the statement is not run at all: if the failure ended the transaction, the
  // write would commit on its own.
  const bool done = group_ != Group::Broken && sqlite3_step(set_) == SQLITE_DONE;
  if (!done) Failed(Str("cannot save stored setting ", Quoted(key)));
  sqlite3_reset(set_);
  sqlite3_clear_bindings(set_);
  return done;
}

bool SqlitePrefsStore::DeleteAll() {
  const bool done = group_ != Group::Broken && sqlite3_step(deleteAll_) == SQLITE_DONE;
  if (!done) Failed("cannot clear the stored settings");
  sqlite3_reset(deleteAll_);
  return done;
}

// Logs and counts one failure, and turns an open group into a broken one. A refused write has no
// SQLite error of its own, so the earlier cause is carried on: a full disk at the first write and
// two refused writes after it add 3 to the count, all with the disk-full cause.
void SqlitePrefsStore::Failed(const std::string& what) {
  const bool refused = group_ == Group::Broken;
  const std::string reason = refused ? "an earlier write of the same group failed" : SqliteFailure(db_);
  Log::Write(LogLevel::Error, Str(what, ": ", reason));
  if (group_ == Group::Open) group_ = Group::Broken;
  CountFailure(refused ? failures().cause : IsDiskFull(db_) ? kNoSpace : sqlite3_errmsg(db_));
}

bool SqlitePrefsStore::Begin() {
  std::string error;
  // Set before BEGIN runs, so that a failure here marks the group broken and the writes that
  // follow are refused instead of being committed one by one.
  group_ = Group::Open;
  if (Exec(db_, "BEGIN IMMEDIATE", error)) return true;
  Failed("cannot start saving a group of settings");
  return false;
}

bool SqlitePrefsStore::Commit() {
  if (group_ == Group::Broken) {
    Rollback();
    return false;
  }
  group_ = Group::None;
  std::string error;
  if (Exec(db_, "COMMIT", error)) return true;
  Failed("cannot save a group of settings");
  // A failed COMMIT can leave the transaction open, and later writes would then join it.
  Rollback();
  return false;
}

// Can be called twice, as when PrefsTransaction rolls back after a failed Commit: SQLite then
// reports autocommit and no ROLLBACK is sent.
void SqlitePrefsStore::Rollback() {
  group_ = Group::None;
  std::string error;
  // A failed write or commit may have ended the transaction already.
  if (!sqlite3_get_autocommit(db_) && !Exec(db_, "ROLLBACK", error)) {
    Log::Write(LogLevel::Error, Str("cannot drop an unsaved group of settings: ", error));
  }
}

// Rows that Decode rejects are left out; a read error ends the loop and returns what was gathered
// so far. In an open group the result includes the group's own writes.
std::map<std::string, PrefValue> SqlitePrefsStore::All() const {
  std::map<std::string, PrefValue> values;
  int rc;
  while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
    const std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(all_, 0)));
    if (auto value = Decode(key, all_, 1)) values.emplace(key, std::move(*value));
  }
  if (rc != SQLITE_DONE) Log::Write(LogLevel::Error, Str("cannot list the stored settings: ", sqlite3_errmsg(db_)));
  sqlite3_reset(all_);
  return values;
}
