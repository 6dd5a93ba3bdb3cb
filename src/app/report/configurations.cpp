/*
 * Groups logged matches by their configuration key and gives each group a label that tells it from
 * the others. GroupByConfiguration first collects the groups, then gathers label words with
 * LabelParts and keeps those that some group lacks. Labels that still collide get an assets hash,
 * a number or both, along with a warning. The words can be weighed only once all groups are known,
 * so grouping and labelling are separate passes.
 */
#include "app/report/configurations.h"

#include <algorithm>
#include <map>

namespace {
using nlohmann::json;

// A string is taken without quotes, since dump would write it as JSON with them. Numbers, booleans
// and the rest use their JSON form.
std::string ValueText(const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// The object `c[key]`, or an empty one.
const json& Member(const json& c, const char* key) {
  // Static because a reference to it is returned; a local object would be gone by then. Otherwise
  // the result points into `c`, which must outlive it.
  static const json none = json::object();
  return c.contains(key) && c[key].is_object() ? c[key] : none;
}

// What a configuration sets besides its build and pilot, as label words.
std::vector<std::string> LabelParts(const json& c) {
  // The words are compared as whole strings between groups, so the same setting must be worded the
  // same way each time.
  std::vector<std::string> parts;
  if (c.contains("version")) parts.push_back("version " + ValueText(c["version"]));
  if (c.contains("difficulty")) parts.push_back("Difficult " + ValueText(c["difficulty"]));
  if (c.contains("frames_per_second")) parts.push_back(ValueText(c["frames_per_second"]) + " fps");
  if (c.contains("max_seconds")) parts.push_back("stuck after " + ValueText(c["max_seconds"]) + " s");
  if (c.value("hold_level", false)) parts.push_back("held level");
  if (c.value("persist", false)) parts.push_back("persisted");
  const json& prefs = Member(c, "pref");
  for (const auto& [key, value] : Member(c, "set").items()) parts.push_back(key + "=" + ValueText(value));
  for (const auto& [key, value] : prefs.items()) {
    // The difficulty above is the stored one in force, given or not.
    if (key != "Difficult" || !c.contains("difficulty")) parts.push_back(key + "=" + ValueText(value));
  }
  // Upgrade levels that no --pref gave (a persisted store's, or the fresh store's 1).
  for (const auto& [key, value] : Member(c, "upgrades").items()) {
    // The length test keeps the subtraction from wrapping and leaves out a key that is just
    // "Level". "SpeedLevel" passes: its last five letters match.
    if (key.size() > 5 && key.compare(key.size() - 5, 5, "Level") == 0 && !prefs.contains(key)) {
      parts.push_back(key + " " + ValueText(value));
    }
  }
  if (c.contains("match_seed")) parts.push_back("match seed " + ValueText(c["match_seed"]));
  return parts;
}

// The first eight characters are enough for a label. Two hashes that share them count as the same
// assets in the collision step.
std::string ShortHash(const json& c) {
  return c.contains("assets_hash") && c["assets_hash"].is_string() ? c["assets_hash"].get<std::string>().substr(0, 8)
                                                                    : std::string("none");
}

std::string FileList(const std::vector<std::string>& files) {
  std::string text;
  for (const std::string& file : files) text += (text.empty() ? "" : ", ") + file;
  return text;
}
}  // namespace

// The groups hold pointers into `matches`, so that vector must outlive them and must not grow or
// shrink meanwhile.
std::vector<Configuration> GroupByConfiguration(const std::vector<LoggedMatch>& matches,
                                                std::vector<std::string>& warnings) {
  std::vector<Configuration> groups;
  std::map<std::string, size_t> byKey;
  for (const LoggedMatch& m : matches) {
    // The index offered is the one a new group would get; a known key ignores it and returns its
    // own. The group must therefore be pushed right after, before the index is used.
    const auto [at, added] = byKey.try_emplace(m.configKey, groups.size());
    if (added) groups.push_back({"", m.config, {}, {}});
    Configuration& group = groups[at->second];
    group.matches.push_back(&m);
    if (std::find(group.files.begin(), group.files.end(), m.file) == group.files.end()) group.files.push_back(m.file);
  }

  // A word goes into the labels of the groups that have it when some group lacks it.
  std::vector<std::vector<std::string>> parts;
  // Counts how many groups have each word.
  std::map<std::string, size_t> holders;
  for (const Configuration& group : groups) {
    parts.push_back(LabelParts(group.config));
    for (const std::string& part : parts.back()) ++holders[part];
  }
  for (size_t g = 0; g < groups.size(); ++g) {
    const json& c = groups[g].config;
    std::string label = ValueText(c.value("player_build", json("?"))) + ", " + ValueText(c.value("pilot", json("?")));
    for (const std::string& part : parts[g]) {
      // A word held by all groups tells nothing apart and is left out. If two groups run at "60
      // fps" and one has "SpeedLevel=20", only the latter is shown. A single group keeps just
      // build and pilot.
      if (holders[part] < groups.size()) label += ", " + part;
    }
    groups[g].label = label;
  }

  // Labels still shared: by the assets they played with, else by number.
  std::map<std::string, std::vector<size_t>> byLabel;
  // The keys are copies of the labels, so the loop below can change the groups' own labels while
  // it walks this map.
  for (size_t g = 0; g < groups.size(); ++g) byLabel[groups[g].label].push_back(g);
  for (const auto& [label, members] : byLabel) {
    if (members.size() < 2) continue;
    std::map<std::string, int> hashes;
    for (size_t g : members) ++hashes[ShortHash(groups[g].config)];
    std::string where;
    for (size_t g : members) {
      where += (where.empty() ? "" : "; ") + std::string("assets ") + ShortHash(groups[g].config) + " in " +
               FileList(groups[g].files);
    }
    if (hashes.size() > 1) {
      warnings.push_back("lines under \"" + label + "\" come from different assets or tunables (" + where +
                         "): kept apart, labelled by their assets");
    } else {
      warnings.push_back("lines under \"" + label + "\" differ in their configuration (" + where +
                         "): kept apart, numbered");
    }
    int number = 0;
    for (size_t g : members) {
      std::string& own = groups[g].label;
      // A hash that only one member has is enough by itself. With hashes a, a, b the labels end in
      // "(assets a) #1", "(assets a) #2" and "(assets b)". The number runs on across hashes, and
      // without differing hashes it stands alone.
      if (hashes.size() > 1 && hashes[ShortHash(groups[g].config)] == 1) {
        own += " (assets " + ShortHash(groups[g].config) + ")";
      } else {
        own += (hashes.size() > 1 ? " (assets " + ShortHash(groups[g].config) + ")" : std::string()) + " #" +
               std::to_string(++number);
      }
    }
  }
  return groups;
}
