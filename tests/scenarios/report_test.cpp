// `crumble report`: simulator lines in, a page of charts, the same charts as PNG and a summary
// out; the page checked in a real browser by the pixels of a screenshot.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "scenarios/crumble_process.h"

namespace {
namespace fs = std::filesystem;

// Runs `crumble report` as a separate process and checks what it leaves behind: exit code, summary
// on stdout, warnings and errors on stderr, and the files under --out. Input comes either from
// real simulator runs or from one simulated line rewritten by regular expressions, so that the
// expected figures can be worked out by hand. The tests keep their files in dir_, which is made
// anew before a test and removed after it.
class ReportTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // files.
    dir_ = fs::path(testing::TempDir()) / ("crumble_report_" + std::to_string(getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown may have left a folder under a reused process id, and its
    // old output could satisfy a check.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Simulated matches of both builds, into two JSON-lines files.
  std::string SimulatedLogs() {
    // Each path is added with a space before it, so callers append the result straight to
    // "report". The order matters: controller comes first and so becomes configuration A.
    std::string files;
    for (const char* build : {"controller", "drag"}) {
      const std::string file = (dir_ / (std::string(build) + ".jsonl")).string();
      const RunResult run = RunCrumble(std::string("simulate --log-level error --level 0 --matches 4 --seed 3 --json "
                                                   "--pilot idle --player ") + build + " >" + file);
      // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
      EXPECT_EQ(run.exitCode, 0) << run.err;
      files += " " + file;
    }
    return files;
  }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // command is given the path.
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
  // Two builds at four matches each make the 8. The four start at level 0 and rotate through 0, 1,
  // 2 and 3, hence a row for level 3.
  for (const char* line : {"8 matches in 2 configurations", "A = controller, idle (4 matches)",
                           "B = drag, idle (4 matches)", "B - A", "all levels", "level 3", "Economy:",
                           "an upgrade to level 20, 4370 coins"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  const std::string page = [&] {
    std::ifstream in(out / "report.html");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  EXPECT_NE(page.find("Chart.js v3"), std::string::npos) << "the library is inlined";
  // An unreadable page would be an empty string and pass this check; the searches before and after
  // it are what fail then.
  EXPECT_EQ(page.find("<script src"), std::string::npos) << "nothing to fetch";
  EXPECT_NE(page.find("<table id=\"economy\">"), std::string::npos);
  for (const char* chart : {"player-places", "player-place", "win-rate", "match-length", "first-elimination",
                            "tiles-removed", "bot-places", "bot-levels", "coins-per-match", "coins-per-minute",
                            "place-bonus-share", "coins"}) {
    int width = 0, height = 0, channels = 0;
    // The last argument asks for three channels whatever the file holds. A chart that is missing
    // or does not decode gives null, which must stop the test before the size checks.
    unsigned char* pixels = stbi_load((out / (std::string(chart) + ".png")).c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << chart;
    EXPECT_EQ(width, 800) << chart;
    EXPECT_EQ(height, 400) << chart;
    stbi_image_free(pixels);
  }
}

// Matches paying a known amount: the economy counts the matches from the run's own pay, and
// the A/B tables mark a difference whose interval excludes zero.
TEST_F(ReportTest, TheEconomyAndTheDifferencesComeFromTheRunsOwnFigures) {
  const RunResult one = RunCrumble("simulate --log-level error --level 0 --matches 1 --seed 3 --json --pilot idle");
  ASSERT_EQ(one.exitCode, 0) << one.err;
  // Six matches paying 100 (place 1 and no pickups) and six paying 10 (place 9) under
  // another --pref.
  auto paying = [&](int place, int coins, const std::string& pref) {
    // The closing quote in the pattern keeps it off "coin_balance_before", which the next step
    // sets to 0. The pay is the difference of the two, so it equals `coins` exactly.
    std::string line = std::regex_replace(one.out, std::regex("\"coin_balance\":[0-9]+"), "\"coin_balance\":" + std::to_string(coins));
    line = std::regex_replace(line, std::regex("\"coin_balance_before\":[0-9]+"), "\"coin_balance_before\":0");
    line = std::regex_replace(line, std::regex("\"player_place\":[0-9]+"), "\"player_place\":" + std::to_string(place));
    // Matches only an empty "pref", which holds because the run above was given no --pref.
    return std::regex_replace(line, std::regex("\"pref\":\\{\\}"), "\"pref\":{" + pref + "}");
  };
  std::string a, b;
  // The simulator's line keeps its newline, so appending copies gives one match per line. Six
  // identical matches have no spread, which is why the intervals below are ± 0.0.
  for (int i = 0; i < 6; ++i) {
    a += paying(1, 100, "");
    b += paying(9, 10, "\"Coin\":5");
  }
  const RunResult run = RunCrumble("report " + Write("a.jsonl", a) + " " + Write("b.jsonl", b) + " --out " +
                                   (dir_ / "out").string() + " --no-png");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Matches needed are the price over the pay, rounded up: 4370 / 100 = 43.7 gives 44, and 4370 /
  // 10 gives 437. The figures in brackets fit three times the pay: 4370 / 300 gives 15, 4370 / 30
  // gives 146. For 40 coins at 10 a match that is 4 and 2.
  for (const char* line : {"A = controller, idle (6 matches)", "B = controller, idle, Coin=5 (6 matches)",
                           "A: 100.0 ± 0.0 coins per match", "B: 10.0 ± 0.0 coins per match",
                           "an upgrade to level 20, 4370 coins: A 44 (15), B 437 (146)",
                           "the first skin (Midnight for the bunny), 40 coins: A 1 (1), B 4 (2)"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  // B - A is 9 - 1 = +8.00 with a zero-width interval, so zero lies outside it and the star is
  // due.
  EXPECT_TRUE(std::regex_search(run.out, std::regex("all levels +1\\.00 ± 0\\.00 \\(6\\) +9\\.00 ± 0\\.00 \\(6\\) +\\+8\\.00 ± 0\\.00 \\*")))
      << run.out;
}

// Lines of one label from other assets (a changed tunables file) are not merged.
TEST_F(ReportTest, OtherAssetsUnderOneLabelWarnAndStayApart) {
  const RunResult one = RunCrumble("simulate --log-level error --level 0 --matches 2 --seed 3 --json --pilot idle");
  ASSERT_EQ(one.exitCode, 0) << one.err;
  // Only the hash differs, so the label and the figures stay equal and nothing else can cause the
  // split.
  const std::string changed = std::regex_replace(one.out, std::regex("\"assets_hash\":\"[0-9a-f]+\""),
                                                 "\"assets_hash\":\"0123456789abcdef\"");
  const std::string before = Write("before.jsonl", one.out), after = Write("after.jsonl", changed);
  const RunResult run = RunCrumble("report " + before + " " + after + " --out " + (dir_ / "out").string() + " --no-png");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("warning: lines under \"controller, idle\" come from different assets"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(after), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("4 matches in 2 configurations"), std::string::npos) << run.out;
  // The later group is told apart by the first eight digits of its hash.
  EXPECT_NE(run.out.find("B = controller, idle (assets 01234567) (2 matches)"), std::string::npos) << run.out;
}

// The page as a browser shows it: every chart drawn in the colours of its data.
TEST_F(ReportTest, ThePageDrawsItsChartsInABrowser) {
  const fs::path out = dir_ / "out";
  const RunResult report = RunCrumble("report" + SimulatedLogs() + " --out " + out.string() + " --no-png");
  ASSERT_EQ(report.exitCode, 0) << report.err;
  const fs::path shot = dir_ / "page.png";
  // Chromium will not start its sandbox as root, hence the switch for uid 0. Its own profile
  // folder keeps it away from a browser already in use. The window is 6400 pixels tall because the
  // screenshot covers only the window, and the virtual time lets the page's scripts and timers run
  // before it is taken.
  const std::string browser =
      std::string("chromium --headless --disable-gpu --no-first-run --disable-background-networking "
                  "--disable-component-update --disable-sync --hide-scrollbars --window-size=900,6400 ") +
      (geteuid() == 0 ? "--no-sandbox " : "") + "--user-data-dir=" + (dir_ / "profile").string() +
      " --virtual-time-budget=10000 --screenshot=" + shot.string() + " file://" + (out / "report.html").string() +
      " >/dev/null";
  const RunResult run = RunShell(browser);
  ASSERT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  // The two configurations' colours, A and B, in every chart.
  struct Colour {
    unsigned char r, g, b;
    long count = 0;
  } colours[] = {{0x33, 0x66, 0xcc}, {0xdc, 0x39, 0x12}};
  // Only exact colour matches count, so blended edge pixels are left out. The cast makes the
  // product a long before multiplying.
  for (long i = 0; i < static_cast<long>(width) * height; ++i) {
    const unsigned char* p = pixels + i * 3;
    for (Colour& c : colours) c.count += p[0] == c.r && p[1] == c.g && p[2] == c.b;
  }
  stbi_image_free(pixels);
  // Bars, not only the legends' swatches (about 500 pixels each).
  for (const Colour& c : colours) {
    // Twelve swatches of that size would come to about 6000 pixels, well below this limit.
    EXPECT_GT(c.count, 30000) << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b) << " barely drawn";
  }
}

// scripts/balance.sh plays its grid with the options passed on to every run, and reports the
// runs' configurations in the grid's order.
TEST_F(ReportTest, TheBalanceScriptPassesItsOptionsOnToEveryRun) {
  const std::string script = "CRUMBLE=" + std::string(CRUMBLE_BINARY) + " sh " + CRUMBLE_SOURCE_ASSETS +
                             "/../scripts/balance.sh 2 " + (dir_ / "out").string();
  // Two players times two swept values make 4 configurations of 2 matches. The sweep varies
  // fastest, so drag takes A and B and controller takes C and D. The quoted name with a space
  // shows that the script does not split its arguments again.
  const RunResult run = RunShell(script + " --player drag,controller --difficulty 2 --pilot idle --level 0 --jobs 2 "
                                          "--pref Coin=5 --pref 'PlayerName=A B' --set bots.speed=2.5 --sweep Difficult=0,1");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* line : {"8 matches in 4 configurations", "A = drag, idle, Difficult 0 (2 matches)",
                           "D = controller, idle, Difficult 1 (2 matches)"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  // The file is named after the --difficulty value, though the sweep sets Difficult to 0 and then
  // 1 in its lines.
  std::ifstream lines(dir_ / "out" / "runs" / "controller-idle-difficult2.jsonl");
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    const nlohmann::json config = nlohmann::json::parse(line)["config"];
    EXPECT_EQ(config["pref"]["Coin"], 5);
    EXPECT_EQ(config["pref"]["PlayerName"], "A B");
    EXPECT_EQ(config["set"]["bots.speed"], "2.5");
    EXPECT_EQ(config["sweep"]["Difficult"], count < 2 ? "0" : "1");
  }
  // A missing file would skip the loop and its checks; the count catches that.
  EXPECT_EQ(count, 4);
  // An unknown option, an option without its value and a stray word are each usage errors.
  for (const char* bad : {" --bogus 1", " --jobs", " many"}) {
    EXPECT_EQ(RunShell(script + bad).exitCode, 2) << bad;
  }
}

TEST_F(ReportTest, ABadLineIsNamedWithItsFileAndLine) {
  const std::string good = [&] {
    const RunResult run = RunCrumble("simulate --log-level error --level 0 --matches 1 --seed 3 --json --pilot idle");
    return run.out;
  }();
  // The cases are edits of this line; with an empty one they would no longer hold the faults they
  // name.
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
    // No part of the summary may be printed when a line is refused, even if good lines came before
    // it, as in cut.jsonl.
    EXPECT_TRUE(run.out.empty()) << c.name;
  }
  // Input without a single match is a failure, 1; a command line lacking its files or --out is a
  // usage error, 2.
  EXPECT_EQ(RunCrumble("report " + Write("empty.jsonl", "\n\n") + " --out " + (dir_ / "out").string()).exitCode, 1);
  EXPECT_EQ(RunCrumble("report --out " + (dir_ / "out").string()).exitCode, 2);
  EXPECT_EQ(RunCrumble("report " + Write("ok.jsonl", good)).exitCode, 2) << "--out is needed";
}

}  // namespace
