// `crumble screenshot`: one view of the game rendered offscreen (no display needed) into a PNG.
//   menu   the scene as it starts
//   match  a few seconds into a match, the autopilot playing
//   end    the end panel after a match the autopilot played
// It plays on a store in memory, so the player's saved game is not touched.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "app/autopilot.h"
#include "app/parse_number.h"
#include "app/commands.h"
#include "app/game_session.h"
#include "content/tunables.h"
#include "content/ui_content.h"
#include "match/game_controller.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/render_target.h"
#include "platform/render/renderer.h"
#include "platform/ui/imgui_ui.h"
#include "platform/window/window.h"

namespace {
const char* kScreenshotUsage = R"(usage: crumble screenshot --view menu|match|end --out FILE [OPTIONS]
  --size WxH       image size in pixels, each side 16 to 8192 (default 1280x720)
  --level N        the level to show (0 to 7; default the first)
  --stats          print draw calls and render time of the view
  --seed S         (common option) seed of the run (default 1)
)";

constexpr int kMaxSide = 8192;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMatchSeconds = 2.0f;       // into the match for the `match` view
constexpr float kMatchLimitSeconds = 300.0f;
constexpr float kEndSettleSeconds = 1.5f;   // after the end, for the panel to settle
constexpr int kStatsFrames = 41;  // their median is reported: one busy moment of the machine does not count

enum class View { Menu, Match, End };

struct ScreenshotOptions {
  View view = View::Menu;
  bool viewGiven = false;
  std::string out;
  int width = 1280, height = 720;
  std::optional<int> level;
  bool stats = false;
};

std::optional<ScreenshotOptions> ParseArgs(const std::vector<std::string>& args, std::string& error) {
  ScreenshotOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--stats") {
      o.stats = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = flag.rfind("--", 0) == 0 ? flag + " needs a value or is not an option" : "unexpected \"" + flag + "\"";
      return std::nullopt;
    }
    const std::string& v = args[++i];
    if (flag == "--view") {
      if (v != "menu" && v != "match" && v != "end") {
        error = "--view takes menu, match or end, not \"" + v + "\"";
        return std::nullopt;
      }
      o.view = v == "menu" ? View::Menu : v == "match" ? View::Match : View::End;
      o.viewGiven = true;
    } else if (flag == "--out") {
      o.out = v;
    } else if (flag == "--size") {
      if (!ParseSize(v, 16, kMaxSide, o.width, o.height)) {
        error = "--size takes WxH with sides from 16 to " + std::to_string(kMaxSide) + ", not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (flag == "--level") {
      int level = 0;
      if (!ParseNumber(v, level) || level < 0 || level >= GameController::kLevelCount) {
        error = "--level takes a level from 0 to 7, not \"" + v + "\"";
        return std::nullopt;
      }
      o.level = level;
    } else {
      error = "unknown option \"" + flag + "\"";
      return std::nullopt;
    }
  }
  if (!o.viewGiven) error = "--view is needed";
  if (o.out.empty()) error = "--out is needed";
  if (!error.empty()) return std::nullopt;
  return o;
}

// Whether `path` can be written, found out before any work is done; leaves no file behind.
bool Writable(const std::string& path) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(path, ec);
  if (std::filesystem::is_directory(path, ec)) return false;
  { std::ofstream probe(path, std::ios::app | std::ios::binary);
    if (!probe) return false; }
  if (!existed) std::filesystem::remove(path, ec);
  return true;
}

// Steps the game headless to the moment the view shows. False with `error` when it never comes.
bool PlayTo(GameSession& session, View view, const Vector2& size, std::string& error) {
  session.input().SetScreenSize(size);
  for (int i = 0; i < 30; ++i) session.Frame(kFrame);  // the scene's start hooks, and it settles
  if (view == View::Menu) return true;
  if (!PressButton(kStartButton)) {
    error = "the start control could not be pressed";
    return false;
  }
  Autopilot autopilot(session.input(), Tunables::Load("match"), size);
  bool started = false;
  for (int frame = 0; frame < static_cast<int>((kMatchLimitSeconds + 10.0f) / kFrame); ++frame) {
    autopilot.Steer();
    session.Frame(kFrame);
    started = started || GameController::gameStarted;
    if (view == View::Match && started && GameController::timer >= kMatchSeconds) return true;
    if (view == View::End && started && !GameController::gameStarted) {
      for (int i = 0; i < static_cast<int>(kEndSettleSeconds / kFrame); ++i) session.Frame(kFrame);
      return true;
    }
  }
  error = started ? "the match did not end in time" : "the countdown did not start the match";
  return false;
}
}  // namespace

int RunScreenshot(const CommonOptions& options, const std::vector<std::string>& args) {
  std::string error;
  const auto o = ParseArgs(args, error);
  if (!o) {
    std::fprintf(stderr, "crumble screenshot: %s\n\n%s", error.c_str(), kScreenshotUsage);
    return kExitUsage;
  }
  if (!Writable(o->out)) {
    std::fprintf(stderr, "crumble screenshot: cannot write %s\n", o->out.c_str());
    return kExitUsage;
  }
  PrefsStore::Install(nullptr);
  if (o->level) PlayerPrefs::SetInt("Level", *o->level);

  std::unique_ptr<Window> window = Window::Open({.width = 64, .height = 64, .offscreen = true}, error);
  std::unique_ptr<Renderer> renderer = window ? Renderer::Create(error) : nullptr;
  std::unique_ptr<ImGuiUi> ui = renderer ? ImGuiUi::Create(window->nativeHandle(), window->glContext(), error) : nullptr;
  std::unique_ptr<RenderTarget> target = ui ? RenderTarget::Create(o->width, o->height, error) : nullptr;
  if (!target) {
    std::fprintf(stderr, "crumble screenshot: %s\n", error.c_str());
    return kExitFailure;
  }
  const Vector2 size(static_cast<float>(o->width), static_cast<float>(o->height));
  try {
    GameSession session(GameSessionOptions{.seed = options.seed.value_or(1)});
    if (!PlayTo(session, o->view, size, error)) {
      std::fprintf(stderr, "crumble screenshot: %s\n", error.c_str());
      return kExitFailure;
    }
    target->Bind();
    session.engine().DrawGUI();
    renderer->Render(session.engine(), size);
    ui->Draw(session.engine(), {size});
    if (!WritePng(o->out, o->width, o->height, ReadFramebuffer(o->width, o->height), error)) {
      std::fprintf(stderr, "crumble screenshot: %s\n", error.c_str());
      return kExitUsage;
    }
    if (o->stats) {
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
                  PlayerPrefs::GetInt("Level"), GameObject::FindGameObjectsWithTag("Hex").size(), stats.instances,
                  stats.drawn, stats.drawCalls, ui->drawCalls(), times[kStatsFrames / 2],
                  *std::min_element(times.begin(), times.end()), o->width, o->height);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crumble screenshot: %s\n", e.what());
    return kExitFailure;
  }
  return kExitOk;
}
