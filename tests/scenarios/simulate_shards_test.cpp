// A run spread over machines: the shards of a plan, run side by side by GNU parallel (the
// batch runner the README documents), give the whole run's lines byte for byte, and `crumble
// report` merges the shards' files into the whole run's report.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scenarios/crumble_process.h"

namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The summary without the lines that name the output folder.
std::string Summary(const std::string& out) {
  std::istringstream in(out);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("page: ", 0) != 0) kept += line + "\n";
  }
  return kept;
}

TEST(SimulateShardsTest, FourShardsThroughParallelAreTheWholeRun) {
  const fs::path dir = fs::path(testing::TempDir()) / ("crumble_shards_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Ten matches over two values of a sweep: the shards' edges fall inside a value's plan.
  const std::string plan =
      "simulate --log-level error --json --level 0 --matches 5 --seed 11 --pilot idle --sweep Difficult=0,1 --jobs 1";
  const RunResult whole = RunCrumble(plan + " >" + (dir / "whole.jsonl").string());
  ASSERT_EQ(whole.exitCode, 0) << whole.err;

  ASSERT_EQ(RunShell("command -v parallel >/dev/null").exitCode, 0)
      << "GNU parallel is missing (Debian: apt-get install parallel; scripts/setup.sh --test installs it)";
  const RunResult shards = RunShell("parallel --will-cite -j 4 " + std::string(CRUMBLE_BINARY) + " " + plan +
                                    " --shard {}/4 '>' " + (dir / "shard{}.jsonl").string() + " ::: 1 2 3 4");
  ASSERT_EQ(shards.exitCode, 0) << shards.err;
  std::string merged, files;
  for (int k = 1; k <= 4; ++k) {
    const fs::path shard = dir / ("shard" + std::to_string(k) + ".jsonl");
    merged += ReadAll(shard);
    files += " " + shard.string();
  }
  const std::string expected = ReadAll(dir / "whole.jsonl");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(merged, expected) << "the shards one after another are the whole run";

  const RunResult one = RunCrumble("report " + (dir / "whole.jsonl").string() + " --no-png --out " + (dir / "a").string());
  const RunResult parts = RunCrumble("report" + files + " --no-png --out " + (dir / "b").string());
  ASSERT_EQ(one.exitCode, 0) << one.err;
  ASSERT_EQ(parts.exitCode, 0) << parts.err;
  EXPECT_NE(one.out.find("10 matches in 2 configurations"), std::string::npos) << one.out;
  EXPECT_EQ(Summary(parts.out), Summary(one.out));
  fs::remove_all(dir);
}

}  // namespace
