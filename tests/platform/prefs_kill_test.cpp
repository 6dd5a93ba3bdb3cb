// A writer killed at random moments never leaves a damaged store or loses a committed value.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <tuple>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "killed_writer.h"
#include "prefs_temp_dir.h"

namespace {
// Counts up under three keys of three types, and reports each value once all three are
// committed; with `checkpointEvery` above 0 it also checkpoints after that many values, as a
// scene load does, so that kills land in the middle of checkpoints and of the log's start-over.
// Runs until killed.
[[noreturn]] void RunWriter(const std::string& path, int ackFd, int checkpointEvery) {
  auto store = SqlitePrefsStore::Open(path).store;
  if (!store) _exit(3);
  const auto start = store->Get("Coin");
  int32_t value = start ? std::get<int32_t>(*start) : 0;
  for (;;) {
    ++value;
    const bool stored = store->Set("Coin", value) && store->Set("PlayerName", std::to_string(value)) &&
                        store->Set("Speed", static_cast<float>(value));
    if (!stored || write(ackFd, &value, sizeof value) != sizeof value) _exit(4);
    if (checkpointEvery > 0 && value % checkpointEvery == 0) store->Checkpoint();
  }
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    if (sqlite3_step(stmt) == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

// The three counters as stored (0 for a key not written yet).
struct Counters {
  int32_t coin = 0, name = 0, speed = 0;
};

Counters ReadCounters(const SqlitePrefsStore& store) {
  Counters c;
  if (auto v = store.Get("Coin")) c.coin = std::get<int32_t>(*v);
  if (auto v = store.Get("PlayerName")) c.name = std::stoi(std::get<std::string>(*v));
  if (auto v = store.Get("Speed")) c.speed = static_cast<int32_t>(std::get<float>(*v));
  return c;
}

// Kills `rounds` writers at random moments, checking the store after each; `last` is the counter
// as it stands at the end.
void KillWritersAtRandom(int rounds, int checkpointEvery, int32_t& last) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  std::mt19937 gen(2024);
  // Each writer is killed a random moment after a random number of its reports (none at all,
  // for kills during the open), so the rounds write steadily however loaded the machine is.
  std::uniform_int_distribution<int> reportsBeforeKill(0, 6);
  std::uniform_int_distribution<int> delayMicros(0, 3000);
  Counters before;
  // The store exists before the first writer starts, so even a writer killed before it opened
  // the store leaves one to check.
  ASSERT_TRUE(SqlitePrefsStore::Open(path).store);
  for (int round = 0; round < rounds; ++round) {
    KilledWriter writer([&path, checkpointEvery](int ackFd) { RunWriter(path, ackFd, checkpointEvery); });
    ASSERT_TRUE(writer.started());
    int32_t acknowledged = 0;
    for (int reports = reportsBeforeKill(gen); reports > 0 && writer.NextAck(acknowledged); --reports) {
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(gen)));
    ASSERT_TRUE(writer.Kill(acknowledged)) << "the writer stopped on its own";

    SCOPED_TRACE("round " + std::to_string(round) + ", acknowledged " + std::to_string(acknowledged));
    ASSERT_EQ(IntegrityCheck(path), "ok");
    LogCapture log;
    auto store = SqlitePrefsStore::Open(path).store;
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    // Nothing committed is lost; at most one value beyond the last report was committed.
    const Counters now = ReadCounters(*store);
    const int32_t ceiling = std::max(acknowledged, before.coin) + 1;
    for (const auto& [key, value, earlier] : {std::tuple{"Coin", now.coin, before.coin},
                                              std::tuple{"PlayerName", now.name, before.name},
                                              std::tuple{"Speed", now.speed, before.speed}}) {
      EXPECT_GE(value, std::max(acknowledged, earlier)) << key;
      EXPECT_LE(value, ceiling) << key;
    }
    before = now;
  }
  last = before.coin;
}

TEST(PrefsKillTest, EveryKeyHoldsItsLastCommittedValueAfterASigkill) {
  constexpr int kRounds = 40;
  int32_t last = 0;
  KillWritersAtRandom(kRounds, 16, last);
  EXPECT_GT(last, kRounds) << "the writers barely wrote";
}

// The same with a checkpoint after every value, so that kills land inside checkpoints and the
// log's start-over (each one syncs, so far fewer values get written).
TEST(PrefsKillTest, AKillDuringACheckpointLosesNothingEither) {
  int32_t last = 0;
  KillWritersAtRandom(20, 1, last);
  EXPECT_GT(last, 0) << "no writer got as far as a checkpoint";
}
}  // namespace
