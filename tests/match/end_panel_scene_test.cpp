// The end panel of the game scene as content builds it, in both player builds: the place it
// shows stays the player's while bots go on falling after the end, a win shows 1, and only the
// drag-steered build, which fills them in, has the coin figures.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/game_scene.h"
#include "content/game_statics.h"
#include "content/ui_content.h"
#include "match/game_controller.h"
#include "match/scene_names.h"
#include "match/standings.h"
#include "platform/core/engine.h"
#include "platform/physics/bullet_backend.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/ui.h"
#include "player/player_move.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class EndPanelSceneTest : public ::testing::TestWithParam<PlayerBuild> {
 protected:
  EndPanelSceneTest() {
    ResetGameStatics();
    engine_.SetSceneBuilder(GameSceneBuilder(SceneOptions{.playerBuild = GetParam()}));
    engine_.LoadScene(0);
    engine_.Frame(kFrame);
  }
  ~EndPanelSceneTest() override { ResetGameStatics(); }

  // Presses the start control and plays the whole countdown: through [3, 4) every frame starts
  // the match again, which would undo an end within the match's first second.
  void StartMatch() {
    ASSERT_TRUE(PressButton(SceneName::StartButton));
    for (int i = 0; i < 5 * 60; ++i) engine_.Frame(kFrame);
    ASSERT_TRUE(GameController::gameStarted);
  }
  // Drops `character` into the middle of the lava and gives the trigger a few frames.
  void IntoLava(GameObject* character) {
    GameObject* lava = GameObject::FindWithTag("Lava");
    ASSERT_NE(lava, nullptr);
    ASSERT_NE(character, nullptr);
    character->transform().SetPosition(lava->transform().position());
    for (int i = 0; i < 6; ++i) engine_.Frame(kFrame);
  }
  std::string Text(const char* name) const {
    GameObject* object = Any(name);
    return object ? object->GetComponent<::Text>()->text : "<missing>";
  }
  // The object named `name`, active or not; nullptr if the scene has none.
  GameObject* Any(const std::string& name) const {
    GameObject* found = nullptr;
    engine_.ForEachObject([&](GameObject& o) {
      if (!found && o.name() == name) found = &o;
    });
    return found;
  }
  bool Drag() const { return GetParam() == PlayerBuild::Drag; }

  Engine engine_{EngineOptions{.seed = 7, .physics = CreateBulletWorld}};
};

TEST_P(EndPanelSceneTest, ThePlaceShownStaysThePlayersWhileBotsGoOnFalling) {
  StartMatch();
  const std::vector<GameObject*> bots = GameObject::FindGameObjectsWithTag("Bot");
  ASSERT_EQ(bots.size(), 8u);
  IntoLava(bots[0]);
  EXPECT_EQ(GameController::statsCounter, 8);
  EXPECT_FALSE(Any("EndPanel")->activeSelf());

  PlayerPrefs::SetInt("Coin", 3);
  IntoLava(GameObject::Find("Player"));
  EXPECT_FALSE(GameController::gameStarted);
  EXPECT_TRUE(Any("EndPanel")->activeSelf());
  EXPECT_EQ(Text("StatText"), "8");
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 3 + 20);

  // After the end, two more bots reach the lava: they are counted, the panel still shows 8.
  IntoLava(bots[1]);
  IntoLava(bots[2]);
  EXPECT_EQ(GameController::statsCounter, 5);
  EXPECT_EQ(Text("StatText"), "8");
  EXPECT_EQ(Text("StatsText"), Drag() ? "YOU ARE #8!" : "\n8 - " + PlayerPrefs::GetString("PlayerName"));
  if (Drag()) EXPECT_EQ(Text("StatText2"), "8");
  // Both builds fill in the coin row, and the reward doubles its total.
  EXPECT_EQ(Text("CollectedCoinText"), "0");
  EXPECT_EQ(Text("BonusCoinText"), "20");
  EXPECT_EQ(Text("TotalCoinText"), "20");
  EXPECT_EQ(Standings::matchTotal, 20);
}

TEST_P(EndPanelSceneTest, TheLastOneStandingSeesNumberOne) {
  StartMatch();
  for (GameObject* bot : GameObject::FindGameObjectsWithTag("Bot")) IntoLava(bot);
  EXPECT_EQ(GameController::statsCounter, 1);
  EXPECT_FALSE(GameController::gameStarted);
  EXPECT_TRUE(Any("EndPanel")->activeSelf());
  EXPECT_EQ(Text("StatText"), "1");
  EXPECT_EQ(Text("StatsText"), "YOU ARE #1!");
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 90);
  EXPECT_EQ(Text("BonusCoinText"), "90");
  EXPECT_EQ(Text("TotalCoinText"), "90");
  EXPECT_EQ(Standings::matchTotal, 90);
}

