#pragma once
// Runs the real `crumble` executable and collects its exit code, stdout and stderr.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

#ifdef __EMSCRIPTEN__
// Under node through node's own child_process (crumble_process_web.cpp).
RunResult RunShell(const std::string& shellCommand);
#else
// A shell command line. stderr goes through a file of this test and process: ctest runs the
// tests of the binary side by side.
inline RunResult RunShell(const std::string& shellCommand) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string id = std::string(test->test_suite_name()) + "." + test->name();
  std::replace(id.begin(), id.end(), '/', '_');
  const std::string errFile = testing::TempDir() + "crumble_stderr_" + id + "_" + std::to_string(getpid()) + ".txt";
  const std::string command = shellCommand + " 2>" + errFile;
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
#endif

// `crumble ARGS` (a shell command line).
inline RunResult RunCrumble(const std::string& args) { return RunShell(std::string(CRUMBLE_BINARY) + " " + args); }

// `crumble ARGS` started in the background, stdout and stderr into files; for tests that act on
// the process while it runs.
class BackgroundCrumble {
 public:
  explicit BackgroundCrumble(const std::string& args) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string stem = testing::TempDir() + "crumble_bg_" + test->test_suite_name() + "_" + test->name() + "_" +
                             std::to_string(getpid());
    outPath_ = stem + ".out";
    errPath_ = stem + ".err";
    const std::string command = "exec " + std::string(CRUMBLE_BINARY) + " " + args + " >" + outPath_ + " 2>" + errPath_;
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~BackgroundCrumble() {
    if (pid_ > 0 && exitCode_ < 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    std::remove(outPath_.c_str());
    std::remove(errPath_.c_str());
  }

  pid_t pid() const { return pid_; }

  // The process's children now (empty once it has none).
  std::vector<pid_t> Children() const {
    std::ifstream list("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; list >> child;) children.push_back(child);
    return children;
  }

  // Waits for the process to end; its exit code, or -1 when a signal ended it.
  int Wait() {
    if (exitCode_ >= 0 || pid_ <= 0) return exitCode_;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitCode_;
  }

  std::string out() const { return ReadAll(outPath_); }
  std::string err() const { return ReadAll(errPath_); }

 private:
  static std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  pid_t pid_ = -1;
  int exitCode_ = -1;
  std::string outPath_, errPath_;
};
