// The real executable with a bot-name list that is missing or holds no names: every bot gets a
// made-up name, and the log says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "scenarios/crumble_process.h"

namespace {
namespace fs = std::filesystem;

// An assets folder like the game's, with `names` as the bot-name list (none when null).
fs::path AssetsWithNames(const std::string& id, const char* names) {
  const fs::path dir = fs::path(testing::TempDir()) / ("bots_names_" + id + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* sub : {"levels", "tunables"}) fs::create_directory_symlink(fs::path(CRUMBLE_SOURCE_ASSETS) / sub, dir / sub);
  if (names) std::ofstream(dir / "bot_names.txt") << names;
  return dir;
}

TEST(BotsNamesTest, AMissingOrEmptyListGivesEveryBotAMadeUpName) {
  const struct {
    const char* id;
    const char* names;  // nullptr: no file
    const char* warning;
  } cases[] = {
      {"missing", nullptr, "bot_names.txt: cannot be read"},
      {"empty", "", "holds no names"},
      {"blank", "\n  \n\r\n", "holds no names"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const fs::path assets = AssetsWithNames(c.id, c.names);
    setenv("CRUMBLE_ASSETS", assets.c_str(), 1);
    const RunResult run = RunCrumble("simulate --log-level warning --matches 1 --seed 5 --json --pilot idle");
    unsetenv("CRUMBLE_ASSETS");
    fs::remove_all(assets);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(c.warning), std::string::npos) << run.err;
    const nlohmann::json match = nlohmann::json::parse(run.out);
    ASSERT_EQ(match["standings"].size(), 9u) << match["standings"].dump();
    for (const auto& s : match["standings"]) {
      EXPECT_TRUE(std::regex_match(s["name"].get<std::string>(), std::regex("Player[1-9][0-9]{3}"))) << s.dump();
    }
  }
}
}  // namespace
