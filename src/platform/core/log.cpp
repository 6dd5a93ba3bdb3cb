#include "platform/core/log.h"

#include <cstdio>
#include <ctime>

namespace {
const char* kLevelNames[] = {"error", "warning", "info", "debug"};

struct LogState {
  LogLevel stderrLevel = LogLevel::Info;
  LogLevel fileLevel = LogLevel::Info;
  std::FILE* file = nullptr;
  LogCapture* capture = nullptr;
};

LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
  LogState& s = State();
  const int index = static_cast<int>(level);
  if (level <= s.stderrLevel) std::fprintf(stderr, "[%s] %s\n", kLevelNames[index], text.c_str());
  if (s.file && level <= s.fileLevel) {
    std::fprintf(s.file, "[%s] %s\n", kLevelNames[index], text.c_str());
    std::fflush(s.file);
  }
  if (s.capture) s.capture->lines_.push_back({level, text});
}

bool Log::Enabled(LogLevel level) {
  const LogState& s = State();
  return level <= s.stderrLevel || (s.file && level <= s.fileLevel) || s.capture;
}

void Log::SetStderrLevel(LogLevel level) { State().stderrLevel = level; }
LogLevel Log::stderrLevel() { return State().stderrLevel; }

bool Log::OpenFile(const std::string& path, LogLevel level) {
  CloseFile();
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    std::fprintf(stderr, "[warning] cannot open the log file %s\n", path.c_str());
    return false;
  }
  State().file = f;
  State().fileLevel = level;
  return true;
}

void Log::CloseFile() {
  if (State().file) std::fclose(State().file);
  State().file = nullptr;
}

bool Log::ParseLevel(const std::string& text, LogLevel& level) {
  for (int i = 0; i < 4; ++i) {
    if (text == kLevelNames[i]) {
      level = static_cast<LogLevel>(i);
      return true;
    }
  }
  return false;
}

LogCapture::LogCapture() : previous_(State().capture) { State().capture = this; }
LogCapture::~LogCapture() { State().capture = previous_; }

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

size_t LogCapture::Count(const std::string& fragment) const {
  size_t n = 0;
  for (const auto& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}
