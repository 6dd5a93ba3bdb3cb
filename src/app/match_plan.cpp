/*
 * Works out a run's matches in one pass, carrying the level and the completed flag from one match
 * to the next, while each seed needs only the run seed and the match number.
 */
#include "app/match_plan.h"

#include "match/game_controller.h"
#include "platform/core/random.h"

namespace {
// SplitMix64's finaliser: every input bit reaches every output bit.
uint64_t Mix(uint64_t x) {
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}
}  // namespace

uint64_t MatchSeed(uint64_t runSeed, int match) {
  // Unsigned arithmetic wraps, and the odd multiplier and reversible mixing keep the seeds of one
  // run distinct.
  return Mix(runSeed + 0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(match));
}

std::vector<MatchStart> PlanMatches(const MatchPlanOptions& options) {
  std::vector<MatchStart> plan;
  plan.reserve(static_cast<size_t>(options.matches));
  int level = GameController::ClampLevel(options.firstLevel);
  bool completed = options.completed;
  for (int match = 1; match <= options.matches; ++match) {
    const uint64_t seed = MatchSeed(options.runSeed, match);
    if (match > 1 && !options.holdLevel) {
      Random draw(seed);
      level = GameController::NextLevelAfter(level, completed, [&draw](int min, int max) { return draw.Range(min, max); });
    }
    // Stored before the flag is updated below: the match that first reaches the last level still
    // starts with completed false, the next with true.
    plan.push_back({.match = match, .seed = seed, .level = level, .completed = completed, .coins = options.coins,
                    .difficulty = options.difficulty});
    // The controller marks the rotation completed when it starts the last level.
    completed = completed || level == GameController::kLevelCount - 1;
  }
  return plan;
}
