/*
 * Turns the text of the simulator's setting flags into typed values, or into one message that says
 * what the flag takes. Each public parser splits its text, checks the parts and fills `out`; on
 * false `out` may already be partly filled, so callers must drop it. Stored settings are checked
 * here against the type of their key, while tunables are only split into file, key and raw text,
 * which RunSimulate checks later against the declarations. No state is kept between calls.
 */
#include "app/setting_flags.h"

#include <charconv>
#include <cmath>

#include "app/parse_number.h"
#include "app/pref_text.h"

namespace {
// Bounds K as well, since K may not exceed N.
constexpr int kMaxShards = 100000;

// "NAME=VALUE" split at the first '='; false when there is none or either side is empty.
bool SplitAssignment(const std::string& text, std::string& name, std::string& value) {
  const size_t at = text.find('=');
  // Only the first '=' splits, so a value may itself contain '='.
  if (at == std::string::npos || at == 0 || at + 1 == text.size()) return false;
  name = text.substr(0, at);
  value = text.substr(at + 1);
  return true;
}

// "file.key": the file is the part before the first dot ("player.drag.speed": "player" and
// "drag.speed").
bool SplitTunable(const std::string& name, SettingName& out) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return false;
  out = {name.substr(0, dot), name.substr(dot + 1)};
  return true;
}

std::string KeyNames() {
  std::string names;
  for (const StoredKey& key : StoredKeys()) names += (names.empty() ? "" : ", ") + key.name;
  return names + ", and the bought flags such as 1Bought3 and BoughtFace2";
}

std::string TypeTakes(StoredType type) {
  switch (type) {
    case StoredType::Int: return "a whole number";
    case StoredType::Float: return "a number";
    case StoredType::String: return "text";
  }
  return "a value";
}

// The stored key `key` and `value` read by its type, or false with what is wrong.
bool StoredValue(const std::string& flag, const std::string& key, const std::string& value, PrefValue& out,
                 std::string& error) {
  const auto known = FindStoredKey(key);
  if (!known) {
    error = flag + ": \"" + key + "\" is not one of the game's stored settings (" + KeyNames() + ")";
    return false;
  }
  const auto parsed = ParsePrefValue(known->type, value);
  if (!parsed) {
    error = flag + ": " + key + " is stored as " + StoredTypeWord(known->type) + " and takes " +
            TypeTakes(known->type) + ", not \"" + value + "\"";
    return false;
  }
  out = *parsed;
  return true;
}

std::string NumberText(double value) {
  // The written text ends at `result.ptr`; the string is built from that range and needs no
  // terminator.
  char text[48];
  const auto result = ToChars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// "A:B:STEP" as its values, A first, while they are at most B (a hair over B counts: the
// steps add up in binary). Whole numbers when all three are.
bool RangeValues(const std::string& text, std::vector<std::string>& values, std::string& error) {
  const size_t first = text.find(':');
  // A missing first colon carries npos over into `second`, so the one test below covers both
  // colons and runs before any substr uses them.
  const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
  double from = 0, to = 0, step = 0;
  if (second == std::string::npos || !ParseNumber(text.substr(0, first), from) ||
      !ParseNumber(text.substr(first + 1, second - first - 1), to) || !ParseNumber(text.substr(second + 1), step) ||
      !std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step)) {
    error = "A:B:STEP with three numbers, not \"" + text + "\"";
    return false;
  }
  // A equal to B passes and gives a single value.
  if (!(step > 0) || to < from) {
    error = "A:B:STEP from A up to B (B at least A) in steps above 0, not \"" + text + "\"";
    return false;
  }
  // The small slack keeps an end point that division lands just under: for 0:0.3:0.1 the quotient
  // is 2.9999999999999996, which would floor to 2 and lose 0.3; with the slack it gives 3, plus 1
  // for A itself, so 4 values.
  const double count = std::floor((to - from) / step + 1e-9) + 1;
  // Compared while still a double: a huge or infinite count is refused before the cast to size_t
  // below.
  if (count > static_cast<double>(kMaxSweepValues)) {
    error = "at most " + std::to_string(kMaxSweepValues) + " values, not " + NumberText(count) + " (\"" + text + "\")";
    return false;
  }
  // B need not be whole, because it is never printed: 1:4.5:1 gives 1, 2, 3, 4.
  const bool whole = from == std::floor(from) && step == std::floor(step);
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
    // Multiplied from A each time instead of added up, so rounding errors do not pile up over a
    // long range.
    const double value = from + static_cast<double>(i) * step;
    values.push_back(whole ? std::to_string(static_cast<long long>(value)) : NumberText(value));
  }
  return true;
}
}  // namespace

