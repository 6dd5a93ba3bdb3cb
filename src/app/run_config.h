#pragma once
// What a simulated match was played with, as its JSON line records it: the configuration (the
// same for every match of one run, or of one value of a sweep) and the stored values the match
// started from. `crumble report` keeps matches of different configurations apart.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A 64-bit FNV-1a hash of every file under the assets folder (paths and bytes, in path order)
// and of `extra` (the run's tunable overrides), as 16 hex digits. Unreadable files count by
// their path alone.
std::string AssetsHash(const std::string& assetRoot, const std::string& extra);

// The tunables set for a run ({"player.speed": "5"}) as AssetsHash's `extra`: one
// "FILE.KEY=VALUE" line each, in key order.
std::string OverridesText(const nlohmann::json& sets);

// Every value of the active store, by key (numbers as numbers, text as text).
nlohmann::json StoredValuesJson();

// The upgrade levels as the game plays them ("SpeedLevel", "PowerLevel", "BoostLevel"; a level
// never stored plays as 1) and the values they grew ("Speed", "Boost"), from the active store.
nlohmann::json UpgradesJson();
