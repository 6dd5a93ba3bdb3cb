#pragma once
// Runs the real `crumble` executable and collects its exit code, stdout and stderr.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// `crumble ARGS` (a shell command line). stderr goes through a file of this test and process:
// ctest runs the tests of the binary side by side.
inline RunResult RunCrumble(const std::string& args) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string id = std::string(test->test_suite_name()) + "." + test->name();
  std::replace(id.begin(), id.end(), '/', '_');
  const std::string errFile = testing::TempDir() + "crumble_stderr_" + id + "_" + std::to_string(getpid()) + ".txt";
  const std::string command = std::string(CRUMBLE_BINARY) + " " + args + " 2>" + errFile;
  RunResult run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile);
  std::stringstream text;
  text << err.rdbuf();
  run.err = text.str();
  std::remove(errFile.c_str());
  return run;
}
