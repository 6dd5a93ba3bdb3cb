#pragma once
// Reads the simulator's JSON lines (`crumble simulate --json`) back: one match a line, blank
// lines skipped. A line that is not a match as the simulator writes it stops the reading with
// the file and line named.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct LoggedStanding {
  std::optional<int> place;  // none: still standing when the match ended
  bool isPlayer = false;
  std::string intelligence;  // a bot's level; empty for the player
};

struct LoggedMatch {
  std::string file;  // the file it was read from
  // What played it (the line's "config"; for lines without one, their build, pilot and
  // difficulty), and that as one text: two matches of one configuration have the same key.
  nlohmann::json config;
  std::string configKey;
  int level = 0;
  int difficulty = 2;
  std::string playerBuild;
  std::string pilot;
  std::optional<int> playerPlace;
  double matchSeconds = 0.0;
  std::optional<double> firstElimination;  // match clock of the first elimination
  int tilesRemoved = 0;
  int tilesTotal = 0;
  long long coinsEarned = 0;  // coin_balance - coin_balance_before
  long long placeBonus = 0;
  long long coinsPicked = 0;
  std::vector<LoggedStanding> standings;
};

// Appends every match of `path` to `matches`; false with `error` ("FILE:LINE: what is wrong").
bool ReadMatchLog(const std::string& path, std::vector<LoggedMatch>& matches, std::string& error);
