#pragma once
// The scene's user interface: countdown and start panel, the in-game coin label, the end panel
// with its result labels and next-level controls, the name and settings controls and the sound
// button. Every control is a named scene object, so tests and tools press it by name.
#include <functional>
#include <string>

#include "content/character_content.h"
#include "match/match_ui.h"
#include "platform/core/engine.h"

class GameController;

struct SceneUi {
  Handle<GameObject> canvas;
  Handle<GameObject> startPanel;  // carries the countdown and the start control
  Handle<Text> counterText;
  Handle<Text> counterText2;      // the countdown's shadow
  Handle<Text> timeText;          // finishing time, on the end panel
  Handle<InputField> nameField;
  Handle<Text> nameLabel;
  Handle<GameObject> setNameButton;
  Handle<GameObject> settingsPanel;  // with an Animator bool "on-off"
  Handle<GameObject> soundButton;    // its Image is the sound icon
  Handle<GameObject> saveNotice;     // "Not saved: ..." over every screen once a save failed
  MatchUi match;                     // what the characters' lava handling writes
};

// Builds the UI under a "Canvas" root; the end panel starts hidden, the rest shown. The end
// panel's coin row (coins picked up this match, bonus, total) is filled in by the player's fall
// or win, in either build.
SceneUi BuildUi(Engine& engine);

// Adds `operation` to the button on the object named `name` under `root` (none: nothing bound).
void BindButton(GameObject* root, const std::string& name, std::function<void()> operation);

// Moves the end panel, the settings panel and the save notice to the end of the canvas, so they
// are drawn over what was built on it later (the joystick, the menu's screens).
void RaisePanels(const SceneUi& ui);

// Gives the match controller the labels and panels it drives and binds the controls to its
// operations.
void ConnectController(const SceneUi& ui, GameController& controller);
