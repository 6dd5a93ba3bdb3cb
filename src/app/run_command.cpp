// `crumble run SCRIPT`: a headless session driven by a script, one step a line. The script is
// read and checked whole before the game starts, so a typo never leaves half a run behind.
// Like simulate it plays on a store in memory unless --persist asks for the data directory's.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <variant>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "app/offscreen_view.h"
#include "app/flags.h"
#include "app/parse_number.h"
#include "app/data_dir.h"
#include "app/game_session.h"
#include "match/game_controller.h"
#include "match/scene_names.h"
#include "match/stored_keys.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/input/drag_steering.h"
#include "platform/ui/ui.h"
#include "platform/core/regular_file.h"

namespace {

const char* kScriptSyntax = R"(common options: --log-level L shows the game's log on stderr (errors only by
default).
The script has one step a line (# starts a comment); frames are 1/60 s:
  press NAME       press the button on the scene object NAME (fails if it cannot
                   be pressed)
  down X Y         put the pointer down at pixel (X, Y), origin bottom left
  move X Y         move the pointer (held or not) to (X, Y)
  up               lift the pointer
  keydown KEY      hold a key (A-Z, 0-9, F1-F12, Space, Return, Escape, Tab, Up,
                   Down, Left, Right)
  keyup KEY        let go of a key
  wait SECONDS     run frames for that long
  frames N         run N frames
  screenshot FILE  write the current frame, drawn offscreen, as a PNG
  dump             print the state as one JSON object on stdout: the match, the
                   active labels and those drawn, the stored keys changed since
                   the start, what the player wears, and the pixels of the
                   player's animal in the last frame drawn
)";

struct RunOptions {
  PlayerBuild build = PlayerBuild::Controller;
  bool persist = false;
  int width = 1280, height = 720;
  bool render = false;
};

FlagTable RunFlags(RunOptions& o) {
  return FlagTable("crumble run SCRIPT [OPTIONS]",
                   {
                       Flag::Choice("--player", "the player's build (default controller)", o.build,
                              {{"controller", PlayerBuild::Controller}, {"drag", PlayerBuild::Drag}}),
                       Flag::Switch("--persist", "play on the data directory's store instead of one in memory", o.persist),
                       Flag::Size("--size", "the screen's size in pixels (default 1280x720)", o.width, o.height, 16, 8192),
                       Flag::Switch("--render", "draw every frame offscreen, as the window would", o.render),
                   },
                   kScriptSyntax);
}

constexpr float kFrame = 1.0f / 60.0f;

struct Step {
  int line = 0;
  std::string verb;
  std::string name;  // press, screenshot
  Vector2 at{0.0f};  // down, move
  KeyCode key = KeyCode::None;
  int frames = 0;    // wait, frames
};

std::optional<KeyCode> ParseKey(const std::string& text) {
  static const std::map<std::string, KeyCode> named = {
      {"Space", KeyCode::Space}, {"Return", KeyCode::Return}, {"Escape", KeyCode::Escape},
      {"Tab", KeyCode::Tab},     {"Up", KeyCode::UpArrow},    {"Down", KeyCode::DownArrow},
      {"Left", KeyCode::LeftArrow}, {"Right", KeyCode::RightArrow}};
  if (const auto it = named.find(text); it != named.end()) return it->second;
  auto offset = [](KeyCode first, int n) { return static_cast<KeyCode>(static_cast<int>(first) + n); };
  if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z') return offset(KeyCode::A, text[0] - 'A');
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return offset(KeyCode::Alpha0, text[0] - '0');
  int f = 0;
  const char* end = text.data() + text.size();
  if (text.size() >= 2 && text[0] == 'F' && std::from_chars(text.data() + 1, end, f).ptr == end && f >= 1 && f <= 12) {
    return offset(KeyCode::F1, f - 1);
  }
  return std::nullopt;
}

