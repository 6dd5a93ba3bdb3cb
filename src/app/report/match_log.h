#pragma once
// Reads the simulator's JSON lines (`crumble simulate --json`) back: one match a line, blank
// lines skipped. A line that is not a match as the simulator writes it stops the reading with
// the file and line named.
#include <optional>
#include <string>
#include <vector>

struct LoggedStanding {
  std::optional<int> place;  // none: still standing when the match ended
  bool isPlayer = false;
  std::string intelligence;  // a bot's level; empty for the player
};

struct LoggedMatch {
  int level = 0;
  int difficulty = 2;
  std::string playerBuild;
  std::string pilot;
  std::optional<int> playerPlace;
  double matchSeconds = 0.0;
  int tilesRemoved = 0;
  int tilesTotal = 0;
  long long coinsEarned = 0;  // coin_balance - coin_balance_before
  std::vector<LoggedStanding> standings;
};

// Appends every match of `path` to `matches`; false with `error` ("FILE:LINE: what is wrong").
bool ReadMatchLog(const std::string& path, std::vector<LoggedMatch>& matches, std::string& error);
