#pragma once
// The screens a player meets, each reached the way a player reaches it, on a headless game:
// `crumble screenshot` renders them, and the layout test lays each out at many screen sizes.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/game_session.h"
#include "platform/ui/panel_view.h"

enum class ScreenView {
  Menu,        // the scene as it starts
  SetPanel,    // the menu with the SET panel open
  ShopAnimal,  // the shop on each of its panels, with some coins to spend
  ShopSkins,
  ShopFaces,
  Countdown,   // a second after PLAY
  Match,       // a few seconds into a match, the autopilot playing
  End,         // the end card after a match the autopilot played
  Pause,       // the window's pause menu over a match
  Settings,    // its settings page
  Ad,          // the menu's gift, a second into its ad
};

// The names the command line takes, in the order shown.
const std::vector<std::pair<std::string, ScreenView>>& ScreenViewNames();

// Steps `session` (fresh, on a store in memory) to the moment `view` shows on a screen of
// `size`. False with `error` when it never comes.
bool PlayToView(GameSession& session, ScreenView view, const Vector2& size, std::string& error);

// The window's own panel that `view` shows over the game (the pause menu and its settings
// page), or none.
std::optional<PanelView> WindowPanel(ScreenView view, const Vector2& size);
