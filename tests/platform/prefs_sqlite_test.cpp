#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <set>

#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/prefs/sqlite_store_file.h"
#include "prefs_temp_dir.h"

namespace {
namespace fs = std::filesystem;

class SqlitePrefsTest : public ::testing::Test {
 public:
  void TearDown() override { PrefsStore::Install(nullptr); }

  std::string StorePath() const { return dir_ / "prefs.db"; }

  std::unique_ptr<SqlitePrefsStore> OpenStore() {
    auto opened = SqlitePrefsStore::Open(StorePath());
    EXPECT_TRUE(opened.store) << opened.error;
    return std::move(opened.store);
  }

  void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }

  // The names in the data dir other than the live store's files and any SQLite shared-memory
  // index (a transient file rebuilt at will).
  std::vector<std::string> AsideFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      const std::string name = entry.path().filename().string();
      const bool shm = name.size() > 4 && name.compare(name.size() - 4, 4, "-shm") == 0;
      if (name != "prefs.db" && name != "prefs.db-wal" && !shm) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir_;
};

TEST_F(SqlitePrefsTest, ValuesSurviveReopeningExactly) {
  const std::map<std::string, PrefValue> values = {
      {"Coin", std::numeric_limits<int32_t>::min()},
      {"Level", std::numeric_limits<int32_t>::max()},
      {"Speed", 0.1f},
      {"Force", -std::numeric_limits<float>::max()},
      {"Boost", std::numeric_limits<float>::denorm_min()},
      {"PlayerName", std::string("Pl\0ayer \xc3\xa9\xe2\x9c\x93", 13)},
      {"'; DROP TABLE prefs; --", std::string("'); DELETE FROM prefs; --")},
      {"", std::string("empty key")},
  };
  {
    auto store = OpenStore();
    store->Set("Coin", std::string("written first as a string"));
    for (const auto& [key, value] : values) EXPECT_TRUE(store->Set(key, value));
    store->Set("Gone", 1);
    EXPECT_TRUE(store->Set("Nan", std::numeric_limits<float>::quiet_NaN()));
  }
  auto store = OpenStore();
  auto all = store->All();
  ASSERT_TRUE(all.count("Nan"));
  EXPECT_TRUE(std::isnan(std::get<float>(all["Nan"])));
  all.erase("Nan");
  all.erase("Gone");
  EXPECT_EQ(all, values);

  EXPECT_TRUE(store->DeleteAll());
  EXPECT_TRUE(OpenStore()->All().empty());
}

// Writes only append to the log; the copy back into the main file waits for a checkpoint,
// which also starts the log over so that the writes after it reuse its room.
TEST_F(SqlitePrefsTest, WritesLeaveCheckpointsToTheSceneLoadAndTheLogStartsOverThere) {
  auto store = OpenStore();
  ASSERT_TRUE(store);
  const std::string wal = StorePath() + "-wal";
  const auto mainSize = fs::file_size(StorePath());
  constexpr int kWrites = 1200;  // past SQLite's own checkpoint point of 1000 log pages
  for (int i = 1; i <= kWrites; ++i) ASSERT_TRUE(store->Set("Coin", i));
  const auto grown = fs::file_size(wal);
  EXPECT_GT(grown, 1000u * 4096u) << "no write checkpointed on its own";
  EXPECT_EQ(fs::file_size(StorePath()), mainSize);

  store->Checkpoint();
  for (int i = 1; i <= 50; ++i) ASSERT_TRUE(store->Set("Level", i));
  EXPECT_EQ(fs::file_size(wal), grown) << "the log was reused from its beginning, not extended";
  EXPECT_EQ(std::get<int32_t>(*store->Get("Coin")), kWrites);

  store.reset();  // closing checkpoints what is left
  EXPECT_FALSE(fs::exists(wal));
  auto reopened = OpenStore();
  EXPECT_EQ(std::get<int32_t>(*reopened->Get("Coin")), kWrites);
  EXPECT_EQ(std::get<int32_t>(*reopened->Get("Level")), 50);
}

