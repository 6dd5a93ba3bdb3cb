#pragma once
// What a set of simulated matches says, per configuration, as the report shows it: every
// figure with its 95 % interval and the number of matches (or bots) behind it, and with two or
// more configurations the difference of each from the first.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/report/configurations.h"
#include "app/report/interval.h"

// One level's matches of one configuration (or all its levels).
struct LevelTally {
  long long matches = 0;
  long long wins = 0;
  Sample place;      // the player's place, in the matches that gave one
  Sample seconds;    // match length
  Sample firstOut;   // match clock of the first elimination
  Sample tiles;      // tiles removed
  Sample coins;      // coins won in the match (place bonus and pickups)
  Sample minutes;    // match length in minutes, paired with `coins`
  Sample bonus;      // the place bonus, paired with `coins`
};

struct ConfigTally {
  std::string label;
  long long matches = 0;
  std::array<long long, 10> places{};  // matches by the player's place [1..9], [0] no place
  LevelTally all;
  std::map<int, LevelTally> levels;
  long long bots = 0;
  // By the bots' intelligence level ("Smart"): their places (a bot still standing at the end
  // counts as the mean of the places nobody was given) and how many there were.
  std::map<std::string, Sample> botPlaces;
  std::map<std::string, long long> botLevels;
  std::map<long long, long long> coinBins;  // coins / kCoinBin, floored -> matches
};

struct BalanceStats {
  static constexpr int kCoinBin = 10;
  long long matches = 0;
  std::vector<ConfigTally> configs;      // in the configurations' order; [0] is A
  std::vector<int> levels;               // every level met, ascending
  std::vector<std::string> intelligence; // the bots' levels in the game's order, then others met
};

BalanceStats Tally(const std::vector<Configuration>& configurations);

// One chart: a figure per category (a level, a place, an intelligence level) per configuration.
struct FigureSeries {
  std::string label;
  long long matches = 0;
  std::vector<std::optional<Interval>> cells;  // by category; none where it has no sample
  std::vector<std::optional<double>> marks;    // a second figure drawn as a point (p90); may be empty
};

struct Figure {
  std::string id;  // canvas id and PNG file stem ("player-place")
  std::string title, xTitle, yTitle;
  std::vector<std::string> categories;
  std::vector<FigureSeries> series;
  double scale = 1.0;     // shown as value * scale (100: a share shown in %)
  int decimals = 2;
  bool share = false;     // an interval of a share (asymmetric), shown as [low-high]
  bool compare = true;    // differences from A are shown (not for distributions)
  std::string markName;   // what `marks` are ("p90")
};

// The report's charts, in page order.
std::vector<Figure> Figures(const BalanceStats& stats);

// Series letters: A, B, ..., Z, AA, AB, ...
std::string SeriesLetter(size_t index);

// A cell as the summary and the chart labels write it: "4.12 ± 0.21" or "26.5 [22.4-31.0]".
std::string CellText(const Figure& figure, const Interval& cell);
// "+1.06 ± 0.34 *": the star when the interval excludes zero.
std::string DifferenceText(const Figure& figure, const Difference& difference);

// The text summary: the configurations, then one table per chart.
std::string SummaryText(const BalanceStats& stats, const std::vector<Figure>& figures);
