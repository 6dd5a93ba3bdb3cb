// What a bought Power level does: the player shoves a bot it runs into away from itself, harder
// with every level above the first, in both builds; level 1 leaves the push as it was.
#include <gtest/gtest.h>

#include "match/stored_keys.h"
#include "player/character_motion.h"
#include "player/player_fixture.h"

namespace {

class PowerPushTest : public PlayerFixture, public ::testing::WithParamInterface<PlayerBuild> {};

TEST_P(PowerPushTest, TheBotIsShovedAwayHarderWithEachLevel) {
  struct Case {
    int powerLevel;
    float speed;  // of the bot away from the player, mass 1
  } cases[] = {{0, 0.0f}, {1, 0.0f}, {2, 0.6f}, {5, 2.4f}, {21, 12.0f}, {500, 12.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.powerLevel);
    ClearScene();
    Stored::PowerLevel.Set(c.powerLevel);
    GameObject* player = MakePlayer(GetParam(), {0.0f, 10.0f, 0.0f});
    GameObject* bot = Block({-3.0f, 10.0f, 4.0f}, Vector3(1.0f), "Bot");
    auto* body = bot->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    Frames(1);
    if (GetParam() == PlayerBuild::Drag) {
      Touch(*player->GetComponent<PlayerMove>(), bot);
    } else {
      Touch(*player->GetComponent<PlayerController>(), bot);
    }
    const Vector3 away = glm::normalize(Vector3(-3.0f, 0.0f, 4.0f));
    EXPECT_NEAR(glm::dot(body->velocity(), away), c.speed, 1e-3f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-3f) << "along the floor only";
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, PowerPushTest, ::testing::Values(PlayerBuild::Controller, PlayerBuild::Drag),
                         BuildName);

}  // namespace
