// `crumble screenshot`: one view of the game (app/screen_views.h) rendered offscreen (no
// display needed) into a PNG. It plays on a store in memory, so the player's saved game is not
// touched.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "app/commands.h"
#include "app/flags.h"
#include "app/game_session.h"
#include "app/offscreen_view.h"
#include "app/screen_views.h"
#include "content/menu_content.h"
#include "content/tunables.h"
#include "content/ui_content.h"
#include "match/game_controller.h"
#include "match/scene_names.h"
#include "match/stored_keys.h"
#include "platform/core/log.h"
#include "platform/core/regular_file.h"
#include "platform/prefs/desktop_settings.h"
#include "platform/prefs/prefs_store.h"

namespace {
constexpr int kStatsFrames = 41;  // their median is reported: one busy moment of the machine does not count

struct ScreenshotOptions {
  std::optional<ScreenView> view;
  std::string out;
  int width = 1280, height = 720;
  std::optional<int> level;
  std::optional<PlayerBuild> player;
  bool stats = false;
};

// The views, named in the help column four to a line so the usage reads in 80 columns.
Flag ViewFlag(ScreenshotOptions& o) {
  Flag flag = Flag::Choice("--view", "the view to render (needed):", o.view, ScreenViewNames());
  flag.valueName = "VIEW";
  const auto& names = ScreenViewNames();
  for (size_t i = 0; i < names.size(); ++i) {
    flag.help += (i % 4 == 0 ? "\n" : " ") + names[i].first + (i + 1 < names.size() ? "," : "");
  }
  return flag;
}

FlagTable ScreenshotFlags(ScreenshotOptions& o) {
  return FlagTable(
      "crumble screenshot --view VIEW --out FILE [OPTIONS]",
      {
          ViewFlag(o),
          Flag::Text("--out", "FILE", "the PNG to write (needed)", o.out),
          Flag::Size("--size", "image size in pixels (default 1280x720)", o.width, o.height,
                     DesktopSettings::kMinSide, DesktopSettings::kMaxSide),
          Flag::Number("--level", "N", "the level to show (default the first)", o.level, 0,
                 GameController::kLevelCount - 1),
          Flag::Choice("--player", "the player's build (default controller)", o.player,
                       {{"controller", PlayerBuild::Controller}, {"drag", PlayerBuild::Drag}}),
          Flag::Switch("--stats", "print draw calls and render time of the view", o.stats),
      },
      "common options: --seed S seeds the run (default 1).\n");
}

// Whether `path` can be written (else why, in `error`), found out before any work is done;
// leaves no file behind.
bool Writable(const std::string& path, std::string& error) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
  const int probe = OpenRegularFile(path, O_WRONLY | O_CREAT | O_APPEND, error);
  if (probe < 0) return false;
  close(probe);
  if (!existed) std::filesystem::remove(path, ec);
  return true;
}
}  // namespace

int RunScreenshot(const CommonOptions& options, const std::vector<std::string>& args) {
  ScreenshotOptions o;
  const FlagTable flags = ScreenshotFlags(o);
  if (const auto exit = ParseCommandFlags("screenshot", flags, args)) return *exit;
  if (!o.view || o.out.empty()) {
    std::fprintf(stderr, "crumble screenshot: %s is needed\n\n%s", o.view ? "--out" : "--view", flags.Usage().c_str());
    return kExitUsage;
  }
  std::string error;
  if (!Writable(o.out, error)) {
    std::fprintf(stderr, "crumble screenshot: %s\n", error.c_str());
    return kExitUsage;
  }
  PrefsStore::Install(nullptr);
  if (o.level) Stored::Level.Set(*o.level);

  std::unique_ptr<OffscreenView> view = OffscreenView::Open(o.width, o.height, error);
  if (!view) {
    std::fprintf(stderr, "crumble screenshot: %s\n", error.c_str());
    return kExitFailure;
  }
  const Vector2 size = view->size();
  Renderer* renderer = &view->renderer();
  try {
    GameSession session(GameSessionOptions{.seed = options.seed.value_or(1),
                                           .scene = {.playerBuild = o.player.value_or(PlayerBuild::Controller)},
                                           .sdk = options.SessionSdk(false),
                                           .adDisplay = DevAdDisplay::Panel});
    if (!PlayToView(session, *o.view, size, error)) {
      std::fprintf(stderr, "crumble screenshot: %s\n", error.c_str());
      return kExitFailure;
    }
    const std::optional<PanelView> panel = WindowPanel(*o.view, size);
    view->Render(session.engine(), panel ? &*panel : nullptr);
    if (!view->Save(o.out, error)) {
      std::fprintf(stderr, "crumble screenshot: %s\n", error.c_str());
      return kExitUsage;
    }
    if (o.stats) {
      renderer->SetMeasuring(true);
      std::vector<double> times;
      for (int i = 0; i < kStatsFrames; ++i) {
        renderer->Render(session.engine(), size);
        times.push_back(renderer->stats().renderMs);
      }
      std::nth_element(times.begin(), times.begin() + kStatsFrames / 2, times.end());
      const RenderStats& stats = renderer->stats();
      std::printf("level %d: %zu tiles, %zu shapes (%zu in view), %d draw calls (+ %d for the UI), "
                  "render %.2f ms (median; best %.2f) at %dx%d\n",
                  Stored::Level.Get(), GameObject::FindGameObjectsWithTag("Hex").size(), stats.instances,
                  stats.drawn, stats.drawCalls, view->ui().drawCalls(), times[kStatsFrames / 2],
                  *std::min_element(times.begin(), times.end()), o.width, o.height);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crumble screenshot: %s\n", e.what());
    return kExitFailure;
  }
  // The picture is written: the process ends here, without taking the GL driver apart (its
  // threads, buffers and compiler library take longer to tear down than the view took to draw).
  Log::Flush();
  std::fflush(stdout);
  _exit(kExitOk);
}
