#include "content/ui_content.h"

#include <functional>
#include <string>

#include "content/panel_animation.h"
#include "content/ui_pieces.h"
#include "match/game_controller.h"
#include "match/hud_labels.h"
#include "match/place_in_words.h"
#include "match/scene_names.h"
#include "platform/anim/animator.h"
#include "match/stored_keys.h"

namespace {
constexpr Color kRewardAdColor{0.58f, 0.36f, 0.95f, 1.0f};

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
  GameObject* row = Rect(engine, "CoinSummary", end, Across(1.0f, -335, -245));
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
    Label(engine, "Caption", row, {{c.x - 0.15f, 1.0f}, {c.x + 0.15f, 1.0f}, {4, -30}, {-4, 0}}, c.caption, 20.0f);
    c.figure = Label(engine, c.name, row, {{c.x - 0.15f, 0.0f}, {c.x + 0.15f, 0.0f}, {4, 0}, {-4, 50}}, "", 32.0f);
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
  // High enough to stay off the player's animal, which the camera keeps near the middle.
  ui.counterText2 = Label(engine, "CounterText2", start, {{0.0f, 0.76f}, {1.0f, 0.76f}, {24, -74}, {-16, 66}}, "", 96.0f);
  ui.counterText2->color = Color(0.0f, 0.0f, 0.0f, 0.6f);
  ui.counterText = Label(engine, "CounterText", start, Across(0.76f, -70, 70), "", 96.0f);
  GameObject* play = ButtonObject(engine, SceneName::StartButton, start, At({0.5f, 0.0f}, {380, 110}, {0, 100}), "PLAY",
                                  Color(0.36f, 0.82f, 0.30f, 1.0f));
  play->GetChild(0)->GetComponent<Text>()->fontSize = 52.0f;
  play->GetComponent<Button>()->defaultFocus = true;
  GameObject* gift = ButtonObject(engine, SceneName::GiftButton, start, At({1.0f, 0.5f}, {150, 150}, {-120, -30}), "GIFT\n+200",
                                  Color(0.95f, 0.35f, 0.45f, 1.0f));
  gift->GetComponent<Image>()->sprite = "round";
  // Upright, the menu stacks from the foot: the upgrades, SHOP and GIFT side by side, PLAY.
  Upright(play, At({0.5f, 0.0f}, {360, 110}, {0, 445}));
  Upright(gift, At({0.75f, 0.0f}, {140, 140}, {0, 300}));

  // In-game panel: the coin balance and how many characters still stand.
  GameObject* inGame = Rect(engine, SceneName::InGamePanel, canvas, kFill);
  ui.match.inGamePanel = inGame;
  ui.match.coinText = CoinBadge(engine, "CoinBadge", inGame, At({1.0f, 1.0f}, {220, 64}, {-130, -48}), "CoinText");
  Text* left = Label(engine, "LeftText", inGame, At({0.5f, 1.0f}, {240, 50}, {0, -45}), "", 30.0f);
  left->gameObject()->AddComponent<StandingCounter>();
  Upright(left->gameObject(), At({0.5f, 1.0f}, {240, 50}, {0, -125}));  // under the corner buttons

