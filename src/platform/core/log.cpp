/*
 * Sends a log line to up to three places: stderr, an open log file and a capture. The two streams
 * filter by level and fold repeated lines, each with its own count, while the capture takes every
 * line as it comes. All of them share one state, made at first use, whose destructor writes the
 * pending repeat counts.
 */
#include "platform/core/log.h"
#include "platform/core/regular_file.h"

#include <cstdio>
#include <ctime>
#include <set>

namespace {
// Indexed by the number of a LogLevel, and ParseLevel casts an index back, so the order must match
// the enum. With a limit of info (2), warning (1) passes and debug (3) does not.
const char* kLevelNames[] = {"error", "warning", "info", "debug"};
constexpr size_t kUsualLine = 256;

// One output of the log. A line written again and again (a warning every frame) is shown once;
// the number of repeats follows when a different line comes or the sink closes, so a long run
// neither floods the terminal nor grows the log file by thousands of identical lines.
class Sink {
 public:
  Sink() { last_.reserve(kUsualLine); }  // keeping the last line allocates nothing in play

  void Write(std::FILE* out, LogLevel level, std::string_view text) {
    // Four equal lines in a row print one and leave repeats_ at 3, which Flush reports. After a
    // flush repeats_ is -1, so even an equal line is printed again.
    if (repeats_ >= 0 && level == lastLevel_ && text == std::string_view(last_)) {
      ++repeats_;
      return;
    }
    Flush(out);
    std::fprintf(out, "[%s] %.*s\n", kLevelNames[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
    lastLevel_ = level;
    last_.assign(text);
    repeats_ = 0;
  }

  // Writes the pending repeat count and forgets the last line.
  void Flush(std::FILE* out) {
    if (repeats_ > 0) {
      std::fprintf(out, "[%s] (last line repeated %d more time%s)\n", kLevelNames[static_cast<int>(lastLevel_)],
                   repeats_, repeats_ == 1 ? "" : "s");
    }
    repeats_ = -1;
  }

 private:
  LogLevel lastLevel_ = LogLevel::Info;
  std::string last_;
  int repeats_ = -1;  // -1: no line yet
};

struct LogState {
  LogLevel stderrLevel = LogLevel::Info;
  bool stderrGameLines = false;
  LogLevel fileLevel = LogLevel::Info;
  std::FILE* file = nullptr;
  LogCapture* capture = nullptr;
  Sink stderrSink;
  Sink fileSink;
  std::set<std::string> writtenOnce;

  ~LogState() { FlushSinks(); }
  void FlushSinks() {
    stderrSink.Flush(stderr);
    std::fflush(stderr);
    if (file) {
      fileSink.Flush(file);
      std::fflush(file);
    }
  }
};

LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void Log::WriteLine(LogLevel level, std::string_view text, bool game) {
  LogState& s = State();
  if (level <= s.stderrLevel && (!game || s.stderrGameLines)) s.stderrSink.Write(stderr, level, text);
  if (s.file && level <= s.fileLevel) {
    s.fileSink.Write(s.file, level, text);
    // Empties the stdio buffer after each line, so that a crash does not lose it; a repeat count
    // still held in the sink is not covered.
    std::fflush(s.file);
  }
  if (s.capture) s.capture->lines_.push_back({level, std::string(text)});
}

void Log::Write(LogLevel level, const std::string& text) { WriteLine(level, text, false); }
void Log::WriteOnce(LogLevel level, const std::string& text) {
  // The text alone is the key: once seen at one level it is dropped at another, even if no output
  // took it.
  if (State().writtenOnce.insert(text).second) WriteLine(level, text, false);
}
void Log::WriteGame(LogLevel level, std::string_view text) { WriteLine(level, text, true); }

bool Log::Enabled(LogLevel level) {
  const LogState& s = State();
  return level <= s.stderrLevel || (s.file && level <= s.fileLevel) || s.capture;
}

void Log::SetStderrLevel(LogLevel level) { State().stderrLevel = level; }
void Log::SetStderrGameLines(bool show) { State().stderrGameLines = show; }
LogLevel Log::stderrLevel() { return State().stderrLevel; }

bool Log::OpenFile(const std::string& path, LogLevel level) {
  // The old file is closed first, so a failed open leaves no log file.
  CloseFile();
  std::string error;
  std::FILE* f = AppendRegularFile(path, error);
  if (!f) {
    std::fprintf(stderr, "[warning] cannot open the log file: %s\n", error.c_str());
    return false;
  }
  State().file = f;
  State().fileLevel = level;
  return true;
}

void Log::Flush() { State().FlushSinks(); }

void Log::CloseFile() {
  if (State().file) {
    // Comes before fclose because it may still write, and resets the sink so that the next file's
    // first line is not taken for a repeat.
    State().fileSink.Flush(State().file);
    std::fclose(State().file);
  }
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

// Captures nest: the newest takes the lines and hands back to the one before, so they must end in
// reverse order.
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
