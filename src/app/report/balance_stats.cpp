/*
 * Turns grouped simulated matches into chart data and a plain-text summary. Tally walks each
 * configuration's matches once, feeding the per-level and overall tallies, the bots' samples and
 * the coin bins. Figures reads the finished tallies and builds the charts, most of them through
 * ByLevel, with one series per configuration and one cell per category. SummaryText then prints
 * those charts as aligned tables. The steps are tied together by position: a configuration's index
 * gives its series and its letter, and a category's index gives its cell and its mark, so missing
 * data must leave an empty cell and not a shorter list.
 */
#include "app/report/balance_stats.h"

#include <algorithm>
#include <cmath>

#include "app/report/report_text.h"
#include "bots/inteligence_level.h"

namespace {


// Rounds towards minus infinity, where plain division rounds towards zero. The quotient is lowered
// by one only if there is a remainder and the signs differ: -5 by 10 gives q = 0 and remainder -5,
// so -1, while 5 by 10 stays 0. Without this, -9 to 9 would share one bin. `by` must not be zero.
long long FloorDiv(long long value, long long by) {
  const long long q = value / by;
  return (value % by != 0 && (value < 0) != (by < 0)) ? q - 1 : q;
}

// Runs twice per match, for the overall tally and for its level's. Coins, minutes and bonus are
// added without a condition, so entry i of each belongs to the same match; RatioInterval is given
// those lists side by side, and skipping one of them here would shift the pairs.
void AddMatch(LevelTally& t, const LoggedMatch& m) {
  ++t.matches;
  if (m.playerPlace) {
    t.place.Add(*m.playerPlace);
    // The comparison adds 1 or 0. Wins grow only inside this branch, so they never exceed the
    // number of places in `t.place`, which is the base of the win rate.
    t.wins += *m.playerPlace == 1;
  }
  t.seconds.Add(m.matchSeconds);
  if (m.firstElimination) t.firstOut.Add(*m.firstElimination);
  t.tiles.Add(m.tilesRemoved);
  t.coins.Add(static_cast<double>(m.coinsEarned));
  t.minutes.Add(m.matchSeconds / 60.0);
  t.bonus.Add(static_cast<double>(m.placeBonus));
}

// Needs two passes over the standings, because the shared place depends on which places were given
// to anyone. If 7, 8 and 9 were given, 1 to 6 are open: 21 / 6 = 3.5, and a bot without a place
// counts as 3.5.
void AddBots(ConfigTally& c, const LoggedMatch& m) {
  // Places nobody was given go to those still standing, shared evenly.
  std::array<bool, 10> given{};
  // The player's standing is included here though the second pass skips it: the place the player
  // took is not open to the bots. A place is used as an index, so it has to lie within 0 to 9.
  for (const LoggedStanding& s : m.standings) {
    if (s.place) given[static_cast<size_t>(*s.place)] = true;
  }
  double open = 0.0;
  int openCount = 0;
  for (int place = 1; place <= 9; ++place) {
    if (!given[static_cast<size_t>(place)]) {
      open += place;
      ++openCount;
    }
  }
  // With the nine places all given nothing is open, and the test avoids dividing by zero.
  const double shared = openCount ? open / openCount : 0.0;
  for (const LoggedStanding& s : m.standings) {
    // A bot without an intelligence name is left out of `bots` as well, so the counts in
    // `botLevels` add up to `bots` and the shares to 100 %.
    if (s.isPlayer || s.intelligence.empty()) continue;
    ++c.bots;
    ++c.botLevels[s.intelligence];
    c.botPlaces[s.intelligence].Add(s.place ? *s.place : shared);
  }
}

// A figure by level ("all levels" first) from one field of each level's tally.
template <class Cell>
Figure ByLevel(const BalanceStats& stats, Figure figure, Cell cell) {
  // The overall cell goes first in each series below, to match this category. Cell i + 1 therefore
  // belongs to `stats.levels[i]`.
  figure.categories.push_back("all levels");
  for (int level : stats.levels) figure.categories.push_back("level " + std::to_string(level));
  for (const ConfigTally& c : stats.configs) {
    FigureSeries series{c.label, c.matches, {cell(c.all)}, {}};
    for (int level : stats.levels) {
      const auto found = c.levels.find(level);
      // A level that only other configurations played still gets an empty cell, which keeps the
      // later cells under their own level.
      series.cells.push_back(found == c.levels.end() ? std::nullopt : cell(found->second));
    }
    figure.series.push_back(std::move(series));
  }
  return figure;
}

// An empty sample gives no interval, so MeanInterval is asked only when there is at least one
// value.
std::optional<Interval> MeanOf(const Sample& sample) {
  return sample.count() ? std::optional<Interval>(sample.MeanInterval()) : std::nullopt;
}

// Width in characters, not bytes ("±" is two bytes).
size_t Shown(const std::string& text) {
  // In UTF-8 the bytes after a character's first have the form 10xxxxxx. Only the others are
  // counted, so the three-byte "–" counts as one.
  size_t shown = 0;
  for (unsigned char c : text) shown += (c & 0xC0) != 0x80;
  return shown;
}

// Text already as wide as asked for, or wider, comes back unchanged. The comparison comes before
// the subtraction because size_t would wrap round below zero.
std::string Pad(const std::string& text, size_t width) {
  const size_t shown = Shown(text);
  return text + std::string(width > shown ? width - shown : 0, ' ');
}
}  // namespace

