#include "app/report/balance_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bots/inteligence_level.h"

namespace {
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Matches(long long n) { return std::to_string(n) + (n == 1 ? " match" : " matches"); }

long long FloorDiv(long long value, long long by) {
  const long long q = value / by;
  return (value % by != 0 && (value < 0) != (by < 0)) ? q - 1 : q;
}
}  // namespace

std::string GroupName(const LoggedMatch& match) { return match.playerBuild + ", " + match.pilot; }

BalanceStats Tally(const std::vector<LoggedMatch>& matches) {
  BalanceStats stats;
  for (const LoggedMatch& m : matches) {
    ++stats.matches;
    const std::string group = GroupName(m);
    auto& places = stats.playerPlaces.try_emplace(group).first->second;
    ++places[static_cast<size_t>(m.playerPlace.value_or(0))];

    ++stats.matchesPerDifficulty[m.difficulty];
    // Places nobody was given go to those still standing, shared evenly.
    std::array<bool, 10> given{};
    int standing = 0;
    for (const LoggedStanding& s : m.standings) {
      if (s.place) given[static_cast<size_t>(*s.place)] = true;
      else ++standing;
    }
    MeanOf open;
    for (int place = 1; place <= 9; ++place) {
      if (!given[static_cast<size_t>(place)]) open.Add(place);
    }
    for (const LoggedStanding& s : m.standings) {
      if (s.isPlayer || s.intelligence.empty()) continue;
      stats.botPlaces[m.difficulty][s.intelligence].Add(s.place ? *s.place : open.mean());
    }

    BalanceStats::Level& level = stats.levels[m.level];
    ++level.matches;
    level.seconds.Add(m.matchSeconds);
    level.tilesRemoved.Add(m.tilesRemoved);
    if (m.tilesTotal > 0) level.tilesShare.Add(static_cast<double>(m.tilesRemoved) / m.tilesTotal);

    ++stats.coinBins[group][FloorDiv(m.coinsEarned, BalanceStats::kCoinBin)];
    stats.coinsPerGroup[group].Add(static_cast<double>(m.coinsEarned));
  }
  return stats;
}

std::vector<std::string> IntelligenceOrder(const BalanceStats& stats) {
  std::vector<std::string> order;
  for (int level = static_cast<int>(InteligenceLevel::Idiot); level <= static_cast<int>(InteligenceLevel::Genius); ++level) {
    order.push_back(InteligenceLevelName(static_cast<InteligenceLevel>(level)));
  }
  for (const auto& [difficulty, levels] : stats.botPlaces) {
    for (const auto& [name, mean] : levels) {
      if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    }
  }
  return order;
}

std::string SummaryText(const BalanceStats& stats) {
  std::string text = Matches(stats.matches) + "\n\nplayer's place (1 = won) by build and pilot:\n";
  for (const auto& [group, places] : stats.playerPlaces) {
    long long n = places[0], placed = 0;
    double sum = 0.0;
    for (int place = 1; place <= 9; ++place) {
      placed += places[static_cast<size_t>(place)];
      sum += static_cast<double>(place) * static_cast<double>(places[static_cast<size_t>(place)]);
    }
    n += placed;
    text += "  " + group + " (" + Matches(n) + "): mean " + Fixed(placed ? sum / static_cast<double>(placed) : 0.0, 2) + ", wins " +
            std::to_string(places[1]) + ", by place";
    for (int place = 1; place <= 9; ++place) text += " " + std::to_string(places[static_cast<size_t>(place)]);
    if (places[0]) text += ", no place " + std::to_string(places[0]);
    text += "\n";
  }
  text += "\nbots' mean place by intelligence level and Difficult:\n";
  for (const auto& [difficulty, levels] : stats.botPlaces) {
    text += "  Difficult " + std::to_string(difficulty) + " (" + Matches(stats.matchesPerDifficulty.at(difficulty)) + "):";
    for (const std::string& name : IntelligenceOrder(stats)) {
      const auto found = levels.find(name);
      if (found == levels.end()) continue;
      text += " " + name + " " + Fixed(found->second.mean(), 2) + " (" + std::to_string(found->second.count) + ")";
    }
    text += "\n";
  }
  text += "\nper level: mean match length, mean tiles removed:\n";
  for (const auto& [level, l] : stats.levels) {
    text += "  level " + std::to_string(level) + " (" + Matches(l.matches) + "): " + Fixed(l.seconds.mean(), 1) + " s, " +
            Fixed(l.tilesRemoved.mean(), 0) + " tiles (" + Fixed(100.0 * l.tilesShare.mean(), 0) + " % of the level's)\n";
  }
  text += "\ncoins per match (place bonus and coins picked up):\n";
  for (const auto& [group, mean] : stats.coinsPerGroup) {
    text += "  " + group + " (" + Matches(mean.count) + "): mean " + Fixed(mean.mean(), 1) + ", from " +
            Fixed(mean.min, 0) + " to " + Fixed(mean.max, 0) + "\n";
  }
  return text;
}
