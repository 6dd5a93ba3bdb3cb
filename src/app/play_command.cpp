// `crumble play` (and plain `crumble`): the game in a window.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "app/commands.h"
#include "app/parse_number.h"
#include "app/data_dir.h"
#include "app/game_session.h"
#include "platform/window/window_loop.h"

namespace {
const char* kPlayUsage = R"(usage: crumble play [OPTIONS]
  --player controller|drag  the player's build (default controller)
  --dev-tools               the free-fly camera and the frame-time overlay
  --size WxH                window size in pixels (default 1280x720)
  --stats                   statistics line on screen, and a summary on exit
  --frames N                quit after N frames
  --print-player            print the player's position on exit
keys: F11 full screen, F12 screenshot (into the data directory), F3 debug rays, F2 statistics
)";

struct PlayOptions {
  PlayerBuild build = PlayerBuild::Controller;
  bool devTools = false;
  int width = 1280, height = 720;
  bool stats = false;
  int frames = 0;
  bool printPlayer = false;
};

std::optional<PlayOptions> ParseArgs(const std::vector<std::string>& args, std::string& error) {
  PlayOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--dev-tools") {
      o.devTools = true;
    } else if (flag == "--stats") {
      o.stats = true;
    } else if (flag == "--print-player") {
      o.printPlayer = true;
    } else if (flag == "--player" && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (v != "controller" && v != "drag") {
        error = "--player takes controller or drag, not \"" + v + "\"";
        return std::nullopt;
      }
      o.build = v == "drag" ? PlayerBuild::Drag : PlayerBuild::Controller;
    } else if (flag == "--frames" && i + 1 < args.size()) {
      if (!ParseNumber(args[++i], o.frames) || o.frames < 1) {
        error = "--frames takes a whole number of at least 1, not \"" + args[i] + "\"";
        return std::nullopt;
      }
    } else if (flag == "--size" && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (!ParseSize(v, 64, 8192, o.width, o.height)) {
        error = "--size takes WxH with sides from 64 to 8192, not \"" + v + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown option \"" + flag + "\"";
      return std::nullopt;
    }
  }
  return o;
}
}  // namespace

int RunPlay(const CommonOptions& options, const std::vector<std::string>& args) {
  std::string error;
  const auto o = ParseArgs(args, error);
  if (!o) {
    std::fprintf(stderr, "crumble play: %s\n\n%s", error.c_str(), kPlayUsage);
    return kExitUsage;
  }
  if (const auto problem = OpenDataDir(options)) {
    std::fprintf(stderr, "crumble play: %s\n", problem->c_str());
    return kExitFailure;
  }
  WindowLoopReport report;
  try {
    GameSession session(GameSessionOptions{.seed = options.seed,
                                           .scene = {.playerBuild = o->build, .developerTools = o->devTools}});
    const WindowOptions window{.width = o->width, .height = o->height};
    // Where the player stands once the scene has started (its start hooks ran in frame 0).
    std::optional<Vector3> start;
    auto notePlayer = [&start](int frame) {
      const GameObject* player = frame == 1 ? GameObject::Find("Player") : nullptr;
      if (player) start = player->transform().position();
    };
    const WindowLoopOptions loop{.screenshotDir = (std::filesystem::path(options.dataDir) / "screenshots").string(),
                                 .stats = o->stats,
                                 .maxFrames = o->frames,
                                 .beforeFrame = notePlayer};
    if (!RunWindowLoop(session.engine(), session.input(), window, loop, report, error)) {
      std::fprintf(stderr, "crumble play: %s\n", error.c_str());
      return kExitFailure;
    }
    if (o->printPlayer) {
      const GameObject* player = GameObject::Find("Player");
      std::printf("player start: %s\n", start ? Vector3Text(*start).c_str() : "none");
      std::printf("player position: %s\n", player ? Vector3Text(player->transform().position()).c_str() : "none");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crumble play: %s\n", e.what());
    return kExitFailure;
  }
  if (o->stats) {
    std::printf("frames %d, mean frame %.2f ms, mean render %.2f ms, draw calls at most %d (+ %d for the UI), "
                "screenshots %d\n",
                report.frames, report.meanFrameMs, report.meanRenderMs, report.maxDrawCalls, report.maxUiDrawCalls,
                report.screenshots);
  }
  return kExitOk;
}