bool ParseSet(const std::string& text, TunableSetting& out, std::string& error) {
  std::string name, value;
  if (!SplitAssignment(text, name, value) || !SplitTunable(name, out.name)) {
    error = "--set takes FILE.KEY=VALUE (a tunable of assets/tunables/FILE.toml, such as player.speed=5), not \"" +
            text + "\"";
    return false;
  }
  out.value = value;
  return true;
}

bool ParsePref(const std::string& text, StoredSetting& out, std::string& error) {
  std::string key, value;
  if (!SplitAssignment(text, key, value)) {
    error = "--pref takes KEY=VALUE (a stored setting, such as SpeedLevel=20), not \"" + text + "\"";
    return false;
  }
  out.key = key;
  return StoredValue("--pref", key, value, out.value, error);
}

bool ParseSweep(const std::string& text, Sweep& out, std::string& error) {
  std::string name, list;
  const size_t at = text.find('=');
  if (at == std::string::npos || at == 0) {
    error = "--sweep takes FILE.KEY=A,B,C, KEY=A,B,C (a stored setting) or either with =A:B:STEP, not \"" + text +
            "\"";
    return false;
  }
  name = text.substr(0, at);
  list = text.substr(at + 1);
  out = {};
  // Without a dot the name is a stored setting, marked by the empty file that `stored()` tests.
  if (name.find('.') == std::string::npos) {
    out.name = {"", name};
  } else if (!SplitTunable(name, out.name)) {
    error = "--sweep: \"" + name + "\" is neither FILE.KEY (a tunable) nor a stored setting";
    return false;
  }
  std::string problem;
  // Any colon makes the text a range, so a value in a list cannot contain one.
  if (list.find(':') != std::string::npos) {
    if (!RangeValues(list, out.values, problem)) {
      error = "--sweep " + name + " takes " + problem;
      return false;
    }
  } else {
    // `<=` gives an empty last item its own turn: "1,2," reaches start 4, equal to the size, and
    // is refused, as is an empty list.
    for (size_t start = 0; start <= list.size();) {
      const size_t comma = std::min(list.find(',', start), list.size());
      if (comma == start) {
        error = "--sweep " + name + " takes 1 to " + std::to_string(kMaxSweepValues) +
                " values A,B,C with none empty, not \"" + list + "\"";
        return false;
      }
      out.values.push_back(list.substr(start, comma - start));
      start = comma + 1;
    }
    if (out.values.size() > kMaxSweepValues) {
      error = "--sweep " + name + " takes at most " + std::to_string(kMaxSweepValues) + " values, not " +
              std::to_string(out.values.size());
      return false;
    }
  }
  // Values from a range are checked too. The parsed result is dropped and the text kept, which
  // RunSimulate parses again for each variant.
  if (out.name.stored()) {
    PrefValue unused;
    for (const std::string& value : out.values) {
      if (!StoredValue("--sweep", name, value, unused, error)) return false;
    }
  }
  return true;
}

bool ParseShard(const std::string& text, Shard& out, std::string& error) {
  const size_t slash = text.find('/');
  int index = 0, count = 0;
  if (slash == std::string::npos || !ParseNumber(text.substr(0, slash), index) ||
      !ParseNumber(text.substr(slash + 1), count) || count < 1 || count > kMaxShards || index < 1 || index > count) {
    error = "--shard takes K/N with N from 1 to " + std::to_string(kMaxShards) + " and K from 1 to N, not \"" + text +
            "\"";
    return false;
  }
  out = {index, count};
  return true;
}

std::pair<size_t, size_t> Shard::Range(size_t tasks) const {
  // Multiplying before dividing spreads the remainder: 10 tasks in 3 shards have edges 0, 3, 6,
  // 10. Neighbours share an edge, so no task is skipped or played twice; with more shards than
  // tasks some ranges are empty.
  const auto edge = [&](int k) { return tasks * static_cast<size_t>(k) / static_cast<size_t>(count); };
  return {edge(index - 1), edge(index)};
}
