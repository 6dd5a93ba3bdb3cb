// The player's fall into the lava: place, bonus, standings and end panel, in both builds.
#include "player_fixture.h"

namespace {

class PlayerLavaTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    StartOver();
  }
  // Each case starts on an empty scene with fresh statics, the player "Hopper" with 5 coins
  // stored, and the lava.
  void StartOver() {
    ClearScene();
    ResetGameStatics();
    PlayerPrefs::SetString("PlayerName", "Hopper");
    PlayerPrefs::SetInt("Coin", 5);
    lava = Trigger({0.0f, -20.0f, 0.0f}, "Lava")->GetComponent<Collider>();
  }

  // Two lava entries in a row, as one physics step with two contacts would deliver them.
  template <class B>
  void FallIn(GameObject* player) {
    auto* behaviour = player->GetComponent<B>();
    behaviour->OnTriggerEnter(*lava);
    behaviour->OnTriggerEnter(*lava);
  }

  Collider* lava = nullptr;
};

struct PlaceCase {
  int counterBefore;  // the place the fall takes
  int coinsAfter;     // 5 stored before, plus the place bonus
};
// Every place the player can fall into (a win is paid by the last bot's fall, in the bot tests).
const PlaceCase kPlaces[] = {{9, 15}, {8, 25}, {7, 35}, {6, 45}, {5, 55}, {4, 65}, {3, 75}, {2, 85}};

TEST_F(PlayerLavaTest, ControllerTakesThePlaceOnceAndFreezes) {
  for (const PlaceCase& c : kPlaces) {
    SCOPED_TRACE(c.counterBefore);
    StartOver();
    GameObject* player = MakePlayer(PlayerBuild::Controller, vec3::kZero);
    Frames(1);
    ui.statsText->text = "\n8 - Bot3";
    GameController::statsCounter = c.counterBefore;
    GameController::gameStarted = true;

    FallIn<PlayerController>(player);

    const std::string place = std::to_string(c.counterBefore);
    EXPECT_EQ(GameController::statsCounter, c.counterBefore - 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), c.coinsAfter);
    EXPECT_EQ(ui.statsText->text, "\n" + place + " - Hopper\n8 - Bot3");
    EXPECT_EQ(ui.statText->text, place);
    EXPECT_TRUE(ui.endPanel->activeSelf());
    EXPECT_TRUE(ui.inGamePanel->activeSelf());
    EXPECT_FALSE(GameController::gameStarted);
    ASSERT_EQ(GameController::stats.size(), 1u);
    EXPECT_EQ(GameController::stats[0].get(), player);
    EXPECT_TRUE(player->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(player->GetComponent<CapsuleCollider>()->enabled());
    // This match's coin total (no coins picked up): the bonus, shown and kept for the reward.
    EXPECT_EQ(Standings::matchTotal, 100 - 10 * c.counterBefore);
    EXPECT_EQ(ui.totalCoinText->text, std::to_string(100 - 10 * c.counterBefore));
  }
}

TEST_F(PlayerLavaTest, DragPlayerTakesThePlaceAndLeavesTheScene) {
  PlayerMove::collectedCoin = 8;  // since the process started; the panel shows this match's
  Standings::matchCoins = 3;
  GameObject* player = MakePlayer(PlayerBuild::Drag, vec3::kZero);
  Frames(1);
  GameController::gameStarted = true;

  FallIn<PlayerMove>(player);

  EXPECT_EQ(GameController::statsCounter, 8);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 15);
  EXPECT_EQ(ui.statsText->text, "YOU ARE #9!");
  EXPECT_EQ(ui.statText->text, "9");
  EXPECT_EQ(ui.statText2->text, "9");
  EXPECT_EQ(ui.bonusCoinText->text, "10");
  EXPECT_EQ(ui.collectedCoinText->text, "3");
  EXPECT_EQ(ui.totalCoinText->text, "13");
  EXPECT_EQ(Standings::matchTotal, 13);  // what the end panel shows as the match's total
  EXPECT_TRUE(GameController::stats.empty());
  EXPECT_FALSE(ui.inGamePanel->activeSelf());
  EXPECT_TRUE(ui.endPanel->activeSelf());
  Frames(1);
  EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
}

TEST_F(PlayerLavaTest, AWinnerFallingInOnlyStopsTheClock) {
  for (PlayerBuild build : {PlayerBuild::Controller, PlayerBuild::Drag}) {
    StartOver();
    GameObject* player = MakePlayer(build, vec3::kZero);
    Frames(1);
    GameController::statsCounter = 1;
    GameController::gameStarted = true;
    if (build == PlayerBuild::Drag) {
      FallIn<PlayerMove>(player);
    } else {
      FallIn<PlayerController>(player);
    }
    EXPECT_EQ(GameController::statsCounter, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 5);
    EXPECT_FALSE(ui.endPanel->activeSelf());
    EXPECT_FALSE(GameController::gameStarted);
    EXPECT_TRUE(player->GetComponent<Rigidbody>()->isKinematic());
  }
}

}  // namespace
