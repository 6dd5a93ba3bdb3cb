// Tiles and coins under both builds of the player: claims, removal timing, the hop off a
// vanishing tile, coin pickups.
#include "player/hex_destroyer.h"
#include "player_fixture.h"

namespace {

constexpr int kStepLimit = 400;

class PlayerFloorTest : public PlayerFixture {
 protected:
  // Steps until `tile` is gone; the frames that took (kStepLimit when it never went).
  int FramesUntilGone(GameObject* tile) {
    const Handle<GameObject> handle(tile);
    int frames = 0;
    while (handle && frames < kStepLimit) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
};

TEST_F(PlayerFloorTest, ControllerClaimsTheTileItLandsOnAndHopsWhenItVanishes) {
  GameObject* tile = Tile(vec3::kZero);
  GameObject* player = MakePlayer(PlayerBuild::Controller, {0.0f, 0.05f, 0.0f});
  auto* controller = player->GetComponent<PlayerController>();
  int frames = 0;
  while (tile->tag() == "Hex" && frames++ < kStepLimit) Frames(1);
  ASSERT_LT(frames, kStepLimit);
  ASSERT_EQ(controller->currentCol.size(), 1u);
  EXPECT_EQ(controller->currentCol[0].get(), tile);
  const int jumpsBefore = controller->aSource->playCount();

  // Claimed in the fixed steps of the last frame, whose tick counted the first 1/64 s; past 1.2 s
  // (76.8 frames) means the 77th tick removes it.
  EXPECT_EQ(FramesUntilGone(tile), 76);
  EXPECT_TRUE(controller->currentCol.empty());
  EXPECT_TRUE(controller->counters.empty());
  EXPECT_EQ(ClipOf(controller->aSourceHex), "tile");
  EXPECT_EQ(controller->aSource->playCount(), jumpsBefore + 1);  // the hop
  EXPECT_GT(player->GetComponent<Rigidbody>()->velocity().y, 1.0f);
}

TEST_F(PlayerFloorTest, ControllerContactsClaimOnlyUntouchedTiles) {
  GameObject* player = MakePlayer(PlayerBuild::Controller, {0.0f, 10.0f, 0.0f});
  auto* controller = player->GetComponent<PlayerController>();
  Frames(1);
  GameObject* fresh = Tile({5.0f, 0.0f, 0.0f});
  GameObject* taken = Tile({8.0f, 0.0f, 0.0f}, "Ex");
  GameObject* bot = Block({-5.0f, 0.0f, 0.0f}, Vector3(1.0f), "Bot");
  bot->AddComponent<Rigidbody>();

  Touch(*controller, fresh);
  Touch(*controller, fresh);  // again while it fades
  Touch(*controller, taken);
  Touch(*controller, bot);

  ASSERT_EQ(controller->currentCol.size(), 1u);
  EXPECT_EQ(controller->currentCol[0].get(), fresh);
  EXPECT_EQ(controller->counters.size(), 1u);
  EXPECT_EQ(fresh->tag(), "Ex");
  EXPECT_FALSE(controller->isokay2);
  EXPECT_EQ(ClipOf(controller->aSource), "bump");
}

TEST_F(PlayerFloorTest, ControllerRemovesTheSecondOfTwoFinishedTilesOneFrameLater) {
  GameObject* player = MakePlayer(PlayerBuild::Controller, {0.0f, 10.0f, 0.0f});
  auto* controller = player->GetComponent<PlayerController>();
  Frames(1);
  GameObject* first = Tile({5.0f, 0.0f, 0.0f});
  GameObject* second = Tile({7.0f, 0.0f, 0.0f});
  Touch(*controller, first);
  Touch(*controller, second);
  const Handle<GameObject> secondHandle(second);

  const int frames = FramesUntilGone(first);
  EXPECT_EQ(frames, 77);
  EXPECT_TRUE(secondHandle);
  Frames(1);
  EXPECT_FALSE(secondHandle);
  // The removed tiles did not count as ground: no hop.
  EXPECT_EQ(controller->aSource->playCount(), 0);
}

TEST_F(PlayerFloorTest, DragPlayerBreaksTheTileUnderItAndLeapsOff) {
  GameObject* tile = Tile(vec3::kZero);
  GameObject* player = MakePlayer(PlayerBuild::Drag, {0.0f, 0.05f, 0.0f});
  auto* breaker = player->GetComponent<HexDestroyer>();
  auto* move = player->GetComponent<PlayerMove>();
  Frames(1);
  GameController::gameStarted = true;
  int frames = 0;
  while (tile->tag() == "Hex" && frames++ < kStepLimit) Frames(1);
  ASSERT_LT(frames, kStepLimit);
  EXPECT_EQ(breaker->currentCol.size(), 1u);
  EXPECT_EQ(Holder().currentGround.get(), tile);

  frames = 0;
  while (breaker->DestroyableObject.empty() && frames++ < kStepLimit) Frames(1);
  ASSERT_LT(frames, kStepLimit);
  EXPECT_EQ(move->pp, PlayerMove::jump);  // hopped off as the tile left play
  const Vector3 v = player->GetComponent<Rigidbody>()->velocity();
  EXPECT_GT(v.y, 1.0f);
  EXPECT_GT(v.z, 1.0f);
}

struct CoinCase {
  PlayerBuild build;
  bool matchRunning;
  int collectedAfter;
  bool coinSound;  // the drag-steered player's sounds keep quiet outside a match
};
const CoinCase kCoins[] = {
    {PlayerBuild::Controller, true, 0, true},
    {PlayerBuild::Controller, false, 0, true},
    {PlayerBuild::Drag, true, 1, true},
    {PlayerBuild::Drag, false, 1, false},
};

TEST_F(PlayerFloorTest, CoinsAddOneToTheStoredTotalAlsoBeforeTheMatch) {
  for (const CoinCase& c : kCoins) {
    SCOPED_TRACE(testing::Message() << BuildName({c.build, 0}) << (c.matchRunning ? " in a match" : " before"));
    ClearScene();
    ResetGameStatics();
    PlayerPrefs::SetInt("Coin", 41);
    Block({0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    MakePlayer(c.build, vec3::kZero);
    const Handle<GameObject> coin = Trigger({0.0f, 0.6f, 0.0f}, "Coin");
    GameController::gameStarted = c.matchRunning;
    Frames(4);

    EXPECT_FALSE(coin);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 42);
    EXPECT_EQ(ui.coinText->text, "42");  // the stored total, not this match's coins
    EXPECT_EQ(PlayerMove::collectedCoin, c.collectedAfter);
    const Handle<AudioSource> effects = Holder().aSource;
    EXPECT_EQ(ClipOf(effects) == "coin", c.coinSound);
  }
}

TEST_F(PlayerFloorTest, BotPushComesFromTheBodysVelocityNotFromRunning) {
  struct Case {
    float playerSpeed;  // along x: given by physics, or none while running
    bool running;       // the pointer held in a match, so running towards the bot
  };
  constexpr float kFixedStep = 0.02f;
  for (const Case c : {Case{2.0f, false}, Case{0.0f, true}}) {
    SCOPED_TRACE(testing::Message() << c.playerSpeed << (c.running ? " running" : ""));
    ClearScene();
    ResetGameStatics();
    input.PointerUp();
    // In the air, facing the bot along +x.
    GameObject* player = MakePlayer(PlayerBuild::Controller, {0.0f, 20.0f, 0.0f}, 90.0f);
    auto* controller = player->GetComponent<PlayerController>();
    GameObject* bot = Block({6.0f, 20.0f, 0.0f}, Vector3(1.0f), "Bot");
    auto* botBody = bot->AddComponent<Rigidbody>();
    Frames(1);
    if (c.running) {
      GameController::gameStarted = true;
      input.PointerDown({640.0f, 360.0f});
      Frames(2);
    }
    auto* body = player->GetComponent<Rigidbody>();
    if (!c.running) body->SetVelocity({c.playerSpeed, 0.0f, 0.0f});
    const float playerVx = body->velocity().x;
    EXPECT_NEAR(playerVx, c.playerSpeed, 1e-3f);  // running moves the transform, not the body

    Touch(*controller, bot);
    Frames(3);  // at least one fixed step

    // A force of velocity x 500 over one fixed step.
    EXPECT_NEAR(botBody->velocity().x, playerVx * 500.0f * kFixedStep / botBody->mass(), 0.01f);
    EXPECT_EQ(ClipOf(controller->aSource), "bump");
  }
}

}  // namespace
