#pragma once
// Looks at a settings file before the store opens it for writing, and moves a bad one aside.
#include <array>
#include <optional>
#include <string>

// Marks a database as a crumble store ("crmb"), so another program's database is told apart.
inline constexpr int kPrefsApplicationId = 0x63726d62;

struct StoreFileCheck {
  enum class Kind {
    Fresh,       // no file, or an empty database: start a new store in place
    Ours,        // a crumble store of this version
    Damaged,     // not a database, or a database that fails its integrity check
    OtherSchema, // a sound database that is not a crumble store
    Newer,       // a crumble store of a newer version
    Unreadable,  // cannot be opened at all (permissions, I/O)
  };
  Kind kind = Kind::Fresh;
  std::string detail;  // what was found, for messages
};

// Reads `path` without changing it.
StoreFileCheck CheckStoreFile(const std::string& path, int schemaVersion);

// Renames `path` and its -wal/-shm files to `path`.<why>-<UTC time>, never over an existing file.
// The new name of `path`, or nullopt with `error` set.
std::optional<std::string> MoveStoreAside(const std::string& path, const std::string& why,
                                          std::string& error);

// The suffixes of a store's files: the main file, its write-ahead log and its shared-memory index.
inline constexpr std::array<const char*, 3> kStoreFileSuffixes{"", "-wal", "-shm"};

// Which of `path`, its -wal and its -shm files are there now; a symbolic link counts, dangling
// or not, so nothing the player put there is taken for room to clean up.
std::array<bool, 3> StoreFilesPresent(const std::string& path);

// Names the first part of the store this process cannot write, and why: the folder of `path`
// (it must take new -wal and -shm files) or one of the store's files that is there, unwritable
// or not a regular file. Nullopt when everything can be written. SQLite would open an
// unwritable store read-only and leave a read-only -shm beside it that breaks every write once
// the permissions are put right. Reads nothing: asked before the store is looked at, as even a
// read-only look through a -wal leaves a new -shm beside it.
std::optional<std::string> UnwritableStorePart(const std::string& path);
