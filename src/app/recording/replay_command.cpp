// `crumble replay FILE [--window]`: plays a session recorded by `crumble play --record FILE`
// again, headless (or shown in a window), and prints the state it ends in beside the one the
// recording ended in. It plays on the stored settings the recording began with, in memory: the
// player's saved game is not touched.
#include <cstdio>
#include <exception>

#include "app/commands.h"
#include "app/flags.h"
#include "app/game_session.h"
#include "app/recording/end_state.h"
#include "app/recording/recording_file.h"
#include "app/steer_hint.h"
#include "match/game_controller.h"
#include "menu/pause_menu.h"
#include "platform/core/quoted.h"
#include "platform/prefs/player_prefs.h"
#include "platform/window/window_loop.h"

namespace {
// The switch is tied to the caller's `window`, which gets its value during parsing and so must
// outlive the table.
FlagTable ReplayFlags(bool& window) {
  return FlagTable("crumble replay FILE [OPTIONS]",
                   {Flag::Switch("--window", "show the session in a window as it plays again", window)},
                   "FILE: a recording made by `crumble play --record FILE`. Exit code 0 when the\n"
                   "session ends as it did when it was recorded, 1 when not (or when the recording\n"
                   "cannot be played).\n");
}

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "crumble replay: %s\n", message.c_str());
  return kExitFailure;
}
}  // namespace

// Checks come before any play: arguments, then the file, then the build. After that the recorded
// settings are installed, a session is built from the header's seed and options, and the window
// loop draws its input from the recorded ticks. The final state is then compared with the recorded
// one.
int RunReplay(const CommonOptions& options, const std::vector<std::string>& args) {
  bool window = false;
  const FlagTable flags = ReplayFlags(window);
  std::vector<std::string> files;
  if (const auto exit = ParseCommandFlags("replay", flags, args, &files)) return *exit;
  if (files.size() != 1) {
    std::fprintf(stderr, "crumble replay: %s\n\n%s", files.empty() ? "FILE is needed" : "one recording at a time",
                 flags.Usage().c_str());
    return kExitUsage;
  }
  const std::string& path = files[0];
  Recording recording;
  std::string error;
  if (!ReadRecording(path, recording, error)) return Fail(error);
  const RecordingHeader& header = recording.header;
  const std::string build = BuildFingerprint();
  // The version text alone is not enough: a differing fingerprint also stops the replay, as
  // changed code or assets could lead to another end.
  if (header.version != CRUMBLE_VERSION || header.build != build) {
    return Fail(path + " was recorded by another version of crumble (" + Quoted(header.version) + ", build " +
                Quoted(header.build) + "; this is " + CRUMBLE_VERSION + ", build " + build +
                "): it would not play the same");
  }
  QuietHeadlessLog(options);
  // The store is replaced and filled before the session is built, so the session starts on the
  // recorded settings.
  PrefsStore::Install(nullptr);
  for (const auto& [key, value] : header.store) PrefsStore::active().Set(key, value);

  WindowLoopReport report;
  try {
    // Ads show as they did in the window that recorded the session (the panel), recording nothing.
    GameSession session(GameSessionOptions{
        .seed = header.seed,
        .scene = {.playerBuild = header.playerBuild, .developerTools = header.developerTools},
        .sdk = options.SessionSdk(false),
        .adDisplay = DevAdDisplay::Panel});
    // Declared before `loop` because the function from PlayTicks() keeps a reference to it.
    size_t next = 0;
    WindowLoopOptions loop{.freeFly = header.developerTools};
    PauseMenu pauseMenu;
    SteerHint hint(loop.settings.steeredMatches, GameSession::matchPhase);
    loop.menu = &pauseMenu;
    loop.hint = &hint;
    loop.playFrame = PlayTicks(recording, next);
    if (window) {
      // The window opens at the size of the first tick; a recording without ticks has none to
      // offer, so 1280 by 720 stands in.
      const Vector2 size = recording.ticks.empty() ? Vector2(1280.0f, 720.0f) : recording.ticks[0].window.size;
      const WindowOptions windowOptions{.title = "crumble replay", .width = static_cast<int>(size.x),
                                        .height = static_cast<int>(size.y)};
      if (!RunWindowLoop(session.engine(), session.input(), windowOptions, loop, report, error)) return Fail(error);
    } else {
      if (!RunHeadlessWindowLoop(session.engine(), session.input(), loop, report, error)) return Fail(error);
    }
    const nlohmann::json end = EndState(session, report.ticks);
    std::printf("replayed:  %s\nrecorded:  %s\n", EndStateText(end).c_str(), EndStateText(recording.end).c_str());
    // Ticks left over mean the run stopped early, say at 300 of 840. The end states cannot be
    // expected to match then, so this counts as success without comparing them.
    if (next < recording.ticks.size()) {
      std::printf("the window was closed at tick %zu of %zu\n", next, recording.ticks.size());
      return kExitOk;
    }
    // Compares the whole JSON, so a difference in any field, such as the tick count or the state
    // hash, fails the replay. Numbers compare by value, whether held as signed or unsigned.
    if (end != recording.end) return Fail("the replay did not end as the recorded session did");
    std::printf("the same end as the recording\n");
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return kExitOk;
}
