// A recording edited to hold numbers no session makes (a window 1e23 pixels wide, a stick tilted
// 1e30 times over), a header value a megabyte long, or one of the frame-by-frame format that came
// before ticks, is refused before it plays, with the file, the line and the field, and a message
// of one short line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/crumble_process.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

std::vector<std::string> Lines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(RecordingBoundsTest, ANumberOutOfItsBoundsIsRefusedWithItsFileAndLine) {
  const fs::path dir = fs::path(testing::TempDir()) / ("recording_bounds_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path recorded = dir / "recorded.jsonl";
  // The window's GL and sound drivers leave leak reports that point at no module of ours.
  const RunResult play = RunShell("ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                  std::string(CRUMBLE_BINARY) +
                                  " play --frames 3 --record " + recorded.string() + " --data-dir " +
                                  (dir / "data").string() + " </dev/null");
  ASSERT_EQ(play.exitCode, 0) << play.err;
  const std::vector<std::string> lines = Lines(recorded);
  ASSERT_GE(lines.size(), 3u);

  const std::string huge = "\x1b[2J" + std::string(100000, 'v');
  const struct {
    size_t line;  // 0: the header, 1: the first tick
    json::json_pointer at;
    json value;
    const char* message;  // after "FILE:LINE: "
  } cases[] = {
      {1, json::json_pointer("/size"), {1e24, 1e24}, "size holds 1e+24, not a number from 0 to 16384"},
      {1, json::json_pointer("/size"), {-5, -5}, "size holds -5, not a number from 0 to 16384"},
      {1, json::json_pointer("/stick"), {1e30, 0}, "stick holds 1e+30, not a number from -1 to 1"},
      {1, json::json_pointer("/input/axes"), {{"Horizontal", -2}}, "an axis holds -2, not a number from -1 to 1"},
      {1, json::json_pointer("/input/pointer"), {0, 1e30}, "pointer holds 1e+30, not a number from -65536 to 65536"},
      {1, json::json_pointer("/input/screen"), {1e24, 720}, "screen holds 1e+24, not a number from 0 to 16384"},
      {1,
       json::json_pointer("/events/pointer_downs"),
       {{3e9, 1}},
       "pointer_downs holds 3000000000.0, not a number from -65536 to 65536"},
      {0,
       json::json_pointer("/crumble_recording"),
       1,
       "recorded by an older crumble, frame by frame: this one plays recordings of fixed ticks only"},
      {0,
       json::json_pointer("/store"),
       {{"Speed", {"float", 1e300}}},
       "store: \"Speed\" does not hold a value of its type"},
      {0, json::json_pointer("/version"), huge, "was recorded by another version of crumble (\"\\x1b[2Jvvv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at.to_string() + " = " + c.value.dump().substr(0, 40));
    std::vector<std::string> edited = lines;
    json line = json::parse(edited[c.line]);
    line[c.at] = c.value;
    edited[c.line] = line.dump();
    const fs::path path = dir / "edited.jsonl";
    {
      std::ofstream out(path, std::ios::trunc);
      for (const std::string& text : edited) out << text << "\n";
    }
    const RunResult replay = RunCrumble("replay " + path.string() + " </dev/null");
    EXPECT_EQ(replay.exitCode, 1) << replay.out;
    // The version is read whole; the file's other version is found once it is.
    const std::string where =
        c.at.to_string() == "/version" ? path.string() + " " : path.string() + ":" + std::to_string(c.line + 1) + ": ";
    EXPECT_NE(replay.err.find(where + c.message), std::string::npos) << replay.err.substr(0, 2000);
    EXPECT_EQ(replay.err.find('\x1b'), std::string::npos);
    EXPECT_LT(replay.err.size(), 1000u);
  }
  fs::remove_all(dir);
}
}  // namespace
