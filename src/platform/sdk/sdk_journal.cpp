/*
 * Turns each call into one JSON line, stored in memory before it is copied to standard output and
 * the file, so a failed file write loses nothing from lines().
 */
#include "platform/sdk/sdk_journal.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/regular_file.h"

SdkJournal::SdkJournal(std::string path, bool onStdout) : path_(std::move(path)), onStdout_(onStdout) {}

void SdkJournal::Write(const std::string& sdk, const std::string& call, const Fields& fields) {
  // The ordered type keeps keys as inserted: time, sdk, call, then the fields.
  nlohmann::ordered_json line;
  // Milliseconds are enough to read a back-off from the file.
  const double time = Engine::exists() ? Engine::current().unscaledTime() : 0.0;
  // For example 1.23456 becomes 1235 after scaling and rounding, then 1.235.
  line["time"] = std::round(time * 1000.0) / 1000.0;
  line["sdk"] = sdk;
  line["call"] = call;
  for (const auto& [name, value] : fields) {
    std::visit([&, &key = name](const auto& v) { line[key] = v; }, value);
  }
  lines_.push_back(line.dump());
  if (onStdout_) {
    std::fputs((lines_.back() + '\n').c_str(), stdout);
    std::fflush(stdout);
  }
  if (path_.empty()) return;
  std::string error;
  std::FILE* out = AppendRegularFile(path_, error);
  const std::string text = lines_.back() + '\n';
  bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // Buffered text may reach the disk only on closing, so a failed close counts as a failed write.
  if (out && std::fclose(out) != 0) written = false;
  // Warns once per journal, though each later line still tries the file.
  if (!written && !warned_) {
    warned_ = true;
    Log::Write(LogLevel::Error, "cannot write the SDK record: " + (out ? path_ : error) + "; keeping it in memory only");
  }
}