  // End panel: a shade over the whole screen and the result card on it, so it reads over
  // whatever the camera shows behind it: the place in words, the time, the coins, then the two
  // ways on. The place labels and the result line stay wired for the lava handling, unshown.
  GameObject* end = Rect(engine, SceneName::EndPanel, canvas, kFill);
  end->AddComponent<Image>()->color = Color(0.02f, 0.02f, 0.06f, 0.86f);
  ui.match.endPanel = end;
  GameObject* card = Panel(engine, "EndCard", end, At({0.5f, 0.5f}, {640, 660}));
  Upright(card, Across(0.5f, -330, 330));
  card->GetComponent<Image>()->color = Color(0.07f, 0.08f, 0.16f, 0.98f);
  ui.match.statText = Label(engine, "StatText", card, At({0.5f, 1.0f}, {300, 100}, {0, -60}), "", 96.0f);
  ui.match.statText2 = Label(engine, "StatText2", card, At({0.0f, 1.0f}, {80, 60}, {60, -40}), "", 30.0f);
  for (Handle<Text> unshown : {ui.match.statText, ui.match.statText2}) unshown->SetEnabled(false);
  // The result line the lava handling writes ("8 - Player1156", "YOU ARE #1!") stays in the
  // model; the card says the place in words.
  ui.match.statsText = Label(engine, "StatsText", card, Across(1.0f, -140, -30), "", 46.0f);
  ui.match.statsText->SetEnabled(false);
  Text* place = Label(engine, "PlaceText", card, Across(1.0f, -140, -60), "", 54.0f);
  place->gameObject()->AddComponent<PlaceInWords>()->place = ui.match.statText;
  Label(engine, "TimeCaption", card, At({0.5f, 1.0f}, {300, 30}, {0, -160}), "TIME", 20.0f)->color =
      Color(0.75f, 0.78f, 0.9f, 1.0f);
  ui.timeText = Label(engine, "TimeText", card, At({0.5f, 1.0f}, {300, 50}, {0, -200}), "00:00", 36.0f);
  BuildCoinSummary(engine, card, ui.match);
  CoinBadge(engine, "EndCoinBadge", card, At({0.5f, 1.0f}, {220, 64}, {0, -390}), "EndCoinText");
  // 2X COINS is a rewarded advertisement and looks it: its own colour and a video mark. NEXT
  // LEVEL is the way on: the big green button, with the keyboard's focus.
  GameObject* reward = ButtonObject(engine, SceneName::RewardAd, card, At({0.5f, 0.0f}, {320, 64}, {0, 175}), "");
  reward->GetComponent<Image>()->color = kRewardAdColor;
  Picture(engine, "AdIcon", reward, At({0.0f, 0.5f}, {46, 34}, {42, 2}), "ad", kRewardAdColor);
  Label(engine, "Caption", reward, {{0, 0}, {1, 1}, {50, 0}, {0, 0}}, "2X COINS", 26.0f);
  GameObject* next = ButtonObject(engine, SceneName::NextLevel, card, At({0.5f, 0.0f}, {400, 96}, {0, 75}), "NEXT LEVEL",
                                  Color(0.36f, 0.82f, 0.30f, 1.0f));
  next->GetChild(0)->GetComponent<Text>()->fontSize = 40.0f;
  next->GetComponent<Button>()->defaultFocus = true;
  end->SetActive(false);

  // Settings: the button toggles the panel, which slides in on its animator's "on-off". It
  // hangs under the corner buttons, clear of the title and of SHOP; upright it spans the
  // screen over the title, as tall as what it holds.
  ButtonObject(engine, "SettingsButton", canvas, At({0.0f, 1.0f}, {80, 80}, {60, -50}), "SET");
  GameObject* settings = Panel(engine, "SettingsPanel", canvas, {{0, 1}, {0, 1}, {20, -420}, {320, -160}});
  Upright(settings, {{0, 1}, {1, 1}, {20, -362}, {-20, -92}});
  ui.settingsPanel = settings;
  settings->AddComponent<Animator>();
  settings->AddComponent<PanelAnimation>();
  ui.nameLabel = Label(engine, "NameLabel", settings, {{0, 1}, {1, 1}, {16, -58}, {-76, -8}}, "", 30.0f);
  GameObject* close = ButtonObject(engine, "CloseSettingsButton", settings, {{1, 1}, {1, 1}, {-68, -68}, {-8, -8}}, "X",
                                   Color(0.92f, 0.3f, 0.3f, 1.0f));
  close->GetComponent<Image>()->sprite = "round";
  auto* field = Rect(engine, "NameField", settings, {{0, 1}, {1, 1}, {16, -124}, {-16, -72}});
  field->AddComponent<Image>()->color = Color(1.0f, 1.0f, 1.0f, 0.9f);
  ui.nameField = field->AddComponent<InputField>();
  ui.nameField->placeholder = "type a new name";
  ui.setNameButton = ButtonObject(engine, "SetNameButton", settings, {{0, 1}, {1, 1}, {16, -190}, {-16, -130}},
                                  "NEW NAME (500)");
  ButtonObject(engine, "FirstLevelButton", settings, {{0, 1}, {1, 1}, {16, -254}, {-16, -194}}, "FIRST LEVEL");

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
  Bind(root, "CloseSettingsButton", c, &GameController::Settings);  // the same toggle, from the panel
  Bind(root, "SetNameButton", c, &GameController::SetPlayerName);
  // FIRST LEVEL stores level 0 and goes there at once; a match running now is given up.
  Bind(root, "FirstLevelButton", c, [](GameController& target) {
    target.Play();
    GameController::gameStarted = false;
    target.Restart();
  });
  Bind(root, "SoundButton", c, &GameController::Sound);
}
