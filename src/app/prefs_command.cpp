// crumble prefs list | get KEY | set KEY int|float|string VALUE | reset
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "app/flags.h"
#include "app/pref_text.h"
#include "app/data_dir.h"
#include "match/stored_keys.h"
#include "platform/core/edit_distance.h"
#include "platform/prefs/prefs_store.h"

namespace {
// The words are the action and its arguments ("-5" is a value; `--` before a value that starts
// with "--").
FlagTable PrefsFlags(bool& force) {
  return FlagTable("crumble prefs list | get KEY | set KEY int|float|string VALUE [--force]\n"
                   "                     | reset",
                   {Flag::Switch("--force", "set a key that is not one of the game's settings", force)});
}

int Usage(const std::string& problem) {
  bool unused = false;
  std::fprintf(stderr, "crumble prefs: %s\n\n%s", problem.c_str(), PrefsFlags(unused).Usage().c_str());
  return kExitUsage;
}

// The game's keys a misspelling of `key` may have meant, nearest first.
std::string NearNames(const std::string& key) {
  const size_t limit = std::max<size_t>(2, key.size() / 4);
  std::vector<std::pair<size_t, std::string>> near;
  for (const StoredKey& known : StoredKeys()) {
    const size_t d = EditDistance(key, known.name);
    if (d <= limit) near.emplace_back(d, known.name);
  }
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text;
  for (const auto& [d, name] : near) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// A set that the game would not read back as written: a known key with another type, or a key
// the game does not use (unless forced). The problem, or nullopt.
std::optional<std::string> CheckKey(const std::string& key, const std::string& type, bool force) {
  if (const auto known = FindStoredKey(key)) {
    if (type == StoredTypeWord(known->type)) return std::nullopt;
    return "\"" + key + "\" is stored as " + StoredTypeWord(known->type) + ", not " + type;
  }
  if (force) return std::nullopt;
  const std::string near = NearNames(key);
  return "\"" + key + "\" is not one of the game's settings" + (near.empty() ? "" : " (did you mean " + near + "?)") +
         "; --force stores it anyway";
}

// VALUE read as the type word says; nullopt when it is not a value of that type.
std::optional<PrefValue> ParseValue(const std::string& type, const std::string& text) {
  for (StoredType t : {StoredType::Int, StoredType::Float, StoredType::String}) {
    if (type == StoredTypeWord(t)) return ParsePrefValue(t, text);
  }
  return std::nullopt;
}

int Get(const std::string& key) {
  if (const auto value = PrefsStore::active().Get(key)) {
    std::printf("%s\n", PrefText(*value).c_str());
    return kExitOk;
  }
  if (const auto known = FindStoredKey(key)) {
    std::printf("%s\n", PrefText(known->defaultValue).c_str());
    return kExitOk;
  }
  std::fprintf(stderr, "crumble prefs: \"%s\" was never stored and is not one of the game's settings\n",
               key.c_str());
  return kExitFailure;
}
}  // namespace

int RunPrefs(const CommonOptions& options, const std::vector<std::string>& words) {
  std::vector<std::string> args;
  bool force = false;
  if (const auto exit = ParseCommandFlags("prefs", PrefsFlags(force), words, &args)) return *exit;
  if (args.empty()) return Usage("missing action");
  const std::string& action = args[0];
  const size_t wanted = action == "get" ? 2 : action == "set" ? 4 : 1;
  if (action != "list" && action != "get" && action != "set" && action != "reset") {
    return Usage("unknown action \"" + action + "\"");
  }
  if (args.size() != wanted) return Usage(action + " takes " + std::to_string(wanted - 1) + " argument(s)");
  std::optional<PrefValue> value;
  if (action == "set") {
    if (args[2] != "int" && args[2] != "float" && args[2] != "string") {
      return Usage("unknown type \"" + args[2] + "\" (int, float or string)");
    }
    if (const auto problem = CheckKey(args[1], args[2], force)) return Usage(*problem);
    value = ParseValue(args[2], args[3]);
    if (!value) return Usage("\"" + args[3] + "\" is not a valid " + args[2]);
  } else if (force) {
    return Usage("--force goes with set only");
  }

  if (const auto error = OpenDataDir(options)) {
    std::fprintf(stderr, "crumble: %s\n", error->c_str());
    return kExitFailure;
  }
  PrefsStore& store = PrefsStore::active();
  if (action == "get") return Get(args[1]);
  if (action == "set") return store.Set(args[1], *value) ? kExitOk : kExitFailure;
  if (action == "reset") return store.DeleteAll() ? kExitOk : kExitFailure;
  for (const auto& [key, stored] : store.All()) {
    std::printf("%s %s %s\n", key.c_str(), PrefTypeName(stored), PrefText(stored).c_str());
  }
  return kExitOk;
}