// Reads the matches through the pointers in each configuration, so the list they point into must
// still exist. The result keeps the order of the configurations, which decides who is A.
BalanceStats Tally(const std::vector<Configuration>& configurations) {
  BalanceStats stats;
  for (const Configuration& configuration : configurations) {
    ConfigTally c;
    c.label = configuration.label;
    for (const LoggedMatch* m : configuration.matches) {
      ++c.matches;
      // A match without a place lands in slot 0, so the ten slots add up to `c.matches`.
      ++c.places[static_cast<size_t>(m->playerPlace.value_or(0))];
      AddMatch(c.all, *m);
      // The first match of a level creates its tally here, so a level found in the map later has
      // at least one match.
      AddMatch(c.levels[m->level], *m);
      AddBots(c, *m);
      // Example: 37 coins go to bin 3, which the chart labels 30–39.
      ++c.coinBins[FloorDiv(m->coinsEarned, BalanceStats::kCoinBin)];
      if (std::find(stats.levels.begin(), stats.levels.end(), m->level) == stats.levels.end()) {
        stats.levels.push_back(m->level);
      }
    }
    // Has to come before the move on the next line, after which `c` is no longer to be read.
    stats.matches += c.matches;
    stats.configs.push_back(std::move(c));
  }
  std::sort(stats.levels.begin(), stats.levels.end());
  // The game's levels are listed in enum order whether or not a bot had them, so the chart's
  // categories keep the same order from report to report. This counts on the enum values running
  // without gaps from Idiot to Genius.
  for (int level = static_cast<int>(InteligenceLevel::Idiot); level <= static_cast<int>(InteligenceLevel::Genius); ++level) {
    stats.intelligence.push_back(InteligenceLevelName(static_cast<InteligenceLevel>(level)));
  }
  // Names found in the log but not in the enum go to the end: by configuration, and alphabetically
  // within one, since `botLevels` is a sorted map. Without them those bots would count in `bots`
  // but show in no category.
  for (const ConfigTally& c : stats.configs) {
    for (const auto& [name, count] : c.botLevels) {
      if (std::find(stats.intelligence.begin(), stats.intelligence.end(), name) == stats.intelligence.end()) {
        stats.intelligence.push_back(name);
      }
    }
  }
  return stats;
}

