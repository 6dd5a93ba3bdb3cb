// `crumble simulate`: plays matches headless through the game's own flow and reports each one.
// The matches are shared out to worker processes and reported in match order. Each plays on a
// fresh store in memory (the player's saved game is not touched), seeded with the run's --pref
// values, unless --persist asks for the data directory's store: then the run is one player's
// matches in a row, each starting from the store as the match before left it. A --sweep plays
// the whole plan once per value; --shard plays one contiguous part of all that.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "app/commands.h"
#include "app/data_dir.h"
#include "app/flags.h"
#include "app/game_session.h"
#include "app/match_output.h"
#include "app/match_plan.h"
#include "app/match_runner.h"
#include "app/pref_text.h"
#include "app/progress_bar.h"
#include "app/run_config.h"
#include "app/setting_flags.h"
#include "app/worker_pool.h"
#include "content/assets.h"
#include "content/tunables.h"
#include "match/game_controller.h"
#include "match/stored_keys.h"
#include "menu/power_ups.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs_store.h"
#include "platform/resources/asset_root.h"

namespace {

constexpr int kMaxJobs = 256;

struct SimulateOptions {
  std::optional<int> level;
  int matches = 1;
  PlayerBuild build = PlayerBuild::Controller;
  bool autopilot = true;
  float framesPerSecond = 60.0f;
  float maxSeconds = 300.0f;
  bool json = false;
  bool persist = false;
  bool holdLevel = false;
  std::optional<int> difficulty;
  bool quiet = false;
  std::optional<int> jobs;
  float matchTimeout = 120.0f;
  std::optional<uint64_t> matchSeed;
  std::vector<std::string> sets;
  std::vector<std::string> prefs;
  std::vector<std::string> sweeps;
  std::string shard;
};

FlagTable SimulateFlags(SimulateOptions& o) {
  return FlagTable(
      "crumble simulate [OPTIONS]",
      {
          Flag::Number("--level", "N", "start at level N (stored under \"Level\" first)", o.level, 0,
                 GameController::kLevelCount - 1),
          Flag::Switch("--hold-level", "every match plays the start level (default: the game's rotation)",
                       o.holdLevel),
          Flag::Number("--matches", "K", "matches in a row (default 1)", o.matches, 1, 10000000),
          Flag::Number("--difficulty", "D", "stored \"Difficult\" for every match (0, 1 or 2; default: as stored)",
                       o.difficulty, 0, 2),
          Flag::Number("--jobs", "N", "worker processes (default: the number of cores)", o.jobs, 1, kMaxJobs),
          Flag::Number("--match-timeout", "T",
                       "wall-clock seconds after which a match's worker counts as hung\nand is stopped (default 120)",
                       o.matchTimeout, 0.0f, 86400.0f, true),
          Flag::Switch("--quiet", "no progress bar (it shows only when stderr is a terminal)", o.quiet),
          Flag::Choice("--player", "the player's build (default controller)", o.build,
                 {{"controller", PlayerBuild::Controller}, {"drag", PlayerBuild::Drag}}),
          Flag::Choice("--pilot", "who steers the player (default autopilot)", o.autopilot,
                 {{"autopilot", true}, {"idle", false}}),
          Flag::Number("--frames-per-second", "F", "fixed frame rate of the run (default 60)", o.framesPerSecond, 1.0f,
                 1000.0f),
          Flag::Number("--max-seconds", "T", "match clock after which a match counts as stuck (default 300)",
                 o.maxSeconds, 0.0f, 86400.0f, true),
          Flag::Switch("--json", "one JSON object per match on stdout", o.json),
          Flag::Switch("--persist",
                       "play on the data directory's store instead of one in memory, the\nmatches one after another",
                       o.persist),
          Flag::Number("--match-seed", "S", "play the one match of this match seed (with --level)", o.matchSeed),
          Flag::Repeated("--set", "FILE.KEY=V",
                         "a tunable of assets/tunables/FILE.toml for this run (again for more)", o.sets),
          Flag::Repeated("--pref", "KEY=V",
                         "a stored setting every match starts with (again for more);\nSpeedLevel=20 also stores "
                         "what 19 purchases leave (price, Speed)",
                         o.prefs),
          Flag::Repeated("--sweep", "NAME=A,B,C",
                         "the whole run once per value of a tunable (FILE.KEY) or a stored\nsetting (KEY); "
                         "NAME=A:B:STEP for A to B in steps",
                         o.sweeps),
          Flag::Text("--shard", "K/N", "play only the K-th of N equal parts of the run", o.shard),
      },
      "common options: --seed S seeds the run and is printed with every match;\n"
      "simulate's log on stderr shows errors only unless --log-level asks for more.\n");
}

// One configuration of the run: all of it, or one value of a sweep.
struct Variant {
  std::vector<StoredSetting> prefs;   // every match's store starts with these, in order
  std::vector<TunableSetting> sets;   // the tunables in force
  std::string sweepText;              // "player.speed=5"; empty without a sweep
  nlohmann::json config;              // what every line of it records
  std::vector<MatchStart> plan;
};

// A store that has never been written, then the variant's stored settings: an upgrade level as
// its purchases would have left it, then every value as given (so a given price or value wins).
void SeedStore(const Variant& variant) {
  PrefsStore::Install(nullptr);
  for (const StoredSetting& pref : variant.prefs) {
    for (int k = 0; k < PowerUps::kUpgradeCount; ++k) {
      if (pref.key == PowerUps::LevelKey(k).name) PowerUps::StoreAsBought(k, std::get<int32_t>(pref.value));
    }
  }
  for (const StoredSetting& pref : variant.prefs) PrefsStore::active().Set(pref.key, pref.value);
}

// The tunables in force: the variant's, over the files.
void ApplyTunables(const Variant& variant) {
  Tunables::ClearOverrides();
  std::string unused;
  for (const TunableSetting& set : variant.sets) Tunables::Override(set.name.file, set.name.key, set.value, unused);
}

// Plays one match from its planned start and answers with {"report": ..., "error": ...}.
std::string PlayMatch(const MatchStart& start, const Variant& variant, const SimulateOptions& o,
                      const MatchLabels& labels, const SdkSettings& sdk) {
  nlohmann::json answer;
  MatchReport report;
  try {
    ApplyTunables(variant);
    if (!o.persist) SeedStore(variant);
    const int failuresBefore = PrefsStore::active().failures().count;
    if (!o.persist) {
      Stored::Level.Set(start.level);
      Stored::Completed.Set(start.completed ? 1 : 0);
      Stored::Coin.Set(start.coins);
      Stored::Difficult.Set(start.difficulty);
    } else if (o.holdLevel) {
      Stored::Level.Set(start.level);
    }
    const nlohmann::json stored = StoredValuesJson();
    GameSession session(GameSessionOptions{.seed = start.seed, .scene = {.playerBuild = o.build}, .sdk = sdk});
    Autopilot autopilot(session.input(), Tunables::Load("match"));
    MatchRunner runner(session, {.frameSeconds = 1.0f / o.framesPerSecond, .maxSeconds = o.maxSeconds,
                                 .autopilot = o.autopilot},
                       autopilot);
    std::string error;
    const bool played = runner.Play(report, error);
    answer["report"] = MatchJson(report, start, labels);
    answer["report"]["config"] = variant.config;
    answer["report"]["stored"] = stored;
    if (!played) answer["error"] = error;
    if (const auto failed = FailedSave(failuresBefore)) answer["error"] = *failed;
  } catch (const std::exception& e) {
    answer["error"] = e.what();
  }
  return answer.dump();
}

// Prints the matches in match order as they come in, whatever order the workers finish in.
class OrderedPrinter {
 public:
  // `describe` names a task in messages: "match 7 (seed 8632209307422871798)".
  OrderedPrinter(std::function<std::string(int task)> describe, bool json, ProgressBar& progress)
      : describe_(std::move(describe)), json_(json), progress_(progress) {}

