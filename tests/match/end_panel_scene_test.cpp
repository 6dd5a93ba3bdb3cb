// The end panel of the game scene as content builds it, in both player builds: the place it
// shows stays the player's while bots go on falling after the end, a win shows 1, and only the
// drag-steered build, which fills them in, has the coin figures.
#include <gtest/gtest.h>

#include "content/game_scene.h"
#include "content/game_statics.h"
#include "content/ui_content.h"
#include "match/game_controller.h"
#include "match/standings.h"
#include "platform/core/engine.h"
#include "platform/physics/bullet_backend.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/sdk/ad_sdk.h"
#include "player/player_move.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class EndPanelSceneTest : public ::testing::TestWithParam<PlayerBuild> {
 protected:
  EndPanelSceneTest() {
    PrefsStore::Install(nullptr);
    AdSdk::Install(nullptr);
    ResetGameStatics();
    engine_.SetSceneBuilder(GameSceneBuilder(SceneOptions{.playerBuild = GetParam()}));
    engine_.LoadScene(0);
    engine_.Frame(kFrame);
  }
  ~EndPanelSceneTest() override { ResetGameStatics(); }

  // Presses the start control and plays the whole countdown: through [3, 4) every frame starts
  // the match again, which would undo an end within the match's first second.
  void StartMatch() {
    ASSERT_TRUE(PressButton(kStartButton));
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
  if (Drag()) {
    EXPECT_EQ(Text("StatText2"), "8");
    EXPECT_EQ(Text("CollectedCoinText"), "0");
    EXPECT_EQ(Text("BonusCoinText"), "20");
    EXPECT_EQ(Text("TotalCoinText"), "20");
  } else {
    // Nothing fills in coin figures for this build, so its panel has none.
    EXPECT_EQ(Any("CoinSummary"), nullptr);
    EXPECT_EQ(Any("BonusCoinText"), nullptr);
  }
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
  if (Drag()) {
    EXPECT_EQ(Text("BonusCoinText"), "90");
    EXPECT_EQ(Text("TotalCoinText"), "90");
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, EndPanelSceneTest, ::testing::Values(PlayerBuild::Controller, PlayerBuild::Drag),
                         [](const auto& build) { return build.param == PlayerBuild::Drag ? "Drag" : "Controller"; });

}  // namespace
