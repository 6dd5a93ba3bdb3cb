#pragma once
// Where each match of a simulator run starts. A match's start (its seed, its level, the stored
// coins) follows from the run's settings and the match number alone, so a match plays the same
// whichever worker process plays it and whatever that worker played before.
#include <cstdint>
#include <vector>

struct MatchStart {
  int match = 1;       // 1-based
  uint64_t seed = 0;   // the engine's seed for this match
  int level = 0;       // stored "Level" when the scene loads
  bool completed = false;  // stored "Completed": the rotation has reached the last level
  int coins = 0;       // stored "Coin" when the scene loads
  int difficulty = 2;  // stored "Difficult"
};

struct MatchPlanOptions {
  uint64_t runSeed = 0;
  int matches = 1;
  int firstLevel = 0;       // the level of match 1
  bool completed = false;   // "Completed" as stored at the start of the run
  int coins = 0;            // "Coin" as stored at the start of the run; every match starts with it
  int difficulty = 2;       // "Difficult", the same for every match
  bool holdLevel = false;   // every match plays firstLevel
};

// The seed of match `match` of a run seeded with `runSeed` (a mix of both, so neighbouring
// matches and neighbouring run seeds play unrelated matches).
uint64_t MatchSeed(uint64_t runSeed, int match);

// Every match's start, match 1 first. Without holdLevel the levels follow the game's own
// rotation from firstLevel: in order until the last level has been played, then drawn (with a
// generator seeded by the match's seed), never the same level twice running.
std::vector<MatchStart> PlanMatches(const MatchPlanOptions& options);
