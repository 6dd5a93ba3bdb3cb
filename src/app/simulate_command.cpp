// `crumble simulate`: plays matches headless through the game's own flow and reports each one.
// The matches are shared out to worker processes and reported in match order. Each plays on a
// fresh store in memory (the player's saved game is not touched) unless --persist asks for the
// data directory's store.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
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
#include "app/progress_bar.h"
#include "app/worker_pool.h"
#include "content/tunables.h"
#include "match/game_controller.h"
#include "match/stored_keys.h"
#include "platform/core/random.h"
#include "match/stored_keys.h"
#include "platform/prefs/prefs_store.h"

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
          Flag::Switch("--persist", "play on the data directory's store instead of one in memory", o.persist),
      },
      "common options: --seed S seeds the run and is printed with every match;\n"
      "simulate's log on stderr shows errors only unless --log-level asks for more.\n");
}

// Plays one match from its planned start and answers with {"report": ..., "error": ...}.
std::string PlayMatch(const MatchStart& start, const SimulateOptions& o, const MatchLabels& labels,
                      const SdkSettings& sdk) {
  nlohmann::json answer;
  MatchReport report;
  try {
    if (!o.persist) PrefsStore::Install(nullptr);
    const int failuresBefore = PrefsStore::active().failures().count;
    Stored::Level.Set(start.level);
    Stored::Completed.Set(start.completed ? 1 : 0);
    Stored::Coin.Set(start.coins);
    Stored::Difficult.Set(start.difficulty);
    GameSession session(GameSessionOptions{.seed = start.seed, .scene = {.playerBuild = o.build}, .sdk = sdk});
    Autopilot autopilot(session.input(), Tunables::Load("match"));
    MatchRunner runner(session, {.frameSeconds = 1.0f / o.framesPerSecond, .maxSeconds = o.maxSeconds,
                                 .autopilot = o.autopilot},
                       autopilot);
    std::string error;
    const bool played = runner.Play(report, error);
    answer["report"] = MatchJson(report, start, labels);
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
  OrderedPrinter(const std::vector<MatchStart>& plan, bool json, ProgressBar& progress)
      : plan_(plan), json_(json), progress_(progress) {}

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
        const MatchStart& start = plan_[static_cast<size_t>(match - 1)];
        std::fprintf(stderr, "crumble simulate: match %d (seed %llu): %s\n", match,
                     static_cast<unsigned long long>(start.seed), answer["error"].get<std::string>().c_str());
      }
    }
    progress_.Update(finished_, true);
  }

  int finished() const { return finished_; }
  int errors() const { return errors_; }

 private:
  const std::vector<MatchStart>& plan_;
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

}  // namespace

int RunSimulate(const CommonOptions& options, const std::vector<std::string>& args) {
  SimulateOptions o;
  if (const auto exit = ParseCommandFlags("simulate", SimulateFlags(o), args)) return *exit;
  if (o.persist && o.jobs.value_or(1) != 1) {
    std::fprintf(stderr, "crumble simulate: --persist plays on the one store of the data directory: "
                         "it takes no --jobs above 1\n\n%s", SimulateFlags(o).Usage().c_str());
    return kExitUsage;
  }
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
  if (o.difficulty) Stored::Difficult.Set(*o.difficulty);

  const uint64_t seed = options.seed.value_or(ClockSeed());
  if (!options.seed && !o.json) {
    std::printf("seed %llu (drawn; --seed %llu plays this run again)\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(seed));
  }
  const std::vector<MatchStart> plan = PlanMatches({.runSeed = seed,
                                                    .matches = o.matches,
                                                    .firstLevel = GameController::StoredLevel(),
                                                    .completed = Stored::Completed.Get() == 1,
                                                    .coins = Stored::Coin.Get(),
                                                    .difficulty = Stored::Difficult.Get(),
                                                    .holdLevel = o.holdLevel});
  const MatchLabels labels{.runSeed = seed,
                           .playerBuild = o.build == PlayerBuild::Drag ? "drag" : "controller",
                           .pilot = o.autopilot ? "autopilot" : "idle"};
  const SdkSettings sdk = options.SessionSdk(o.persist);
  auto play = [&](int match) { return PlayMatch(plan[static_cast<size_t>(match - 1)], o, labels, sdk); };

  ProgressBar progress(o.matches, "matches", !o.quiet && StderrIsTerminal());
  OrderedPrinter printer(plan, o.json, progress);
  bool interrupted = false;
  if (o.persist) {
    // One store, one process: the matches play here, one after another, until a write of the
    // store fails.
    for (int match = 1; match <= o.matches && !FailedSave(0); ++match) printer.Done(match, play(match));
    if (const auto failed = FailedSave(0); failed && printer.errors() == 0) {
      progress.Clear();
      std::fprintf(stderr, "crumble simulate: %s\n", failed->c_str());
      return kExitFailure;
    }
  } else {
    const WorkerPoolResult run = RunWorkerPool(
        o.matches, {.workers = o.jobs.value_or(DefaultJobs()), .taskTimeoutSeconds = o.matchTimeout},
        {.work = play,
         .done = [&](int match, const std::string& answer) { printer.Done(match, answer); },
         .failed = [&](int match, const std::string& problem) { printer.Failed(match, problem); },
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
                 o.matches);
  }
  return interrupted || printer.errors() > 0 ? kExitFailure : kExitOk;
}
