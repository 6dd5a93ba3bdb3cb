#pragma once
// The matches of a report grouped by what played them: one group per configuration (the
// line's whole "config": build, pilot, difficulty, upgrades, tunables set, stored values
// seeded, sweep value, assets hash, ...), so two configurations never share a series. Groups
// keep the order in which their first line was read: the first is the baseline (A) that the
// others are compared with. Shards of one run are one configuration and merge by themselves.
#include <string>
#include <vector>

#include "app/report/match_log.h"

struct Configuration {
  std::string label;  // "controller, autopilot, SpeedLevel=20"
  nlohmann::json config;
  std::vector<std::string> files;  // the files its lines came from, in reading order
  std::vector<const LoggedMatch*> matches;
};

// Labels name the build and the pilot, then whatever else tells this group from the others
// (Difficult 0, player.speed=5, SpeedLevel=20, ...). Groups that would share a label though
// their configurations differ (other assets, another version) are kept apart under labels made
// distinct, with a line in `warnings` for each.
std::vector<Configuration> GroupByConfiguration(const std::vector<LoggedMatch>& matches,
                                                std::vector<std::string>& warnings);
