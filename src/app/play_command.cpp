// `crumble play` (and plain `crumble`): the game in a window.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "app/commands.h"
#include "app/flags.h"
#include "app/data_dir.h"
#include "app/game_session.h"
#include "app/recording/end_state.h"
#include "app/recording/recording_file.h"
#include "app/steer_hint.h"
#include "content/assets.h"
#include "match/game_controller.h"
#include "match/scene_names.h"
#include "menu/pause_menu.h"
#include "platform/core/random.h"
#include "platform/prefs/desktop_settings.h"
#include "platform/window/window_loop.h"

namespace {
// Runs the game in a window from flags to exit code. PlayFlags binds the command's flags to a
// PlayOptions, and RunPlay then opens the data directory, starts the recording if one is wanted,
// creates the session and hands it to RunWindowLoop, which calls back for the start position,
// saved settings and recorded frames. The recording's header has to be written before the session
// exists and its end state taken while the session is still alive. Failures print a message and
// return kExitFailure; the statistics come last, from a report that outlives the session.
struct PlayOptions {
  PlayerBuild build = PlayerBuild::Controller;
  bool devTools = false;
  int width = 0, height = 0;  // 0: the saved window size
  bool stats = false;
  int frames = 0;
  bool printPlayer = false;
  std::string record;  // --record FILE
};

FlagTable PlayFlags(PlayOptions& o) {
  return FlagTable(
      "crumble play [OPTIONS]",
      {
          Flag::Choice("--player", "the player's build (default controller)", o.build,
                 {{"controller", PlayerBuild::Controller}, {"drag", PlayerBuild::Drag}}),
          Flag::Switch("--dev-tools", "the free-fly camera and the frame-time overlay", o.devTools),
          Flag::Size("--size", "window size in pixels for this run (default: the saved size, at first 1280x720)",
                     o.width, o.height, DesktopSettings::kMinSide, DesktopSettings::kMaxSide),
          Flag::Switch("--stats", "statistics line on screen, and a summary on exit", o.stats),
          Flag::Number("--frames", "N", "quit after N drawn frames", o.frames, 1),
          Flag::Switch("--print-player", "print the player's position on exit", o.printPlayer),
          Flag::Text("--record", "FILE",
                     "record the session (seed, settings, every frame's time and input) for\n`crumble replay FILE`",
                     o.record),
      },
      "keys: arrows or WASD steer, Tab and Return press buttons, Escape pause menu,\n"
      "      F11 full screen, F12 screenshot (into the data directory), F3 debug rays,\n"
      "      F2 statistics\n"
      "desktop settings: $XDG_CONFIG_HOME/crumble/settings.conf\n"
      "      (else ~/.config/crumble/settings.conf)\n");
}
}  // namespace

