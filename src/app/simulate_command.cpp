// `crumble simulate`: plays matches headless through the game's own flow and reports each one.
// It plays on a store in memory (the player's saved game is not touched) unless --persist asks
// for the data directory's store.
#include <cmath>
#include <cstdio>
#include <exception>

#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "app/parse_number.h"
#include "app/commands.h"
#include "app/data_dir.h"
#include "app/game_session.h"
#include "app/match_runner.h"
#include "content/tunables.h"
#include "match/game_controller.h"
#include "match/standings.h"
#include "platform/core/random.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"

namespace {

const char* kSimulateUsage = R"(usage: crumble simulate [OPTIONS]
  --level N                start at level N (0 to 7; stored under "Level" first)
  --matches K              matches in a row (default 1)
  --player controller|drag the player's build (default controller)
  --pilot autopilot|idle   who steers the player (default autopilot)
  --frames-per-second F    fixed frame rate of the run (1 to 1000, default 60)
  --max-seconds T          match clock after which a match counts as stuck (default 300)
  --json                   one JSON object per match on stdout
  --persist                play on the data directory's store instead of one in memory
  --seed S                 (common option) seed of the run; printed with every match
  --log-level L            (common option) the game's log on stderr; simulate shows errors
                           only unless this asks for more
)";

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

// nullopt with `error` set when the arguments are not understood.
std::optional<SimulateOptions> ParseArgs(const std::vector<std::string>& args, std::string& error) {
  SimulateOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--json") {
      o.json = true;
      continue;
    }
    if (flag == "--persist") {
      o.persist = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = flag.rfind("--", 0) == 0 ? flag + " needs a value or is not an option" : "unexpected \"" + flag + "\"";
      return std::nullopt;
    }
    const std::string& value = args[++i];
    int number = 0;
    float real = 0.0f;
    if (flag == "--level") {
      if (!ParseNumber(value, number) || number < 0 || number >= GameController::kLevelCount) {
        error = "--level takes a level from 0 to 7, not \"" + value + "\"";
        return std::nullopt;
      }
      o.level = number;
    } else if (flag == "--matches") {
      if (!ParseNumber(value, number) || number < 1) {
        error = "--matches takes a whole number of at least 1, not \"" + value + "\"";
        return std::nullopt;
      }
      o.matches = number;
    } else if (flag == "--player") {
      if (value != "controller" && value != "drag") {
        error = "--player takes controller or drag, not \"" + value + "\"";
        return std::nullopt;
      }
      o.build = value == "drag" ? PlayerBuild::Drag : PlayerBuild::Controller;
    } else if (flag == "--pilot") {
      if (value != "autopilot" && value != "idle") {
        error = "--pilot takes autopilot or idle, not \"" + value + "\"";
        return std::nullopt;
      }
      o.autopilot = value == "autopilot";
    } else if (flag == "--frames-per-second") {
      if (!ParseNumber(value, real) || !(real >= 1.0f && real <= 1000.0f)) {
        error = "--frames-per-second takes a rate from 1 to 1000, not \"" + value + "\"";
        return std::nullopt;
      }
      o.framesPerSecond = real;
    } else if (flag == "--max-seconds") {
      if (!ParseNumber(value, real) || !(real > 0.0f && real <= 86400.0f)) {
        error = "--max-seconds takes seconds above 0 (at most a day), not \"" + value + "\"";
        return std::nullopt;
      }
      o.maxSeconds = real;
    } else {
      error = "unknown option \"" + flag + "\"";
      return std::nullopt;
    }
  }
  return o;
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
  std::string error;
  const auto o = ParseArgs(args, error);
  if (!o) {
    std::fprintf(stderr, "crumble simulate: %s\n\n%s", error.c_str(), kSimulateUsage);
    return kExitUsage;
  }
  // The log file of a --persist run still takes every line from info up.
  QuietHeadlessLog(options);
  if (o->persist) {
    if (const auto problem = OpenDataDir(options)) {
      std::fprintf(stderr, "crumble simulate: %s\n", problem->c_str());
      return kExitFailure;
    }
  } else {
    PrefsStore::Install(nullptr);
  }
  if (o->level) PlayerPrefs::SetInt("Level", *o->level);

  const uint64_t seed = options.seed.value_or(ClockSeed());
  try {
    GameSession session(GameSessionOptions{.seed = seed, .scene = {.playerBuild = o->build}});
    Autopilot autopilot(session.input(), Tunables::Load("match"));
    MatchRunner runner(session, {.frameSeconds = 1.0f / o->framesPerSecond, .maxSeconds = o->maxSeconds,
                                 .autopilot = o->autopilot},
                       autopilot);
    for (int match = 1; match <= o->matches; ++match) {
      MatchReport report;
      const bool played = runner.Play(report, error);
      if (o->json) {
        std::puts(ToJson(report, match, seed, *o).dump().c_str());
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
