#include "content/ui_content.h"

#include <functional>
#include <string>

#include "content/panel_animation.h"
#include "content/ui_pieces.h"
#include "match/game_controller.h"
#include "match/hud_labels.h"
#include "match/scene_names.h"
#include "platform/anim/animator.h"
#include "match/stored_keys.h"

namespace {

// Binds `name`'s button to an operation of the controller, skipped once the controller is gone.
void Bind(GameObject* root, const std::string& name, const Handle<GameController>& controller,
          std::function<void(GameController&)> operation) {
  BindButton(root, name, [controller, operation] {
    if (GameController* c = controller.get()) operation(*c);
  });
}

// The end panel's coin row: coins picked up, place bonus and their sum, each under a caption.
// The figures stay empty until the player's fall or win writes them.
void BuildCoinSummary(Engine& engine, GameObject* end, MatchUi& ui) {
  GameObject* row = Rect(engine, "CoinSummary", end, At({0.5f, 1.0f}, {600, 90}, {0, -290}));
  const struct {
    float x;
    const char* name;
    const char* caption;
    Handle<Text>& figure;
  } columns[] = {
      {0.2f, "CollectedCoinText", "COINS", ui.collectedCoinText},
      {0.5f, "BonusCoinText", "BONUS", ui.bonusCoinText},
      {0.8f, "TotalCoinText", "TOTAL", ui.totalCoinText},
  };
  for (const auto& c : columns) {
    Label(engine, "Caption", row, At({c.x, 1.0f}, {180, 30}, {0, -15}), c.caption, 20.0f);
    c.figure = Label(engine, c.name, row, At({c.x, 0.0f}, {180, 50}, {0, 25}), "", 32.0f);
  }
}

}  // namespace

void BindButton(GameObject* root, const std::string& name, std::function<void()> operation) {
  if (!root) return;
  std::function<void(GameObject&)> find = [&](GameObject& object) {
    if (object.name() == name) {
      if (auto* button = object.GetComponent<Button>()) button->onClick.push_back(operation);
    }
    for (const auto& child : object.children()) find(*child);
  };
  find(*root);
}