TEST_F(SqlitePrefsTest, ReadsOfTheWrongTypeOrAHandEditedValueGiveTheDefault) {
  PrefsStore::Install(OpenStore());
  PlayerPrefs::SetInt("Coin", 5);
  PlayerPrefs::SetInt("Level", 3);
  PlayerPrefs::SetString("PlayerName", "Player1234");
  PrefsStore::Install(nullptr);  // close the file before editing it
  Sql(StorePath(),
      "UPDATE prefs SET value = 'x' WHERE key = 'Level';"
      "UPDATE prefs SET value = 1099511627776 WHERE key = 'Coin';");
  PrefsStore::Install(OpenStore());

  LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetFloat("PlayerName", 1.5f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerName", 7), 7);
  EXPECT_EQ(log.Count("\"PlayerName\" holds a string"), 2u);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Player1234");
  EXPECT_EQ(PlayerPrefs::GetInt("Level", 9), 9);  // text where an int should be
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", 9), 9);   // beyond 32 bits
  EXPECT_EQ(log.Count("has a damaged value"), 2u);
  PlayerPrefs::SetInt("Coin", 10);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 10);
}

struct BadFile {
  const char* name;
  const char* why;  // the word in the moved-aside name
  std::function<void(SqlitePrefsTest&, const std::string& path)> make;
  friend void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }
};

class BadStoreFileTest : public SqlitePrefsTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadStoreFileTest, IsKeptAsideAndAFreshStoreStarts) {
  GetParam().make(*this, StorePath());
  const std::string original = ReadFile(StorePath());
  WriteFile(StorePath() + "-wal", "leftover journal");

  LogCapture log;
  auto store = OpenStore();
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->All().empty());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_TRUE(log.Contains("kept as")) << log.lines()[0].text;

  const auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_TRUE(std::regex_match(aside[0], std::regex(std::string("prefs\\.db\\.") + GetParam().why + "-\\d{8}T\\d{6}")))
      << aside[0];
  EXPECT_EQ(aside[1], aside[0] + "-wal");
  EXPECT_EQ(ReadFile(dir_ / aside[0]), original);
  EXPECT_EQ(ReadFile(dir_ / aside[1]), "leftover journal");

  EXPECT_TRUE(store->Set("Coin", 3));
  store.reset();
  EXPECT_EQ(OpenStore()->Get("Coin"), PrefValue(3));
}

std::string RandomBytes(size_t n) {
  std::mt19937 gen(7);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(gen());
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadStoreFileTest,
    ::testing::Values(
        BadFile{"Truncated", "corrupt",
                [](SqlitePrefsTest& test, const std::string& path) {
                  {
                    auto store = test.OpenStore();
                    for (int i = 0; i < 300; ++i) store->Set("key" + std::to_string(i), std::string(100, 'x'));
                  }
                  fs::resize_file(path, fs::file_size(path) / 2);
                }},
        // Cut short by one byte, and down to one byte: SQLite alone reads the first as zeros at
        // the end and the second as a fresh store, and writes over both.
        BadFile{"LastByteMissing", "corrupt",
                [](SqlitePrefsTest& test, const std::string& path) {
                  test.OpenStore()->Set("Coin", 1234);
                  fs::resize_file(path, fs::file_size(path) - 1);
                }},
        BadFile{"OneByte", "corrupt", [](SqlitePrefsTest&, const std::string& path) { WriteFile(path, "S"); }},
        BadFile{"Zeros", "corrupt", [](SqlitePrefsTest&, const std::string& path) { WriteFile(path, std::string(8192, '\0')); }},
        BadFile{"RandomBytes", "corrupt", [](SqlitePrefsTest&, const std::string& path) { WriteFile(path, RandomBytes(8192)); }},
        BadFile{"OtherSchema", "other-schema",
                [](SqlitePrefsTest& test, const std::string& path) {
                  test.Sql(path, "CREATE TABLE users (name TEXT); INSERT INTO users VALUES ('someone');");
                }},
        BadFile{"OurMarkWithoutTheTable", "corrupt",
                [](SqlitePrefsTest& test, const std::string& path) {
                  test.Sql(path, "PRAGMA application_id = 1668443490; PRAGMA user_version = 1; CREATE TABLE other (x);");
                }}),
    [](const auto& param) { return std::string(param.param.name); });

