#include <gtest/gtest.h>

#include "bots/bot_fixture.h"

namespace {
class BotLocomotionTest : public BotFixture {};

// Nothing but a jump clears `grounded`, so a bot that runs off an edge goes on walking in the air.
TEST_F(BotLocomotionTest, RunningOffAnEdgeKeepsWalkingWhileItFalls) {
  Tile({0.0f, 0.0f, 0.0f});
  Bot* bot = MakeBot({0.0f, 0.0f, 0.5f}, 0.0f, kIdiot);  // an Idiot never looks for the floor
  Step(3);
  ASSERT_TRUE(bot->isGrounded());
  GameController::gameStarted = true;
  int frames = 0;
  while (!bot->isOnAir() && frames < 120) {
    Step();
    ++frames;
  }
  ASSERT_LT(frames, 120) << "ran off the tile";
  Step(30);
  EXPECT_LT(bot->transform().position().y, -1.0f) << "falling";
  EXPECT_TRUE(bot->isGrounded());
  EXPECT_EQ(bot->GetComponent<Animator>()->state(), "Walk");
}

// The hop off a tile leaving play is an impulse of 120 x frame time straight up.
TEST_F(BotLocomotionTest, TheJumpGrowsWithTheFrameTime) {
  float x = 0.0f;  // each case on a tile of its own
  for (const float frame : {1.0f / 60.0f, 1.0f / 30.0f}) {
    SCOPED_TRACE(frame);
    ResetGameStatics();
    x += 10.0f;
    Tile({x, 0.0f, 0.0f});
    Bot* bot = MakeBot({x, 0.0f, 0.0f}, 0.0f, kGenius);
    bot->speed = 0.0f;
    GameController::gameStarted = true;
    const auto* animator = bot->GetComponent<Animator>();
    int frames = 0;
    while (animator->state() != "Jump" && frames < 200) {
      Step(1, frame);
      ++frames;
    }
    ASSERT_LT(frames, 200) << "hopped off the tile";
    EXPECT_NEAR(bot->GetComponent<Rigidbody>()->velocity().y, 120.0f * frame, 0.05f);
    EXPECT_FALSE(bot->isGrounded());
    for (GameObject* object : GameObject::FindGameObjectsWithTag("Bot")) Destroy(object);
    Step();
  }
}
}  // namespace
