/*
 * Fingerprints the assets and snapshots the active prefs store. AssetsHash folds sorted paths,
 * file bytes and the extra text into one running hash through Mix, and OverridesText renders a
 * JSON object as such a text. StoredValuesJson and UpgradesJson read the store as it is at the
 * call, so they show a match's starting values only when called before it changes them.
 */
#include "app/run_config.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/pref_text.h"
#include "match/stored_keys.h"
#include "menu/power_ups.h"
#include "platform/prefs/prefs_store.h"

namespace {
namespace fs = std::filesystem;

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
constexpr uint64_t kFnvPrime = 0x100000001b3ULL;

void Mix(uint64_t& hash, const char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    hash ^= static_cast<unsigned char>(bytes[i]);
    hash *= kFnvPrime;
  }
}

// The size + 1 takes in the terminating zero, so "ab" then "c" hashes differently from "a" then
// "bc".
void Mix(uint64_t& hash, const std::string& text) { Mix(hash, text.c_str(), text.size() + 1); }
}  // namespace

std::string AssetsHash(const std::string& assetRoot, const std::string& extra) {
  std::vector<std::string> files;
  std::error_code ec;
  const fs::path root = assetRoot;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::follow_directory_symlink, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec).generic_string());
  }
  // Directory iteration promises no order; sorting makes the same tree give the same hash.
  std::sort(files.begin(), files.end());
  uint64_t hash = kFnvOffset;
  for (const std::string& file : files) {
    Mix(hash, file);
    std::ifstream in(root / file, std::ios::binary);
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) Mix(hash, buffer, static_cast<size_t>(in.gcount()));
  }
  Mix(hash, extra);
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string OverridesText(const nlohmann::json& sets) {
  std::string text;
  for (const auto& [name, value] : sets.items()) {
    // Strings go in bare, without JSON quotes: both "5" and the number 5 give NAME=5.
    text += name + "=" + (value.is_string() ? value.get<std::string>() : value.dump()) + "\n";
  }
  return text;
}

nlohmann::json StoredValuesJson() {
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, value] : PrefsStore::active().All()) values[key] = PrefJson(value);
  return values;
}

nlohmann::json UpgradesJson() {
  nlohmann::json upgrades = nlohmann::json::object();
  for (int k = 0; k < PowerUps::kUpgradeCount; ++k) {
    const IntKey& key = PowerUps::LevelKey(k);
    upgrades[std::string(key.name)] = std::max(1, key.Get());
  }
  upgrades["Speed"] = Stored::Speed.Get();
  upgrades["Boost"] = Stored::Boost.Get();
  return upgrades;
}