// Each figure gets its series in the order of `stats.configs`, including configurations with no
// data for it, because SummaryText letters the series by position.
std::vector<Figure> Figures(const BalanceStats& stats) {
  std::vector<Figure> figures;

  Figure places{.id = "player-places", .title = "Player's place", .xTitle = "place (1 = won)",
                .yTitle = "% of the matches", .scale = 100.0, .decimals = 1, .share = true, .compare = false};
  bool unplaced = false;
  // One unplaced match in any configuration adds the "no place" category for all of them, so the
  // series stay equally long.
  for (const ConfigTally& c : stats.configs) unplaced = unplaced || c.places[0] > 0;
  for (int place = 1; place <= 9; ++place) places.categories.push_back(std::to_string(place));
  if (unplaced) places.categories.push_back("no place");
  for (const ConfigTally& c : stats.configs) {
    FigureSeries series{c.label, c.matches, {}, {}};
    // The base is all the configuration's matches, unplaced ones too, unlike the win rate below.
    // With 10 matches, 2 of them unplaced, and 4 wins, first place shows 40 % here and the win
    // rate 50 %.
    for (int place = 1; place <= 9; ++place) series.cells.push_back(ShareInterval(c.places[static_cast<size_t>(place)], c.matches));
    if (unplaced) series.cells.push_back(ShareInterval(c.places[0], c.matches));
    places.series.push_back(std::move(series));
  }
  figures.push_back(std::move(places));

  figures.push_back(ByLevel(stats,
                            {.id = "player-place", .title = "Player's mean place per level", .xTitle = "level",
                             .yTitle = "mean place (1 = won, 9 = first out)"},
                            [](const LevelTally& t) { return MeanOf(t.place); }));
  figures.push_back(ByLevel(stats,
                            {.id = "win-rate", .title = "Player's wins per level", .xTitle = "level",
                             .yTitle = "% of the matches won", .scale = 100.0, .decimals = 1, .share = true},
                            [](const LevelTally& t) {
                              // Only matches that gave a place are the base; with none there is no
                              // rate, so the cell is empty and not 0 %.
                              return t.place.count() ? std::optional<Interval>(ShareInterval(t.wins, t.place.count()))
                                                     : std::nullopt;
                            }));
  Figure length = ByLevel(stats,
                          {.id = "match-length", .title = "Match length per level (mean; p90 as a black tick)",
                           .xTitle = "level", .yTitle = "seconds of match clock", .decimals = 1, .markName = "p90"},
                          [](const LevelTally& t) { return MeanOf(t.seconds); });
  // ByLevel fills cells only, so the p90 marks are added afterwards. They must follow its category
  // order, first the overall figure and then `stats.levels`, since mark k is printed in the row of
  // cell k.
  for (size_t s = 0; s < stats.configs.size(); ++s) {
    const ConfigTally& c = stats.configs[s];
    length.series[s].marks.push_back(c.all.seconds.Quantile(0.9));
    for (int level : stats.levels) {
      const auto found = c.levels.find(level);
      length.series[s].marks.push_back(found == c.levels.end() ? std::nullopt
                                                               : std::optional<double>(found->second.seconds.Quantile(0.9)));
    }
  }
  figures.push_back(std::move(length));
  figures.push_back(ByLevel(stats,
                            {.id = "first-elimination", .title = "Time to the first elimination per level",
                             .xTitle = "level", .yTitle = "seconds of match clock", .decimals = 1},
                            [](const LevelTally& t) { return MeanOf(t.firstOut); }));
  figures.push_back(ByLevel(stats,
                            {.id = "tiles-removed", .title = "Tiles removed per level", .xTitle = "level",
                             .yTitle = "tiles removed in a match", .decimals = 0},
                            [](const LevelTally& t) { return MeanOf(t.tiles); }));

  Figure botPlaces{.id = "bot-places", .title = "Bots' mean place by intelligence level", .xTitle = "intelligence level",
                   .yTitle = "mean place (1 = won, 9 = first out)"};
  Figure botLevels{.id = "bot-levels", .title = "Bots by intelligence level", .xTitle = "intelligence level",
                   .yTitle = "% of the bots", .scale = 100.0, .decimals = 1, .share = true};
  // Both bot charts share one category list, so the loop below can fill their cells in step.
  for (const std::string& name : stats.intelligence) {
    botPlaces.categories.push_back(name);
    botLevels.categories.push_back(name);
  }
  for (const ConfigTally& c : stats.configs) {
    // `matches` is the number of matches in both series, though the shares in the second are out
    // of the bots.
    FigureSeries placesOf{c.label, c.matches, {}, {}}, levelsOf{c.label, c.matches, {}, {}};
    for (const std::string& name : stats.intelligence) {
      const auto found = c.botPlaces.find(name);
      placesOf.cells.push_back(found == c.botPlaces.end() ? std::nullopt : MeanOf(found->second));
      const auto count = c.botLevels.find(name);
      // A level no bot had is a true share of 0, while its mean place above does not exist and
      // stays empty.
      levelsOf.cells.push_back(ShareInterval(count == c.botLevels.end() ? 0 : count->second, c.bots));
    }
    botPlaces.series.push_back(std::move(placesOf));
    botLevels.series.push_back(std::move(levelsOf));
  }
  figures.push_back(std::move(botPlaces));
  figures.push_back(std::move(botLevels));

  figures.push_back(ByLevel(stats,
                            {.id = "coins-per-match", .title = "Coins per match per level",
                             .xTitle = "level", .yTitle = "coins won (place bonus and pickups)", .decimals = 1},
                            [](const LevelTally& t) { return MeanOf(t.coins); }));
  figures.push_back(ByLevel(stats,
                            {.id = "coins-per-minute", .title = "Coins per minute of match per level",
                             .xTitle = "level", .yTitle = "coins per minute of match clock", .decimals = 0},
                            [](const LevelTally& t) {
                              // The two lists are passed as pairs, coins and minutes of the same
                              // match, as AddMatch stored them.
                              return t.coins.count() ? std::optional<Interval>(RatioInterval(t.coins.values(), t.minutes.values()))
                                                     : std::nullopt;
                            }));
  figures.push_back(ByLevel(stats,
                            {.id = "place-bonus-share", .title = "Share of the coins from the place bonus",
                             .xTitle = "level", .yTitle = "% of the coins won", .scale = 100.0, .decimals = 1},
                            [](const LevelTally& t) {
                              // Bonus over coins, paired by match in the same way.
                              return t.coins.count() ? std::optional<Interval>(RatioInterval(t.bonus.values(), t.coins.values()))
                                                     : std::nullopt;
                            }));

  Figure coins{.id = "coins", .title = "Coins per match", .xTitle = "coins won in the match (place bonus and pickups)",
               .yTitle = "% of the matches", .scale = 100.0, .decimals = 1, .share = true, .compare = false};
  // These zeros are placeholders until `any` is set. Taking them into the minimum would stretch
  // the range: bins 12 to 30 would start at 0, with twelve empty bars in front.
  long long low = 0, high = 0;
  bool any = false;
  for (const ConfigTally& c : stats.configs) {
    if (c.coinBins.empty()) continue;
    // The map is sorted by bin, so its first and last keys are the lowest and highest.
    low = any ? std::min(low, c.coinBins.begin()->first) : c.coinBins.begin()->first;
    high = any ? std::max(high, c.coinBins.rbegin()->first) : c.coinBins.rbegin()->first;
    any = true;
  }
  high = std::min(high, low + 200);  // at most 200 bars; the summary's per-match figures have the rest
  // Without a bin anywhere `any` stays false, and the chart has no categories instead of a false
  // bar for bin 0.
  for (long long bin = low; any && bin <= high; ++bin) {
    coins.categories.push_back(std::to_string(bin * BalanceStats::kCoinBin) + "–" +
                               std::to_string(bin * BalanceStats::kCoinBin + BalanceStats::kCoinBin - 1));
  }
  for (const ConfigTally& c : stats.configs) {
    FigureSeries series{c.label, c.matches, {}, {}};
    for (long long bin = low; any && bin <= high; ++bin) {
      const auto found = c.coinBins.find(bin);
      // An empty bin is a share of 0, not a gap. The base stays all matches, so when the range is
      // cut off above, the bars shown add up to less than 100 %.
      series.cells.push_back(ShareInterval(found == c.coinBins.end() ? 0 : found->second, c.matches));
    }
    coins.series.push_back(std::move(series));
  }
  figures.push_back(std::move(coins));
  return figures;
}

