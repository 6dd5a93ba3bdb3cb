// Stored settings on the SQLite store: one committed write, one read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/prefs/sqlite_prefs_store.h"

namespace {
class BenchStore {
 public:
  BenchStore() {
    char name[] = "/tmp/crumble-prefs-bench-XXXXXX";
    dir_ = mkdtemp(name) ? name : "/tmp";
    store_ = SqlitePrefsStore::Open(dir_ + "/prefs.db").store;
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  SqlitePrefsStore* get() { return store_.get(); }

 private:
  std::string dir_;
  std::unique_ptr<SqlitePrefsStore> store_;
};

void BM_PrefsSetInt(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) return state.SkipWithError("cannot open a store");
  int32_t coin = 0;
  for (auto _ : state) {
    if (!store.get()->Set("Coin", ++coin)) return state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

// The spread a player could feel: 20 000 committed writes, each timed on its own, cycling over
// a few keys as the game does (coins, level, settings), with a scene load (the store's
// checkpoint) after every 100 writes, as a match writes a handful and then reloads. Reports the
// median, the 99th percentile and the slowest write, and the slowest checkpoint, in
// microseconds.
void BM_PrefsWriteLatency(benchmark::State& state) {
  constexpr int kWrites = 20000;
  constexpr int kWritesPerScene = 100;
  const char* const keys[] = {"Coin", "Level", "Completed", "SkinSelected", "Sound"};
  using Clock = std::chrono::steady_clock;
  auto micros = [](Clock::time_point since) {
    return std::chrono::duration<double, std::micro>(Clock::now() - since).count();
  };
  for (auto _ : state) {
    BenchStore store;
    if (!store.get()) return state.SkipWithError("cannot open a store");
    std::vector<double> writes;
    writes.reserve(kWrites);
    double worstCheckpoint = 0.0;
    for (int i = 0; i < kWrites; ++i) {
      const auto start = Clock::now();
      if (!store.get()->Set(keys[i % 5], i)) return state.SkipWithError("write failed");
      writes.push_back(micros(start));
      if ((i + 1) % kWritesPerScene == 0) {
        const auto checkpoint = Clock::now();
        store.get()->Checkpoint();
        worstCheckpoint = std::max(worstCheckpoint, micros(checkpoint));
      }
    }
    std::sort(writes.begin(), writes.end());
    state.counters["p50_us"] = writes[kWrites / 2];
    state.counters["p99_us"] = writes[kWrites * 99 / 100];
    state.counters["worst_us"] = writes.back();
    state.counters["checkpoint_worst_us"] = worstCheckpoint;
  }
}
BENCHMARK(BM_PrefsWriteLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PrefsGetInt(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) return state.SkipWithError("cannot open a store");
  store.get()->Set("Coin", 42);
  for (auto _ : state) benchmark::DoNotOptimize(store.get()->Get("Coin"));
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond);
}  // namespace