SceneUi BuildUi(Engine& engine) {
  SceneUi ui;
  GameObject* canvas = Rect(engine, SceneName::Canvas, nullptr, kFill);
  ui.canvas = canvas;

  // Start panel: the countdown (a label and its shadow) over the start and gift controls.
  GameObject* start = Rect(engine, SceneName::StartPanel, canvas, kFill);
  ui.startPanel = start;
  ui.counterText2 = Label(engine, "CounterText2", start, At({0.5f, 0.62f}, {600, 140}, {4, -4}), "", 96.0f);
  ui.counterText2->color = Color(0.0f, 0.0f, 0.0f, 0.6f);
  ui.counterText = Label(engine, "CounterText", start, At({0.5f, 0.62f}, {600, 140}), "", 96.0f);
  GameObject* play = ButtonObject(engine, SceneName::StartButton, start, At({0.5f, 0.0f}, {380, 110}, {0, 100}), "PLAY",
                                  Color(0.36f, 0.82f, 0.30f, 1.0f));
  play->GetChild(0)->GetComponent<Text>()->fontSize = 52.0f;
  play->GetComponent<Button>()->defaultFocus = true;
  GameObject* gift = ButtonObject(engine, SceneName::GiftButton, start, At({1.0f, 0.5f}, {150, 150}, {-120, -30}), "GIFT\n+200",
                                  Color(0.95f, 0.35f, 0.45f, 1.0f));
  gift->GetComponent<Image>()->sprite = "round";

  // In-game panel: the coin balance and how many characters still stand.
  GameObject* inGame = Rect(engine, SceneName::InGamePanel, canvas, kFill);
  ui.match.inGamePanel = inGame;
  ui.match.coinText = CoinBadge(engine, "CoinBadge", inGame, At({1.0f, 1.0f}, {220, 64}, {-130, -48}), "CoinText");
  Label(engine, "LeftText", inGame, At({0.5f, 1.0f}, {240, 50}, {0, -45}), "", 30.0f)
      ->gameObject()->AddComponent<StandingCounter>();

  // End panel: a shade over the whole screen and the result card on it, so it reads over
  // whatever the camera shows behind it. One result line (the place is in it), the time, the
  // coins, then the two ways on. The place labels stay wired for the lava handling, unshown:
  // the result line already says the place.
  GameObject* end = Rect(engine, SceneName::EndPanel, canvas, kFill);
  end->AddComponent<Image>()->color = Color(0.02f, 0.02f, 0.06f, 0.7f);
  ui.match.endPanel = end;
  GameObject* card = Panel(engine, "EndCard", end, At({0.5f, 0.5f}, {640, 660}));
  card->GetComponent<Image>()->color = Color(0.07f, 0.08f, 0.16f, 0.98f);
  ui.match.statText = Label(engine, "StatText", card, At({0.5f, 1.0f}, {300, 100}, {0, -60}), "", 96.0f);
  ui.match.statText2 = Label(engine, "StatText2", card, At({0.0f, 1.0f}, {80, 60}, {60, -40}), "", 30.0f);
  for (Handle<Text> unshown : {ui.match.statText, ui.match.statText2}) unshown->SetEnabled(false);
  // The controller build's line starts with a line feed: the box holds two lines and the text
  // sits at its foot, so the line shows in the same place in both builds.
  ui.match.statsText = Label(engine, "StatsText", card, At({0.5f, 1.0f}, {600, 110}, {0, -85}), "", 46.0f);
  ui.match.statsText->alignment = TextAnchor::LowerCenter;
  Label(engine, "TimeCaption", card, At({0.5f, 1.0f}, {300, 30}, {0, -160}), "TIME", 20.0f)->color =
      Color(0.75f, 0.78f, 0.9f, 1.0f);
  ui.timeText = Label(engine, "TimeText", card, At({0.5f, 1.0f}, {300, 50}, {0, -200}), "00:00", 36.0f);
  BuildCoinSummary(engine, card, ui.match);
  CoinBadge(engine, "EndCoinBadge", card, At({0.5f, 1.0f}, {220, 64}, {0, -390}), "EndCoinText");
  ButtonObject(engine, SceneName::RewardAd, card, At({0.5f, 0.0f}, {360, 80}, {0, 170}), "2X COINS");
  ButtonObject(engine, SceneName::NextLevel, card, At({0.5f, 0.0f}, {360, 70}, {0, 70}), "NEXT LEVEL")
      ->GetComponent<Button>()->defaultFocus = true;
  end->SetActive(false);

  // Settings: the button toggles the panel, which slides in on its animator's "on-off".
  ButtonObject(engine, "SettingsButton", canvas, At({0.0f, 1.0f}, {80, 80}, {60, -50}), "SET");
  GameObject* settings = Panel(engine, "SettingsPanel", canvas, At({0.0f, 1.0f}, {420, 330}, {270, -270}));
  ui.settingsPanel = settings;
  settings->AddComponent<Animator>();
  settings->AddComponent<PanelAnimation>();
  ui.nameLabel = Label(engine, "NameLabel", settings, At({0.5f, 1.0f}, {380, 50}, {0, -40}), "", 30.0f);
  auto* field = Rect(engine, "NameField", settings, At({0.5f, 1.0f}, {380, 50}, {0, -100}));
  field->AddComponent<Image>()->color = Color(1.0f, 1.0f, 1.0f, 0.9f);
  ui.nameField = field->AddComponent<InputField>();
  ui.setNameButton = ButtonObject(engine, "SetNameButton", settings, At({0.5f, 1.0f}, {380, 60}, {0, -165}),
                                  "NEW NAME (500)");
  ButtonObject(engine, "FirstLevelButton", settings, At({0.5f, 1.0f}, {380, 60}, {0, -240}), "FIRST LEVEL");

  auto* sound = Rect(engine, "SoundButton", canvas, At({0.0f, 1.0f}, {80, 80}, {150, -50}));
  sound->AddComponent<Image>()->sprite = "sound_on";
  sound->AddComponent<Button>();
  ui.soundButton = sound;

  // Shown once a write of the stored settings failed, over every screen, for as long as the game
  // runs: whatever the player does next may not be kept either.
  Text* notice = Label(engine, SceneName::SaveNotice, canvas, At({0.5f, 1.0f}, {900, 44}, {0, -110}), "", 26.0f);
  notice->color = Color(1.0f, 0.45f, 0.35f, 1.0f);
  notice->gameObject()->AddComponent<SaveNotice>();
  ui.saveNotice = notice->gameObject();
  return ui;
}

void RaisePanels(const SceneUi& ui) {
  GameObject* canvas = ui.canvas.get();
  for (const Handle<GameObject>& panel : {ui.settingsPanel, ui.match.endPanel, ui.saveNotice}) {
    GameObject* p = panel.get();
    if (!p || !canvas) continue;
    p->SetParent(nullptr, false);
    p->SetParent(canvas, false);  // now its last child
  }
}

void ConnectController(const SceneUi& ui, GameController& controller) {
  controller.counterText = ui.counterText;
  controller.counterText2 = ui.counterText2;
  controller.startPanel = ui.startPanel;
  controller.playerNameText = ui.nameField;
  controller.playerNameLabel = ui.nameLabel;
  controller.setPlayerNameButton = ui.setNameButton;
  controller.timeText = ui.timeText;
  controller.CoinText = ui.match.coinText;
  controller.panel = ui.settingsPanel;
  controller.soundObj = ui.soundButton;

  GameObject* root = ui.canvas.get();
  if (!root) return;
  const Handle<GameController> c = &controller;
  Bind(root, SceneName::StartButton, c, &GameController::Counter);
  Bind(root, "SettingsButton", c, &GameController::Settings);
  Bind(root, "SetNameButton", c, &GameController::SetPlayerName);
  // FIRST LEVEL stores level 0 and goes there at once; a match running now is given up.
  Bind(root, "FirstLevelButton", c, [](GameController& target) {
    target.Play();
    GameController::gameStarted = false;
    target.Restart();
  });
  Bind(root, "SoundButton", c, &GameController::Sound);
}