bool ParseFloat(const std::string& text, float& value) { return ParseNumber(text, value) && std::isfinite(value); }

// One line into a step; false with `error` when it is not one. Blank and comment lines give a
// step with an empty verb.
bool ParseStep(const std::string& text, Step& step, std::string& error) {
  std::istringstream in(text.substr(0, text.find('#')));
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) return true;
  step.verb = words[0];
  const size_t args = words.size() - 1;
  auto expect = [&](size_t n) {
    if (args == n) return true;
    error = step.verb + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
    return false;
  };
  if (step.verb == "press" || step.verb == "screenshot") {
    // A name or a path may hold spaces: the rest of the line.
    if (args == 0) return expect(1);
    const size_t start = text.find(words[1], text.find(step.verb) + step.verb.size());
    step.name = text.substr(start, text.find('#') - start);
    step.name.erase(step.name.find_last_not_of(" \t\r") + 1);
    return true;
  }
  if (step.verb == "down" || step.verb == "move") {
    if (!expect(2)) return false;
    if (ParseFloat(words[1], step.at.x) && ParseFloat(words[2], step.at.y)) return true;
    error = step.verb + " takes two pixel coordinates";
    return false;
  }
  if (step.verb == "up" || step.verb == "dump") return expect(0);
  if (step.verb == "keydown" || step.verb == "keyup") {
    if (!expect(1)) return false;
    if (const auto key = ParseKey(words[1])) {
      step.key = *key;
      return true;
    }
    error = "no key named \"" + words[1] + "\"";
    return false;
  }
  if (step.verb == "wait" || step.verb == "frames") {
    if (!expect(1)) return false;
    float amount = 0.0f;
    const bool ok = ParseFloat(words[1], amount) && amount >= 0.0f && amount <= 86400.0f &&
                    (step.verb == "wait" || amount == std::floor(amount));
    if (!ok) {
      error = step.verb == "wait" ? "wait takes seconds from 0 to 86400" : "frames takes a whole number from 0 to 86400";
      return false;
    }
    step.frames = static_cast<int>(step.verb == "wait" ? std::lround(amount / kFrame) : amount);
    return true;
  }
  error = "unknown step \"" + step.verb + "\"";
  return false;
}

// A script is a short text: anything longer is not one (a device, a log, a slip of the path).
constexpr std::streamsize kMaxScriptBytes = 1 << 20;

// The whole text of the script at `path`; false with `error` when it cannot be read.
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
  std::optional<std::string> read = ReadRegularFile(path, error);
  if (!read) return false;
  text = std::move(*read);
  if (static_cast<std::streamsize>(text.size()) > kMaxScriptBytes) {
    error = path + " is too long for a script: at most " + std::to_string(kMaxScriptBytes) + " bytes (1 MiB)";
    return false;
  }
  return true;
}