  void Done(int match, const std::string& answer) {
    nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
    if (parsed.is_discarded()) parsed = {{"error", "the worker's answer could not be read"}};
    waiting_[match] = std::move(parsed);
    ++finished_;
    Flush(false);
  }
  void Failed(int match, const std::string& problem) { Done(match, nlohmann::json{{"error", problem}}.dump()); }

  // Prints what is waiting: only the next matches in order, or (at the end) all of it.
  void Flush(bool all) {
    while (!waiting_.empty() && (all || waiting_.begin()->first == next_)) {
      const auto [match, answer] = *waiting_.begin();
      waiting_.erase(waiting_.begin());
      next_ = match + 1;
      progress_.Clear();
      if (answer.contains("report")) {
        if (json_) {
          std::puts(answer["report"].dump().c_str());
        } else {
          std::fputs(ReadableMatch(answer["report"]).c_str(), stdout);
        }
        std::fflush(stdout);
      }
      if (answer.contains("error")) {
        ++errors_;
        std::fprintf(stderr, "crumble simulate: %s: %s\n", describe_(match).c_str(),
                     answer["error"].get<std::string>().c_str());
      }
    }
    progress_.Update(finished_, true);
  }

  int finished() const { return finished_; }
  int errors() const { return errors_; }

 private:
  std::function<std::string(int task)> describe_;
  bool json_;
  ProgressBar& progress_;
  std::map<int, nlohmann::json> waiting_;
  int next_ = 1;
  int finished_ = 0;
  int errors_ = 0;
};

int DefaultJobs() {
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  return static_cast<int>(std::clamp<long>(cores, 1, kMaxJobs));
}

int Usage(const SimulateOptions& o, const std::string& problem) {
  SimulateOptions unused = o;
  std::fprintf(stderr, "crumble simulate: %s\n\n%s", problem.c_str(), SimulateFlags(unused).Usage().c_str());
  return kExitUsage;
}

// The flags that need more than their own value checked; the problem, or empty.
std::string CheckCombinations(const SimulateOptions& o) {
  if (o.persist) {
    if (o.jobs.value_or(1) != 1) return "--persist plays on the one store of the data directory: it takes no --jobs above 1";
    if (!o.prefs.empty() || !o.sweeps.empty() || !o.shard.empty() || o.matchSeed) {
      return "--persist plays one player's matches in a row on the data directory's store: it takes no --pref, "
             "--sweep, --shard or --match-seed";
    }
  }
  if (o.sweeps.size() > 1) return "--sweep is given once (one setting a run)";
  if (o.matchSeed && o.matches != 1) return "--match-seed plays one match: it takes no --matches above 1";
  return "";
}

// What the declarations allow in `file`: its keys, or the files when it has none.
std::string DeclaredKeys(const std::string& file) {
  std::string keys, files;
  for (const TunableDecl& decl : TunableDecls()) {
    if (decl.file == file) keys += (keys.empty() ? "" : ", ") + std::string(decl.key);
    if (files.find(std::string(decl.file) + ",") == std::string::npos) files += std::string(decl.file) + ", ";
  }
  if (!keys.empty()) return file + "'s tunables: " + keys;
  return "the tunables files: " + files.substr(0, files.size() - 2);
}

// `set` checked against the declarations; the problem, naming the flag, or empty.
std::string CheckTunable(const char* flag, const TunableSetting& set) {
  std::string error;
  if (Tunables::Override(set.name.file, set.name.key, set.value, error)) return "";
  if (!FindTunable(set.name.file, set.name.key)) error += " (" + DeclaredKeys(set.name.file) + ")";
  return std::string(flag) + ": " + error;
}

// The stored start of a match of `variant` (its own store, or the data directory's with
// --persist), then the variant's plan and configuration from it.
void PlanVariant(Variant& variant, const SimulateOptions& o, uint64_t seed, const std::string& assetsHash,
                 const std::optional<SettingName>& swept, const std::string& sweptValue) {
  if (!o.persist) SeedStore(variant);
  if (o.level) Stored::Level.Set(*o.level);
  if (o.difficulty) Stored::Difficult.Set(*o.difficulty);
  if (swept && swept->stored()) {
    // The swept value is the variant's last pref: it wins over --level and --difficulty too.
    PrefsStore::active().Set(variant.prefs.back().key, variant.prefs.back().value);
  }
  variant.plan = PlanMatches({.runSeed = seed,
                              .matches = o.matches,
                              .firstLevel = GameController::StoredLevel(),
                              .completed = Stored::Completed.Get() == 1,
                              .coins = Stored::Coin.Get(),
                              .difficulty = Stored::Difficult.Get(),
                              .holdLevel = o.holdLevel});
  if (o.matchSeed) variant.plan.front().seed = *o.matchSeed;
  const int difficulty = Stored::Difficult.Get();
  nlohmann::json& c = variant.config;
  c = {{"version", CRUMBLE_VERSION},
       {"player_build", o.build == PlayerBuild::Drag ? "drag" : "controller"},
       {"pilot", o.autopilot ? "autopilot" : "idle"},
       {"frames_per_second", o.framesPerSecond},
       {"max_seconds", o.maxSeconds},
       {"difficulty", difficulty >= 0 && difficulty <= 1 ? difficulty : 2},
       {"hold_level", o.holdLevel},
       {"persist", o.persist},
       {"upgrades", UpgradesJson()},
       {"assets_hash", assetsHash},
       {"set", nlohmann::json::object()},
       {"pref", nlohmann::json::object()}};
  for (const TunableSetting& set : variant.sets) c["set"][set.name.text()] = set.value;
  for (const StoredSetting& pref : variant.prefs) c["pref"][pref.key] = PrefJson(pref.value);
  if (swept) {
    c["sweep"] = {{swept->text(), sweptValue}};
    variant.sweepText = swept->text() + "=" + sweptValue;
  }
  if (o.matchSeed) c["match_seed"] = *o.matchSeed;
}

}  // namespace

