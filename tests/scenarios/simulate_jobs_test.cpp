// `crumble simulate` shares matches out to worker processes: the same lines whatever the number
// of workers, a worker that dies or hangs costs only its match, and Ctrl-C keeps what finished.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/crumble_process.h"

namespace {

constexpr int kPollLimit = 20000;  // 1 ms polls: 20 s at most for a condition

std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

std::vector<int> MatchNumbers(const std::string& out) {
  std::vector<int> numbers;
  for (const auto& m : JsonLines(out)) numbers.push_back(m["match"].get<int>());
  return numbers;
}

// The rotation runs into the drawn levels (after level 7) and both builds turn up: the lines must
// not depend on which worker played which match, nor on what it played before.
TEST(SimulateJobsTest, OneWorkerAndEightWorkersWriteTheSameLines) {
  for (const char* build : {"controller", "drag"}) {
    const std::string args = std::string("simulate --log-level error --level 6 --matches 6 --seed 21 --json "
                                         "--pilot idle --player ") + build;
    const RunResult one = RunCrumble(args + " --jobs 1");
    const RunResult eight = RunCrumble(args + " --jobs 8");
    ASSERT_EQ(one.exitCode, 0) << one.err;
    ASSERT_EQ(eight.exitCode, 0) << eight.err;
    EXPECT_EQ(one.out, eight.out) << build;
    EXPECT_EQ(eight.err.find("matches/s"), std::string::npos) << "no progress bar when stderr is not a terminal";
    const auto matches = JsonLines(one.out);
    ASSERT_EQ(matches.size(), 6u);
    EXPECT_EQ(matches[0]["level"], 6);
    EXPECT_EQ(matches[1]["level"], 7);
    std::set<std::string> hashes;
    for (size_t i = 0; i < matches.size(); ++i) {
      EXPECT_EQ(matches[i]["match"].get<size_t>(), i + 1);
      if (i >= 2) EXPECT_NE(matches[i]["level"], matches[i - 1]["level"]) << "never the same level twice running";
      hashes.insert(matches[i]["state_hash"].get<std::string>());
    }
    EXPECT_EQ(hashes.size(), matches.size()) << "every match plays differently";
  }
}

TEST(SimulateJobsTest, HoldLevelPlaysTheGivenLevelEveryMatch) {
  const RunResult run = RunCrumble("simulate --level 3 --hold-level --matches 3 --seed 5 --json --pilot idle --jobs 3");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto matches = JsonLines(run.out);
  ASSERT_EQ(matches.size(), 3u);
  for (const auto& m : matches) EXPECT_EQ(m["level"], 3) << m.dump();
  EXPECT_NE(matches[0]["state_hash"], matches[1]["state_hash"]);
}

// Starts a run of idle matches on two workers and waits until it has a worker.
pid_t FirstWorker(BackgroundCrumble& run) {
  for (int i = 0; i < kPollLimit; ++i) {
    const auto children = run.Children();
    if (!children.empty()) return children.front();
    usleep(1000);
  }
  ADD_FAILURE() << "no worker process appeared";
  return -1;
}

// The failed match is named with its seed; every other match is reported, in order.
void ExpectOneMatchLost(BackgroundCrumble& run, int matches, const std::string& problem) {
  EXPECT_EQ(run.Wait(), 1);
  const std::string err = run.err();
  std::smatch found;
  ASSERT_TRUE(std::regex_search(err, found, std::regex("match ([0-9]+) \\(seed [0-9]+\\): " + problem))) << err;
  const int lost = std::stoi(found[1]);
  std::vector<int> expected;
  for (int m = 1; m <= matches; ++m) {
    if (m != lost) expected.push_back(m);
  }
  EXPECT_EQ(MatchNumbers(run.out()), expected);
}

// A worker killed (a crash) or stopped (a hang, caught by the time limit) loses its match only.
// The time limit leaves room for a match of the sanitizer build on a loaded two-core machine.
TEST(SimulateJobsTest, AWorkerThatCrashesOrHangsCostsOnlyItsMatch) {
  struct Case {
    int signal;
    const char* extraArgs;
    const char* problem;
  } cases[] = {{SIGKILL, "", "its worker was killed by signal 9"},
               {SIGSTOP, " --match-timeout 10", "no answer after 10 s; its worker was stopped"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    BackgroundCrumble run(std::string("simulate --level 0 --matches 12 --seed 7 --json --pilot idle --jobs 2") +
                          c.extraArgs);
    const pid_t worker = FirstWorker(run);
    ASSERT_GT(worker, 0);
    kill(worker, c.signal);
    ExpectOneMatchLost(run, 12, c.problem);
  }
}

TEST(SimulateJobsTest, CtrlCStopsTheWorkersAndKeepsWhatFinished) {
  BackgroundCrumble run("simulate --level 0 --matches 400 --seed 7 --json --pilot idle --jobs 2");
  for (int i = 0; i < kPollLimit && MatchNumbers(run.out()).size() < 2; ++i) usleep(1000);
  const std::vector<pid_t> workers = run.Children();
  kill(run.pid(), SIGINT);
  EXPECT_EQ(run.Wait(), 1);
  EXPECT_NE(run.err().find("stopped by Ctrl-C"), std::string::npos) << run.err();
  const std::vector<int> numbers = MatchNumbers(run.out());
  ASSERT_GE(numbers.size(), 2u);
  EXPECT_LT(numbers.size(), 400u);
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  for (pid_t worker : workers) EXPECT_NE(kill(worker, 0), 0) << "worker " << worker << " outlived the run";
}

// On a terminal the run shows its progress on stderr; --quiet hides it.
TEST(SimulateJobsTest, AProgressBarOnATerminalOnly) {
  const std::string command = std::string(CRUMBLE_BINARY) + " simulate --level 0 --matches 3 --seed 7 --pilot idle";
  const RunResult terminal = RunShell("script -qec '" + command + " --json' /dev/null");
  ASSERT_EQ(terminal.exitCode, 0) << terminal.out;
  EXPECT_NE(terminal.out.find("3/3 matches"), std::string::npos) << terminal.out;
  const RunResult quiet = RunShell("script -qec '" + command + " --json --quiet' /dev/null");
  ASSERT_EQ(quiet.exitCode, 0) << quiet.out;
  EXPECT_EQ(quiet.out.find("matches/s"), std::string::npos) << quiet.out;
}

}  // namespace
