// Stored settings on the SQLite store: one committed write, one read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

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

void BM_PrefsGetInt(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) return state.SkipWithError("cannot open a store");
  store.get()->Set("Coin", 42);
  for (auto _ : state) benchmark::DoNotOptimize(store.get()->Get("Coin"));
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond);
}  // namespace
