// `crumble simulate`: plays matches headless through the game's own flow and reports each one.
// It plays on a store in memory (the player's saved game is not touched) unless --persist asks
// for the data directory's store.
#include <cmath>
#include <cstdio>
#include <exception>

#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "app/flags.h"
#include "app/commands.h"
#include "app/data_dir.h"
#include "app/game_session.h"
#include "app/match_runner.h"
#include "content/tunables.h"
#include "match/game_controller.h"
#include "match/standings.h"
#include "platform/core/random.h"
#include "match/stored_keys.h"
#include "platform/prefs/prefs_store.h"

namespace {

struct SimulateOptions {
  std::optional<int> level;
  int matches = 1;
  PlayerBuild build = PlayerBuild::Controller;
  bool autopilot = true;
  float framesPerSecond = 60.0f;
  float maxSeconds = 300.0f;
  bool json = false;
  bool persist = false;
};

FlagTable SimulateFlags(SimulateOptions& o) {
  return FlagTable(
      "crumble simulate [OPTIONS]",
      {
          Flag::Number("--level", "N", "start at level N (stored under \"Level\" first)", o.level, 0,
                 GameController::kLevelCount - 1),
          Flag::Number("--matches", "K", "matches in a row (default 1)", o.matches, 1),
          Flag::Choice("--player", "the player's build (default controller)", o.build,
                 {{"controller", PlayerBuild::Controller}, {"drag", PlayerBuild::Drag}}),
          Flag::Choice("--pilot", "who steers the player (default autopilot)", o.autopilot,
                 {{"autopilot", true}, {"idle", false}}),
          Flag::Number("--frames-per-second", "F", "fixed frame rate of the run (default 60)", o.framesPerSecond, 1.0f,
                 1000.0f),
          Flag::Number("--max-seconds", "T", "match clock after which a match counts as stuck (default 300)",
                 o.maxSeconds, 0.0f, 86400.0f, true),
          Flag::Switch("--json", "one JSON object per match on stdout", o.json),
          Flag::Switch("--persist", "play on the data directory's store instead of one in memory", o.persist),
      },
      "common options: --seed S seeds the run and is printed with every match; simulate's log on\n"
      "stderr shows errors only unless --log-level asks for more.\n");
}

std::string HashText(uint64_t hash) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Seconds of match clock to the millisecond: the float clock's last digits are noise.
double Milliseconds(float seconds) { return std::round(static_cast<double>(seconds) * 1000.0) / 1000.0; }

template <class T>
nlohmann::json OrNull(const std::optional<T>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json ToJson(const MatchReport& r, int match, uint64_t seed, const SimulateOptions& o) {
  nlohmann::json standings = nlohmann::json::array();
  for (const auto& s : r.standings) {
    standings.push_back({{"name", s.name}, {"place", OrNull(s.place)}, {"is_player", s.isPlayer}});
  }
  nlohmann::json floors = nlohmann::json::array();
  for (const auto& f : r.playerFloors) floors.push_back({{"floor", f.floor}, {"match_seconds", Milliseconds(f.matchSeconds)}});
  return {{"match", match},
          {"level", r.level},
          {"seed", seed},
          {"player_build", o.build == PlayerBuild::Drag ? "drag" : "controller"},
          {"pilot", o.autopilot ? "autopilot" : "idle"},
          {"ended", r.ended},
          {"frames", r.frames},
          {"match_seconds", Milliseconds(r.matchSeconds)},
          {"player_place", OrNull(r.playerPlace)},
          {"player_coins_picked", r.playerCoinsPicked},
          {"place_bonus", OrNull(r.placeBonus)},
          {"coin_balance_before", r.coinBalanceBefore},
          {"coin_balance", r.coinBalance},
          {"tiles_total", r.tilesTotal},
          {"tiles_removed", r.tilesRemoved},
          {"standings", standings},
          {"state_hash", HashText(r.stateHash)},
          {"player_floors", floors}};
}

void PrintSummary(const MatchReport& r, int match) {
  std::printf("match %d: level %d, ", match, r.level);
  if (r.playerPlace) {
    std::printf("place %d of 9 (+%d coins), ", *r.playerPlace, r.placeBonus.value_or(0));
  } else {
    std::printf("no place, ");
  }
  std::printf("%d coins picked, balance %d -> %d, %s of match clock in %llu frames, %d of %d tiles removed, state %s\n",
              r.playerCoinsPicked, r.coinBalanceBefore, r.coinBalance, Standings::FinishingTimeText(r.matchSeconds).c_str(),
              static_cast<unsigned long long>(r.frames), r.tilesRemoved, r.tilesTotal, HashText(r.stateHash).c_str());
  std::printf("  player's way down:");
  for (size_t i = 0; i < r.playerFloors.size(); ++i) {
    std::printf("%s %s at %.1f s", i ? "," : "", r.playerFloors[i].floor.c_str(), r.playerFloors[i].matchSeconds);
  }
  std::printf("\n");
  for (const auto& s : r.standings) {
    std::printf("  %s %s%s\n", s.place ? std::to_string(*s.place).c_str() : "-", s.name.c_str(),
                s.isPlayer ? " (player)" : "");
  }
}

}  // namespace

int RunSimulate(const CommonOptions& options, const std::vector<std::string>& args) {
  SimulateOptions o;
  if (const auto exit = ParseCommandFlags("simulate", SimulateFlags(o), args)) return *exit;
  std::string error;
  // The log file of a --persist run still takes every line from info up.
  QuietHeadlessLog(options);
  if (o.persist) {
    if (const auto problem = OpenDataDir(options)) {
      std::fprintf(stderr, "crumble simulate: %s\n", problem->c_str());
      return kExitFailure;
    }
  } else {
    PrefsStore::Install(nullptr);
  }
  if (o.level) Stored::Level.Set(*o.level);

  const uint64_t seed = options.seed.value_or(ClockSeed());
  try {
    GameSession session(GameSessionOptions{.seed = seed, .scene = {.playerBuild = o.build}});
    Autopilot autopilot(session.input(), Tunables::Load("match"));
    MatchRunner runner(session, {.frameSeconds = 1.0f / o.framesPerSecond, .maxSeconds = o.maxSeconds,
                                 .autopilot = o.autopilot},
                       autopilot);
    for (int match = 1; match <= o.matches; ++match) {
      MatchReport report;
      const bool played = runner.Play(report, error);
      if (o.json) {
        std::puts(ToJson(report, match, seed, o).dump().c_str());
      } else {
        PrintSummary(report, match);
      }
      std::fflush(stdout);
      if (!played) {
        std::fprintf(stderr, "crumble simulate: match %d: %s\n", match, error.c_str());
        return kExitFailure;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crumble simulate: %s\n", e.what());
    return kExitFailure;
  }
  return kExitOk;
}
