#pragma once
// What a development SDK stand-in was sent, one JSON object a line, so that a person or a test
// can read what a real SDK would have received. Lines are kept in memory and, when a file is
// given, appended to it as they come (each line complete before the game goes on); they can also
// go to standard output, each as it comes.
#include <string>
#include <utility>
#include <variant>
#include <vector>

class SdkJournal {
 public:
  using Value = std::variant<std::string, int, bool>;
  using Fields = std::vector<std::pair<std::string, Value>>;

  // `path` empty: no file.
  explicit SdkJournal(std::string path = "", bool onStdout = false);

  // One line: {"time": real seconds since the engine started, "sdk": sdk, "call": call, fields...}.
  void Write(const std::string& sdk, const std::string& call, const Fields& fields = {});

  const std::vector<std::string>& lines() const { return lines_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool onStdout_;
  std::vector<std::string> lines_;
  bool warned_ = false;
};
