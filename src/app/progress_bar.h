#pragma once
// A one-line progress bar on stderr, for a terminal: tasks done of all, tasks per second and the
// time left. Redrawn at most a few times a second; Clear() before printing anything else there.
#include <chrono>
#include <string>

class ProgressBar {
 public:
  // `enabled` false: every call does nothing (stderr is not a terminal, or --quiet).
  ProgressBar(int total, std::string unit, bool enabled);
  ~ProgressBar() { Clear(); }

  void Update(int done, bool force = false);
  void Clear();

  // The line as drawn, without the terminal codes (for tests and the draw itself).
  static std::string Line(int done, int total, const std::string& unit, double elapsedSeconds, int width);

 private:
  using Clock = std::chrono::steady_clock;
  int total_;
  std::string unit_;
  bool enabled_;
  bool drawn_ = false;
  int done_ = 0;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastDraw_{};
};

// True when stderr is a terminal.
bool StderrIsTerminal();