int RunPlay(const CommonOptions& options, const std::vector<std::string>& args) {
  PlayOptions o;
  // A value here means the command is already finished, and it is the exit code to return.
  if (const auto exit = ParseCommandFlags("play", PlayFlags(o), args)) return *exit;
  std::string error;
  // Has to come before the recording header, which copies the stored settings.
  if (const auto problem = OpenDataDir(options)) {
    std::fprintf(stderr, "crumble play: %s\n", problem->c_str());
    return kExitFailure;
  }
  WindowLoopReport report;
  // A recorded session needs its seed: one is drawn now if none was given.
  const std::optional<uint64_t> seed = o.record.empty() ? options.seed : options.seed.value_or(ClockSeed());
  RecordingWriter recorder;
  if (!o.record.empty()) {
    // Dereferencing the seed is fine because recording fills it in: --seed 7 stays 7, and without
    // --seed the clock supplies one. The store is copied now, before the session can change any
    // setting, so that the header holds the values the session began with.
    const RecordingHeader header{.version = CRUMBLE_VERSION,
                                 .build = BuildFingerprint(),
                                 .seed = *seed,
                                 .playerBuild = o.build,
                                 .developerTools = o.devTools,
                                 .store = PrefsStore::active().All()};
    // Opened ahead of the session and window, so a file that cannot be written ends the command
    // before any play is lost.
    if (!recorder.Open(o.record, header, error)) {
      std::fprintf(stderr, "crumble play: %s\n", error.c_str());
      return kExitFailure;
    }
  }
  try {
    GameSession session(GameSessionOptions{.seed = seed,
                                           .scene = {.playerBuild = o.build, .developerTools = o.devTools},
                                           .sdk = options.SessionSdk(true),
                                           .adDisplay = DevAdDisplay::Panel});
    const DesktopSettingsFile settingsFile(DesktopSettingsFile::DefaultPath());
    const DesktopSettings settings = settingsFile.Load();
    // Width alone decides, as --size sets both sides. A size given for this run is used instead of
    // the saved one and is not saved either, through saveWindowSize below.
    const bool sizeGiven = o.width > 0;
    const WindowOptions window{.width = sizeGiven ? o.width : settings.windowWidth,
                               .height = sizeGiven ? o.height : settings.windowHeight,
                               .vsync = settings.vsync,
                               .fullscreen = settings.fullscreen,
                               .iconPath = AssetPath("icon/crumble.png")};
    // Where the player stands once the scene has started (its start hooks ran in tick 0).
    std::optional<Vector3> start;
    auto notePlayer = [&start](int tick) {
      // Looks the player up on tick 1 only, so start is the position after the start hooks and
      // before later movement. It stays empty if the loop ends sooner or there is no player.
      const GameObject* player = tick == 1 ? GameObject::Find(SceneName::Player) : nullptr;
      if (player) start = player->transform().position();
    };
    // The callbacks refer to settingsFile and start by reference, so both have to live until
    // RunWindowLoop returns.
    WindowLoopOptions loop{.screenshotDir = (std::filesystem::path(options.dataDir) / "screenshots").string(),
                                 .stats = o.stats,
                                 .maxFrames = o.frames,
                                 .freeFly = o.devTools,
                                 .settings = settings,
                                 .saveSettings = [&settingsFile](const DesktopSettings& s) { settingsFile.Save(s); },
                                 .saveWindowSize = !sizeGiven,
                                 .beforeFrame = notePlayer};
    PauseMenu pauseMenu;
    SteerHint hint(settings.steeredMatches, GameSession::matchPhase);
    // The loop gets plain pointers; the menu and the hint are locals declared outside it so that
    // they last as long as it runs.
    loop.menu = &pauseMenu;
    loop.hint = &hint;
    // Without --record the callback stays unset and the recorder is never opened.
    if (!o.record.empty()) {
      loop.recordFrame = [&recorder](const WindowFrameInput& frame, const ScriptedInput& input) {
        recorder.Tick(frame, input);
      };
    }
    // A loop that fails returns before Finish, so the recording gets no end state.
    if (!RunWindowLoop(session.engine(), session.input(), window, loop, report, error)) {
      std::fprintf(stderr, "crumble play: %s\n", error.c_str());
      return kExitFailure;
    }
    if (!o.record.empty()) {
      // Read after the last tick but inside the session's lifetime, with the tick count the loop
      // reported. The same value is written to the file and printed, so the two agree.
      const nlohmann::json end = EndState(session, report.ticks);
      if (!recorder.Finish(end, error)) {
        std::fprintf(stderr, "crumble play: %s\n", error.c_str());
        return kExitFailure;
      }
      std::printf("recorded into %s: %s\n", o.record.c_str(), EndStateText(end).c_str());
    }
    if (o.printPlayer) {
      // Looked up afresh, since the player seen on tick 1 may have been destroyed or replaced by
      // now; "none" is printed when there is none.
      const GameObject* player = GameObject::Find(SceneName::Player);
      std::printf("player start: %s\n", start ? Vector3Text(*start).c_str() : "none");
      std::printf("player position: %s\n", player ? Vector3Text(player->transform().position()).c_str() : "none");
    }
  } catch (const std::exception& e) {
    // Exceptions from creating the session or from the loop end up here and become an ordinary
    // failure exit.
    std::fprintf(stderr, "crumble play: %s\n", e.what());
    return kExitFailure;
  }
  // Reached only after a successful run, as each failure above has already returned.
  if (o.stats) {
    std::printf("frames %d (%d ticks), mean frame %.2f ms, median frame %.2f ms, mean render %.2f ms, draw calls at "
                "most %d (+ %d for the UI), screenshots %d\n",
                report.frames, report.ticks, report.meanFrameMs, report.medianFrameMs, report.meanRenderMs,
                report.maxDrawCalls, report.maxUiDrawCalls,
                report.screenshots);
  }
  return kExitOk;
}