int RunSimulate(const CommonOptions& options, const std::vector<std::string>& args) {
  SimulateOptions o;
  if (const auto exit = ParseCommandFlags("simulate", SimulateFlags(o), args)) return *exit;
  if (const std::string problem = CheckCombinations(o); !problem.empty()) return Usage(o, problem);
  std::string problem;
  Variant base;
  for (const std::string& text : o.sets) {
    TunableSetting set;
    if (!ParseSet(text, set, problem)) return Usage(o, problem);
    if (const std::string bad = CheckTunable("--set", set); !bad.empty()) return Usage(o, bad);
    base.sets.push_back(set);
  }
  for (const std::string& text : o.prefs) {
    StoredSetting pref;
    if (!ParsePref(text, pref, problem)) return Usage(o, problem);
    base.prefs.push_back(pref);
  }
  std::optional<Sweep> sweep;
  if (!o.sweeps.empty() && !ParseSweep(o.sweeps.front(), sweep.emplace(), problem)) return Usage(o, problem);
  Shard shard;
  if (!o.shard.empty() && !ParseShard(o.shard, shard, problem)) return Usage(o, problem);

  // The log file of a --persist run still takes every line from info up.
  QuietHeadlessLog(options);
  if (o.persist) {
    if (const auto unopened = OpenDataDir(options)) {
      std::fprintf(stderr, "crumble simulate: %s\n", unopened->c_str());
      return kExitFailure;
    }
  }

  const uint64_t seed = options.seed.value_or(ClockSeed());
  std::vector<Variant> variants;
  const std::vector<std::string> values = sweep ? sweep->values : std::vector<std::string>{""};
  for (const std::string& value : values) {
    Variant variant = base;
    if (sweep && sweep->name.stored()) {
      StoredSetting pref;
      if (!ParsePref(sweep->name.key + "=" + value, pref, problem)) return Usage(o, problem);
      variant.prefs.push_back(pref);
    } else if (sweep) {
      variant.sets.push_back({sweep->name, value});
      if (const std::string bad = CheckTunable("--sweep", variant.sets.back()); !bad.empty()) return Usage(o, bad);
    }
    nlohmann::json sets = nlohmann::json::object();
    for (const TunableSetting& set : variant.sets) sets[set.name.text()] = set.value;
    PlanVariant(variant, o, seed, AssetsHash(AssetRoot(), OverridesText(sets)),
                sweep ? std::optional<SettingName>(sweep->name) : std::nullopt, value);
    variants.push_back(std::move(variant));
  }
  if (!options.seed && !o.json) {
    std::printf("seed %llu (drawn; --seed %llu plays this run again)\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(seed));
  }

  // Tasks are the matches of every variant, variant by variant; this shard plays [first, last).
  const size_t perVariant = variants.front().plan.size();
  const auto range = shard.Range(variants.size() * perVariant);
  const size_t first = range.first;  // a plain name: lambdas below capture it
  const int tasks = static_cast<int>(range.second - first);
  auto at = [&](int task) -> std::pair<const Variant&, const MatchStart&> {
    const size_t index = first + static_cast<size_t>(task - 1);
    const Variant& variant = variants[index / perVariant];
    return {variant, variant.plan[index % perVariant]};
  };
  const MatchLabels labels{.runSeed = seed,
                           .playerBuild = o.build == PlayerBuild::Drag ? "drag" : "controller",
                           .pilot = o.autopilot ? "autopilot" : "idle"};
  const SdkSettings sdk = options.SessionSdk(o.persist);
  auto play = [&](int task) {
    const auto [variant, start] = at(task);
    return PlayMatch(start, variant, o, labels, sdk);
  };
  auto describe = [&](int task) {
    const auto [variant, start] = at(task);
    return "match " + std::to_string(start.match) + (variant.sweepText.empty() ? "" : " of " + variant.sweepText) +
           " (seed " + std::to_string(start.seed) + ")";
  };

  ProgressBar progress(tasks, "matches", !o.quiet && StderrIsTerminal());
  OrderedPrinter printer(describe, o.json, progress);
  bool interrupted = false;
  if (o.persist) {
    // One store, one process: the matches play here, one after another, until a write of the
    // store fails.
    for (int task = 1; task <= tasks && !FailedSave(0); ++task) printer.Done(task, play(task));
    if (const auto failed = FailedSave(0); failed && printer.errors() == 0) {
      progress.Clear();
      std::fprintf(stderr, "crumble simulate: %s\n", failed->c_str());
      return kExitFailure;
    }
  } else {
    const WorkerPoolResult run = RunWorkerPool(
        tasks, {.workers = o.jobs.value_or(DefaultJobs()), .taskTimeoutSeconds = o.matchTimeout},
        {.work = play,
         .done = [&](int task, const std::string& answer) { printer.Done(task, answer); },
         .failed = [&](int task, const std::string& lost) { printer.Failed(task, lost); },
         .tick = [&] { progress.Update(printer.finished()); }});
    printer.Flush(true);
    interrupted = run.interrupted;
    if (!run.error.empty()) {
      progress.Clear();
      std::fprintf(stderr, "crumble simulate: %s\n", run.error.c_str());
      return kExitFailure;
    }
  }
  progress.Clear();
  if (interrupted) {
    std::fprintf(stderr, "crumble simulate: stopped by Ctrl-C: %d of %d matches finished\n", printer.finished(),
                 tasks);
  }
  return interrupted || printer.errors() > 0 ? kExitFailure : kExitOk;
}
