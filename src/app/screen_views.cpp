/*
 * Drives a headless session to a chosen screen by pressing its buttons and running frames of 1/60
 * s. PlayToView sets the screen size, lets the scene settle, then either opens something from the
 * menu and returns, or starts a match that Autopilot steers until the wanted moment. It follows
 * the match through the GameController statics. WindowPanel needs no session: it walks a new
 * PauseMenu to the page and returns its view.
 */
#include "app/screen_views.h"

#include "app/autopilot.h"
#include "content/menu_content.h"
#include "content/tunables.h"
#include "content/ui_content.h"
#include "match/game_controller.h"
#include "match/scene_names.h"
#include "match/stored_keys.h"
#include "menu/pause_menu.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMatchSeconds = 2.0f;  // into the match for the match view
constexpr float kMatchLimitSeconds = 300.0f;
constexpr float kEndSettleSeconds = 1.5f;  // after the end, for the card to settle
constexpr int kShopCoins = 250;            // the balance the shop views show

void Frames(GameSession& session, int n) {
  for (int i = 0; i < n; ++i) session.Frame(kFrame);
}

bool Press(const char* name, const char* what, std::string& error) {
  if (PressButton(name)) return true;
  error = std::string(what) + " could not be pressed";
  return false;
}
}  // namespace

const std::vector<std::pair<std::string, ScreenView>>& ScreenViewNames() {
  // "shop" and "shop-skins" lead to the same view, so a search by view finds "shop" first.
  static const std::vector<std::pair<std::string, ScreenView>> names = {
      {"menu", ScreenView::Menu},           {"set", ScreenView::SetPanel},
      {"shop", ScreenView::ShopSkins},      {"shop-animal", ScreenView::ShopAnimal},
      {"shop-skins", ScreenView::ShopSkins}, {"shop-faces", ScreenView::ShopFaces},
      {"countdown", ScreenView::Countdown}, {"match", ScreenView::Match},
      {"end", ScreenView::End},             {"pause", ScreenView::Pause},
      {"settings", ScreenView::Settings},   {"ad", ScreenView::Ad},
  };
  return names;
}

bool PlayToView(GameSession& session, ScreenView view, const Vector2& size, std::string& error) {
  session.input().SetScreenSize(size);
  const bool shop = view == ScreenView::ShopAnimal || view == ScreenView::ShopSkins || view == ScreenView::ShopFaces;
  if (shop) Stored::Coin.Set(kShopCoins);  // before the badge first shows the balance: no count
  Frames(session, 30);  // the scene's start hooks, and it settles
  switch (view) {
    case ScreenView::Menu: return true;
    case ScreenView::SetPanel:
      if (!Press("SettingsButton", "the SET button", error)) return false;
      Frames(session, 30);  // it slides in
      return true;
    case ScreenView::Ad:
      if (!Press(SceneName::GiftButton, "the gift", error)) return false;
      Frames(session, 70);
      return true;
    case ScreenView::ShopAnimal:
    case ScreenView::ShopSkins:
    case ScreenView::ShopFaces: {
      // ShopAnimal leaves tab null: no tab is pressed and the shop stays on the panel it opens
      // with.
      const char* tab = view == ScreenView::ShopSkins ? SceneName::ShopTabs[1] : view == ScreenView::ShopFaces ? SceneName::ShopTabs[2] : nullptr;
      if (!Press(SceneName::ShopButton, "the shop", error) || (tab && !Press(tab, "the shop's tab", error))) return false;
      Frames(session, 3);  // the figures take their places
      return true;
    }
    default: break;
  }
  // Countdown, Match and End get here, and so do Pause and Settings, which play on to the same
  // moment as Match.
  if (!Press(SceneName::StartButton, "the start control", error)) return false;
  if (view == ScreenView::Countdown) {
    Frames(session, 60);
    return true;
  }
  Autopilot autopilot(session.input(), Tunables::Load("match"), size);
  const bool toEnd = view == ScreenView::End;
  bool started = false;
  // Counts frames, not match time: (300 + 10) s at 1/60 s is about 18600 frames, countdown
  // included, so the loop ends even if the match never starts.
  for (int frame = 0; frame < static_cast<int>((kMatchLimitSeconds + 10.0f) / kFrame); ++frame) {
    autopilot.Steer();
    session.Frame(kFrame);
    // Stays true once set. gameStarted is false both before the match and after it, so without
    // this the End view would return during the countdown.
    started = started || GameController::gameStarted;
    if (!toEnd && started && GameController::timer >= kMatchSeconds) return true;
    if (toEnd && started && !GameController::gameStarted) {
      Frames(session, static_cast<int>(kEndSettleSeconds / kFrame));
      return true;
    }
  }
  error = started ? "the match did not end in time" : "the countdown did not start the match";
  return false;
}

std::optional<PanelView> WindowPanel(ScreenView view, const Vector2& size) {
  if (view != ScreenView::Pause && view != ScreenView::Settings) return std::nullopt;
  PauseMenu menu;
  DesktopSettings settings;
  menu.Open();
  if (view == ScreenView::Settings) {
    // Settings is reached by moving once down from where Open leaves the selection, so a change in
    // the order of the menu's entries must be matched here.
    menu.Navigate(MenuInput::Down, settings);
    menu.Navigate(MenuInput::Activate, settings);
  }
  return menu.View(size, settings, false);
}
