// The player's character as the game scene builds it: one build's behaviours per character,
// and the match camera settling behind it once the spawn has placed it.
#include "content/game_scene.h"
#include "player/hex_destroyer.h"
#include "match/name_tag.h"
#include "platform/prefs/player_prefs.h"
#include "player/camera_follow.h"
#include "player/player_skin.h"
#include "player_fixture.h"

namespace {

class PlayerSceneTest : public PlayerFixture, public ::testing::WithParamInterface<PlayerBuild> {
 protected:
  GameObject* LoadScene() {
    engine.SetSceneBuilder(GameSceneBuilder(SceneOptions{.playerBuild = GetParam()}));
    engine.LoadScene(0);
    Frames(1);
    return GameObject::FindWithTag("Player");
  }
};

TEST_P(PlayerSceneTest, CarriesOneBuildAndTheCameraSettlesBehindTheSpawn) {
  GameObject* player = LoadScene();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->name(), "Player");
  const bool drag = GetParam() == PlayerBuild::Drag;
  EXPECT_EQ(player->GetComponent<PlayerController>() != nullptr, !drag);
  EXPECT_EQ(player->GetComponent<PlayerMove>() != nullptr, drag);
  EXPECT_EQ(player->GetComponent<HexDestroyer>() != nullptr, drag);
  EXPECT_NE(player->GetComponent<PlayerSkin>(), nullptr);
  if (drag) {
    EXPECT_TRUE(Holder().frontRayPoint);
  }

  Frames(180);  // three seconds of the menu: the player stands on the start platform
  GameObject* camera = GameObject::Find("Main Camera");
  ASSERT_NE(camera, nullptr);
  const Vector3 offset = camera->transform().position() - player->transform().position();
  EXPECT_NEAR(offset.x, 0.0f, 0.05f);
  EXPECT_NEAR(offset.y, 4.5f, 0.05f);
  EXPECT_NEAR(offset.z, -7.5f, 0.05f);
  EXPECT_EQ(Application::targetFrameRate(), 60);
}

// On a fresh install the controller names the player as the scene starts; the player's label
// shows that name in the very first match, and no bot is given it.
TEST_P(PlayerSceneTest, TheFirstMatchShowsTheNewPlayerNameAboveThePlayer) {
  GameObject* player = LoadScene();
  ASSERT_NE(player, nullptr);
  Frames(1);
  const std::string name = PlayerPrefs::GetString("PlayerName");
  ASSERT_FALSE(name.empty());
  const NameTag* tag = player->GetComponentInChildren<NameTag>();
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->gameObject()->GetChild(0)->GetComponent<Text>()->text, name);
  for (const GameObject* bot : GameObject::FindGameObjectsWithTag("Bot")) EXPECT_NE(bot->name(), name);
}

INSTANTIATE_TEST_SUITE_P(Builds, PlayerSceneTest, ::testing::Values(PlayerBuild::Controller, PlayerBuild::Drag),
                         BuildName);

}  // namespace
