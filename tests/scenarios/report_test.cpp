// `crumble report`: simulator lines in, a page of charts, the same charts as PNG and a summary
// out; the page checked in a real browser by the pixels of a screenshot.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <stb_image.h>

#include "scenarios/crumble_process.h"

namespace {
namespace fs = std::filesystem;

class ReportTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("crumble_report_" + std::to_string(getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Simulated matches of both builds, into two JSON-lines files.
  std::string SimulatedLogs() {
    std::string files;
    for (const char* build : {"controller", "drag"}) {
      const std::string file = (dir_ / (std::string(build) + ".jsonl")).string();
      const RunResult run = RunCrumble(std::string("simulate --log-level error --level 0 --matches 4 --seed 3 --json "
                                                   "--pilot idle --player ") + build + " >" + file);
      EXPECT_EQ(run.exitCode, 0) << run.err;
      files += " " + file;
    }
    return files;
  }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path) << text;
    return path;
  }

  fs::path dir_;
};

TEST_F(ReportTest, WritesThePageThePngsAndASummaryWithTheMatchCounts) {
  const std::string files = SimulatedLogs();
  const fs::path out = dir_ / "out";
  const RunResult run = RunCrumble("report" + files + " --out " + out.string());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* line : {"8 matches", "controller, idle (4 matches)", "drag, idle (4 matches)", "Difficult 2 (8 matches)",
                           "level 0 (2 matches)", "level 3 (2 matches)"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  const std::string page = [&] {
    std::ifstream in(out / "report.html");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  EXPECT_NE(page.find("Chart.js v3"), std::string::npos) << "the library is inlined";
  EXPECT_EQ(page.find("<script src"), std::string::npos) << "nothing to fetch";
  for (const char* chart : {"player-places", "bot-places", "match-length", "tiles-removed", "coins"}) {
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load((out / (std::string(chart) + ".png")).c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << chart;
    EXPECT_EQ(width, 800) << chart;
    EXPECT_EQ(height, 400) << chart;
    stbi_image_free(pixels);
  }
}

// The page as a browser shows it: every chart drawn in the colours of its data.
TEST_F(ReportTest, ThePageDrawsItsChartsInABrowser) {
  const fs::path out = dir_ / "out";
  const RunResult report = RunCrumble("report" + SimulatedLogs() + " --out " + out.string() + " --no-png");
  ASSERT_EQ(report.exitCode, 0) << report.err;
  const fs::path shot = dir_ / "page.png";
  const std::string browser =
      std::string("chromium --headless --disable-gpu --no-first-run --disable-background-networking "
                  "--disable-component-update --disable-sync --hide-scrollbars --window-size=900,2600 ") +
      (geteuid() == 0 ? "--no-sandbox " : "") + "--user-data-dir=" + (dir_ / "profile").string() +
      " --virtual-time-budget=10000 --screenshot=" + shot.string() + " file://" + (out / "report.html").string() +
      " >/dev/null";
  const RunResult run = RunShell(browser);
  ASSERT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  // The series' colours: the two builds (player places, coins), Difficult 2 (bots' places), match
  // length and tiles removed per level.
  struct Colour {
    unsigned char r, g, b;
    long count = 0;
  } colours[] = {{0x33, 0x66, 0xcc}, {0xdc, 0x39, 0x12}, {0x10, 0x96, 0x18}, {0x00, 0x99, 0xc6}, {0x66, 0xaa, 0x00}};
  for (long i = 0; i < static_cast<long>(width) * height; ++i) {
    const unsigned char* p = pixels + i * 3;
    for (Colour& c : colours) c.count += p[0] == c.r && p[1] == c.g && p[2] == c.b;
  }
  stbi_image_free(pixels);
  // Bars, not only the legend's swatches (about 500 pixels each).
  for (const Colour& c : colours) {
    EXPECT_GT(c.count, 5000) << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b) << " barely drawn";
  }
}

TEST_F(ReportTest, ABadLineIsNamedWithItsFileAndLine) {
  const std::string good = [&] {
    const RunResult run = RunCrumble("simulate --log-level error --level 0 --matches 1 --seed 3 --json --pilot idle");
    return run.out;
  }();
  ASSERT_FALSE(good.empty());
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"cut.jsonl", good + good.substr(0, good.size() / 2) + "\n", ":2: not valid JSON"},
      {"array.jsonl", "[1, 2]\n", ":1: not a JSON object"},
      {"place.jsonl", "\n" + std::regex_replace(good, std::regex("\"player_place\":[0-9]+"), "\"player_place\":12"),
       ":2: \"player_place\" is not from 1 to 9"},
      {"level.jsonl", std::regex_replace(good, std::regex("\"level\":[0-9]+"), "\"level\":\"zero\""),
       ":1: \"level\" is missing or not a 32-bit whole number"},
      {"standing.jsonl", std::regex_replace(good, std::regex("\"place\":9"), "\"place\":-4"), ":1: a standing is not"},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.name, c.text);
    const RunResult run = RunCrumble("report " + path + " --out " + (dir_ / "out").string());
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_NE(run.err.find(path + c.message), std::string::npos) << c.name << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.name;
  }
  EXPECT_EQ(RunCrumble("report " + Write("empty.jsonl", "\n\n") + " --out " + (dir_ / "out").string()).exitCode, 1);
  EXPECT_EQ(RunCrumble("report --out " + (dir_ / "out").string()).exitCode, 2);
  EXPECT_EQ(RunCrumble("report " + Write("ok.jsonl", good)).exitCode, 2) << "--out is needed";
}

}  // namespace