nlohmann::json ToJson(const PrefValue& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

// The stored keys whose values differ from `before` (the store when the script began); a key
// that is gone reads null.
nlohmann::json StoredChanges(const std::map<std::string, PrefValue>& before) {
  nlohmann::json changes = nlohmann::json::object();
  const std::map<std::string, PrefValue> now = PrefsStore::active().All();
  for (const auto& [key, value] : now) {
    const auto old = before.find(key);
    if (old == before.end() || old->second != value) changes[key] = ToJson(value);
  }
  for (const auto& [key, value] : before) {
    if (!now.count(key)) changes[key] = nullptr;
  }
  return changes;
}

// What the player's character wears: the animal model shown and the materials of its body and
// face, by name.
nlohmann::json PlayerLook(const GameObject* player) {
  const GameObject* models = player ? player->GetChild(0) : nullptr;
  for (size_t animal = 0; models && animal < models->childCount(); ++animal) {
    const GameObject* model = models->GetChild(animal);
    const GameObject* meshes = model && model->activeSelf() ? model->GetChild(1) : nullptr;
    if (!meshes || meshes->childCount() < 2) continue;
    const auto* body = meshes->GetChild(0)->GetComponent<SkinnedMeshRenderer>();
    const auto* face = meshes->GetChild(1)->GetComponent<SkinnedMeshRenderer>();
    if (!body || !face) continue;
    return {{"animal", model->name()}, {"skin", body->sharedMaterial()->name()}, {"face", face->sharedMaterial()->name()}};
  }
  return nullptr;
}

// The state a tester checks: the match statics, the stored progress and the keys changed since
// the script began, the player and what it wears, and the text of every active label by object
// name (the first of a name).
nlohmann::json Dump(const Step& step, Engine& engine, const std::map<std::string, PrefValue>& storedAtStart,
                    const OffscreenView* view, const Vector2& screen) {
  nlohmann::json labels = nlohmann::json::object();
  bool endPanel = false;
  engine.ForEachObject([&](GameObject& object) {
    if (!object.activeInHierarchy()) return;
    if (object.name() == SceneName::EndPanel) endPanel = true;
    const Text* text = object.GetComponent<Text>();
    if (text && !labels.contains(object.name())) labels[object.name()] = text->text;
  });
  nlohmann::json player = nullptr;
  if (const GameObject* p = GameObject::Find(SceneName::Player)) {
    const Vector3 at = p->transform().position();
    player = {at.x, at.y, at.z};
  }
  const GameController* controller = GameSession::controller();
  nlohmann::json visible = nullptr;
  if (view && view->rendered() && view->renderer().stats().focusPixels >= 0) {
    visible = view->renderer().stats().focusPixels;
  }
  const TextWidth width = view ? view->textWidth() : TextWidth(ApproximateTextWidth);
  return {{"line", step.line},
          {"frame", engine.frameCount()},
          {"level", controller ? nlohmann::json(controller->currentLevel()) : nlohmann::json(nullptr)},
          {"game_started", GameController::gameStarted},
          {"match_seconds", GameController::timer},
          {"stats_counter", GameController::statsCounter},
          {"coin", Stored::Coin.Get()},
          {"player_name", Stored::PlayerName.Get()},
          {"player", player},
          {"player_look", PlayerLook(GameObject::Find(SceneName::Player))},
          {"stored_changes", StoredChanges(storedAtStart)},
          {"end_panel", endPanel},
          {"labels", labels},
          {"drawn_labels", DrawnLabels(engine, screen, width)},
          {"player_visible_pixels", visible}};
}

struct RunContext {
  GameSession& session;
  const std::map<std::string, PrefValue>& storedAtStart;
  OffscreenView* view;  // null: nothing is drawn
  bool renderEveryFrame;
  Vector2 screen;
};

// Carries out one step; false with `error` when it cannot be done.
bool RunStep(const Step& step, RunContext& run, DragSteering& steering, std::string& error) {
  GameSession& session = run.session;
  ScriptedInput& input = session.input();
  if (step.verb == "press") {
    if (PressButton(step.name)) return true;
    error = "no active, interactable button named \"" + step.name + "\"";
    return false;
  }
  if (step.verb == "down") input.PointerDown(step.at);
  if (step.verb == "move") input.PointerMove(step.at);
  if (step.verb == "up") input.PointerUp();
  if (step.verb == "keydown") input.KeyDown(step.key);
  if (step.verb == "keyup") input.KeyUp(step.key);
  // Held arrows and W A S D steer as the window's keys do: they make the pointer's drag.
  for (int i = 0; i < step.frames; ++i) {
    steering.Steer(input, Vector2(0.0f), kFrame, input.state().screen.y);
    session.Frame(kFrame);
    if (run.renderEveryFrame) run.view->Render(session.engine());
  }
  if (step.verb == "screenshot") {
    if (!run.renderEveryFrame) run.view->Render(session.engine());
    if (!run.view->Save(step.name, error)) return false;
  }
  if (step.verb == "dump") {
    std::puts(Dump(step, session.engine(), run.storedAtStart, run.view, run.screen).dump().c_str());
    std::fflush(stdout);
  }
  return true;
}

}  // namespace

