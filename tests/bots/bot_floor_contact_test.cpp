/*
 * Checks what a bot does with the floor tiles it touches: it claims them, fades them, sinks them
 * and destroys them, and it takes coins without credit. Contacts are handed straight to the bot's
 * handlers through the fixture, so each begins at a known frame. Engine frames of 1/60 s then
 * drive the timing, which the tests read from the bot's claimed, fade-time and sinking lists.
 */
#include <gtest/gtest.h>

#include "bots/bot_fixture.h"
#include "floor/tile_fade.h"
#include "platform/core/log.h"
#include "player/player_move.h"

namespace {
class BotFloorContactTest : public BotFixture {};

TEST_F(BotFloorContactTest, ClaimsOnlyUntouchedTilesAndEachOnce) {
  Bot* bot = MakeBot({0.0f, 5.0f, 0.0f}, 0.0f, kGenius);
  GameObject* fresh = Tile({0.0f, 0.0f, 0.0f});
  // The tag "Ex" marks a tile as claimed, whoever claimed it. Touching it still grounds the bot
  // but adds nothing to its lists.
  GameObject* taken = Tile({3.0f, 0.0f, 0.0f}, "Ex");
  GameObject* wall = Block({0.0f, 0.0f, 5.0f}, Vector3(1.0f), "Wall");
  Step();

  Touch(bot, taken);
  EXPECT_TRUE(bot->claimedTiles().empty()) << "a tile someone else claimed is ignored";
  EXPECT_TRUE(bot->isGrounded());
  Touch(bot, wall);
  Touch(bot, fresh);
  Touch(bot, fresh);
  ASSERT_EQ(bot->claimedTiles().size(), 1u);
  EXPECT_EQ(bot->claimedTiles()[0].get(), fresh);
  EXPECT_EQ(bot->fadeTimes().size(), 1u);
  EXPECT_EQ(fresh->tag(), "Ex");
  EXPECT_EQ(wall->tag(), "Wall");
}

TEST_F(BotFloorContactTest, ClaimedTileFlickersThenSinksAndIsDestroyed) {
  Bot* bot = MakeBot({0.0f, 5.0f, 0.0f}, 0.0f, kGenius);
  GameObject* tile = Tile({0.0f, 0.0f, 0.0f});
  // The handle turns false once the tile is destroyed, when the raw pointer may no longer be used.
  Handle<GameObject> handle = tile;
  Step();
  Touch(bot, tile);
  const Color before = tile->GetComponent<MeshRenderer>()->material().color();

  // 70 frames are 1.167 s; the 1.2 s fade ends at frame 72, or 73 if the summed frame times fall
  // just short.
  Step(70);  // under 1.2 s: still fading
  ASSERT_EQ(bot->claimedTiles().size(), 1u);
  EXPECT_NE(tile->GetComponent<MeshRenderer>()->material().color(), before);
  EXPECT_FLOAT_EQ(tile->GetComponent<MeshRenderer>()->material().color().w, tile_fade::kFadeAlpha);

  int frames = 70;
  while (bot->sinkingTiles().empty() && frames < 80) {
    Step();
    ++frames;
  }
  EXPECT_GE(frames, 72) << "out of play before 1.2 s";
  EXPECT_LE(frames, 73);
  EXPECT_TRUE(bot->claimedTiles().empty());
  EXPECT_TRUE(bot->fadeTimes().empty());
  ASSERT_EQ(bot->sinkingTiles().size(), 1u);
  const float y = tile->transform().position().y;
  {
    LogCapture log;
    Step();
    // Sinking runs at 5 units per second, about 0.083 per frame.
    EXPECT_NEAR(tile->transform().position().y, y - 5.0f * kFrame, 1e-4f);
    EXPECT_EQ(log.Count(Vector3Text(tile->transform().position())), 1u) << "one position line per frame";
  }

  // The ads pause frame time; the real-time wait still ends on time.
  engine.SetTimeScale(0.0f);
  // Starts at 1 because the logged step above already used one frame of the one-second wait.
  int waited = 1;
  while (handle && waited < 90) {
    Step();
    ++waited;
  }
  EXPECT_FALSE(handle);
  EXPECT_NEAR(waited, 60, 1);
  EXPECT_TRUE(bot->sinkingTiles().empty());
}

TEST_F(BotFloorContactTest, ATileGoneWhileFadingIsDroppedQuietly) {
  Bot* bot = MakeBot({0.0f, 5.0f, 0.0f}, 0.0f, kGenius);
  GameObject* first = Tile({0.0f, 0.0f, 0.0f});
  GameObject* second = Tile({2.0f, 0.0f, 0.0f});
  Step();
  Touch(bot, first);
  Touch(bot, second);
  Destroy(first);
  // The first frame removes the tile; the second lets the bot find it gone and drop its entry and
  // fade time together.
  Step(2);
  ASSERT_EQ(bot->claimedTiles().size(), 1u);
  EXPECT_EQ(bot->claimedTiles()[0].get(), second);
  EXPECT_EQ(bot->fadeTimes().size(), 1u);
}

TEST_F(BotFloorContactTest, SinkingStopsAndNothingIsDestroyedOnceTheBotIsGone) {
  Bot* bot = MakeBot({0.0f, 5.0f, 0.0f}, 0.0f, kGenius);
  GameObject* tile = Tile({0.0f, 0.0f, 0.0f});
  Handle<GameObject> handle = tile;
  Step();
  Touch(bot, tile);
  Step(80);
  ASSERT_EQ(bot->sinkingTiles().size(), 1u);
  Destroy(bot->gameObject());
  Step();
  // Read after the frame that removes the bot, so the 120 frames that follow, twice the sinking
  // time, must leave the height unchanged.
  const float y = tile->transform().position().y;
  Step(120);
  ASSERT_TRUE(handle);
  EXPECT_FLOAT_EQ(tile->transform().position().y, y);
}

TEST_F(BotFloorContactTest, CoinsAreTakenAwayWithoutCredit) {
  Bot* bot = MakeBot({0.0f, 5.0f, 0.0f}, 0.0f, kGenius);
  GameObject* coin = Trigger({0.0f, 0.0f, 0.0f}, "Coin");
  Handle<GameObject> handle = coin;
  Step();
  // The counter is static, so the test compares it with its value before the contact.
  const int collected = PlayerMove::collectedCoin;
  bot->OnTriggerEnter(*coin->GetComponent<Collider>());
  EXPECT_TRUE(bot->isGrounded());
  Step();
  EXPECT_FALSE(handle);
  EXPECT_EQ(PlayerMove::collectedCoin, collected);
}
}  // namespace