// Every length a store can be cut to is told from a sound store before anything is read or
// written, the cut at a page boundary included.
TEST_F(SqlitePrefsTest, EveryTruncationOfAStoreIsDamage) {
  {
    auto store = OpenStore();
    store->Set("Coin", 1234);
    for (int i = 0; i < 60; ++i) store->Set("key" + std::to_string(i), std::string(100, 'x'));
  }
  const std::string whole = ReadFile(StorePath());
  ASSERT_GE(whole.size(), 3u * 4096) << "a sample of a few pages";
  ASSERT_EQ(CheckStoreFile(StorePath(), SqlitePrefsStore::kSchemaVersion).kind, StoreFileCheck::Kind::Ours);
  // Cut shorter and shorter, a byte at a time; the file's content must stay the cut store's.
  int silent = 0;
  for (size_t length = whole.size() - 1; length > 0 && silent <= 5; --length) {
    fs::resize_file(StorePath(), length);
    const StoreFileCheck check = CheckStoreFile(StorePath(), SqlitePrefsStore::kSchemaVersion);
    if (check.kind != StoreFileCheck::Kind::Damaged) {
      ++silent;
      ADD_FAILURE() << length << " bytes read as sound: " << check.detail;
    }
    if (length % 4096 == 1) ASSERT_EQ(ReadFile(StorePath()), whole.substr(0, length));
  }
  ASSERT_FALSE(fs::exists(StorePath() + "-wal"));
  EXPECT_EQ(silent, 0);
}

TEST_F(SqlitePrefsTest, DamagedFilesInTheSameSecondAreAllKept) {
  WriteFile(StorePath(), "first damaged file, long enough to not be a database at all........");
  OpenStore();
  WriteFile(StorePath(), "second damaged file, also not a database.............................");
  OpenStore();
  const auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  std::set<std::string> contents;
  for (const auto& name : aside) contents.insert(ReadFile(dir_ / name).substr(0, 6));
  EXPECT_EQ(contents, (std::set<std::string>{"first ", "second"}));
}

TEST_F(SqlitePrefsTest, AStoreFromANewerVersionIsLeftUntouched) {
  OpenStore()->Set("Coin", 120);
  // user_version is the big-endian word at byte 60 of the database header.
  std::string bytes = ReadFile(StorePath());
  ASSERT_GT(bytes.size(), 64u);
  bytes[63] = static_cast<char>(SqlitePrefsStore::kSchemaVersion + 1);
  WriteFile(StorePath(), bytes);

  const auto opened = SqlitePrefsStore::Open(StorePath());
  EXPECT_FALSE(opened.store);
  EXPECT_NE(opened.error.find("newer version"), std::string::npos) << opened.error;
  EXPECT_EQ(ReadFile(StorePath()), bytes);
  EXPECT_FALSE(fs::exists(StorePath() + "-wal"));
  EXPECT_TRUE(AsideFiles().empty());
}

// For its lifetime the process acts as a player who does not own the test's files: a tester
// running as root takes nobody's identity, since file permissions do not bind root.
class AsPlayer {
 public:
  AsPlayer() : dropped_(geteuid() == 0 && setegid(65534) == 0 && seteuid(65534) == 0) {}
  ~AsPlayer() {
    if (dropped_ && seteuid(0) == 0) setegid(0);
  }
  AsPlayer(const AsPlayer&) = delete;
  AsPlayer& operator=(const AsPlayer&) = delete;

 private:
  bool dropped_;
};

TEST_F(SqlitePrefsTest, AStoreThePlayerCannotWriteIsAnErrorAndStaysAsItWas) {
  using fs::perms;
  const perms readOnly = perms::owner_read | perms::others_read;
  const struct Case {
    const char* name;
    perms dir, store;
    int atFault;  // 0: the store file, 1: its folder
  } cases[] = {
      {"read-only store file", perms::all, readOnly, 0},
      {"read-only data directory", readOnly | perms::owner_exec | perms::others_exec,
       readOnly | perms::owner_write | perms::others_write, 1},
  };
  for (const Case& c : cases) {
    OpenStore()->Set("Coin", 5);
    const std::string bytes = ReadFile(StorePath());
    fs::permissions(StorePath(), c.store);
    fs::permissions(dir_.path(), c.dir);
    {
      AsPlayer player;
      const auto opened = SqlitePrefsStore::Open(StorePath());
      EXPECT_FALSE(opened.store) << c.name;
      EXPECT_NE(opened.error.find("cannot open the stored settings " + StorePath()), std::string::npos)
          << opened.error;
      EXPECT_NE(opened.error.find(c.atFault == 0 ? StorePath() + " cannot be written" : "folder " + dir_.path()),
                std::string::npos)
          << opened.error;
    }
    fs::permissions(dir_.path(), perms::owner_all);
    EXPECT_EQ(ReadFile(StorePath()), bytes) << c.name;
    // Nothing is left behind that would keep the store broken once the player puts it right.
    EXPECT_FALSE(fs::exists(StorePath() + "-shm")) << c.name;
    EXPECT_FALSE(fs::exists(StorePath() + "-wal")) << c.name;
    fs::permissions(StorePath(), perms::owner_read | perms::owner_write | perms::others_read | perms::others_write);
    fs::permissions(dir_.path(), perms::all);
    {
      AsPlayer player;
      auto reopened = SqlitePrefsStore::Open(StorePath());
      ASSERT_TRUE(reopened.store) << c.name << ": " << reopened.error;
      EXPECT_TRUE(reopened.store->Set("Coin", 6)) << c.name;
      EXPECT_EQ(reopened.store->Get("Coin"), PrefValue(6));
    }
    fs::permissions(dir_.path(), perms::owner_all);
    fs::permissions(StorePath(), perms::owner_read | perms::owner_write);
  }
}

