// crumble prefs list | get KEY | set KEY int|float|string VALUE | reset
#include <cmath>
#include <cstdio>

#include "app/commands.h"
#include "app/flags.h"
#include "app/parse_number.h"
#include "app/data_dir.h"
#include "match/stored_keys.h"
#include "platform/prefs/prefs_store.h"

namespace {
// No flags: the words are the action and its arguments ("-5" is a value; `--` before a value
// that starts with "--").
const FlagTable kFlags("crumble prefs list | get KEY | set KEY int|float|string VALUE | reset", {});

int Usage(const std::string& problem) {
  std::fprintf(stderr, "crumble prefs: %s\n\n%s", problem.c_str(), kFlags.Usage().c_str());
  return kExitUsage;
}

// VALUE read as the type word says; nullopt when it is not a value of that type.
std::optional<PrefValue> ParseValue(const std::string& type, const std::string& text) {
  if (type == "int") {
    int32_t v = 0;
    if (ParseNumber(text, v)) return PrefValue(v);
  } else if (type == "float") {
    float v = 0.0f;
    if (ParseNumber(text, v) && std::isfinite(v)) return PrefValue(v);
  } else if (type == "string") {
    return PrefValue(text);
  }
  return std::nullopt;
}

std::string Format(const PrefValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  char text[64];
  const auto result = std::holds_alternative<int32_t>(value)
                          ? std::to_chars(text, text + sizeof text, std::get<int32_t>(value))
                          : std::to_chars(text, text + sizeof text, std::get<float>(value));
  return std::string(text, result.ptr);
}

int Get(const std::string& key) {
  if (const auto value = PrefsStore::active().Get(key)) {
    std::printf("%s\n", Format(*value).c_str());
    return kExitOk;
  }
  if (const auto known = FindStoredKey(key)) {
    std::printf("%s\n", Format(known->defaultValue).c_str());
    return kExitOk;
  }
  std::fprintf(stderr, "crumble prefs: \"%s\" was never stored and is not one of the game's settings\n",
               key.c_str());
  return kExitFailure;
}
}  // namespace

int RunPrefs(const CommonOptions& options, const std::vector<std::string>& words) {
  std::vector<std::string> args;
  if (const auto exit = ParseCommandFlags("prefs", kFlags, words, &args)) return *exit;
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
    value = ParseValue(args[2], args[3]);
    if (!value) return Usage("\"" + args[3] + "\" is not a valid " + args[2]);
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
    std::printf("%s %s %s\n", key.c_str(), PrefTypeName(stored), Format(stored).c_str());
  }
  return kExitOk;
}
