// A buying session killed at random moments leaves every purchase stored whole or not at all:
// the store after each kill is the store of a run that stopped between two acts.
// CRUMBLE_PURCHASE_KILLS sets the number of kills (default 300, about 20 s).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/prefs/sqlite_prefs_store.h"
#include "scenarios/crumble_process.h"

namespace {
namespace fs = std::filesystem;
using Store = std::map<std::string, PrefValue>;

// Skins and faces of every kind of purchase, then the three upgrades over and over, with a dump
// after every act that stores something (the animal choice too).
std::string BuyingScript() {
  std::string script = "dump\npress ShopButton\npress AnimalSelect1\ndump\npress SkinsTab\n";
  for (int skin = 1; skin <= 4; ++skin) script += "press SkinBuy" + std::to_string(skin) + "\ndump\n";
  script += "press AnimalTab\npress AnimalSelect2\ndump\npress FacesTab\n";
  for (int face = 1; face <= 3; ++face) script += "press FaceBuy" + std::to_string(face) + "\ndump\n";
  script += "press CloseShop\n";
  for (int round = 0; round < 4; ++round) {
    for (const char* upgrade : {"SpeedUpButton", "PowerUpButton", "BoostUpButton"}) {
      script += std::string("press ") + upgrade + "\ndump\n";
    }
  }
  return script;
}

PrefValue FromJson(const nlohmann::json& value) {
  if (value.is_number_integer()) return static_cast<int32_t>(value.get<int64_t>());
  if (value.is_number()) return value.get<float>();
  return value.get<std::string>();
}

Store Read(const fs::path& dir) {
  auto opened = SqlitePrefsStore::Open((dir / "prefs.db").string());
  return opened.store ? opened.store->All() : Store{};
}

// `crumble run` in the background with stdout on a pipe: the test reads its dumps as they come.
class BuyingRun {
 public:
  BuyingRun(const std::string& script, const fs::path& dir) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      execl(CRUMBLE_BINARY, CRUMBLE_BINARY, "run", script.c_str(), "--persist", "--seed", "5", "--data-dir",
            dir.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    out_ = fdopen(fds[0], "r");
  }
  ~BuyingRun() {
    if (pid_ > 0) Kill();
    if (out_) fclose(out_);
  }
  // The next dump line, waiting for it; false once the run's output ended.
  bool NextDump(std::string& line) {
    char buffer[1 << 16];
    if (!out_ || !fgets(buffer, sizeof buffer, out_)) return false;
    line = buffer;
    return true;
  }
  // Ends the run (SIGKILL) and returns its wait status.
  int Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
};

TEST(PurchaseKillTest, AKilledBuyingSessionLeavesEachPurchaseWholeOrAbsent) {
  const char* wanted = std::getenv("CRUMBLE_PURCHASE_KILLS");
  const int kills = wanted ? std::atoi(wanted) : 300;
  const fs::path root = fs::path(testing::TempDir()) / ("purchase_kill_" + std::to_string(getpid()));
  const fs::path start = root / "start", dir = root / "run";
  fs::remove_all(root);
  fs::create_directories(start);
  const std::string script = (root / "buy.txt").string();
  std::ofstream(script) << BuyingScript();
  const std::string data = " --data-dir " + start.string();
  ASSERT_EQ(RunCrumble("prefs set Coin int 100000" + data).exitCode, 0);
  // One session first, so the scene's own first-start writes are in the store to start from.
  const std::string prime = (root / "dump.txt").string();
  std::ofstream(prime) << "dump\n";
  ASSERT_EQ(RunCrumble("run " + prime + " --persist --seed 5" + data + " >/dev/null").exitCode, 0);
  const Store fresh = Read(start);

  // The store after 0, 1, 2 ... acts, from a run left to finish.
  std::vector<Store> between;
  fs::copy(start, dir, fs::copy_options::recursive);
  {
    BuyingRun run(script, dir);
    for (std::string line; run.NextDump(line);) {
      Store store = fresh;
      const nlohmann::json dump = nlohmann::json::parse(line);
      for (const auto& [key, value] : dump["stored_changes"].items()) store[key] = FromJson(value);
      between.push_back(store);
    }
    const int status = run.Kill();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ASSERT_EQ(between.size(), 22u);
  ASSERT_EQ(between.front(), fresh);
  ASSERT_EQ(Read(dir), between.back());

  std::mt19937 gen(19);
  std::uniform_int_distribution<size_t> dumpsBeforeKill(0, between.size() - 1);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  int partial = 0;
  for (int round = 0; round < kills; ++round) {
    fs::remove_all(dir);
    fs::copy(start, dir, fs::copy_options::recursive);
    size_t seen = 0;
    {
      BuyingRun run(script, dir);
      std::string line;
      for (size_t n = dumpsBeforeKill(gen); n > 0 && run.NextDump(line); --n) ++seen;
      std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(gen)));
      run.Kill();
    }
    const Store after = Read(dir);
    const auto at = std::find(between.begin(), between.end(), after);
    if (at == between.end()) {
      ++partial;
      std::string differs;
      const Store& near = between[seen == 0 ? 0 : seen - 1];
      for (const auto& [key, value] : after) {
        if (!near.count(key) || near.at(key) != value) differs += " " + key;
      }
      ADD_FAILURE() << "round " << round << ": the store is part of a purchase, after " << seen
                    << " dumps; keys past that point:" << differs;
    } else {
      // Nothing acknowledged is lost.
      EXPECT_GE(static_cast<size_t>(at - between.begin()), seen == 0 ? 0 : seen - 1) << "round " << round;
    }
  }
  EXPECT_EQ(partial, 0);
  fs::remove_all(root);
}
}  // namespace
