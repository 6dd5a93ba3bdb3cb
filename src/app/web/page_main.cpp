// The page's program: the game in the browser's canvas. The browser calls each drawn frame (its
// animation frames, at the display's rate) and the window loop runs the game's fixed ticks due
// by then, as the desktop window does; the session lives as long as the page. The saves were
// read from the browser's storage (page_saves.js) before this starts.
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/parse_number.h"
#include "app/pref_text.h"
#include "app/steer_hint.h"
#include "app/web/page_storage.h"
#include "content/assets.h"
#include "match/game_controller.h"
#include "match/scene_names.h"
#include "match/stored_keys.h"
#include "menu/pause_menu.h"
#include "platform/core/log.h"
#include "platform/sdk/dev_ad_panel.h"
#include "platform/sdk/sdk_settings.h"
#include "platform/ui/button_focus.h"
#include "platform/window/window_loop.h"

namespace {
struct Page {
  std::unique_ptr<GameSession> session;
  WindowLoopOptions loop;
  PauseMenu pauseMenu;
  std::unique_ptr<SteerHint> hint;
  WindowLoopReport report;
  std::function<bool()> step;
};
Page* page = nullptr;  // created once, never freed: the page's lifetime
long steps = 0;         // frames the game has taken

// A frame waits while a committed change is on its way to the browser's storage, for a second at
// most (storage that hangs must not stop the game).
bool HeldForSaves() {
  static double heldSince = 0;
  if (!PageSavePending()) {
    heldSince = 0;
    return false;
  }
  const double now = emscripten_get_now();
  if (heldSince == 0) heldSince = now;
  return now - heldSince < 1000;
}

void Frame(void*) {
  if (HeldForSaves()) return;
  ++steps;
  if (page->step()) return;
  emscripten_cancel_main_loop();
  Log::Write(LogLevel::Info, "game stopped");
}

EM_JS(int, PageWidth, (), { return window.innerWidth; });
EM_JS(int, PageHeight, (), { return window.innerHeight; });
EM_JS(void, SayCannotStart, (const char* text), { Module.cannotStart(UTF8ToString(text)); });
// The page address's ?level=N value (at most `size` - 1 bytes of it), "" without one.
EM_JS(void, LevelAsked, (char* out, int size), {
  stringToUTF8((new URLSearchParams(location.search).get("level") || "").slice(0, 16), out, size);
});

// An address ending in ?level=N starts at level N (stored as the level to play, as simulate's
// --level does); another value is said on the console and left alone.
void StoreLevelAsked() {
  char asked[24] = {};
  LevelAsked(asked, sizeof asked);
  const std::string text = asked;
  if (text.empty()) return;
  int level = -1;
  if (ParseNumber(text, level) && level >= 0 && level < GameController::kLevelCount) {
    Stored::Level.Set(level);
  } else {
    Log::Write(LogLevel::Warning, Str("the address asks for level \"", text, "\": there are levels 0 to ",
                                      GameController::kLevelCount - 1, " only"));
  }
}

std::string TextOf(const char* name) {
  const GameObject* object = GameObject::Find(name);
  const Text* text = object ? object->GetComponent<Text>() : nullptr;
  return text ? text->text : "";
}
}  // namespace

// What a test reads: the game's clock (seconds), the player's position (none outside a match), whether a match runs,
// whether the end card shows and the pause menu is open, the development ad on screen (its
// countdown), the pointer (where and whether it is held), the saved coins and purchases, the frames taken, and the centre of each button that can be pressed
// on a canvas of `width` x `height` pixels (top-left origin, as the page's).
extern "C" EMSCRIPTEN_KEEPALIVE const char* crumble_page_state(int width, int height) {
  static std::string text;
  const GameObject* player = GameObject::Find(SceneName::Player);
  const GameObject* card = GameObject::Find("EndCard");
  nlohmann::json state{{"clock", page && page->session ? page->session->engine().time() : 0.0},
                       {"player", nullptr},
                       {"started", GameController::gameStarted},
                       {"endCard", card && card->activeInHierarchy()},
                       {"paused", page && page->pauseMenu.open()},
                       {"ad", nullptr},
                       {"store", nlohmann::json::object()},
                       {"steps", steps}};
  if (GameObject::Find(DevAdPanel::kPanelName)) state["ad"] = {{"countdown", TextOf("AdCountdown")}};
  if (page && page->session) {
    const ScriptedInput& input = page->session->input();
    state["pointer"] = {{"at", {input.pointer().x, static_cast<float>(height) - input.pointer().y}},
                        {"held", input.pointerHeld()}};
  }
  if (player) {
    const Vector3 at = player->transform().position();
    state["player"] = {at.x, at.y, at.z};
  }
  for (const auto& [key, value] : PrefsStore::active().All()) state["store"][key] = PrefText(value);
  const Vector2 screen(static_cast<float>(width), static_cast<float>(height));
  state["buttons"] = nlohmann::json::object();
  if (page && page->session) {
    for (const Button* button : PressableButtons(page->session->engine(), screen)) {
      const ScreenRect r = button->gameObject()->GetComponent<UIRect>()->Resolve(screen);
      state["buttons"][button->gameObject()->name()] = {r.x + r.width / 2, screen.y - (r.y + r.height / 2)};
    }
  }
  text = state.dump();
  return text.c_str();
}

int main() {
  Log::SetStderrLevel(LogLevel::Info);  // the browser's console is the page's log
  page = new Page();
  if (const auto problem = OpenPageSaves()) {
    SayCannotStart(problem->c_str());
    return 1;
  }
  try {
    StoreLevelAsked();
    SdkSettings sdk = SdkSettings::Development();
    sdk.recordOnStdout = true;  // on the console, as JSON lines
    page->session = std::make_unique<GameSession>(
        GameSessionOptions{.scene = {}, .sdk = sdk, .adDisplay = DevAdDisplay::Panel});
    const DesktopSettings settings = LoadPageSettings();
    const WindowOptions window{.width = PageWidth(), .height = PageHeight(), .vsync = true, .fullscreen = false,
                               .iconPath = AssetPath("icon/crumble.png")};
    page->loop = WindowLoopOptions{.settings = settings,
                                   .saveSettings = SavePageSettings,
                                   .saveWindowSize = false};
    page->hint = std::make_unique<SteerHint>(settings.steeredMatches, GameSession::matchPhase);
    page->loop.menu = &page->pauseMenu;
    page->loop.hint = page->hint.get();
    std::string error;
    page->step = StartWindowLoop(page->session->engine(), page->session->input(), window, page->loop, page->report,
                                 error);
    if (!page->step) {
      SayCannotStart(error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    SayCannotStart(e.what());
    return 1;
  }
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
  return 0;
}
