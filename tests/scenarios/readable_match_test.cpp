// What a player sees of a match, played by the real executable: `crumble run` dumping every
// frame, drawn offscreen where pixels count.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/run_script.h"

namespace {

// The GL drivers leave reports the leak check cannot place (see tests/CMakeLists.txt).
const std::string kDrawing = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ";

// Start, `quiet` frames, then `frames` frames with a dump after each.
std::string StartAndDumpEveryFrame(int frames, int quiet = 0) {
  std::string script = "press StartButton\nframes " + std::to_string(quiet) + "\n";
  for (int i = 0; i < frames; ++i) script += "frames 1\ndump\n";
  return script;
}

// The match's count and the menu's count, each a label and its shadow.
const std::set<std::string> kCountLabels = {"CounterText", "CounterText2", "StartText", "StartTextShadow"};

TEST(ReadableMatchTest, OneCountdownIsDrawnAndGoStaysUp) {
  const RunResult run = RunScript(StartAndDumpEveryFrame(7 * 60), "--seed 3");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  int goFrames = 0;
  bool menuCounted = false;
  for (const nlohmann::json& dump : Dumps(run)) {
    std::set<std::string> drawnCounts;
    for (const auto& name : dump["drawn_labels"]) {
      if (kCountLabels.count(name)) drawnCounts.insert(dump["labels"][name.get<std::string>()].get<std::string>());
    }
    EXPECT_LE(drawnCounts.size(), 1u) << "frame " << dump["frame"] << ": " << dump["drawn_labels"];
    if (drawnCounts.count("GO!")) ++goFrames;
    // The menu's own count still runs underneath: its labels keep their texts.
    if (dump["labels"].value("StartText", "") == "Go!") menuCounted = true;
  }
  EXPECT_GE(goFrames, 30) << "GO! is drawn for half a second at least";
  EXPECT_TRUE(menuCounted);
}

// The player never steers: the start platform breaks at GO, and every tile the animal lands on
// breaks under it, so it drops floor by floor into the lava with the camera following.
struct SightCase {
  int level;
  int seconds;  // after the start: the countdown and the idle player's fall, with room to spare
};
class PlayerInSightTest : public testing::TestWithParam<SightCase> {};

TEST_P(PlayerInSightTest, TheAnimalShowsInEveryFrameFromGoToTheLava) {
  const int level = GetParam().level;
  const std::string dataDir = TestStem() + "_data";
  std::filesystem::remove_all(dataDir);
  ASSERT_EQ(RunCrumble("prefs set Level int " + std::to_string(level) + " --data-dir " + dataDir).exitCode, 0);
  constexpr int kBeforeGo = 170;  // frames: the match starts at 3 s
  const RunResult run = RunScript(StartAndDumpEveryFrame(GetParam().seconds * 60 - kBeforeGo, kBeforeGo),
                                  "--seed 5 --render --size 1280x720 --persist --data-dir " + dataDir, kDrawing);
  std::filesystem::remove_all(dataDir);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::vector<nlohmann::json> dumps = Dumps(run);
  ASSERT_FALSE(dumps.empty());
  ASSERT_FALSE(dumps.front()["game_started"].get<bool>()) << "the dumps begin before GO";
  constexpr long kLeastPixels = 150;
  bool started = false, ended = false;
  int frames = 0, drops = 0;
  double standing = NAN, lastY = NAN;
  int stillFrames = 0;
  for (const nlohmann::json& dump : dumps) {
    const bool running = dump["game_started"].get<bool>();
    if (started && !running) {
      ended = true;
      break;
    }
    if (!running) continue;
    started = true;
    ++frames;
    ASSERT_FALSE(dump["player_visible_pixels"].is_null());
    EXPECT_GE(dump["player_visible_pixels"].get<long>(), kLeastPixels)
        << "level " << level << ", " << dump["match_seconds"] << " s into the match, the player at " << dump["player"];
    // A drop: the animal comes to rest on a floor well below the one it last stood on.
    const double y = dump["player"][1].get<double>();
    stillFrames = std::abs(y - lastY) < 0.01 ? stillFrames + 1 : 0;
    lastY = y;
    if (stillFrames == 10) {
      if (!std::isnan(standing) && y < standing - 2.0) ++drops;
      standing = y;
    }
  }
  ASSERT_TRUE(ended) << "the player reached the lava within the script";
  EXPECT_GE(drops, 2);
  EXPECT_GT(frames, 60);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayerInSightTest,
                         testing::Values(SightCase{0, 13}, SightCase{3, 16}, SightCase{7, 21}),
                         [](const testing::TestParamInfo<SightCase>& c) { return "Level" + std::to_string(c.param.level); });

TEST(ReadableMatchTest, AScreenshotThatCannotBeWrittenOrDrawnEndsTheRun) {
  const RunResult unwritable = RunScript("dump\nscreenshot /nonexistent/folder/frame.png\ndump\n", "", kDrawing);
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.find(":2: cannot write /nonexistent/folder/frame.png"), std::string::npos) << unwritable.err;
  EXPECT_EQ(Dumps(unwritable).size(), 1u);

  // No renderer can start (the driver offers too old an OpenGL): nothing runs, nothing is stored.
  const std::string dataDir = TestStem() + "_data";
  std::filesystem::remove_all(dataDir);
  const RunResult undrawable = RunScript("press StartButton\nscreenshot " + TestStem() + ".png\n",
                                         "--persist --data-dir " + dataDir, kDrawing + "MESA_GL_VERSION_OVERRIDE=3.0 ");
  EXPECT_EQ(undrawable.exitCode, 1);
  EXPECT_NE(undrawable.err.find("cannot draw"), std::string::npos) << undrawable.err;
  EXPECT_TRUE(undrawable.out.empty());
  EXPECT_FALSE(std::filesystem::exists(dataDir));
  EXPECT_FALSE(std::filesystem::exists(TestStem() + ".png"));
}

}  // namespace