int RunScript(const CommonOptions& options, const std::vector<std::string>& args) {
  RunOptions o;
  const FlagTable flags = RunFlags(o);
  std::vector<std::string> positional;
  if (const auto exit = ParseCommandFlags("run", flags, args, &positional)) return *exit;
  if (positional.size() != 1) {
    const std::string problem = positional.empty() ? "SCRIPT is needed" : "one script only, not also \"" + positional[1] + "\"";
    std::fprintf(stderr, "crumble run: %s\n\n%s", problem.c_str(), flags.Usage().c_str());
    return kExitUsage;
  }
  const std::string& path = positional[0];
  std::string error;

  std::string text;
  if (!ReadScript(path, text, error)) {
    std::fprintf(stderr, "crumble run: %s\n", error.c_str());
    return kExitFailure;
  }
  std::istringstream file(text);
  std::vector<Step> steps;
  int lineNumber = 0;
  for (std::string line; std::getline(file, line);) {
    Step step;
    step.line = ++lineNumber;
    if (!ParseStep(line, step, error)) {
      std::fprintf(stderr, "crumble run: %s:%d: %s\n\n%s", path.c_str(), lineNumber, error.c_str(), flags.Usage().c_str());
      return kExitUsage;
    }
    if (!step.verb.empty()) steps.push_back(step);
  }

  QuietHeadlessLog(options);
  // Drawing starts before anything is stored, so a run that cannot draw stores nothing.
  const bool screenshots = std::any_of(steps.begin(), steps.end(), [](const Step& s) { return s.verb == "screenshot"; });
  std::unique_ptr<OffscreenView> view;
  if (o.render || screenshots) {
    view = OffscreenView::Open(o.width, o.height, error);
    if (!view) {
      std::fprintf(stderr, "crumble run: cannot draw the frames the script asks for: %s\n", error.c_str());
      return kExitFailure;
    }
    view->renderer().SetCountingFocus(true);  // the dump tells how much of the player shows
  }
  if (o.persist) {
    if (const auto problem = OpenDataDir(options)) {
      std::fprintf(stderr, "crumble run: %s\n", problem->c_str());
      return kExitFailure;
    }
  } else {
    PrefsStore::Install(nullptr);
  }
  try {
    const std::map<std::string, PrefValue> storedAtStart = PrefsStore::active().All();
    GameSession session(GameSessionOptions{
        .seed = options.seed, .scene = {.playerBuild = o.build}, .sdk = options.SessionSdk(o.persist)});
    const int failuresAtStart = PrefsStore::active().failures().count;
    const Vector2 screen(static_cast<float>(o.width), static_cast<float>(o.height));
    session.input().SetScreenSize(screen);
    session.Frame(kFrame);  // the scene's start hooks
    if (const auto failed = FailedSave(failuresAtStart)) {
      std::fprintf(stderr, "crumble run: %s\n", failed->c_str());
      return kExitFailure;
    }
    RunContext run{session, storedAtStart, view.get(), o.render, screen};
    if (o.render) view->Render(session.engine());
    DragSteering steering;
    for (const Step& step : steps) {
      if (!RunStep(step, run, steering, error)) {
        std::fprintf(stderr, "crumble run: %s:%d: %s\n", path.c_str(), step.line, error.c_str());
        return kExitFailure;
      }
      // A lost write ends the session: what it plays next would not be kept either.
      if (const auto failed = FailedSave(failuresAtStart)) {
        std::fprintf(stderr, "crumble run: %s:%d: %s\n", path.c_str(), step.line, failed->c_str());
        return kExitFailure;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crumble run: %s\n", e.what());
    return kExitFailure;
  }
  return kExitOk;
}
