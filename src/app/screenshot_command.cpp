// `crumble screenshot`: one view of the game rendered offscreen (no display needed) into a PNG.
//   menu   the scene as it starts
//   match  a few seconds into a match, the autopilot playing
//   end    the end panel after a match the autopilot played
//   shop   the shop open on its skins (shop-animal, shop-skins, shop-faces: on that panel),
//          with some coins to spend
// It plays on a store in memory, so the player's saved game is not touched.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "app/autopilot.h"
#include "app/flags.h"
#include "app/commands.h"
#include "app/game_session.h"
#include "content/tunables.h"
#include "content/menu_content.h"
#include "content/ui_content.h"
#include "match/game_controller.h"
#include "match/scene_names.h"
#include "match/stored_keys.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/render_target.h"
#include "platform/render/renderer.h"
#include "platform/ui/imgui_ui.h"
#include "platform/window/window.h"

namespace {
constexpr int kMaxSide = 8192;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMatchSeconds = 2.0f;       // into the match for the `match` view
constexpr float kMatchLimitSeconds = 300.0f;
constexpr float kEndSettleSeconds = 1.5f;   // after the end, for the panel to settle
constexpr int kStatsFrames = 41;  // their median is reported: one busy moment of the machine does not count

enum class View { Menu, Match, End, ShopAnimal, ShopSkins, ShopFaces, Ad };
constexpr int kShopCoins = 250;  // the balance the shop views show

struct ScreenshotOptions {
  std::optional<View> view;
  std::string out;
  int width = 1280, height = 720;
  std::optional<int> level;
  bool stats = false;
};

FlagTable ScreenshotFlags(ScreenshotOptions& o) {
  return FlagTable(
      "crumble screenshot --view VIEW --out FILE [OPTIONS]",
      {
          Flag::Choice("--view", "the view to render (needed)", o.view,
                 {{"menu", View::Menu}, {"match", View::Match}, {"end", View::End}, {"shop", View::ShopSkins},
                  {"shop-animal", View::ShopAnimal}, {"shop-skins", View::ShopSkins}, {"shop-faces", View::ShopFaces}, {"ad", View::Ad}}),
          Flag::Text("--out", "FILE", "the PNG to write (needed)", o.out),
          Flag::Size("--size", "image size in pixels (default 1280x720)", o.width, o.height, 16, kMaxSide),
          Flag::Number("--level", "N", "the level to show (default the first)", o.level, 0,
                 GameController::kLevelCount - 1),
          Flag::Switch("--stats", "print draw calls and render time of the view", o.stats),
      },
      "common options: --seed S seeds the run (default 1).\n");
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
  if (view == View::Ad) {  // the menu's gift, a second into its ad
    if (!PressButton(SceneName::GiftButton)) {
      error = "the gift could not be pressed";
      return false;
    }
    for (int i = 0; i < 70; ++i) session.Frame(kFrame);
    return true;
  }
  if (view == View::ShopAnimal || view == View::ShopSkins || view == View::ShopFaces) {
    const char* tab = view == View::ShopSkins ? SceneName::ShopTabs[1] : view == View::ShopFaces ? SceneName::ShopTabs[2] : nullptr;
    if (!PressButton(SceneName::ShopButton) || (tab && !PressButton(tab))) {
      error = "the shop could not be opened";
      return false;
    }
    for (int i = 0; i < 3; ++i) session.Frame(kFrame);  // the figures take their places
    return true;
  }
  if (!PressButton(SceneName::StartButton)) {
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
  ScreenshotOptions o;
  const FlagTable flags = ScreenshotFlags(o);
  if (const auto exit = ParseCommandFlags("screenshot", flags, args)) return *exit;
  if (!o.view || o.out.empty()) {
    std::fprintf(stderr, "crumble screenshot: %s is needed\n\n%s", o.view ? "--out" : "--view", flags.Usage().c_str());
    return kExitUsage;
  }
  std::string error;
  if (!Writable(o.out)) {
    std::fprintf(stderr, "crumble screenshot: cannot write %s\n", o.out.c_str());
    return kExitUsage;
  }
  PrefsStore::Install(nullptr);
  if (o.level) Stored::Level.Set(*o.level);
  if (o.view == View::ShopAnimal || o.view == View::ShopSkins || o.view == View::ShopFaces) Stored::Coin.Set(kShopCoins);

  std::unique_ptr<Window> window = Window::Open({.width = 64, .height = 64, .offscreen = true}, error);
  std::unique_ptr<Renderer> renderer = window ? Renderer::Create(error) : nullptr;
  std::unique_ptr<ImGuiUi> ui = renderer ? ImGuiUi::Create(window->nativeHandle(), window->glContext(), error) : nullptr;
  std::unique_ptr<RenderTarget> target = ui ? RenderTarget::Create(o.width, o.height, error) : nullptr;
  if (!target) {
    std::fprintf(stderr, "crumble screenshot: %s\n", error.c_str());
    return kExitFailure;
  }
  const Vector2 size(static_cast<float>(o.width), static_cast<float>(o.height));
  try {
    GameSession session(GameSessionOptions{
        .seed = options.seed.value_or(1), .sdk = options.SessionSdk(false), .adDisplay = DevAdDisplay::Panel});
    if (!PlayTo(session, *o.view, size, error)) {
      std::fprintf(stderr, "crumble screenshot: %s\n", error.c_str());
      return kExitFailure;
    }
    target->Bind();
    session.engine().DrawGUI();
    renderer->Render(session.engine(), size);
    ui->Draw(session.engine(), {size});
    if (!WritePng(o.out, o.width, o.height, ReadFramebuffer(o.width, o.height), error)) {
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
                  stats.drawn, stats.drawCalls, ui->drawCalls(), times[kStatsFrames / 2],
                  *std::min_element(times.begin(), times.end()), o.width, o.height);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crumble screenshot: %s\n", e.what());
    return kExitFailure;
  }
  return kExitOk;
}
