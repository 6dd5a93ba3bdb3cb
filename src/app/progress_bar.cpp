/*
 * Draws one progress line in place on stderr. Update() limits how often it redraws and prints what
 * Line() builds; Clear() wipes the line and lets the next Update() draw at once.
 */
#include "app/progress_bar.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace {
constexpr double kRedrawSeconds = 0.1;
constexpr int kBarWidth = 30;

std::string Duration(double seconds) {
  const auto s = static_cast<long long>(std::llround(seconds));
  char text[32];
  // 125 seconds gives "2:05" and 3725 gives "1:02:05".
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  }
  return text;
}
}  // namespace

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

ProgressBar::ProgressBar(int total, std::string unit, bool enabled)
    : total_(total), unit_(std::move(unit)), enabled_(enabled && total > 0) {}

std::string ProgressBar::Line(int done, int total, const std::string& unit, double elapsedSeconds, int width) {
  const double fraction = total > 0 ? static_cast<double>(done) / total : 1.0;
  // Rounds down: 1 of 4 at width 30 fills 7 cells. `done` has to stay within 0 to `total`, or one
  // of the two string lengths goes negative.
  const int filled = static_cast<int>(fraction * width);
  std::string line = "[" + std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(width - filled), '.') + "] ";
  line += std::to_string(done) + "/" + std::to_string(total) + " " + unit;
  const double rate = elapsedSeconds > 0.0 ? done / elapsedSeconds : 0.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", rate);
  line += std::string("  ") + text + " " + unit + "/s";
  if (done >= total) {
    line += "  done in " + Duration(elapsedSeconds);
  } else if (rate > 0.0) {
    // With 20 of 50 done after 10 seconds the rate is 2.0, so this adds "0:15 left". At rate 0 the
    // estimate is left out, which avoids dividing by zero.
    line += "  " + Duration((total - done) / rate) + " left";
  }
  return line;
}

void ProgressBar::Update(int done, bool force) {
  if (!enabled_) return;
  done_ = done;
  const Clock::time_point now = Clock::now();
  if (!force && drawn_ && std::chrono::duration<double>(now - lastDraw_).count() < kRedrawSeconds) return;
  lastDraw_ = now;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  // The carriage return goes back to the line's start, and the escape code erases what a longer
  // previous line left behind.
  std::fprintf(stderr, "\r%s\x1b[K", Line(done, total_, unit_, elapsed, kBarWidth).c_str());
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::Clear() {
  if (!enabled_ || !drawn_) return;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
  drawn_ = false;
}