std::string SeriesLetter(size_t index) {
  std::string letters;
  // Counts in base 26 without a zero digit, hence the n - 1 in both places. Index 25 has n = 26:
  // 25 % 26 gives Z and 25 / 26 ends the loop. Index 26 has n = 27: A, then n = 1 gives another A,
  // so "AA".
  for (size_t n = index + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

// Value and bounds are scaled alike. A share of 0.265 between 0.224 and 0.31, with scale 100 and
// one decimal, reads "26.5 [22.4–31.0]". A share needs both bounds because they may lie unequally
// far from it.
std::string CellText(const Figure& figure, const Interval& cell) {
  const int d = figure.decimals;
  if (figure.share) {
    return Fixed(cell.value * figure.scale, d) + " [" + Fixed(cell.low * figure.scale, d) + "–" +
           Fixed(cell.high * figure.scale, d) + "]";
  }
  return Fixed(cell.value * figure.scale, d) + " ± " + Fixed(cell.halfWidth * figure.scale, d);
}

std::string DifferenceText(const Figure& figure, const Difference& difference) {
  const int d = figure.decimals;
  // The plus is decided on the unrounded value, and a difference of exactly zero gets one too.
  return (difference.value * figure.scale >= 0 ? "+" : "") + Fixed(difference.value * figure.scale, d) + " ± " +
         Fixed(difference.halfWidth * figure.scale, d) + (difference.excludesZero ? " *" : "");
}

// `figures` should come from the same `stats`, since the letters explained at the top are reused
// as column heads by position.
std::string SummaryText(const BalanceStats& stats, const std::vector<Figure>& figures) {
  std::string text = MatchCount(stats.matches) + " in " + std::to_string(stats.configs.size()) +
                     (stats.configs.size() == 1 ? " configuration" : " configurations") + ":\n";
  for (size_t s = 0; s < stats.configs.size(); ++s) {
    text += "  " + SeriesLetter(s) + " = " + stats.configs[s].label + " (" + MatchCount(stats.configs[s].matches) + ")\n";
  }
  text += "Figures are means ± their 95 % interval, or shares [95 % interval], with the matches (or bots)\n"
          "behind each in parentheses; \"B - A\" is the difference, * where its interval excludes 0.\n";
  for (const Figure& figure : figures) {
    const bool differences = figure.compare && figure.series.size() > 1;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> head{""};
    for (size_t s = 0; s < figure.series.size(); ++s) head.push_back(SeriesLetter(s));
    // These heads depend on `markName`, the cells below on `marks` being filled, so a figure must
    // have both or neither. Two configurations with marks and differences give six columns: the
    // category, A, B, A p90, B p90, B - A.
    if (!figure.markName.empty()) {
      for (size_t s = 0; s < figure.series.size(); ++s) head.push_back(SeriesLetter(s) + " " + figure.markName);
    }
    if (differences) {
      for (size_t s = 1; s < figure.series.size(); ++s) head.push_back(SeriesLetter(s) + " - A");
    }
    rows.push_back(head);
    for (size_t k = 0; k < figure.categories.size(); ++k) {
      bool anyCell = false;
      std::vector<std::string> row{figure.categories[k]};
      for (const FigureSeries& series : figure.series) {
        const auto& cell = series.cells[k];
        anyCell = anyCell || (cell && cell->count > 0);
        // An empty cell and one with a count of zero both print as "-".
        row.push_back(cell && cell->count > 0 ? CellText(figure, *cell) + " (" + std::to_string(cell->count) + ")" : "-");
      }
      // A category without data in any series is dropped from the table, though it stays in the
      // figure.
      if (!anyCell) continue;
      for (const FigureSeries& series : figure.series) {
        if (series.marks.empty()) continue;
        row.push_back(series.marks[k] ? Fixed(*series.marks[k] * figure.scale, figure.decimals) : "-");
      }
      // Starts at 1 because series 0 is the baseline. A difference needs data on both sides.
      for (size_t s = 1; differences && s < figure.series.size(); ++s) {
        const auto& a = figure.series[0].cells[k];
        const auto& b = figure.series[s].cells[k];
        row.push_back(a && b && a->count && b->count ? DifferenceText(figure, Compare(*a, *b)) : "-");
      }
      rows.push_back(row);
    }
    // Sized by the head row and indexed by the cells of each row, so no row may be longer than the
    // head.
    std::vector<size_t> widths(head.size(), 0);
    for (const auto& row : rows) {
      for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Shown(row[i]));
    }
    text += "\n" + figure.title + ", " + figure.yTitle + ":\n";
    for (const auto& row : rows) {
      std::string line = " ";
      // The extra column of padding and the leading space keep at least two spaces between
      // columns; the padding left at the line's end is removed below.
      for (size_t i = 0; i < row.size(); ++i) line += " " + Pad(row[i], widths[i] + 1);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      text += line + "\n";
    }
  }
  return text;
}