// What the player sees on the end card: one line of result (the place labels are kept for the
// lava handling but not drawn, so the place shows once), nothing overlapping anything else, the
// balance with its coin icon at the stored value, and a shade under the card over the whole
// screen.
TEST_P(EndPanelSceneTest, TheEndCardShowsEachThingOnceWithoutOverlapAndTheStoredBalance) {
  StartMatch();
  PlayerPrefs::SetInt("Coin", 40);
  IntoLava(GameObject::Find("Player"));
  ASSERT_TRUE(Any("EndPanel")->activeInHierarchy());
  engine_.Frame(kFrame);
  EXPECT_EQ(Text("EndCoinText"), std::to_string(PlayerPrefs::GetInt("Coin")));
  if (Any("CoinText")->activeInHierarchy()) EXPECT_EQ(Text("CoinText"), std::to_string(PlayerPrefs::GetInt("Coin")));
  ASSERT_NE(Any("EndCoinBadge")->GetChild(0)->GetComponent<Image>(), nullptr);
  EXPECT_EQ(Any("EndCoinBadge")->GetChild(0)->GetComponent<Image>()->sprite, "coin");

  const Vector2 screen(1280.0f, 720.0f);
  const ScreenRect shade = Any("EndPanel")->GetComponent<UIRect>()->Resolve(screen);
  EXPECT_EQ(shade.width, screen.x);
  EXPECT_EQ(shade.height, screen.y);
  // The things drawn on the card: labels with text, the coin badge and the two buttons.
  std::vector<std::pair<std::string, ScreenRect>> shown;
  GameObject* card = Any("EndCard");
  for (const auto& child : card->children()) {
    if (!child->activeSelf()) continue;
    const auto* text = child->GetComponent<::Text>();
    const bool drawn = child->GetComponent<Image>() || child->name() == "CoinSummary" || (text && text->enabled());
    if (drawn) shown.emplace_back(child->name(), child->GetComponent<UIRect>()->Resolve(screen));
  }
  EXPECT_FALSE(Any("StatText")->GetComponent<::Text>()->enabled());
  EXPECT_FALSE(Any("StatText2")->GetComponent<::Text>()->enabled());
  ASSERT_GE(shown.size(), 6u);
  const ScreenRect c = card->GetComponent<UIRect>()->Resolve(screen);
  for (size_t i = 0; i < shown.size(); ++i) {
    const ScreenRect& a = shown[i].second;
    EXPECT_TRUE(a.x >= c.x && a.y >= c.y && a.x + a.width <= c.x + c.width && a.y + a.height <= c.y + c.height)
        << shown[i].first << " leaves the card";
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const ScreenRect& b = shown[j].second;
      const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
      EXPECT_FALSE(overlap) << shown[i].first << " and " << shown[j].first;
    }
  }
}

// Name labels in the 3-D view stay under the UI: the countdown covers its place while it
// runs, the open match leaves the middle of the screen to the labels, and the end panel's
// shade covers the whole screen.
TEST_P(EndPanelSceneTest, TheUiCoversTheCountdownAndTheEndPanelButNotTheOpenMatch) {
  const Vector2 screen(1280.0f, 720.0f);
  auto covered = [&](const Vector2& p) {
    const auto rects = CoveredByUi(engine_, screen);
    return std::any_of(rects.begin(), rects.end(), [&p](const ScreenRect& r) { return r.Contains(p); });
  };
  ASSERT_TRUE(PressButton(SceneName::StartButton));
  for (int i = 0; i < 90; ++i) engine_.Frame(kFrame);  // 1.5 s: "3"
  ASSERT_EQ(Text("CounterText"), "3");
  const ScreenRect countdown = Any("CounterText")->GetComponent<UIRect>()->Resolve(screen);
  EXPECT_TRUE(covered({countdown.x + countdown.width * 0.5f, countdown.y + countdown.height * 0.5f}));
  for (int i = 0; i < 4 * 60; ++i) engine_.Frame(kFrame);
  ASSERT_TRUE(GameController::gameStarted);
  EXPECT_FALSE(covered({640.0f, 360.0f}));
  EXPECT_FALSE(covered({300.0f, 250.0f}));
  IntoLava(GameObject::Find("Player"));
  for (const Vector2 p : {Vector2(640.0f, 360.0f), Vector2(5.0f, 5.0f), Vector2(1275.0f, 715.0f)}) {
    EXPECT_TRUE(covered(p)) << p.x << ", " << p.y;
  }
}

// "N left" during a match, fed by the standings; nothing before the match starts.
TEST_P(EndPanelSceneTest, TheCounterShowsHowManyStillStand) {
  EXPECT_EQ(Text("LeftText"), "");
  StartMatch();
  EXPECT_EQ(Text("LeftText"), "9 left");
  const std::vector<GameObject*> bots = GameObject::FindGameObjectsWithTag("Bot");
  IntoLava(bots[0]);
  IntoLava(bots[1]);
  EXPECT_EQ(Text("LeftText"), "7 left");
}

INSTANTIATE_TEST_SUITE_P(Builds, EndPanelSceneTest, ::testing::Values(PlayerBuild::Controller, PlayerBuild::Drag),
                         [](const auto& build) { return build.param == PlayerBuild::Drag ? "Drag" : "Controller"; });

}  // namespace
