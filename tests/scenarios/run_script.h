#pragma once
// `crumble run SCRIPT` from a test: the script written to a file of this test and process, run by
// the real executable, and the JSON objects its `dump` steps print.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/crumble_process.h"

// A path stem of this test and process, for its files (parameterised names made safe).
inline std::string TestStem() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string id = std::string(test->test_suite_name()) + "_" + test->name() + "_" + std::to_string(getpid());
  std::replace(id.begin(), id.end(), '/', '_');
  return testing::TempDir() + "script_" + id;
}

// Runs `script` with `options`; `env` goes before the command (VAR=value ...).
inline RunResult RunScript(const std::string& script, const std::string& options = "--seed 7",
                           const std::string& env = "") {
  const std::string path = TestStem() + ".txt";
  std::ofstream(path) << script;
  RunResult run = RunShell(env + CRUMBLE_BINARY + " run " + path + " " + options);
  std::remove(path.c_str());
  return run;
}

inline std::vector<nlohmann::json> Dumps(const RunResult& run) {
  std::vector<nlohmann::json> dumps;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
  return dumps;
}
