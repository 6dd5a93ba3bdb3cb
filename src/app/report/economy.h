#pragma once
// The economy view: how many matches a player needs for what the shop sells, from each
// configuration's own coins per match, with and without 2X COINS after every match (the reward
// adds twice the match's total, so the match pays three times). The prices are the shop's, as
// the assets give them now with the configuration's own --set values on top.
#include <string>
#include <vector>

#include "app/report/balance_stats.h"

struct EconomyGoal {
  std::string name;  // "the first skin (Midnight for the bunny)"
  long long price = 0;
};

struct EconomyColumn {
  std::string label;
  Interval coinsPerMatch;
  std::vector<EconomyGoal> goals;  // in the table's order
  std::string note;                // why its prices may not be the run's; empty when they are
};

struct Economy {
  std::vector<EconomyColumn> columns;  // one per configuration, in its order
  std::string error;                   // the shop's prices could not be read
};

Economy BuildEconomy(const std::vector<Configuration>& configurations, const BalanceStats& stats);

// Matches to save up `price` at `coinsPerMatch`; 0 when it is free, -1 when nothing is earned.
long long MatchesFor(long long price, double coinsPerMatch);

std::string EconomyText(const Economy& economy);
std::string EconomyHtml(const Economy& economy);
