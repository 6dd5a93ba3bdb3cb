#pragma once
// How the simulator writes a match: one JSON object (the --json line, and what a worker sends
// back), and the readable lines made from that object.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/match_plan.h"
#include "app/match_runner.h"

struct MatchLabels {
  uint64_t runSeed = 0;
  std::string playerBuild;  // "controller" or "drag"
  std::string pilot;        // "autopilot" or "idle"
};

nlohmann::json MatchJson(const MatchReport& report, const MatchStart& start, const MatchLabels& labels);

// The readable summary of a match (several lines, each ending in a newline).
std::string ReadableMatch(const nlohmann::json& match);

// "1 coin", "2 coins".
std::string CountText(long long count, const std::string& thing);

// A 64-bit value as 16 hex digits, as state hashes are shown.
std::string HashText(uint64_t hash);