// A read-only companion file (an empty -wal, a -wal holding commits, a -shm left by an older
// build) is named, and the folder stays as it was: the same files, the same bytes, none new.
TEST_F(SqlitePrefsTest, AReadOnlyCompanionFileIsNamedAndNothingChangesBesideIt) {
  const struct Case {
    const char* name;
    const char* readOnly;  // the suffix of the read-only file
    bool commits;          // the -wal holds commits not yet copied into the store
  } cases[] = {
      {"empty -wal", "-wal", false},
      {"-wal holding commits", "-wal", true},
      {"-shm", "-shm", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_.path());
    fs::create_directory(dir_.path());
    std::map<std::string, std::string> files;
    {
      auto store = OpenStore();
      store->Set("Coin", 5);
      if (c.commits) files["-wal"] = ReadFile(StorePath() + "-wal");  // taken while the store is open
      files[""] = ReadFile(StorePath());
    }
    fs::remove(StorePath() + "-wal");
    fs::remove(StorePath() + "-shm");
    if (!files.count(c.readOnly)) files[c.readOnly] = "";
    for (const auto& [suffix, bytes] : files) WriteFile(StorePath() + suffix, bytes);
    ASSERT_TRUE(!c.commits || files["-wal"].size() > 0);
    fs::permissions(StorePath() + c.readOnly, fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(StorePath(), fs::perms::all);
    fs::permissions(dir_.path(), fs::perms::all);
    {
      AsPlayer player;
      const auto opened = SqlitePrefsStore::Open(StorePath());
      EXPECT_FALSE(opened.store);
      EXPECT_NE(opened.error.find(StorePath() + c.readOnly + " cannot be written"), std::string::npos) << opened.error;
    }
    fs::permissions(dir_.path(), fs::perms::owner_all);
    std::map<std::string, std::string> after;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      after[entry.path().string().substr(StorePath().size())] = ReadFile(entry.path());
    }
    EXPECT_EQ(after, files);
  }
}

// A dangling prefs.db link is the player's: a create through it that fails leaves it there.
TEST_F(SqlitePrefsTest, ADanglingStoreLinkIsNeverDeleted) {
  fs::create_symlink(dir_ / "gone/elsewhere.db", StorePath());
  const auto opened = SqlitePrefsStore::Open(StorePath());
  EXPECT_FALSE(opened.store);
  EXPECT_NE(opened.error.find(StorePath()), std::string::npos) << opened.error;
  EXPECT_NE(opened.error.find("symbolic link"), std::string::npos) << opened.error;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(StorePath())));
  EXPECT_EQ(fs::read_symlink(StorePath()), dir_ / "gone/elsewhere.db");
}

TEST_F(SqlitePrefsTest, AStoreThatCannotBeCreatedIsAnErrorAndLeavesNothing) {
  fs::create_directory(StorePath());  // a directory where the file should be
  const auto inTheWay = SqlitePrefsStore::Open(StorePath());
  EXPECT_FALSE(inTheWay.store);
  EXPECT_NE(inTheWay.error.find(StorePath()), std::string::npos) << inTheWay.error;
  EXPECT_TRUE(fs::is_directory(StorePath()));

  const auto missingDir = SqlitePrefsStore::Open(dir_ / "missing/prefs.db");
  EXPECT_FALSE(missingDir.store);
  EXPECT_NE(missingDir.error.find("cannot create"), std::string::npos) << missingDir.error;
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}
}  // namespace
