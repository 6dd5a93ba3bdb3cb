#include "platform/prefs/sqlite_store_file.h"
#include "platform/core/regular_file.h"
#include "platform/prefs/aside_stamp.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {
namespace fs = std::filesystem;

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs `sql` and returns the first column of its first row as text (empty when no row).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(stmt, 0);
      out = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out.clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

StoreFileCheck Classify(sqlite3* db, int schemaVersion) {
  using Kind = StoreFileCheck::Kind;
  auto failed = [db](int rc) {
    return StoreFileCheck{IsDamage(rc) ? Kind::Damaged : Kind::Unreadable, sqlite3_errmsg(db)};
  };
  std::string applicationId, version, check, tables;
  if (int rc = QueryText(db, "PRAGMA application_id", applicationId); rc != SQLITE_OK) return failed(rc);
  if (int rc = QueryText(db, "PRAGMA user_version", version); rc != SQLITE_OK) return failed(rc);
  const bool ours = applicationId == std::to_string(kPrefsApplicationId);
  if (ours && std::strtoll(version.c_str(), nullptr, 10) > schemaVersion) {
    return {Kind::Newer, "store format " + version + ", this build reads up to " + std::to_string(schemaVersion)};
  }
  if (int rc = QueryText(db, "PRAGMA integrity_check(1)", check); rc != SQLITE_OK) return failed(rc);
  if (check != "ok") return {Kind::Damaged, "integrity check: " + check};
  if (int rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", tables); rc != SQLITE_OK) return failed(rc);
  if (!ours) {
    if (applicationId == "0" && tables == "0") return {Kind::Fresh, "empty database"};
    return {Kind::OtherSchema, "another program's database, application id " + applicationId};
  }
  if (version != std::to_string(schemaVersion)) return {Kind::Damaged, "unknown store format " + version};
  sqlite3_stmt* probe = nullptr;
  const int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &probe, nullptr);
  sqlite3_finalize(probe);
  if (rc != SQLITE_OK) return {Kind::Damaged, std::string("settings table: ") + sqlite3_errmsg(db)};
  return {Kind::Ours, ""};
}

uint32_t BigEndian(const unsigned char* at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | at[i];
  return value;
}

// A file cut short shows in its size before SQLite reads a page of it: a store is a whole number
// of pages, and (when no write-ahead log is beside it, which a checkpoint may be copying from)
// exactly as many as its header counts. SQLite itself would read the missing end as zeros and
// then write the file back at full length, so the damage would stay. What is wrong, or nullopt.
std::optional<std::string> CutShort(const std::string& path, bool walBeside) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;  // SQLite's own open says why
  struct stat info {};
  unsigned char header[100];
  const bool stated = fstat(fd, &info) == 0;
  const ssize_t got = stated && info.st_size >= 100 ? pread(fd, header, sizeof header, 0) : 0;
  close(fd);
  if (!stated || info.st_size == 0) return std::nullopt;
  const auto size = static_cast<uint64_t>(info.st_size);
  if (got != static_cast<ssize_t>(sizeof header)) {
    return std::to_string(size) + " bytes, too short for a settings store";
  }
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return std::nullopt;  // SQLite names it
  const uint32_t pageSize = BigEndian(header + 16, 2) == 1 ? 65536 : BigEndian(header + 16, 2);
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return "a header with a page size of " + std::to_string(pageSize);
  if (size % pageSize != 0) {
    return "cut short: " + std::to_string(size) + " bytes, not a whole number of " + std::to_string(pageSize) +
           "-byte pages";
  }
  // The page count is valid when the change counter matches the version it was written for.
  const uint32_t pages = BigEndian(header + 28, 4);
  const bool countValid = pages > 0 && BigEndian(header + 24, 4) == BigEndian(header + 92, 4);
  if (!walBeside && countValid && size / pageSize != pages) {
    return "cut short: " + std::to_string(size / pageSize) + " pages of the " + std::to_string(pages) +
           " its header counts";
  }
  return std::nullopt;
}

// `path` as the path part of a file: URI.
std::string UriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

StoreFileCheck CheckStoreFile(const std::string& path, int schemaVersion) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return {StoreFileCheck::Kind::Fresh, "no file"};
  if (status.type() != fs::file_type::regular) {
    return {StoreFileCheck::Kind::Unreadable, ec ? ec.message() : "not a regular file"};
  }
  // Without a -wal file the main file is the whole store: read it as immutable, so not even
  // empty -wal/-shm files are left beside it. With one, read through it (it may hold commits).
  const bool walBeside = fs::exists(path + "-wal", ec);
  if (const auto cut = CutShort(path, walBeside && fs::file_size(path + "-wal", ec) > 0)) {
    return {StoreFileCheck::Kind::Damaged, *cut};
  }
  const std::string uri = "file:" + UriPath(path) + (walBeside ? "?mode=ro" : "?mode=ro&immutable=1");
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  StoreFileCheck result =
      rc == SQLITE_OK ? Classify(db, schemaVersion)
                      : StoreFileCheck{IsDamage(rc) ? StoreFileCheck::Kind::Damaged : StoreFileCheck::Kind::Unreadable,
                                       db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
  sqlite3_close(db);
  return result;
}

std::optional<std::string> MoveStoreAside(const std::string& path, const std::string& why,
                                          std::string& error) {
  std::string aside = path + "." + why + "-" + AsideStamp();
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) {
    aside = path + "." + why + "-" + AsideStamp() + "-" + std::to_string(n);
  }
  // The main file first: once it is gone the companions can no longer be mistaken for it.
  for (const char* suffix : kStoreFileSuffixes) {
    const std::string from = path + suffix;
    if (!fs::exists(from, ec)) continue;
    if (std::rename(from.c_str(), (aside + suffix).c_str()) != 0) {
      error = "cannot move " + from + " aside: " + std::strerror(errno);
      return std::nullopt;
    }
  }
  return aside;
}

std::array<bool, 3> StoreFilesPresent(const std::string& path) {
  std::array<bool, 3> present{};
  for (size_t i = 0; i < kStoreFileSuffixes.size(); ++i) {
    std::error_code ec;
    present[i] = fs::symlink_status(path + kStoreFileSuffixes[i], ec).type() != fs::file_type::not_found;
  }
  return present;
}

std::optional<std::string> UnwritableStorePart(const std::string& path) {
  // The effective identity decides, as it does for the writes that would follow.
  auto unwritable = [](const std::string& file) -> std::optional<std::string> {
    if (faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0) return std::nullopt;
    return file + " cannot be written (" + std::strerror(errno) + ")";
  };
  const std::array<bool, 3> present = StoreFilesPresent(path);
  for (size_t i = 0; i < kStoreFileSuffixes.size(); ++i) {
    std::error_code ec;
    const std::string file = path + kStoreFileSuffixes[i];
    // A dangling link is no file to write yet; creating through it is tried later.
    if (!present[i] || fs::status(file, ec).type() == fs::file_type::not_found) continue;
    // SQLite would take a FIFO or a socket for its log or index, and delete it on closing.
    if (auto problem = NotARegularFile(file)) return problem;
    if (auto problem = unwritable(file)) return problem;
  }
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return std::nullopt;  // the open reports the missing folder
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return "its folder " + folder.string() + " cannot be written (" + std::strerror(errno) + ")";
  }
  return std::nullopt;
}
