#pragma once
// What a set of simulated matches says, as the report shows it: each figure with the number of
// matches (or bots) behind it.
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/report/match_log.h"

struct MeanOf {
  double sum = 0.0;
  long long count = 0;
  double min = 0.0, max = 0.0;
  void Add(double value) {
    min = count ? std::min(min, value) : value;
    max = count ? std::max(max, value) : value;
    sum += value;
    ++count;
  }
  double mean() const { return count ? sum / static_cast<double>(count) : 0.0; }
};

struct BalanceStats {
  static constexpr int kCoinBin = 10;  // coins per match are counted in bins of 10

  long long matches = 0;
  // "controller, autopilot" -> matches by the player's place: [1..9], [0] no place.
  std::map<std::string, std::array<long long, 10>> playerPlaces;
  // Difficult -> the bots' level ("Smart") -> their place. A bot still standing at the end
  // counts as the mean of the places nobody was given (they share them).
  std::map<int, std::map<std::string, MeanOf>> botPlaces;
  std::map<int, long long> matchesPerDifficulty;
  struct Level {
    long long matches = 0;
    MeanOf seconds;
    MeanOf tilesRemoved;
    MeanOf tilesShare;  // removed / total, 0 to 1
  };
  std::map<int, Level> levels;
  // "controller, autopilot" -> bin (coins / kCoinBin, floored) -> matches.
  std::map<std::string, std::map<long long, long long>> coinBins;
  std::map<std::string, MeanOf> coinsPerGroup;
};

// "controller, autopilot"
std::string GroupName(const LoggedMatch& match);

BalanceStats Tally(const std::vector<LoggedMatch>& matches);

// The bots' levels in the game's order, then any other name met in the log.
std::vector<std::string> IntelligenceOrder(const BalanceStats& stats);

// The text summary: one block per chart.
std::string SummaryText(const BalanceStats& stats);
