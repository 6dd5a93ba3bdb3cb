#pragma once
// The engine log: lines with a level, to stderr (filtered by level), to a file beside the save
// data, and to any capture a test installs. The game's own diagnostic lines (written through
// `Debug`: bot start lines, "Jumped", "Hit Ray", sinking tiles) go to the file and the capture;
// stderr is for what a player must act on and shows them only when asked to.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Write(LogLevel level, const std::string& text);
  // Writes `text` only the first time this process asks to: a fault met again and again (a file
  // the game looks for every frame) is said once.
  static void WriteOnce(LogLevel level, const std::string& text);
  // A line of the game's own diagnostics (see `Debug`).
  static void WriteGame(LogLevel level, std::string_view text);
  static bool Enabled(LogLevel level);  // would any sink take a line of this level?

  static void SetStderrLevel(LogLevel level);
  static LogLevel stderrLevel();
  // Whether stderr shows the game's diagnostic lines too (off by default).
  static void SetStderrGameLines(bool show);
  // Opens (appends to) the log file; false with a message on stderr when it cannot be opened.
  static bool OpenFile(const std::string& path, LogLevel level = LogLevel::Info);
  static void CloseFile();
  // Writes out what the sinks hold back (a repeated line's count), for a process about to end
  // without running its static destructors.
  static void Flush();
  static bool ParseLevel(const std::string& text, LogLevel& level);

 private:
  static void WriteLine(LogLevel level, std::string_view text, bool game);
};

// Collects every line written while it lives (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(const std::string& fragment) const;
  size_t Count(const std::string& fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
  LogCapture* previous_;
};

// Concatenates its arguments as text (numbers in their plain decimal form).
template <class... Args>
std::string Str(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

// A line joined from pieces of text in place, for lines written during play: joining allocates
// nothing. A line longer than kRoom characters is cut there.
class JoinedLine {
 public:
  static constexpr size_t kRoom = 240;
  template <class... Pieces>
  explicit JoinedLine(const Pieces&... pieces) {
    (Append(std::string_view(pieces)), ...);
  }
  operator std::string_view() const { return {text_, size_}; }

 private:
  void Append(std::string_view piece) { size_ += piece.copy(text_ + size_, kRoom - size_); }
  char text_[kRoom];
  size_t size_ = 0;
};

// The game's log calls: its diagnostic lines, at the levels the game gives them.
struct Debug {
  static void Log(std::string_view text) { ::Log::WriteGame(LogLevel::Info, text); }
  static void LogWarning(std::string_view text) { ::Log::WriteGame(LogLevel::Warning, text); }
  static void LogError(std::string_view text) { ::Log::WriteGame(LogLevel::Error, text); }
  // Chatty per-frame lines: kept out of a normal run unless the debug level is asked for.
  static void LogVerbose(std::string_view text) { ::Log::WriteGame(LogLevel::Debug, text); }
};
