#pragma once
// The simulator's flags that change what a run plays with, read from their text:
//   --set FILE.KEY=VALUE     a tunable ("player.speed=5")
//   --pref KEY=VALUE         a stored setting ("SpeedLevel=20")
//   --sweep NAME=A,B,C       either kind, once per value; or NAME=A:B:STEP, A to B in steps
//   --shard K/N              the K-th of N parts of the run
// Each parser returns false with a message that names the flag and what it takes.
#include <string>
#include <utility>
#include <vector>

#include "match/stored_keys.h"

inline constexpr size_t kMaxSweepValues = 1000;

// A tunable of a file ("player" and "speed") or, with no file, a stored setting ("SpeedLevel").
struct SettingName {
  std::string file;
  std::string key;
  bool stored() const { return file.empty(); }
  std::string text() const { return stored() ? key : file + "." + key; }
};

// A tunable and its value as written. Whether the tables declare it is checked where the
// tunables are (the value is not read here).
struct TunableSetting {
  SettingName name;
  std::string value;
};
bool ParseSet(const std::string& text, TunableSetting& out, std::string& error);

// A stored setting and its value, of the key's own type.
struct StoredSetting {
  std::string key;
  PrefValue value;
};
bool ParsePref(const std::string& text, StoredSetting& out, std::string& error);

// One name and its values, in order (1 to kMaxSweepValues of them). A stored setting's values
// are checked against its type here.
struct Sweep {
  SettingName name;
  std::vector<std::string> values;
};
bool ParseSweep(const std::string& text, Sweep& out, std::string& error);

struct Shard {
  int index = 1;  // 1..count
  int count = 1;
  // The tasks [first, last) of this shard out of `tasks`, 0-based: contiguous, so the shards'
  // lines one after another are the whole run's.
  std::pair<size_t, size_t> Range(size_t tasks) const;
};
bool ParseShard(const std::string& text, Shard& out, std::string& error);
