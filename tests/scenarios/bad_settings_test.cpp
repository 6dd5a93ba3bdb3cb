// The real executable with a tunables file or a deployment settings file it cannot take: the
// start stops with exit code 1 and a message naming the file, the line and the key, and the
// stored progress is left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "scenarios/crumble_process.h"
#include "scenarios/scratch_assets.h"

namespace {
namespace fs = std::filesystem;

struct Scratch : ScratchAssets {
  explicit Scratch(const std::string& id) : ScratchAssets("bad_settings_" + id, "tunables") {
    std::ofstream(dir / "deploy.toml") << "[ads]\nrewarded_unit = fedcba9876543210\n";
  }
  // `crumble ARGS` on the scratch store; `env` goes before it on the command line.
  RunResult Crumble(const std::string& args, const std::string& env = "") const {
    return RunShell(env + CRUMBLE_BINARY + " --data-dir " + (dir / "data").string() + " " + args);
  }
};

TEST(BadSettingsTest, AValueTheGameDoesNotUnderstandStopsTheStartAndKeepsTheStore) {
  const struct {
    const char* id;
    const char* file;  // under the scratch folder
    const char* from;  // replaced by `to`
    const char* to;
    const char* message;  // after "<file>:<line>: "
  } cases[] = {
      {"menu_price", "assets/tunables/menu.toml", "[0, 50, 70,", "[0, 50, -70,",
       "skins.bear_prices[2] = -70 is outside [0, 1000000000]"},
      {"floor_type", "assets/tunables/floor.toml", "coinCount = 40", "coinCount = 4.5",
       "coinCount must be a whole number"},
      {"match_bounds", "assets/tunables/match.toml", "pitch = 50.0", "pitch = 95.0",
       "light.pitch = 95 is outside [-90, 90]"},
      {"match_key", "assets/tunables/match.toml", "turn_rate =", "turn_rat =", "unknown key \"autopilot.turn_rat\""},
      {"deploy_key", "deploy.toml", "rewarded_unit = fedcba9876543210", "sdk_kee = \"secret\"",
       "unknown setting ads.sdk_kee (did you mean ads.sdk_key?)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const Scratch scratch(c.id);
    ASSERT_EQ(scratch.Crumble("prefs set Coin int 321").exitCode, 0);
    const int line = scratch.Replace(c.file, c.from, c.to);
    ASSERT_GT(line, 0) << "the shipped file no longer holds " << c.from;
    const std::string message = (scratch.dir / c.file).string() + ":" + std::to_string(line) + ": " + c.message;
    const std::string args = "--config " + (scratch.dir / "deploy.toml").string();
    const std::string shot = "screenshot --view menu --size 320x320 --out " + (scratch.dir / "x.png").string();
    for (const std::string& command : {std::string("simulate --matches 1 --seed 1 --json"), shot}) {
      setenv("CRUMBLE_ASSETS", (scratch.dir / "assets").c_str(), 1);
      // The screenshot starts SDL's video, whose D-Bus connection keeps its allocations to the
      // exit: its run goes without the leak check, as the window tests do.
      const std::string env = command == shot ? "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " : "";
      const RunResult run = scratch.Crumble(args + " " + command, env);
      unsetenv("CRUMBLE_ASSETS");
      EXPECT_EQ(run.exitCode, 1) << command << "\n" << run.err;
      EXPECT_NE(run.err.find(message), std::string::npos) << command << "\n" << run.err;
      EXPECT_EQ(run.err.find("secret"), std::string::npos) << run.err;
      EXPECT_TRUE(run.out.empty()) << run.out;
    }
    EXPECT_FALSE(fs::exists(scratch.dir / "x.png"));
    EXPECT_EQ(scratch.Crumble("prefs get Coin").out, "321\n");
  }
}

}  // namespace
