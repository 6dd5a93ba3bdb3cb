#include "platform/sdk/sdk_journal.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"

SdkJournal::SdkJournal(std::string path) : path_(std::move(path)) {}

void SdkJournal::Write(const std::string& sdk, const std::string& call, const Fields& fields) {
  nlohmann::ordered_json line;
  // Milliseconds are enough to read a back-off from the file.
  const double time = Engine::exists() ? Engine::current().unscaledTime() : 0.0;
  line["time"] = std::round(time * 1000.0) / 1000.0;
  line["sdk"] = sdk;
  line["call"] = call;
  for (const auto& [name, value] : fields) {
    std::visit([&, &key = name](const auto& v) { line[key] = v; }, value);
  }
  lines_.push_back(line.dump());
  if (path_.empty()) return;
  std::ofstream out(path_, std::ios::app);
  out << lines_.back() << '\n';
  out.flush();
  if (!out && !warned_) {
    warned_ = true;
    Log::Write(LogLevel::Warning, "cannot write the SDK record " + path_ + "; keeping it in memory only");
  }
}
